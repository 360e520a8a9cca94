#pragma once

#include "db/Config.h"

#include <QString>

// Statements about the signed-in session itself.
namespace SessionStore {

// The sign-out, on a short connection of the sign-in account: the server stamps the login
// row written at sign-in and locks the identity until the next sign-in, once it sees this
// sign-in's password for the identity. Throws DbError when the server cannot be reached.
void writeSignOut(const DbSettings &door, int loginRowId, int userId, const QString &identityPassword);

} // namespace SessionStore
