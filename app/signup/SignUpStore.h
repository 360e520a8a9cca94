#pragma once

#include "db/PasswordKey.h"

#include <QSqlDatabase>
#include <QString>

// The sign-up as the server runs it, on the sign-in account: the registered e-mail check,
// the code (made, texted through the sender service and checked by the server, which keeps
// only its digest) and the new building with its first user and its copy of the template items.
namespace SignUpStore {

// Whether a user already signs in with this e-mail (letter case ignored).
bool emailTaken(const QSqlDatabase &door, const QString &email);

struct Code {
    // NoAnswer: the routine answered nothing it names (a server fault, not the caller's).
    enum class Status { Issued, EmailTaken, TooMany, NoAnswer };
    Status status = Status::NoAnswer;
    qint64 row = 0;           // the server's record of the code (the code itself never leaves the server)
    QString salt;             // the new password's key is derived under these
    PasswordKey::Cost cost;
};
// A new code for this e-mail and phone, made by the server and queued for the SMS sender
// (logged as "YeniKayıt", or "YeniKayıtTekrar" for a resend); the previous one of the panel
// stops counting.
Code requestCode(const QSqlDatabase &door, const QString &email, const QString &phone, bool resend,
                 const QString &pc, const QString &ip);

struct NewAccount {
    qint64 codeRow = 0;
    QString code;         // as typed
    QString buildingName;
    QString address;
    int heatingType = 0; // 0 "Bireysel", 1 "Isı Pay Ölçer", 2 "Merkezi"
    int m2 = 0;
    QString managerName;
    QString email;
    QString passwordKey;  // derived under the code's salt and cost
    PasswordKey::Cost cost;
    QString phone;        // the phone text with its literals
    QString announcement; // the building's welcome text
};

struct Registered {
    enum class Outcome { Registered, WrongCode, CodeExpired, EmailTaken };
    Outcome outcome = Outcome::CodeExpired;
    int apartId = 0;
    int userId = 0;
};

// Writes the building (counters 1, last payment day 10, doorman, fuel and interest
// settings 0), its manager with the sign-in secret and the copy of the items of template
// building -7, all or nothing, once the server has matched the code.
// The server's refusals, as the CALL's own error numbers (db/routines/procedures/pk_kayit.sql).
namespace SignUpRefusal {
inline constexpr int WrongCode = 30001;
inline constexpr int CodeExpired = 30002;
inline constexpr int EmailTaken = 30003;
} // namespace SignUpRefusal
// readIds: also read the new building's and user's ids (a second statement).
Registered registerAccount(const QSqlDatabase &door, const NewAccount &account, bool readIds = false);

// The building every new building's items are copied from.
inline constexpr int TemplateBuilding = -7;

} // namespace SignUpStore
