/*
 * Downloads one file over FTP with libcurl into a newly created local file. FTPDosyaAl parses the
 * configured host with FtpEndpoint::parse and builds the URL with ftpFileUrl, which rejects
 * unusable host and name parts through isHostName and isPlainFileName. It initialises curl once
 * per process through curlReady, then streams the body through writeToFile into a Sink that counts
 * bytes and records size or disk failures. On failure, describeFailure turns the curl code and the
 * Sink flags into a message, and the partly written file is removed.
 */
#include "app/update/FtpDownload.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace {

// Lets unique_ptr call curl_easy_cleanup on every return path of FTPDosyaAl.
struct CurlDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

bool curlReady()
{
    // curl_global_init runs once under call_once, and its result is kept. Every later call reports
    // that same outcome, and a failed init is not retried.
    static std::once_flag once;
    static CURLcode initResult = CURLE_FAILED_INIT;
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return initResult == CURLE_OK;
}

// Shared between FTPDosyaAl and writeToFile through CURLOPT_WRITEDATA. The two flags let
// describeFailure tell a size limit or a disk failure apart from curl's generic write error.
struct Sink {
    QFile *file = nullptr;
    qint64 written = 0;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

// Returning anything other than the full byte count makes curl abort the transfer. With maxBytes
// 100 and 80 already written, a 30-byte chunk sets tooLarge and writes none of it. A maxBytes of 0
// skips the check.
size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const qint64 bytes = qint64(size * count);
    if (sink->maxBytes > 0 && sink->written + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    if (sink->file->write(data, bytes) != bytes) {
        sink->writeFailed = true;
        return 0;
    }
    sink->written += bytes;
    return size * count;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool isHostName(const QString &host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._-]+$"));
    static const QRegularExpression v6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    // Checks characters only. The host may consist of letters, digits, dot, underscore and hyphen,
    // or, when it contains a colon, of hex digits, colons and dots only. So "::1" passes, while "a
    // b" and "host/x" fail.
    return name.match(host).hasMatch() || (host.contains(QLatin1Char(':')) && v6.match(host).hasMatch());
}

QString encodeSegment(const QString &segment)
{
    // Percent-encodes the UTF-8 bytes of the segment, "/" included, so a segment cannot add path
    // levels.
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

// A reason for the user; curl's own text says which step failed.
QString describeFailure(CURLcode code, const char *detail, const Sink &sink, const FtpEndpoint &endpoint,
                        const QString &remoteDir, const QString &sourceFile, const FtpDownloadOptions &options)
{
    // The curl error buffer is preferred because it names the failing step. When it is empty, the
    // generic text for the code is used.
    const QString curlText = detail && *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
    const QString server = QStringLiteral("%1:%2").arg(endpoint.host).arg(endpoint.port);
    // The Sink flags are tested before the curl code because a refusal from writeToFile surfaces
    // from curl as a generic write error.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return QStringLiteral("Dosya beklenenden büyük (en çok %1 bayt): %2").arg(options.maxBytes).arg(sourceFile);
    if (sink.writeFailed)
        return QStringLiteral("İndirilen dosya diske yazılamadı: %1").arg(sourceFile);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("FTP sunucusuna bağlanılamadı (%1): %2").arg(server, curlText);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("FTP sunucusu zamanında yanıt vermedi (%1): %2").arg(server, curlText);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("FTP girişi reddedildi (%1): kullanıcı adı veya şifre hatalı.").arg(server);
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("FTP sunucusunda klasöre erişilemedi: %1 (%2)").arg(remoteDir, curlText);
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return QStringLiteral("Dosya FTP sunucusunda bulunamadı: %1%2").arg(remoteDir, sourceFile);
    default:
        return QStringLiteral("Dosya indirilemedi: %1 (%2)").arg(sourceFile, curlText);
    }
}

} // namespace

// Takes three forms. "[v6]" with an optional ":port"; text with exactly one colon, split into host
// and port; or anything else taken whole as the host, so an unbracketed "::1" keeps port 21. For
// example, "[::1]:2121" gives host "::1" and port 2121, while "ftp.x:70000" fails the range check.
bool FtpEndpoint::parse(const QString &configuredHost, FtpEndpoint &out)
{
    QString host = configuredHost.trimmed();
    QString portText;
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        const QString rest = host.mid(close + 1);
        // Anything after "]" other than ":port", such as "[::1]x", is refused.
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
        }
        host = host.mid(1, close - 1);
    } else if (host.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        portText = host.mid(colon + 1);
        host = host.left(colon);
    }
    if (host.isEmpty() || !isHostName(host))
        return false;
    int port = 21;
    // A null portText means no port was written and the default stays. Otherwise the text must
    // convert to a number from 1 to 65535.
    if (!portText.isNull()) {
        bool ok = false;
        port = portText.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return false;
    }
    // out is written only on success, so a failed parse leaves the caller's endpoint as it was.
    out.host = host;
    out.port = port;
    return true;
}

