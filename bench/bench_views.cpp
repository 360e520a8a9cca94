// Times the dashboard's figures on a large generated database (scripts/generate-data) for
// an ordinary building and, when there is one, the big one: (a) what members owe, from
// UYE_BORCODEME; (b) cash on hand, from A_GENEL_GELIRGIDER; (c) the unit counts and unpaid
// invoices; (d) a primary-key lookup, the floor the others are read against; (e) the
// dashboard's whole statement; (a') and (b') are (a) and (b) reached through the building's
// own row. Each figure is checked against the base tables before any timing, so a wrong
// view cannot look fast. Not a test: see bench/README.md.

#include "app/dashboard/DashboardStore.h"
#include "app/history/HistoryStore.h"
#include "bench/BenchSupport.h"
#include "db/Money.h"
#include "db/SqlQuery.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kApart = QStringLiteral("APARTID");

const QString kFloorSql = QStringLiteral("SELECT T_PELKORAN_ADI FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID");

const QString kOwedSql = QStringLiteral(
    "SELECT NVL(SUM(B.KALAN), 0) FROM UYE_BORCODEME B WHERE B.T_APARTID = :APARTID AND B.KALAN > 0");

const QString kCashSql = QStringLiteral("SELECT A.KALAN FROM A_GENEL_GELIRGIDER A WHERE A.T_ID = :APARTID");

// The unit counts and unpaid invoices as the dashboard reads them: the building's kept row.
const QString kCountsSql = QStringLiteral(
    "SELECT NVL(O.T_DAIRE, 0) AS DAIRE, NVL(O.T_ISYERI, 0) AS ISYERI, NVL(O.T_EVSAHIBI, 0) AS EVSAHIBI,"
    "       NVL(O.T_KIRACI, 0) AS KIRACI, NVL(O.T_BOS, 0) AS BOS, NVL(O.T_ODEME_BEK_FAT, 0) AS ODEME_BEK_FAT"
    "  FROM A_PELKORAN_TANIM T LEFT JOIN A_PELKORAN_OZET O ON O.T_APARTID = T.T_ID WHERE T.T_ID = :APARTID");

// The same counted from the rows, as the dashboard did before the kept row.
const QString kCountsCheckSql = QStringLiteral(
    "SELECT (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 1) AS DAIRE,"
    "       (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 2) AS ISYERI,"
    "       (SELECT COUNT(U.T_SIRA) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1"
    "           AND U.T_MULKIYET_SAHIBI_OTURUYOR = 1) AS EVSAHIBI,"
    "       (SELECT COUNT(U.T_SIRA) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1"
    "           AND U.T_MULKIYET_SAHIBI_OTURUYOR = 0) AS KIRACI,"
    "       (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID"
    "           AND (D.T_OTURAN_UYEID IS NULL OR D.T_OTURAN_UYEID = 0)) AS BOS,"
    "       (SELECT NVL(SUM(F.T_FATURA_TUTAR), 0) FROM A_FATURA F WHERE F.T_APARTID = T.T_ID"
    "           AND F.T_ODENDIMI = 0) AS ODEME_BEK_FAT"
    "  FROM A_PELKORAN_TANIM T WHERE T.T_ID = :APARTID");

// The floor of what members owe: the positive balances of the building's account totals,
// summed bare. On generated data it gives the same figure as (a).
const QString kOwedTotalsSql = QStringLiteral(
    "SELECT NVL(SUM(K.T_BORC - K.T_ODEME), 0) FROM A_UYE_BAKIYE K WHERE K.T_APARTID = :APARTID AND K.T_BORC > K.T_ODEME");

// The dashboard's own statement, exactly as the program sends it.
const QString kDashboardSql = DashboardStore::figuresStatement();

