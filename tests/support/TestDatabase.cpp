/*
 * Builds a fresh database for each test program on the server named by the PELKORAN_TEST_DB_*
 * environment. The constructor drops and recreates a database named after the executable and its
 * process id, runs scripts/db-apply and scripts/db-grant on it, then opens the fixtures'
 * connection as the privileged account on that database. Work outside the test database goes
 * through onAdmin, which adds and removes its own named QMYSQL connection on each call.
 * applySchema closes this object's connections around the script and reopens them. The destructor
 * releases the connections, then drops the users, building schemas and database unless
 * PELKORAN_TEST_KEEP_DB is set. Every failure ends the program through qFatal.
 */
#include "support/TestDatabase.h"

#include "app/SignIn.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <functional>

namespace {

// An empty variable counts as unset; qFatal does not return, so callers never get an empty value
// (the password at serverSettings is read without this check and may be empty).
QString requireEnv(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        qFatal("%s is not set: run the tests through scripts/test, which starts their database server.", name);
    return value;
}

// Database names cannot be bound as parameters, so they are built from a strict alphabet.
QString databaseNameFor(const QString &tag)
{
    // Example: executable "DbTest", tag "Foo-1", pid 4321: "dbtest" plus "_foo-1", the dash
    // becomes "_", giving "t_dbtest_foo_1_4321"; the base is cut to 40 characters before the pid
    // is added, and the pid keeps parallel runs of the same program apart.
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    if (!tag.isEmpty())
        base += QLatin1Char('_') + tag.toLower();
    // Runs after lowercasing, so capital letters stay letters instead of turning into underscores.
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("t_%1_%2").arg(base.left(40)).arg(QCoreApplication::applicationPid());
}

// Letters and digits only: the account statements that take it cannot bind parameters.
QString randomPassword()
{
    // Only ASCII letters and digits, so the result can go between quotes in a statement without
    // escaping; 24 characters drawn from the system generator.
    static const QLatin1String alphabet("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString out;
    for (int i = 0; i < 24; ++i)
        out += alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
    return out;
}

// Runs `work` on a connection of the privileged server account of its own (outside any
// test database); false when the server cannot be reached.
bool onAdmin(const std::function<void(QSqlDatabase &)> &work)
{
    // One fixed name, so only one admin connection exists at a time and the work must not call
    // onAdmin itself.
    const QString conn = QStringLiteral("pelkoran_test_admin");
    bool opened = false;
    {
        // Held in this block so the handle is destroyed before removeDatabase, which Qt needs when
        // no copy of the connection remains in use; serverSettings sets no database, so none is
        // selected.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), conn);
        const DbSettings s = TestDatabase::serverSettings();
        admin.setHostName(s.host);
        admin.setPort(s.port);
        admin.setUserName(s.user);
        admin.setPassword(s.password);
        // When the server cannot be reached, work never runs and false is returned: adminExec
        // turns that into qFatal, while dropIdentitiesAndSchemas ignores it.
        opened = admin.open();
        if (opened) {
            work(admin);
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return opened;
}

void adminExec(const QString &statement)
{
    QString error;
    // The lambda only records the error text, so an unreachable server and a failing statement end
    // the program with different messages.
    const bool reached = onAdmin([&](QSqlDatabase &admin) {
        QSqlQuery q(admin);
        if (!q.exec(statement))
            error = q.lastError().text();
    });
    if (!reached)
        qFatal("Cannot reach the test database server to run: %s", qPrintable(statement));
    if (!error.isEmpty())
        qFatal("%s failed: %s", qPrintable(statement), qPrintable(error));
}

// The users' identities and the buildings' schemas the sign-ins made for this database.
void dropIdentitiesAndSchemas(const QString &database)
{
    // The DROP statements are generated by the server and collected before any runs; the outcome
    // of each drop is ignored, so cleanup goes on past a failure.
    onAdmin([&](QSqlDatabase &admin) {
        QStringList statements;
        QSqlQuery q(admin);
        // Underscores in the database name are escaped so LIKE matches them literally: for "t_a_7"
        // the patterns are "t\_a\_7\_u%" for user identities and "t\_a\_7\_b%" for building
        // schemas, plus the exact user "t_a_7_sablon"; the same name is bound three times.
        q.prepare(QStringLiteral("SELECT CONCAT('DROP USER IF EXISTS ', QUOTE(User), '@', QUOTE(Host))"
                                 " FROM mysql.global_priv WHERE User LIKE CONCAT(REPLACE(?, '_', '\\_'), '\\_u%')"
                                 " OR User = CONCAT(?, '_sablon')"
                                 " UNION ALL SELECT CONCAT('DROP DATABASE IF EXISTS `', SCHEMA_NAME, '`')"
                                 " FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE CONCAT(REPLACE(?, '_', '\\_'), '\\_b%')"));
        q.addBindValue(database);
        q.addBindValue(database);
        q.addBindValue(database);
        if (q.exec())
            while (q.next())
                statements << q.value(0).toString();
        for (const QString &statement : statements)
            QSqlQuery(admin).exec(statement);
    });
}

} // namespace

DbSettings TestDatabase::serverSettings()
{
    DbSettings s;
    s.host = requireEnv("PELKORAN_TEST_DB_HOST");
    s.port = requireEnv("PELKORAN_TEST_DB_PORT").toInt();
    s.user = requireEnv("PELKORAN_TEST_DB_USER");
    s.password = qEnvironmentVariable("PELKORAN_TEST_DB_PASSWORD");
    return s;
}

TestDatabase::TestDatabase(const QString &tag, int uptoVersion)
{
    // The program's sign-in account shares the database's name and gets a new random password each
    // run, as does the sender account.
    m_settings = serverSettings();
    m_settings.database = databaseNameFor(tag);
    // The test program's own account, named after its database.
    m_settings.user = m_settings.database;
    m_settings.password = randomPassword();
    m_senderPassword = randomPassword();
    // Dropping first removes a leftover database of the same name, which can only come from a run
    // with the same executable, tag and pid.
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_settings.database));
    adminExec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci").arg(m_settings.database));

    QStringList args;
    // A negative version passes no --upto, so the whole schema is applied.
    if (uptoVersion >= 0)
        args << QStringLiteral("--upto") << QString::number(uptoVersion);
    QString output;
    if (runScript(QStringLiteral("db-apply"), args, {}, &output) != 0)
        qFatal("Schema could not be applied:\n%s", qPrintable(output));
    // Rights are granted after db-apply so the script sees the tables it grants on.
    if (grantProgramRights(&output) != 0)
        qFatal("The test account could not be given its rights:\n%s", qPrintable(output));

    // The fixtures' connection uses the privileged account on this database, not the sign-in
    // account in m_settings.
    m_setup = adminSettings();
    m_db = std::make_unique<Database>(QStringLiteral("conn_") + m_settings.database);
    if (!m_db->open(m_setup))
        qFatal("Cannot open the test database: %s", qPrintable(m_db->lastError()));
}

// Both connections are released before anything is dropped, so none of this object's sessions
// stays on the database or the users being removed; the users are dropped at the server host, the
// host db-grant was given.
TestDatabase::~TestDatabase()
{
    m_db.reset();
    m_admin.reset();
    if (qEnvironmentVariableIsEmpty("PELKORAN_TEST_KEEP_DB")) {
        dropIdentitiesAndSchemas(m_settings.database);
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_settings.database));
        adminExec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(m_settings.user, m_settings.host));
        adminExec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(senderSettings().user, m_settings.host));
    }
}

