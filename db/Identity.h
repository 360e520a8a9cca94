#pragma once

#include "db/Config.h"

#include <QString>

// The signed-in user's own database identity: how its connection is opened, and what the
// sign-in needs to ask the server for a new password for it when the old one has been
// replaced (another sign-in of the same user elsewhere). Empty before sign-in.
struct BuildingIdentity {
    DbSettings settings;  // user = the identity, password = this sign-in's, database = the building's schema
    QString email;
    QString key;          // the password's derived key, never the password itself

    bool isSet() const { return !settings.user.isEmpty(); }
};
