/*
 * Runs pyftpdlib under the system python3 as a child process, serving a folder on 127.0.0.1. The
 * process writes its output to a log file in a temporary work folder. start must succeed before
 * port and settings mean anything: it polls that log until the server reports the port it bound,
 * and until then the port stays 0. put and fileBytes work on the served folder on disk, not over
 * FTP. The destructor stops the process.
 */
#include "support/FtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Without a given root, files are served from a 'root' folder inside the work folder. A given root
// is used as it is and never removed here.
FtpServer::FtpServer(const Options &options) : m_options(options)
{
    m_root = options.root.isEmpty() ? m_work.filePath(QStringLiteral("root")) : options.root;
}

// Asks the server to stop and waits up to 5 s, then kills it and waits again.
FtpServer::~FtpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

bool FtpServer::start(QString *error)
{
    auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_work.isValid())
        return failWith(QStringLiteral("no temporary folder"));
    if (!QDir().mkpath(m_root))
        return failWith(QStringLiteral("cannot create %1").arg(m_root));

    // The log goes to a file: a pipe nobody reads while a test blocks in a transfer
    // would fill up and stall the server.
    const QString logPath = m_work.filePath(QStringLiteral("ftp.log"));
    m_process.setStandardOutputFile(logPath);
    m_process.setStandardErrorFile(logPath, QIODevice::Append);
    // Port 0 lets the server choose its port, which is why it is read back from the log. -r limits
    // passive data connections to ports 60000–60100.
    QStringList args{QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), host(),
                     QStringLiteral("-p"), QStringLiteral("0"), QStringLiteral("-u"), m_options.user,
                     QStringLiteral("-P"), m_options.password, QStringLiteral("-d"), m_root,
                     QStringLiteral("-r"), QStringLiteral("60000-60100")};
    if (m_options.writable)
        args << QStringLiteral("-w");
    m_process.start(python(), args);
    if (!m_process.waitForStarted(10000))
        return failWith(QStringLiteral("%1 did not start: %2").arg(python(), m_process.errorString()));

    static const QRegularExpression ready(QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
    // Checks the log about every 50 ms for up to 15 s. waitForFinished acts as a sleep that also
    // returns as soon as the process ends. An ended process stops the wait at once and puts its
    // log in the error.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        const auto match = ready.match(log());
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
        if (m_process.state() == QProcess::NotRunning)
            break;
        m_process.waitForFinished(50);
    }
    return failWith(QStringLiteral("pyftpdlib did not report its port:\n%1").arg(log()));
}

FtpSettings FtpServer::settings() const
{
    FtpSettings s;
    s.host = QStringLiteral("%1:%2").arg(host()).arg(m_port);
    s.user = m_options.user;
    s.password = m_options.password;
    return s;
}

bool FtpServer::put(const QString &relativePath, const QByteArray &bytes) const
{
    const QString path = QDir(m_root).filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // A short write counts as failure, the same as a file that cannot be opened.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray FtpServer::fileBytes(const QString &relativePath) const
{
    QFile file(QDir(m_root).filePath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FtpServer::log() const
{
    QFile file(m_work.filePath(QStringLiteral("ftp.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