// The dashboard's statement before the kept row and months (nine views instead of four),
// timed beside it for comparison; it gives the same figures.
const QString kDashboardCountingSql = QStringLiteral(
    "SELECT T.T_PELKORAN_ADI,"
    " (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 1) AS DAIRE,"
    " (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 2) AS ISYERI,"
    " (SELECT COUNT(U.T_SIRA) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1"
    "   AND U.T_MULKIYET_SAHIBI_OTURUYOR = 1) AS EVSAHIBI,"
    " (SELECT COUNT(U.T_SIRA) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1"
    "   AND U.T_MULKIYET_SAHIBI_OTURUYOR = 0) AS KIRACI,"
    " (SELECT COUNT(D.T_SIRA) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID"
    "   AND (D.T_OTURAN_UYEID IS NULL OR D.T_OTURAN_UYEID = 0)) AS BOS,"
    " (SELECT NVL(SUM(CASE WHEN A.T_TUR = 0 THEN A.T_TUTAR ELSE -A.T_TUTAR END), 0) FROM A_APART_HAREKET A"
    "   WHERE A.T_APARTID = T.T_ID) + KK.U_GELIR AS MEVCUT_TL,"
    " KK.UYELERDEN_GELECEK,"
    " (SELECT NVL(SUM(F.T_FATURA_TUTAR), 0) FROM A_FATURA F WHERE F.T_APARTID = T.T_ID AND F.T_ODENDIMI = 0) AS ODEME_BEK_FAT"
    " FROM A_PELKORAN_TANIM T"
    " CROSS JOIN (SELECT NVL(SUM(CASE WHEN K.T_BORC > K.T_ODEME THEN K.T_BORC - K.T_ODEME ELSE 0 END), 0)"
    "   AS UYELERDEN_GELECEK, NVL(SUM(K.T_ODEME), 0) AS U_GELIR FROM A_UYE_BAKIYE K WHERE K.T_APARTID = :APARTID) KK"
    " WHERE T.T_ID = :APARTID");

// The same figures straight from the tables, without the views.
const QString kOwedCheckSql = QStringLiteral(
    "SELECT NVL(SUM(K.BAKIYE), 0) FROM ("
    "  SELECT SUM(CASE WHEN H.T_TUR = 0 THEN H.T_TUTAR ELSE -H.T_TUTAR END) AS BAKIYE"
    "    FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID"
    "   GROUP BY H.T_DAIREID, H.T_UYEID) K"
    " WHERE K.BAKIYE > 0");

const QString kCashCheckSql = QStringLiteral(
    "SELECT (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A WHERE A.T_APARTID = :APARTID AND A.T_TUR = 0)"
    "     + (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID AND H.T_TUR = 1)"
    "     - (SELECT NVL(SUM(A.T_TUTAR), 0) FROM A_APART_HAREKET A WHERE A.T_APARTID = :APARTID AND A.T_TUR IN (1, 2))");

const QString kUnitsSql = QStringLiteral(
    "SELECT COUNT(*) AS BIRIM, NVL(SUM(T_OTURAN_UYEID IS NULL OR T_OTURAN_UYEID = 0), 0) AS BOS"
    "  FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID");

struct Query {
    std::string key;   // benchmark name after the building's
    QString title;     // in the summary
    QString sql;
    bool targeted;     // held to the target on an ordinary building
};

const std::vector<Query> &queries()
{
    static const std::vector<Query> list = {
        {"d_floor_pk_lookup", QStringLiteral("(d) taban: birincil anahtar"), kFloorSql, false},
        {"a_uye_borcodeme", QStringLiteral("(a) UYE_BORCODEME alacak"), kOwedSql, true},
        {"b_genel_gelirgider", QStringLiteral("(b) A_GENEL_GELIRGIDER kasa"), kCashSql, true},
        {"c_unit_counts", QStringLiteral("(c) birim sayıları, fatura"), kCountsSql, true},
        {"c0_unit_counts_counted", QStringLiteral("(c0) birimler sayılarak"), kCountsCheckSql, false},
        {"e_dashboard_statement", QStringLiteral("(e) panonun tüm sorgusu"), kDashboardSql, false},
        {"e0_dashboard_counting", QStringLiteral("(e0) pano, satırlar sayılarak"), kDashboardCountingSql, false},
        {"g_owed_totals_floor", QStringLiteral("(g) taban: hesap toplamları"), kOwedTotalsSql, false},
    };
    return list;
}

struct Building {
    std::string role;  // "ordinary" or "big"
    int id = 0;
    int units = 0;
};

[[noreturn]] void die(const QString &text) { bench::die("bench_views", text); }

