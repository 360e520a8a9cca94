// A building's writes go through one node of the cluster, chosen from its id: every PC of
// the building comes to the same node whatever order its configuration lists them in, moves
// to the next only when that one is gone, and comes back on the next connection once its
// own node serves again. The gone node is a closed port; the node that comes back is a relay
// to the test server opened on that port.
#include "app/SignIn.h"
#include "db/Database.h"
#include "db/NodeChoice.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/Ports.h"
#include "support/Relay.h"
#include "support/TestDatabase.h"

#include <QtTest>

#include <memory>

namespace {

QString texts(const QList<DbNode> &nodes)
{
    QStringList out;
    for (const DbNode &n : nodes)
        out << n.text();
    return out.join(QLatin1Char(','));
}

} // namespace

class TestNodes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

    // The sign-in account's settings with the host "gone,live" (in that text order).
    DbSettings twoNodes(int gonePort) const
    {
        DbSettings s = t->settings();
        s.host = QStringLiteral("%1:%2, %1:%3").arg(t->settings().host).arg(gonePort).arg(t->settings().port);
        return s;
    }

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void parse_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("nodes"); // empty: refused
        QTest::newRow("one address, as before") << "db1.ornek.local" << "db1.ornek.local:3306";
        QTest::newRow("empty: the driver's default") << "" << ":3306";
        QTest::newRow("several, own ports, spaces") << " db1 , db2:3307,10.0.0.3 " << "db1:3306,db2:3307,10.0.0.3:3306";
        QTest::newRow("IPv6 with and without a port") << "[::1]:3308, fe80::2" << "[::1]:3308,[fe80::2]:3306";
        QTest::newRow("IPv6 in brackets, no port") << "[::1]" << "[::1]:3306";
        QTest::newRow("the same node twice") << "db1, db1:3306" << "db1:3306";
        QTest::newRow("empty entry") << "db1,,db2" << "";
        QTest::newRow("trailing comma") << "db1," << "";
        QTest::newRow("port not a number") << "db1:x" << "";
        QTest::newRow("port too large") << "db1:70000" << "";
        QTest::newRow("port without a name") << ":3307" << "";
        QTest::newRow("unclosed bracket") << "[::1:3307" << "";
        QTest::newRow("text after the bracket") << "[::1]x" << "";
    }
    void parse()
    {
        QFETCH(QString, host);
        QFETCH(QString, nodes);
        QString error;
        const QList<DbNode> parsed = NodeChoice::parse(host, 3306, &error);
        QCOMPARE(texts(parsed), nodes);
        QCOMPARE(error.isEmpty(), !nodes.isEmpty());
    }

    void order_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("building");
        QTest::addColumn<QString>("order");
        const QString abc = QStringLiteral("n1:3306,n2:3306,n3:3306");
        QTest::newRow("sign-in: the first") << "n1,n2,n3" << 0 << abc;
        QTest::newRow("building 1") << "n1,n2,n3" << 1 << "n2:3306,n3:3306,n1:3306";
        QTest::newRow("building 2") << "n1,n2,n3" << 2 << "n3:3306,n1:3306,n2:3306";
        QTest::newRow("building 3: round again") << "n1,n2,n3" << 3 << abc;
        QTest::newRow("listed in another order") << "n3, n1, n2" << 1 << "n2:3306,n3:3306,n1:3306";
        QTest::newRow("one name, ports in order") << "h:3303,h:3301,h:3302" << 4 << "h:3302,h:3303,h:3301";
        QTest::newRow("template building -7") << "n1,n2,n3" << -7 << "n3:3306,n1:3306,n2:3306";
        QTest::newRow("one node for everyone") << "db1" << 5 << "db1:3306";
    }
    void order()
    {
        QFETCH(QString, host);
        QFETCH(int, building);
        QFETCH(QString, order);
        QCOMPARE(texts(NodeChoice::order(NodeChoice::parse(host, 3306), building)), order);
    }

    // A building whose own node is gone signs in through the next one; once its node serves
    // again, the next connection goes back to it.
    void goneNodeThenBack()
    {
        const int gonePort = closedPort();
        const DbSettings door = twoNodes(gonePort);
        const QList<DbNode> sorted = NodeChoice::order(NodeChoice::parse(door.host, door.port), 0);
        const DbNode gone{t->settings().host, gonePort};
        const DbNode live{t->settings().host, t->settings().port};

        // Two buildings, so one of them (ids one apart) has the gone node as its own.
        Fixture f(t->handle());
        const int first = f.building();
        const int second = f.building();
        const int building = NodeChoice::order(sorted, first).first() == gone ? first : second;
        QCOMPARE(NodeChoice::order(sorted, building).first(), gone);
        f.user(building, QStringLiteral("dugum@ornek.com"), QStringLiteral("Düğüm şifresi 1"));

        Database doorDb(QStringLiteral("door"));
        QVERIFY2(doorDb.open(door), qPrintable(doorDb.lastError()));
        QCOMPARE(doorDb.node(), live.text());
        Database own(QStringLiteral("own"));
        SignIn::Result r = SignIn::run(doorDb, door, own, QStringLiteral("dugum@ornek.com"), QStringLiteral("Düğüm şifresi 1"),
                                       QStringLiteral("PC"), QStringLiteral("127.0.0.1"), QStringLiteral("test"));
        QCOMPARE(r.status, SignInRoutines::ServerSignIn::Status::SignedIn);
        QCOMPARE(r.identity.settings.building, building);
        QCOMPARE(own.node(), live.text());
        QCOMPARE(sqlScalar(own.handle(), QStringLiteral("SELECT MIN(T_ID) FROM A_PELKORAN_TANIM")).toInt(), building);

        // The node is back: the next connection of the building goes to it.
        Relay back(live.host, live.port, gonePort);
        QCOMPARE(back.port(), gonePort);
        SignIn::reopen(own, door, r.identity);
        QCOMPARE(own.node(), gone.text());
        QCOMPARE(sqlScalar(own.handle(), QStringLiteral("SELECT MIN(T_ID) FROM A_PELKORAN_TANIM")).toInt(), building);

        // The other building keeps to its own node, which was never gone.
        const int other = building == first ? second : first;
        DbSettings otherSettings = r.identity.settings;
        otherSettings.building = other;
        QVERIFY2(own.open(otherSettings), qPrintable(own.lastError()));
        QCOMPARE(own.node(), live.text());
    }

    // Every node gone: no connection, the reason is the last node's, and no node is named.
    // A refused password is refused by every node alike, so it is not carried to the next.
    void noNodeOrRefused_data()
    {
        QTest::addColumn<bool>("allGone");
        QTest::newRow("every node gone") << true;
        QTest::newRow("wrong password on the live node") << false;
    }
    void noNodeOrRefused()
    {
        QFETCH(bool, allGone);
        DbSettings s = twoNodes(closedPort());
        const DbNode live{t->settings().host, t->settings().port};
        // The live node first: a password refused there must not send the open on to the gone one.
        s.building = NodeChoice::order(NodeChoice::parse(s.host, s.port), 0).first() == live ? 0 : 1;
        if (allGone)
            s.host = QStringLiteral("%1:%2,%1:%3").arg(t->settings().host).arg(closedPort()).arg(closedPort());
        else
            s.password += QStringLiteral("yanlış");
        Database db(QStringLiteral("none"));
        QVERIFY(!db.open(s));
        QVERIFY(db.node().isEmpty());
        QVERIFY(!db.isOpen());
        QCOMPARE(Database::isConnectionLost(db.lastNativeError()), allGone);
        if (!allGone)
            QCOMPARE(db.lastNativeError(), 1045);
    }

    // A malformed list is said plainly, before any node is tried.
    void malformedList()
    {
        DbSettings s = t->settings();
        s.host = QStringLiteral("db1,,db2");
        Database db(QStringLiteral("malformed"));
        QVERIFY(!db.open(s));
        QCOMPARE(db.lastError(), QStringLiteral("Veritabanı sunucusu adresi okunamadı: db1,,db2"));
    }
};

QTEST_GUILESS_MAIN(TestNodes)
#include "tst_nodes.moc"
