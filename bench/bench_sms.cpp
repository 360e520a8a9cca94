// Times 1,000 SMS messages to the local gateway stand-in, in the same run:
//   floor        bare libcurl: the same 1,000 form bodies posted on one handle, nothing read;
//   client       GatewayClient::send, one client for all (the campaigns' way);
//   per_message  a new GatewayClient for every message (a new connection each time);
//   log_floor    the database's share alone: the same 1,000 log rows, each committed on its own;
//   queue_floor  the same 1,000 rows in one multi-row INSERT into a bare copy of the outbox
//                (no view, no trigger);
//   queue        a campaign queued as the building's identity does it (its view, the quota
//                and per-row triggers, one transaction);
//   service      the sender service's work on that campaign: claim, mark, post, log, mark
//                (needs the database: AppConfig / PELKORAN_DB_*; skipped with --no-db).
// Each goal is judged on the median of the rounds (PELKORAN_BENCH_ROUNDS, 9): the service
// under 2 s for the 1,000 messages (PELKORAN_BENCH_SMS_TARGET_MS; with --no-db the client),
// queueing under 100 ms. Exit code 2 when one is missed. Not a test: see bench/README.md.

#include "BenchSupport.h"

#include "db/SqlQuery.h"
#include "sms/GatewayClient.h"
#include "sms/SmsSender.h"
#include "sms/SmsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>

#include <curl/curl.h>

#include <cstdio>

namespace {

const int Messages = 1000;

QString message(int i)
{
    return QStringLiteral("Sayın Üye %1\r\nA Blok %1 Nolu ikametinizde 13.12.2026 Tarihli 1250,50 TL borcunuz "
                          "bulunmaktadır. \r\nÖdemelerinizi Ziraat Bankası TR120006200000000012345678 IBAN "
                          "Numarasına yapabilirsiniz.\r\nYöneticiniz: Bench\r\nSite-Pelkoranla ilgili mesaj almak "
                          "istemiyorsanız bu mesajı “HAYIR” olarak cevaplayınız.")
        .arg(i);
}
QString phone(int i)
{
    return QStringLiteral("(555)%1-%2-%3").arg(100 + i / 10000).arg((i / 100) % 100, 2, 10, QLatin1Char('0')).arg(i % 100, 2, 10, QLatin1Char('0'));
}

size_t ignore(char *, size_t size, size_t count, void *) { return size * count; }

double floorRun(const SmsSettings &s)
{
    CURL *curl = curl_easy_init();
    curl_slist *headers = curl_slist_append(nullptr, "Accept: */*");
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    const QByteArray url = GatewayClient::endpoint(s).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignore);
    QList<QByteArray> bodies;
    for (int i = 0; i < Messages; ++i)
        bodies << GatewayClient::formBody(s, phone(i), message(i));
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray &body : std::as_const(bodies)) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        if (curl_easy_perform(curl) != CURLE_OK)
            bench::die("bench_sms", QStringLiteral("floor: request failed"));
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return ms;
}

