#pragma once

#include "sms/MailClient.h"
#include "sms/OutboxRunner.h"

// The mail outbox (MAIL_GIDEN) handed to the SMTP server, one message per conversation. A
// sent message's attachment is dropped; the row stays as the record of what went.
class MailSender : public OutboxRunner {
public:
    using Options = OutboxRunner::Options;

    MailSender(const QSqlDatabase &db, const MailSettings &mail, Options options);

protected:
    SendResult deliver(const Message &message) override;

private:
    MailSettings m_settings;
    MailClient m_client;
};
