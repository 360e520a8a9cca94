#include "app/dashboard/DashboardStore.h"

#include "db/SqlQuery.h"

QString DashboardStore::figuresStatement()
{
    // Every view a statement names costs the server a fixed open and rights check, so the
    // figures come from as few as possible: the unit and resident counts and the unpaid
    // invoices from the building's kept row (A_PELKORAN_OZET), the building's own cash
    // movements from its monthly totals (A_PELKORAN_AYLIK), and one pass over the account
    // totals for what members owe (the positive balances, UYE_BORCODEME's KALAN > 0) and
    // what they paid (A_GENEL_GELIRGIDER's U_GELIR). Every account with totals is one the
    // balances view lists: units with movements cannot be deleted, and residents are never
    // deleted or moved to another unit. The server's triggers keep the two rows.
    return QStringLiteral(
        "SELECT T.T_PELKORAN_ADI,"
        " NVL(O.T_DAIRE, 0) AS DAIRE, NVL(O.T_ISYERI, 0) AS ISYERI, NVL(O.T_EVSAHIBI, 0) AS EVSAHIBI,"
        " NVL(O.T_KIRACI, 0) AS KIRACI, NVL(O.T_BOS, 0) AS BOS,"
        " (SELECT NVL(SUM(M.T_APART_GELIR - M.T_APART_GIDER), 0) FROM A_PELKORAN_AYLIK M"
        "   WHERE M.T_APARTID = T.T_ID) + KK.U_GELIR AS MEVCUT_TL,"
        " KK.UYELERDEN_GELECEK,"
        " NVL(O.T_ODEME_BEK_FAT, 0) AS ODEME_BEK_FAT"
        " FROM A_PELKORAN_TANIM T"
        " LEFT JOIN A_PELKORAN_OZET O ON O.T_APARTID = T.T_ID"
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

QString DashboardStore::monthsStatement()
{
    // The cash at a month's end is every kept month's flow up to it: the running sum runs
    // over all the building's months (about twelve rows a year), then only the asked ones
    // and the one before them are kept (LEAD finds it).
    return QStringLiteral(
        "SELECT X.T_AY, X.GELIR, X.GIDER, X.KASA FROM ("
        " SELECT M.T_AY, M.T_UYE_GELIR + M.T_APART_GELIR AS GELIR, M.T_APART_GIDER AS GIDER,"
        "  SUM(M.T_UYE_GELIR + M.T_APART_GELIR - M.T_APART_GIDER) OVER (ORDER BY M.T_AY) AS KASA,"
        "  LEAD(M.T_AY) OVER (ORDER BY M.T_AY) AS SONRAKI"
        " FROM A_PELKORAN_AYLIK M WHERE M.T_APARTID = :APARTID AND M.T_AY <= :SON) X"
        " WHERE X.T_AY >= :BAS OR X.SONRAKI IS NULL OR X.SONRAKI >= :BAS"
        " ORDER BY X.T_AY");
}

QList<chartmonths::Month> DashboardStore::months(const QSqlDatabase &db, int apartId, const QDate &first, const QDate &last)
{
    SqlQuery q(db, monthsStatement());
    q.bind(QStringLiteral("APARTID"), apartId)
        .bind(QStringLiteral("BAS"), QDate(first.year(), first.month(), 1))
        .bind(QStringLiteral("SON"), QDate(last.year(), last.month(), 1))
        .exec();
    QList<chartmonths::Month> out;
    while (q.next())
        out.append({q.date(QStringLiteral("T_AY")), q.money(QStringLiteral("GELIR")), q.money(QStringLiteral("GIDER")),
                    q.money(QStringLiteral("KASA"))});
    return out;
}

QString DashboardStore::largestDebtsStatement()
{
    // The ten are the last entries of the balances' index (0040), then named: the names are
    // read for ten accounts, not for every one. The owner's own account is named as the
    // balances view names it.
    return QStringLiteral(
        "SELECT K.T_DAIREID, K.T_UYEID, K.T_KALAN, D.T_BLOKID, D.T_KAPINO,"
        " (SELECT B.T_BLOKADI FROM A_TANIM_BLOK B WHERE B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID) AS T_BLOKADI,"
        " CASE WHEN K.T_UYEID = 0 THEN CONCAT('Ev Sahibinin Borcu - ', NVL(D.T_M_ADI_SOYADI, ''))"
        "  ELSE (SELECT U.T_ADISOYADI FROM A_UYE U WHERE U.T_APARTID = K.T_APARTID AND U.T_SIRA = K.T_UYEID) END AS ADISOYADI"
        " FROM (SELECT A.T_APARTID, A.T_DAIREID, A.T_UYEID, A.T_KALAN FROM A_UYE_BAKIYE A"
        "  WHERE A.T_APARTID = :APARTID AND A.T_KALAN > 0"
        "  ORDER BY A.T_KALAN DESC, A.T_DAIREID DESC, A.T_UYEID DESC LIMIT :ADET) K"
        " JOIN A_TANIM_DAIRE D ON D.T_APARTID = K.T_APARTID AND D.T_SIRA = K.T_DAIREID"
        " ORDER BY K.T_KALAN DESC, K.T_DAIREID DESC, K.T_UYEID DESC");
}

QList<DashboardStore::Debt> DashboardStore::largestDebts(const QSqlDatabase &db, int apartId, int count)
{
    SqlQuery q(db, largestDebtsStatement());
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("ADET"), count).exec();
    QList<Debt> out;
    while (q.next())
        out.append({q.toInt(QStringLiteral("T_BLOKID")), q.toInt(QStringLiteral("T_DAIREID")), q.toInt(QStringLiteral("T_UYEID")),
                    q.text(QStringLiteral("T_BLOKADI")), q.text(QStringLiteral("T_KAPINO")), q.text(QStringLiteral("ADISOYADI")),
                    q.money(QStringLiteral("T_KALAN"))});
    return out;
}

void DashboardStore::saveNote(const QSqlDatabase &db, int userId, const QString &note)
{
    SqlQuery(db, QStringLiteral("UPDATE A_KULLANICILAR SET T_NOT = :NOT WHERE T_USERID = :USERID"))
        .bind(QStringLiteral("NOT"), note)
        .bind(QStringLiteral("USERID"), userId)
        .exec();
}
