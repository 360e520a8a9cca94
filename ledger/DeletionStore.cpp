#include "ledger/DeletionStore.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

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

} // namespace

DeletionStore::Result DeletionStore::memberMovement(const DeletionStamp &stamp, int movementId, int kind, int detail)
{
    Result r;
    Transaction tx(m_db);
    SqlQuery copy(m_db, kMemberCopy + kLogValues
                            + QStringLiteral(" FROM A_UYE_HAREKET YY"
                                             " WHERE YY.T_HAREKETID = :HAREKETID AND YY.T_APARTID = :LOGAPARTID"
                                             " AND YY.T_TUR = :TUR AND YY.T_TUR_DETAY = :DETAY"));
    // The copy takes exactly the rows the delete takes, so no row is logged and kept.
    bindLog(copy, stamp)
        .bind(QStringLiteral("HAREKETID"), movementId)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("DETAY"), detail)
        .exec();
    r.logged = copy.rowsAffected();

    SqlQuery del(m_db, QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_HAREKETID = :HAREKETID"
                                      " AND T_TUR = :TUR AND T_TUR_DETAY = :DETAY"));
    del.bind(kApart, stamp.apartId)
        .bind(QStringLiteral("HAREKETID"), movementId)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("DETAY"), detail)
        .exec();
    r.deleted = del.rowsAffected();
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::memberGroup(const DeletionStamp &stamp, int groupId, int kind,
                                                 const QString &description)
{
    Result r;
    Transaction tx(m_db);
    SqlQuery copy(m_db, kMemberCopy + kLogValues
                            + QStringLiteral(" FROM A_UYE_HAREKET YY WHERE YY.T_TUR_DETAY_SIRA = :GRUP"
                                             " AND YY.T_APARTID = :LOGAPARTID AND YY.T_ACIKLAMA = :ACIKLAMA"
                                             " AND YY.T_TUR = :TUR"));
    bindLog(copy, stamp)
        .bind(QStringLiteral("GRUP"), groupId)
        .bind(QStringLiteral("ACIKLAMA"), description)
        .bind(QStringLiteral("TUR"), kind)
        .exec();
    r.logged = copy.rowsAffected();

    SqlQuery del(m_db, QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR_DETAY_SIRA = :GRUP"
                                      " AND T_TUR = :TUR AND T_ACIKLAMA = :ACIKLAMA"));
    del.bind(kApart, stamp.apartId)
        .bind(QStringLiteral("GRUP"), groupId)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("ACIKLAMA"), description)
        .exec();
    r.deleted = del.rowsAffected();
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::buildingMovement(const DeletionStamp &stamp, int movementId, int kind, int detail)
{
    Result r;
    Transaction tx(m_db);
    SqlQuery copy(m_db, QStringLiteral(
                            "INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR,"
                            " T_ACIKLAMA, T_ODEMETAR, T_CREATETAR, T_CREATEUSER, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)"
                            " SELECT YY.T_HAREKETID, YY.T_APARTID, YY.T_TUR, YY.T_TUR_DETAY, YY.T_TUTAR, YY.T_ACIKLAMA,"
                            " YY.T_ODEMETAR, YY.T_CREATETAR, YY.T_CREATEUSER")
                            + kLogValues
                            + QStringLiteral(" FROM A_APART_HAREKET YY"
                                             " WHERE YY.T_HAREKETID = :HAREKETID AND YY.T_APARTID = :LOGAPARTID"
                                             " AND YY.T_TUR = :TUR AND YY.T_TUR_DETAY = :DETAY"));
    bindLog(copy, stamp)
        .bind(QStringLiteral("HAREKETID"), movementId)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("DETAY"), detail)
        .exec();
    r.logged = copy.rowsAffected();

    SqlQuery del(m_db, QStringLiteral("DELETE FROM A_APART_HAREKET WHERE T_APARTID = :APARTID AND T_HAREKETID = :HAREKETID"
                                      " AND T_TUR = :TUR AND T_TUR_DETAY = :DETAY"));
    del.bind(kApart, stamp.apartId)
        .bind(QStringLiteral("HAREKETID"), movementId)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("DETAY"), detail)
        .exec();
    r.deleted = del.rowsAffected();

    if (kind == InvoicePaymentKind) {
        SqlQuery reset(m_db, QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI = 0, T_ODENDIMI_HAREKETID = 0"
                                            " WHERE T_APARTID = :APARTID AND T_ID = :FATURA"
                                            " AND T_ODENDIMI_HAREKETID = :HAREKETID"));
        reset.bind(kApart, stamp.apartId)
            .bind(QStringLiteral("FATURA"), detail)
            .bind(QStringLiteral("HAREKETID"), movementId)
            .exec();
        r.invoicesReset = reset.rowsAffected();
    }
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::invoice(const DeletionStamp &stamp, int invoiceId)
{
    Result r;
    Transaction tx(m_db);
    SqlQuery copy(m_db, QStringLiteral(
                            "INSERT INTO A_FATURA_LOG (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO,"
                            " T_FATURA_TAR, T_FATURA_STAR, T_FATURA_TUTAR, T_FATURA_ILKENDEKS, T_FATURA_SONENDEKS,"
                            " T_FATURA_TUKETIM, T_ODENDIMI, T_ODENDIMI_HAREKETID, T_YONETICI, T_KAPICI,"
                            " T_CREATE_USERID, T_CREATE_TAR, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)"
                            " SELECT YY.T_ID, YY.T_APARTID, YY.T_TESISATNO, YY.T_FATURA_TUR, YY.T_FATURA_NO,"
                            " YY.T_FATURA_TAR, YY.T_FATURA_STAR, YY.T_FATURA_TUTAR, YY.T_FATURA_ILKENDEKS,"
                            " YY.T_FATURA_SONENDEKS, YY.T_FATURA_TUKETIM, YY.T_ODENDIMI, YY.T_ODENDIMI_HAREKETID,"
                            " YY.T_YONETICI, YY.T_KAPICI, YY.T_CREATE_USERID, YY.T_CREATE_TAR")
                            + kLogValues
                            + QStringLiteral(" FROM A_FATURA YY WHERE YY.T_ID = :FATURA AND YY.T_APARTID = :LOGAPARTID"));
    bindLog(copy, stamp).bind(QStringLiteral("FATURA"), invoiceId).exec();
    r.logged = copy.rowsAffected();

    SqlQuery del(m_db, QStringLiteral("DELETE FROM A_FATURA WHERE T_APARTID = :APARTID AND T_ID = :FATURA"));
    del.bind(kApart, stamp.apartId).bind(QStringLiteral("FATURA"), invoiceId).exec();
    r.deleted = del.rowsAffected();
    tx.commit();
    return r;
}