// Qt keys connections by name, so each caller must pass a name not already in use.
std::unique_ptr<Database> TestDatabase::connect(const QString &connectionName) const
{
    auto db = std::make_unique<Database>(connectionName);
    if (!db->open(m_setup))
        qFatal("Cannot open a second connection: %s", qPrintable(db->lastError()));
    return db;
}

// The sign-in account connection is local and named after `into`, so it closes on return and
// cannot clash with `into` itself; any status other than SignedIn and any DbError end the program.
BuildingIdentity TestDatabase::signIn(Database &into, const QString &email, const QString &password) const
{
    Database door(into.connectionName() + QStringLiteral("_door"));
    if (!door.open(m_settings))
        qFatal("Cannot open the sign-in account: %s", qPrintable(door.lastError()));
    try {
        const SignIn::Result r = SignIn::run(door, m_settings, into, email, password, QStringLiteral("TEST-PC"),
                                             QStringLiteral("127.0.0.1"), QStringLiteral("test"));
        if (r.status != SignInRoutines::ServerSignIn::Status::SignedIn)
            qFatal("The sign-in of %s failed (%d)", qPrintable(email), int(r.status));
        return r.identity;
    } catch (const DbError &e) {
        qFatal("The sign-in of %s failed: %s", qPrintable(email), qPrintable(e.text()));
    }
}

