#pragma once

#include <QString>

class QRandomGenerator;

// The one-time sign-up code texted to a new manager.
namespace SignUpCode {

inline constexpr int Lowest = 1000;
inline constexpr int Highest = 9998;
// How long a code sent is accepted, in seconds.
inline constexpr int ValidSeconds = 180;

// A code from Lowest to Highest. The default generator is seeded by the system, so codes
// cannot be foreseen from the program's start time.
int draw();
int draw(QRandomGenerator &generator);

// The text of the SMS carrying the code; `web` is the vendor's web address.
QString smsText(int code, const QString &web);

} // namespace SignUpCode
