// Times the income screen's account list for the building with the most units in a large
// generated database (scripts/generate-data): the list that opens (accounts that owe), the
// list of all current members and a search, each as the screen reads it. The floor is a
// bare indexed read of the same accounts' totals in the same run; the list is checked
// against it before any timing. Not a test: see bench/README.md.

#include "bench/BenchSupport.h"
#include "db/SqlQuery.h"
#include "ledger/IncomeStore.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace {

// The owing accounts' totals straight from their table, by its primary key's prefix.
const QString kFloorSql = QStringLiteral(
    "SELECT K.T_DAIREID, K.T_UYEID, K.T_BORC, K.T_ODEME FROM A_UYE_BAKIYE K"
    " WHERE K.T_APARTID = :APARTID AND K.T_BORC - K.T_ODEME > 0");

[[noreturn]] void die(const QString &text) { bench::die("bench_income", text); }

using Keys = std::set<std::pair<int, int>>; // flat, member

Keys floorRead(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, kFloorSql);
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    Keys keys;
    while (q.next())
        keys.emplace(q.toInt(QStringLiteral("T_DAIREID")), q.toInt(QStringLiteral("T_UYEID")));
    return keys;
}

Keys listKeys(const QList<IncomeStore::Account> &accounts)
{
    Keys keys;
    for (const auto &a : accounts)
        keys.emplace(a.flatId, a.memberId);
    return keys;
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
    const AppConfig config = bench::open(database, "bench_income");
    const int targetMs = env.value(QStringLiteral("PELKORAN_BENCH_TARGET_MS"), QStringLiteral("50")).toInt();

    int apartId = env.value(QStringLiteral("PELKORAN_BENCH_BIG_APARTID")).toInt();
    try {
        const QSqlDatabase db = database.handle();
        if (apartId == 0)
            apartId = bench::buildingWithMostUnits(db);
        if (apartId == 0)
            die(QStringLiteral("Veritabanında birimi olan bina yok; önce scripts/generate-data çalıştırın."));
        const int units = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID"),
                                    QStringLiteral("APARTID"), apartId).toInt();
        // The list must hold exactly the accounts that owe, or its time means nothing.
        const auto owing = IncomeStore::accounts(db, apartId, false, QString());
        const Keys floor = floorRead(db, apartId);
        if (listKeys(owing) != floor)
            die(QStringLiteral("Bina %1: liste %2 hesap, borçlu hesap tablosu %3 hesap.")
                    .arg(apartId).arg(owing.size()).arg(floor.size()));
        for (const auto &a : owing)
            if (a.balance <= Money() || a.balance != a.debt - a.paid)
                die(QStringLiteral("Bina %1: %2 hesabının bakiyesi tutarsız.").arg(apartId).arg(a.name));
        std::printf("bina %d: %d birim, %lld borçlu hesap\n", apartId, units, static_cast<long long>(owing.size()));
    } catch (const DbError &e) {
        die(e.text());
    }
    bench::becomeUser(database, config.db, apartId, "bench_income");
    std::fflush(stdout);

    const Database *d = &database;
    const std::vector<std::pair<std::string, std::function<qsizetype()>>> runs = {
        {"big/floor_indexed_read", [d, apartId] { return qsizetype(floorRead(d->handle(), apartId).size()); }},
        {"big/accounts_owing",
         [d, apartId] { return IncomeStore::accounts(d->handle(), apartId, false, QString()).size(); }},
        {"big/accounts_all_members",
         [d, apartId] { return IncomeStore::accounts(d->handle(), apartId, true, QString()).size(); }},
        {"big/accounts_search",
         [d, apartId] { return IncomeStore::accounts(d->handle(), apartId, false, QStringLiteral("12")).size(); }},
    };
    for (const auto &[name, read] : runs)
        benchmark::RegisterBenchmark(name.c_str(), [read = read](benchmark::State &state) { bench::timeRows(state, read); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();

    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double floorMs = reporter.ms(runs.front().first);
    std::printf("\n%-28s %10s %10s\n", "ölçüm", "ms", "x taban");
    for (const auto &[name, read] : runs) {
        const double ms = reporter.ms(name);
        if (ms >= 0)
            std::printf("%-28s %10.3f %10s\n", name.c_str(), ms,
                        floorMs > 0 ? qUtf8Printable(QString::number(ms / floorMs, 'f', 1)) : "-");
    }
    if (reporter.failed())
        die(QStringLiteral("En az bir ölçüm çalışamadı (yukarıdaki tabloda hatası)."));
    bench::Goals goals("bench_income");
    for (const char *name : {"big/accounts_owing", "big/accounts_all_members"})
        if (reporter.ms(name) >= 0)
            goals.below(QStringLiteral("bina %1: %2 (depo)").arg(apartId).arg(QLatin1String(name)), reporter.ms(name), targetMs);
    return goals.exitCode();
}
