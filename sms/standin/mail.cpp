// A stand-in for an SMTP server, for tests and for trying the mail page without an account.
// It listens on 127.0.0.1 and writes every message it is given to a folder, one file each
// (0001.eml, ...), the envelope first as "X-Envelope-From:" and "X-Envelope-To:" lines. It
// offers no TLS (the sender allows plain SMTP to loopback only when told to) and takes any
// sign-in. Faults come from a control file (JSON) read afresh for every message:
//   {"mode": "", "reject": ["a@b.c"]}
//   reject    these recipients get "550" at RCPT
//   drop      the message is recorded and the connection closed without a reply to it
//   tempfail  the message is answered "451" and not recorded
//   refuse    the message is answered "554" and not recorded
//   closed    every connection is closed before the greeting

#include "sms/standin/QuitOnInputEnd.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <unistd.h>

namespace {

// State of one SMTP connection: bytes received but not yet consumed, whether a message body is
// being read, the envelope, and the body of the last message.
struct Session {
    QByteArray buffer;
    bool inData = false;
    int authLines = 0;   // sign-in answers still to read
    QByteArray from;
    QList<QByteArray> to;
    QByteArray data;
};

class MailStandIn : public QObject {
public:
    MailStandIn(QString dir, QString control) : m_dir(std::move(dir)), m_control(std::move(control))
    {
        // The mode is read for each new connection; "closed" aborts the socket before any
        // greeting, so the client sees the connection end without a reply.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                if (mode() == QLatin1String("closed")) {
                    socket->abort();
                    socket->deleteLater();
                    continue;
                }
                m_sessions.insert(socket, Session{});
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                // Dropping the session on disconnect keeps m_sessions from holding deleted
                // sockets.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_sessions.remove(socket);
                    socket->deleteLater();
                });
                socket->write("220 pelkoran-mail-standin ESMTP\r\n");
            }
        });
    }
    // Loopback only; with port 0 the system picks a free port, which port() then reports.
    bool listen(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return m_server.serverPort(); }