// Every column of the first row, as text; no row is an error.
QStringList firstRow(const QSqlDatabase &db, const QString &sql, int apartId)
{
    SqlQuery q(db, sql);
    q.bind(kApart, apartId).exec();
    if (!q.next())
        throw DbError(QStringLiteral("Sorgu satır döndürmedi: %1").arg(sql));
    QStringList cells;
    for (int i = 0; i < q.raw().record().count(); ++i)
        cells << q.raw().value(i).toString();
    return cells;
}

Money money(const QString &text, const QString &what)
{
    const auto value = Money::fromDecimalText(text);
    if (!value)
        die(QStringLiteral("%1 tutar değil: '%2'").arg(what, text));
    return *value;
}

int envInt(const QProcessEnvironment &env, const char *name, int fallback)
{
    if (!env.contains(QLatin1String(name)))
        return fallback;
    bool ok = false;
    const int value = env.value(QLatin1String(name)).toInt(&ok);
    if (!ok || value < 0)
        die(QStringLiteral("%1 bir sayı olmalı").arg(QLatin1String(name)));
    return value;
}

// The ordinary building is the middle one by id; the big one is the building with the
// most units when it has at least five times the middle one's.
std::vector<Building> chooseBuildings(const QSqlDatabase &db, const QProcessEnvironment &env)
{
    std::vector<std::pair<int, int>> all;  // id, units
    SqlQuery q(db, QStringLiteral("SELECT T_APARTID, COUNT(*) AS BIRIM FROM A_TANIM_DAIRE GROUP BY T_APARTID ORDER BY T_APARTID"));
    q.exec();
    while (q.next())
        all.emplace_back(q.toInt(QStringLiteral("T_APARTID")), q.toInt(QStringLiteral("BIRIM")));
    if (all.empty())
        die(QStringLiteral("Veritabanında birimi olan bina yok; önce scripts/generate-data çalıştırın."));

    auto unitsOf = [&](int id) {
        const auto it = std::find_if(all.begin(), all.end(), [id](const auto &b) { return b.first == id; });
        if (it == all.end())
            die(QStringLiteral("%1 numaralı binanın birimi yok.").arg(id));
        return it->second;
    };

    std::vector<int> sorted;
    for (const auto &b : all)
        sorted.push_back(b.second);
    std::sort(sorted.begin(), sorted.end());
    const int median = sorted[sorted.size() / 2];
    const auto biggest = std::max_element(all.begin(), all.end(), [](const auto &x, const auto &y) { return x.second < y.second; });
    int bigId = biggest->second >= 5 * median && all.size() > 1 ? biggest->first : 0;
    bigId = envInt(env, "PELKORAN_BENCH_BIG_APARTID", bigId);

    int ordinaryId = envInt(env, "PELKORAN_BENCH_APARTID", 0);
    if (ordinaryId == 0) {
        std::vector<int> ordinary;
        for (const auto &b : all)
            if (b.first != bigId)
                ordinary.push_back(b.first);
        if (ordinary.empty())
            die(QStringLiteral("Büyük siteden başka bina yok."));
        ordinaryId = ordinary[ordinary.size() / 2];
    }

    std::vector<Building> chosen{{"ordinary", ordinaryId, unitsOf(ordinaryId)}};
    if (bigId != 0)
        chosen.push_back({"big", bigId, unitsOf(bigId)});
    return chosen;
}

