/*
 * Sends one e-mail per call over SMTP through libcurl and sorts the result into taken, refused or
 * a GatewayError. send builds the envelope, the header lines from headers, mailbox and
 * encodedWords, and a MIME body with the opt-out line appended, then runs one verbose transfer
 * whose debug callback, debugLine, fills a Conversation with the commands sent and the reply codes
 * read. That Conversation, not only curl's result code, decides the outcome afterwards. The curl
 * handle lives in Private and is reused across calls, reset before and after each transfer.
 */
#include "sms/MailClient.h"

#include "domain/MailText.h"

#include <QDateTime>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

// curl_global_init runs at most once per process, even with several threads calling; its result is
// kept, so a failed init stays failed for every later send.
bool curlReady()
{
    static std::once_flag once;
    static CURLcode initResult = CURLE_FAILED_INIT;
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return initResult == CURLE_OK;
}

// What the conversation came to, read from the commands sent and the replies received.
struct Conversation {
    bool dataSent = false;      // "DATA" went out
    QByteArray lastCommand;     // the verb of the last command sent
    bool quitting = false;
    bool bodyBegun = false;     // the server said 354: the body went after it
    int lastCode = 0;
    int finalCode = 0;          // the first reply after the body, 0 when none came
    QByteArray lastReply;
};

// Debug callback for a verbose transfer: HEADER_OUT carries the commands sent, HEADER_IN the
// server's reply lines. It always returns 0, so it never stops the transfer.
int debugLine(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *c = static_cast<Conversation *>(user);
    const QByteArray text(data, qsizetype(size));
    // The goodbye's reply says nothing about the message.
    if (c->quitting)
        return 0;
    if (type == CURLINFO_HEADER_OUT) {
        // Only the first four letters are kept, so "MAIL FROM:<...>" is stored as "MAIL" and "RCPT
        // TO:<...>" as "RCPT", the forms send compares against.
        const QByteArray verb = text.left(4).toUpper();
        if (verb == "QUIT") {
            c->quitting = true;
            return 0;
        }
        c->lastCommand = verb;
        if (verb == "DATA")
            c->dataSent = true;
    } else if (type == CURLINFO_HEADER_IN && text.size() >= 3) {
        bool ok = false;
        const int code = text.left(3).toInt(&ok);
        if (!ok)
            return 0;
        // Only the last line of a reply ("250 ", not "250-") ends it.
        if (text.size() > 3 && text.at(3) == '-')
            return 0;
        // Tested before the 354 check below, so the 354 itself never becomes finalCode; with "354
        // ..." then "250 OK", finalCode is 250.
        if (c->bodyBegun && c->finalCode == 0)
            c->finalCode = code;
        if (c->dataSent && code == 354)
            c->bodyBegun = true;
        c->lastCode = code;
        c->lastReply = text.trimmed();
    }
    return 0;
}

// True only for ASCII letters, digits and blanks; an empty text is also true, so it goes out as
// nothing.
bool plainPhrase(const QString &text)
{
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char(' '))
            return false;
    return true;
}

QString flat(const QString &text)
{
    return MailText::oneLine(text);
}

bool loopback(const QString &url)
{
    const QString host = QUrl(url).host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
}

} // namespace

