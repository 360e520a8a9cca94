#include "app/SignIn.h"

#include "db/Database.h"


namespace {

DbSettings identitySettings(const DbSettings &doorSettings, const SignInRoutines::ServerSignIn &s)
{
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
    if (key.isEmpty()) {
        r.error = QStringLiteral("Sunucunun gönderdiği şifre bilgisi kullanılamıyor.");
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
    QString error;
    if (!reopen(building, doorSettings, r.identity, &error))
        r.error = error;
    return r;
}

bool SignIn::reopen(Database &building, const DbSettings &doorSettings, BuildingIdentity &identity, QString *error)
{
    if (building.open(identity.settings))
        return true;
    if (building.lastNativeError() != AccessDenied) {
        if (error)
            *error = building.lastError();
        return false;
    }
    Database door(building.connectionName() + QStringLiteral("_giris"));
    if (!door.open(doorSettings)) {
        if (error)
            *error = door.lastError();
        return false;
    }
    const SignInRoutines::ServerSignIn s =
        SignInRoutines::signIn(door.handle(), identity.email, identity.key, QString(), QString(), QString());
    door.close();
    if (s.status != SignInRoutines::ServerSignIn::Status::SignedIn) {
        if (error)
            *error = s.status == SignInRoutines::ServerSignIn::Status::Passive ? QStringLiteral("Girişiniz Pasife Alınmış.")
                                                                            : QStringLiteral("Giriş Bilgileriniz Hatalıdır ");
        return false;
    }
    identity.settings = identitySettings(doorSettings, s);
    if (building.open(identity.settings))
        return true;
    if (error)
        *error = building.lastError();
    return false;
}
