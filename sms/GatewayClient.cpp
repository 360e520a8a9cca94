/*
 * Sends one SMS per call to an HTTP gateway. The settings and message are escaped into a small XML
 * document, form-encoded as a single data field and POSTed through a libcurl easy handle that
 * send() creates on first use and keeps in Private. Failures become a GatewayError whose kind
 * tells whether the gateway may have the message; a reply starting with 1 counts as accepted.
 */
#include "sms/GatewayClient.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <curl/curl.h>

#include <mutex>

namespace {

const char *const GatewayPath = "/panel/smsgonder1Npost.php";

// libcurl's global init runs once per process under call_once; every later call reports that first
// result, so a failed init is not retried.
bool curlReady()
{
    static std::once_flag once;
    static CURLcode initResult = CURLE_FAILED_INIT;
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return initResult == CURLE_OK;
}

// libcurl write callback: appends each chunk to the QByteArray set as WRITEDATA and returns the
// full byte count, which tells libcurl the chunk was taken.
size_t collect(char *data, size_t size, size_t count, void *user)
{
    static_cast<QByteArray *>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// The reply is read in the charset its Content-Type names; without one, as UTF-8.
QString decodeReply(const QByteArray &body, const char *contentType)
{
    if (contentType) {
        static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        // For "text/html; charset=ISO-8859-9" the capture is ISO-8859-9; an unknown charset name
        // leaves the decoder invalid and falls through to UTF-8.
        const auto m = charset.match(QString::fromLatin1(contentType));
        if (m.hasMatch()) {
            QStringDecoder decoder(m.captured(1).toLatin1().constData());
            if (decoder.isValid())
                return decoder.decode(body);
        }
    }
    return QString::fromUtf8(body);
}

} // namespace

struct GatewayClient::Private {
    CURL *curl = nullptr;
    curl_slist *headers = nullptr;
    QByteArray url;
    // Registered as CURLOPT_ERRORBUFFER, so it lives inside the same object as the handle that
    // writes to it.
    char error[CURL_ERROR_SIZE] = {};

    ~Private()
    {
        if (headers)
            curl_slist_free_all(headers);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

GatewayClient::GatewayClient(const SmsSettings &settings) : m_settings(settings), d(std::make_unique<Private>())
{
    d->url = endpoint(settings).toUtf8();
}

GatewayClient::~GatewayClient() = default;

QString GatewayClient::endpoint(const SmsSettings &settings)
{
    QString base = settings.url.trimmed();
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("http://"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1String(GatewayPath);
}

QString GatewayClient::document(const SmsSettings &settings, const QString &phone, const QString &text)
{
    // Every user-supplied value passes through xmlEscape; kno stays empty and tur is always
    // Normal.
    return QStringLiteral("<sms><kno></kno><kulad>") + xmlEscape(settings.user) + QStringLiteral("</kulad><sifre>") +
           xmlEscape(settings.password) + QStringLiteral("</sifre><gonderen>") + xmlEscape(settings.sender) +
           QStringLiteral("</gonderen><mesaj>") + xmlEscape(text) + QStringLiteral("</mesaj><numaralar>") +
           xmlEscape(phone) + QStringLiteral("</numaralar><tur>Normal</tur></sms>");
}

QString GatewayClient::xmlEscape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray GatewayClient::formEncode(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = value.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() * 3);
    // Works on UTF-8 bytes: letters, digits and -._* stay, a space becomes +, and any other byte
    // becomes %XX in upper-case hex, so ğ followed by a space gives %C4%9F+.
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '*') {
            out.append(char(c));
        } else if (c == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0x0F]);
        }
    }
    return out;
}

QByteArray GatewayClient::formBody(const SmsSettings &settings, const QString &phone, const QString &text)
{
    return formEncode(QStringLiteral("data")) + '=' + formEncode(document(settings, phone, text));
}

