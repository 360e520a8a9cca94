/*
 * Deletes member movements, building movements, invoices and installations of one building, first
 * copying each chosen row into its _LOG table with the deleting user, computer and reason. Each
 * public method describes its rows as a Chosen (table, copy statement, WHERE template, binds) and
 * hands it to deleteChosen, which runs copyThenDelete in a transaction and commits only when the
 * result reports done. copyThenDelete takes the building cash lock for movement tables, locks the
 * rows, copies them, deletes them and compares the two counts. When nothing was deleted, invoice
 * and installation read the reason afresh.
 */
#include "ledger/DeletionStore.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace {

const QString kApart = QStringLiteral("APARTID");
// Bound to stamp.logApartId and used only in the copy statement's filter; the lock and delete use
// APARTID from stamp.apartId.
const QString kLogApart = QStringLiteral("LOGAPARTID");

// The three log values close every copy's SELECT list.
const QString kLogValues = QStringLiteral(", :LOGUSER, :LOGPC, :LOGACIKLAMA ");

// Binds the three log values and the copy's building filter, returning q for chaining.
SqlQuery &bindLog(SqlQuery &q, const DeletionStamp &stamp)
{
    return q.bind(QStringLiteral("LOGUSER"), stamp.userId)
        .bind(QStringLiteral("LOGPC"), stamp.pcName)
        .bind(QStringLiteral("LOGACIKLAMA"), stamp.reason)
        .bind(kLogApart, stamp.logApartId);
}

const QString kMemberCopy = QStringLiteral(
    "INSERT INTO A_UYE_HAREKET_LOG (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
    " T_TUR_DETAY_SIRA, T_ACIKLAMA, T_TARIH, T_SK_TARIH, T_TUTAR, T_DONEM, T_KATEGORI, T_CREATE_TAR,"
    " T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)"
    " SELECT YY.T_HAREKETID, YY.T_APARTID, YY.T_UYEID, YY.T_DAIREID, YY.T_TUR, YY.T_TUR_DETAY,"
    " YY.T_TUR_DETAY_SIRA, YY.T_ACIKLAMA, YY.T_TARIH, YY.T_SK_TARIH, YY.T_TUTAR, YY.T_DONEM, YY.T_KATEGORI,"
    " YY.T_CREATE_TAR");

const QString kBuildingCopy = QStringLiteral(
    "INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR,"
    " T_ACIKLAMA, T_ODEMETAR, T_CREATETAR, T_CREATEUSER, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)"
    " SELECT YY.T_HAREKETID, YY.T_APARTID, YY.T_TUR, YY.T_TUR_DETAY, YY.T_TUTAR, YY.T_ACIKLAMA,"
    " YY.T_ODEMETAR, YY.T_CREATETAR, YY.T_CREATEUSER");

const QString kInvoiceCopy = QStringLiteral(
    "INSERT INTO A_FATURA_LOG (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO,"
    " T_FATURA_TAR, T_FATURA_STAR, T_FATURA_TUTAR, T_FATURA_ILKENDEKS, T_FATURA_SONENDEKS,"
    " T_FATURA_TUKETIM, T_ODENDIMI, T_ODENDIMI_HAREKETID, T_YONETICI, T_KAPICI,"
    " T_CREATE_USERID, T_CREATE_TAR, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)"
    " SELECT YY.T_ID, YY.T_APARTID, YY.T_TESISATNO, YY.T_FATURA_TUR, YY.T_FATURA_NO,"
    " YY.T_FATURA_TAR, YY.T_FATURA_STAR, YY.T_FATURA_TUTAR, YY.T_FATURA_ILKENDEKS,"
    " YY.T_FATURA_SONENDEKS, YY.T_FATURA_TUKETIM, YY.T_ODENDIMI, YY.T_ODENDIMI_HAREKETID,"
    " YY.T_YONETICI, YY.T_KAPICI, YY.T_CREATE_USERID, YY.T_CREATE_TAR");

