// An encrypted connection to the central database: with a CA the server's certificate
// is verified, its issuer and its name; anything else is refused with a clear message.
// scripts/test starts the server with a certificate for "localhost" from a CA it makes.
#include "app/SignIn.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A certificate authority of our own that signed nothing the server holds.
QString makeOtherCa(const QTemporaryDir &dir)
{
    // Writes a self-signed certificate for CN localhost, valid for one day and with an unencrypted
    // key, into the temporary directory. Its name matches the server's but its issuer does not, so
    // only the issuer check can fail.
    const QString ca = dir.filePath(QStringLiteral("baska-ca.pem"));
    QProcess p;
    // Merged channels put openssl's errors into readAll() for the fatal message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                         QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                                         QStringLiteral("-keyout"), dir.filePath(QStringLiteral("baska-ca.key")),
                                         QStringLiteral("-out"), ca});
    // Waits up to 60 seconds; a timeout or a non-zero exit aborts the whole test run.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("openssl failed: %s", p.readAll().constData());
    return ca;
}

} // namespace

class TestTls : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Holds the other CA's files and is removed together with the test object.
    QTemporaryDir dir;
    // Path of the CA that signed the server's certificate, read from the environment in
    // initTestCase.
    QString serverCa;

    // Copies the test database's settings and overrides host and CA. The five-second timeout
    // bounds refused attempts.
    DbSettings settings(const QString &host, const QString &ca) const
    {
        DbSettings s = t->settings();
        s.host = host;
        s.sslCa = ca;
        s.connectTimeoutSeconds = 5;
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without this variable no verified connection is possible, so the class stops at once.
        serverCa = qEnvironmentVariable("PELKORAN_TEST_DB_SSL_CA");
        QVERIFY2(!serverCa.isEmpty(), "PELKORAN_TEST_DB_SSL_CA is not set: run through scripts/test");
        t = std::make_unique<TestDatabase>();
    }
    void cleanupTestCase() { t.reset(); }

    void verifiedConnectionIsEncrypted()
    {
        Database db(QStringLiteral("tls"));
        QVERIFY2(db.open(settings(QStringLiteral("localhost"), serverCa)), qPrintable(db.lastError()));
        // Ssl_cipher is empty when the session is not encrypted; column 1 of SHOW STATUS holds its
        // value.
        SqlQuery q(db.handle(), QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
        q.exec();
        QVERIFY(q.next());
        QVERIFY2(!q.raw().value(1).toString().isEmpty(), "the session is not encrypted");
        QVERIFY(db.ping());
    }

    void unverifiedServerIsRefused_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("otherCa");
        QTest::addColumn<QString>("reason");
        // An empty reason lets the contains() check pass for any message, so only the common
        // prefix is checked for this row.
        QTest::newRow("issued by another CA") << QStringLiteral("localhost") << true << QString();
        QTest::newRow("issued for another name") << QStringLiteral("127.0.0.1") << false
                                                 << QStringLiteral("sertifika 127.0.0.1 için verilmemiş");
    }

    void unverifiedServerIsRefused()
    {
        QFETCH(QString, host);
        QFETCH(bool, otherCa);
        QFETCH(QString, reason);
        Database db(QStringLiteral("refused"));
        QVERIFY(!db.open(settings(host, otherCa ? makeOtherCa(dir) : serverCa)));
        QVERIFY(!db.isOpen());
        QVERIFY2(db.lastError().startsWith(QStringLiteral("Veritabanı sunucusunun sertifikası doğrulanamadı")),
                 qPrintable(db.lastError()));
        QVERIFY2(db.lastError().contains(reason), qPrintable(db.lastError()));
        // The refusal message must not carry the password.
        QVERIFY(!db.lastError().contains(t->settings().password));
    }

    void withoutCaTheConnectionStaysPlain()
    {
        // The local setup of scripts/run: loopback, no TLS settings, no encryption asked for.
        Database db(QStringLiteral("plain"));
        // An empty CA asks for no TLS, and the plain session must still run queries.
        QVERIFY2(db.open(settings(QStringLiteral("127.0.0.1"), QString())), qPrintable(db.lastError()));
        QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // Identities that may connect from outside loopback are made to require TLS: the signed-in
    // user's connection is encrypted, and the same identity and password in the clear are refused.
    void identitiesAwayFromLoopbackRequireTls()
    {
        // Runs the db-grant script for the test user and host. PELKORAN_IDENTITY_TLS chooses
        // whether the identity must use TLS.
        const auto grant = [&](const QString &tls) {
            QString output;
            const int code = t->runScript(QStringLiteral("db-grant"), {t->settings().user, t->settings().host},
                                          {{QStringLiteral("PELKORAN_IDENTITY_TLS"), tls},
                                           {QStringLiteral("PELKORAN_KDF_OPS"), QStringLiteral("1")},
                                           {QStringLiteral("PELKORAN_KDF_MEM"), QStringLiteral("8192")}},
                                          &output);
            QVERIFY2(code == 0, qPrintable(output));
        };
        // The requirement is turned on here and set back to 0 at the end of the test.
        grant(QStringLiteral("1"));
        Fixture f(t->handle());
        f.user(f.building(), QStringLiteral("tls@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        const DbSettings encrypted = settings(QStringLiteral("localhost"), serverCa);
        Database door(QStringLiteral("tls_door")), identity(QStringLiteral("tls_identity"));
        QVERIFY2(door.open(encrypted), qPrintable(door.lastError()));
        // door is the connection the sign-in runs over; identity receives the signed-in user's own
        // connection, built from the encrypted settings.
        const SignIn::Result r = SignIn::run(door, encrypted, identity, QStringLiteral("tls@ornek.com"),
                                             QStringLiteral("Gizli Şifre 1"), QStringLiteral("pc"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("test"));
        QCOMPARE(int(r.status), int(SignInRoutines::ServerSignIn::Status::SignedIn));
        QCOMPARE(sqlScalar(identity.handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")).toInt(), 1);
        // A non-empty SSL_CIPHER shows that the identity's session is encrypted.
        QVERIFY(!sqlScalar(identity.handle(), QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                                             " WHERE VARIABLE_NAME = 'SSL_CIPHER'"))
                     .toString()
                     .isEmpty());

        // Same identity and password with the CA cleared, so the connection is attempted in the
        // clear.
        DbSettings plain = r.identity.settings;
        plain.sslCa.clear();
        Database bare(QStringLiteral("tls_plain"));
        QVERIFY(!bare.open(plain));
        // The server must refuse the plain login with native code 1045 rather than admit it.
        QCOMPARE(bare.lastNativeError(), 1045);
        // Puts the identity back to not requiring TLS.
        grant(QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestTls)
#include "tst_tls.moc"
