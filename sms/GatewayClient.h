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
    // How long one post may take in all, and its connection; past them the outcome is unknown.
    int timeoutMs = 30000;
    int connectTimeoutMs = 10000;
};

// What the gateway said about one message. Only a leading "1" means it took the message;
// any other leading digit is a refusal. `reply` is the whole answer, as it goes into the log.
struct SendResult {
    bool accepted = false;
    QString reply;
};

// A post that did not end with a readable answer. What matters is whether the gateway may
// have the message: only a failure before any byte of the request left (refused, name, TLS)
// proves it does not, and only that may be tried again. The text never carries the password.
class GatewayError : public std::runtime_error {
public:
    // NotSent: nothing of the request went out; MaybeSent: it went out, and no readable
    // answer came (a stall, a reset, an unreadable reply, a server error); Rejected: the
    // gateway turned the request down (HTTP 4xx).
    enum class Kind { NotSent, MaybeSent, Rejected };
    explicit GatewayError(const QString &text, Kind kind, int status = 0)
        : std::runtime_error(text.toStdString()), m_text(text), m_kind(kind), m_status(status)
    {
    }
    const QString &text() const { return m_text; }
    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    bool mayHaveArrived() const { return m_kind == Kind::MaybeSent; }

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
    // The XML document the gateway reads: one line, no declaration, values escaped.
    static QString document(const SmsSettings &settings, const QString &phone, const QString &text);
    // The form body "data=..." over the document's UTF-8 bytes.
    static QByteArray formBody(const SmsSettings &settings, const QString &phone, const QString &text);
    // application/x-www-form-urlencoded: letters, digits and "-._*" stay, a blank is "+",
    // every other byte is "%" and two upper-case hexadecimal digits.
    static QByteArray formEncode(const QString &value);
    // Text as XML character data: & < > " ' as entities.
    static QString xmlEscape(const QString &value);

private:
    struct Private;
    SmsSettings m_settings;
    std::unique_ptr<Private> d;
};
