#pragma once

#include "db/Config.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "ui/Ui.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

// What every benchmark program shares: a failure ends the program with exit code 1, and
// the connection is the program's own (AppConfig::load: the configuration file, then the
// PELKORAN_DB_* variables).
namespace bench {

[[noreturn]] inline void die(const char *program, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", program, qUtf8Printable(text));
    std::exit(1);
}

// Returns the configuration it connected with.
inline AppConfig open(Database &database, const char *program)
{
    QString error;
    const AppConfig config = AppConfig::load(&error);
    if (!error.isEmpty())
        die(program, error);
    if (!database.open(config.db))
        die(program, QStringLiteral("Veritabanına bağlanılamadı (%1): %2").arg(config.describe(), database.lastError()));
    return config;
}

// A whole number from the environment, the fallback when the variable is not set.
inline int envNumber(const char *program, const char *name, int fallback)
{
    const QString text = QProcessEnvironment::systemEnvironment().value(QLatin1String(name));
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        die(program, QStringLiteral("%1 bir sayı olmalı").arg(QLatin1String(name)));
    return value;
}

// The building the write benchmarks work on and the user who writes their rows: the one
// named in PELKORAN_BENCH_APARTID, else the one with the most units (the 2,000-unit one of
// scripts/generate-data).
struct Building {
    int apartId = 0;
    int userId = 0;
};

inline int buildingWithMostUnits(const QSqlDatabase &db)
{
    return sqlScalar(db, QStringLiteral("SELECT T_APARTID FROM A_TANIM_DAIRE GROUP BY T_APARTID"
                                        " ORDER BY COUNT(*) DESC, T_APARTID LIMIT 1"))
        .toInt();
}

inline Building writeBuilding(const QSqlDatabase &db, const char *program)
{
    Building b;
    b.apartId = envNumber(program, "PELKORAN_BENCH_APARTID", 0);
    if (b.apartId == 0)
        b.apartId = buildingWithMostUnits(db);
    b.userId = sqlScalar(db, QStringLiteral("SELECT NVL(MIN(T_USERID), 0) FROM A_KULLANICILAR WHERE T_APART_ID = :APARTID"),
                         QStringLiteral("APARTID"), b.apartId)
                   .toInt();
    return b;
}

// PELKORAN_BENCH_AS_USER=1: the timed work runs as the building's user's own identity, in the
// building's schema of views, with exactly the program's rights after sign-in.
inline bool asUser(const char *program) { return envNumber(program, "PELKORAN_BENCH_AS_USER", 0) == 1; }

// Opens `target` as the identity of building `apartId`'s first user: the operator's
// connection (`admin`, opened with `adminSettings`) gives the identity a password for this
// run (pk_kimlik_hazirla, as the sign-in does); a building without a user gets one first.
// The identity connects over TCP: PELKORAN_BENCH_USER_HOST (127.0.0.1), the configured port.
inline void openAsUser(Database &target, const QSqlDatabase &admin, const DbSettings &adminSettings, int apartId,
                       const char *program)
{
    const QString apart = QStringLiteral("APARTID");
    try {
        int userId = sqlScalar(admin, QStringLiteral("SELECT NVL(MIN(T_USERID), 0) FROM A_KULLANICILAR WHERE T_APART_ID = :APARTID"),
                               apart, apartId)
                         .toInt();
        if (userId == 0) {
            SqlQuery(admin, QStringLiteral("INSERT INTO A_KULLANICILAR (T_APART_ID, T_USERID, T_KULLANICIKODU, T_KULLANICIADI,"
                                           " T_MAILADRES, T_AKTIF, T_CREATETAR)"
                                           " SELECT :APARTID, NVL(MAX(T_USERID), 0) + 1, :MAIL, 'Bench', :MAIL, 1, NOW()"
                                           " FROM A_KULLANICILAR"))
                .bind(apart, apartId)
                .bind(QStringLiteral("MAIL"), QStringLiteral("bench%1@pelkoran.local").arg(apartId))
                .exec();
            userId = sqlScalar(admin, QStringLiteral("SELECT NVL(MIN(T_USERID), 0) FROM A_KULLANICILAR WHERE T_APART_ID = :APARTID"),
                               apart, apartId)
                         .toInt();
        }
        SqlQuery(admin, QStringLiteral("CALL pk_kimlik_hazirla(:USERID, @pk_login, @pk_password)"))
            .bind(QStringLiteral("USERID"), userId)
            .exec();
        SqlQuery q(admin, QStringLiteral("SELECT @pk_login AS LOGIN, @pk_password AS PAROLA"));
        q.exec();
        if (!q.next())
            die(program, QStringLiteral("Kimlik hazırlanamadı (kullanıcı %1).").arg(userId));
        DbSettings s = adminSettings;
        s.user = q.text(QStringLiteral("LOGIN"));
        s.password = q.text(QStringLiteral("PAROLA"));
        s.database = adminSettings.database + QStringLiteral("_b%1").arg(apartId);
        s.socket.clear();
        const QString host = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PELKORAN_BENCH_USER_HOST"));
        s.host = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
        if (!target.open(s))
            die(program, QStringLiteral("Kimlikle bağlanılamadı (%1@%2:%3/%4): %5")
                             .arg(s.user, s.host).arg(s.port).arg(s.database, target.lastError()));
        std::printf("bina %d: kullanıcı %d kimliğiyle (%s), şema %s\n", apartId, userId, qUtf8Printable(s.user),
                    qUtf8Printable(s.database));
    } catch (const DbError &e) {
        die(program, e.text());
    }
}

// With PELKORAN_BENCH_AS_USER=1, `database` (open as the operator, `operatorSettings`) opened
// again as building `apartId`'s identity; handle copies taken before follow it. Otherwise
// nothing changes.
inline void becomeUser(Database &database, const DbSettings &operatorSettings, int apartId, const char *program)
{
    if (!asUser(program))
        return;
    Database admin(database.connectionName() + QStringLiteral("-operator"));
    if (!admin.open(operatorSettings))
        die(program, admin.lastError());
    openAsUser(database, admin.handle(), operatorSettings, apartId, program);
    admin.close();
}

// The opening every write benchmark shares: the program's connection, its rounds
// (PELKORAN_BENCH_ROUNDS, at least one), the building it works on and, with
// PELKORAN_BENCH_AS_USER=1, that building's identity in place of the operator. `asOperator`
// runs before the switch, on the operator's connection (the building's settings for the run).
// Handle copies taken from `database` follow the switch.
struct WriteRun {
    WriteRun(const char *program, int defaultRounds,
             const std::function<void(const QSqlDatabase &, const Building &)> &asOperator = {})
        : config(open(database, program)), rounds(std::max(1, envNumber(program, "PELKORAN_BENCH_ROUNDS", defaultRounds)))
    {
        try {
            building = writeBuilding(database.handle(), program);
            if (asOperator)
                asOperator(database.handle(), building);
            becomeUser(database, config.db, building.apartId, program);
        } catch (const DbError &e) {
            die(program, e.text());
        }
    }

