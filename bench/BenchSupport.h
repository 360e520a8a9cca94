#pragma once

#include "db/Config.h"
#include "db/Database.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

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

} // namespace bench
