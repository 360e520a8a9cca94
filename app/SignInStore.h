#pragma once

#include "ui/Session.h"
#include "app/update/UpdateFiles.h"
#include "db/PasswordDigest.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statements of the sign-in: the published version, the user lookup and the login log.
namespace SignInStore {

// The active A_OPTIONS row (the first one by id when there are several); no active row
// reads as an empty version, so any client is offered the update.
::PublishedVersion publishedVersion(const QSqlDatabase &db);

struct SignedInUser {
    GirisBilgileri user;       // PC_NAME and PC_IP are left for the caller
    KisiselAyar personal;      // T_GIRIS_SIRA is set by writeLoginRow()
    PELKORANBILGI building;
    bool active = true;
    QDateTime serverNow;       // the server's clock at sign-in
};

// The user with this sign-in e-mail and password digest, with the building's settings.
std::optional<SignedInUser> findUser(const QSqlDatabase &db, const QString &email, const QString &passwordDigest);

// Writes the login row and returns its id: 0 for an empty log, else the highest id + 1.
// Two clients signing in at once never get the same id.
int writeLoginRow(const QSqlDatabase &db, int userId, const QString &machineName, const QString &machineIp,
                  const QString &version, const QDateTime &signInTime);

// The stored form of a password (db/PasswordDigest.h).
using ::passwordDigest;

} // namespace SignInStore
