/*
 * Describes the MAIL_GIDEN outbox to OutboxRunner and turns each claimed row into a MailMessage
 * for one MailClient held for the sender's life. The runner claims rows, calls deliver for each,
 * and writes each outcome using this table's names and clauses.
 */
#include "sms/MailSender.h"

namespace {

OutboxRunner::Table mailOutbox()
{
    // The final update also sets T_EK to NULL when the state it binds as :D is 3; no extra clause
    // goes with the unknown outcome, and the last text is what such rows get as their result.
    return {QStringLiteral("MAIL_GIDEN"),
            QStringLiteral("T_ORTAKID, T_KIME, T_ALICI, T_KONU, T_METIN, T_EK_AD, T_EK, T_GONDEREN_AD, T_YANITLA, "
                           "T_YANITLA_AD"),
            QStringLiteral("pk_mail_gonder_basla"), QStringLiteral("T_EK = IF(:D = 3, NULL, T_EK)"), QString(),
            QString::fromUtf8("Sonucu bilinmiyor: ileti e-posta sunucusuna ulaşmış olabilir; yeniden gönderilmedi.")};
}

} // namespace

MailSender::MailSender(const QSqlDatabase &db, const MailSettings &mail, Options options)
    : OutboxRunner(db, mailOutbox(), std::move(options)), m_settings(mail), m_client(mail)
{
}

SendResult MailSender::deliver(const Message &m)
{
    MailMessage message;
    message.to = m.text("T_KIME");
    message.toName = m.text("T_ALICI");
    message.subject = m.text("T_KONU");
    message.body = m.text("T_METIN");
    message.fromName = m.text("T_GONDEREN_AD");
    message.replyTo = m.text("T_YANITLA");
    message.replyToName = m.text("T_YANITLA_AD");
    message.attachmentName = m.text("T_EK_AD");
    // A NULL T_EK gives an empty array, and MailClient then adds no attachment part.
    message.attachment = m.fields.value(QStringLiteral("T_EK")).toByteArray();
    // One id per outbox row: a receiving server that got a copy after all can tell.
    QString host = m_settings.from.section(QLatin1Char('@'), 1);
    // Example: T_ORTAKID 7 and row 42 give "pelkoran-7-42@" followed by the sender's domain, the
    // same on every retry of that row.
    message.messageId = QStringLiteral("pelkoran-%1-%2@%3").arg(m.text("T_ORTAKID")).arg(m.row).arg(host);
    return m_client.send(message);
}
