// The transaction guard inside another guard on the same connection: a savepoint of the
// outer transaction, never a silent commit of it.
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <optional>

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
