#pragma once

#include <QString>

// The one-time sign-up code texted to a new manager (the server draws it, from Lowest to
// Highest).
namespace SignUpCode {

inline constexpr int Lowest = 1000;
inline constexpr int Highest = 9998;
// How long a code sent is accepted, in seconds.
inline constexpr int ValidSeconds = 180;

// The text of the SMS carrying the code; `web` is the vendor's web address.
QString smsText(int code, const QString &web);

} // namespace SignUpCode
