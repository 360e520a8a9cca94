/*
 * Keeps each bank's column mapping for a building, finds which statement lines were posted before
 * by their fingerprints, and posts the chosen lines. post runs in one transaction under
 * BuildingIds::lock: it drops lines already known, inserts the payments in one JSON_TABLE
 * statement with consecutive movement ids, records the expenses one by one in date order through
 * ExpenseStore::record, then stores a fingerprint row per posted line linking it to its movement.
 * A refused expense returns before commit, so nothing is written. saveMapping takes the same lock.
 */
#include "ledger/BankImportStore.h"

#include "db/BuildingIds.h"
#include "db/Counters.h"
#include "db/JsonList.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "ledger/ChargeRules.h"
#include "ledger/ExpenseStore.h"


#include <algorithm>

namespace {

const QString kApart = QStringLiteral("APARTID");

// Empty text is bound as a typed null QString, so the column gets NULL instead of an empty string.
QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }

// The description column's width.
QString fitted(const QString &text) { return text.left(500); }

} // namespace

QStringList BankImportStore::banks(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT T_BANKA FROM A_BANKA_ESLEME WHERE T_APARTID = :APARTID ORDER BY T_BANKA"));
    q.bind(kApart, apartId).exec();
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

std::optional<StatementRules::Columns> BankImportStore::mapping(const QSqlDatabase &db, int apartId, const QString &bank)
{
    SqlQuery q(db, QStringLiteral("SELECT T_SUTUN_TARIH, T_SUTUN_ACIKLAMA, T_SUTUN_TUTAR, T_SUTUN_ALACAK, T_SUTUN_BORC, T_SUTUN_REFERANS"
                                  " FROM A_BANKA_ESLEME"
                                  " WHERE T_APARTID = :APARTID AND T_BANKA = :BANKA"));
    q.bind(kApart, apartId).bind(QStringLiteral("BANKA"), bank).exec();
    // No mapping for the bank gives nullopt; otherwise the columns are read by position in the
    // SELECT's order.
    if (!q.next())
        return std::nullopt;
    StatementRules::Columns c;
    c.date = q.value(0).toString();
    c.description = q.value(1).toString();
    c.amount = q.value(2).toString();
    c.credit = q.value(3).toString();
    c.debit = q.value(4).toString();
    c.reference = q.value(5).toString();
    return c;
}

void BankImportStore::saveMapping(const QSqlDatabase &db, int apartId, const QString &bank, const StatementRules::Columns &c,
                                  int userId)
{
    Transaction::run(db, [&](Transaction &tx) {
        // Under the building's lock two computers saving the same bank's mapping take turns. (One
        // INSERT ... ON DUPLICATE KEY UPDATE would need the right to update the building and bank
        // key columns, which the building's identity is not given.)
        BuildingIds::lock(tx, apartId);
        // The count decides between UPDATE and INSERT; taken under the lock, two savers cannot
        // both see zero and both insert.
        const bool exists = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_BANKA_ESLEME WHERE T_APARTID = :APARTID"
                                                         " AND T_BANKA = :BANKA"),
                                      kApart, apartId, QStringLiteral("BANKA"), bank)
                                .toInt()
            > 0;
        // On update T_CREATEUSER becomes the latest saver.
        SqlQuery q(db, exists ? QStringLiteral("UPDATE A_BANKA_ESLEME SET T_SUTUN_TARIH = :TARIH, T_SUTUN_ACIKLAMA = :ACIKLAMA,"
                                               " T_SUTUN_TUTAR = :TUTAR, T_SUTUN_ALACAK = :ALACAK, T_SUTUN_BORC = :BORC,"
                                               " T_SUTUN_REFERANS = :REFERANS,"
                                               " T_CREATEUSER = :USER WHERE T_APARTID = :APARTID AND T_BANKA = :BANKA")
                              : QStringLiteral("INSERT INTO A_BANKA_ESLEME (T_APARTID, T_BANKA, T_SUTUN_TARIH, T_SUTUN_ACIKLAMA,"
                                               " T_SUTUN_TUTAR, T_SUTUN_ALACAK, T_SUTUN_BORC, T_SUTUN_REFERANS, T_CREATEUSER) VALUES (:APARTID, :BANKA, :TARIH,"
                                               " :ACIKLAMA, :TUTAR, :ALACAK, :BORC, :REFERANS, :USER)"));
        q.bind(kApart, apartId)
            .bind(QStringLiteral("BANKA"), bank)
            .bind(QStringLiteral("TARIH"), c.date)
            .bind(QStringLiteral("ACIKLAMA"), c.description)
            .bind(QStringLiteral("TUTAR"), orNull(c.amount))
            .bind(QStringLiteral("ALACAK"), orNull(c.credit))
            .bind(QStringLiteral("BORC"), orNull(c.debit))
            .bind(QStringLiteral("REFERANS"), orNull(c.reference))
            .bind(QStringLiteral("USER"), userId)
            .exec();
        tx.commit();
    });
}

