#pragma once

#include <QString>

// Texts that go into a mail's header lines, made safe the same way by the page that queues
// and the service that sends.
namespace MailText {

// Line breaks and other control characters as blanks, runs of blanks as one: a header is one line.
QString oneLine(const QString &text);
// A file name of ASCII letters, digits, "-", "_" and "." (Turkish letters by their look-alike,
// anything else "_"), at most 100 characters.
QString asciiFileName(const QString &name);

} // namespace MailText
