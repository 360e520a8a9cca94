#pragma once

#include <QString>

// The one-time code texted for a sign-up or a password reset (the server draws it, from
// Lowest to Highest, and writes its message).
namespace SignUpCode {

inline constexpr int Length = 6;
inline constexpr int Lowest = 100000;
inline constexpr int Highest = 999999;
// How long a code sent is accepted, in seconds.
inline constexpr int ValidSeconds = 180;

} // namespace SignUpCode
