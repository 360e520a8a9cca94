#pragma once

#include "db/Config.h"
#include "db/Database.h"
#include "db/Identity.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// A fresh database for one test program on the server scripts/test started, with the
// schema applied by the same script that deploys it. The privileged server account makes
// it and is the fixtures' connection (db(), handle()): it arranges buildings and reads back
// what the screens wrote, like an operator would. The program's own accounts come from
// db/grants.sql through scripts/db-grant: the sign-in account (settings(), as a PC holds
// it) and, after a sign-in, each user's identity on its building's views, so a missing
// grant or a row of another building fails a test. Dropped again at the end with those
// accounts and the buildings' schemas (set PELKORAN_TEST_KEEP_DB=1 to keep them).
class TestDatabase {
public:
    // uptoVersion < 0: the whole schema; otherwise only the files up to that version.
    explicit TestDatabase(const QString &tag = QString(), int uptoVersion = -1);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &name() const { return m_settings.database; }
    // The sign-in account's connection settings, as the program gets them.
    const DbSettings &settings() const { return m_settings; }
    // The SMS sender service's own account, with only its rights from db/grants.sql.
    DbSettings senderSettings() const;
    // The fixtures' connection (the privileged account on this database).
    Database &db() { return *m_db; }
    QSqlDatabase handle() const { return m_db->handle(); }

    // Another fixtures' connection to the same database (for concurrency tests).
    std::unique_ptr<Database> connect(const QString &connectionName) const;

    // Signs the user in as the program does and opens `into` as the user's own identity;
    // qFatal unless that works.
    BuildingIdentity signIn(Database &into, const QString &email, const QString &password) const;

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
    DbSettings m_setup;
    QString m_senderPassword;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_admin;
};
