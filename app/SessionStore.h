#pragma once

#include <QSqlDatabase>

// Statements about the signed-in session itself.
namespace SessionStore {

// Stamps the sign-out time on the login row written at sign-in.
void writeSignOut(const QSqlDatabase &db, int loginRowId, int userId);

} // namespace SessionStore
