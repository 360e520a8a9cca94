#include "profile/ProfileStore.h"

#include "db/PasswordDigest.h"
#include "db/SqlQuery.h"

std::optional<ProfileStore::Profile> ProfileStore::load(const QSqlDatabase &db, int userId, int apartId)
{
    SqlQuery q(db, QStringLiteral(
        "SELECT A.T_KULLANICIADI, A.T_MAILADRES, (A.T_SIFRE IS NOT NULL AND A.T_SIFRE <> '') AS SIFRE_VAR"
        " FROM A_KULLANICILAR A WHERE A.T_USERID = :USERID AND A.T_APART_ID = :APARTID"));
    q.bind(QStringLiteral("USERID"), userId).bind(QStringLiteral("APARTID"), apartId).exec();
    if (!q.next())
        return std::nullopt;
    Profile p;
    p.name = q.text(QStringLiteral("T_KULLANICIADI"));
    p.email = q.text(QStringLiteral("T_MAILADRES"));
    p.hasPassword = q.toInt(QStringLiteral("SIFRE_VAR")) != 0;
    return p;
}

void ProfileStore::setPassword(const QSqlDatabase &db, int userId, const QString &password)
{
    SqlQuery(db, QStringLiteral("UPDATE A_KULLANICILAR SET T_SIFRE = :SIFRE WHERE T_USERID = :USERID"))
        .bind(QStringLiteral("SIFRE"), passwordDigest(password))
        .bind(QStringLiteral("USERID"), userId)
        .exec();
}

void ProfileStore::turnWelcomeOff(const QSqlDatabase &db, int apartId)
{
    SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_KARSILAMA = 1 WHERE T_ID = :APARTID"))
        .bind(QStringLiteral("APARTID"), apartId)
        .exec();
}
