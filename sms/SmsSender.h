#pragma once

#include "sms/GatewayClient.h"
#include "sms/OutboxRunner.h"

// The texts' outbox (SMS_GIDEN) posted through the gateway, one POST per message; a sent one
// is logged in SMS_LOG as the program used to log it.
class SmsSender : public OutboxRunner {
public:
    using Options = OutboxRunner::Options;

    SmsSender(const QSqlDatabase &db, const SmsSettings &gateway, Options options);

protected:
    SendResult deliver(const Message &message) override;
    void recordSent(qint64 row, const QString &reply) override;

private:
    GatewayClient m_gateway;
};