const QString kInstallationCopy = QStringLiteral(
    "INSERT INTO A_TESISAT_LOG (T_APARTID, T_TESISAT_NEREDE, T_TESISAT_TUR, T_TESISAT_NO, T_AKTIF,"
    " T_CREATE_USERID, T_CREATE_TAR, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)"
    " SELECT YY.T_APARTID, YY.T_TESISAT_NEREDE, YY.T_TESISAT_TUR, YY.T_TESISAT_NO, YY.T_AKTIF,"
    " YY.T_CREATE_USERID, YY.T_CREATE_TAR");

using Binds = QList<QPair<QString, QVariant>>;

SqlQuery &bindAll(SqlQuery &q, const Binds &binds)
{
    for (const auto &b : binds)
        q.bind(b.first, b.second);
    return q;
}

// Runs one statement with its binds and returns the affected row count, which the delete and the
// invoice reset report.
int execute(const QSqlDatabase &db, const QString &sql, const Binds &binds)
{
    SqlQuery q(db, sql);
    bindAll(q, binds).exec();
    return q.rowsAffected();
}

// The rows one action takes: `where` names them on a table written as %1, so the lock, the
// log copy and the delete cannot drift apart; `which` binds its values.
struct Chosen {
    QString table;
    QString copy;
    // Must write %1 before every column; it becomes the table name in the lock and delete and the
    // alias YY in the copy, including any %1 inside an embedded subquery.
    QString where;
    Binds which;
};

// Locks, copies and deletes the chosen rows inside the caller's transaction. The lock comes
// first, so a second client deleting the same record waits here and then finds nothing
// instead of logging it twice.
// Deleting a payment, an income or an expense changes the cash an expense is checked against.
// The building's row is taken first, as recording an expense takes it, so an expense never
// passes on a cash that a deletion is taking away at the same moment.
void lockBuildingCash(const QSqlDatabase &db, int apartId)
{
    // Only takes the lock; the selected id is not read.
    SqlQuery(db, QStringLiteral("SELECT T_ID FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID FOR UPDATE")).bind(kApart, apartId).exec();
}

DeletionStore::Result copyThenDelete(const QSqlDatabase &db, const DeletionStamp &stamp, const Chosen &c)
{
    // Only the two movement tables take the cash lock; invoice and installation deletions go
    // straight to the row lock.
    if (c.table == QLatin1String("A_UYE_HAREKET") || c.table == QLatin1String("A_APART_HAREKET"))
        lockBuildingCash(db, stamp.apartId);
    // The lock and delete add the building filter here; the copy gets its filter from bindLog, so
    // it binds only which.
    const Binds own = c.which + Binds{{kApart, stamp.apartId}};
    const QString mine = QStringLiteral(" WHERE %1.T_APARTID = :APARTID AND ").arg(c.table) + c.where.arg(c.table);
    SqlQuery lock(db, QStringLiteral("SELECT 1 FROM %1").arg(c.table) + mine + QStringLiteral(" FOR UPDATE"));
    bindAll(lock, own).exec();

    DeletionStore::Result r;
    // The copy is the Chosen column list, the three log values, then the same WHERE on alias YY,
    // so it selects the rows the delete will remove.
    SqlQuery log(db, c.copy + kLogValues + QStringLiteral(" FROM %1 YY WHERE YY.T_APARTID = :LOGAPARTID AND ").arg(c.table)
                         + c.where.arg(QStringLiteral("YY")));
    bindAll(bindLog(log, stamp), c.which).exec();
    r.logged = log.rowsAffected();
    r.deleted = execute(db, QStringLiteral("DELETE FROM %1").arg(c.table) + mine, own);
    // Equal counts give Deleted above zero and Gone at zero, so 3 copied and 3 deleted is Deleted;
    // unequal counts, such as 3 copied and 2 deleted, give CountsDiffer.
    if (r.logged != r.deleted)
        r.outcome = DeletionStore::Outcome::CountsDiffer;
    else
        r.outcome = r.deleted > 0 ? DeletionStore::Outcome::Deleted : DeletionStore::Outcome::Gone;
    return r;
}

// Runs one action; what is not done rolls back.
template <typename After>
DeletionStore::Result deleteChosen(const QSqlDatabase &db, const DeletionStamp &stamp, const Chosen &c, After after)
{
    return Transaction::run(db, [&](Transaction &tx) -> DeletionStore::Result {
        DeletionStore::Result r = copyThenDelete(db, stamp, c);
        // The after hook runs inside the transaction before commit, so its changes go in the same
        // commit as the deletion.
        if (r.done()) {
            after(r);
            tx.commit();
        }
        return r;
    });
}