    Database database{QStringLiteral("bench")};
    const AppConfig config;
    const int rounds;
    Building building;
};

// The last movement id the building has given out.
inline int movementCounter(const QSqlDatabase &db, int apartId)
{
    return sqlScalar(db, QStringLiteral("SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"),
                     QStringLiteral("APARTID"), apartId)
        .toInt();
}

// Runs a round's take-back as one transaction: a run stopped in the middle of it leaves the
// building as the round left it (whole actions whose books add up), never half taken back
// (rows gone and the counter still past them, or an invoice without its shares).
template <typename Statements>
void takeBack(const QSqlDatabase &db, Statements &&statements)
{
    Transaction::run(db, [&](Transaction &tx) {
        statements();
        tx.commit();
    });
}

// Takes a round's movements back out, untimed: the rows after `last` and the counter, together.
inline void undoMovements(const QSqlDatabase &db, int apartId, int last)
{
    takeBack(db, [&] {
        SqlQuery(db, QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_HAREKETID > :SON"))
            .bind(QStringLiteral("APARTID"), apartId)
            .bind(QStringLiteral("SON"), last)
            .exec();
        SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_HAREKETID = :H WHERE T_ID = :APARTID"))
            .bind(QStringLiteral("H"), last)
            .bind(QStringLiteral("APARTID"), apartId)
            .exec();
    });
}

// The floor of a write: a statement with its values written into its text, in one
// transaction of its own.
inline void execInTransaction(const QSqlDatabase &db, const QString &sql, const char *program)
{
    if (!QSqlDatabase(db).transaction())
        die(program, db.lastError().text());
    QSqlQuery q(db);
    if (!q.exec(sql))
        die(program, sql.left(120) + QStringLiteral(": ") + q.lastError().text());
    if (!QSqlDatabase(db).commit())
        die(program, db.lastError().text());
}

// Wall-clock milliseconds of repeated runs of one step.
struct Series {
    const char *name;
    std::vector<double> ms;
    double median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? -1 : v[v.size() / 2];
    }
    double min() const { return ms.empty() ? -1 : *std::min_element(ms.begin(), ms.end()); }
    double mean() const { return ms.empty() ? -1 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()); }
};

