#pragma once

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "sms/SmsSender.h"
#include "support/SmsGatewayStandIn.h"
#include "support/TestDatabase.h"

#include <memory>

// The sender service's work done in the test's own process, on the service's own account
// and rights, to the gateway stand-in: a test queues, then drains the outbox when it likes.
// Code limits far above what a test program asks (its codes come from one source, often for
// one number and one address); the tests of the limits set their own.
inline void relaxCodeLimits(TestDatabase &t)
{
    SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '100000' "
                                             "WHERE T_AD IN ('KOD_MAIL_SINIRI', 'KOD_TEL_SINIRI', 'KOD_KAYNAK_SINIRI')"))
        .exec();
}

// Each test of the outbox starts with no refused numbers and an empty outbox, log and quota.
inline void emptyOutbox(TestDatabase &t)
{
    for (const char *table : {"SMS_ENGEL", "SMS_GIDEN", "SMS_KAMPANYA_HAK", "SMS_KAMPANYA", "SMS_LOG", "A_SMS_KOTA"})
        SqlQuery(t.adminHandle(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))).exec();
}

class OutboxSender {
public:
    // Posts time out after 1.5 s here, so a stalled stand-in is given up on quickly.
    OutboxSender(const TestDatabase &t, const SmsGatewayStandIn &gateway, const QString &name = QStringLiteral("test"),
                 SmsSender::Options o = {})
        : m_t(t), m_db(QStringLiteral("sender_") + name)
    {
        if (!m_db.open(t.senderSettings()))
            qFatal("Cannot open the sender's account: %s", qPrintable(m_db.lastError()));
        o.name = name;
        if (o.backoffMs == SmsSender::Options{}.backoffMs)
            o.backoffMs = 0;
        SmsSettings s = gateway.settings();
        s.timeoutMs = 1500;
        s.connectTimeoutMs = 1500;
        m_sender = std::make_unique<SmsSender>(m_db.handle(), s, o);
    }
    SmsSender &sender() { return *m_sender; }
    int drain() { return m_sender->drain(); }
    QSqlDatabase handle() const { return m_db.handle(); }
    // A new connection after the old one was killed, healed as the service heals it.
    void reconnect()
    {
        m_db.close();
        if (!m_db.open(m_t.senderSettings()))
            qFatal("Cannot open the sender's account again: %s", qPrintable(m_db.lastError()));
        m_sender->setDatabase(m_db.handle());
        m_sender->flushOutcomes();
        m_sender->heal(true);
    }

private:
    const TestDatabase &m_t;
    Database m_db;
    std::unique_ptr<SmsSender> m_sender;
};
