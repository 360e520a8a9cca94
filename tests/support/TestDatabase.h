#pragma once

#include "db/Config.h"
#include "db/Database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// A fresh database for one test program on the server scripts/test started, with the
// schema applied by the same script that deploys it. The privileged server account makes
// it; the tests then connect as an account of their own with exactly the program's
// rights (db/grants.sql, given by scripts/db-grant), so a missing grant fails a test.
// Dropped again at the end with its account (set PELKORAN_TEST_KEEP_DB=1 to keep it).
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

    // The privileged account on this database, for what the program may not do itself
    // (publishing an update, reading the schema's definitions).
    DbSettings adminSettings() const;
    QSqlDatabase adminHandle();

    // Runs scripts/db-apply on this database as the privileged account; returns its exit
    // code and, in *output, what it printed. This object's own connections are closed
    // for the run (db-apply refuses while sessions are open) and opened again afterwards;
    // the tests' account then gets its rights on the new tables, as scripts/run does.
    int applySchema(const QStringList &extraArgs = {}, QString *output = nullptr);

    // Runs scripts/<script> with the privileged connection in PELKORAN_DB_* (extraEnv
    // may override it); returns its exit code and, in *output, what it printed.
    int runScript(const QString &script, const QStringList &args, const QMap<QString, QString> &extraEnv,
                  QString *output) const;

    // The privileged server account (from the PELKORAN_TEST_DB_* environment).
    static DbSettings serverSettings();

private:
    int grantProgramRights(QString *output) const;

    DbSettings m_settings;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_admin;
};