template <typename F>
double timed(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Also a statistic for ComputeStatistics("min", ...).
inline double fastest(const std::vector<double> &v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); }

// The project's goals a program judges, each on the median of its rounds: one line per goal
// with GEÇTİ or KALDI, and the program's exit code (0 every goal met, 2 one missed; 1 is
// kept for "could not run", see die()). A figure that was not measured (negative) fails.
class Goals {
public:
    explicit Goals(const char *program) : m_program(program) { std::printf("\nhedefler (ortancalar)\n"); }

    // measured < limit
    bool below(const QString &what, double measured, double limit, const char *unit = "ms")
    {
        return judge(what, measured, limit, unit, measured >= 0 && measured < limit, "<");
    }
    // measured <= limit
    bool atMost(const QString &what, double measured, double limit, const char *unit = "x")
    {
        return judge(what, measured, limit, unit, measured >= 0 && measured <= limit, "≤");
    }

    bool allMet() const { return m_missed == 0; }
    int exitCode() const
    {
        std::printf("%s: %d hedeften %d tanesi tuttu\n", m_program, m_count, m_count - m_missed);
        return m_missed == 0 ? 0 : 2;
    }

private:
    bool judge(const QString &what, double measured, double limit, const char *unit, bool met, const char *sign)
    {
        ++m_count;
        if (!met)
            ++m_missed;
        std::printf("  [%s] %s: %.2f %s %s %.2f %s\n", met ? "GEÇTİ" : "KALDI", qUtf8Printable(what), measured,
                    unit, sign, limit, unit);
        std::fflush(stdout);
        return met;
    }

    const char *m_program;
    int m_count = 0, m_missed = 0;
};

// Google Benchmark's arguments with five repetitions unless others were asked for: the
// goals are judged on the median of repetitions. Call before benchmark::Initialize.
inline void medianRepetitions(int &argc, char **&argv)
{
    static std::vector<char *> args;
    static char five[] = "--benchmark_repetitions=5";
    args.assign(argv, argv + argc);
    if (std::none_of(args.begin(), args.end(), [](const char *a) { return std::string(a).rfind("--benchmark_repetitions", 0) == 0; }))
        args.push_back(five);
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
}

// A Google Benchmark loop over one read, labelled with the rows it returned; a failed
// statement skips the benchmark with its error.
inline void timeRows(benchmark::State &state, const std::function<qsizetype()> &read)
{
    try {
        qsizetype rows = 0;
        for (auto _ : state) {
            rows = read();
            benchmark::DoNotOptimize(rows);
        }
        state.SetLabel(std::to_string(rows) + " satır");
    } catch (const DbError &e) {
        state.SkipWithError(e.what());
    }
}

