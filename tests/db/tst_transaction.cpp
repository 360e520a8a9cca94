// The transaction guard inside another guard on the same connection: a savepoint of the
// outer transaction, never a silent commit of it.
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QSemaphore>
#include <QtTest>
#include <optional>
#include <thread>

namespace {

// Blocks of one made-up building mark which part of an action reached the database.
constexpr int kApart = 4242;

void block(const QSqlDatabase &db, const QString &name)
{
    SqlQuery(db, QStringLiteral("INSERT INTO A_TANIM_BLOK (T_APARTID, T_BLOKID, T_BLOKADI)"
                                " SELECT :APART, NVL(MAX(T_BLOKID), 0) + 1, :NAME FROM A_TANIM_BLOK WHERE T_APARTID = :APART"))
        .bind(QStringLiteral("APART"), kApart)
        .bind(QStringLiteral("NAME"), name)
        .exec();
}

QStringList blocks(const QSqlDatabase &db)
{
    SqlQuery q(db, QStringLiteral("SELECT T_BLOKADI FROM A_TANIM_BLOK WHERE T_APARTID = :APART ORDER BY T_BLOKID"));
    q.bind(QStringLiteral("APART"), kApart).exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("T_BLOKADI"));
    return names;
}

// By key, so the statement locks that one row and no other.
void append(const QSqlDatabase &db, int blockId, const QString &mark)
{
    SqlQuery(db, QStringLiteral("UPDATE A_TANIM_BLOK SET T_BLOKADI = CONCAT(T_BLOKADI, :MARK)"
                                " WHERE T_APARTID = :APART AND T_BLOKID = :BLOK"))
        .bind(QStringLiteral("MARK"), mark)
        .bind(QStringLiteral("APART"), kApart)
        .bind(QStringLiteral("BLOK"), blockId)
        .exec();
}

} // namespace

