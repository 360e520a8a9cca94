#pragma once

#include <QString>

// How the accounts table stores a password (T_SIFRE): MD5 of the UTF-8 bytes as 32
// lower-case hexadecimal digits. Sign-in, sign-up and the profile all compare this form.
QString passwordDigest(const QString &password);
