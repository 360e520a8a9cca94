/*
 * Two reads for the sign-in. publishedVersion takes the lowest-id active A_OPTIONS row and
 * normalises its checksums. findUser joins the user row to its building, city and district, copies
 * the columns into the session structs, and keeps the server's NOW() as serverNow. With no
 * matching row, publishedVersion returns an empty PublishedVersion and findUser returns nullopt.
 */
#include "app/SignInStore.h"

#include "db/SqlQuery.h"

PublishedVersion SignInStore::publishedVersion(const QSqlDatabase &db)
{
    // ORDER BY T_ID with LIMIT 1 makes the choice stable when several rows are active.
    SqlQuery q(db, QStringLiteral(
        "SELECT T_VERSIYON, T_VERSIYON_BOYUT, T_VERSIYON_NOT, T_GUNCELLEYICI_SHA256, T_UYGULAMA_SHA256"
        " FROM A_OPTIONS WHERE T_AKTIF = 1 ORDER BY T_ID LIMIT 1"));
    q.exec();
    PublishedVersion v;
    // With no active row every field stays empty, and the panel then treats the version as
    // different.
    if (q.next()) {
        v.version = q.text(QStringLiteral("T_VERSIYON"));
        v.size = q.text(QStringLiteral("T_VERSIYON_BOYUT"));
        v.note = q.text(QStringLiteral("T_VERSIYON_NOT"));
        // Trimmed and lower-cased, so a value stored as " AB12 " compares equal to the lower-case
        // "ab12".
        v.updaterSha256 = q.text(QStringLiteral("T_GUNCELLEYICI_SHA256")).trimmed().toLower();
        v.clientSha256 = q.text(QStringLiteral("T_UYGULAMA_SHA256")).trimmed().toLower();
    }
    return v;
}

std::optional<SignInStore::SignedInUser> SignInStore::findUser(const QSqlDatabase &building, int userId)
{
    // The LEFT JOINs keep the user even when the building, city or district row is missing. The
    // creation time is formatted on the server as day.month.year with the time.
    SqlQuery q(building, QStringLiteral(
        "SELECT A.T_USERID, A.T_APART_ID, A.T_KULLANICIKODU, A.T_KULLANICIADI, A.T_MAILADRES, A.T_AKTIF,"
        " A.T_TELNO, DATE_FORMAT(A.T_CREATETAR, '%d.%m.%Y %H:%i:%s') AS T_CREATETAR, A.T_NOT,"
        " T.T_ID, T.T_PELKORAN_ADI, T.T_ADRES, T.T_ISINMA_TURU, T.T_M2, T.T_IBAN_BANKA, T.T_IBAN_NO,"
        " T.T_YON_DOGALGAZ, T.T_KAPICI_DOGALGAZ, T.T_KAPICI_VARMI, T.T_KAPICI_SAYISI, T.T_KAPICI_MAAS,"
        " T.T_DUYURU, T.T_FAIZ, T.T_FAIZORAN, T.T_SONODEME_GUN, T.T_KARSILAMA, T.T_GELIRRENK, T.T_GIDERRENK,"
        " T.T_ISKAN_ELEKTRIK, T.T_ISKAN_SU, I.T_SEHIR, IC.T_ILCEADI, NOW() AS GUNUNTAR"
        " FROM A_KULLANICILAR A"
        " LEFT JOIN A_PELKORAN_TANIM T ON A.T_APART_ID = T.T_ID"
        " LEFT JOIN A_IL I ON I.T_PLAKA = T.T_IL"
        " LEFT JOIN A_ILCE IC ON IC.T_ILCEID = T.T_ILCE"
        " WHERE A.T_USERID = :USERID"));
    q.bind(QStringLiteral("USERID"), userId).exec();
    // No row for the id gives nullopt, which the panel reports as wrong credentials.
    if (!q.next())
        return std::nullopt;

    SignedInUser s;
    GirisBilgileri &u = s.user;
    u.USERID = q.toInt(QStringLiteral("T_USERID"));
    u.APART_ID = q.toInt(QStringLiteral("T_APART_ID"));
    u.KULLANICIKODU = q.text(QStringLiteral("T_KULLANICIKODU"));
    u.KULLANICIADI = q.text(QStringLiteral("T_KULLANICIADI"));
    u.CREATETAR = q.text(QStringLiteral("T_CREATETAR"));
    u.MAILADRES = q.text(QStringLiteral("T_MAILADRES"));
    u.TELEFON = q.text(QStringLiteral("T_TELNO"));
    // Only an explicit 0 blocks; a missing flag counts as active.
    const QVariant active = q.value(QStringLiteral("T_AKTIF"));
    // For example, null gives true, 1 gives true and 0 gives false.
    s.active = active.isNull() || active.toInt() != 0;
    s.personal.T_KISISEL_NOTU = q.text(QStringLiteral("T_NOT"));

    PELKORANBILGI &b = s.building;
    // The building id comes from the joined row's T_ID, not from the user's own T_APART_ID read
    // above.
    b.APART_ID = q.toInt(QStringLiteral("T_ID"));
    b.APART_ADI = q.text(QStringLiteral("T_PELKORAN_ADI"));
    b.APART_ADRES = q.text(QStringLiteral("T_ADRES"));
    b.APART_IL = q.text(QStringLiteral("T_SEHIR"));
    b.APART_ILCE = q.text(QStringLiteral("T_ILCEADI"));
    b.APART_ISINMA_TURU = q.toInt(QStringLiteral("T_ISINMA_TURU"));
    b.APART_M2 = q.toInt(QStringLiteral("T_M2"));
    b.APART_IBAN_BANKA = q.text(QStringLiteral("T_IBAN_BANKA"));
    b.APART_IBAN_NO = q.text(QStringLiteral("T_IBAN_NO"));
    b.APART_YON_DOGALGAZ = q.toInt(QStringLiteral("T_YON_DOGALGAZ"));
    b.APART_KAPICI_DOGALGAZ = q.toInt(QStringLiteral("T_KAPICI_DOGALGAZ"));
    b.APART_KAPICI_VARMI = q.toInt(QStringLiteral("T_KAPICI_VARMI"));
    b.APART_KAPICI_SAYISI = q.toInt(QStringLiteral("T_KAPICI_SAYISI"));
    b.APART_KAPICI_MAAS = q.text(QStringLiteral("T_KAPICI_MAAS"));
    b.APART_DUYURU = q.text(QStringLiteral("T_DUYURU"));
    b.APART_FAIZ = q.toInt(QStringLiteral("T_FAIZ"));
    b.APART_FAIZORAN = q.toInt(QStringLiteral("T_FAIZORAN"));
    b.APART_SONODEME_GUN = q.toInt(QStringLiteral("T_SONODEME_GUN"));
    // The column and field names differ here: T_KARSILAMA fills APART_YARDIM.
    b.APART_YARDIM = q.toInt(QStringLiteral("T_KARSILAMA"));
    b.APART_GELIRRENK = q.text(QStringLiteral("T_GELIRRENK"));
    b.APART_GIDERRENK = q.text(QStringLiteral("T_GIDERRENK"));
    b.APART_ISKAN_ELEKTRIK = q.toInt(QStringLiteral("T_ISKAN_ELEKTRIK"));
    b.APART_ISKAN_SU = q.toInt(QStringLiteral("T_ISKAN_SU"));
    // Taken from the server's NOW() in the same row, so it follows the server's clock, not this
    // PC's.
    s.serverNow = q.value(QStringLiteral("GUNUNTAR")).toDateTime();
    return s;
}
