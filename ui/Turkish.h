#pragma once

class QCoreApplication;

// The program speaks Turkish before its first window: Qt's own texts (file and print
// dialogs, calendars, the text fields' menu), the Turkish locale for dates and numbers, and
// an interface font that draws every Turkish letter at the interface's sizes.
namespace Turkish {

inline constexpr const char *InterfaceFontFamily = "Open Sans";

// Installs Qt's Turkish translations into `app`; false when the translation files are
// missing (the dialogs then stay in English).
bool loadQtTranslations(QCoreApplication &app);
void useTurkishLocale();
// Qt's dialogs read the system locale from the environment (the file dialog's dates, "13 Dec"
// under a C session): the program's dates and messages are Turkish whatever the session's.
// Numbers and character types stay the session's. Call before the QApplication exists.
void useTurkishSystemLocale();
// The interface font: the family above, hinted vertically only (the dots of İ, Ö and Ü stay apart
// at 9 pt, and letters keep their designed widths).
void useInterfaceFont();

} // namespace Turkish
