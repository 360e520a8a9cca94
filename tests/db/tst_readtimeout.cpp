// No read without an end: a server that stops answering in the middle of a session ends the
// statement after the read timeout with one Turkish message, and the connection is marked
// to be made again before the next action. The frozen server is played by a relay between
// the client and the test server that stops passing bytes on a signal.
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "support/Relay.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

class TestReadTimeout : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void frozenServerEndsTheStatement()
    {
        const DbSettings server = t->adminSettings();
        auto relay = std::make_unique<Relay>(server.host, server.port);
        const int port = relay->port();
        QVERIFY(port > 0);

        DbSettings through = server;
        through.port = port;
        through.readTimeoutSeconds = 1;
        Database db(QStringLiteral("frozen"));
        QVERIFY2(db.open(through), qPrintable(db.lastError()));
        QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT 1")).toInt(), 1);

        relay->freeze();
        QElapsedTimer waited;
        waited.start();
        int code = 0;
        QString text;
        try {
            sqlScalar(db.handle(), QStringLiteral("SELECT 2"));
        } catch (const DbError &e) {
            code = e.nativeCode();
            text = e.text();
        }
        QVERIFY2(Database::isConnectionLost(code), qPrintable(text));
        QCOMPARE(text, Database::connectionLostText(code));
        // Three tries of one second, not the server's whim.
        QVERIFY(waited.elapsed() < 30000);
        QVERIFY(db.wentAway());

        // The next action makes the connection again.
        relay.reset();
        QVERIFY2(db.open(server), qPrintable(db.lastError()));
        QVERIFY(!db.wentAway());
        QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT 3")).toInt(), 3);
    }

    // A long report waits for the server up to its own limit; before and after it the
    // normal limit holds on the same connection.
    void longReportHasItsOwnLimit()
    {
        DbSettings s = t->adminSettings();
        s.readTimeoutSeconds = 1;
        s.reportReadTimeoutSeconds = 15;
        Database db(QStringLiteral("report"));
        QVERIFY2(db.open(s), qPrintable(db.lastError()));
        {
            const LongRead longer(db.handle());
            QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT SLEEP(5) + 1")).toInt(), 1);
        }
        QElapsedTimer waited;
        waited.start();
        int code = 0;
        try {
            sqlScalar(db.handle(), QStringLiteral("SELECT SLEEP(8)"));
        } catch (const DbError &e) {
            code = e.nativeCode();
        }
        QVERIFY2(Database::isConnectionLost(code), qPrintable(QString::number(code)));
        QVERIFY(waited.elapsed() < 7000);
        QVERIFY(db.wentAway());
    }
};

QTEST_GUILESS_MAIN(TestReadTimeout)
#include "tst_readtimeout.moc"
