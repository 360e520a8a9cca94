#pragma once

#include <QString>

// What the server checks in place of a password: a key derived from it with Argon2id under
// the user's salt and cost, so that the password itself never leaves the PC and nothing the
// server keeps is a cheap dictionary target.
namespace PasswordKey {

// The shortest password a new one may be.
inline constexpr int MinimumLength = 8;

struct Cost {
    int ops = 0;      // libsodium opslimit
    int memory = 0;   // libsodium memlimit, bytes
};

// Whether a cost sent by the server is one this program will run (at least libsodium's
// minimum, and not so much memory that the PC cannot).
bool acceptable(const Cost &cost);

// The 32-byte key as 64 lower-case hexadecimal digits; empty when the salt is not 32 hex
// digits, the cost is not acceptable or the derivation ran out of memory.
QString derive(const QString &password, const QString &saltHex, const Cost &cost);

// A new random salt, 32 lower-case hexadecimal digits.
QString newSalt();

} // namespace PasswordKey
