// Times 1,000 SMS messages to the local gateway stand-in, in the same run:
//   floor        bare libcurl: the same 1,000 form bodies posted on one handle, nothing read;
//   client       GatewayClient::send, one client for all (the campaigns' way);
//   per_message  a new GatewayClient for every message (a new connection each time);
//   log_floor    the database's share alone: the same 1,000 log rows, each committed on its own;
//   campaign     what a campaign does: the opt-out look-up of all numbers at the start, then
//                per recipient the send and the log row of an accepted message (needs the database: AppConfig / PELKORAN_DB_*;
//                skipped with --no-db).
// Exits with 2 when the campaign (or, with --no-db, the client) takes 5 s or more
// (PELKORAN_BENCH_SMS_TARGET_MS). Not a test: see bench/README.md.

#include "BenchSupport.h"

#include "db/SqlQuery.h"
#include "sms/GatewayClient.h"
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

double campaignRun(const SmsSettings &s, const QSqlDatabase &db, int apartId)
{
    QElapsedTimer timer;
    timer.start();
    GatewayClient client(s);
    SmsLogRow row;
    row.buildingId = apartId;
    row.screen = QStringLiteral("BENCH");
    row.pc = QStringLiteral("bench");
    row.ip = QStringLiteral("127.0.0.1");
    QStringList phones;
    for (int i = 0; i < Messages; ++i)
        phones << phone(i);
    const QSet<QString> refused = SmsStore::optedOut(db, phones);
    for (int i = 0; i < Messages; ++i) {
        row.phone = phone(i);
        row.message = message(i);
        if (refused.contains(row.phone))
            continue;
        if (!SmsStore::sendAndLog(client, db, row).accepted)
            bench::die("bench_sms", QStringLiteral("refused"));
    }
    return timer.nsecsElapsed() / 1e6;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool useDb = !app.arguments().contains(QStringLiteral("--no-db"));
    const auto env = QProcessEnvironment::systemEnvironment();
    const double target = env.value(QStringLiteral("PELKORAN_BENCH_SMS_TARGET_MS"), QStringLiteral("5000")).toDouble();
    const int rounds = env.value(QStringLiteral("PELKORAN_BENCH_ROUNDS"), QStringLiteral("3")).toInt();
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
    int apartId = 0;
    AppConfig config;
    if (useDb) {
        config = bench::open(database, "bench_sms");
        apartId = sqlScalar(database.handle(), QStringLiteral("SELECT NVL(MIN(T_ID), 0) FROM A_PELKORAN_TANIM")).toInt();
        bench::becomeUser(database, config.db, apartId, "bench_sms");
    }

    std::printf("%d messages per run, %d rounds, milliseconds\n", Messages, rounds);
    std::printf("%-6s %10s %10s %12s %10s %10s\n", "round", "floor", "client", "per_message", "log_floor", "campaign");
    double best[5] = {1e18, 1e18, 1e18, 1e18, 1e18};
    for (int r = 0; r < rounds; ++r) {
        const double f = floorRun(s);
        const double c = clientRun(s, false);
        const double p = clientRun(s, true);
        const double l = useDb ? logFloorRun(database.handle(), apartId) : 0;
        const double k = useDb ? campaignRun(s, database.handle(), apartId) : 0;
        std::printf("%-6d %10.1f %10.1f %12.1f %10.1f %10.1f\n", r + 1, f, c, p, l, k);
        best[0] = std::min(best[0], f);
        best[1] = std::min(best[1], c);
        best[2] = std::min(best[2], p);
        best[3] = std::min(best[3], k);
        best[4] = std::min(best[4], l);
    }
    if (useDb) {
        // A building's identity only appends to the message log: the operator clears it.
        Database cleanup(QStringLiteral("bench-cleanup"));
        if (!cleanup.open(config.db))
            bench::die("bench_sms", cleanup.lastError());
        SqlQuery(cleanup.handle(), QStringLiteral("DELETE FROM SMS_LOG WHERE T_EKRAN = 'BENCH'")).exec();
    }
    std::printf("best: floor %.1f, client %.1f (%.2fx), per_message %.1f (%.2fx)", best[0], best[1],
                best[1] / best[0], best[2], best[2] / best[0]);
    if (useDb)
        std::printf(", log_floor %.1f, campaign %.1f (%.2fx the floor plus the log floor)", best[4], best[3],
                    best[3] / (best[0] + best[4]));
    std::printf("\n");
    standIn.kill();
    standIn.waitForFinished();
    const double measured = useDb ? best[3] : best[1];
    std::printf("target: under %.0f ms for %d messages: %s\n", target, Messages, measured < target ? "met" : "NOT met");
    return measured < target ? 0 : 2;
}
