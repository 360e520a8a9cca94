// A stand-in for the SMS gateway, for tests and for trying the SMS page without an account.
// It listens on 127.0.0.1, answers every POST with a reply text, and appends each request
// to a record file as one JSON line. Replies come from a control file (JSON) read afresh
// for every request, so a test can change them between messages:
//   {"reply": "1 OK", "byPhone": {"(532)111-22-33": "2 Kredi yetersiz"}, "status": 200}
// The phone is taken from the request's <numaralar> element. Faults, as switches on the
// command line or in the control file ("mode", "seconds"):
//   stall    reads the request and answers nothing, closing after `seconds` (default never)
//   reset    reads the request and resets the connection
//   garbage  reads the request and answers bytes that are not HTTP
//   down     stops listening for `seconds` (refused connections), then listens again on the
//            same port; from the control file once per "seq" it carries
// A request that was read is recorded whatever the mode.

#include "sms/standin/QuitOnInputEnd.h"
#include "sms/standin/XmlElement.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Options {
    QString mode;
    int seconds = 0;
    QString reply = QStringLiteral("1 OK");
    QString controlPath;
    QString recordPath;
};

QString formValue(const QByteArray &body, const QByteArray &name)
{
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq >= 0 && pair.left(eq) == name) {
            QByteArray value = pair.mid(eq + 1);
            value.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        }
    }
    return QString();
}


class StandIn : public QObject {
public:
    explicit StandIn(Options options) : m_options(std::move(options))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    bool listen(quint16 port)
    {
        if (!m_server.listen(QHostAddress::LocalHost, port))
            return false;
        m_port = m_server.serverPort();
        // The control file is looked at between requests too, for "down".
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [this] { watchControl(); });
        watch->start(50);
        return true;
    }
    quint16 port() const { return m_port; }

    // Refused connections for a while, then the same port again.
    void goDown(int seconds)
    {
        m_server.close();
        QTimer::singleShot(seconds * 1000, this, [this] {
            if (!m_server.listen(QHostAddress::LocalHost, m_port))
                QTextStream(stderr) << "cannot listen again on " << m_port << Qt::endl;
        });
    }

private:
    QJsonObject control() const
    {
        QFile file(m_options.controlPath);
        if (m_options.controlPath.isEmpty() || !file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void watchControl()
    {
        const QJsonObject c = control();
        const int seq = c.value(QStringLiteral("seq")).toInt();
        if (seq == m_seenSeq)
            return;
        m_seenSeq = seq;
        if (c.value(QStringLiteral("mode")).toString() == QLatin1String("down"))
            goDown(c.value(QStringLiteral("seconds")).toInt());
    }

    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // One connection may carry many requests one after the other (keep-alive).
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            qsizetype length = 0;
            QJsonObject headers;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                headers[QString::fromLatin1(name)] = QString::fromLatin1(value);
                if (name == "content-length")
                    length = value.toLongLong();
            }
            if (buffer.size() < headEnd + 4 + length)
                return;
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            const QByteArray body = buffer.mid(headEnd + 4, length);
            buffer.remove(0, headEnd + 4 + length);
            answer(socket, QString::fromLatin1(requestLine.value(0)), QString::fromLatin1(requestLine.value(1)),
                   headers, body);
        }
    }

    void answer(QTcpSocket *socket, const QString &method, const QString &path, const QJsonObject &headers,
                const QByteArray &body)
    {
        const QString xml = formValue(body, "data");
        const QString phone = xmlElement(xml, QStringLiteral("numaralar"));

        QString reply = m_options.reply;
        QString mode = m_options.mode;
        int seconds = m_options.seconds;
        int status = 200;
        if (const QJsonObject c = control(); !c.isEmpty()) {
            if (c.contains(QStringLiteral("mode"))) {
                mode = c.value(QStringLiteral("mode")).toString();
                seconds = c.value(QStringLiteral("seconds")).toInt();
            }
            if (c.contains(QStringLiteral("reply")))
                reply = c.value(QStringLiteral("reply")).toString();
            const QJsonObject byPhone = c.value(QStringLiteral("byPhone")).toObject();
            if (byPhone.contains(phone))
                reply = byPhone.value(phone).toString();
            status = c.value(QStringLiteral("status")).toInt(200);
        }

        if (!m_options.recordPath.isEmpty()) {
            QFile record(m_options.recordPath);
            if (record.open(QIODevice::Append)) {
                QJsonObject r;
                r[QStringLiteral("method")] = method;
                r[QStringLiteral("path")] = path;
                r[QStringLiteral("headers")] = headers;
                r[QStringLiteral("body")] = QString::fromLatin1(body);
                r[QStringLiteral("reply")] = mode.isEmpty() || mode == QLatin1String("down") ? reply : mode;
                record.write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
            }
        }

        if (mode == QLatin1String("stall")) {
            if (seconds > 0)
                QTimer::singleShot(seconds * 1000, socket, [socket] { socket->abort(); });
            return;
        }
        if (mode == QLatin1String("reset")) {
            // A zero linger makes the close a reset, as a crashed or cut-off peer gives.
            const linger hard{1, 0};
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            socket->abort();
            return;
        }
        if (mode == QLatin1String("garbage")) {
            socket->write(QByteArray("\x01\x02 tamam degil\r\n\r\n"));
            socket->disconnectFromHost();
            return;
        }
        const QByteArray payload = reply.toUtf8();
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + (status < 400 ? " OK" : " Error") +
                              "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                              QByteArray::number(payload.size()) + "\r\n\r\n" + payload;
        socket->write(response);
    }

    Options m_options;
    QTcpServer m_server;
    quint16 m_port = 0;
    int m_seenSeq = 0;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("SMS gateway stand-in"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption reply(QStringLiteral("reply"), QStringLiteral("Default reply."), QStringLiteral("text"),
                                   QStringLiteral("1 OK"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("JSON file with replies."),
                                     QStringLiteral("path"));
    const QCommandLineOption record(QStringLiteral("record"), QStringLiteral("File the requests are appended to."),
                                    QStringLiteral("path"));
    const QCommandLineOption watchInput(QStringLiteral("exit-on-eof"),
                                        QStringLiteral("Quit when standard input closes (the starting program ended)."));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("Fault: stall, reset, garbage or down."),
                                  QStringLiteral("mode"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("How long a stall or an outage lasts."),
                                     QStringLiteral("seconds"), QStringLiteral("0"));
    parser.addOptions({port, reply, control, record, watchInput, mode, seconds});
    parser.process(app);

    Options options;
    options.reply = parser.value(reply);
    options.controlPath = parser.value(control);
    options.recordPath = parser.value(record);
    options.mode = parser.value(mode);
    options.seconds = parser.value(seconds).toInt();
    StandIn standIn(options);
    if (!standIn.listen(quint16(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "cannot listen\n";
        return 1;
    }
    if (parser.isSet(watchInput))
        quitWhenInputCloses(app);
    QTextStream out(stdout);
    out << "listening on 127.0.0.1:" << standIn.port() << Qt::endl;
    if (options.mode == QLatin1String("down"))
        standIn.goDown(options.seconds);
    return app.exec();
}
