// pelkoran-smsd: the sender service, run by the operator beside the database. It alone holds
// the SMS gateway account and the mail account; the programs only queue messages in the
// outboxes (texts and mail), and the service hands each over at most once.
//   pelkoran-smsd [--config /etc/q4t-pelkoran/smsd.ini] [--once]
// The file (mode 0640, readable by the service's user only) holds
//   [database] host, port, socket, user, password, name, ssl_ca ... (as the program's file)
//   [sms]      url, user, password, sender      (the gateway account)
//   [mail]     url (smtp://host:587), user, password, from, unsubscribe (mailto:...),
//              tls (required; "none" is honoured for a server on loopback only)
//   [sender]   name, batch, backoff_ms, max_pause_s, claim_timeout_s, poll_ms
// PELKORAN_DB_*, PELKORAN_SMS_URL/USER/PASSWORD/SENDER and PELKORAN_MAIL_URL/USER/PASSWORD/
// FROM/UNSUBSCRIBE/TLS override the file. Either account may be left out; not both.

#include "db/Config.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "sms/MailSender.h"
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
#include <memory>
#include <vector>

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
    MailSettings mail;
    mail.url = value("mail", "url", "PELKORAN_MAIL_URL");
    mail.user = value("mail", "user", "PELKORAN_MAIL_USER");
    mail.password = value("mail", "password", "PELKORAN_MAIL_PASSWORD");
    mail.from = value("mail", "from", "PELKORAN_MAIL_FROM");
    mail.unsubscribe = value("mail", "unsubscribe", "PELKORAN_MAIL_UNSUBSCRIBE");
    mail.requireTls = value("mail", "tls", "PELKORAN_MAIL_TLS", QStringLiteral("required")) != QLatin1String("none");
    if (gateway.url.isEmpty() && mail.url.isEmpty()) {
        err() << "Ne SMS ağ geçidi ([sms] url) ne e-posta sunucusu ([mail] url) yapılandırılmış: " << path << Qt::endl;
        return 2;
    }
    if (!mail.url.isEmpty() && (mail.from.isEmpty() || mail.unsubscribe.isEmpty())) {
        err() << "E-posta için gönderen ([mail] from) ve abonelikten çıkma adresi ([mail] unsubscribe) gerekli: "
              << path << Qt::endl;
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
    mail.timeoutMs = gateway.timeoutMs;
    mail.connectTimeoutMs = gateway.connectTimeoutMs;
    options.claimTimeoutMs = qMax(gateway.timeoutMs * 2 + 10000,
                                  value("sender", "claim_timeout_s", nullptr, QStringLiteral("120")).toInt() * 1000);
    const int pollMs = qMax(10, value("sender", "poll_ms", nullptr, QStringLiteral("500")).toInt());
    const int healMs = qMax(pollMs, value("sender", "heal_ms", nullptr, QStringLiteral("5000")).toInt());

    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);

    Database db(QStringLiteral("smsd"));
    // The same copy name serves both outboxes: their claims are in tables of their own.
    std::vector<std::unique_ptr<OutboxRunner>> senders;
    if (!gateway.url.isEmpty())
        senders.push_back(std::make_unique<SmsSender>(QSqlDatabase(), gateway, options));
    if (!mail.url.isEmpty())
        senders.push_back(std::make_unique<MailSender>(QSqlDatabase(), mail, options));
    bool reopened = true;
    QElapsedTimer sinceHeal;
    err() << "Gönderici başladı: " << options.name << Qt::endl;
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
                for (auto &sender : senders)
                    sender->setDatabase(db.handle());
                reopened = true;
            }
            if (reopened) {
                // Outcomes known before the connection went first; then this copy's own claims,
                // none of which is being posted now.
                for (auto &sender : senders) {
                    sender->flushOutcomes();
                    if (const int unknown = sender->heal(true))
                        err() << unknown << " mesajın sonucu bilinmiyor (gönderim sırasında durulmuştu)." << Qt::endl;
                }
                reopened = false;
                sinceHeal.start();
            }
            if (sinceHeal.elapsed() >= healMs) {
                for (auto &sender : senders)
                    if (const int unknown = sender->heal(false))
                        err() << unknown << " mesaj süresi geçmiş bir gönderimde kaldı; sonucu bilinmiyor." << Qt::endl;
                sinceHeal.start();
            }
            int handled = 0;
            for (auto &sender : senders)
                handled += sender->runOnce();
            if (handled == 0) {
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
