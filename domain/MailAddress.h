#pragma once

#include <QString>

// E-mail addresses as the server's pk_mail_adres reads them: one "@", a plain local part
// (letters, digits and !#$%&'*+/=?^_`{|}~- in dot-separated runs) and a domain of letters,
// digits and hyphens with a dot and a top label of two letters or more; 150 characters at
// most. Nothing else is taken, so no address can carry a header's syntax or a line break.
namespace MailAddress {

bool valid(const QString &address);

// The address as compared with the opt-out list: trimmed, upper-case ASCII letters lowered
// by the invariant rule (an "I" stays an "i", never "ı").
QString key(const QString &address);

} // namespace MailAddress