double clientRun(const SmsSettings &s, bool perMessage)
{
    QElapsedTimer timer;
    timer.start();
    GatewayClient shared(s);
    for (int i = 0; i < Messages; ++i) {
        if (perMessage) {
            GatewayClient own(s);
            if (!own.send(phone(i), message(i)).accepted)
                bench::die("bench_sms", QStringLiteral("refused"));
        } else if (!shared.send(phone(i), message(i)).accepted) {
            bench::die("bench_sms", QStringLiteral("refused"));
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

QList<OutgoingSms> campaign()
{
    QList<OutgoingSms> list;
    for (int i = 0; i < Messages; ++i)
        list.append({phone(i), message(i)});
    return list;
}

// The campaign queued as the building's identity, then sent by a sender on the operator's
// connection; returns {queue ms, service ms}.
std::pair<double, double> campaignRun(const SmsSettings &s, const QSqlDatabase &identity, const QSqlDatabase &operatorDb,
                                      int apartId)
{
    const QList<OutgoingSms> list = campaign();
    QElapsedTimer timer;
    timer.start();
    SmsStore::queueCampaign(identity, apartId, QStringLiteral("BENCH"), list, 0, QStringLiteral("bench"),
                            QStringLiteral("127.0.0.1"));
    const double queued = timer.nsecsElapsed() / 1e6;
    SmsSender::Options o;
    o.name = QStringLiteral("bench");
    SmsSender sender(operatorDb, s, o);
    timer.restart();
    if (sender.drain() != Messages)
        bench::die("bench_sms", QStringLiteral("the sender did not send the whole campaign"));
    return {queued, timer.nsecsElapsed() / 1e6};
}

// The same rows in one multi-row INSERT into a copy of the outbox without view or trigger.
double queueFloorRun(const QSqlDatabase &operatorDb, int apartId)
{
    SqlQuery(operatorDb, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS BENCH_GIDEN LIKE SMS_GIDEN")).exec();
    const QList<OutgoingSms> list = campaign();
    QStringList rows;
    for (int i = 0; i < Messages; ++i)
        rows << QStringLiteral("(?, 1, 'BENCH', ?, ?, 'bench', '127.0.0.1')");
    QSqlQuery q(operatorDb);
    QElapsedTimer timer;
    timer.start();
    q.prepare(QStringLiteral("INSERT INTO BENCH_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL, T_PC, T_IP) VALUES ") +
              rows.join(QLatin1Char(',')));
    for (int i = 0; i < Messages; ++i) {
        q.addBindValue(apartId);
        q.addBindValue(list[i].text);
        q.addBindValue(list[i].phone);
    }
    if (!q.exec())
        bench::die("bench_sms", QStringLiteral("queue floor: insert failed"));
    const double ms = timer.nsecsElapsed() / 1e6;
    SqlQuery(operatorDb, QStringLiteral("DELETE FROM BENCH_GIDEN")).exec();
    return ms;
}

// The database's share alone: the same 1,000 log rows, each committed on its own, one
// prepared statement, no gateway.
double logFloorRun(const QSqlDatabase &db, int apartId)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO SMS_LOG (T_MODUL,T_ORTAKID,T_EKRAN,T_MESAJ,T_TEL,T_SONUC,T_CREATEUSER,T_PC,T_IP) "
                             "VALUES (1, ?, 'BENCH', ?, ?, '1 OK', 0, 'bench', '127.0.0.1')"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Messages; ++i) {
        q.bindValue(0, apartId);
        q.bindValue(1, message(i));
        q.bindValue(2, phone(i));
        if (!q.exec())
            bench::die("bench_sms", QStringLiteral("log floor: insert failed"));
    }
    return timer.nsecsElapsed() / 1e6;
}

// Clears what the runs wrote (the operator's to clear: an identity only appends to the log)
// and puts the day's quota setting back, in one transaction.
void clearRuns(const QSqlDatabase &op, int apartId, const QVariant &quota)
{
    bench::takeBack(op, [&] {
        SqlQuery(op, QStringLiteral("DELETE FROM SMS_LOG WHERE T_EKRAN = 'BENCH'")).exec();
        SqlQuery(op, QStringLiteral("DELETE FROM SMS_GIDEN WHERE T_EKRAN = 'BENCH'")).exec();
        SqlQuery(op, QStringLiteral("DELETE FROM SMS_KAMPANYA_HAK WHERE T_SIRA IN"
                                    " (SELECT T_SIRA FROM SMS_KAMPANYA WHERE T_EKRAN = 'BENCH')")).exec();
        SqlQuery(op, QStringLiteral("DELETE FROM SMS_KAMPANYA WHERE T_EKRAN = 'BENCH'")).exec();
        SqlQuery(op, QStringLiteral("DELETE FROM A_SMS_KOTA WHERE T_APARTID = :A")).bind(QStringLiteral("A"), apartId).exec();
        SqlQuery(op, QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = :K WHERE T_AD = 'SMS_GUNLUK_KOTA'"))
            .bind(QStringLiteral("K"), quota)
            .exec();
    });
}

} // namespace

int run(QCoreApplication &app);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return run(app);
    } catch (const DbError &e) {
        bench::die("bench_sms", e.text());
    }
}

