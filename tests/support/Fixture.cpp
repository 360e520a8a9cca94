/*
 * Builds test rows straight into the database, one SQL statement per row, through SqlQuery with
 * named binds. Per-building ids are MAX + 1 over that building's rows, read through nextId, while
 * user and invoice ids are MAX + 1 over the whole table. Ledger and cash movement ids come from
 * Counters::takeMovementIds inside a Transaction, so the id and the row are committed together.
 * Steps that touch two tables (resident, moveOut) run in one Transaction so the flat and the
 * resident never disagree. Every statement that filters or fills by building binds the same
 * :APARTID name.
 */
#include "support/Fixture.h"

#include "db/Counters.h"
#include "db/PasswordKey.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QCryptographicHash>

namespace {
// Bind name shared by every statement below; their SQL texts spell it :APARTID, and nextId binds
// it for its caller's query.
const QString kApart = QStringLiteral("APARTID");
}

// Runs a statement that has no parameters and returns sqlScalar's first column of the first row.
QVariant Fixture::value(const QString &sql) const
{
    return sqlScalar(m_db, sql);
}

// The query text must use :APARTID. With flats 1 to 3 under building 5, NVL(MAX, 0) + 1 gives 4,
// and with none it gives 1. A NULL or non-numeric scalar reads as 0 through toInt.
int Fixture::nextId(const QString &sql, int apartId) const
{
    return sqlScalar(m_db, sql, kApart, apartId).toInt();
}

// Writes one building row with id MAX(T_ID) + 1 (1 on an empty table), fixed codes 34 and 3401,
// T_M2 0, and name, heating, gas flags and colours taken from the options.
int Fixture::building(const BuildingOptions &o)
{
    // The transaction spans both the id read and the insert, so the rows locked by FOR UPDATE stay
    // locked until commit.
    Transaction tx(m_db);
    // Highest + 1 without the id lock, so that a database left on an older schema for an
    // upgrade test can be filled too; fixtures fill one database at a time.
    const int id = sqlScalar(m_db, QStringLiteral("SELECT COALESCE(MAX(T_ID), 0) + 1 FROM A_PELKORAN_TANIM FOR UPDATE")).toInt();
    SqlQuery q(m_db, QStringLiteral(
        "INSERT INTO A_PELKORAN_TANIM (T_ID, T_PELKORAN_ADI, T_ADRES, T_IL, T_ILCE, T_ISINMA_TURU, T_M2,"
        " T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ, T_GELIRRENK, T_GIDERRENK, T_HAREKETID, T_AIDAT_HARID)"
        " VALUES (:ID, :ADI, :ADRES, 34, 3401, :ISINMA, 0, :YON, :KAPICI, :GELIR, :GIDER, 1, 1)"));
    q.bind(QStringLiteral("ID"), id)
        .bind(QStringLiteral("ADI"), o.name)
        .bind(QStringLiteral("ADRES"), QStringLiteral("Deneme Mah. Test Sok. No:1"))
        .bind(QStringLiteral("ISINMA"), o.heatingType)
        .bind(QStringLiteral("YON"), o.managerPaysGas ? 1 : 0)
        .bind(QStringLiteral("KAPICI"), o.doormanPaysGas ? 1 : 0)
        .bind(QStringLiteral("GELIR"), o.incomeColour)
        .bind(QStringLiteral("GIDER"), o.expenseColour)
        .exec();
    tx.commit();
    return id;
}

// Writes the user row with no legacy digest (T_SIFRE NULL), then the A_KIMLIK row. That row keeps
// the salt, the cost and SHA2-256 of the derived key, so the stored check value is a hash of the
// key and not the key itself.
int Fixture::user(int apartId, const QString &email, const QString &password, bool active, const QString &name)
{
    // The sign-in secret as the sign-up stores it, at the lowest cost the program accepts.
    const PasswordKey::Cost cost{1, 8192};
    // The salt and cost handed to derive are the same ones stored below, and a sign-in needs both
    // to derive the key again.
    const QString salt = PasswordKey::newSalt();
    const QString key = PasswordKey::derive(password, salt, cost);
    // An empty digest makes userRow store NULL in T_SIFRE.
    const int id = userRow(apartId, email, QString(), active, name);
    SqlQuery(m_db, QStringLiteral("INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)"
                                  " VALUES (:ID, :TUZ, :OPS, :MEM, SHA2(:ANAHTAR, 256))"))
        .bind(QStringLiteral("ID"), id)
        .bind(QStringLiteral("TUZ"), salt)
        .bind(QStringLiteral("OPS"), cost.ops)
        .bind(QStringLiteral("MEM"), cost.memory)
        .bind(QStringLiteral("ANAHTAR"), key)
        .exec();
    return id;
}

