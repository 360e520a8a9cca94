#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The statements of the expense screen: the building's active expense items and unpaid
// invoices offered in one list, the cash on hand, recording an expense or an invoice
// payment (A_APART_HAREKET kinds 1 and 2) and the expenses of the last 90 days.
namespace ExpenseStore {

// The active expense item names and the labels of the unpaid invoices, sorted as one list.
// An invoice reads "Elektrik - Tes.No:123 - 1234.50 TL (Id:7 )".
QStringList choices(const QSqlDatabase &db, int apartId);

struct Invoice {
    int id = 0;
    QString number;     // T_FATURA_NO
    Money amount;
    QString amountText; // as the server gives it, "1234.50"
};
// The unpaid invoice whose label is `label`.
std::optional<Invoice> unpaidInvoice(const QSqlDatabase &db, int apartId, const QString &label);
// The code of the active expense item named `name`; 0 when there is none.
int activeExpenseCode(const QSqlDatabase &db, int apartId, const QString &name);

// A_GENEL_GELIRGIDER.KALAN of the building.
Money cash(const QSqlDatabase &db, int apartId);

struct Expense {
    int apartId = 0;
    int userId = 0;
    int invoiceId = 0;    // an invoice payment when non-zero
    int categoryCode = 0; // otherwise the expense item
    Money amount;
    QString description;
    QDate date;
};

enum class Outcome {
    Recorded,
    ShortOfCash,  // the amount is more than the cash on hand
    CategoryGone, // the item is no longer an active expense item (or none was chosen)
    InvoiceGone,  // the invoice has been paid or deleted meanwhile
};
struct Result {
    Outcome outcome = Outcome::Recorded;
    int movementId = 0; // Recorded: the new movement
    Money cash;         // the cash on hand the amount was compared with
};

// Records the expense in one transaction: the building's row is locked first, so the cash
// read here already holds every other expense of the building, and none can be added until
// this one is written or refused. An invoice is marked paid with the new movement's id only
// while it is still unpaid. A refusal writes nothing.
Result record(const QSqlDatabase &db, const Expense &expense);

struct Row {
    QDate date;
    QString name; // the item's name, or the invoice's utility kind
    Money amount;
    QString description;
    int movementId = 0;
    int kind = 0;
    int detail = 0;
};
// Expenses and invoice payments dated from 90 days ago on, newest movement first.
QList<Row> last90Days(const QSqlDatabase &db, int apartId);

} // namespace ExpenseStore
