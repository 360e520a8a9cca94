// pelkoran-smsd: the SMS sender service, run by the operator beside the database. It alone
// holds the gateway account; the programs only queue messages in the outbox.
//   pelkoran-smsd [--config /etc/q4t-pelkoran/smsd.ini] [--once]
// The file (mode 0640, readable by the service's user only) holds
//   [database] host, port, socket, user, password, name, ssl_ca ... (as the program's file)
//   [sms]      url, user, password, sender      (the gateway account)
//   [sender]   name, batch, backoff_ms, max_pause_s, claim_timeout_s, poll_ms
// PELKORAN_DB_* and PELKORAN_SMS_URL/USER/PASSWORD/SENDER override the file.

#include "db/Config.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "sms/SmsSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <csignal>

namespace {

volatile std::sig_atomic_t stopping = 0;

void stop(int)
{
    stopping = 1;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pelkoran SMS gönderici"));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Yapılandırma dosyası."),
                                          QStringLiteral("path"), QStringLiteral("/etc/q4t-pelkoran/smsd.ini"));
    const QCommandLineOption onceOption(QStringLiteral("once"), QStringLiteral("Bekleyenleri gönder ve çık."));
    parser.addOptions({configOption, onceOption});
    parser.process(app);

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString path = parser.value(configOption);
    QString error;
    const AppConfig config = AppConfig::load(path, env, &error);
    ConfigFile::Sections file;
    if (!error.isEmpty() || (QFileInfo::exists(path) && !ConfigFile::read(path, file, &error))) {
        err() << error << Qt::endl;
        return 2;
    }
    auto value = [&](const char *section, const char *key, const char *variable, const QString &fallback = {}) {
        const QString fromEnv = variable ? env.value(QString::fromLatin1(variable)) : QString();
        if (!fromEnv.isEmpty())
            return fromEnv;
        return file.value(QString::fromLatin1(section)).value(QString::fromLatin1(key), fallback);
    };
    SmsSettings gateway;
    gateway.url = value("sms", "url", "PELKORAN_SMS_URL");
    gateway.user = value("sms", "user", "PELKORAN_SMS_USER");
    gateway.password = value("sms", "password", "PELKORAN_SMS_PASSWORD");
    gateway.sender = value("sms", "sender", "PELKORAN_SMS_SENDER");
    if (gateway.url.isEmpty()) {
        err() << "SMS ağ geçidi adresi ([sms] url) yapılandırılmamış: " << path << Qt::endl;
        return 2;
    }
    SmsSender::Options options;
    // Unique unless the operator names it: a copy's claims are its own to take back. A
    // configured name must differ between running copies (a restarted copy may reuse it).
    const QString unique = QStringLiteral("%1-%2-%3")
                               .arg(QHostInfo::localHostName().left(40))
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::system()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    options.name = value("sender", "name", "PELKORAN_SMSD_NAME", unique).left(64);
    options.batch = qMax(1, value("sender", "batch", nullptr, QStringLiteral("20")).toInt());
    options.backoffMs = qMax(0, value("sender", "backoff_ms", nullptr, QStringLiteral("2000")).toInt());
    options.maxPauseMs = qMax(options.backoffMs, value("sender", "max_pause_s", nullptr, QStringLiteral("3600")).toInt() * 1000);
    // Longer than one post may take (its connection and total timeouts), so that a live
    // copy's post is never declared unknown under it.
    gateway.timeoutMs = qMax(1000, value("sender", "post_timeout_ms", nullptr, QStringLiteral("30000")).toInt());
    gateway.connectTimeoutMs = qMin(gateway.timeoutMs, 10000);
    options.claimTimeoutMs = qMax(gateway.timeoutMs * 2 + 10000,
                                  value("sender", "claim_timeout_s", nullptr, QStringLiteral("120")).toInt() * 1000);
    const int pollMs = qMax(10, value("sender", "poll_ms", nullptr, QStringLiteral("500")).toInt());
    const int healMs = qMax(pollMs, value("sender", "heal_ms", nullptr, QStringLiteral("5000")).toInt());

    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);

    Database db(QStringLiteral("smsd"));
    SmsSender sender(QSqlDatabase(), gateway, options);
    bool reopened = true;
    QElapsedTimer sinceHeal;
    err() << "SMS gönderici başladı: " << options.name << Qt::endl;
    while (!stopping) {
        try {
            if (!db.isOpen() || db.wentAway()) {
                db.close();
                if (!db.open(config.db)) {
                    err() << "Veritabanına bağlanılamadı: " << db.lastError() << Qt::endl;
                    if (parser.isSet(onceOption))
                        return 1;
                    QThread::sleep(2);
                    continue;
                }
                sender.setDatabase(db.handle());
                reopened = true;
            }
            if (reopened) {
                // Outcomes known before the connection went first; then this copy's own claims,
                // none of which is being posted now.
                sender.flushOutcomes();
                if (const int unknown = sender.heal(true))
                    err() << unknown << " mesajın sonucu bilinmiyor (gönderim sırasında durulmuştu)." << Qt::endl;
                reopened = false;
                sinceHeal.start();
            }
            if (sinceHeal.elapsed() >= healMs) {
                if (const int unknown = sender.heal(false))
                    err() << unknown << " mesaj süresi geçmiş bir gönderimde kaldı; sonucu bilinmiyor." << Qt::endl;
                sinceHeal.start();
            }
            if (sender.runOnce() == 0) {
                if (parser.isSet(onceOption))
                    return 0;
                QThread::msleep(pollMs);
            }
        } catch (const DbError &e) {
            err() << "Veritabanı hatası: " << e.text() << Qt::endl;
            if (parser.isSet(onceOption))
                return 1;
            QThread::sleep(1);
        }
    }
    return 0;
}