DbSettings TestDatabase::senderSettings() const
{
    DbSettings s = m_settings;
    // The sender account shares host and database with the sign-in account; its name is the
    // database name plus "_s", which the destructor drops by this same call.
    s.user = m_settings.database + QStringLiteral("_s");
    s.password = m_senderPassword;
    return s;
}

DbSettings TestDatabase::adminSettings() const
{
    // The server credentials with this test database selected, used for m_setup, m_admin and the
    // scripts' environment.
    DbSettings s = serverSettings();
    s.database = m_settings.database;
    return s;
}

QSqlDatabase TestDatabase::adminHandle()
{
    // Opened once on first use and kept; later calls return the same connection.
    if (!m_admin) {
        m_admin = std::make_unique<Database>(QStringLiteral("admin_") + m_settings.database);
        if (!m_admin->open(adminSettings()))
            qFatal("Cannot open the privileged connection: %s", qPrintable(m_admin->lastError()));
    }
    return m_admin->handle();
}

int TestDatabase::applySchema(const QStringList &extraArgs, QString *output)
{
    // Remembered so only a privileged connection that was open before the run is reopened; one
    // that exists but was closed stays closed.
    const bool adminOpen = m_admin && m_admin->isOpen();
    m_db->close();
    if (m_admin)
        m_admin->close();
    const int code = runScript(QStringLiteral("db-apply"), extraArgs, {}, output);
    QString grantOutput;
    // When db-apply fails, the grant is skipped but both connections are still reopened and its
    // exit code is returned to the caller.
    if (code == 0 && grantProgramRights(&grantOutput) != 0)
        qFatal("The test account could not be given its rights:\n%s", qPrintable(grantOutput));
    if (!m_db->open(m_setup))
        qFatal("Cannot reopen the test database: %s", qPrintable(m_db->lastError()));
    if (adminOpen && !m_admin->open(adminSettings()))
        qFatal("Cannot reopen the privileged connection: %s", qPrintable(m_admin->lastError()));
    return code;
}

int TestDatabase::grantProgramRights(QString *output) const
{
    // Passwords' keys at the lowest cost: the tests sign in hundreds of times.
    return runScript(QStringLiteral("db-grant"), {m_settings.user, m_settings.host},
                     {{QStringLiteral("PELKORAN_APP_PASSWORD"), m_settings.password},
                      {QStringLiteral("PELKORAN_KDF_OPS"), QStringLiteral("1")},
                      {QStringLiteral("PELKORAN_SMSD_USER"), senderSettings().user},
                      {QStringLiteral("PELKORAN_SMSD_PASSWORD"), m_senderPassword},
                      {QStringLiteral("PELKORAN_KDF_MEM"), QStringLiteral("8192")}},
                     output);
}

int TestDatabase::runScript(const QString &script, const QStringList &args, const QMap<QString, QString> &extraEnv,
                            QString *output) const
{
    const DbSettings admin = adminSettings();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELKORAN_DB_HOST"), admin.host);
    env.insert(QStringLiteral("PELKORAN_DB_PORT"), QString::number(admin.port));
    env.insert(QStringLiteral("PELKORAN_DB_USER"), admin.user);
    env.insert(QStringLiteral("PELKORAN_DB_PASSWORD"), admin.password);
    env.insert(QStringLiteral("PELKORAN_DB_NAME"), admin.database);
    // Removed so an inherited socket setting cannot override the host and port set above.
    env.remove(QStringLiteral("PELKORAN_DB_SOCKET"));
    // extraEnv is inserted last, so it overrides any PELKORAN_DB_* value set before it.
    for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    // Merged channels put the script's errors into the same output the caller receives.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PELKORAN_SOURCE_DIR "/scripts/") + script, args);
    // Two minutes at most; a run that does not finish, like one that crashes, reports -1.
    if (!p.waitForFinished(120000)) {
        if (output)
            *output = script + QStringLiteral(" did not finish: ") + p.errorString();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