// Stores only the hex MD5 of the UTF-8 password and writes no A_KIMLIK row. toHex gives 32
// lowercase hex characters.
int Fixture::legacyUser(int apartId, const QString &email, const QString &password, bool active)
{
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
    return userRow(apartId, email, digest, active, QStringLiteral("Yönetici Kullanıcı"));
}

// Shared by user and legacyUser. The e-mail fills both T_KULLANICIKODU and T_MAILADRES, because
// :KOD appears twice. The phone and version columns are fixed, and an empty digest becomes a typed
// NULL.
int Fixture::userRow(int apartId, const QString &email, const QString &digest, bool active, const QString &name)
{
    // Named ids, as Fixture::building names its, for databases on an older schema too.
    const int id = sqlScalar(m_db, QStringLiteral("SELECT NVL(MAX(T_USERID), 0) + 1 FROM A_KULLANICILAR")).toInt();
    SqlQuery q(m_db, QStringLiteral(
        "INSERT INTO A_KULLANICILAR (T_USERID, T_APART_ID, T_KULLANICIKODU, T_KULLANICIADI, T_MAILADRES,"
        " T_SIFRE, T_AKTIF, T_TELNO, T_YENIVERSIYON) VALUES (:ID, :APARTID, :KOD, :ADI, :KOD, :SIFRE, :AKTIF,"
        " '(532)000-00-00', 'Versiyon: Q4T-22.08')"));
    q.bind(QStringLiteral("ID"), id)
        .bind(kApart, apartId)
        .bind(QStringLiteral("KOD"), email)
        .bind(QStringLiteral("ADI"), name)
        .bind(QStringLiteral("SIFRE"), digest.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(digest))
        .bind(QStringLiteral("AKTIF"), active ? 1 : 0)
        .exec();
    return id;
}

