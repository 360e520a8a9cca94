// Deployment values: from the file, overridden by the environment, written privately,
// never printed; and a connection that fails quietly with the server's reason.
#include "support/Ports.h"
#include "db/Config.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Owner and "user" are the same bits on Unix when we own the file.
const QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
} // namespace

// Each slot builds its own AppConfig from files in a fresh QTemporaryDir and from a hand-made
// QProcessEnvironment, so nothing depends on the machine's real files or on the variables of the
// test run. Only the last two slots reach a database server, through
// TestDatabase::serverSettings().
class TestConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsWithoutFile()
    {
        QTemporaryDir dir;
        // The path names nothing inside the new directory, and a missing file is not treated as an
        // error here: every field keeps its default. The empty environment keeps any PELKORAN_
        // variables of the running shell out of the result.
        const AppConfig c = AppConfig::load(dir.filePath(QStringLiteral("yok.ini")), QProcessEnvironment());
        QCOMPARE(c.db.database, QStringLiteral("system"));
        QCOMPARE(c.db.port, 3306);
        QCOMPARE(c.db.connectTimeoutSeconds, 10);
        QVERIFY(c.db.host.isEmpty());
        QVERIFY(c.db.password.isEmpty());
    }

    void fileThenEnvironment()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pelkoran.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The password line sets the value rules the loader must keep. Only the first '=' splits
        // key from value, and ';' and '#' inside a value stay literal. The trailing blank is cut,
        // so it reads back as a=b;c#d. The [sms] section is written so that describe() can be
        // checked for its digits below.
        file.write("# deployment\n[database]\nhost = db.ornek.local\nport = 3307\nuser = pelkoran\n"
                   "password = a=b;c#d \nssl_ca = /etc/pelkoran/ca.pem\n\n[ftp]\nhost = ftp.ornek.local\nuser = guncel\npassword = ftpSifre\n"
                   "[sms]\nurl = http://sms.ornek.local\nuser = 123456789012\npassword = smsSifre\nsender = 5321112233\n"
                   "[vendor]\nemail = destek@ornek.com\nweb = https://ornek.com\n");
        file.close();

        AppConfig c = AppConfig::load(path, QProcessEnvironment());
        QCOMPARE(c.db.host, QStringLiteral("db.ornek.local"));
        QCOMPARE(c.db.port, 3307);
        QCOMPARE(c.db.password, QStringLiteral("a=b;c#d"));
        QCOMPARE(c.db.sslCa, QStringLiteral("/etc/pelkoran/ca.pem"));
        QCOMPARE(c.ftp.user, QStringLiteral("guncel"));
        // An old file's gateway section is no concern of the client's: it holds no gateway value.
        QVERIFY(!c.describe().contains(QStringLiteral("123456789012")));
        QCOMPARE(c.vendor.email, QStringLiteral("destek@ornek.com"));

        // Each PELKORAN_DB_ variable replaces one field read from the same file. PORT arrives as
        // the text "4406" and must come out as the int 4406. No user variable is set, so c.db.user
        // keeps the file's pelkoran: the override works key by key, not section by section.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PELKORAN_DB_HOST"), QStringLiteral("127.0.0.1"));
        env.insert(QStringLiteral("PELKORAN_DB_PORT"), QStringLiteral("4406"));
        env.insert(QStringLiteral("PELKORAN_DB_PASSWORD"), QStringLiteral("ortamdan"));
        env.insert(QStringLiteral("PELKORAN_DB_NAME"), QStringLiteral("deneme"));
        env.insert(QStringLiteral("PELKORAN_DB_SSL_CA"), QStringLiteral("/opt/ca.pem"));
        env.insert(QStringLiteral("PELKORAN_DB_SSL_CERT"), QStringLiteral("/opt/istemci.pem"));
        c = AppConfig::load(path, env);
        QCOMPARE(c.db.sslCa, QStringLiteral("/opt/ca.pem"));
        QCOMPARE(c.db.sslCert, QStringLiteral("/opt/istemci.pem"));
        QCOMPARE(c.db.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(c.db.port, 4406);
        QCOMPARE(c.db.password, QStringLiteral("ortamdan"));
        QCOMPARE(c.db.database, QStringLiteral("deneme"));
        QCOMPARE(c.db.user, QStringLiteral("pelkoran"));
    }

    void defaultPathFollowsEnvironment()
    {
        QProcessEnvironment env;
        // With only XDG_CONFIG_HOME set, the path is that directory plus
        // q4t-pelkoran/pelkoran.ini. Once PELKORAN_CONFIG is set, it is returned as it stands and
        // wins over XDG_CONFIG_HOME.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/tmp/xdg"));
        QCOMPARE(AppConfig::defaultPath(env), QStringLiteral("/tmp/xdg/q4t-pelkoran/pelkoran.ini"));
        env.insert(QStringLiteral("PELKORAN_CONFIG"), QStringLiteral("/etc/pelkoran/ozel.ini"));
        QCOMPARE(AppConfig::defaultPath(env), QStringLiteral("/etc/pelkoran/ozel.ini"));
    }

    // The machine-wide file, then the user's own file key by key, then the environment.
    void systemFileThenUserFileThenEnvironment_data()
    {
        QTest::addColumn<QByteArray>("systemFile"); // empty: no such file
        QTest::addColumn<QByteArray>("userFile");
        QTest::addColumn<QString>("envHost");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("port");
        const QByteArray machine = "[database]\nhost = merkez.ornek.local\nport = 3307\nuser = pelkoran\n";
        QTest::newRow("machine file only") << machine << QByteArray() << QString() << "merkez.ornek.local" << "pelkoran" << 3307;
        // With no machine file, the keys the user file leaves out fall to the defaults: port 3306
        // and an empty user.
        QTest::newRow("user file only") << QByteArray() << QByteArray("[database]\nhost = ev.local\n") << QString()
                                        << "ev.local" << "" << 3306;
        QTest::newRow("user's key wins, the others stay")
            << machine << QByteArray("[database]\nhost = ev.local\n") << QString() << "ev.local" << "pelkoran" << 3307;
        // A key that is present but empty still replaces the machine file's value. Here the user
        // becomes empty, not pelkoran, so presence decides, not content.
        QTest::newRow("an empty user value still wins")
            << machine << QByteArray("[database]\nuser =\n") << QString() << "merkez.ornek.local" << "" << 3307;
        QTest::newRow("environment over both") << machine << QByteArray("[database]\nhost = ev.local\n")
                                               << "10.1.1.1" << "10.1.1.1" << "pelkoran" << 3307;
    }
    void systemFileThenUserFileThenEnvironment()
    {
        QFETCH(QByteArray, systemFile);
        QFETCH(QByteArray, userFile);
        QFETCH(QString, envHost);
        QTemporaryDir dir;
        const QString systemPath = dir.filePath(QStringLiteral("etc.ini"));
        const QString userPath = dir.filePath(QStringLiteral("kullanici.ini"));
        // An empty column means the file is never created, and load must then report no error.
        // Each QFile closes when its iteration ends, so the text is on disk before load reads it.
        for (const auto &[path, text] : {std::pair{systemPath, systemFile}, std::pair{userPath, userFile}}) {
            if (text.isEmpty())
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        QProcessEnvironment env;
        // Both locations are steered into the temporary directory through the environment, so
        // systemPath and defaultPath resolve there instead of /etc and the user's home.
        env.insert(QStringLiteral("PELKORAN_SYSTEM_CONFIG"), systemPath);
        env.insert(QStringLiteral("PELKORAN_CONFIG"), userPath);
        if (!envHost.isEmpty())
            env.insert(QStringLiteral("PELKORAN_DB_HOST"), envHost);
        QString error;
        // The list is read in order, machine file first, then the user file, and the environment
        // is applied last.
        const AppConfig c = AppConfig::load({AppConfig::systemPath(env), AppConfig::defaultPath(env)}, env, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTEST(c.db.host, "host");
        QTEST(c.db.user, "user");
        QTEST(c.db.port, "port");
    }

    void systemPathDefaultsToEtc()
    {
        QProcessEnvironment env;
        QCOMPARE(AppConfig::systemPath(env), QStringLiteral("/etc/q4t-pelkoran/pelkoran.ini"));
        env.insert(QStringLiteral("PELKORAN_SYSTEM_CONFIG"), QStringLiteral("/tmp/makine.ini"));
        QCOMPARE(AppConfig::systemPath(env), QStringLiteral("/tmp/makine.ini"));
    }

    // A machine file the user may not read is reported, not silently skipped.
    void unreadableSystemFileIsAnError()
    {
        QTemporaryDir dir;
        QString error;
        // The directory itself is given as the machine file, which cannot be read as a file. The
        // user file simply does not exist, which alone would not be an error. The error text must
        // name the unreadable path.
        AppConfig::load({dir.path(), dir.filePath(QStringLiteral("kullanici.ini"))}, QProcessEnvironment(), &error);
        QVERIFY(error.contains(dir.path()));
    }

    void savedPrivatelyAndRoundTrips()
    {
        QTemporaryDir dir;
        // The alt subdirectory does not exist yet, so save has to create it before writing.
        const QString path = dir.filePath(QStringLiteral("alt/pelkoran.ini"));
        AppConfig c;
        c.db.host = QStringLiteral("127.0.0.1");
        c.db.socket = QStringLiteral("/tmp/x/mysqld.sock");
        c.db.user = QStringLiteral("uygulama");
        // The password mixes '=', '#', ';', both quote kinds and a non-ASCII letter, so the round
        // trip proves save escapes everything the reader treats specially.
        c.db.password = QStringLiteral("Şifre = #1; ' \" x");
        c.ftp.password = QStringLiteral("ftp-gizli");
        c.vendor.web = QStringLiteral("https://ornek.com/yardım");
        QString error;
        QVERIFY2(c.save(path, &error), qPrintable(error));
        // The permissions are compared exactly, so any group or other bit fails the test.
        QCOMPARE(QFile::permissions(path), kPrivate);

        const AppConfig back = AppConfig::load(path, QProcessEnvironment());
        QCOMPARE(back.db.password, c.db.password);
        QCOMPARE(back.db.socket, c.db.socket);
        QCOMPARE(back.ftp.password, c.ftp.password);
        QCOMPARE(back.vendor.web, c.vendor.web);

        // Overwriting keeps the file private.
        QVERIFY(back.save(path));
        QCOMPARE(QFile::permissions(path), kPrivate);

        // describe() must leave out both passwords but still show the user name.
        const QString described = back.describe();
        for (const QString &secret : {c.db.password, c.ftp.password})
            QVERIFY2(!described.contains(secret), qPrintable(described));
        QVERIFY(described.contains(QStringLiteral("uygulama")));
    }

    void malformedFileIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bozuk.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line has no '='. The error must carry the file name and the line number in
        // the form bozuk.ini:2.
        file.write("[database]\nhost db\n");
        file.close();
        QString error;
        AppConfig::load(path, QProcessEnvironment(), &error);
        QVERIFY(error.contains(QStringLiteral("bozuk.ini:2")));
    }

    void connectionFailuresAreReportedNotThrown_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::addColumn<int>("nativeCode");
        QTest::newRow("server unreachable") << false << 2002;
        QTest::newRow("wrong password") << true << 1045;
    }

    void connectionFailuresAreReportedNotThrown()
    {
        QFETCH(bool, wrongPassword);
        QFETCH(int, nativeCode);
        DbSettings s = TestDatabase::serverSettings();
        // The database name is cleared so the connection attempt depends on no schema existing.
        // The two-second timeout keeps the unreachable case short.
        s.database = QString();
        s.connectTimeoutSeconds = 2;
        if (wrongPassword) {
            // Appending to the real password makes it wrong while keeping the real server
            // reachable, so the expected refusal is 1045.
            s.password += QStringLiteral("yanlis");
        } else {
            s.host = QStringLiteral("127.0.0.1");
            s.port = closedPort();
        }
        Database db(QStringLiteral("failing"));
        QVERIFY(!db.open(s));
        QVERIFY(!db.isOpen());
        QVERIFY(!db.ping());
        QVERIFY(!db.lastError().isEmpty());
        if (wrongPassword) {
            QCOMPARE(db.lastNativeError(), nativeCode);
        } else {
            // The client library says 2002 for a missing socket, 2003 for a refused port.
            QVERIFY2(db.lastNativeError() == 2002 || db.lastNativeError() == 2003, qPrintable(db.lastError()));
        }
        // Even on failure, the reported text must never echo the password it was given.
        QVERIFY(!db.lastError().contains(s.password));
    }

    void connectsAndPings()
    {
        DbSettings s = TestDatabase::serverSettings();
        s.database = QString();
        Database db(QStringLiteral("working"));
        QVERIFY2(db.open(s), qPrintable(db.lastError()));
        QVERIFY(db.ping());
        db.close();
        // After close(), ping fails, so ping reports the live state of the connection, not an
        // earlier success.
        QVERIFY(!db.ping());
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