// Google Benchmark's console table (coloured on a terminal), keeping each benchmark's
// wall time in milliseconds for the program's own summary after it.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.error_occurred) {
                m_failed = true;
                continue;
            }
            const double ms = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_median[name] = ms;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                m_min[name] = ms;
            else if (run.run_type == Run::RT_Iteration) {
                m_sum[name] += ms;
                m_count[name] += 1;
            }
        }
    }

    bool failed() const { return m_failed; }

    // The fastest repetition: on a machine shared with other work it shows the statement's
    // own cost best. -1 without repetitions or a "min" statistic.
    double minMs(const std::string &name) const
    {
        const auto it = m_min.find(name);
        return it == m_min.end() ? -1 : it->second;
    }

    // Median over repetitions when there were some, else the mean of the runs; -1 for a
    // benchmark that did not run.
    double ms(const std::string &name) const
    {
        if (const auto it = m_median.find(name); it != m_median.end())
            return it->second;
        const auto it = m_sum.find(name);
        return it == m_sum.end() ? -1 : it->second / m_count.at(name);
    }

private:
    std::map<std::string, double> m_median, m_min, m_sum;
    std::map<std::string, int> m_count;
    bool m_failed = false;
};

// The floor of the history tab: both halves of its range fetched bare, every row stepped
// over and no value read (HistoryStore's own range filters). With a `page`, each half's
// newest `page` rows only, found as the tab's first page is (HistoryStore::movementsPage: the
// members' rows by a bounded walk back along the key, else from the date index). Returns the
// rows.
inline qsizetype historyFetchFloor(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to, int page = 0)
{
    static const QString building = QStringLiteral(
        "SELECT AH.T_HAREKETID, AH.T_TUR, AH.T_TUR_DETAY, AH.T_TUTAR, AH.T_ACIKLAMA, AH.T_ODEMETAR FROM A_APART_HAREKET AH"
        " WHERE AH.T_APARTID = :APARTID AND AH.T_ODEMETAR BETWEEN :BAS AND :BIT");
    static const QString members = QStringLiteral(
        "SELECT H.T_HAREKETID, H.T_TUR, H.T_TUR_DETAY, H.T_KATEGORI, H.T_UYEID, H.T_DAIREID, H.T_TUTAR, H.T_ACIKLAMA,"
        " H.T_TARIH, H.T_TUR_DETAY_SIRA FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID AND H.T_TARIH BETWEEN :BAS AND :BIT");
    const auto fetch = [&](const QString &sql) {
        SqlQuery q(db, sql);
        q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("BAS"), from).bind(QStringLiteral("BIT"), to);
        if (page > 0)
            q.bind(QStringLiteral("SAYI"), page);
        if (sql.contains(QStringLiteral(":BAK")))
            q.bind(QStringLiteral("BAK"), page * 30);
        q.exec();
        qsizetype n = 0;
        while (q.next())
            ++n;
        return n;
    };
    if (page <= 0)
        return fetch(building) + fetch(members);
    const QString newest = QStringLiteral(" ORDER BY %1.T_HAREKETID + 0 DESC LIMIT :SAYI");
    qsizetype theirs = fetch(members + QStringLiteral(" ORDER BY H.T_HAREKETID DESC LIMIT :SAYI ROWS EXAMINED :BAK"));
    if (theirs < page)
        theirs = fetch(members + newest.arg(QStringLiteral("H")));
    return fetch(building + newest.arg(QStringLiteral("AH"))) + theirs;
}

// A screen under a benchmark: any message means it failed, and ends the program.
class FailingUi : public Ui {
public:
    explicit FailingUi(const char *program) : m_program(program) {}
    void message(const QString &caption, const QString &text, Icon) override { die(m_program, caption + QStringLiteral(": ") + text); }
    bool question(const QString &, const QString &text) override { die(m_program, text); }
    std::optional<QString> inputBox(const QString &, const QString &prompt, const QString &) override { die(m_program, prompt); }
    std::optional<QColor> chooseColour(const QString &caption, const QColor &) override { die(m_program, caption); }
    void notify(const QString &, const QString &, const QString &, const QString &, const QString &) override {}
    void welcome(const QString &, const QString &, const QString &, const QString &, const QString &) override {}

private:
    const char *m_program;
};

// A screen under a benchmark that says yes to every question (a posting's confirmation);
// any message still ends the program.
class AgreeingUi : public FailingUi {
public:
    using FailingUi::FailingUi;
    bool question(const QString &, const QString &) override { return true; }
};

// The program's resident memory in MB (Linux), -1 when it cannot be read.
inline double residentMb()
{
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    long pages = 0, resident = 0;
    const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return ok ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

} // namespace bench
