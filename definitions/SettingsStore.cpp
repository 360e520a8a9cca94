/*
 * Runs the statements of the building settings screen over the given connection. Three list reads
 * return the first column of each row in the server's order, and placeCodes turns a province name
 * and a district name into their numeric codes. One UPDATE writes every setting to the building
 * row. save binds the PlaceCodes held in the settings, not the names, so the codes come from
 * placeCodes, and a nullopt there leaves nothing to write.
 */
#include "definitions/SettingsStore.h"

#include "db/SqlQuery.h"

namespace {

// Executes the query here and collects column 0 of each row in the order returned; a query with no
// rows gives an empty list.
QStringList firstColumn(SqlQuery &q)
{
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

QStringList SettingsStore::provinces(const QSqlDatabase &db)
{
    SqlQuery q(db, QStringLiteral("SELECT A.T_SEHIR FROM A_IL A ORDER BY A.T_SEHIR"));
    return firstColumn(q);
}

QStringList SettingsStore::districts(const QSqlDatabase &db, const QString &province)
{
    SqlQuery q(db, QStringLiteral("SELECT A.T_ILCEADI FROM A_ILCE A JOIN A_IL AA ON A.T_PLAKA = AA.T_PLAKA"
                                  " WHERE AA.T_SEHIR = :SEHIR ORDER BY A.T_ILCEADI"));
    q.bind(QStringLiteral("SEHIR"), province);
    return firstColumn(q);
}

QStringList SettingsStore::banks(const QSqlDatabase &db)
{
    SqlQuery q(db, QStringLiteral("SELECT B.T_BANKAADI FROM A_BANKALAR_YENI B WHERE B.T_AKTIF = 1 ORDER BY B.T_BANKAADI"));
    return firstColumn(q);
}

std::optional<SettingsStore::PlaceCodes> SettingsStore::placeCodes(const QSqlDatabase &db, const QString &province,
                                                                   const QString &district)
{
    // District names repeat across provinces ("Merkez"): the district is looked up within its province.
    SqlQuery q(db, QStringLiteral("SELECT IL.T_PLAKA AS ILID, ILCE.T_ILCEID AS ILCEID FROM A_IL IL"
                                  " JOIN A_ILCE ILCE ON ILCE.T_PLAKA = IL.T_PLAKA AND ILCE.T_ILCEADI = :ILCE"
                                  " WHERE IL.T_SEHIR = :SEHIR"));
    q.bind(QStringLiteral("ILCE"), district).bind(QStringLiteral("SEHIR"), province).exec();
    // No row means the province name is unknown or the district is not among that province's
    // districts; both give nullopt. If several rows match, only the first is read.
    if (!q.next())
        return std::nullopt;
    // Read by column alias, so the order of the selected columns does not matter.
    return PlaceCodes{q.toInt(QStringLiteral("ILID")), q.toInt(QStringLiteral("ILCEID"))};
}

// One UPDATE keyed by apartId. Every column is written from the struct, so a field left at its
// default (0 or empty) overwrites what the row held. The salary is bound as Money's decimal text
// rather than as a number.
void SettingsStore::save(const QSqlDatabase &db, int apartId, const BuildingSettings &s)
{
    SqlQuery(db, QStringLiteral(
        "UPDATE A_PELKORAN_TANIM SET T_IL = :IL, T_ILCE = :ILCE, T_IBAN_BANKA = :BANKA, T_IBAN_NO = :IBAN,"
        " T_YON_DOGALGAZ = :YON, T_KAPICI_DOGALGAZ = :KAPICIGAZ, T_KAPICI_VARMI = :KAPICIVAR,"
        " T_KAPICI_SAYISI = :KAPICISAYI, T_KAPICI_MAAS = :MAAS, T_FAIZ = :FAIZ, T_FAIZORAN = :FAIZORAN,"
        " T_SONODEME_GUN = :SONODEME, T_GELIRRENK = :GELIRRENK, T_GIDERRENK = :GIDERRENK,"
        " T_ISKAN_ELEKTRIK = :ISKANELEKTRIK, T_ISKAN_SU = :ISKANSU WHERE T_ID = :APARTID"))
        .bind(QStringLiteral("IL"), s.place.province)
        .bind(QStringLiteral("ILCE"), s.place.district)
        .bind(QStringLiteral("BANKA"), s.bank)
        .bind(QStringLiteral("IBAN"), s.iban)
        .bind(QStringLiteral("YON"), s.managerPaysFuel)
        .bind(QStringLiteral("KAPICIGAZ"), s.doormanPaysFuel)
        .bind(QStringLiteral("KAPICIVAR"), s.doormanPresent)
        .bind(QStringLiteral("KAPICISAYI"), s.doormanCount)
        .bind(QStringLiteral("MAAS"), s.doormanSalary.toDecimalText())
        .bind(QStringLiteral("FAIZ"), s.interest)
        .bind(QStringLiteral("FAIZORAN"), s.interestRate)
        .bind(QStringLiteral("SONODEME"), s.lastPaymentDay)
        .bind(QStringLiteral("GELIRRENK"), s.incomeColour)
        .bind(QStringLiteral("GIDERRENK"), s.expenseColour)
        .bind(QStringLiteral("ISKANELEKTRIK"), s.electricityPermit)
        .bind(QStringLiteral("ISKANSU"), s.waterPermit)
        .bind(QStringLiteral("APARTID"), apartId)
        .exec();
}
