#include "MailStandIn.h"

#include "StandInProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Header block and body of one entity; the header's lines unfolded.
void split(const QByteArray &entity, QMap<QByteArray, QByteArray> &headers, QList<QByteArray> *names, QByteArray &body)
{
    // The header ends at the first blank line. Without one, the whole entity is taken as header
    // and the body is empty. Folded lines (CRLF then space or tab) are joined with a space before
    // splitting. Names are trimmed and lowercased. A repeated name keeps its last value in the
    // map, while names records each occurrence.
    qsizetype end = entity.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? entity : entity.left(end);
    body = end < 0 ? QByteArray() : entity.mid(end + 4);
    QByteArray unfolded = head;
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray &line : unfolded.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        const qsizetype colon = l.indexOf(':');
        // Skips lines with no colon, or with one at the very start.
        if (colon <= 0)
            continue;
        const QByteArray name = l.left(colon).trimmed().toLower();
        headers.insert(name, l.mid(colon + 1).trimmed());
        if (names)
            names->append(name);
    }
}

// Finds name=value or name="value" anywhere in a header value, ignoring case and stopping at a
// quote or semicolon. 'boundary="abc"; x=1' gives abc, and a missing parameter gives an empty
// array.
QByteArray parameter(const QByteArray &value, const QByteArray &name)
{
    const QRegularExpression re(QStringLiteral("%1=\"?([^\";]+)\"?").arg(QString::fromLatin1(name)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(QString::fromLatin1(value)).captured(1).toLatin1();
}

// Only base64 is decoded, after its CRLFs are removed. Any other transfer encoding is returned
// raw.
QByteArray decodeBody(const QMap<QByteArray, QByteArray> &headers, const QByteArray &body)
{
    const QByteArray encoding = headers.value("content-transfer-encoding").toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(QByteArray(body).replace("\r\n", ""));
    return body;
}

} // namespace

// Decodes encoded words: B as base64, and Q with '_' as space and '=XX' as a hex byte through
// percent decoding. The bytes are always read as UTF-8, whatever charset is named. Whitespace
// between two adjacent words is dropped, so '=?utf-8?Q?Ay_1?= =?utf-8?Q?x?=' gives 'Ay 1x'. Text
// before the first word and after the last is kept.
QString MailStandIn::decodeWords(const QByteArray &value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype at = 0;
    bool lastWasWord = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).toUpper() == QLatin1String("B"))
            bytes = QByteArray::fromBase64(bytes);
        else
            bytes = QByteArray::fromPercentEncoding(bytes.replace('_', ' ').replace('=', '%'));
        out += QString::fromUtf8(bytes);
        at = m.capturedEnd();
        lastWasWord = true;
    }
    out += text.mid(at);
    return out;
}

MailStandIn::Recorded MailStandIn::parse(const QByteArray &raw)
{
    Recorded r;
    r.raw = raw;
    QByteArray body;
    QMap<QByteArray, QByteArray> all;
    QList<QByteArray> names;
    split(raw, all, &names, body);
    // X-Envelope-To values are read from the raw, unfolded top header. The x-envelope-* names are
    // then kept out of headerNames. If there is no blank line, left(-1) scans the whole message.
    for (const QByteArray &line : raw.left(raw.indexOf("\r\n\r\n")).split('\n'))
        if (line.startsWith("X-Envelope-To: "))
            r.envelopeTo << QString::fromLatin1(line.mid(15).trimmed());
    for (const QByteArray &n : names)
        if (!n.startsWith("x-envelope-"))
            r.headerNames << n;
    r.headers = all;
    const QByteArray boundary = parameter(all.value("content-type"), "boundary");
    // Without a boundary the message has one part, its whole decoded body, with no file name.
    if (boundary.isEmpty()) {
        r.parts.append({all, decodeBody(all, body), QString()});
        return r;
    }
    const QList<QByteArray> pieces = body.split('\n');
    QByteArray current;
    bool inside = false;
    // A part gets the lines collected since the last delimiter. Its leading CRLF is dropped, and
    // so is the CRLF just before the next delimiter, so the body ends where the delimiter line
    // starts.
    auto finish = [&] {
        if (!inside)
            return;
        Part p;
        QByteArray partBody;
        split(current.startsWith("\r\n") ? current.mid(2) : current, p.headers, nullptr, partBody);
        if (partBody.endsWith("\r\n"))
            partBody.chop(2);
        p.bytes = decodeBody(p.headers, partBody);
        p.fileName = QString::fromLatin1(parameter(p.headers.value("content-disposition"), "filename"));
        r.parts.append(p);
    };
    for (const QByteArray &line : pieces) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        // Text before the first delimiter is never collected. A closing '--boundary--' sets inside
        // to false, so the epilogue after it is ignored.
        if (l == "--" + boundary || l == "--" + boundary + "--") {
            finish();
            current.clear();
            inside = l == "--" + boundary;
            continue;
        }
        if (inside)
            current += line + '\n';
    }
    return r;
}

