/*
 * Reads and writes the profile and help screens' data. It reads the name and e-mail of one user in
 * one building, changes a password by deriving both keys locally and handing them to the server's
 * routine, and sets the building's welcome flag.
 */
#include "profile/ProfileStore.h"

#include "db/PasswordKey.h"
#include "db/SqlQuery.h"

std::optional<ProfileStore::Profile> ProfileStore::load(const QSqlDatabase &db, int userId, int apartId)
{
    SqlQuery q(db, QStringLiteral(
        "SELECT A.T_KULLANICIADI, A.T_MAILADRES"
        " FROM A_KULLANICILAR A WHERE A.T_USERID = :USERID AND A.T_APART_ID = :APARTID"));
    // Both the user and the building must match, so a user id paired with another building's id
    // gives no row and load returns nullopt.
    q.bind(QStringLiteral("USERID"), userId).bind(QStringLiteral("APARTID"), apartId).exec();
    if (!q.next())
        return std::nullopt;
    Profile p;
    p.name = q.text(QStringLiteral("T_KULLANICIADI"));
    p.email = q.text(QStringLiteral("T_MAILADRES"));
    return p;
}

SignInRoutines::ServerSignIn::Status ProfileStore::changePassword(const QSqlDatabase &door, const QString &email,
                                                                  const QString &currentPassword,
                                                                  const QString &newPassword, QString *newKey,
                                                                  QDateTime *blockedUntil)
{
    // The salt and cost stored for this e-mail come first, because the current password's key must
    // be derived under them to be checked.
    const SignInRoutines::KeySalt current = SignInRoutines::keySalt(door, email);
    const QString currentKey = PasswordKey::derive(currentPassword, current.salt, current.cost);
    const QString salt = PasswordKey::newSalt();
    // The new key keeps the current cost but takes a freshly made salt.
    const QString key = PasswordKey::derive(newPassword, salt, current.cost);
    // An empty key from either derivation throws before the server's routine is called, so nothing
    // is changed.
    if (currentKey.isEmpty() || key.isEmpty())
        throw DbError(QStringLiteral("Sunucunun gönderdiği şifre bilgisi kullanılamıyor."));
    const auto status = SignInRoutines::changePassword(door, email, currentKey, salt, current.cost, key, blockedUntil);
    // *newKey is written only on SignedIn and only when the caller passed a pointer. Any other
    // status leaves it untouched.
    if (status == SignInRoutines::ServerSignIn::Status::SignedIn && newKey)
        *newKey = key;
    return status;
}

void ProfileStore::turnWelcomeOff(const QSqlDatabase &db, int apartId)
{
    // Sets T_KARSILAMA to 1 on the building's row, found by T_ID. An id with no row updates
    // nothing and raises no error here.
    SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_KARSILAMA = 1 WHERE T_ID = :APARTID"))
        .bind(QStringLiteral("APARTID"), apartId)
        .exec();
}
