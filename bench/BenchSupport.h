#pragma once

#include "db/Config.h"
#include "db/Database.h"

#include <QString>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

// The start every benchmark program shares: a failure ends the program with exit code 1,
// and the connection is the program's own (AppConfig::load: the configuration file, then
// the PELKORAN_DB_* variables).
namespace bench {

[[noreturn]] inline void die(const char *program, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", program, qUtf8Printable(text));
    std::exit(1);
}

inline void open(Database &database, const char *program)
{
    QString error;
    const AppConfig config = AppConfig::load(&error);
    if (!error.isEmpty())
        die(program, error);
    if (!database.open(config.db))
        die(program, QStringLiteral("Veritabanına bağlanılamadı (%1): %2").arg(config.describe(), database.lastError()));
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

} // namespace bench