// The name is lowercased to match how split stores headers, so "Subject" finds "subject". A
// missing header gives an empty string.
QString MailStandIn::Recorded::header(const char *name) const
{
    return decodeWords(headers.value(QByteArray(name).toLower()));
}

// Returns the first text/plain part read as UTF-8. In a single-part message this is the message's
// own body.
QString MailStandIn::Recorded::text() const
{
    for (const Part &p : parts)
        if (p.headers.value("content-type").startsWith("text/plain"))
            return QString::fromUtf8(p.bytes);
    return QString();
}

// Points into parts, so it stays valid only while this Recorded lives and parts is unchanged.
const MailStandIn::Part *MailStandIn::Recorded::attachment() const
{
    for (const Part &p : parts)
        if (!p.fileName.isEmpty())
            return &p;
    return nullptr;
}

MailStandIn::MailStandIn() = default;

// Kills the helper with no stop request and waits up to 3 s.
MailStandIn::~MailStandIn()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

// The control file exists with an empty mode and no rejections before the helper starts. The port
// comes from startStandIn, and 0 means the start failed.
bool MailStandIn::start(QString *error)
{
    setMode(QString());
    m_port = startStandIn(m_process, QStringLiteral(PELKORAN_MAIL_STANDIN),
                          {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dir"),
                           m_dir.filePath(QStringLiteral("mail")), QStringLiteral("--control"),
                           m_dir.filePath(QStringLiteral("control.json")), QStringLiteral("--exit-on-eof")},
                          error);
    return m_port != 0;
}

MailSettings MailStandIn::settings() const
{
    MailSettings s;
    s.url = QStringLiteral("smtp://127.0.0.1:%1").arg(m_port);
    s.user = QStringLiteral("bildirim@pelkoran.example");
    s.password = QStringLiteral("Gz7&k<9x");
    s.from = QStringLiteral("bildirim@pelkoran.example");
    s.unsubscribe = QStringLiteral("mailto:abonelik@pelkoran.example?subject=HAYIR");
    s.requireTls = false;
    s.timeoutMs = 3000;
    s.connectTimeoutMs = 1500;
    return s;
}

// Rewrites the whole file each call, because WriteOnly truncates. So a call without a reject list
// clears earlier rejections. If the file cannot be opened, the test run aborts.
void MailStandIn::setMode(const QString &mode, const QStringList &reject)
{
    QFile f(m_dir.filePath(QStringLiteral("control.json")));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the mail stand-in's control file");
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("mode"), mode},
                                      {QStringLiteral("reject"), QJsonArray::fromStringList(reject)}})
                .toJson());
}

// Reads the .eml files in file-name order. Unreadable files are skipped, and a missing folder
// gives an empty list.
QList<MailStandIn::Recorded> MailStandIn::messages() const
{
    QList<Recorded> out;
    const QDir dir(m_dir.filePath(QStringLiteral("mail")));
    for (const QString &name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out << parse(f.readAll());
    }
    return out;
}

// Deletes the whole mail folder, so messages returns nothing until new files are written there.
void MailStandIn::clear()
{
    QDir(m_dir.filePath(QStringLiteral("mail"))).removeRecursively();
}