SendResult GatewayClient::send(const QString &phone, const QString &text)
{
    if (!d->curl) {
        // The handle and its options are set up once and reused. If init fails nothing was sent,
        // so the error is NotSent and the next call tries again.
        if (!curlReady() || !(d->curl = curl_easy_init()))
            throw GatewayError(QStringLiteral("SMS istemcisi başlatılamadı."), GatewayError::Kind::NotSent);
        d->headers = curl_slist_append(d->headers, "Accept: */*");
        d->headers = curl_slist_append(d->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(d->curl, CURLOPT_URL, d->url.constData());
        curl_easy_setopt(d->curl, CURLOPT_HTTPHEADER, d->headers);
        curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(d->curl, CURLOPT_ERRORBUFFER, d->error);
        curl_easy_setopt(d->curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(d->curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.connectTimeoutMs));
        curl_easy_setopt(d->curl, CURLOPT_TIMEOUT_MS, long(m_settings.timeoutMs));
        // A kept connection the gateway closed after reading a request makes libcurl send
        // that request again on a new one: every message gets a connection of its own.
        curl_easy_setopt(d->curl, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(d->curl, CURLOPT_FRESH_CONNECT, 1L);
        // Only http and https are allowed and redirects are not followed, so the body goes to the
        // configured endpoint alone.
        curl_easy_setopt(d->curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(d->curl, CURLOPT_FOLLOWLOCATION, 0L);
    }

    const QByteArray body = formBody(m_settings, phone, text);
    QByteArray reply;
    // Cleared so that a message left from an earlier call is not reported for this one.
    d->error[0] = '\0';
    // libcurl does not copy POSTFIELDS, so body must outlive perform; the pointer is cleared
    // afterwards so the kept handle holds no pointer to the freed buffer.
    curl_easy_setopt(d->curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(d->curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl_easy_perform(d->curl);
    curl_easy_setopt(d->curl, CURLOPT_POSTFIELDS, nullptr);

    const QString where = endpoint(m_settings);
    if (code != CURLE_OK) {
        const QString detail = d->error[0] ? QString::fromUtf8(d->error) : QString::fromUtf8(curl_easy_strerror(code));
        // Bytes of the request written: none proves the gateway has nothing of it.
        long written = 0;
        curl_easy_getinfo(d->curl, CURLINFO_REQUEST_SIZE, &written);
        if (written == 0)
            throw GatewayError(QStringLiteral("SMS sunucusuna ulaşılamadı (%1): %2").arg(where, detail),
                               GatewayError::Kind::NotSent);
        throw GatewayError(QStringLiteral("SMS sunucusu istek gönderildikten sonra yanıt vermedi (%1): %2").arg(where, detail),
                           GatewayError::Kind::MaybeSent);
    }
    long status = 0;
    curl_easy_getinfo(d->curl, CURLINFO_RESPONSE_CODE, &status);
    // A 4xx answer is classed as Rejected and a 5xx as MaybeSent, with the status passed along.
    if (status >= 400)
        throw GatewayError(QStringLiteral("SMS sunucusu hata döndürdü (%1): HTTP %2").arg(where).arg(status),
                           status >= 500 ? GatewayError::Kind::MaybeSent : GatewayError::Kind::Rejected, int(status));

    char *contentType = nullptr;
    curl_easy_getinfo(d->curl, CURLINFO_CONTENT_TYPE, &contentType);
    SendResult result;
    result.reply = decodeReply(reply, contentType);
    // QChar::isDigit also accepts non-ASCII digits, so the extra check keeps only 0 to 9. Any
    // other start, including an empty reply, is MaybeSent, since the gateway did answer.
    if (result.reply.isEmpty() || !result.reply.at(0).isDigit() || result.reply.at(0).unicode() > '9')
        throw GatewayError(QStringLiteral("SMS sunucusunun yanıtı okunamadı: \"%1\"").arg(result.reply.left(200)),
                           GatewayError::Kind::MaybeSent);
    // Any digit other than 1 still returns normally, with accepted false and the full reply for
    // the caller.
    result.accepted = result.reply.at(0) == QLatin1Char('1');
    return result;
}