// Block ids count within one building: the first block of each building gets 1.
int Fixture::block(int apartId, const QString &name)
{
    const int id = nextId(QStringLiteral("SELECT NVL(MAX(T_BLOKID), 0) + 1 FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID"), apartId);
    SqlQuery(m_db, QStringLiteral("INSERT INTO A_TANIM_BLOK (T_APARTID, T_BLOKID, T_BLOKADI, T_CREATEUSER)"
                                  " VALUES (:APARTID, :ID, :ADI, 1)"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("ID"), id)
        .bind(QStringLiteral("ADI"), name)
        .exec();
    return id;
}

int Fixture::flat(int apartId, int blockId, const QString &door, const FlatOptions &o)
{
    // Flat ids (T_SIRA) count per building, not per block. With flats 1 and 2 already in two
    // blocks of building 5, the next flat gets 3 whichever block it goes in.
    const int id = nextId(QStringLiteral("SELECT NVL(MAX(T_SIRA), 0) + 1 FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID"), apartId);
    // A new flat has no occupant (T_OTURAN_UYEID 0), rooms '3+1' and a blank second phone. An
    // empty serial is stored as NULL.
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_TANIM_DAIRE (T_APARTID, T_SIRA, T_BLOKID, T_KAPINO, T_KAT, T_ODA, T_M2, T_KULLANIMTURU,"
        " T_M_ADI_SOYADI, T_M_TC, T_M_TELEFON, T_M_TELEFON_II, T_CIHAZ_SERINO, T_OTURAN_UYEID, T_CREATEUSER)"
        " VALUES (:APARTID, :ID, :BLOK, :KAPI, :KAT, '3+1', :M2, :KULLANIM, :SAHIP, :TC, :TEL, '(   )   -  -  ', :SERI, 0, 1)"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("ID"), id)
        .bind(QStringLiteral("BLOK"), blockId)
        .bind(QStringLiteral("KAPI"), door)
        .bind(QStringLiteral("KAT"), o.floor)
        .bind(QStringLiteral("M2"), o.m2)
        .bind(QStringLiteral("KULLANIM"), o.usage)
        .bind(QStringLiteral("SAHIP"), o.owner)
        .bind(QStringLiteral("TEL"), o.ownerPhone)
        .bind(QStringLiteral("TC"), o.ownerTc)
        .bind(QStringLiteral("SERI"), o.serial.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(o.serial))
        .exec();
    return id;
}

// Adds the resident and points the flat's occupant at it in one transaction, so a flat never
// refers to a resident row that was not written.
int Fixture::resident(int apartId, int flatId, const QString &name, const ResidentOptions &o)
{
    Transaction tx(m_db);
    // Resident ids count per building, like flats: NVL(MAX, 0) + 1 over this building's residents.
    const int id = nextId(QStringLiteral("SELECT NVL(MAX(T_SIRA), 0) + 1 FROM A_UYE WHERE T_APARTID = :APARTID"), apartId);
    // INSERT ... SELECT copies the building, block and flat ids from the flat's row. If no flat
    // matches apartId and flatId, no row is inserted, yet the id is still returned and the UPDATE
    // below changes nothing. NULLIF turns the default empty e-mail into NULL, the move-in date is
    // today and the leave date is fixed.
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_UYE (T_APARTID, T_SIRA, T_BLOKID, T_DAIREID, T_AKTIF, T_ADISOYADI, T_TC, T_TEL, T_TELII,"
        " T_OTURDUGU_TARIH, T_YONETICI_MI, T_KAPICI_MI, T_MULKIYET_SAHIBI_OTURUYOR, T_AYRILDIGI_TARIH, T_CREATEUSER, T_EMAIL)"
        " SELECT D.T_APARTID, :ID, D.T_BLOKID, D.T_SIRA, 1, :ADI, '0', :TEL, '(   )   -  -  ', CURDATE(),"
        " :YONETICI, :KAPICI, :SAHIP, '1999-01-01', 1, NULLIF(:EMAIL, '') FROM A_TANIM_DAIRE D WHERE D.T_APARTID = :APARTID AND D.T_SIRA = :DAIRE"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("ID"), id)
        .bind(QStringLiteral("DAIRE"), flatId)
        .bind(QStringLiteral("ADI"), name)
        .bind(QStringLiteral("TEL"), o.phone)
        .bind(QStringLiteral("YONETICI"), o.manager ? 1 : 0)
        .bind(QStringLiteral("KAPICI"), o.doorman ? 1 : 0)
        .bind(QStringLiteral("SAHIP"), o.ownerLivesHere ? 1 : 0)
        .bind(QStringLiteral("EMAIL"), o.email)
        .exec();
    // Overwrites any earlier occupant id of the flat with the new resident.
    SqlQuery(m_db, QStringLiteral("UPDATE A_TANIM_DAIRE SET T_OTURAN_UYEID = :ID WHERE T_APARTID = :APARTID AND T_SIRA = :DAIRE"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("ID"), id)
        .bind(QStringLiteral("DAIRE"), flatId)
        .exec();
    tx.commit();
    return id;
}

// Marks the resident passive with today's leave date and empties the occupant link of any flat in
// this building that still points at it. Both changes are committed together.
void Fixture::moveOut(int apartId, int residentId)
{
    Transaction tx(m_db);
    SqlQuery(m_db, QStringLiteral("UPDATE A_UYE SET T_AKTIF = 0, T_AYRILDIGI_TARIH = CURDATE()"
                                  " WHERE T_APARTID = :APARTID AND T_SIRA = :ID"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("ID"), residentId)
        .exec();
    // Matches by occupant id, not by flat, so no flat id is needed. A flat that already points at
    // someone else is left alone.
    SqlQuery(m_db, QStringLiteral("UPDATE A_TANIM_DAIRE SET T_OTURAN_UYEID = 0 WHERE T_APARTID = :APARTID AND T_OTURAN_UYEID = :ID"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("ID"), residentId)
        .exec();
    tx.commit();
}

// Writes a member ledger row of type 0 with description 'Aidat' and an empty period. The deadline
// is 10 days after date, so the 1st of a month gives the 11th. Category, detail and group go in as
// given.
int Fixture::debt(int apartId, int flatId, int residentId, Money amount, QDate date, int category, int detail, int group)
{
    Transaction tx(m_db);
    // The tx is passed in, so the counter is taken in the same transaction that writes the row.
    // debt, payment and buildingMovement all call takeMovementIds with the building id.
    const int id = Counters::takeMovementIds(tx, apartId);
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA,"
        " T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER)"
        " VALUES (:ID, :APARTID, :UYE, :DAIRE, 0, :DETAY, :GRUP, 'Aidat', :TUTAR, DATE_ADD(:TARIH, INTERVAL 10 DAY),"
        " :TARIH, '', :KATEGORI, 1)"))
        .bind(QStringLiteral("ID"), id)
        .bind(kApart, apartId)
        .bind(QStringLiteral("UYE"), residentId)
        .bind(QStringLiteral("DAIRE"), flatId)
        .bind(QStringLiteral("DETAY"), detail)
        .bind(QStringLiteral("GRUP"), group)
        .bind(QStringLiteral("TUTAR"), amount)
        .bind(QStringLiteral("TARIH"), date)
        .bind(QStringLiteral("KATEGORI"), category)
        .exec();
    tx.commit();
    return id;
}

// Writes a ledger row of type 1, detail 4, described 'Ödeme'. It sets no deadline and no category,
// unlike debt.
int Fixture::payment(int apartId, int flatId, int residentId, Money amount, QDate date)
{
    Transaction tx(m_db);
    const int id = Counters::takeMovementIds(tx, apartId);
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
        " T_ACIKLAMA, T_TUTAR, T_TARIH, T_DONEM, T_CREATEUSER)"
        " VALUES (:ID, :APARTID, :UYE, :DAIRE, 1, 4, 'Ödeme', :TUTAR, :TARIH, '', 1)"))
        .bind(QStringLiteral("ID"), id)
        .bind(kApart, apartId)
        .bind(QStringLiteral("UYE"), residentId)
        .bind(QStringLiteral("DAIRE"), flatId)
        .bind(QStringLiteral("TUTAR"), amount)
        .bind(QStringLiteral("TARIH"), date)
        .exec();
    tx.commit();
    return id;
}

