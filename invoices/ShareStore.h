#pragma once

#include "db/Money.h"
#include "invoices/ShareRules.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

class Transaction;

// The statements of sharing an invoice over the flats: the area view, the two per-building
// scratch tables of the reading and typed-amount options, and the posting of the debts.
// Database failures throw DbError.
namespace ShareStore {

// A flat with its resident member, as the preview lists show it.
struct Member {
    QString block;
    QString door;
    QString name;
    int memberId = 0;
    int flatId = 0;
};

// The building's flats (or one block's, `block` != 0) from the area view, by block and door.
struct AreaRow {
    Member member;
    ShareRules::AreaFlat flat;
    std::int64_t landShare = 0; // 0: none written
};
QList<AreaRow> areaRows(const QSqlDatabase &db, int apartId, int block);

// Whether any flat of the building carries a land share.
bool hasLandShares(const QSqlDatabase &db, int apartId);

// The reading option's scratch rows.
struct ReadingRow {
    Member member;
    int first = 0;
    int last = 0;                         // 0: no reading yet
    std::optional<std::int64_t> unitMicros; // unit price in millionths, once computed
    std::optional<Money> share;
    int used() const { return last - first; }
};
// Replaces the building's rows with one per flat (of the block), the first index being the
// flat's last archived reading of the kind.
void prepareReadings(const QSqlDatabase &db, int apartId, int kind, int block, int userId);
// By block, door and name.
QList<ReadingRow> readings(const QSqlDatabase &db, int apartId);
void saveReading(const QSqlDatabase &db, int apartId, int memberId, int flatId, int first, int last);
// Writes the computed unit price and shares back into the rows, in one statement.
void storeIndexShares(const QSqlDatabase &db, int apartId, const QList<ReadingRow> &rows);

// The typed-amount option's scratch rows (A_UYE_HAREKET_TEMP).
struct TypedRow {
    Member member;
    Money amount;
};
void prepareTypedAmounts(const QSqlDatabase &db, int apartId, int block);
QList<TypedRow> typedAmounts(const QSqlDatabase &db, int apartId);
void saveTypedAmount(const QSqlDatabase &db, int apartId, int memberId, int flatId, Money amount);

// The building's scratch rows are no longer the ones the screen showed: someone else
// prepared a sharing for the building meanwhile.
class ScratchChanged : public std::runtime_error {
public:
    ScratchChanged() : std::runtime_error("scratch rows changed") {}
};
// Inside the posting's transaction: lock the building's rows and compare them with the
// shown ones; throw ScratchChanged when they differ.
void checkReadings(Transaction &tx, int apartId, const QList<ReadingRow> &shown);
void checkTypedAmounts(Transaction &tx, int apartId, const QList<TypedRow> &shown);
// Archives the shown readings under the invoice.
void archiveReadings(Transaction &tx, int apartId, int invoiceId, int userId, const QList<ReadingRow> &shown);

struct Debt {
    int memberId = 0;
    int flatId = 0;
    Money amount;
};
struct Posting {
    int apartId = 0;
    int invoiceId = 0;
    int debtKind = 0;
    QString description;
    QDate date;
    QDate due;
    QString period;
    int userId = 0;
};
// One debt per row, in order, with consecutive movement ids taken under the building row's
// lock; batched multi-row inserts.
inline constexpr int kRowsPerInsert = 1000;
void postDebts(Transaction &tx, const Posting &posting, const QList<Debt> &debts, int rowsPerInsert = kRowsPerInsert);

} // namespace ShareStore
