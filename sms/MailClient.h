#pragma once

#include "sms/GatewayClient.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// The mail account. Only the sender service holds it (its own configuration file).
struct MailSettings {
    QString url;          // smtp://host:587 (STARTTLS) or smtps://host:465
    QString user;
    QString password;
    QString from;         // the envelope and From address
    QString unsubscribe;  // where an opt-out goes (mailto:... or https://...), for List-Unsubscribe
    // STARTTLS is required unless the server is on this machine's loopback and the operator
    // turned it off (the local stand-in).
    bool requireTls = true;
    int timeoutMs = 60000;
    int connectTimeoutMs = 10000;
};

// One message as it leaves: every text field as stored; the client encodes them.
struct MailMessage {
    QString to;
    QString toName;
    QString subject;
    QString body;
    QString fromName;     // the building's name
    QString replyTo;      // the building's manager, when known
    QString replyToName;
    QString attachmentName;
    QByteArray attachment;
    QString messageId;    // stable per outbox row, so a receiving server can tell copies
};

// SMTP through libcurl: STARTTLS, the message built with curl's MIME API. What matters on a
// failure is whether the server may have the message: before its DATA was accepted nothing
// can be (a refused connection, TLS, a 4xx to MAIL or RCPT: NotSent; a 5xx: Rejected); once
// the body began, only a reply read after it says (250 sent, 5xx refused, 4xx not taken);
// without one the outcome is unknown (MaybeSent).
class MailClient {
public:
    explicit MailClient(const MailSettings &settings);
    ~MailClient();
    MailClient(const MailClient &) = delete;
    MailClient &operator=(const MailClient &) = delete;

    SendResult send(const MailMessage &message);

    // The header lines the client writes (without the MIME ones curl adds), each one line:
    // every text in an RFC 2047 encoded word where it is not plain ASCII, nothing a field
    // holds can end a line.
    static QList<QByteArray> headers(const MailSettings &settings, const MailMessage &message);
    // A display name and address: "=?UTF-8?B?...?= <a@b.c>", or the address alone.
    static QByteArray mailbox(const QString &name, const QString &address);
    // Text as one or more encoded words (UTF-8, base64), each at most 75 characters, never
    // splitting a character; plain printable ASCII without specials stays as it is.
    static QByteArray encodedWords(const QString &text);
    // The opt-out line every notice ends with.
    static QString optOutLine(const MailSettings &settings);
    // An attachment's file name reduced to ASCII letters, digits, "-", "_" and ".".
    static QString safeFileName(const QString &name);

private:
    struct Private;
    MailSettings m_settings;
    std::unique_ptr<Private> d;
};