// Writes a row to the building's own cash table, not the member ledger. kind and detail are stored
// exactly as passed.
int Fixture::buildingMovement(int apartId, int kind, int detail, Money amount, QDate date, const QString &description)
{
    Transaction tx(m_db);
    // Drawn from the same takeMovementIds call as debt and payment, inside this row's transaction.
    const int id = Counters::takeMovementIds(tx, apartId);
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ACIKLAMA, T_ODEMETAR, T_CREATEUSER)"
        " VALUES (:ID, :APARTID, :TUR, :DETAY, :TUTAR, :ACIKLAMA, :TARIH, 1)"))
        .bind(QStringLiteral("ID"), id)
        .bind(kApart, apartId)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("DETAY"), detail)
        .bind(QStringLiteral("TUTAR"), amount)
        .bind(QStringLiteral("ACIKLAMA"), description)
        .bind(QStringLiteral("TARIH"), date)
        .exec();
    tx.commit();
    return id;
}

// T_TUR, T_EKRAN and T_ACIKLAMA are filled from ItemKinds for the kind. The caller picks the code,
// and nothing here checks whether that code is already in use.
void Fixture::item(int apartId, ItemKind kind, int code, const QString &name, bool active)
{
    SqlQuery(m_db, QStringLiteral("INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF)"
                                  " VALUES (:APARTID, :TUR, :EKRAN, :KOD, :ADI, :ACIKLAMA, :AKTIF)"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("TUR"), ItemKinds::code(kind))
        .bind(QStringLiteral("EKRAN"), ItemKinds::screenText(kind))
        .bind(QStringLiteral("KOD"), code)
        .bind(QStringLiteral("ADI"), name)
        .bind(QStringLiteral("ACIKLAMA"), ItemKinds::descriptionText(kind))
        .bind(QStringLiteral("AKTIF"), active ? 1 : 0)
        .exec();
}

// Writes an active installation with creating user 1. The header defaults location to 0.
void Fixture::installation(int apartId, const QString &number, int kind, int location)
{
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_TESISAT (T_APARTID, T_TESISAT_NEREDE, T_TESISAT_TUR, T_TESISAT_NO, T_AKTIF, T_CREATE_USERID)"
        " VALUES (:APARTID, :NEREDE, :TUR, :NO, 1, 1)"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("NEREDE"), location)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("NO"), number)
        .exec();
}

