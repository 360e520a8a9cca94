#pragma once

#include "budget/BudgetRules.h"
#include "db/Money.h"
#include "ledger/ChargeRules.h"
#include "ledger/ChargeStore.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// Every statement of the yearly operating budget: the budget and its lines, copying a year,
// approval with the flats' shares, posting a month's advances as dues, and the figures of
// the year's account. Database failures throw DbError.
namespace BudgetStore {

// What a line can be about: one of the building's active expense items (kind 1, its code)
// or the invoices of one installation kind (kind 2, the kind).
struct Item {
    int kind = 1;
    int code = 0;
    QString name;
};
inline constexpr int ExpenseItem = 1;
inline constexpr int InvoiceKind = 2;
QList<Item> items(const QSqlDatabase &db, int apartId);
// "Elektirik Faturaları" and the like.
QString invoiceItemName(int installationKind);

struct Budget {
    int year = 0;
    bool exists = false;
    BudgetRules::Settings settings;
    int category = 0;    // debt category code; 0: none chosen
    QDate approved;      // null: a draft
};
Budget budget(const QSqlDatabase &db, int apartId, int year);

struct LineRow {
    int seq = 0;
    Item item;
    BudgetRules::Line line;
};
// In the order they were added.
QList<LineRow> lines(const QSqlDatabase &db, int apartId, int year);

// The flats as the budget shares them, with the labels the lists print.
struct FlatRow {
    ChargeStore::Flat flat;
    BudgetRules::Flat rule;
    QString label() const;          // "A-3"
    QString name() const;           // the resident, else the owner
};
QList<FlatRow> flats(const QSqlDatabase &db, int apartId);
QList<BudgetRules::Flat> ruleFlats(const QList<FlatRow> &rows);

enum class Outcome { Done, Approved, Duplicate, NoPrevious, NotEmpty, Posted, NotApproved, Unbalanced };

// Makes the draft when there is none and writes its settings.
Outcome saveSettings(const QSqlDatabase &db, int apartId, int year, const BudgetRules::Settings &settings, int category,
                     int userId);
// Adds a line (Duplicate when the item already has one in the year).
Outcome addLine(const QSqlDatabase &db, int apartId, int year, const Item &item, const BudgetRules::Line &line,
                const BudgetRules::Settings &settings, int category, int userId);
Outcome deleteLine(const QSqlDatabase &db, int apartId, int year, int seq);
// The previous year's settings and lines into an empty draft of `year` (NoPrevious when the
// previous year has no lines, NotEmpty when `year` has some).
Outcome copyFromPreviousYear(const QSqlDatabase &db, int apartId, int year, int userId);

// Writes the flats' shares and the assembly's date in one transaction; Unbalanced when the
// shares do not add up to the lines (the server checks it again).
Outcome approve(const QSqlDatabase &db, int apartId, int year, const QDate &assembly,
                const QList<BudgetRules::FlatShare> &shares);
// Back to a draft (Posted while a month's advances stand).
Outcome withdrawApproval(const QSqlDatabase &db, int apartId, int year);
// The approved shares by flat id.
QMap<int, BudgetRules::FlatShare> approvedShares(const QSqlDatabase &db, int apartId, int year);

struct PostedMonth {
    int group = 0;
    Money total;
};
// The posted months (1..12) of the year.
QMap<int, PostedMonth> postedMonths(const QSqlDatabase &db, int apartId, int year);

struct MonthPosting {
    int year = 0;
    int month = 0;
    ChargeRules::Target target = ChargeRules::Target::Residents;
    int category = 0;
    QString description;
    int dueDays = 0;
    int userId = 0;
};
struct Posted {
    Outcome outcome = Outcome::Done;
    int rows = 0;
    int group = 0;
    Money total;
};
// Posts the month's advances of the approved shares (flats whose advance is 0 are left out)
// through the dues posting, as one group, with the month's guard row in the same
// transaction: Posted when the month already stands, NotApproved for a draft.
Posted postMonth(const QSqlDatabase &db, int apartId, const MonthPosting &posting);

// The year's account: spent per line item, the flats' advances and payments of the year,
// and the cash before the year and at its end.
struct Account {
    QMap<QPair<int, int>, Money> spent;   // (item kind, code) -> paid in the year
    QMap<int, Money> advances;            // flat id -> advances posted for the year
    QMap<int, Money> payments;            // flat id -> member payments dated in the year
    Money cashBefore;                     // before 1 January
    Money cashAfter;                      // at the end of 31 December
};
Account account(const QSqlDatabase &db, int apartId, int year);

QString buildingName(const QSqlDatabase &db, int apartId);
QString managerName(const QSqlDatabase &db, int apartId);
int dueDays(const QSqlDatabase &db, int apartId);
// The building's debt categories (code, name), by code.
QList<QPair<int, QString>> categories(const QSqlDatabase &db, int apartId);

} // namespace BudgetStore