class TestTransaction : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<Database> other;

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        other = t->connect(QStringLiteral("transaction_other"));
    }
    void cleanupTestCase()
    {
        other.reset();
        t.reset();
    }
    void init() { SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_TANIM_BLOK WHERE T_APARTID = 4242")).exec(); }

    void innerGuardIsASavepoint_data()
    {
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("both commit") << true << true << QStringList{"A", "B", "C"};
        QTest::newRow("inner rolls back, outer commits") << false << true << QStringList{"A", "C"};
        // The case a second START TRANSACTION got wrong: it had already committed A and B.
        QTest::newRow("inner commits, outer rolls back") << true << false << QStringList{};
        QTest::newRow("both roll back") << false << false << QStringList{};
    }
    void innerGuardIsASavepoint()
    {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(QStringList, kept);
        const QSqlDatabase db = t->handle();
        {
            Transaction outer(db);
            QCOMPARE(outer.level(), 0);
            block(db, QStringLiteral("A"));
            {
                Transaction inner(db);
                QCOMPARE(inner.level(), 1);
                block(db, QStringLiteral("B"));
                // Until the outer guard commits, no other client sees anything.
                QCOMPARE(blocks(other->handle()), QStringList{});
                if (innerCommits)
                    inner.commit();
            }
            QCOMPARE(blocks(other->handle()), QStringList{});
            block(db, QStringLiteral("C"));
            if (outerCommits)
                outer.commit();
        }
        QCOMPARE(blocks(db), kept);
        QCOMPARE(blocks(other->handle()), kept);
        QVERIFY(!Transaction::isOpenOn(db.connectionName()));
    }

    // An error inside the inner guard unwinds both: nothing of the action stays.
    void errorInInnerGuardUndoesTheWholeAction()
    {
        const QSqlDatabase db = t->handle();
        QVERIFY_THROWS_EXCEPTION(DbError, [&] {
            Transaction outer(db);
            block(db, QStringLiteral("A"));
            Transaction inner(db);
            block(db, QStringLiteral("B"));
            block(db, QStringLiteral("B")); // the block name is unique per building
            inner.commit();
            outer.commit();
        }());
        QCOMPARE(blocks(db), QStringList{});
        QVERIFY(!Transaction::isOpenOn(db.connectionName()));
    }

    // The statement-fault hook counts the guard's own statements with the action's, so any of
    // them, COMMIT included, can be the refused one; whichever it is, nothing stays.
    void refusedStatementAtEachStepLeavesNothing()
    {
        const QSqlDatabase db = t->handle();
        const auto action = [&] {
            Transaction::run(db, [&](Transaction &outer) {
                block(db, QStringLiteral("A"));
                Transaction inner(db);
                block(db, QStringLiteral("B"));
                inner.commit();
                outer.commit();
            });
        };
        StatementFault::disarm();
        action();
        // START TRANSACTION, INSERT, SAVEPOINT, INSERT, RELEASE SAVEPOINT, COMMIT
        const long long k = StatementFault::count();
        QCOMPARE(k, 6);
        for (long long n = 1; n <= k; ++n) {
            init();
            StatementFault::arm(n);
            try {
                action();
                QFAIL(qPrintable(QStringLiteral("statement %1 was not refused").arg(n)));
            } catch (const DbError &e) {
                QCOMPARE(e.nativeCode(), StatementFault::NativeCode);
            }
            // Refused once, not retried, and nothing after it was sent.
            QCOMPARE(StatementFault::count(), n);
            StatementFault::disarm();
            QCOMPARE(blocks(db), QStringList{});
            QCOMPARE(blocks(other->handle()), QStringList{});
            QVERIFY(!Transaction::isOpenOn(db.connectionName()));
            action();
            QCOMPARE(blocks(db), (QStringList{"A", "B"}));
        }
    }

    // Committing the outer guard while an inner one is still undecided is refused.
    void outerCommitWhileInnerOpenIsRefused()
    {
        const QSqlDatabase db = t->handle();
        {
            Transaction outer(db);
            block(db, QStringLiteral("A"));
            std::optional<Transaction> inner(std::in_place, db);
            block(db, QStringLiteral("B"));
            QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
            QVERIFY(outer.isActive());
            inner.reset();
            outer.commit();
        }
        QCOMPARE(blocks(db), QStringList{"A"});
    }

    // The runner runs the whole action again when the server gave the transaction up, and
    // nothing of the lost attempt stays; any other error goes up at once.
    void runnerRetriesOnlyWhatTheServerGaveUp_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("deadlock or cluster conflict") << 1213 << 2 << QStringList{"B"};
        QTest::newRow("lock wait timeout") << 1205 << 2 << QStringList{"B"};
        QTest::newRow("duplicate key") << 1062 << 1 << QStringList{};
        QTest::newRow("no server code") << 0 << 1 << QStringList{};
    }
    void runnerRetriesOnlyWhatTheServerGaveUp()
    {
        QFETCH(int, code);
        QFETCH(int, attempts);
        QFETCH(QStringList, kept);
        const QSqlDatabase db = t->handle();
        int runs = 0;
        const qint64 retriesBefore = Transaction::retriesMade();
        auto action = [&](Transaction &tx) {
            ++runs;
            if (runs == 1) {
                block(db, QStringLiteral("A"));
                throw DbError(QStringLiteral("bırakıldı"), code);
            }
            block(db, QStringLiteral("B"));
            tx.commit();
            return runs;
        };
        if (attempts == 1)
            QVERIFY_THROWS_EXCEPTION(DbError, Transaction::run(db, action));
        else
            QCOMPARE(Transaction::run(db, action), attempts);
        QCOMPARE(runs, attempts);
        QCOMPARE(Transaction::retriesMade() - retriesBefore, qint64(attempts - 1));
        QCOMPARE(blocks(db), kept);
        QVERIFY(!Transaction::isOpenOn(db.connectionName()));
    }

    // A server that rolls the transaction back under the client without saying so (a cluster
    // node does when another node's write to the same rows wins): what the action does after
    // that is not kept on its own, whether it goes on to commit or to a statement that fails;
    // the whole action runs again.
    void actionRolledBackUnderItRunsAgainWhole_data()
    {
        QTest::addColumn<bool>("thenFails");
        QTest::newRow("then commits") << false;
        QTest::newRow("then a statement fails") << true;
    }
    void actionRolledBackUnderItRunsAgainWhole()
    {
        QFETCH(bool, thenFails);
        const QSqlDatabase db = t->handle();
        int runs = 0;
        const int result = Transaction::run(db, [&](Transaction &tx) {
            ++runs;
            block(db, QStringLiteral("A"));
            if (runs == 1)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            block(db, QStringLiteral("B"));
            if (runs == 1 && thenFails)
                SqlQuery(db, QStringLiteral("SELECT 1 FROM YOK_BOYLE_TABLO")).exec();
            tx.commit();
            return runs;
        });
        QCOMPARE(result, 2);
        QCOMPARE(blocks(db), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(!Transaction::isOpenOn(db.connectionName()));
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT @@autocommit")).toInt(), 1);
    }

    // Retries are bounded; inside an outer guard the outer transaction is what the server
    // lost, so the error goes up to it untouched.
    void runnerGivesUpAfterItsAttemptsAndNeverRetriesInsideAGuard()
    {
        const QSqlDatabase db = t->handle();
        int runs = 0;
        auto alwaysLost = [&](Transaction &) -> int {
            ++runs;
            block(db, QStringLiteral("A%1").arg(runs));
            throw DbError(QStringLiteral("bırakıldı"), 1213);
        };
        QVERIFY_THROWS_EXCEPTION(DbError, Transaction::run(db, alwaysLost));
        QCOMPARE(runs, Transaction::MaxAttempts);
        QCOMPARE(blocks(db), QStringList{});

        runs = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, [&] {
            Transaction outer(db);
            block(db, QStringLiteral("O"));
            Transaction::run(db, alwaysLost);
        }());
        QCOMPARE(runs, 1);
        QCOMPARE(blocks(db), QStringList{});
    }

    // A real deadlock: two clients lock two rows in opposite order. The server gives one of
    // them up; its runner runs the action again, and both actions end up written once.
    void runnerCarriesBothClientsThroughARealDeadlock()
    {
        const QSqlDatabase db = t->handle();
        block(db, QStringLiteral("1")); // block 1
        block(db, QStringLiteral("2")); // block 2
        QSemaphore mainHasFirst, workerHasSecond;
        int mainRuns = 0, workerRuns = 0;
        QString workerError;

        std::thread worker([&] {
            try {
                // A connection belongs to the thread that opened it.
                auto mine = t->connect(QStringLiteral("transaction_deadlock"));
                const QSqlDatabase wdb = mine->handle();
                Transaction::run(wdb, [&](Transaction &tx) {
                    if (++workerRuns == 1 && !mainHasFirst.tryAcquire(1, 30000))
                        throw DbError(QStringLiteral("The main client never took block 1."));
                    append(wdb, 2, QStringLiteral("w"));
                    if (workerRuns == 1) {
                        workerHasSecond.release();
                        // Let the main client queue for block 2 before this one asks for block 1.
                        QThread::msleep(300);
                    }
                    append(wdb, 1, QStringLiteral("w"));
                    tx.commit();
                });
            } catch (const DbError &e) {
                workerError = e.text();
            }
        });
        QString mainError;
        try {
        Transaction::run(db, [&](Transaction &tx) {
            append(db, 1, QStringLiteral("m"));
            if (++mainRuns == 1) {
                mainHasFirst.release();
                if (!workerHasSecond.tryAcquire(1, 30000))
                    throw DbError(QStringLiteral("The other client never took block 2."));
            }
            append(db, 2, QStringLiteral("m"));
            tx.commit();
        });
        } catch (const DbError &e) {
            mainError = e.text();
        }
        worker.join();

        QCOMPARE(workerError, QString());
        QCOMPARE(mainError, QString());
        QCOMPARE(mainRuns + workerRuns, 3);
        const QStringList names = blocks(db);
        QCOMPARE(names.size(), 2);
        for (const QString &name : names) {
            QCOMPARE(name.count(QLatin1Char('m')), 1);
            QCOMPARE(name.count(QLatin1Char('w')), 1);
        }
    }

    // Guards on different connections know nothing of each other.
    void otherConnectionsStayApart()
    {
        const QSqlDatabase db = t->handle();
        Transaction mine(db);
        Transaction theirs(other->handle());
        QCOMPARE(theirs.level(), 0);
        block(other->handle(), QStringLiteral("X"));
        theirs.commit();
        QCOMPARE(blocks(db), QStringList{"X"});
        mine.commit();
        QVERIFY(!Transaction::isOpenOn(other->connectionName()));
    }
};

QTEST_MAIN(TestTransaction)
#include "tst_transaction.moc"
