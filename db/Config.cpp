/*
 * Loads AppConfig from INI files and PELKORAN_* environment variables, saves it back, and prints
 * it with passwords masked. ConfigFile::read parses one file into a map of sections, load merges
 * several such maps key by key, and then the forEachText and forEachInt tables copy each value
 * into its field, with an environment variable taking precedence. save walks the same tables the
 * other way, builds the sections, and hands ConfigFile::write's text to QSaveFile.
 */
#include "db/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Each configurable text value: its place in the file, its environment override and
// where it lands in AppConfig.
template <typename F>
void forEachText(AppConfig &c, F &&f)
{
    // Both load and save walk this table, so a key added here is read, overridden by its variable
    // and written alike.
    f("database", "host", "PELKORAN_DB_HOST", c.db.host);
    f("database", "socket", "PELKORAN_DB_SOCKET", c.db.socket);
    f("database", "user", "PELKORAN_DB_USER", c.db.user);
    f("database", "password", "PELKORAN_DB_PASSWORD", c.db.password);
    f("database", "name", "PELKORAN_DB_NAME", c.db.database);
    f("database", "ssl_ca", "PELKORAN_DB_SSL_CA", c.db.sslCa);
    f("database", "ssl_cert", "PELKORAN_DB_SSL_CERT", c.db.sslCert);
    f("database", "ssl_key", "PELKORAN_DB_SSL_KEY", c.db.sslKey);
    f("ftp", "host", "PELKORAN_FTP_HOST", c.ftp.host);
    f("ftp", "user", "PELKORAN_FTP_USER", c.ftp.user);
    f("ftp", "password", "PELKORAN_FTP_PASSWORD", c.ftp.password);
    f("vendor", "email", "PELKORAN_VENDOR_EMAIL", c.vendor.email);
    f("vendor", "web", "PELKORAN_VENDOR_WEB", c.vendor.web);
    f("update", "public_key", "PELKORAN_UPDATE_PUBLIC_KEY", c.update.publicKey);
}

template <typename F>
void forEachInt(AppConfig &c, F &&f)
{
    // Integers have their own table because load parses their text and keeps the built-in default
    // unless it yields a positive number.
    f("database", "port", "PELKORAN_DB_PORT", c.db.port);
    f("database", "connect_timeout", "PELKORAN_DB_CONNECT_TIMEOUT", c.db.connectTimeoutSeconds);
    f("database", "read_timeout", "PELKORAN_DB_READ_TIMEOUT", c.db.readTimeoutSeconds);
    f("database", "report_read_timeout", "PELKORAN_DB_REPORT_READ_TIMEOUT", c.db.reportReadTimeoutSeconds);
}

QString mask(const QString &secret)
{
    // Any non-empty secret gives the same stars, so not even its length shows.
    return secret.isEmpty() ? QStringLiteral("(boş)") : QStringLiteral("********");
}

} // namespace

// Keys before any section line land under the empty section name, and a repeated key keeps its
// last value. On a malformed line it returns false, but the pairs read before that line stay in
// out.
bool ConfigFile::read(const QString &path, Sections &out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("Yapılandırma dosyası okunamadı: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString section;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        // Comment markers count only at the start of a trimmed line; a '#' after '=' stays part of
        // the value.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[ ftp ]" gives "ftp": the brackets are cut, then the inner spaces are trimmed.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // -1 means there is no '=', and 0 means the key is empty (as in "=x"). With "a = b=c" the
        // key is "a" and the value is "b=c".
        if (eq <= 0) {
            if (error)
                *error = QStringLiteral("%1:%2: anahtar = değer bekleniyordu").arg(path).arg(lineNo);
            return false;
        }
        out[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return true;
}

// QMap iterates in key order, so sections and keys come out sorted alphabetically, not in table
// order.
QString ConfigFile::write(const Sections &sections)
{
    QString text;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        text += QStringLiteral("[%1]\n").arg(s.key());
        for (auto kv = s->cbegin(); kv != s->cend(); ++kv)
            text += QStringLiteral("%1 = %2\n").arg(kv.key(), kv.value());
        text += QLatin1Char('\n');
    }
    return text;
}

// PELKORAN_CONFIG wins. Otherwise, with XDG_CONFIG_HOME=/x, the result is
// /x/q4t-pelkoran/pelkoran.ini.
QString AppConfig::defaultPath(const QProcessEnvironment &env)
{
    const QString fromEnv = env.value(QStringLiteral("PELKORAN_CONFIG"));
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString base = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("q4t-pelkoran/pelkoran.ini"));
}

