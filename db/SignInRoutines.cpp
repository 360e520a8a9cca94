/*
 * Wraps the server's sign-in routines in typed calls. Each function normalises the address with
 * addressKey, passes named inputs to callRoutine along with the output names it wants back, and
 * turns the returned map into a struct, status or outcome. A client first asks keySalt for the
 * salt and cost to derive a key under, then passes that key to signIn or changePassword.
 * requestResetCode yields the row that resetPassword must be given together with the texted code.
 * The userId and loginRow from signIn are what signOut takes, and blockedText formats the time
 * that a Blocked answer carries.
 */
#include "db/SignInRoutines.h"

#include "db/RoutineCall.h"

#include <QLocale>

QString SignInRoutines::addressKey(const QString &email)
{
    QString key = email.trimmed();
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

SignInRoutines::KeySalt SignInRoutines::keySalt(const QSqlDatabase &door, const QString &email)
{
    const QVariantMap a = callRoutine(door, QStringLiteral("pk_giris_tuz"), {{QStringLiteral("MAIL"), addressKey(email)}},
                                      {QStringLiteral("TUZ"), QStringLiteral("OPS"), QStringLiteral("MEM")});
    KeySalt k;
    // An empty answer leaves an empty salt and a default-constructed cost, rather than zeroes read
    // from missing keys.
    if (!a.isEmpty()) {
        k.salt = a.value(QStringLiteral("TUZ")).toString();
        k.cost.ops = a.value(QStringLiteral("OPS")).toInt();
        k.cost.memory = a.value(QStringLiteral("MEM")).toInt();
    }
    return k;
}

SignInRoutines::ServerSignIn SignInRoutines::signIn(const QSqlDatabase &door, const QString &email, const QString &key,
                                                    const QString &machineName, const QString &machineIp,
                                                    const QString &version)
{
    const QVariantMap a = callRoutine(
        door, QStringLiteral("pk_giris"),
        {{QStringLiteral("MAIL"), addressKey(email)},
         {QStringLiteral("ANAHTAR"), key},
         {QStringLiteral("MAKINEADI"), machineName},
         {QStringLiteral("MAKINEIP"), machineIp},
         {QStringLiteral("VERSIYON"), version}},
        {QStringLiteral("DURUM"), QStringLiteral("KILIT:DATETIME"), QStringLiteral("KIMLIK"), QStringLiteral("PAROLA"),
         QStringLiteral("SEMA"), QStringLiteral("USER"), QStringLiteral("APART"), QStringLiteral("SIRA")});
    ServerSignIn r;
    // An empty answer returns the header's default status, Wrong, with every other field empty or
    // zero.
    if (a.isEmpty())
        return r;
    // DURUM 1, and any number other than 0, 2 and 3, falls to Wrong.
    switch (a.value(QStringLiteral("DURUM")).toInt()) {
    case 0: r.status = ServerSignIn::Status::SignedIn; break;
    case 2: r.status = ServerSignIn::Status::Blocked; break;
    case 3: r.status = ServerSignIn::Status::Passive; break;
    default: r.status = ServerSignIn::Status::Wrong; break;
    }
    // The output was asked for as "KILIT:DATETIME" but is read back under the plain name "KILIT".
    r.blockedUntil = a.value(QStringLiteral("KILIT")).toDateTime();
    r.login = a.value(QStringLiteral("KIMLIK")).toString();
    r.password = a.value(QStringLiteral("PAROLA")).toString();
    r.schema = a.value(QStringLiteral("SEMA")).toString();
    r.userId = a.value(QStringLiteral("USER")).toInt();
    r.apartId = a.value(QStringLiteral("APART")).toInt();
    r.loginRow = a.value(QStringLiteral("SIRA")).toInt();
    return r;
}

SignInRoutines::ServerSignIn::Status SignInRoutines::changePassword(const QSqlDatabase &door, const QString &email,
                                                              const QString &currentKey, const QString &newSalt,
                                                              const PasswordKey::Cost &newCost, const QString &newKey,
                                                              QDateTime *blockedUntil)
{
    const QVariantMap a = callRoutine(door, QStringLiteral("pk_sifre_degistir"),
                                      {{QStringLiteral("MAIL"), addressKey(email)},
                                       {QStringLiteral("ANAHTAR"), currentKey},
                                       {QStringLiteral("TUZ"), newSalt},
                                       {QStringLiteral("OPS"), newCost.ops},
                                       {QStringLiteral("MEM"), newCost.memory},
                                       {QStringLiteral("YENI"), newKey}},
                                      {QStringLiteral("DURUM"), QStringLiteral("KILIT:DATETIME")});
    // No answer is taken as Wrong, and blockedUntil is then left untouched.
    if (a.isEmpty())
        return ServerSignIn::Status::Wrong;
    // Written before the status is looked at, so it holds whatever the server sent, even when the
    // result is SignedIn.
    if (blockedUntil)
        *blockedUntil = a.value(QStringLiteral("KILIT")).toDateTime();
    // Unlike signIn, DURUM 3 has no case here and comes back as Wrong.
    switch (a.value(QStringLiteral("DURUM")).toInt()) {
    case 0: return ServerSignIn::Status::SignedIn;
    case 2: return ServerSignIn::Status::Blocked;
    default: return ServerSignIn::Status::Wrong;
    }
}

SignInRoutines::ResetCode SignInRoutines::requestResetCode(const QSqlDatabase &door, const QString &email,
                                                           const QString &machineName, const QString &machineIp)
{
    const QVariantMap a = callRoutine(door, QStringLiteral("pk_sifre_kodu"),
                                      {{QStringLiteral("MAIL"), addressKey(email)},
                                       {QStringLiteral("PC"), machineName},
                                       {QStringLiteral("IP"), machineIp}},
                                      {QStringLiteral("DURUM"), QStringLiteral("SIRA")});
    ResetCode r;
    // With no empty check, an empty answer reads DURUM and SIRA as 0, giving tooMany false and row
    // 0.
    r.tooMany = a.value(QStringLiteral("DURUM")).toInt() != 0;
    r.row = a.value(QStringLiteral("SIRA")).toLongLong();
    return r;
}

SignInRoutines::ResetOutcome SignInRoutines::resetPassword(const QSqlDatabase &door, qint64 codeRow,
                                                           const QString &email, const QString &code,
                                                           const QString &newSalt, const PasswordKey::Cost &newCost,
                                                           const QString &newKey)
{
    const QVariantMap a = callRoutine(door, QStringLiteral("pk_sifre_sifirla"),
                                      {{QStringLiteral("SIRA"), codeRow},
                                       {QStringLiteral("MAIL"), addressKey(email)},
                                       {QStringLiteral("KOD"), code},
                                       {QStringLiteral("TUZ"), newSalt},
                                       {QStringLiteral("OPS"), newCost.ops},
                                       {QStringLiteral("MEM"), newCost.memory},
                                       {QStringLiteral("ANAHTAR"), newKey}},
                                      {QStringLiteral("DURUM")});
    // The default 2 makes an empty answer or a missing DURUM count as CodeExpired. DURUM 3, or any
    // other number above 1, does the same.
    switch (a.value(QStringLiteral("DURUM"), 2).toInt()) {
    case 0: return ResetOutcome::Done;
    case 1: return ResetOutcome::WrongCode;
    default: return ResetOutcome::CodeExpired;
    }
}

void SignInRoutines::signOut(const QSqlDatabase &door, int userId, int loginRow, const QString &identityPassword)
{
    // No outputs are asked for and the answer is dropped, so signOut reports nothing back to its
    // caller.
    callRoutine(door, QStringLiteral("pk_cikis"),
                {{QStringLiteral("USER"), userId},
                 {QStringLiteral("SIRA"), loginRow},
                 {QStringLiteral("PAROLA"), identityPassword}},
                {});
}

QString SignInRoutines::blockedText(const QDateTime &until)
{
    return QStringLiteral("Art arda hatalı şifre girildiği için girişiniz %1 saatine kadar durduruldu. "
                          "Lütfen bu saatten sonra tekrar deneyin.")
        .arg(QLocale(QLocale::Turkish).toString(until.time(), QStringLiteral("HH:mm")));
}