DeletionStore::Result DeletionStore::installation(const DeletionStamp &stamp, const QString &number)
{
    Result r;
    Transaction tx(m_db);
    SqlQuery copy(m_db, QStringLiteral(
                            "INSERT INTO A_TESISAT_LOG (T_APARTID, T_TESISAT_NEREDE, T_TESISAT_TUR, T_TESISAT_NO, T_AKTIF,"
                            " T_CREATE_USERID, T_CREATE_TAR, T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA)"
                            " SELECT YY.T_APARTID, YY.T_TESISAT_NEREDE, YY.T_TESISAT_TUR, YY.T_TESISAT_NO, YY.T_AKTIF,"
                            " YY.T_CREATE_USERID, YY.T_CREATE_TAR")
                            + kLogValues
                            + QStringLiteral(" FROM A_TESISAT YY WHERE YY.T_TESISAT_NO = :TESISAT"
                                             " AND YY.T_APARTID = :LOGAPARTID"));
    bindLog(copy, stamp).bind(QStringLiteral("TESISAT"), number).exec();
    r.logged = copy.rowsAffected();

    SqlQuery del(m_db, QStringLiteral("DELETE FROM A_TESISAT WHERE T_APARTID = :APARTID AND T_TESISAT_NO = :TESISAT"));
    del.bind(kApart, stamp.apartId).bind(QStringLiteral("TESISAT"), number).exec();
    r.deleted = del.rowsAffected();
    tx.commit();
    return r;
}
