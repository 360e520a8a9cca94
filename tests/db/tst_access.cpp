// Who may do what on the database: a signed-in user's identity has only the rights the
// program uses, option files carry any password, and an upgrade waits for running clients.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

int schemaVersion(TestDatabase &t)
{
    return sqlScalar(t.handle(), QStringLiteral("SELECT MAX(T_VERSIYON) FROM A_SEMA_VERSIYON")).toInt();
}

} // namespace

class TestAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    Database identity{QStringLiteral("access_identity")};
    int building = 0;

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        Fixture f(t->handle());
        building = f.building();
        f.user(building, QStringLiteral("erisim@ornek.com"), QStringLiteral("Erişim Şifresi"));
        t->signIn(identity, QStringLiteral("erisim@ornek.com"), QStringLiteral("Erişim Şifresi"));
    }
    void cleanupTestCase()
    {
        identity.close();
        t.reset();
    }

    void programAccountRights_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("read the published update") << QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS") << true;
        QTest::newRow("publish an update") << QStringLiteral("UPDATE A_OPTIONS SET T_AKTIF = 1") << false;
        QTest::newRow("record a schema version") << QStringLiteral("INSERT INTO A_SEMA_VERSIYON (T_VERSIYON, T_DOSYA) VALUES (999, 'x')") << false;
        QTest::newRow("add a province") << QStringLiteral("INSERT INTO A_IL (T_PLAKA, T_SEHIR) VALUES (99, 'Yok')") << false;
        QTest::newRow("change a code list") << QStringLiteral("DELETE FROM QKZ_GENELKOD") << false;
        QTest::newRow("set a balance by hand") << QStringLiteral("UPDATE A_UYE_BAKIYE SET T_BORC = 0") << false;
        QTest::newRow("erase a deletion log") << QStringLiteral("DELETE FROM A_UYE_HAREKET_LOG") << false;
        QTest::newRow("delete a building") << QStringLiteral("DELETE FROM A_PELKORAN_TANIM WHERE T_ID = -1") << false;
        QTest::newRow("create a table") << QStringLiteral("CREATE TABLE A_YENI (T_ID INT PRIMARY KEY)") << false;
        QTest::newRow("change a table") << QStringLiteral("ALTER TABLE A_UYE ADD COLUMN T_YENI INT") << false;
        QTest::newRow("replace a view") << QStringLiteral("CREATE OR REPLACE VIEW UYE_BORCODEME AS SELECT 1 AS X") << false;
        QTest::newRow("drop a trigger") << QStringLiteral("DROP TRIGGER @DB@.TR_UYEHAR_BAKIYE_EKLE") << false;
        QTest::newRow("read the balances view") << QStringLiteral("SELECT COUNT(*) FROM UYE_BORCODEME") << true;
        QTest::newRow("read the cash view") << QStringLiteral("SELECT COUNT(*) FROM A_GENEL_GELIRGIDER") << true;
        QTest::newRow("read the members view") << QStringLiteral("SELECT COUNT(*) FROM TUM_UYELER") << true;
        QTest::newRow("read the area view") << QStringLiteral("SELECT COUNT(*) FROM A_M2") << true;
        QTest::newRow("read the meter view") << QStringLiteral("SELECT COUNT(*) FROM A_TESISAT_SONENDEKS_UYE") << true;
        QTest::newRow("name an invoice's id") << QStringLiteral(
            "INSERT INTO A_FATURA (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR, T_FATURA_TUTAR)"
            " VALUES (2147483000, -1, 'x', 1, CURDATE(), 1)") << false;
        QTest::newRow("stamp a sign-out") << QStringLiteral("UPDATE A_KULLANICI_GIRIS SET T_CIKIS = NOW()") << false;
        QTest::newRow("empty the basket") << QStringLiteral("DELETE FROM A_UYE_HAREKET_TEMP WHERE T_APARTID = -1") << true;
    }

    void programAccountRights()
    {
        QFETCH(QString, statement);
        QFETCH(bool, allowed);
        statement.replace(QStringLiteral("@DB@"), t->name());
        QSqlQuery q(identity.handle());
        const bool ran = q.exec(statement);
        QVERIFY2(ran == allowed, qPrintable(q.lastError().text()));
        if (!ran) {
            // 1142 table, 1143 column, 1044 database, 1227 privilege: refused for rights, not for syntax.
            const int code = q.lastError().nativeErrorCode().toInt();
            QVERIFY2(code == 1142 || code == 1143 || code == 1044 || code == 1227, qPrintable(q.lastError().text()));
        }
    }

    void everyTableAndViewIsGranted()
    {
        // A new table needs its line in db/grants.sql, or no building can reach it; only the
        // server's own tables of the sign-in (and the quotas' counts, read through SMS_KOTA and
        // MAIL_KOTA, what each text campaign has left, and the opted-out addresses, read through
        // UYE_MAIL) stay out of every building's reach.
        const QStringList serverOnly = {QStringLiteral("A_BINA_GORUNUM"), QStringLiteral("A_BINA_YETKI"),
                                        QStringLiteral("A_GIRIS_BILINEN"), QStringLiteral("A_GIRIS_DENEME"),
                                        QStringLiteral("A_HAZIRLIK"), QStringLiteral("A_KAYIT_KODU"),
                                        QStringLiteral("A_KIMLIK"), QStringLiteral("A_KIMLIK_SEMA"),
                                        QStringLiteral("A_MAIL_KOTA"), QStringLiteral("A_SEMA_NESNE"),
                                        QStringLiteral("A_SMS_KOTA"), QStringLiteral("A_SUNUCU_AYAR"),
                                        QStringLiteral("MAIL_ENGEL"), QStringLiteral("SMS_KAMPANYA_HAK")};
        SqlQuery q(t->adminHandle(), QStringLiteral(
            "SELECT T.TABLE_NAME FROM information_schema.TABLES T WHERE T.TABLE_SCHEMA = :SCHEMA"
            " AND NOT EXISTS (SELECT 1 FROM A_BINA_YETKI Y WHERE Y.T_NESNE = T.TABLE_NAME) ORDER BY T.TABLE_NAME"));
        q.bind(QStringLiteral("SCHEMA"), t->name()).exec();
        QStringList ungranted;
        while (q.next())
            ungranted << q.raw().value(0).toString();
        QCOMPARE(ungranted, serverOnly);
    }

    void ledgerWritesKeepBalancesThroughTheTriggers()
    {
        // The triggers write A_UYE_BAKIYE with their definer's rights, which the user's
        // identity itself does not have.
        Fixture f(identity.handle());
        const int b = building;
        const int block = f.block(b, QStringLiteral("A"));
        const int flat = f.flat(b, block, QStringLiteral("1"));
        const int r = f.resident(b, flat, QStringLiteral("Ayşe Yılmaz"));
        f.debt(b, flat, r, Money::fromLira(150));
        f.payment(b, flat, r, Money::fromLira(40));
        QCOMPARE(Fixture(t->handle()).value(QStringLiteral("SELECT KALAN FROM UYE_BORCODEME WHERE T_APARTID = :B AND T_UYEID = :U"),
                         QStringLiteral("B"), b, QStringLiteral("U"), r).toString(),
                 QStringLiteral("110.00"));
    }

    void optionFilesCarryAnyPassword_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("right password logs in") << true;
        QTest::newRow("wrong password is refused") << false;
    }

    void optionFilesCarryAnyPassword()
    {
        // The scripts hand the password to the command-line client in an option file, where
        // '#' starts a comment, quotes and backslashes are special and end blanks are cut.
        QFETCH(bool, rightPassword);
        const QString password = QStringLiteral(" a#b\\c'd\"e f ");
        const QString user = t->name() + QStringLiteral("_pw");
        const QString account = QStringLiteral("'%1'@'127.0.0.1'").arg(user);
        QSqlDatabase admin = t->adminHandle();
        // Account statements take no parameters; the server's own digest of the password
        // (hexadecimal, so safe as a literal) stands in for it.
        const QByteArray digest = QCryptographicHash::hash(
            QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1), QCryptographicHash::Sha1);
        SqlQuery(admin, QStringLiteral("CREATE USER %1 IDENTIFIED BY PASSWORD '*%2'")
                            .arg(account, QString::fromLatin1(digest.toHex().toUpper())))
            .exec();
        SqlQuery(admin, QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO %2").arg(t->name(), account)).exec();

        QString output;
        const int code = t->runScript(QStringLiteral("db-apply"), {},
                                      {{QStringLiteral("PELKORAN_DB_USER"), user},
                                       {QStringLiteral("PELKORAN_DB_PASSWORD"),
                                        rightPassword ? password : password.trimmed()}},
                                      &output);
        SqlQuery(admin, QStringLiteral("DROP USER %1").arg(account)).exec();
        if (rightPassword) {
            QVERIFY2(code == 0, qPrintable(output));
        } else {
            QVERIFY(code != 0);
            QVERIFY2(output.contains(QStringLiteral("Access denied")), qPrintable(output));
        }
    }

    void upgradeWaitsForRunningClients()
    {
        // 0010 refills the balances between dropping and recreating the triggers that keep
        // them; a ledger row written by a running client meanwhile would be missing.
        TestDatabase old(QStringLiteral("upgrade"), 9);
        Fixture f(old.handle());
        const int b = f.building();
        const int flat = f.flat(b, f.block(b, QStringLiteral("A")), QStringLiteral("1"));
        const int r = f.resident(b, flat, QStringLiteral("Mehmet Kaya"));
        f.debt(b, flat, r, Money::fromLira(80));

        // A running program, here still on its sign-in account.
        auto client = std::make_unique<Database>(QStringLiteral("running_client"));
        QVERIFY2(client->open(old.settings()), qPrintable(client->lastError()));
        QString output;
        QCOMPARE(old.applySchema({}, &output), 3);
        QVERIFY2(output.contains(QStringLiteral("bağlı 1 oturum")), qPrintable(output));
        QVERIFY2(output.contains(old.settings().user), qPrintable(output));
        QCOMPARE(schemaVersion(old), 9);

        client.reset();
        QCOMPARE(old.applySchema({}, &output), 0);
        QVERIFY2(output.contains(QStringLiteral("0010_account_balances.sql")), qPrintable(output));
        QVERIFY(schemaVersion(old) >= 10);
        f.payment(b, flat, r, Money::fromLira(30));
        QCOMPARE(sqlScalar(old.handle(), QStringLiteral("SELECT KALAN FROM UYE_BORCODEME WHERE T_UYEID = :U"),
                           QStringLiteral("U"), r).toString(),
                 QStringLiteral("50.00"));
    }
};

QTEST_GUILESS_MAIN(TestAccess)
#include "tst_access.moc"
