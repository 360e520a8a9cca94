#include "SmsGatewayStandIn.h"

#include "StandInProcess.h"

#include "sms/standin/XmlElement.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtTest>

QString SmsGatewayStandIn::Request::element(const QString &name) const
{
    return xmlElement(xml, name);
}

SmsGatewayStandIn::SmsGatewayStandIn() = default;

SmsGatewayStandIn::~SmsGatewayStandIn()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString SmsGatewayStandIn::program()
{
    return QStringLiteral(PELKORAN_SMS_STANDIN);
}

bool SmsGatewayStandIn::start(QString *error)
{
    writeControl();
    // Port 0 asks for a free port. m_port is the one startStandIn reports back, and 0 means the
    // start failed.
    m_port = startStandIn(m_process, program(),
                          {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control"),
                           m_dir.filePath(QStringLiteral("control.json")), QStringLiteral("--record"),
                           m_dir.filePath(QStringLiteral("requests.jsonl")), QStringLiteral("--exit-on-eof")},
                          error);
    return m_port != 0;
}

SmsSettings SmsGatewayStandIn::settings() const
{
    SmsSettings s;
    s.url = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    s.user = QStringLiteral("850123456789");
    s.password = QStringLiteral("Gz7&k<9x");
    s.sender = QStringLiteral("8501234567");
    return s;
}

void SmsGatewayStandIn::setReply(const QString &reply, int status)
{
    m_reply = reply;
    m_status = status;
    writeControl();
}

void SmsGatewayStandIn::setReplyFor(const QString &phone, const QString &reply)
{
    m_byPhone.insert(phone, reply);
    writeControl();
}

void SmsGatewayStandIn::resetReplies()
{
    m_byPhone.clear();
    m_mode.clear();
    m_seconds = 0;
    // setReply performs the single write, so the file carries the cleared per-phone replies, mode
    // and seconds together with the default reply.
    setReply(QStringLiteral("1 OK"));
}

void SmsGatewayStandIn::setFault(const QString &mode, int seconds)
{
    m_mode = mode;
    m_seconds = seconds;
    writeControl();
}

void SmsGatewayStandIn::goDown(int seconds)
{
    m_mode = QStringLiteral("down");
    m_seconds = seconds;
    // m_seq changes on every goDown and nowhere else, so two successive goDown calls with equal
    // seconds still write different files.
    ++m_seq;
    writeControl();
    // Down once the stand-in has seen it (it looks every 50 ms).
    QTest::qWait(200);
    // The mode goes back to empty after the wait, so later writes from setReply or setReplyFor do
    // not send down again.
    m_mode.clear();
    writeControl();
}

void SmsGatewayStandIn::writeControl()
{
    QJsonObject byPhone;
    for (auto it = m_byPhone.cbegin(); it != m_byPhone.cend(); ++it)
        byPhone[it.key()] = it.value();
    QJsonObject control{{QStringLiteral("reply"), m_reply},
                        {QStringLiteral("status"), m_status},
                        {QStringLiteral("byPhone"), byPhone},
                        {QStringLiteral("mode"), m_mode},
                        {QStringLiteral("seconds"), m_seconds},
                        {QStringLiteral("seq"), m_seq}};
    // Replaced whole, so the stand-in never reads half a file.
    QSaveFile file(m_dir.filePath(QStringLiteral("control.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(control).toJson());
        file.commit();
    }
}

QList<SmsGatewayStandIn::Request> SmsGatewayStandIn::requests() const
{
    QList<Request> list;
    QFile file(m_dir.filePath(QStringLiteral("requests.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // A line that is not valid JSON yields an empty object, so it becomes a Request with every
        // field empty instead of stopping the read.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QJsonObject headers = o.value(QStringLiteral("headers")).toObject();
        Request r;
        r.method = o.value(QStringLiteral("method")).toString();
        r.path = o.value(QStringLiteral("path")).toString();
        r.accept = headers.value(QStringLiteral("accept")).toString();
        r.contentType = headers.value(QStringLiteral("content-type")).toString();
        r.body = o.value(QStringLiteral("body")).toString().toLatin1();
        r.reply = o.value(QStringLiteral("reply")).toString();
        if (r.body.startsWith("data=")) {
            QByteArray value = r.body.mid(5);
            // Pluses become spaces before percent-decoding, so data=%3Ca%3E+b gives "<a> b" while
            // a literal plus, sent as %2B, survives as "+".
            value.replace('+', ' ');
            r.xml = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        }
        list << r;
    }
    return list;
}

void SmsGatewayStandIn::clearRequests()
{
    QFile::remove(m_dir.filePath(QStringLiteral("requests.jsonl")));
}

QString SmsGatewayStandIn::lastSignUpCode() const
{
    // The beforeReading hook runs before the record is read, so a test can first make sure the
    // request it waits for has been recorded.
    if (beforeReading)
        beforeReading();
    const QList<Request> all = requests();
    if (all.isEmpty())
        return QString();
    // Only the last recorded request is searched: its mesaj element holding "...: 123456\r" gives
    // "123456", and anything else gives an empty string.
    static const QRegularExpression code(QStringLiteral(": (\\d{6})\r"));
    const auto m = code.match(all.last().element(QStringLiteral("mesaj")));
    return m.hasMatch() ? m.captured(1) : QString();
}

void GatewayTestCase::initTestCase()
{
    QString error;
    // A failed start stops the whole test program, with the reason startStandIn gave.
    QVERIFY2(gateway.start(&error), qPrintable(error));
}

void GatewayTestCase::init()
{
    // Each test starts with an empty record and the default reply, whatever the previous test left
    // behind.
    gateway.clearRequests();
    gateway.resetReplies();
}
