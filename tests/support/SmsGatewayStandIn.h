#pragma once

#include "sms/GatewayClient.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// The SMS gateway stand-in (pelkoran-sms-standin) on a free loopback port, for tests.
// Every request is recorded; replies are "1 OK" unless the test sets others, for all
// numbers or per number, at any time between messages.
class SmsGatewayStandIn {
public:
    struct Request {
        QString method;
        QString path;
        QString accept;
        QString contentType;
        QByteArray body;  // the form body as it arrived
        QString xml;      // the "data" field decoded
        QString reply;    // what the stand-in answered

        // The text of one XML element of the document ("mesaj", "numaralar", ...).
        QString element(const QString &name) const;
    };

    SmsGatewayStandIn();
    ~SmsGatewayStandIn();
    SmsGatewayStandIn(const SmsGatewayStandIn &) = delete;
    SmsGatewayStandIn &operator=(const SmsGatewayStandIn &) = delete;

    bool start(QString *error = nullptr);
    int port() const { return m_port; }
    // Configuration pointing at the stand-in, with a test account.
    SmsSettings settings() const;

    // The reply for every number without one of its own; `status` is the HTTP status.
    void setReply(const QString &reply, int status = 200);
    void setReplyFor(const QString &phone, const QString &reply);
    // Back to "1 OK" for every number, no fault.
    void resetReplies();
    // A fault for every request from now on: "stall" (closing after `seconds`, 0 never),
    // "reset" or "garbage"; empty for none.
    void setFault(const QString &mode, int seconds = 0);
    // Refuses connections for `seconds`, then listens on the same port again.
    void goDown(int seconds);

    QList<Request> requests() const;
    // The sign-up code the last message carried (the server makes it), empty when none;
    // beforeReading runs first (the sender sends what waits in the outbox).
    QString lastSignUpCode() const;
    std::function<void()> beforeReading;
    // Forgets the requests recorded so far.
    void clearRequests();

    static QString program();

private:
    void writeControl();

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_reply = QStringLiteral("1 OK");
    int m_status = 200;
    QString m_mode;
    int m_seconds = 0;
    int m_seq = 0;
    QHash<QString, QString> m_byPhone;
};

// The base of a test program that talks to the stand-in: started once for the program; each
// test begins with no requests recorded and "1 OK" for every number (a test program's own
// init() calls GatewayTestCase::init() first).
class GatewayTestCase : public QObject {
    Q_OBJECT

protected:
    SmsGatewayStandIn gateway;

protected Q_SLOTS:
    void initTestCase();
    void init();
};
