#pragma once

#include "db/Config.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

// What the gateway said about one message. Only a leading "1" means it took the message;
// any other leading digit is a refusal. `reply` is the whole answer, as it goes into the log.
struct SendResult {
    bool accepted = false;
    QString reply;
};

// A failure that stops a sending run: no connection, an HTTP error status, or a reply that
// does not begin with a digit. The text never carries the account's password.
class GatewayError : public std::runtime_error {
public:
    explicit GatewayError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The SMS gateway: one HTTP POST per message, one message to one number. One client serves
// a whole campaign so that its connection is kept open between messages.
class GatewayClient {
public:
    explicit GatewayClient(const SmsSettings &settings);
    ~GatewayClient();
    GatewayClient(const GatewayClient &) = delete;
    GatewayClient &operator=(const GatewayClient &) = delete;

    // Sends `text` to `phone` (as stored, mask literals and all). Throws GatewayError when
    // the message could not be handed over or the reply cannot be read.
    SendResult send(const QString &phone, const QString &text);

    // The gateway's address for one message: the configured host and the fixed path.
    static QString endpoint(const SmsSettings &settings);
    // The XML document the gateway reads: one line, no declaration, values as they are.
    static QString document(const SmsSettings &settings, const QString &phone, const QString &text);
    // The form body "data=..." over the document's UTF-8 bytes.
    static QByteArray formBody(const SmsSettings &settings, const QString &phone, const QString &text);
    // application/x-www-form-urlencoded: letters, digits and "-._*" stay, a blank is "+",
    // every other byte is "%" and two upper-case hexadecimal digits.
    static QByteArray formEncode(const QString &value);

private:
    struct Private;
    SmsSettings m_settings;
    std::unique_ptr<Private> d;
};
