#include "app/dashboard/DashboardStore.h"

#include "db/SqlQuery.h"

QString DashboardStore::figuresStatement()
{
    // The two money figures come from one pass over the building's account totals: what
    // members owe is the sum of the positive balances (UYE_BORCODEME's KALAN > 0) and the
    // members' payments are A_GENEL_GELIRGIDER's U_GELIR, so the cash is that view's KALAN.
    // Reading the balances view instead pairs every unit with every resident it ever had,
    // ten times the cost for a large building. Every account with totals is one the view
    // lists: units with movements cannot be deleted, and residents are never deleted or
    // moved to another unit.
    return QStringLiteral(
        "SELECT T.T_PELKORAN_ADI,"
        " (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 1) AS DAIRE,"
        " (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 2) AS ISYERI,"
        " (SELECT COUNT(U.T_SIRA) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1"
        "   AND U.T_MULKIYET_SAHIBI_OTURUYOR = 1) AS EVSAHIBI,"
        " (SELECT COUNT(U.T_SIRA) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1"
        "   AND U.T_MULKIYET_SAHIBI_OTURUYOR = 0) AS KIRACI,"
        " (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID"
        "   AND (D.T_OTURAN_UYEID IS NULL OR D.T_OTURAN_UYEID = 0)) AS BOS,"
        " (SELECT NVL(SUM(CASE WHEN A.T_TUR = 0 THEN A.T_TUTAR ELSE -A.T_TUTAR END), 0) FROM A_APART_HAREKET A"
        "   WHERE A.T_APARTID = T.T_ID) + KK.U_GELIR AS MEVCUT_TL,"
        " KK.UYELERDEN_GELECEK,"
        " (SELECT NVL(SUM(F.T_FATURA_TUTAR), 0) FROM A_FATURA F WHERE F.T_APARTID = T.T_ID AND F.T_ODENDIMI = 0) AS ODEME_BEK_FAT"
        " FROM A_PELKORAN_TANIM T"
        " CROSS JOIN (SELECT NVL(SUM(CASE WHEN K.T_BORC > K.T_ODEME THEN K.T_BORC - K.T_ODEME ELSE 0 END), 0)"
        "   AS UYELERDEN_GELECEK, NVL(SUM(K.T_ODEME), 0) AS U_GELIR FROM A_UYE_BAKIYE K WHERE K.T_APARTID = :APARTID) KK"
        " WHERE T.T_ID = :APARTID");
}

DashboardStore::Figures DashboardStore::figures(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, figuresStatement());
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    Figures f;
    if (!q.next())
        return f;
    f.buildingName = q.text(QStringLiteral("T_PELKORAN_ADI"));
    f.flats = q.toInt(QStringLiteral("DAIRE"));
    f.workplaces = q.toInt(QStringLiteral("ISYERI"));
    f.ownerOccupiers = q.toInt(QStringLiteral("EVSAHIBI"));
    f.tenants = q.toInt(QStringLiteral("KIRACI"));
    f.vacant = q.toInt(QStringLiteral("BOS"));
    f.cash = q.money(QStringLiteral("MEVCUT_TL"));
    f.owedByMembers = q.money(QStringLiteral("UYELERDEN_GELECEK"));
    f.unpaidInvoices = q.money(QStringLiteral("ODEME_BEK_FAT"));
    return f;
}

QList<DashboardStore::UpcomingPayment> DashboardStore::upcomingPayments(const QSqlDatabase &db, int apartId, int days)
{
    SqlQuery q(db, QStringLiteral(
        "SELECT KURV.TUR, KURV.DETAY, KURV.TUTAR, KURV.TAR FROM ("
        " SELECT 'Fatura' AS TUR,"
        "  CASE F.T_FATURA_TUR WHEN 1 THEN 'Elektrik' WHEN 2 THEN 'Su' WHEN 3 THEN 'Telefon' WHEN 4 THEN 'Doğalgaz' END AS DETAY,"
        "  F.T_FATURA_TUTAR AS TUTAR, F.T_FATURA_STAR AS TAR"
        " FROM A_FATURA F WHERE F.T_APARTID = :APARTID AND F.T_ODENDIMI = 0"
        "  AND F.T_FATURA_STAR <= DATE_ADD(CURRENT_DATE, INTERVAL :GUN DAY)) KURV"
        " ORDER BY KURV.TAR"));
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("GUN"), days).exec();
    QList<UpcomingPayment> out;
    while (q.next())
        out.append({q.text(QStringLiteral("TUR")), q.text(QStringLiteral("DETAY")), q.money(QStringLiteral("TUTAR")),
                    q.date(QStringLiteral("TAR"))});
    return out;
}

void DashboardStore::saveNote(const QSqlDatabase &db, int userId, const QString &note)
{
    SqlQuery(db, QStringLiteral("UPDATE A_KULLANICILAR SET T_NOT = :NOT WHERE T_USERID = :USERID"))
        .bind(QStringLiteral("NOT"), note)
        .bind(QStringLiteral("USERID"), userId)
        .exec();
}
