#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Deployment values: where the central database, the update server and the SMS gateway
// are, and the accounts for them. They come from a configuration file and the
// environment, never from the code. Nothing here is ever logged with its secrets.
struct DbSettings {
    QString host;                         // one address, or a cluster's nodes: "a, b:3307, [::1]:3308"
    int port = 3306;                      // for every address without its own
    // Whose node to go to among several (NodeChoice): the signed-in building's id; 0 for the
    // sign-in account. Never read from the configuration.
    int building = 0;
    QString socket;                       // a unix socket instead of host:port, when set
    QString user;
    QString password;
    QString database = QStringLiteral("system");
    int connectTimeoutSeconds = 10;
    // How long one read or write may wait for the server (the client library tries three
    // times): a frozen server or cluster node ends the statement instead of the screen.
    int readTimeoutSeconds = 60;
    // The same for a long report (LongRead): years of a large building may take minutes.
    int reportReadTimeoutSeconds = 600;
    // TLS to a central server: with a CA file the server's certificate and host name are
    // verified; a client certificate and key only when the server asks for one.
    QString sslCa;
    QString sslCert;
    QString sslKey;
};

struct FtpSettings {
    QString host;
    QString user;
    QString password;
};

struct VendorSettings {
    QString email;
    QString web;
};

// The key that checks the signatures of update files. Local only: the shared database must
// never be able to choose it.
struct UpdateSettings {
    QString publicKey; // an absolute path to a PEM file, or the key's base64 text
};

struct AppConfig {
    DbSettings db;
    FtpSettings ftp;
    VendorSettings vendor;
    UpdateSettings update;

    // The user's own file: $PELKORAN_CONFIG, else pelkoran.ini in the user's configuration folder.
    static QString defaultPath(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    // The machine-wide file an installed package reads first: $PELKORAN_SYSTEM_CONFIG, else
    // /etc/q4t-pelkoran/pelkoran.ini.
    static QString systemPath(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

    // Reads the files in order, each key of a later file replacing the same key of an earlier
    // one (a missing file gives nothing), then applies the PELKORAN_* environment overrides.
    // A file that exists but cannot be read is an error.
    static AppConfig load(const QStringList &paths, const QProcessEnvironment &env, QString *error = nullptr);
    static AppConfig load(const QString &path, const QProcessEnvironment &env, QString *error = nullptr);
    // The machine-wide file, then the user's file, then the environment.
    static AppConfig load(QString *error = nullptr);

    // Writes the file readable by its owner only (0600), atomically.
    bool save(const QString &path, QString *error = nullptr) const;

    // Safe to print: every password is masked.
    QString describe() const;
};

// The tiny INI dialect of the configuration file: "[section]", "key = value", "#" or ";"
// comments. Values are taken verbatim after the first '=' (trimmed), so a password may
// hold any character but a line break. Shared by the program and the shell scripts.
namespace ConfigFile {
using Sections = QMap<QString, QMap<QString, QString>>;
bool read(const QString &path, Sections &out, QString *error);
QString write(const Sections &sections);
}
