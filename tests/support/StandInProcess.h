#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Starts a stand-in that prints "listening on 127.0.0.1:PORT" once it listens; returns the
// port, or 0 with *error set when it did not start within ten seconds.
inline int startStandIn(QProcess &process, const QString &program, const QStringList &arguments, QString *error)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray out;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        out += process.readAllStandardOutput();
        const auto m = listening.match(QString::fromLatin1(out));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    if (error)
        *error = QStringLiteral("%1 did not start: %2 %3")
                     .arg(program, QString::fromLocal8Bit(out), QString::fromLocal8Bit(process.readAllStandardError()));
    return 0;
}
