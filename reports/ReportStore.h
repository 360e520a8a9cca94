#pragma once

#include "db/Money.h"
#include "reports/ResultSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// Every statement of the report screen. Each report's function returns its result set
// with the fields its layout reads; the building's name and the active manager's name
// come as constants, so a report without rows still prints them.
namespace ReportStore {

// Owner and resident list per flat (R_UyeListesi).
ResultSet memberList(const QSqlDatabase &db, int apartId);
// Members with a non-zero balance, current ones first; `currentOnly` leaves out those
// who moved out (R_UyeBorcAlacak).
ResultSet balances(const QSqlDatabase &db, int apartId, bool currentOnly);
// Every flat with its owner for the meeting of `date` (R_Toplanti).
ResultSet meeting(const QSqlDatabase &db, int apartId, const QDate &date);

// The statement's member list: "block | door | name | balance TL", current members or,
// with `movedOut`, only those who moved out.
QStringList memberChoices(const QSqlDatabase &db, int apartId, bool movedOut);

struct Member {
    int blockId = 0;
    int flatId = 0;
    int memberId = 0;
    QString blockName;
    QString door;
    QString name;
    Money balance;
};
// The member whose list text is exactly `choice` (the first when two read the same).
std::optional<Member> findMember(const QSqlDatabase &db, int apartId, const QString &choice);

// The member's debts and payments, newest first, with the balance as KALANTL (R_Bireysel).
ResultSet statement(const QSqlDatabase &db, int apartId, const Member &member);
// The member's movements, newest first, each with the balance after it (R_Bireysel2).
ResultSet runningStatement(const QSqlDatabase &db, int apartId, const Member &member);

enum class IncomeExpenseForm { Totals, Detailed, CashBook };
// The building's income and expense: its own income and expenses, its invoice payments
// and its members' payments, filed under the active accounting periods; within
// [from, to] when `dated`, else all. Throws periods::OverlappingPeriods.
ResultSet incomeExpense(const QSqlDatabase &db, int apartId, IncomeExpenseForm form, bool dated, const QDate &from,
                        const QDate &to);

// The building's name and the name of its active user account (the manager who signs).
QString buildingName(const QSqlDatabase &db, int apartId);
QString managerName(const QSqlDatabase &db, int apartId);

} // namespace ReportStore