// Runs every query once (which also warms the buffer pool) and compares its figures with
// the base tables; any difference stops the program before a single timing.
void checkFigures(const QSqlDatabase &db, const Building &b)
{
    const QString owed = firstRow(db, kOwedSql, b.id).at(0);
    const QString owedDirect = firstRow(db, kOwedCheckSql, b.id).at(0);
    if (money(owed, QStringLiteral("(a)")) != money(owedDirect, QStringLiteral("(a) denetimi")))
        die(QStringLiteral("Bina %1: UYE_BORCODEME alacağı %2, hareketlerden %3.").arg(b.id).arg(owed, owedDirect));

    const QString cash = firstRow(db, kCashSql, b.id).at(0);
    const QString cashDirect = firstRow(db, kCashCheckSql, b.id).at(0);
    if (money(cash, QStringLiteral("(b)")) != money(cashDirect, QStringLiteral("(b) denetimi")))
        die(QStringLiteral("Bina %1: A_GENEL_GELIRGIDER kasası %2, hareketlerden %3.").arg(b.id).arg(cash, cashDirect));

    const QStringList counts = firstRow(db, kCountsSql, b.id);
    const QStringList units = firstRow(db, kUnitsSql, b.id);
    const QStringList counted = firstRow(db, kCountsCheckSql, b.id);
    if (counts.at(0).toInt() + counts.at(1).toInt() != units.at(0).toInt() || counts.at(4) != units.at(1)
        || counts.mid(0, 5) != counted.mid(0, 5)
        || money(counts.at(5), QStringLiteral("(c)")) != money(counted.at(5), QStringLiteral("(c) denetimi")))
        die(QStringLiteral("Bina %1: birim sayıları (%2) tablo ile (%3) uyuşmuyor.")
                .arg(b.id).arg(counts.join(QLatin1Char(',')), (units + counted).join(QLatin1Char(','))));

    const QStringList dashboard = firstRow(db, kDashboardSql, b.id);
    const QStringList expected = QStringList{firstRow(db, kFloorSql, b.id).at(0)} + counts.mid(0, 5)
                                 + QStringList{cash, owed, counts.at(5)};
    if (dashboard != expected || firstRow(db, kDashboardCountingSql, b.id) != expected)
        die(QStringLiteral("Bina %1: panonun sorgusu (%2) ayrı sorgularla (%3) uyuşmuyor.")
                .arg(b.id).arg(dashboard.join(QLatin1Char('|')), expected.join(QLatin1Char('|'))));

    const QString owedTotals = firstRow(db, kOwedTotalsSql, b.id).at(0);
    if (money(owedTotals, QStringLiteral("(g)")) != money(owed, QStringLiteral("(a)")))
        std::printf("uyarı: bina %d: hesap toplamlarının alacağı %s, UYE_BORCODEME'nin %s; (g) aynı satırları okumuyor\n", b.id,
                    qUtf8Printable(owedTotals), qUtf8Printable(owed));

    std::printf("bina %d (%s): %d birim; alacak %s, kasa %s, birimler/fatura %s\n", b.id, b.role.c_str(), b.units,
                qUtf8Printable(owed), qUtf8Printable(cash), qUtf8Printable(counts.join(QLatin1Char('/'))));
}

void runQuery(benchmark::State &state, const Database &database, const QString &sql, int apartId)
{
    try {
        QString result;
        for (auto _ : state) {
            // Prepared afresh each time, as the program sends every statement.
            SqlQuery q(database.handle(), sql);
            q.bind(kApart, apartId).exec();
            if (!q.next()) {
                state.SkipWithError("sorgu satır döndürmedi");
                break;
            }
            result = q.raw().value(0).toString();
            benchmark::DoNotOptimize(result);
        }
        state.SetLabel(qUtf8Printable(result));
    } catch (const DbError &e) {
        state.SkipWithError(e.what());
    }
}

using bench::fastest;

// The history's range: the longest the tab allows, ending today.
QDate historyFrom() { return QDate::currentDate().addDays(-180); }
QDate historyTo() { return QDate::currentDate(); }

// Both halves of the history fetched bare: every row stepped over, no value read.
void runHistoryFloor(benchmark::State &state, const Database &database, int apartId)
{
    bench::timeRows(state, [&] { return bench::historyFetchFloor(database.handle(), apartId, historyFrom(), historyTo()); });
}

} // namespace

