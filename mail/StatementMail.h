#pragma once

#include "mail/MailStore.h"

#include <QDate>
#include <QStringList>

// The running statements of chosen accounts as mail: each made on this PC by the report
// engine (the statement report's layout) and attached as a PDF, the building's name and the
// period in the subject. Whoever cannot be sent one is named in a list of their own, never
// dropped without a word.
namespace StatementMail {

struct Batch {
    QList<OutgoingMail> messages;
    QStringList noAddress;   // "A/12 Ayşe Yılmaz" of those without a usable address
    QStringList optedOut;
    QStringList tooLarge;    // a statement over the attachment bound
};

// Who of `chosen` can be sent a statement and who cannot, without making any.
Batch sort(const QList<MailRecipient> &chosen);
// The messages for those `sort` let through, each with its statement attached.
Batch make(const QSqlDatabase &db, int apartId, const QList<MailRecipient> &chosen, const QString &building,
           const QString &manager, const QDate &period, int attachmentLimit);

// "A/12 Ayşe Yılmaz": how a list of names refers to an account.
QString who(const MailRecipient &r);

} // namespace StatementMail