DeletionStore::Result deleteChosen(const QSqlDatabase &db, const DeletionStamp &stamp, const Chosen &c)
{
    return deleteChosen(db, stamp, c, [](DeletionStore::Result &) {});
}

// Kind and detail must match as well, so a movement whose kind or detail no longer matches is left
// alone.
const QString kMovementWhere = QStringLiteral("%1.T_HAREKETID = :HAREKETID AND %1.T_TUR = :TUR AND %1.T_TUR_DETAY = :DETAY");

Binds movement(int movementId, int kind, int detail)
{
    return {{QStringLiteral("HAREKETID"), movementId}, {QStringLiteral("TUR"), kind}, {QStringLiteral("DETAY"), detail}};
}

// The member debts an invoice was shared out as (natural gas, electricity, water).
const QString kSharesOf = QStringLiteral("SELECT 1 FROM A_UYE_HAREKET H WHERE H.T_APARTID = %1.T_APARTID AND H.T_TUR = 0"
                                         " AND H.T_TUR_DETAY IN (3, 6, 7) AND H.T_TUR_DETAY_SIRA = %1.T_ID");
// %1 is the installation table or alias; inside NOT EXISTS it keeps any installation whose number
// an invoice of the building names.
const QString kInvoicesOf = QStringLiteral("SELECT 1 FROM A_FATURA A WHERE A.T_APARTID = %1.T_APARTID"
                                           " AND A.T_TESISATNO = %1.T_TESISAT_NO");

} // namespace

DeletionStore::Result DeletionStore::memberMovement(const DeletionStamp &stamp, int movementId, int kind, int detail)
{
    return deleteChosen(m_db, stamp, {QStringLiteral("A_UYE_HAREKET"), kMemberCopy, kMovementWhere, movement(movementId, kind, detail)});
}

DeletionStore::Result DeletionStore::memberGroup(const DeletionStamp &stamp, int groupId, int kind, int currentMovementId,
                                                 const QString &shownDescription)
{
    return Transaction::run(m_db, [&](Transaction &tx) -> DeletionStore::Result {
        // The cash lock comes before the row read; copyThenDelete takes it again in the same
        // transaction, which already holds it.
        lockBuildingCash(m_db, stamp.apartId);
        // The current row gives the description, NULL included, which the screen cannot tell from empty.
        SqlQuery current(m_db, QStringLiteral("SELECT T_ACIKLAMA FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                              " AND T_HAREKETID = :HAREKETID AND T_TUR_DETAY_SIRA = :GRUP AND T_TUR = :TUR"
                                              " FOR UPDATE"));
        current.bind(kApart, stamp.apartId)
            .bind(QStringLiteral("HAREKETID"), currentMovementId)
            .bind(QStringLiteral("GRUP"), groupId)
            .bind(QStringLiteral("TUR"), kind)
            .exec();
        // No current row, or a description that no longer matches what was shown, returns an empty
        // Result without committing.
        if (!current.next() || current.text(QStringLiteral("T_ACIKLAMA")) != shownDescription)
            return {};
        // The raw value keeps NULL, and the null-safe <=> in the WHERE then matches rows whose
        // description is NULL as well as equal text.
        const QVariant description = current.value(QStringLiteral("T_ACIKLAMA"));
        // Deletes every row of the building with that group id, kind and description, not only the
        // current movement.
        Result r = copyThenDelete(m_db, stamp,
                                  {QStringLiteral("A_UYE_HAREKET"), kMemberCopy,
                                   QStringLiteral("%1.T_TUR_DETAY_SIRA = :GRUP AND %1.T_TUR = :TUR AND %1.T_ACIKLAMA <=> :ACIKLAMA"),
                                   {{QStringLiteral("GRUP"), groupId}, {QStringLiteral("TUR"), kind},
                                    {QStringLiteral("ACIKLAMA"), description}}});
        if (r.done())
            tx.commit();
        return r;
    });
}

