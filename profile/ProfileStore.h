#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statements of the profile and help screens: the signed-in user's row, the password
// change and the building's welcome flag.
namespace ProfileStore {

struct Profile {
    QString name;
    QString email;
    // Whether a password digest is stored. The digest itself stays in the database: it is a
    // secret the screen has no use for.
    bool hasPassword = false;
};

// The user's row, looked up by user and building; nullopt when there is none.
std::optional<Profile> load(const QSqlDatabase &db, int userId, int apartId);

// Stores the password as the sign-in checks it (its digest).
void setPassword(const QSqlDatabase &db, int userId, const QString &password);

// The help screen no longer opens by itself after sign-in, for every user of the building.
void turnWelcomeOff(const QSqlDatabase &db, int apartId);

} // namespace ProfileStore
