#pragma once

#include <QString>

// The one-time sign-up code texted to a new manager (the server draws it, from Lowest to
// Highest, and writes its message).
namespace SignUpCode {

inline constexpr int Lowest = 1000;
inline constexpr int Highest = 9998;
// How long a code sent is accepted, in seconds.
inline constexpr int ValidSeconds = 180;

} // namespace SignUpCode
