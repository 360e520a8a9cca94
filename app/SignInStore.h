#pragma once

#include "ui/Session.h"
#include "app/update/UpdateFiles.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statements of the sign-in: the published version on the sign-in account (the one
// account a PC holds), and the signed-in user on the user's own identity, which sees only
// its building. The server's sign-in itself is in db/SignInRoutines.h.
namespace SignInStore {

// The active A_OPTIONS row (the first one by id when there are several); no active row
// reads as an empty version, so any client is offered the update.
::PublishedVersion publishedVersion(const QSqlDatabase &db);

struct SignedInUser {
    GirisBilgileri user;       // PC_NAME and PC_IP are left for the caller; SIFRE stays empty
    KisiselAyar personal;      // T_GIRIS_SIRA is the caller's
    PELKORANBILGI building;
    bool active = true;
    QDateTime serverNow;       // the server's clock at sign-in
};

// The signed-in user with the building's settings, read through the identity's own views.
std::optional<SignedInUser> findUser(const QSqlDatabase &building, int userId);

} // namespace SignInStore
