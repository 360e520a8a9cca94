#include "db/SignInRoutines.h"

#include "db/SqlQuery.h"

#include <QCryptographicHash>
#include <QLocale>

SignInRoutines::KeySalt SignInRoutines::keySalt(const QSqlDatabase &door, const QString &email)
{
    SqlQuery(door, QStringLiteral("CALL pk_giris_tuz(:MAIL, @pk_tuz, @pk_ops, @pk_mem, @pk_eski)"))
        .bind(QStringLiteral("MAIL"), email)
        .exec();
    SqlQuery q(door, QStringLiteral("SELECT @pk_tuz AS TUZ, @pk_ops AS OPS, @pk_mem AS MEM, @pk_eski AS ESKI"));
    q.exec();
    KeySalt k;
    if (q.next()) {
        k.salt = q.text(QStringLiteral("TUZ"));
        k.cost.ops = q.toInt(QStringLiteral("OPS"));
        k.cost.memory = q.toInt(QStringLiteral("MEM"));
        k.legacy = q.toInt(QStringLiteral("ESKI")) != 0;
    }
    return k;
}

SignInRoutines::ServerSignIn SignInRoutines::signIn(const QSqlDatabase &door, const QString &email, const QString &key,
                                              const QString &legacyDigest, const QString &machineName,
                                              const QString &machineIp, const QString &version, bool writeLoginRow)
{
    SqlQuery(door, QStringLiteral(
        "CALL pk_giris(:MAIL, :ANAHTAR, :MD5, :MAKINEADI, :MAKINEIP, :VERSIYON, :KAYIT,"
        " @pk_durum, @pk_kilit, @pk_kimlik, @pk_parola, @pk_sema, @pk_user, @pk_apart, @pk_sira)"))
        .bind(QStringLiteral("MAIL"), email)
        .bind(QStringLiteral("ANAHTAR"), key)
        .bind(QStringLiteral("MD5"), legacyDigest.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(legacyDigest))
        .bind(QStringLiteral("MAKINEADI"), machineName)
        .bind(QStringLiteral("MAKINEIP"), machineIp)
        .bind(QStringLiteral("VERSIYON"), version)
        .bind(QStringLiteral("KAYIT"), writeLoginRow ? 1 : 0)
        .exec();
    SqlQuery q(door, QStringLiteral(
        "SELECT @pk_durum AS DURUM, CAST(@pk_kilit AS DATETIME) AS KILIT, @pk_kimlik AS KIMLIK, @pk_parola AS PAROLA,"
        " @pk_sema AS SEMA, @pk_user AS USERID, @pk_apart AS APARTID, @pk_sira AS SIRA"));
    q.exec();
    ServerSignIn r;
    if (!q.next())
        return r;
    switch (q.toInt(QStringLiteral("DURUM"))) {
    case 0: r.status = ServerSignIn::Status::SignedIn; break;
    case 2: r.status = ServerSignIn::Status::Blocked; break;
    case 3: r.status = ServerSignIn::Status::Passive; break;
    default: r.status = ServerSignIn::Status::Wrong; break;
    }
    r.blockedUntil = q.value(QStringLiteral("KILIT")).toDateTime();
    r.login = q.text(QStringLiteral("KIMLIK"));
    r.password = q.text(QStringLiteral("PAROLA"));
    r.schema = q.text(QStringLiteral("SEMA"));
    r.userId = q.toInt(QStringLiteral("USERID"));
    r.apartId = q.toInt(QStringLiteral("APARTID"));
    r.loginRow = q.toInt(QStringLiteral("SIRA"));
    return r;
}

SignInRoutines::ServerSignIn::Status SignInRoutines::changePassword(const QSqlDatabase &door, const QString &email,
                                                              const QString &currentKey, const QString &newSalt,
                                                              const PasswordKey::Cost &newCost, const QString &newKey,
                                                              QDateTime *blockedUntil)
{
    SqlQuery(door, QStringLiteral(
        "CALL pk_sifre_degistir(:MAIL, :ANAHTAR, :TUZ, :OPS, :MEM, :YENI, @pk_durum, @pk_kilit)"))
        .bind(QStringLiteral("MAIL"), email)
        .bind(QStringLiteral("ANAHTAR"), currentKey)
        .bind(QStringLiteral("TUZ"), newSalt)
        .bind(QStringLiteral("OPS"), newCost.ops)
        .bind(QStringLiteral("MEM"), newCost.memory)
        .bind(QStringLiteral("YENI"), newKey)
        .exec();
    SqlQuery q(door, QStringLiteral("SELECT @pk_durum AS DURUM, CAST(@pk_kilit AS DATETIME) AS KILIT"));
    q.exec();
    if (!q.next())
        return ServerSignIn::Status::Wrong;
    if (blockedUntil)
        *blockedUntil = q.value(QStringLiteral("KILIT")).toDateTime();
    switch (q.toInt(QStringLiteral("DURUM"))) {
    case 0: return ServerSignIn::Status::SignedIn;
    case 2: return ServerSignIn::Status::Blocked;
    default: return ServerSignIn::Status::Wrong;
    }
}

QString SignInRoutines::passwordDigest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString SignInRoutines::blockedText(const QDateTime &until)
{
    return QStringLiteral("Art arda hatalı şifre girildiği için girişiniz %1 saatine kadar durduruldu. "
                          "Lütfen bu saatten sonra tekrar deneyin.")
        .arg(QLocale(QLocale::Turkish).toString(until.time(), QStringLiteral("HH:mm")));
}
