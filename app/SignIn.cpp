/*
 * Runs the sign-in. The password becomes a key with the server's salt and cost, the server is
 * asked to sign in with that key, and the building connection opens with the credentials the
 * server returns. When that open is refused with 1045, reopen signs in again with the kept key on
 * a temporary connection and retries once.
 */
#include "app/SignIn.h"

#include "db/Database.h"
#include "db/DbError.h"


namespace {

DbSettings identitySettings(const DbSettings &doorSettings, const SignInRoutines::ServerSignIn &s)
{
    // Host and other connection details come from the sign-in account. Only the account, password,
    // schema and building are taken from the server's answer.
    DbSettings settings = doorSettings;
    settings.user = s.login;
    settings.password = s.password;
    settings.database = s.schema;
    // On a cluster, the building's writes go through its own node (NodeChoice).
    settings.building = s.apartId;
    return settings;
}

// 1045: the password is not (or no longer) the identity's.
constexpr int AccessDenied = 1045;

} // namespace

SignIn::Result SignIn::run(Database &door, const DbSettings &doorSettings, Database &building, const QString &email,
                           const QString &password, const QString &machineName, const QString &machineIp,
                           const QString &version)
{
    Result r;
    const SignInRoutines::KeySalt salt = SignInRoutines::keySalt(door.handle(), email);
    const QString key = PasswordKey::derive(password, salt.salt, salt.cost);
    // An empty key means the salt or cost was unusable. The result keeps status Wrong with the
    // flag set, and the server is never asked.
    if (key.isEmpty()) {
        r.unusableKeySalt = true;
        return r;
    }
    const SignInRoutines::ServerSignIn s =
        SignInRoutines::signIn(door.handle(), email, key, machineName, machineIp, version);
    r.status = s.status;
    r.blockedUntil = s.blockedUntil;
    if (s.status != SignInRoutines::ServerSignIn::Status::SignedIn)
        return r;
    r.identity.settings = identitySettings(doorSettings, s);
    r.identity.email = email;
    r.identity.key = key;
    r.userId = s.userId;
    r.loginRow = s.loginRow;
    // Another sign-in of the same user may have replaced this one's password meanwhile.
    reopen(building, doorSettings, r.identity);
    return r;
}

void SignIn::reopen(Database &building, const DbSettings &doorSettings, BuildingIdentity &identity)
{
    if (building.open(identity.settings))
        return;
    // Any refusal other than access denied is passed on as it is; only 1045 calls for a fresh
    // password.
    if (building.lastNativeError() != AccessDenied)
        throw DbError(building.lastError(), building.lastNativeError());
    Database door(building.connectionName() + QStringLiteral("_giris"));
    if (!door.open(doorSettings))
        throw DbError(door.lastError(), door.lastNativeError());
    const SignInRoutines::ServerSignIn s =
        SignInRoutines::signIn(door.handle(), identity.email, identity.key, QString(), QString(), QString());
    // The temporary connection is closed before the answer is checked, so it never outlives this
    // call.
    door.close();
    // Passive gets its own text; Wrong and Blocked both get the wrong-credentials text.
    if (s.status != SignInRoutines::ServerSignIn::Status::SignedIn)
        throw DbError(s.status == SignInRoutines::ServerSignIn::Status::Passive ? QStringLiteral("Girişiniz Pasife Alınmış.")
                                                                             : QStringLiteral("Giriş Bilgileriniz Hatalıdır "));
    identity.settings = identitySettings(doorSettings, s);
    if (!building.open(identity.settings))
        throw DbError(building.lastError(), building.lastNativeError());
}