bool isPlainFileName(const QString &name)
{
    // Only the exact names "." and ".." are refused, so "a..b" is accepted. The separators of both
    // styles and the control characters are rejected by the loop below.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString ftpFileUrl(const FtpEndpoint &endpoint, const QString &remoteDir, const QString &sourceFile)
{
    if (endpoint.host.isEmpty() || !isHostName(endpoint.host) || !isPlainFileName(sourceFile))
        return QString();
    // A host containing a colon is an IPv6 literal and needs brackets in the URL.
    const QString host = endpoint.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(endpoint.host)
                                                                   : endpoint.host;
    const bool absolute = remoteDir.startsWith(QLatin1Char('/'));
    QString path;
    const QStringList segments = remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &segment : segments) {
        if (!isPlainFileName(segment))
            return QString();
        if (path.isEmpty() && absolute)
            path += QStringLiteral("%2F");
        path += encodeSegment(segment) + QLatin1Char('/');
    }
    // A remoteDir of "/" alone has no segments and becomes "%2F/", the root. An empty or relative
    // remoteDir with no segments adds nothing.
    if (segments.isEmpty() && absolute)
        path = QStringLiteral("%2F/");
    const QString url = QStringLiteral("ftp://%1:%2/").arg(host).arg(endpoint.port) + path;
    return url + encodeSegment(sourceFile);
}

bool FTPDosyaAl(const FtpSettings &ftp, const QString &remoteDir, const QString &sourceFile,
                const QString &destinationPath, QString *error, const FtpDownloadOptions &options)
{
    // Tells the catch block whether this call created a file that it must remove.
    bool created = false;
    try {
        FtpEndpoint endpoint;
        if (!FtpEndpoint::parse(ftp.host, endpoint)) {
            setError(error, QStringLiteral("FTP sunucusu adresi geçersiz: \"%1\"").arg(ftp.host));
            return false;
        }
        const QString url = ftpFileUrl(endpoint, remoteDir, sourceFile);
        if (url.isEmpty()) {
            setError(error, QStringLiteral("Geçersiz dosya ya da klasör adı: %1%2").arg(remoteDir, sourceFile));
            return false;
        }
        if (!curlReady()) {
            setError(error, QStringLiteral("FTP istemcisi başlatılamadı."));
            return false;
        }
        std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
        if (!curl) {
            setError(error, QStringLiteral("FTP istemcisi başlatılamadı."));
            return false;
        }

        // NewOnly creates the file exclusively: an existing file (or link) is left alone.
        QFile file(destinationPath);
        // The existence test comes first so that an existing path gets its own message. NewOnly
        // then also refuses a file that appears between the test and the open.
        if (file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            setError(error, file.exists()
                                ? QStringLiteral("Hedef dosya zaten var, üzerine yazılmadı: %1").arg(destinationPath)
                                : QStringLiteral("Hedef dosya açılamadı: %1 (%2)").arg(destinationPath, file.errorString()));
            return false;
        }
        created = true;

        Sink sink;
        sink.file = &file;
        sink.maxBytes = options.maxBytes;
        char detail[CURL_ERROR_SIZE] = {};
        // The option strings are held in named byte arrays that stay alive until after
        // curl_easy_perform.
        const QByteArray urlBytes = url.toUtf8();
        const QByteArray user = ftp.user.toUtf8();
        const QByteArray password = ftp.password.toUtf8();
        CURL *h = curl.get();
        curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
        // Limits the handle to the ftp scheme, whatever the URL says.
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        // Credentials travel as options, never inside the URL, so no message can echo them.
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_FTPPORT, static_cast<const char *>(nullptr)); // passive
        curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
        curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);                           // binary (TYPE I)
        curl_easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0));
        // Changes into each path level in turn, matching the per-segment URL that ftpFileUrl
        // builds.
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(options.connectTimeoutSeconds));
        // Each server reply may take three times the connect timeout, which is 30 seconds with the
        // default of 10.
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(options.connectTimeoutSeconds * 3));
        curl_easy_setopt(h, CURLOPT_TIMEOUT, long(options.totalTimeoutSeconds));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, long(options.lowSpeedBytesPerSecond));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(options.lowSpeedSeconds));
        // With a limit set, curl can refuse early from an announced size. writeToFile still counts
        // the bytes for transfers whose size is not announced.
        if (options.maxBytes > 0)
            curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToFile);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

        const CURLcode result = curl_easy_perform(h);
        // Success needs curl's result, then the flush, then the fsync. The && chain skips the
        // later steps after the first failure.
        bool ok = result == CURLE_OK && file.flush();
        // On disk before anyone renames or runs it.
        ok = ok && ::fsync(file.handle()) == 0;
        file.close();
        if (!ok) {
            QString reason = result == CURLE_OK
                                 ? QStringLiteral("İndirilen dosya diske yazılamadı: %1").arg(sourceFile)
                                 : describeFailure(result, detail, sink, endpoint, remoteDir, sourceFile, options);
            // curl never sees the password in the URL; this only guards against surprises.
            if (ftp.password.size() >= 4)
                reason.replace(ftp.password, QStringLiteral("********"));
            // Deletes the file this call created, so nothing is left at destinationPath after a
            // failed transfer.
            file.remove();
            setError(error, reason);
            return false;
        }
        return true;
    } catch (...) {
        // Only allocation can throw here; the caller gets false like any other failure.
        if (created)
            QFile::remove(destinationPath);
        setError(error, QStringLiteral("Dosya indirilemedi: beklenmeyen hata."));
        return false;
    }
}
