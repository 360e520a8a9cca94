#pragma once

#include "db/SignInRoutines.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statements of the profile and help screens: the signed-in user's row, the password
// change (through the server's routine) and the building's welcome flag.
namespace ProfileStore {

struct Profile {
    QString name;
    QString email;
};

// The user's row, looked up by user and building; nullopt when there is none.
std::optional<Profile> load(const QSqlDatabase &db, int userId, int apartId);

// A new password, on the sign-in account `door`: the current password's key is checked by
// the server first; the new one's key is derived under a new salt. On success *newKey is
// the key the sign-in now takes.
SignInRoutines::ServerSignIn::Status changePassword(const QSqlDatabase &door, const QString &email,
                                                    const QString &currentPassword, const QString &newPassword,
                                                    QString *newKey, QDateTime *blockedUntil);

// The help screen no longer opens by itself after sign-in, for every user of the building.
void turnWelcomeOff(const QSqlDatabase &db, int apartId);

} // namespace ProfileStore