// Owns the curl handle across sends, so it is created once, on the first send, and cleaned up with
// the client.
struct MailClient::Private {
    CURL *curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Private()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

MailClient::MailClient(const MailSettings &settings) : m_settings(settings), d(std::make_unique<Private>()) {}

MailClient::~MailClient() = default;

QByteArray MailClient::encodedWords(const QString &text)
{
    // Example: the first chunk reaches 44 bytes and the next character takes 2 in UTF-8; 46 is
    // over 45, so the 44 bytes become one word and the character starts the next chunk.
    const QString t = flat(text);
    if (plainPhrase(t))
        return t.toLatin1();
    // 45 bytes of UTF-8 make 60 of base64: "=?UTF-8?B?" + 60 + "?=" is 72, within 75.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < t.size(); ++i) {
        QString one(t.at(i));
        // A surrogate pair is taken as one character, so its four UTF-8 bytes never straddle two
        // words.
        if (t.at(i).isHighSurrogate() && i + 1 < t.size())
            one += t.at(++i);
        const QByteArray bytes = one.toUtf8();
        if (chunk.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Folded between the words: the line break is followed by a blank, so it continues the header.
    return words.join("\r\n ");
}

QByteArray MailClient::mailbox(const QString &name, const QString &address)
{
    const QString n = flat(name);
    const QByteArray a = "<" + flat(address).toLatin1() + ">";
    // With an empty name the address goes out bare in angle brackets, with no empty encoded word.
    return n.isEmpty() ? a : encodedWords(n) + " " + a;
}

QString MailClient::optOutLine(const MailSettings &settings)
{
    // A mailto: target is cut to the part after "mailto:" and before any "?", so the line names
    // the address alone; any other value goes in as written.
    QString where = settings.unsubscribe;
    if (where.startsWith(QLatin1String("mailto:")))
        where = where.mid(7).section(QLatin1Char('?'), 0, 0);
    return QStringLiteral("Bu bildirimleri almak istemiyorsanız %1 adresine \"HAYIR\" konulu bir e-posta gönderiniz.")
        .arg(where);
}

QString MailClient::safeFileName(const QString &name)
{
    return MailText::asciiFileName(name);
}

QList<QByteArray> MailClient::headers(const MailSettings &settings, const MailMessage &m)
{
    QList<QByteArray> h;
    // The current local time, formatted per RFC 2822; Reply-To, Message-ID and List-Unsubscribe
    // are added only when their values are non-empty.
    h << "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
    h << "From: " + mailbox(m.fromName, settings.from);
    h << "To: " + mailbox(m.toName, m.to);
    if (!m.replyTo.isEmpty())
        h << "Reply-To: " + mailbox(m.replyToName, m.replyTo);
    h << "Subject: " + encodedWords(m.subject);
    if (!m.messageId.isEmpty())
        h << "Message-ID: <" + flat(m.messageId).toLatin1() + ">";
    if (!settings.unsubscribe.isEmpty())
        h << "List-Unsubscribe: <" + flat(settings.unsubscribe).toLatin1() + ">";
    h << "Auto-Submitted: auto-generated";
    return h;
}

SendResult MailClient::send(const MailMessage &message)
{
    // The handle is created lazily; if global init or handle creation fails, nothing has gone out,
    // so the error is NotSent.
    if (!d->curl && (!curlReady() || !(d->curl = curl_easy_init())))
        throw GatewayError(QStringLiteral("E-posta istemcisi başlatılamadı."), GatewayError::Kind::NotSent);
    CURL *curl = d->curl;
    // Clears every option a previous send left on the reused handle.
    curl_easy_reset(curl);

    const QByteArray url = m_settings.url.toUtf8();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray from = "<" + flat(m_settings.from).toLatin1() + ">";
    const QByteArray to = "<" + flat(message.to).toLatin1() + ">";
    // Curl reads these lists during the transfer, so they are freed only after curl_easy_perform.
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());
    curl_slist *headerList = nullptr;
    for (const QByteArray &line : headers(m_settings, message))
        headerList = curl_slist_append(headerList, line.constData());

    curl_mime *mime = curl_mime_init(curl);
    const QByteArray body = (message.body + QStringLiteral("\r\n\r\n-- \r\n") + optOutLine(m_settings)).toUtf8();
    curl_mimepart *text = curl_mime_addpart(mime);
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "base64");
    if (!message.attachment.isEmpty()) {
        curl_mimepart *file = curl_mime_addpart(mime);
        curl_mime_data(file, message.attachment.constData(), size_t(message.attachment.size()));
        curl_mime_filename(file, safeFileName(message.attachmentName).toLatin1().constData());
        curl_mime_type(file, "application/pdf");
        curl_mime_encoder(file, "base64");
    }

    Conversation c;
    d->error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Plain text only to a server on this machine, and only when the operator said so.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(m_settings.requireTls || !loopback(m_settings.url) ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, d->error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_settings.timeoutMs));
    // A connection of its own per message: a kept one the server closed is never reused.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, debugLine);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &c);

    // Curl's result alone cannot tell a refusal from a lost answer; the Conversation read below
    // does.
    const CURLcode code = curl_easy_perform(curl);
    curl_mime_free(mime);
    curl_slist_free_all(recipients);
    curl_slist_free_all(headerList);
    // Drops the handle's pointers to the lists and MIME data just freed.
    curl_easy_reset(curl);

    const QString reply = QString::fromUtf8(c.lastReply);
    // A finalCode of 0 with CURLE_OK means no reply to the body was seen; the transfer still
    // succeeded, so it counts as taken.
    if (code == CURLE_OK && (c.finalCode == 0 || c.finalCode / 100 == 2))
        return {true, reply};
    const QString detail = d->error[0] ? QString::fromUtf8(d->error) : QString::fromUtf8(curl_easy_strerror(code));
    // Example: a 550 to RCPT leaves bodyBegun false and lastCode 550, so the message is refused; a
    // 535 to AUTH is not MAIL or RCPT, so it goes to the NotSent throw below.
    const int answer = c.bodyBegun ? c.finalCode : c.lastCode;
    // A 5xx to the sender or the recipient, or to the body, refuses this message; one to the
    // greeting or the sign-in is the account's trouble, and waits like an outage.
    if (answer / 100 == 5 && (c.bodyBegun || c.lastCommand == "MAIL" || c.lastCommand == "RCPT"))
        return {false, reply};
    // Reached with no body sent, or with a 4xx to the body: the server provably does not have it.
    if (!c.bodyBegun || answer / 100 == 4)
        throw GatewayError(QStringLiteral("E-posta sunucusu iletiyi almadı: %1").arg(reply.isEmpty() ? detail : reply),
                           GatewayError::Kind::NotSent);
    // The body went out and no reply to it came (answer 0), so the server may hold the message.
    throw GatewayError(QStringLiteral("E-posta sunucusu ileti gönderildikten sonra yanıt vermedi: %1").arg(detail),
                       GatewayError::Kind::MaybeSent);
}
