#pragma once

#include "db/Money.h"
#include "ledger/StatementRules.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The statements of the bank statement screen: the building's column mapping per bank, the
// fingerprints of lines already posted, and the posting of the chosen lines as payments and
// expenses.
namespace BankImportStore {

// The banks the building has mapped, by name.
QStringList banks(const QSqlDatabase &db, int apartId);
std::optional<StatementRules::Columns> mapping(const QSqlDatabase &db, int apartId, const QString &bank);
// Keeps the mapping for the bank, replacing an earlier one.
void saveMapping(const QSqlDatabase &db, int apartId, const QString &bank, const StatementRules::Columns &columns, int userId);

// Those of the fingerprints the building has posted already.
QSet<QString> known(const QSqlDatabase &db, int apartId, const QStringList &fingerprints);

// An incoming line posted as the account's payment.
struct Credit {
    StatementRules::Line line;
    int flatId = 0;
    int memberId = 0;
};
// An outgoing line posted as an expense under the item.
struct Debit {
    StatementRules::Line line;
    int expenseCode = 0;
};

struct Outcome {
    int payments = 0;
    int expenses = 0;
    int skipped = 0;        // lines another import posted meanwhile: left out
    bool shortOfCash = false; // an expense went past the cash on hand: nothing written
    bool itemGone = false;    // an expense item is no longer active (or none was chosen): nothing written
    Money cash;             // the cash the refused expense was compared with
    QDate refusedDate;
};

// Posts the lines in one transaction under the building's lock: the payments first (each
// with the line's date and description), then the expenses by date, each within the cash on
// hand as the expense screen requires, then every posted line's fingerprint. A line whose
// fingerprint is already kept is skipped.
Outcome post(const QSqlDatabase &db, int apartId, const QString &bank, const QList<Credit> &credits,
             const QList<Debit> &debits, int userId);

} // namespace BankImportStore