QSet<QString> BankImportStore::known(const QSqlDatabase &db, int apartId, const QStringList &fingerprints)
{
    QSet<QString> found;
    // An empty list returns an empty set without a query.
    if (fingerprints.isEmpty())
        return found;
    // The fingerprints travel as one bound JSON list; each is looked up on the building's key.
    SqlQuery q(db, QStringLiteral("SELECT S.T_PARMAKIZI FROM JSON_TABLE(:LISTE, '$[*]' COLUMNS (F CHAR(64) PATH '$')) AS L"
                                  " JOIN A_EKSTRE_SATIR S ON S.T_APARTID = :APARTID"
                                  " AND S.T_PARMAKIZI = CONVERT(L.F USING ascii) COLLATE ascii_bin"));
    q.bind(QStringLiteral("LISTE"), jsonList(QJsonArray::fromStringList(fingerprints)))
        .bind(kApart, apartId)
        .exec();
    while (q.next())
        found.insert(q.value(0).toString());
    return found;
}

BankImportStore::Outcome BankImportStore::post(const QSqlDatabase &db, int apartId, const QString &bank,
                                               const QList<Credit> &credits, const QList<Debit> &debits, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> Outcome {
        // Under the building's lock no other import of the building runs, so the fingerprints
        // read here are all there are until the commit.
        BuildingIds::lock(tx, apartId);
        Outcome out;
        QStringList all;
        // Both fingerprints of every line go into a single lookup.
        for (const Credit &c : credits)
            all << c.line.fingerprint << c.line.bankKeyed;
        for (const Debit &d : debits)
            all << d.line.fingerprint << d.line.bankKeyed;
        const QSet<QString> done = known(db, apartId, all);
        QSet<QString> taking;
        // A line is known by its fingerprint, or by the bank-keyed one lines posted before kept.
        const auto take = [&](const StatementRules::Line &l) {
            // A line is skipped when either fingerprint is stored or an earlier line of this
            // import had the same fingerprint: two identical lines in one file post once and count
            // one skip.
            if (done.contains(l.fingerprint) || done.contains(l.bankKeyed) || taking.contains(l.fingerprint)) {
                ++out.skipped;
                return false;
            }
            taking.insert(l.fingerprint);
            return true;
        };
        QList<Credit> payments;
        for (const Credit &c : credits)
            if (take(c.line))
                payments.append(c);
        QList<Debit> expenses;
        for (const Debit &d : debits)
            if (take(d.line))
                expenses.append(d);
        // Stable, so expenses of the same date keep their input order; payments keep theirs
        // unsorted.
        std::stable_sort(expenses.begin(), expenses.end(),
                         [](const Debit &a, const Debit &b) { return a.line.date < b.line.date; });

        // Movement id of each posted line, for its fingerprint row.
        QJsonArray kept;
        const auto keep = [&](const StatementRules::Line &l, int movement) {
            // The stored amount is always positive: a line of -250.00 is kept as 250.00.
            kept.append(QJsonArray{l.fingerprint, movement, l.date.toString(Qt::ISODate),
                                   (l.amount.kurus() < 0 ? -l.amount : l.amount).toDecimalText()});
        };
        if (!payments.isEmpty()) {
            // With 3 payments and first 41, the movements get 41, 42 and 43.
            const int first = Counters::takeMovementIds(tx, apartId, int(payments.size()));
            QJsonArray rows;
            for (int i = 0; i < payments.size(); ++i) {
                const Credit &c = payments[i];
                // The payment keeps the line's amount and sign; its period comes from
                // ChargeRules::periodText of the line's date.
                rows.append(QJsonArray{first + i, c.memberId, c.flatId, fitted(c.line.description), c.line.amount.toDecimalText(),
                                       c.line.date.toString(Qt::ISODate), ChargeRules::periodText(c.line.date)});
                keep(c.line, first + i);
            }
            SqlQuery(db, QStringLiteral(
                             "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_ACIKLAMA,"
                             " T_TUTAR, T_TARIH, T_DONEM, T_CREATEUSER)"
                             " SELECT R.H, :APARTID, R.U, R.D, 1, 4, R.A, R.T, R.G, R.P, :CREATEUSER"
                             " FROM JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS (H INT PATH '$[0]', U INT PATH '$[1]', D INT PATH '$[2]',"
                             " A VARCHAR(500) PATH '$[3]', T DECIMAL(12,2) PATH '$[4]', G DATE PATH '$[5]',"
                             " P VARCHAR(20) PATH '$[6]')) AS R"))
                .bind(kApart, apartId)
                .bind(QStringLiteral("CREATEUSER"), userId)
                .bind(QStringLiteral("SATIRLAR"), jsonList(rows))
                .exec();
            out.payments = int(payments.size());
        }
        for (const Debit &d : std::as_const(expenses)) {
            ExpenseStore::Expense e;
            e.apartId = apartId;
            e.userId = userId;
            e.categoryCode = d.expenseCode;
            // Outgoing lines may carry a negative amount; the expense always gets its absolute
            // value.
            e.amount = d.line.amount.kurus() < 0 ? -d.line.amount : d.line.amount;
            e.description = fitted(d.line.description);
            e.date = d.line.date;
            // Called on the same connection, so each expense runs inside this transaction, in date
            // order.
            const ExpenseStore::Result r = ExpenseStore::record(db, e);
            if (r.outcome != ExpenseStore::Outcome::Recorded) {
                // Leaving without commit takes back the payments written above as well.
                Outcome refused;
                // Any outcome other than Recorded or ShortOfCash is reported as itemGone; refused
                // is a fresh Outcome, so its counts are zero.
                refused.shortOfCash = r.outcome == ExpenseStore::Outcome::ShortOfCash;
                refused.itemGone = !refused.shortOfCash;
                refused.cash = r.cash;
                refused.refusedDate = d.line.date;
                return refused;
            }
            keep(d.line, r.movementId);
            ++out.expenses;
        }
        // With no line posted no fingerprint insert is sent.
        if (!kept.isEmpty()) {
            SqlQuery(db, QStringLiteral(
                             "INSERT INTO A_EKSTRE_SATIR (T_APARTID, T_PARMAKIZI, T_HAREKETID, T_BANKA, T_TARIH, T_TUTAR, T_CREATEUSER)"
                             " SELECT :APARTID, R.F, R.H, :BANKA, R.G, R.T, :CREATEUSER"
                             " FROM JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS (F CHAR(64) PATH '$[0]', H INT PATH '$[1]',"
                             " G DATE PATH '$[2]', T DECIMAL(12,2) PATH '$[3]')) AS R"))
                .bind(kApart, apartId)
                .bind(QStringLiteral("BANKA"), bank.left(60))
                .bind(QStringLiteral("CREATEUSER"), userId)
                .bind(QStringLiteral("SATIRLAR"), jsonList(kept))
                .exec();
        }
        // The commit covers payments, expenses and fingerprints together.
        tx.commit();
        return out;
    });
}
