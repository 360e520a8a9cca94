#include "ledger/DeletionStore.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace {

const QString kApart = QStringLiteral("APARTID");
const QString kLogApart = QStringLiteral("LOGAPARTID");

// The three log values close every copy's SELECT list.
const QString kLogValues = QStringLiteral(", :LOGUSER, :LOGPC, :LOGACIKLAMA ");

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

int execute(const QSqlDatabase &db, const QString &sql, const Binds &binds)
{
    SqlQuery q(db, sql);
    for (const auto &b : binds)
        q.bind(b.first, b.second);
    q.exec();
    return q.rowsAffected();
}

// The log copy and the delete take the same rows, chosen by the same values: `copyWhere`
// names them on the source table YY, `deleteWhere` on the table itself.
DeletionStore::Result copyThenDelete(const QSqlDatabase &db, const DeletionStamp &stamp, const QString &copy,
                                     const QString &table, const QString &copyWhere, const QString &deleteWhere,
                                     const Binds &which)
{
    DeletionStore::Result r;
    SqlQuery log(db, copy + kLogValues + QStringLiteral(" FROM %1 YY WHERE YY.T_APARTID = :LOGAPARTID AND ").arg(table)
                         + copyWhere);
    bindLog(log, stamp);
    for (const auto &b : which)
        log.bind(b.first, b.second);
    log.exec();
    r.logged = log.rowsAffected();
    r.deleted = execute(db, QStringLiteral("DELETE FROM %1 WHERE T_APARTID = :APARTID AND ").arg(table) + deleteWhere,
                        which + Binds{{kApart, stamp.apartId}});
    return r;
}

} // namespace

DeletionStore::Result DeletionStore::memberMovement(const DeletionStamp &stamp, int movementId, int kind, int detail)
{
    Transaction tx(m_db);
    const Result r = copyThenDelete(
        m_db, stamp, kMemberCopy, QStringLiteral("A_UYE_HAREKET"),
        QStringLiteral("YY.T_HAREKETID = :HAREKETID AND YY.T_TUR = :TUR AND YY.T_TUR_DETAY = :DETAY"),
        QStringLiteral("T_HAREKETID = :HAREKETID AND T_TUR = :TUR AND T_TUR_DETAY = :DETAY"),
        {{QStringLiteral("HAREKETID"), movementId}, {QStringLiteral("TUR"), kind}, {QStringLiteral("DETAY"), detail}});
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::memberGroup(const DeletionStamp &stamp, int groupId, int kind,
                                                 const QString &description)
{
    Transaction tx(m_db);
    const Result r = copyThenDelete(
        m_db, stamp, kMemberCopy, QStringLiteral("A_UYE_HAREKET"),
        QStringLiteral("YY.T_TUR_DETAY_SIRA = :GRUP AND YY.T_TUR = :TUR AND YY.T_ACIKLAMA = :ACIKLAMA"),
        QStringLiteral("T_TUR_DETAY_SIRA = :GRUP AND T_TUR = :TUR AND T_ACIKLAMA = :ACIKLAMA"),
        {{QStringLiteral("GRUP"), groupId}, {QStringLiteral("TUR"), kind}, {QStringLiteral("ACIKLAMA"), description}});
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::buildingMovement(const DeletionStamp &stamp, int movementId, int kind, int detail)
{
    Transaction tx(m_db);
    Result r = copyThenDelete(
        m_db, stamp, kBuildingCopy, QStringLiteral("A_APART_HAREKET"),
        QStringLiteral("YY.T_HAREKETID = :HAREKETID AND YY.T_TUR = :TUR AND YY.T_TUR_DETAY = :DETAY"),
        QStringLiteral("T_HAREKETID = :HAREKETID AND T_TUR = :TUR AND T_TUR_DETAY = :DETAY"),
        {{QStringLiteral("HAREKETID"), movementId}, {QStringLiteral("TUR"), kind}, {QStringLiteral("DETAY"), detail}});
    if (kind == InvoicePaymentKind) {
        r.invoicesReset = execute(m_db,
                                  QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI = 0, T_ODENDIMI_HAREKETID = 0"
                                                 " WHERE T_APARTID = :APARTID AND T_ID = :FATURA"
                                                 " AND T_ODENDIMI_HAREKETID = :HAREKETID"),
                                  {{kApart, stamp.apartId}, {QStringLiteral("FATURA"), detail},
                                   {QStringLiteral("HAREKETID"), movementId}});
    }
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::invoice(const DeletionStamp &stamp, int invoiceId)
{
    Transaction tx(m_db);
    const Result r = copyThenDelete(m_db, stamp, kInvoiceCopy, QStringLiteral("A_FATURA"),
                                    QStringLiteral("YY.T_ID = :FATURA"), QStringLiteral("T_ID = :FATURA"),
                                    {{QStringLiteral("FATURA"), invoiceId}});
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::installation(const DeletionStamp &stamp, const QString &number)
{
    Transaction tx(m_db);
    const Result r = copyThenDelete(m_db, stamp, kInstallationCopy, QStringLiteral("A_TESISAT"),
                                    QStringLiteral("YY.T_TESISAT_NO = :TESISAT"), QStringLiteral("T_TESISAT_NO = :TESISAT"),
                                    {{QStringLiteral("TESISAT"), number}});
    tx.commit();
    return r;
}
