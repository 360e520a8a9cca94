#include "common/DeletionStore.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/MovementKind.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace {

const QString kApart = QStringLiteral("APARTID");
using Binds = QList<QPair<QString, QVariant>>;

SqlQuery &bindAll(SqlQuery &q, const Binds &binds)
{
    for (const auto &b : binds)
        q.bind(b.first, b.second);
    return q;
}

int execute(const QSqlDatabase &db, const QString &sql, const Binds &binds)
{
    SqlQuery q(db, sql);
    bindAll(q, binds).exec();
    return q.rowsAffected();
}

// The rows one action takes: `where` names them on a table written as %1, so the lock and
// the delete cannot drift apart; `which` binds its values.
struct Chosen {
    QString table;
    QString where;
    Binds which;
};

// Deleting a payment, an income or an expense changes the cash an expense is checked against.
// The building's row is taken first, as recording an expense takes it, so an expense never
// passes on a cash that a deletion is taking away at the same moment.
void lockBuildingCash(const QSqlDatabase &db, int apartId)
{
    SqlQuery(db, QStringLiteral("SELECT T_ID FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID FOR UPDATE")).bind(kApart, apartId).exec();
}

// Locks and deletes the chosen rows inside the caller's transaction; the server copies each
// deleted row to its log as it goes (who from the connection, when from its clock; why and
// from which computer from what is said here first). The lock comes first, so a second
// client deleting the same record waits here and then finds nothing.
DeletionStore::Result copyThenDelete(const QSqlDatabase &db, const DeletionStamp &stamp, const Chosen &c)
{
    if (c.table == QLatin1String("A_UYE_HAREKET") || c.table == QLatin1String("A_APART_HAREKET"))
        lockBuildingCash(db, stamp.apartId);
    const Binds own = c.which + Binds{{kApart, stamp.apartId}};
    const QString mine = QStringLiteral(" WHERE %1.T_APARTID = :APARTID AND ").arg(c.table) + c.where.arg(c.table);
    SqlQuery lock(db, QStringLiteral("SELECT 1 FROM %1").arg(c.table) + mine + QStringLiteral(" FOR UPDATE"));
    bindAll(lock, own).exec();

    SqlQuery(db, QStringLiteral("SET @pk_sil_kullanici = :LOGUSER, @pk_sil_pc = :LOGPC, @pk_sil_aciklama = :LOGACIKLAMA"))
        .bind(QStringLiteral("LOGUSER"), stamp.userId)
        .bind(QStringLiteral("LOGPC"), stamp.pcName)
        .bind(QStringLiteral("LOGACIKLAMA"), stamp.reason)
        .exec();
    DeletionStore::Result r;
    r.deleted = execute(db, QStringLiteral("DELETE FROM %1").arg(c.table) + mine, own);
    r.logged = r.deleted;
    r.outcome = r.deleted > 0 ? DeletionStore::Outcome::Deleted : DeletionStore::Outcome::Gone;
    return r;
}

// Runs one action; what is not done rolls back.
template <typename After>
DeletionStore::Result deleteChosen(const QSqlDatabase &db, const DeletionStamp &stamp, const Chosen &c, After after)
{
    return Transaction::run(db, [&](Transaction &tx) -> DeletionStore::Result {
        DeletionStore::Result r = copyThenDelete(db, stamp, c);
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

const QString kMovementWhere = QStringLiteral("%1.T_HAREKETID = :HAREKETID AND %1.T_TUR = :TUR AND %1.T_TUR_DETAY = :DETAY");

Binds movement(int movementId, int kind, int detail)
{
    return {{QStringLiteral("HAREKETID"), movementId}, {QStringLiteral("TUR"), kind}, {QStringLiteral("DETAY"), detail}};
}

// The member debts an invoice was shared out as (natural gas, electricity, water).
const QString kSharesOf = QStringLiteral("SELECT 1 FROM A_UYE_HAREKET H WHERE H.T_APARTID = %1.T_APARTID AND H.T_TUR = 0"
                                         " AND H.T_TUR_DETAY IN (3, 6, 7) AND H.T_TUR_DETAY_SIRA = %1.T_ID");
const QString kInvoicesOf = QStringLiteral("SELECT 1 FROM A_FATURA A WHERE A.T_APARTID = %1.T_APARTID"
                                           " AND A.T_TESISATNO = %1.T_TESISAT_NO");

} // namespace

DeletionStore::Result DeletionStore::memberMovement(const DeletionStamp &stamp, int movementId, int kind, int detail)
{
    return deleteChosen(m_db, stamp, {QStringLiteral("A_UYE_HAREKET"), kMovementWhere, movement(movementId, kind, detail)});
}

DeletionStore::Result DeletionStore::memberGroup(const DeletionStamp &stamp, int groupId, int kind, int currentMovementId,
                                                 const QString &shownDescription)
{
    return Transaction::run(m_db, [&](Transaction &tx) -> DeletionStore::Result {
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
        if (!current.next() || current.text(QStringLiteral("T_ACIKLAMA")) != shownDescription)
            return {};
        const QVariant description = current.value(QStringLiteral("T_ACIKLAMA"));
        Result r = copyThenDelete(m_db, stamp,
                                  {QStringLiteral("A_UYE_HAREKET"),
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
    return deleteChosen(m_db, stamp, {QStringLiteral("A_APART_HAREKET"), kMovementWhere, movement(movementId, kind, detail)},
                        [&](Result &r) {
                            if (kind != BuildingMovement::InvoicePayment)
                                return;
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
                            {QStringLiteral("A_FATURA"),
                             QStringLiteral("%1.T_ID = :FATURA AND %1.T_ODENDIMI = 0 AND NOT EXISTS (") + kSharesOf + QLatin1Char(')'),
                             {{QStringLiteral("FATURA"), invoiceId}}});
    if (r.outcome != Outcome::Gone)
        return r;
    // Why nothing went, read afresh after the rollback.
    SqlQuery why(m_db, QStringLiteral("SELECT F.T_ODENDIMI, EXISTS (") + kSharesOf.arg(QStringLiteral("F"))
                           + QStringLiteral(") AS PAYLASILDI FROM A_FATURA F WHERE F.T_APARTID = :APARTID AND F.T_ID = :FATURA"));
    why.bind(kApart, stamp.apartId).bind(QStringLiteral("FATURA"), invoiceId).exec();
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
                            {QStringLiteral("A_TESISAT"),
                             QStringLiteral("%1.T_TESISAT_NO = :TESISAT AND NOT EXISTS (") + kInvoicesOf + QLatin1Char(')'),
                             {{QStringLiteral("TESISAT"), number}}});
    if (r.outcome != Outcome::Gone)
        return r;
    SqlQuery why(m_db, QStringLiteral("SELECT COUNT(*) AS SAY FROM A_FATURA WHERE T_APARTID = :APARTID AND T_TESISATNO = :TESISAT"
                                      " AND EXISTS (SELECT 1 FROM A_TESISAT WHERE T_APARTID = :APARTID AND T_TESISAT_NO = :TESISAT)"));
    why.bind(kApart, stamp.apartId).bind(QStringLiteral("TESISAT"), number).exec();
    if (why.next() && why.toInt(QStringLiteral("SAY")) > 0) {
        r.outcome = Outcome::HasInvoices;
        r.invoices = why.toInt(QStringLiteral("SAY"));
    }
    return r;
}
