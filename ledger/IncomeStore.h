#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The statements of the income screen: the accounts members and owners pay into, their
// recent movements, a member payment, the building's other income and its recent list.
namespace IncomeStore {

// One row of UYE_BORCODEME.
struct Account {
    int blockId = 0;
    QString blockName;
    int flatId = 0;
    QString door;
    int memberId = 0; // 0: the account of a flat's absent owner
    QString name;
    bool active = true; // false: a member who has left
    Money debt;
    Money paid;
    Money balance; // debts minus payments; negative: in credit
};

// The building's accounts by block and door: with allCurrentMembers every current member
// whatever the balance, otherwise every account that owes (members who left included).
// Accounts in the charge basket are left out. A non-empty search keeps the accounts whose
// name, block, door, balance ("1650.85") or member id contains it.
QList<Account> accounts(const QSqlDatabase &db, int apartId, bool allCurrentMembers, const QString &search);
// Every account a payment may come in for: each current member, and each account that owes
// (members who left and absent owners included). Accounts in the charge basket are left out.
QList<Account> payingAccounts(const QSqlDatabase &db, int apartId);

// Empties the building's charge basket.
void emptyBasket(const QSqlDatabase &db, int apartId);

// One row of the three-month views, newest movement first.
struct Movement {
    QString state; // "Borç", "Ödeme"
    QString kind;  // "Gecikme Tazminatı", "Aidat(Extra)", "Taksit", "Ödeme Yapıldı", "Doğalgaz" or empty
    QString description;
    QDate date;
    Money amount;
    QString period;
    QString memberName; // the flat view only: the member, or "Mülkiyet Sahibi"
};
QList<Movement> memberMovements(const QSqlDatabase &db, int apartId, int memberId, const QDate &since);
QList<Movement> flatMovements(const QSqlDatabase &db, int apartId, int flatId, const QDate &since);
// The part of the account's `balance` that is its posted late charges: at most their sum,
// never more than it owes.
Money lateChargesOwed(const QSqlDatabase &db, int apartId, int flatId, int memberId, Money balance);

// The building's active income items by name.
QStringList incomeCategories(const QSqlDatabase &db, int apartId);

struct Payment {
    int apartId = 0;
    int memberId = 0;
    int flatId = 0;
    Money amount;
    QString description;
    QDate date;
    QString period;
    int userId = 0;
};
// Writes the payment under the next movement id of the building in one transaction and
// returns that id.
int recordPayment(const QSqlDatabase &db, const Payment &payment);

struct Income {
    int apartId = 0;
    QString category; // the income item's name
    Money amount;
    QString description;
    QDate date;
    int userId = 0;
};
// Writes the income under the next movement id in one transaction and returns that id;
// nullopt (nothing written) when the building has no active income item of that name.
std::optional<int> recordIncome(const QSqlDatabase &db, const Income &income);

// Other income of the last 90 days by the server's date, newest first.
struct RecentIncome {
    QDate date;
    QString category;
    Money amount;
    QString description;
};
QList<RecentIncome> recentIncome(const QSqlDatabase &db, int apartId);

// The account list's statement, for the benchmark.
QString accountsStatement(bool allCurrentMembers, bool withSearch);

} // namespace IncomeStore
