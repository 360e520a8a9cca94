#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

// The gateway account. Only the sender service holds it (its own configuration file on the
// server); no PC ever does.
struct SmsSettings {
    QString url;
    QString user;
    QString password;
    QString sender;
};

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
    // NoConnection: the request never got an answer; HttpStatus: an error status (`status`);
    // Unreadable: a reply that does not begin with a digit.
    enum class Kind { NoConnection, HttpStatus, Unreadable };
    explicit GatewayError(const QString &text, Kind kind = Kind::NoConnection, int status = 0)
        : std::runtime_error(text.toStdString()), m_text(text), m_kind(kind), m_status(status)
    {
    }
    const QString &text() const { return m_text; }
    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    // Worth trying again later: no answer, a server-side error status or an unreadable reply.
    bool transient() const { return m_kind != Kind::HttpStatus || m_status >= 500; }

private:
    QString m_text;
    Kind m_kind;
    int m_status;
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
