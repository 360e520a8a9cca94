#pragma once

#include "sms/MailClient.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The SMTP stand-in (pelkoran-mail-standin) on a free loopback port, for tests: every message
// it is given is read back as the recipient's program would read it.
class MailStandIn {
public:
    struct Part {
        QMap<QByteArray, QByteArray> headers; // lower-case names, unfolded raw values
        QByteArray bytes;                     // after the transfer encoding
        QString fileName;
    };
    struct Recorded {
        QByteArray raw;
        QStringList envelopeTo;
        QMap<QByteArray, QByteArray> headers;   // the message's own, lower-case names, unfolded
        QList<QByteArray> headerNames;          // in order, as they came
        QList<Part> parts;
        // A header with its encoded words decoded.
        QString header(const char *name) const;
        QString text() const;             // the first text part
        const Part *attachment() const;   // the first part with a file name
    };

    MailStandIn();
    ~MailStandIn();
    MailStandIn(const MailStandIn &) = delete;
    MailStandIn &operator=(const MailStandIn &) = delete;

    bool start(QString *error = nullptr);
    int port() const { return m_port; }
    // The service's account pointed at the stand-in (plain SMTP on loopback).
    MailSettings settings() const;
    // "", "drop", "tempfail", "refuse" or "closed"; addresses refused at RCPT.
    void setMode(const QString &mode, const QStringList &reject = {});
    QList<Recorded> messages() const;
    void clear();

    // RFC 2047 words decoded (UTF-8, B or Q), blanks between adjacent words dropped.
    static QString decodeWords(const QByteArray &value);
    static Recorded parse(const QByteArray &raw);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
