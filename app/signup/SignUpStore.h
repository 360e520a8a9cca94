#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statements of the sign-up: the registered e-mail check and the new building with its
// first user and its copy of the template items.
namespace SignUpStore {

// Whether a user already signs in with this e-mail (letter case ignored).
bool emailTaken(const QSqlDatabase &db, const QString &email);

struct NewAccount {
    QString buildingName;
    QString address;
    int heatingType = 0; // 0 "Bireysel", 1 "Isı Pay Ölçer", 2 "Merkezi"
    int m2 = 0;
    QString managerName;
    QString email;
    QString passwordDigest;
    QString phone;        // the phone text with its literals
    QString announcement; // the building's welcome text
};

struct Registered {
    int apartId = 0;
    int userId = 0;
};

// Writes the building (counters 1, last payment day 10, doorman, fuel and interest
// settings 0), its manager and the copy of the items of template building -7, all or
// nothing, with both ids taken under their locks. nullopt when the e-mail was registered
// in the meantime; then nothing is written.
std::optional<Registered> registerAccount(const QSqlDatabase &db, const NewAccount &account);

// The building every new building's items are copied from.
inline constexpr int TemplateBuilding = -7;

} // namespace SignUpStore
