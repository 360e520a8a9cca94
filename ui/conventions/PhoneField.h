#pragma once

#include <QString>

class QLineEdit;

// Phone text: "(", three optional digits, ")", three digits, "-", two digits, "-", two
// digits; 14 characters with the literals, which are stored with the value. A field nobody
// typed in reads "(   )   -  -  " and counts as empty.
namespace PhoneText {

inline constexpr int Length = 14;
QString empty();

enum class State { Empty, Partial, Complete };
// Empty: no digit anywhere; Complete: the seven required digits are there (the three in
// parentheses may be missing); Partial: anything else, including text of the wrong shape.
State stateOf(const QString &text);

} // namespace PhoneText

// Makes `edit` a phone field: the phone mask with blanks, text() giving the full 14
// characters as stored. Every typed character other than a digit, Backspace or Enter is
// dropped with a beep; Enter moves on to the next control. A field holding a partial number
// cannot be left: Enter, Tab and clicks elsewhere in the window beep and the focus stays.
void makePhoneField(QLineEdit *edit);

// The field's value as stored ("(   )   -  -  " when untouched).
QString phoneFieldText(const QLineEdit *edit);
