#pragma once

#include "db/Identity.h"
#include "db/SignInRoutines.h"

class Database;

// The sign-in as the server runs it: the password turned into its key on this PC, the
// server's check on the sign-in account, and the connection opened again as the user's own
// identity, which sees only the user's building.
namespace SignIn {

struct Result {
    SignInRoutines::ServerSignIn::Status status = SignInRoutines::ServerSignIn::Status::Wrong;
    QDateTime blockedUntil;
    BuildingIdentity identity;
    int userId = 0;
    int loginRow = 0;
    bool unusableKeySalt = false; // the server's salt or cost cannot be used: the server's fault
};

// `door` is open as the sign-in account (`doorSettings`). On SignedIn, `building` (which may
// be the same connection as door) is open as the identity; DbError when it cannot be opened.
Result run(Database &door, const DbSettings &doorSettings, Database &building, const QString &email,
           const QString &password, const QString &machineName, const QString &machineIp, const QString &version);

// Opens `building` again as the identity; when its password was replaced meanwhile (the
// same user signed in elsewhere), asks the server for a new one with the kept key, writing
// no login row. DbError with the reason when it cannot, also when the user has been stopped.
void reopen(Database &building, const DbSettings &doorSettings, BuildingIdentity &identity);

} // namespace SignIn