QString AppConfig::systemPath(const QProcessEnvironment &env)
{
    const QString fromEnv = env.value(QStringLiteral("PELKORAN_SYSTEM_CONFIG"));
    return fromEnv.isEmpty() ? QStringLiteral("/etc/q4t-pelkoran/pelkoran.ini") : fromEnv;
}

AppConfig AppConfig::load(const QString &path, const QProcessEnvironment &env, QString *error)
{
    return load(QStringList{path}, env, error);
}

// On an existing file that fails to parse, it returns the untouched defaults and not the values
// merged so far.
AppConfig AppConfig::load(const QStringList &paths, const QProcessEnvironment &env, QString *error)
{
    AppConfig config;
    ConfigFile::Sections sections;
    for (const QString &path : paths) {
        ConfigFile::Sections file;
        if (QFileInfo::exists(path) && !ConfigFile::read(path, file, error))
            return config;
        for (auto s = file.cbegin(); s != file.cend(); ++s)
            sections[s.key()].insert(s.value());
    }

    forEachText(config, [&](const char *sec, const char *key, const char *envName, QString &target) {
        const auto s = sections.constFind(QLatin1String(sec));
        if (s != sections.cend() && s->contains(QLatin1String(key)))
            target = s->value(QLatin1String(key));
        // A variable that is set but empty still overrides, clearing the file's value.
        if (env.contains(QLatin1String(envName)))
            target = env.value(QLatin1String(envName));
    });
    forEachInt(config, [&](const char *sec, const char *key, const char *envName, int &target) {
        QString text;
        const auto s = sections.constFind(QLatin1String(sec));
        if (s != sections.cend() && s->contains(QLatin1String(key)))
            text = s->value(QLatin1String(key));
        if (env.contains(QLatin1String(envName)))
            text = env.value(QLatin1String(envName));
        // If the file says port=3307 and PELKORAN_DB_PORT is set but empty, text becomes "", toInt
        // fails, and the default 3306 stays. Likewise "0", "-5" and "abc" leave the default.
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok && value > 0)
            target = value;
    });
    return config;
}

AppConfig AppConfig::load(QString *error)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    // The user's file comes second, so its keys replace the machine-wide ones.
    return load(QStringList{systemPath(env), defaultPath(env)}, env, error);
}

bool AppConfig::save(const QString &path, QString *error) const
{
    ConfigFile::Sections sections;
    // The tables take a non-const AppConfig, so a copy is walked inside this const method.
    AppConfig copy = *this;
    forEachText(copy, [&](const char *sec, const char *key, const char *, QString &value) {
        sections[QLatin1String(sec)][QLatin1String(key)] = value;
    });
    forEachInt(copy, [&](const char *sec, const char *key, const char *, int &value) {
        sections[QLatin1String(sec)][QLatin1String(key)] = QString::number(value);
    });

    // If mkpath fails, the open below fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Restrict the temporary file before a single secret is written to it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(ConfigFile::write(sections).toUtf8());
    // commit also fails when the earlier write failed, so both errors are reported here.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The port fills %3 and the six strings fill %4 to %9. With user app, host db1, port 3306, no
// socket and database system, the text starts "database=app@db1:3306/system".
QString AppConfig::describe() const
{
    return QStringLiteral("database=%1@%2:%3%4/%5 password=%6; ftp=%7@%8 password=%9")
        .arg(db.user, db.host)
        .arg(db.port)
        .arg(db.socket.isEmpty() ? QString() : QStringLiteral(" (socket %1)").arg(db.socket), db.database,
             mask(db.password), ftp.user, ftp.host, mask(ftp.password));
}