int run(QCoreApplication &app)
{
    const bool useDb = !app.arguments().contains(QStringLiteral("--no-db"));
    const auto env = QProcessEnvironment::systemEnvironment();
    const double target = env.value(QStringLiteral("PELKORAN_BENCH_SMS_TARGET_MS"), QStringLiteral("2000")).toDouble();
    const int rounds = std::max(1, bench::envNumber("bench_sms", "PELKORAN_BENCH_ROUNDS", 9));
    curl_global_init(CURL_GLOBAL_DEFAULT);

    QProcess standIn;
    standIn.start(QStringLiteral(PELKORAN_SMS_STANDIN), {QStringLiteral("--port"), QStringLiteral("0")});
    int port = 0;
    static const QRegularExpression listening(QStringLiteral(":(\\d+)"));
    while (!port && standIn.waitForReadyRead(10000)) {
        const auto m = listening.match(QString::fromLatin1(standIn.readAllStandardOutput()));
        if (m.hasMatch())
            port = m.captured(1).toInt();
    }
    if (!port)
        bench::die("bench_sms", QStringLiteral("the stand-in did not start"));
    SmsSettings s;
    s.url = QStringLiteral("http://127.0.0.1:%1").arg(port);
    s.user = QStringLiteral("850000000000");
    s.password = QStringLiteral("benchpw1");
    s.sender = QStringLiteral("8500000000");

    Database database;
    Database operatorDb(QStringLiteral("bench-operator"));
    int apartId = 0;
    AppConfig config;
    QVariant quota;
    if (useDb) {
        config = bench::open(database, "bench_sms");
        apartId = sqlScalar(database.handle(), QStringLiteral("SELECT NVL(MIN(T_ID), 0) FROM A_PELKORAN_TANIM")).toInt();
        if (!operatorDb.open(config.db))
            bench::die("bench_sms", operatorDb.lastError());
        // Room in the day's quota for the rounds, given back at the end: the building's count
        // starts from nothing each round and the day's limit holds a campaign of long texts.
        // A run stopped before its end left its messages waiting: they go first, unsent.
        quota = sqlScalar(operatorDb.handle(), QStringLiteral("SELECT T_DEGER FROM A_SUNUCU_AYAR WHERE T_AD = 'SMS_GUNLUK_KOTA'"));
        clearRuns(operatorDb.handle(), apartId, quota);
        SqlQuery(operatorDb.handle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = :K WHERE T_AD = 'SMS_GUNLUK_KOTA'"))
            .bind(QStringLiteral("K"), QString::number(10 * Messages))
            .exec();
        bench::becomeUser(database, config.db, apartId, "bench_sms");
    }

    std::printf("%d messages per run, %d rounds, milliseconds\n", Messages, rounds);
    std::printf("%-6s %10s %10s %12s %10s %12s %10s %10s\n", "round", "floor", "client", "per_message", "log_floor",
                "queue_floor", "queue", "service");
    std::vector<double> series[7];
    for (int r = 0; r < rounds; ++r) {
        const double f = floorRun(s);
        const double c = clientRun(s, false);
        const double p = clientRun(s, true);
        const double l = useDb ? logFloorRun(operatorDb.handle(), apartId) : 0;
        const double qf = useDb ? queueFloorRun(operatorDb.handle(), apartId) : 0;
        const auto [q, k] = useDb ? campaignRun(s, database.handle(), operatorDb.handle(), apartId) : std::pair{0.0, 0.0};
        if (useDb) // each round a fresh day's quota
            SqlQuery(operatorDb.handle(), QStringLiteral("DELETE FROM A_SMS_KOTA WHERE T_APARTID = :A"))
                .bind(QStringLiteral("A"), apartId)
                .exec();
        std::printf("%-6d %10.1f %10.1f %12.1f %10.1f %12.1f %10.1f %10.1f\n", r + 1, f, c, p, l, qf, q, k);
        const double now[7] = {f, c, p, l, qf, q, k};
        for (int i = 0; i < 7; ++i)
            series[i].push_back(now[i]);
    }
    if (useDb) {
        clearRuns(operatorDb.handle(), apartId, quota);
    }
    double med[7];
    for (int i = 0; i < 7; ++i)
        med[i] = bench::median(series[i]);
    std::printf("median: floor %.1f, client %.1f (%.2fx), per_message %.1f (%.2fx)", med[0], med[1], med[1] / med[0],
                med[2], med[2] / med[0]);
    if (useDb)
        std::printf(", log_floor %.1f, service %.1f (%.2fx the floor plus the log floor), queue_floor %.1f, "
                    "queue %.1f (%.2fx)",
                    med[3], med[6], med[6] / (med[0] + med[3]), med[4], med[5], med[5] / med[4]);
    std::printf("\n");
    standIn.kill();
    standIn.waitForFinished();
    bench::Goals goals("bench_sms");
    if (useDb) {
        goals.below(QStringLiteral("gönderici servis, %1 mesaj yerel sunucuya").arg(Messages), med[6], target);
        goals.below(QStringLiteral("%1 mesajın kuyruğa alınışı").arg(Messages), med[5], 100);
    } else {
        goals.below(QStringLiteral("istemci, %1 mesaj yerel sunucuya").arg(Messages), med[1], target);
    }
    return goals.exitCode();
}
