#include "support/TestDatabase.h"

#include "db/SqlQuery.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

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
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    if (!tag.isEmpty())
        base += QLatin1Char('_') + tag.toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("t_%1_%2").arg(base.left(40)).arg(QCoreApplication::applicationPid());
}

void adminExec(const QString &statement)
{
    const QString conn = QStringLiteral("pelkoran_test_admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), conn);
        const DbSettings s = TestDatabase::serverSettings();
        admin.setHostName(s.host);
        admin.setPort(s.port);
        admin.setUserName(s.user);
        admin.setPassword(s.password);
        if (!admin.open())
            qFatal("Cannot reach the test database server: %s", qPrintable(admin.lastError().text()));
        QSqlQuery q(admin);
        if (!q.exec(statement))
            qFatal("%s failed: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        admin.close();
    }
    QSqlDatabase::removeDatabase(conn);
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
    m_settings = serverSettings();
    m_settings.database = databaseNameFor(tag);
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_settings.database));
    adminExec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci").arg(m_settings.database));

    QStringList args;
    if (uptoVersion >= 0)
        args << QStringLiteral("--upto") << QString::number(uptoVersion);
    QString output;
    if (applySchema(args, &output) != 0)
        qFatal("Schema could not be applied:\n%s", qPrintable(output));

    m_db = std::make_unique<Database>(QStringLiteral("conn_") + m_settings.database);
    if (!m_db->open(m_settings))
        qFatal("Cannot open the test database: %s", qPrintable(m_db->lastError()));
}

TestDatabase::~TestDatabase()
{
    m_db.reset();
    if (qEnvironmentVariableIsEmpty("PELKORAN_TEST_KEEP_DB"))
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_settings.database));
}

std::unique_ptr<Database> TestDatabase::connect(const QString &connectionName) const
{
    auto db = std::make_unique<Database>(connectionName);
    if (!db->open(m_settings))
        qFatal("Cannot open a second connection: %s", qPrintable(db->lastError()));
    return db;
}

int TestDatabase::applySchema(const QStringList &extraArgs, QString *output) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELKORAN_DB_HOST"), m_settings.host);
    env.insert(QStringLiteral("PELKORAN_DB_PORT"), QString::number(m_settings.port));
    env.insert(QStringLiteral("PELKORAN_DB_USER"), m_settings.user);
    env.insert(QStringLiteral("PELKORAN_DB_PASSWORD"), m_settings.password);
    env.insert(QStringLiteral("PELKORAN_DB_NAME"), m_settings.database);
    env.remove(QStringLiteral("PELKORAN_DB_SOCKET"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PELKORAN_SOURCE_DIR "/scripts/db-apply"), extraArgs);
    if (!p.waitForFinished(120000)) {
        if (output)
            *output = QStringLiteral("db-apply did not finish: ") + p.errorString();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
