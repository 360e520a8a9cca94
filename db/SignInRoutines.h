#pragma once

#include "db/PasswordKey.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The server's sign-in routines, called on the sign-in account (the one account a PC holds
// before sign-in). They answer through session variables: the driver cannot read the result
// set of a CALL it prepared.
namespace SignInRoutines {

// An e-mail address as the routines are given it: trimmed, its capitals lowered by the ASCII
// rule. Addresses are no Turkish words: the server's Turkish collation would take a typed
// "I" for "ı" and miss "i".
QString addressKey(const QString &email);

// The salt and cost the key of this address is derived under; the server answers alike for
// every address.
struct KeySalt {
    QString salt;
    PasswordKey::Cost cost;
};
KeySalt keySalt(const QSqlDatabase &door, const QString &email);

struct ServerSignIn {
    enum class Status { SignedIn, Wrong, Blocked, Passive };
    Status status = Status::Wrong;
    QDateTime blockedUntil;  // Blocked: until when
    QString login;           // SignedIn: the identity, its password for this sign-in and the building's schema
    QString password;
    QString schema;
    int userId = 0;
    int apartId = 0;
    int loginRow = 0;        // the login log row the server wrote (when asked to)
};
// The server's sign-in; every one, a reconnection's too, leaves its login row. Must not run
// inside a transaction of the door's connection: the server refuses it.
ServerSignIn signIn(const QSqlDatabase &door, const QString &email, const QString &key, const QString &machineName,
                    const QString &machineIp, const QString &version);

// The sign-out: the login row's time and the identity locked until the next sign-in, proved
// by this sign-in's password for the identity.
void signOut(const QSqlDatabase &door, int userId, int loginRow, const QString &identityPassword);

// A new password, checked against the current one's key. Wrong or Blocked as signIn.
ServerSignIn::Status changePassword(const QSqlDatabase &door, const QString &email, const QString &currentKey,
                                    const QString &newSalt, const PasswordKey::Cost &newCost, const QString &newKey,
                                    QDateTime *blockedUntil = nullptr);

// A password reset code for an address, texted by the sender service to the user's
// registered phone. The answer is the same for an unknown address. `row` names the code for
// resetPassword; tooMany: too many codes asked within the hour.
struct ResetCode {
    bool tooMany = false;
    qint64 row = 0;
};
ResetCode requestResetCode(const QSqlDatabase &door, const QString &email, const QString &machineName,
                           const QString &machineIp);

enum class ResetOutcome { Done, WrongCode, CodeExpired };
// The new password (its key derived under newSalt and newCost) once the code matches; at
// most five wrong tries per code.
ResetOutcome resetPassword(const QSqlDatabase &door, qint64 codeRow, const QString &email, const QString &code,
                           const QString &newSalt, const PasswordKey::Cost &newCost, const QString &newKey);

// The message for a sign-in or password change refused as Blocked.
QString blockedText(const QDateTime &until);

} // namespace SignInRoutines
