#pragma once

#include <QString>
#include <functional>

class QLineEdit;

// Phone text as the residents screen keeps it: "(", three optional digits, ")", three
// digits, "-", two digits, "-", two digits; 14 characters, the literals stored with the
// value. A field nobody typed in reads "(   )   -  -  " and counts as empty.
namespace PhoneEntry {

inline constexpr int Length = 14;
QString emptyText();

enum class State { Empty, Partial, Complete };
// Empty: no digit anywhere; Complete: the seven required digits are there (the three in
// parentheses may be missing); Partial: anything else, text of another shape included.
State stateOf(const QString &text);

// Makes `edit` a phone field: the mask with blanks; only digits and Backspace are typed,
// every other character is dropped with a beep; Enter runs `enterAction`. A partial number
// cannot be left: Enter and Tab beep, and a click elsewhere brings the focus back.
void attach(QLineEdit *edit, std::function<void()> enterAction);

// The field's value as stored ("(   )   -  -  " when untouched).
QString value(const QLineEdit *edit);

} // namespace PhoneEntry
