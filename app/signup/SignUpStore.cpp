#include "app/signup/SignUpStore.h"

#include "db/GlobalIds.h"
#include "db/Money.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QDate>

bool SignUpStore::emailTaken(const QSqlDatabase &db, const QString &email)
{
    return sqlScalar(db, QStringLiteral("SELECT COUNT(*) AS VARMI FROM A_KULLANICILAR A WHERE A.T_KULLANICIKODU = :MAIL"),
                     QStringLiteral("MAIL"), email)
               .toInt()
        != 0;
}

std::optional<SignUpStore::Registered> SignUpStore::registerAccount(const QSqlDatabase &db, const NewAccount &a)
{
    return Transaction::run(db, [&](Transaction &tx) -> std::optional<SignUpStore::Registered> {
        // The users' lock row is taken first, so a second sign-up with the same e-mail waits
        // here and then sees this one's user.
        Registered r;
        r.userId = GlobalIds::next(tx, GlobalIds::Table::Users);
        if (emailTaken(db, a.email))
            return std::nullopt;
        r.apartId = GlobalIds::next(tx, GlobalIds::Table::Buildings);

        SqlQuery(db, QStringLiteral(
            "INSERT INTO A_PELKORAN_TANIM (T_ID, T_PELKORAN_ADI, T_ADRES, T_ISINMA_TURU, T_M2, T_DUYURU, T_HAREKETID,"
            " T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ, T_KAPICI_VARMI, T_KAPICI_SAYISI, T_KAPICI_MAAS, T_FAIZ, T_FAIZORAN,"
            " T_SONODEME_GUN, T_AIDAT_HARID)"
            " VALUES (:APARTID, :APARTADI, :ADRES, :ISINMATURU, :M2, :DUYURU, :HAREKETID, :YONLPG, :KAPICILPG,"
            " :KAPICIVARMI, :KAPICISAYISI, :KAPICIMAAS, :FAIZ, :FAIZORAN, :SONODEMEGUN, :AIDATID)"))
            .bind(QStringLiteral("APARTID"), r.apartId)
            .bind(QStringLiteral("APARTADI"), a.buildingName)
            .bind(QStringLiteral("ADRES"), a.address)
            .bind(QStringLiteral("ISINMATURU"), a.heatingType)
            .bind(QStringLiteral("M2"), a.m2)
            .bind(QStringLiteral("DUYURU"), a.announcement)
            .bind(QStringLiteral("HAREKETID"), 1)
            .bind(QStringLiteral("YONLPG"), QVariant(0))
            .bind(QStringLiteral("KAPICILPG"), QVariant(0))
            .bind(QStringLiteral("KAPICIVARMI"), QVariant(0))
            .bind(QStringLiteral("KAPICISAYISI"), QVariant(0))
            .bind(QStringLiteral("KAPICIMAAS"), Money())
            .bind(QStringLiteral("FAIZ"), QVariant(0))
            .bind(QStringLiteral("FAIZORAN"), QVariant(0))
            .bind(QStringLiteral("SONODEMEGUN"), 10)
            .bind(QStringLiteral("AIDATID"), 1)
            .exec();

        SqlQuery(db, QStringLiteral(
            "INSERT INTO A_KULLANICILAR (T_APART_ID, T_USERID, T_KULLANICIKODU, T_KULLANICIADI, T_MAILADRES, T_SIFRE,"
            " T_AKTIF, T_TELNO, T_CREATETAR, T_YENIVERSIYON)"
            " VALUES (:APARTID, :USERID, :MAIL, :ADI, :MAILL, :SIFRE, :AKTIF, :TEL, :TARIH, :VERSIYON)"))
            .bind(QStringLiteral("APARTID"), r.apartId)
            .bind(QStringLiteral("USERID"), r.userId)
            .bind(QStringLiteral("MAIL"), a.email)
            .bind(QStringLiteral("ADI"), a.managerName)
            .bind(QStringLiteral("MAILL"), a.email)
            .bind(QStringLiteral("SIFRE"), a.passwordDigest)
            .bind(QStringLiteral("AKTIF"), 1)
            .bind(QStringLiteral("TEL"), a.phone)
            .bind(QStringLiteral("TARIH"), QDate::currentDate())
            .bind(QStringLiteral("VERSIYON"), QStringLiteral("1"))
            .exec();

        SqlQuery(db, QStringLiteral(
            "INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, T_CREATEUSER)"
            " SELECT :APARTID, G.T_TUR, G.T_EKRAN, G.T_KOD, G.T_KODADI, G.T_ACIKLAMA, G.T_AKTIF, :USERID"
            " FROM A_GENELKOD G WHERE G.T_APARTID = :SABLON"))
            .bind(QStringLiteral("APARTID"), r.apartId)
            .bind(QStringLiteral("USERID"), r.userId)
            .bind(QStringLiteral("SABLON"), TemplateBuilding)
            .exec();

        tx.commit();
        return r;
    });
}