// Writes a log row with result '1 OK' and creating user 0. It is stamped with the given time
// instead of the database clock, so a test can place a message at any moment.
void Fixture::smsSent(int apartId, int module, const QString &screen, const QString &message, const QString &phone,
                      const QDateTime &when)
{
    SqlQuery(m_db, QStringLiteral("INSERT INTO SMS_LOG (T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC, T_CREATEUSER,"
                                  " T_CREATETAR) VALUES (:MODUL, :APARTID, :EKRAN, :MESAJ, :TEL, '1 OK', 0, :ZAMAN)"))
        .bind(QStringLiteral("MODUL"), module)
        .bind(kApart, apartId)
        .bind(QStringLiteral("EKRAN"), screen)
        .bind(QStringLiteral("MESAJ"), message)
        .bind(QStringLiteral("TEL"), phone)
        .bind(QStringLiteral("ZAMAN"), when)
        .exec();
}

// Not in a transaction, unlike the ledger rows. The invoice number is 'AB' plus the id zero-padded
// to six digits, so id 42 gives AB000042. T_ODENDIMI_HAREKETID starts at 0 whatever paid says.
int Fixture::invoice(int apartId, const QString &installation, int kind, Money amount, QDate date, QDate due, bool paid)
{
    // Named ids past every invoice ever written, as the table's counter gives them, so that
    // a database left on an older schema for an upgrade test can be filled too.
    const int id = sqlScalar(m_db, QStringLiteral(
        "SELECT GREATEST(NVL((SELECT MAX(T_ID) FROM A_FATURA), 0), NVL((SELECT MAX(T_ID) FROM A_FATURA_LOG), 0)) + 1")).toInt();
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_FATURA (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO, T_FATURA_TAR, T_FATURA_STAR,"
        " T_FATURA_TUTAR, T_ODENDIMI, T_ODENDIMI_HAREKETID, T_CREATE_USERID)"
        " VALUES (:ID, :APARTID, :TESISAT, :TUR, :NO, :TARIH, :SONTARIH, :TUTAR, :ODENDI, 0, 1)"))
        .bind(QStringLiteral("ID"), id)
        .bind(kApart, apartId)
        .bind(QStringLiteral("TESISAT"), installation)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("NO"), QStringLiteral("AB%1").arg(id, 6, 10, QLatin1Char('0')))
        .bind(QStringLiteral("TARIH"), date)
        .bind(QStringLiteral("SONTARIH"), due)
        .bind(QStringLiteral("TUTAR"), amount)
        .bind(QStringLiteral("ODENDI"), paid ? 1 : 0)
        .exec();
    return id;
}

// The reading row takes the invoice id as its T_ID. Consumption is worked out in SQL as last −
// first, so 120 and 150 give 30, and it goes negative if last is below first. The unit price and
// total are stored as 0.
void Fixture::reading(int invoiceId, int apartId, int flatId, int residentId, int first, int last)
{
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_FATURA_ISKAN (T_ID, T_APARTID, T_UYEID, T_DAIREID, T_ILK_ENDEKS, T_SON_ENDEKS,"
        " T_HESAPLANAN_ENDEKS, T_HESAPLANAN_BIRIMF, T_HESAPLANAN_GTOPLAM, T_CREATE_USERID)"
        " VALUES (:FATURA, :APARTID, :UYE, :DAIRE, :ILK, :SON, :SON - :ILK, 0, 0, 1)"))
        .bind(QStringLiteral("FATURA"), invoiceId)
        .bind(kApart, apartId)
        .bind(QStringLiteral("UYE"), residentId)
        .bind(QStringLiteral("DAIRE"), flatId)
        .bind(QStringLiteral("ILK"), first)
        .bind(QStringLiteral("SON"), last)
        .exec();
}

// Copies every A_GENELKOD row whose T_APARTID is -7 to apartId, with creating user 1, keeping
// codes, names, texts and active flags.
void Fixture::templateItems(int apartId)
{
    SqlQuery(m_db, QStringLiteral(
        "INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, T_CREATEUSER)"
        " SELECT :APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, 1 FROM A_GENELKOD WHERE T_APARTID = -7"))
        .bind(kApart, apartId)
        .exec();
}