private:
    // Read afresh on each call; with no path, an unreadable file or invalid JSON the result is an
    // empty object, so mode is empty and no recipient is rejected.
    QJsonObject control() const
    {
        QFile file(m_control);
        if (m_control.isEmpty() || !file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    QString mode() const { return control().value(QStringLiteral("mode")).toString(); }

    // Bytes pile up in the session buffer until a full line or a full message body is there, so a
    // command split over several reads is still handled once.
    void serve(QTcpSocket *socket)
    {
        Session &s = m_sessions[socket];
        s.buffer += socket->readAll();
        for (;;) {
            if (s.inData) {
                // A body of nothing starts with the terminator itself. Otherwise, for a buffer
                // "Hi\r\n.\r\nQUIT\r\n", end is 2, data becomes "Hi\r\n" and 7 bytes are removed,
                // leaving "QUIT\r\n".
                const qsizetype end = s.buffer.startsWith(".\r\n") ? 0 : s.buffer.indexOf("\r\n.\r\n");
                if (end < 0)
                    return;
                s.data = end == 0 ? QByteArray() : s.buffer.left(end + 2);
                s.buffer.remove(0, end == 0 ? 3 : end + 5);
                s.inData = false;
                // finish returns false only after aborting the socket, so nothing more may be read
                // from it.
                if (!finish(socket, s))
                    return;
                continue;
            }
            const qsizetype eol = s.buffer.indexOf("\r\n");
            if (eol < 0)
                return;
            const QByteArray line = s.buffer.left(eol);
            s.buffer.remove(0, eol + 2);
            command(socket, s, line);
            // After QUIT or an abort the socket is no longer connected, and any pipelined lines
            // left in the buffer are not answered.
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
        }
    }

    void command(QTcpSocket *socket, Session &s, const QByteArray &line)
    {
        // Commands are matched on their first four characters in upper case, so arguments after
        // them do not matter.
        const QByteArray verb = line.left(4).toUpper();
        // While sign-in answers are due, every line counts as one whatever it holds; the last of
        // them gets 235.
        if (s.authLines > 0) {
            // Any user and password are taken.
            socket->write(--s.authLines > 0 ? "334 UGFzc3dvcmQ6\r\n" : "235 2.7.0 Kabul\r\n");
            return;
        }
        if (verb == "EHLO") {
            socket->write("250-pelkoran-mail-standin\r\n250-8BITMIME\r\n250-SIZE 50000000\r\n250 AUTH PLAIN LOGIN\r\n");
        } else if (verb == "HELO" || verb == "NOOP") {
            socket->write("250 OK\r\n");
        } else if (verb == "AUTH") {
            // More than two words means the client sent its first answer with AUTH: LOGIN then
            // needs one more line, PLAIN none. Without one, LOGIN needs two lines and PLAIN one.
            const QList<QByteArray> words = line.simplified().split(' ');
            const bool login = words.value(1).toUpper() == "LOGIN";
            if (words.size() > 2) {
                s.authLines = login ? 1 : 0;
                socket->write(login ? "334 UGFzc3dvcmQ6\r\n" : "235 2.7.0 Kabul\r\n");
            } else {
                s.authLines = login ? 2 : 1;
                socket->write(login ? "334 VXNlcm5hbWU6\r\n" : "334 \r\n");
            }
        } else if (verb == "MAIL") {
            // MAIL starts a new envelope, so recipients of an earlier message are forgotten.
            s.from = address(line);
            s.to.clear();
            socket->write("250 2.1.0 OK\r\n");
        } else if (verb == "RCPT") {
            const QByteArray to = address(line);
            // The reject list is re-read for every RCPT and matched exactly against the address
            // between the angle brackets.
            const QJsonArray reject = control().value(QStringLiteral("reject")).toArray();
            if (reject.contains(QString::fromUtf8(to))) {
                socket->write("550 5.1.1 Boyle bir posta kutusu yok\r\n");
            } else {
                s.to << to;
                socket->write("250 2.1.5 OK\r\n");
            }
        } else if (verb == "DATA") {
            // If every recipient was rejected, DATA is refused and the body is never read.
            if (s.to.isEmpty()) {
                socket->write("554 5.5.1 Alici yok\r\n");
            } else {
                s.inData = true;
                socket->write("354 Iletiyi gonderin\r\n");
            }
        } else if (verb == "RSET") {
            s.from.clear();
            s.to.clear();
            socket->write("250 OK\r\n");
        } else if (verb == "QUIT") {
            socket->write("221 2.0.0 Hosca kalin\r\n");
            socket->disconnectFromHost();
        } else {
            // Any other command, STARTTLS included, gets 502, so no connection is ever upgraded to
            // TLS.
            socket->write("502 5.5.2 Bilinmeyen komut\r\n");
        }
    }

    // One message read: recorded and answered as the control file says.
    bool finish(QTcpSocket *socket, Session &s)
    {
        // The mode is read once for each message; tempfail and refuse answer without writing a
        // file or raising the count.
        const QString m = mode();
        if (m == QLatin1String("tempfail")) {
            socket->write("451 4.3.0 Daha sonra deneyin\r\n");
            return true;
        }
        if (m == QLatin1String("refuse")) {
            socket->write("554 5.7.1 Ileti reddedildi\r\n");
            return true;
        }
        // Lines that began with a dot were sent with one more.
        QByteArray body;
        // Splitting on '\n' leaves each '\r' in place and adds one '\n' too many at the end, which
        // chop removes: "a\r\n..b\r\n" becomes "a\r\n.b\r\n".
        for (const QByteArray &l : s.data.split('\n'))
            body += (l.startsWith("..") ? l.mid(1) : l) + '\n';
        body.chop(1);
        // One X-Envelope-To line for each recipient that RCPT accepted, in the order given.
        QByteArray envelope = "X-Envelope-From: " + s.from + "\r\n";
        for (const QByteArray &to : std::as_const(s.to))
            envelope += "X-Envelope-To: " + to + "\r\n";
        QDir().mkpath(m_dir);
        // The count is raised before the name is built, so the first file is 0001.eml; it runs
        // across all connections of the process, and the width of 4 is only a minimum.
        QFile file(QDir(m_dir).filePath(QStringLiteral("%1.eml").arg(++m_count, 4, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write(envelope + body);
        file.close();
        // In drop mode the message is already on disk when the connection is cut, so a test can
        // check that it got through although the client had no reply.
        if (m == QLatin1String("drop")) {
            socket->abort();
            return false;
        }
        socket->write("250 2.0.0 Kuyruga alindi " + QByteArray::number(m_count) + "\r\n");
        return true;
    }

    static QByteArray address(const QByteArray &line)
    {
        const qsizetype open = line.indexOf('<');
        const qsizetype close = line.indexOf('>', open);
        return open >= 0 && close > open ? line.mid(open + 1, close - open - 1) : QByteArray();
    }

    QString m_dir;
    QString m_control;
    QTcpServer m_server;
    QHash<QTcpSocket *, Session> m_sessions;
    // Number of messages written so far, used for both the file names and the 250 reply.
    int m_count = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("SMTP stand-in"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("Folder the messages are written to."),
                                 QStringLiteral("path"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("JSON file with faults."),
                                     QStringLiteral("path"));
    const QCommandLineOption watchInput(QStringLiteral("exit-on-eof"),
                                        QStringLiteral("Quit when standard input closes (the starting program ended)."));
    parser.addOptions({port, dir, control, watchInput});
    parser.process(app);
    // The folder is the only required option; its absence exits with 2, a failure to listen with
    // 1.
    if (!parser.isSet(dir)) {
        QTextStream(stderr) << "--dir is required\n";
        return 2;
    }
    MailStandIn standIn(parser.value(dir), parser.value(control));
    if (!standIn.listen(quint16(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "cannot listen\n";
        return 1;
    }
    if (parser.isSet(watchInput))
        quitWhenInputCloses(app);
    // A caller that passed port 0 learns the chosen port from this line on standard output.
    QTextStream(stdout) << "listening on 127.0.0.1:" << standIn.port() << Qt::endl;
    return app.exec();
}