int main(int argc, char **argv)
{
    bench::medianRepetitions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);

    const auto env = QProcessEnvironment::systemEnvironment();
    Database database(QStringLiteral("bench"));
    const AppConfig config = bench::open(database, "bench_views");
    const int targetMs = envInt(env, "PELKORAN_BENCH_TARGET_MS", 20);

    std::vector<Building> buildings;
    try {
        const QSqlDatabase db = database.handle();
        std::printf("veritabanı: %s, üye hareketi: %s\n", qUtf8Printable(database.handle().databaseName()),
                    qUtf8Printable(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET")).toString()));
        buildings = chooseBuildings(db, env);
        for (const Building &b : buildings)
            checkFigures(db, b);
    } catch (const DbError &e) {
        die(e.text());
    }

    // As the building's identity: one connection per building, the checks above staying on
    // the operator's.
    std::vector<std::unique_ptr<Database>> identities;
    if (bench::asUser("bench_views"))
        for (const Building &b : buildings) {
            identities.push_back(std::make_unique<Database>(QStringLiteral("bench-%1").arg(b.id)));
            bench::openAsUser(*identities.back(), database.handle(), config.db, b.id, "bench_views");
        }
    std::fflush(stdout);

    for (size_t i = 0; i < buildings.size(); ++i) {
        const Building &b = buildings[i];
        Database &timedDb = identities.empty() ? database : *identities[i];
        for (const Query &q : queries()) {
            const std::string name = b.role + "/" + q.key;
            // The database by address: a handle copy kept by the registry would outlive it.
            benchmark::RegisterBenchmark(name.c_str(), [&timedDb, sql = q.sql, id = b.id](benchmark::State &state) {
                runQuery(state, timedDb, sql, id);
            })->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
        }
        // The charts' statements one by one, then all the dashboard sends on a refresh: the
        // figures, the twelve months and the ten largest debts.
        const std::string months = b.role + "/h_chart_months";
        benchmark::RegisterBenchmark(months.c_str(), [&timedDb, id = b.id](benchmark::State &state) {
            const QDate today = QDate::currentDate();
            bench::timeRows(state, [&] { return DashboardStore::months(timedDb.handle(), id, today.addMonths(-11), today).size(); });
        })->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
        const std::string debts = b.role + "/i_chart_debts";
        benchmark::RegisterBenchmark(debts.c_str(), [&timedDb, id = b.id](benchmark::State &state) {
            bench::timeRows(state, [&] { return DashboardStore::largestDebts(timedDb.handle(), id, 10).size(); });
        })->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
        // A refresh always sends the figures and then the upcoming payments (30 days, the
        // list's first choice); with the "Grafikler" tab shown also the months and the debts.
        const std::string plain = b.role + "/q_dashboard_refresh";
        benchmark::RegisterBenchmark(plain.c_str(), [&timedDb, id = b.id](benchmark::State &state) {
            bench::timeRows(state, [&] {
                const DashboardStore::Figures f = DashboardStore::figures(timedDb.handle(), id);
                benchmark::DoNotOptimize(f.flats);
                return DashboardStore::upcomingPayments(timedDb.handle(), id, 30).size();
            });
        })->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
        const std::string refresh = b.role + "/p_dashboard_refresh";
        benchmark::RegisterBenchmark(refresh.c_str(), [&timedDb, id = b.id](benchmark::State &state) {
            const QDate today = QDate::currentDate();
            bench::timeRows(state, [&] {
                const DashboardStore::Figures f = DashboardStore::figures(timedDb.handle(), id);
                benchmark::DoNotOptimize(f.flats);
                return DashboardStore::upcomingPayments(timedDb.handle(), id, 30).size()
                       + DashboardStore::months(timedDb.handle(), id, today.addMonths(-11), today).size()
                       + DashboardStore::largestDebts(timedDb.handle(), id, 10).size();
            });
        })->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
        const std::string historyFloor = b.role + "/f0_history_fetch_floor";
        benchmark::RegisterBenchmark(historyFloor.c_str(), [&timedDb, id = b.id](benchmark::State &state) {
            runHistoryFloor(state, timedDb, id);
        })->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
        // The history tab's query over the longest range it allows, as the program runs it.
        const std::string history = b.role + "/f_history_180_days";
        benchmark::RegisterBenchmark(history.c_str(), [&timedDb, id = b.id](benchmark::State &state) {
            bench::timeRows(state, [&] { return HistoryStore::movements(timedDb.handle(), id, historyFrom(), historyTo()).size(); });
        })->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
    }

    // The console table, then the same figures as ratios to each building's floor.
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Padded as text, not bytes: the titles hold Turkish letters.
    std::printf("\n%s %8s %12s %10s\n", qUtf8Printable(QStringLiteral("sorgu").leftJustified(30)), "bina", "ms", "x taban");
    for (const Building &b : buildings) {
        const double floor = reporter.ms(b.role + "/" + queries().front().key);
        for (const Query &q : queries()) {
            const double ms = reporter.ms(b.role + "/" + q.key);
            if (ms < 0)
                continue;  // filtered out or failed
            const QString ratio = floor > 0 ? QString::number(ms / floor, 'f', 1) : QStringLiteral("-");
            std::printf("%s %8d %12.3f %10s\n", qUtf8Printable(q.title.leftJustified(30)), b.id, ms, qUtf8Printable(ratio));
        }
    }

    // The dashboard against reading its accounts' totals, the history against its bare fetch.
    std::printf("\n%s %8s %10s %10s %8s %10s %10s %8s\n", qUtf8Printable(QStringLiteral("karşılaştırma").leftJustified(30)), "bina",
                "ms", "taban ms", "x taban", "en az ms", "en az tbn", "x taban");
    for (const Building &b : buildings) {
        const auto compare = [&](const QString &title, const std::string &key, const std::string &floorKey) {
            const double ms = reporter.ms(b.role + "/" + key), floor = reporter.ms(b.role + "/" + floorKey);
            const double fast = reporter.minMs(b.role + "/" + key), fastFloor = reporter.minMs(b.role + "/" + floorKey);
            if (ms < 0 || floor <= 0)
                return;
            std::printf("%s %8d %10.3f %10.3f %8.1f %10.3f %10.3f %8.1f\n", qUtf8Printable(title.leftJustified(30)), b.id, ms,
                        floor, ms / floor, fast, fastFloor, fastFloor > 0 ? fast / fastFloor : 0.0);
        };
        compare(QStringLiteral("(e) pano / (g) hesap toplamı"), "e_dashboard_statement", "g_owed_totals_floor");
        compare(QStringLiteral("(q) yenileme / (g)"), "q_dashboard_refresh", "g_owed_totals_floor");
        compare(QStringLiteral("(p) yenileme, grafikler / (g)"), "p_dashboard_refresh", "g_owed_totals_floor");
        compare(QStringLiteral("(e0) sayarak / (g)"), "e0_dashboard_counting", "g_owed_totals_floor");
        compare(QStringLiteral("(f) 180 gün / (f0) ham okuma"), "f_history_180_days", "f0_history_fetch_floor");
    }
    if (reporter.failed())
        die(QStringLiteral("En az bir ölçüm çalışamadı (yukarıdaki tabloda hatası)."));

    // The goals, on the medians of the repetitions. A benchmark left out by a filter is not judged.
    bench::Goals goals("bench_views");
    const int historyTarget = envInt(env, "PELKORAN_BENCH_HISTORY_TARGET_MS", 100);
    for (const Building &b : buildings) {
        const QString who = QStringLiteral("bina %1 (%2)").arg(b.id).arg(QString::fromStdString(b.role));
        const auto ms = [&](const char *key) { return reporter.ms(b.role + "/" + key); };
        if (b.role == "ordinary")
            for (const Query &q : queries())
                if (q.targeted && ms(q.key.c_str()) >= 0)
                    goals.below(who + QStringLiteral(": ") + q.title, ms(q.key.c_str()), targetMs);
        // Ratios to a floor where the rows are many (the big building); an ordinary building's
        // floors are a tenth of a millisecond, less than any statement's own round trip, and
        // its goal is the target in milliseconds.
        const bool big = b.role == "big";
        const double floor = ms("g_owed_totals_floor");
        for (const char *key : {"q_dashboard_refresh", "p_dashboard_refresh"}) {
            const QString what = who + QStringLiteral(": pano yenilemesi (%1)").arg(QLatin1String(key));
            if (ms(key) >= 0 && big && floor > 0)
                goals.atMost(what + QStringLiteral(" / hesap toplamları"), ms(key) / floor, 2);
            else if (ms(key) >= 0 && !big)
                goals.below(what, ms(key), targetMs);
        }
        const double history = ms("f_history_180_days"), historyFloor = ms("f0_history_fetch_floor");
        if (history >= 0 && historyFloor > 0) {
            goals.below(who + QStringLiteral(": geçmiş, 180 gün"), history, historyTarget);
            if (big)
                goals.atMost(who + QStringLiteral(": geçmiş / ham okuması"), history / historyFloor, 2);
        }
    }
    return goals.exitCode();
}
