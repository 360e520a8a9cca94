/*
 * Splits chosen accounts into those who can be mailed and those who cannot, and builds each
 * sendable account's message with its running statement rendered as a PDF attachment. sort only
 * classifies; make reuses sort's exclusion lists, discards its placeholder messages and renders
 * the statements itself. make repeats sort's address and opt-out test, so each chosen account ends
 * up in exactly one list or among the messages.
 */
#include "mail/StatementMail.h"

#include "domain/MailAddress.h"
#include "domain/MailText.h"
#include "mail/MailTexts.h"
#include "reports/Layouts.h"
#include "reports/ReportStore.h"

#include <QDateTime>

QString StatementMail::who(const MailRecipient &r)
{
    return QStringLiteral("%1/%2 %3").arg(r.block, r.door, MailText::oneLine(r.name));
}

StatementMail::Batch StatementMail::sort(const QList<MailRecipient> &chosen)
{
    Batch b;
    for (const MailRecipient &r : chosen) {
        // The address is checked before the opt-out flag, so an account that opted out but has a
        // bad address is reported under noAddress. Empty and malformed addresses get different
        // reasons.
        if (!MailAddress::valid(r.address))
            b.noAddress << who(r) + (r.address.isEmpty() ? QStringLiteral(": e-posta adresi yok")
                                                         : QStringLiteral(": e-posta adresi geçersiz (%1)").arg(r.address));
        else if (r.optedOut)
            b.optedOut << who(r);
        else
            b.messages.append({r.address, MailText::oneLine(r.name), QString(), QString(), QString(), QByteArray()});
    }
    return b;
}

StatementMail::Batch StatementMail::make(const QSqlDatabase &db, int apartId, const QList<MailRecipient> &chosen,
                                         const QString &building, const QString &manager, const QDate &period,
                                         int attachmentLimit)
{
    Batch b = sort(chosen);
    b.messages.clear();
    // One print time for every statement in the batch, so all the PDFs carry the same timestamp.
    const QDateTime printed = QDateTime::currentDateTime();
    const QString subject = MailTexts::statementSubject(building, period);
    const QString body = MailTexts::statementBody(manager);
    for (const MailRecipient &r : chosen) {
        if (!MailAddress::valid(r.address) || r.optedOut)
            continue;
        const ReportStore::Member member{r.blockId, r.flatId, r.memberId, r.block, r.door, r.name, r.balance};
        const QByteArray pdf = layouts::R_Bireysel2(ReportStore::runningStatement(db, apartId, member), printed).pdf();
        // An empty PDF also lands in tooLarge. With an attachmentLimit of 0 only the empty check
        // applies; with a limit of 500000, a 600000-byte PDF puts the account in tooLarge.
        if (pdf.isEmpty() || (attachmentLimit > 0 && pdf.size() > attachmentLimit)) {
            b.tooLarge << who(r);
            continue;
        }
        const MailTexts::Fields fields{MailText::oneLine(r.name), r.block, r.door, r.balance};
        b.messages.append({r.address, MailText::oneLine(r.name), subject, MailTexts::fill(body, fields),
                           MailTexts::statementFileName(r.block, r.door, period), pdf});
    }
    return b;
}
