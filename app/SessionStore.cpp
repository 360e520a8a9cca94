/*
 * Opens a separate connection for the sign-out, throws DbError when it cannot, and runs the
 * server's sign-out routine on it.
 */
#include "app/SessionStore.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SignInRoutines.h"

void SessionStore::writeSignOut(const DbSettings &door, int loginRowId, int userId, const QString &identityPassword)
{
    Database db(QStringLiteral("cikis"));
    if (!db.open(door))
        throw DbError(db.lastError());
    SignInRoutines::signOut(db.handle(), userId, loginRowId, identityPassword);
}
