#pragma once

#include "db/Config.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <memory>

// A fresh database for one test program on the server scripts/test started, with the
// schema applied by the same script that deploys it. Dropped again at the end (set
// PELKORAN_TEST_KEEP_DB=1 to keep it for a look).
class TestDatabase {
public:
    // uptoVersion < 0: the whole schema; otherwise only the files up to that version.
    explicit TestDatabase(const QString &tag = QString(), int uptoVersion = -1);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &name() const { return m_settings.database; }
    // Connection settings of this database, as the program would get them.
    const DbSettings &settings() const { return m_settings; }
    Database &db() { return *m_db; }
    QSqlDatabase handle() const { return m_db->handle(); }

    // Another connection to the same database (for concurrency tests).
    std::unique_ptr<Database> connect(const QString &connectionName) const;

    // Runs scripts/db-apply on this database; returns its exit code and, in *output,
    // what it printed.
    int applySchema(const QStringList &extraArgs = {}, QString *output = nullptr) const;

    // The server account the tests run as (from the PELKORAN_TEST_DB_* environment).
    static DbSettings serverSettings();

private:
    DbSettings m_settings;
    std::unique_ptr<Database> m_db;
};