DeletionStore::Result DeletionStore::buildingMovement(const DeletionStamp &stamp, int movementId, int kind, int detail)
{
    return deleteChosen(m_db, stamp, {QStringLiteral("A_APART_HAREKET"), kBuildingCopy, kMovementWhere, movement(movementId, kind, detail)},
                        [&](Result &r) {
                            // Only invoice payments touch invoices; for them, detail carries the
                            // invoice id.
                            if (kind != InvoicePaymentKind)
                                return;
                            // Resets the invoice only while it still points at this movement, so
                            // an invoice paid by another movement keeps its flag; invoicesReset
                            // counts the rows changed.
                            r.invoicesReset = execute(m_db,
                                                      QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI = 0, T_ODENDIMI_HAREKETID = 0"
                                                                     " WHERE T_APARTID = :APARTID AND T_ID = :FATURA"
                                                                     " AND T_ODENDIMI_HAREKETID = :HAREKETID"),
                                                      {{kApart, stamp.apartId}, {QStringLiteral("FATURA"), detail},
                                                       {QStringLiteral("HAREKETID"), movementId}});
                        });
}

DeletionStore::Result DeletionStore::invoice(const DeletionStamp &stamp, int invoiceId)
{
    // Unpaid and not shared are part of the statements, so a payment or a sharing by another
    // client cannot slip in between a check and the delete.
    Result r = deleteChosen(m_db, stamp,
                            {QStringLiteral("A_FATURA"), kInvoiceCopy,
                             QStringLiteral("%1.T_ID = :FATURA AND %1.T_ODENDIMI = 0 AND NOT EXISTS (") + kSharesOf + QLatin1Char(')'),
                             {{QStringLiteral("FATURA"), invoiceId}}});
    // Any outcome other than Gone is returned as it is.
    if (r.outcome != Outcome::Gone)
        return r;
    // Why nothing went, read afresh after the rollback.
    SqlQuery why(m_db, QStringLiteral("SELECT F.T_ODENDIMI, EXISTS (") + kSharesOf.arg(QStringLiteral("F"))
                           + QStringLiteral(") AS PAYLASILDI FROM A_FATURA F WHERE F.T_APARTID = :APARTID AND F.T_ID = :FATURA"));
    why.bind(kApart, stamp.apartId).bind(QStringLiteral("FATURA"), invoiceId).exec();
    // Paid is checked before shared, so an invoice that is both reports InvoicePaid; with no
    // invoice row the outcome stays Gone.
    if (why.next()) {
        if (why.toInt(QStringLiteral("T_ODENDIMI")) != 0)
            r.outcome = Outcome::InvoicePaid;
        else if (why.toInt(QStringLiteral("PAYLASILDI")) != 0)
            r.outcome = Outcome::InvoiceShared;
    }
    return r;
}

DeletionStore::Result DeletionStore::installation(const DeletionStamp &stamp, const QString &number)
{
    Result r = deleteChosen(m_db, stamp,
                            {QStringLiteral("A_TESISAT"), kInstallationCopy,
                             QStringLiteral("%1.T_TESISAT_NO = :TESISAT AND NOT EXISTS (") + kInvoicesOf + QLatin1Char(')'),
                             {{QStringLiteral("TESISAT"), number}}});
    if (r.outcome != Outcome::Gone)
        return r;
    // Counts invoices on the number only while the installation itself exists, so a missing
    // installation gives 0 and stays Gone; 2 invoices on an existing installation give HasInvoices
    // with invoices = 2.
    SqlQuery why(m_db, QStringLiteral("SELECT COUNT(*) AS SAY FROM A_FATURA WHERE T_APARTID = :APARTID AND T_TESISATNO = :TESISAT"
                                      " AND EXISTS (SELECT 1 FROM A_TESISAT WHERE T_APARTID = :APARTID AND T_TESISAT_NO = :TESISAT)"));
    why.bind(kApart, stamp.apartId).bind(QStringLiteral("TESISAT"), number).exec();
    if (why.next() && why.toInt(QStringLiteral("SAY")) > 0) {
        r.outcome = Outcome::HasInvoices;
        r.invoices = why.toInt(QStringLiteral("SAY"));
    }
    return r;
}
