#pragma once

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QString;
class QWidget;

// Moves the focus from `from` to the next control in its window's tab order that can take it
// (visible, enabled, accepting Tab focus), as the Tab key would. Returns false when none can.
bool focusNextControl(QWidget *from);

// Fields of a data-entry sequence: Enter is swallowed and the focus goes to the next control.
void enterMovesNext(QWidget *field);

// Buttons that Enter presses while they have the focus, as Space does, without making them a
// dialog's implicit default button (which Enter in any field of the dialog would press).
void enterPresses(QAbstractButton *button);

// What Enter does when the focused control leaves it unused and it travels up to the window:
// a push or tool button is clicked, as Space would; with fieldsMoveOn, an entry field, drop-down
// or tick box moves the focus to the next control, so Enter walks a form and ends on its save
// button. Returns whether Enter was used. Working screens do this themselves.
enum class EnterUse { ButtonsOnly, ButtonsAndFields };
bool useUnusedEnter(QWidget *focused, EnterUse use);

// The same for a window that is not a working screen (the main window and its panels).
void enterConventions(QWidget *window, EnterUse use = EnterUse::ButtonsOnly);

// Enter in `field` moves the focus to `target`, or past it when it cannot take the focus now
// (a disabled or hidden box).
void enterMovesTo(QWidget *field, QWidget *target);

// Enter runs `action` in `field` (swallowed there), e.g. to jump past a control or to save.
void enterRuns(QWidget *field, std::function<void()> action);

// Combo boxes that may only be chosen from: every typed character is swallowed, so typing
// neither searches the list nor edits the text. Arrow keys, F4 and the mouse still choose.
// With letEnterThrough, Enter moves the focus to the next control; otherwise it is swallowed.
void pickOnlyCombo(QComboBox *combo, bool letEnterThrough = false);

// The same for other controls changed only with the mouse and the caret keys (a date picker
// whose dates are chosen from its calendar or stepped with the arrows).
void pickOnlyField(QWidget *field, bool letEnterThrough = false);

// A field refuses what was typed so that it is seen, not only heard: a beep, the reason in a
// note under the field for six seconds (the window's "RefusalNote", kept when the focus moves
// on) and in the field's "refusal" property.
void refuseVisibly(QWidget *field, const QString &reason);

// Fields holding an e-mail address, which is a sign-in code and not a Turkish word: every
// capital typed or pasted becomes lower case by the invariant rule ("I" becomes "i").
void lowerCaseOnly(QLineEdit *edit);
