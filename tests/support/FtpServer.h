#pragma once

#include "db/Config.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A local FTP server for tests: pyftpdlib on 127.0.0.1 on a free port, one account,
// serving a temporary folder (or a given one). Stopped when the object goes.
class FtpServer {
public:
    struct Options {
        QString user = QStringLiteral("guncelleme");
        // Characters that would break a URL carrying credentials.
        QString password = QStringLiteral("Pa:ss@w/rd#12");
        bool writable = false; // uploads, renames and deletes allowed
        QString root;          // empty: a fresh temporary folder
    };

    FtpServer() : FtpServer(Options{}) {}
    explicit FtpServer(const Options &options);
    ~FtpServer();
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    // Starts the server and waits for its port; false with *error when it does not come up.
    bool start(QString *error = nullptr);
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    const QString &user() const { return m_options.user; }
    const QString &password() const { return m_options.password; }
    const QString &root() const { return m_root; }
    // What the client's configuration would hold for this server ("127.0.0.1:PORT").
    FtpSettings settings() const;

    // Puts a file into the served folder (relative path, folders created); false on failure.
    bool put(const QString &relativePath, const QByteArray &bytes) const;
    // A served file's bytes (empty when missing).
    QByteArray fileBytes(const QString &relativePath) const;
    // The server's log so far (commands and replies), for failure messages.
    QString log() const;

    static QString python() { return QStringLiteral("/usr/bin/python3"); }

private:
    Options m_options;
    QTemporaryDir m_work;
    QString m_root;
    QProcess m_process;
    int m_port = 0;
};
