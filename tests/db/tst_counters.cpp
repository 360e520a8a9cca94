// The building's counters and the transaction guard.
#include "db/Counters.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {
// The bind name shared by every query here that filters on the :APARTID mark.
const QString kApart = QStringLiteral("APARTID");

int counter(QSqlDatabase db, int apartId, const char *column)
{
    // The column is spliced in with arg() because an identifier cannot be bound. Callers pass only
    // fixed literals.
    return sqlScalar(db, QStringLiteral("SELECT %1 FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID").arg(QLatin1String(column)),
                     kApart, apartId)
        .toInt();
}

void insertIncome(QSqlDatabase db, int apartId, int movementId)
{
    // This runs on the bare connection, not through a Transaction, so it joins whatever
    // transaction that connection has open. Only the movement id and the building vary.
    SqlQuery(db, QStringLiteral("INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR)"
                                " VALUES (:ID, :APARTID, 0, 1, 1.00, CURDATE())"))
        .bind(QStringLiteral("ID"), movementId)
        .bind(kApart, apartId)
        .exec();
}
} // namespace

class TestCounters : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void newBuildingStartsAtTwo()
    {
        Fixture f(t->handle());
        const int b = f.building();
        Transaction tx(t->handle());
        // A new building's T_HAREKETID holds 1, and each call returns the first id it hands out. 1
        // gives 2; a count of 3 gives 3 for 3, 4 and 5; the next call gives 6. The column then
        // holds 6, the last id handed out.
        QCOMPARE(Counters::takeMovementIds(tx, b), 2);
        QCOMPARE(Counters::takeMovementIds(tx, b, 3), 3);   // 3, 4, 5
        QCOMPARE(Counters::takeMovementIds(tx, b), 6);
        QCOMPARE(Counters::advancePostingGroup(tx, b), 1);
        QCOMPARE(Counters::advancePostingGroup(tx, b, 2), 2);
        tx.commit();
        QCOMPARE(counter(t->handle(), b, "T_HAREKETID"), 6);
        QCOMPARE(counter(t->handle(), b, "T_AIDAT_HARID"), 4);
    }

    void memberAndBuildingMovementsShareOneIdSpace()
    {
        Fixture f(t->handle());
        const int b = f.building();
        const int flat = f.flat(b, f.block(b, QStringLiteral("A")), QStringLiteral("1"));
        const int d = f.debt(b, flat, 0, Money::fromLira(1));
        const int i = f.buildingMovement(b, 0, 1, Money::fromLira(1));
        const int p = f.payment(b, flat, 0, Money::fromLira(1));
        // Member debts, building movements and payments all draw from the same T_HAREKETID
        // counter. That is why three inserts into different tables get the consecutive ids 2, 3
        // and 4.
        QCOMPARE((QList<int>{d, i, p}), (QList<int>{2, 3, 4}));
    }

    void rollbackGivesNumbersBack()
    {
        Fixture f(t->handle());
        const int b = f.building();
        {
            Transaction tx(t->handle());
            // The counter update belongs to the transaction, so dropping it undoes both the taken
            // numbers and the inserted row: the counter returns to 1.
            QCOMPARE(Counters::takeMovementIds(tx, b, 5), 2);
            insertIncome(t->handle(), b, 2);
            // Leaves the scope without commit().
        }
        QCOMPARE(counter(t->handle(), b, "T_HAREKETID"), 1);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_APART_HAREKET WHERE T_APARTID = :APARTID"), kApart, b).toInt(), 0);
    }

    void failureHalfWayLeavesNothing()
    {
        Fixture f(t->handle());
        const int b = f.building();
        try {
            Transaction tx(t->handle());
            const int first = Counters::takeMovementIds(tx, b, 2);
            insertIncome(t->handle(), b, first);
            // The DbError unwinds out of the try block, and tx's destructor runs before the catch.
            // That rollback is what leaves no row and the counter at 1 when the checks below run.
            insertIncome(t->handle(), b, first); // duplicate key: the action fails here
            tx.commit();
            QFAIL("expected the second insert to fail");
        } catch (const DbError &e) {
            QCOMPARE(e.nativeCode(), 1062);
        }
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_APART_HAREKET WHERE T_APARTID = :APARTID"), kApart, b).toInt(), 0);
        QCOMPARE(counter(t->handle(), b, "T_HAREKETID"), 1);
        // The connection is usable again, outside any transaction.
        Transaction tx(t->handle());
        insertIncome(t->handle(), b, Counters::takeMovementIds(tx, b));
        tx.commit();
        QCOMPARE(counter(t->handle(), b, "T_HAREKETID"), 2);
    }

    void refusedOutsideTransactionOrForUnknownBuilding()
    {
        Fixture f(t->handle());
        const int b = f.building();
        Transaction done(t->handle());
        done.commit();
        // A committed Transaction can no longer be used to take ids.
        QVERIFY_THROWS_EXCEPTION(DbError, Counters::takeMovementIds(done, b));
        Transaction tx(t->handle());
        // An unknown building id throws instead of handing out a number, and so does a count of 0
        // on the next line.
        QVERIFY_THROWS_EXCEPTION(DbError, Counters::takeMovementIds(tx, 987654));
        QVERIFY_THROWS_EXCEPTION(DbError, Counters::takeMovementIds(tx, b, 0));
    }

    void twoClientsNeverShareAnId()
    {
        Fixture f(t->handle());
        const int b = f.building();
        constexpr int perClient = 150;
        std::atomic<int> failures{0};
        QList<int> ids[2];
        // Errors are counted here rather than checked with QTest inside the thread. The count is
        // compared with zero after both threads are joined.
        auto client = [&](int n) {
            // Each thread has its own connection, as two programs would.
            auto db = t->connect(QStringLiteral("client_%1").arg(n));
            try {
                for (int i = 0; i < perClient; ++i) {
                    Transaction tx(db->handle());
                    const int id = Counters::takeMovementIds(tx, b);
                    insertIncome(db->handle(), b, id);
                    tx.commit();
                    ids[n].append(id);
                }
            } catch (const DbError &e) {
                qWarning("client %d: %s", n, qPrintable(e.text()));
                ++failures;
            }
        };
        std::thread first(client, 0), second(client, 1);
        first.join();
        second.join();
        QCOMPARE(failures.load(), 0);
        QSet<int> all;
        for (const auto &list : ids)
            for (int id : list)
                all.insert(id);
        // 300 distinct ids mean no id was given twice. The counter ending at 1 + 300 means none
        // was skipped either.
        QCOMPARE(all.size(), 2 * perClient);
        QCOMPARE(counter(t->handle(), b, "T_HAREKETID"), 1 + 2 * perClient);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_APART_HAREKET WHERE T_APARTID = :APARTID"), kApart, b).toInt(),
                 2 * perClient);
    }
};

QTEST_GUILESS_MAIN(TestCounters)
#include "tst_counters.moc"
