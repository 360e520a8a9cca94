#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ServerWait.h"
#include "db/SqlQuery.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>

namespace {

std::atomic<qint64> retries{0};

// Open guards per connection name. Connections belong to one thread each, but the
// table is shared, so it is guarded.
QMutex openGuardsMutex;
QHash<QString, int> &openGuards()
{
    static QHash<QString, int> guards;
    return guards;
}

int depth(const QString &connection)
{
    QMutexLocker lock(&openGuardsMutex);
    return openGuards().value(connection, 0);
}

void setDepth(const QString &connection, int value)
{
    QMutexLocker lock(&openGuardsMutex);
    if (value <= 0)
        openGuards().remove(connection);
    else
        openGuards().insert(connection, value);
}

[[noreturn]] void fail(const QSqlDatabase &db, const QSqlError &err)
{
    const int code = err.nativeErrorCode().toInt();
    Database::noteFailure(db.connectionName(), code);
    throw DbError(Database::errorText(code, err.databaseText()), code);
}

bool exec(const QSqlDatabase &db, const QString &sql, QSqlError *error = nullptr)
{
    QSqlQuery q(db);
    if (ServerWait::answer(db, [&] { return q.exec(sql); }))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

// A cluster node may roll a client's open transaction back (another node's write to the same
// rows won) without the client's next statement saying so. With autocommit on, the rest of
// the action would then be written statement by statement, half an action kept. So the
// outermost guard runs with autocommit off, which keeps that rest in a transaction of its own,
// and opens with a savepoint that such a rollback takes away: commit() releases it first, and
// when it is gone the action is run again instead of half kept.
constexpr int kSavepointMissing = 1305;
constexpr int kDeadlock = 1213;

// The error of a rollback the server did on its own may come with the next statement, this
// one: it is tried again, as a session left with autocommit off would keep every later
// statement in a transaction nobody commits.
void autocommitOn(const QSqlDatabase &db)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (exec(db, QStringLiteral("SET autocommit = 1")))
            return;
    }
}

} // namespace

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    m_level = depth(m_db.connectionName());
    StatementFault::beforeStatement(m_level == 0 ? QStringLiteral("START TRANSACTION") : QStringLiteral("SAVEPOINT"));
    if (m_level == 0) {
        QSqlError err;
        if (!exec(m_db, QStringLiteral("SET autocommit = 0"), &err))
            fail(m_db, err);
        if (!ServerWait::answer(m_db, [&] { return m_db.transaction(); })) {
            err = m_db.lastError();
            autocommitOn(m_db);
            fail(m_db, err);
        }
        if (!exec(m_db, QStringLiteral("SAVEPOINT ") + savepointName(), &err)) {
            ServerWait::answer(m_db, [&] { return m_db.rollback(); });
            autocommitOn(m_db);
            fail(m_db, err);
        }
    } else {
        QSqlQuery q(m_db);
        if (!ServerWait::answer(m_db, [&] { return q.exec(QStringLiteral("SAVEPOINT ") + savepointName()); }))
            fail(m_db, q.lastError());
    }
    setDepth(m_db.connectionName(), m_level + 1);
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    if (m_level == 0) {
        ServerWait::answer(m_db, [&] { return m_db.rollback(); });
        autocommitOn(m_db);
    } else {
        QSqlQuery q(m_db);
        ServerWait::answer(m_db, [&] { return q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName()); });
    }
    setDepth(m_db.connectionName(), m_level);
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(QStringLiteral("İşlem zaten kapanmış."));
    // Committing the outer transaction while an inner guard is still open would write the
    // inner work before it decided.
    if (depth(m_db.connectionName()) != m_level + 1)
        throw DbError(QStringLiteral("İç işlem kapanmadan dış işlem kaydedilemez."));
    // A refused COMMIT leaves the guard open: the destructor rolls it back.
    StatementFault::beforeStatement(m_level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT"));
    if (m_level == 0) {
        QSqlError err;
        const bool whole = exec(m_db, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(), &err);
        if (!whole || !ServerWait::answer(m_db, [&] { return m_db.commit(); })) {
            if (whole)
                err = m_db.lastError();
            ServerWait::answer(m_db, [&] { return m_db.rollback(); });
            autocommitOn(m_db);
            m_active = false;
            setDepth(m_db.connectionName(), 0);
            if (err.nativeErrorCode().toInt() == kSavepointMissing)
                throw DbError(QStringLiteral("Sunucu işlemi yarıda geri aldı; işlem yeniden çalıştırılmalı."), kDeadlock);
            fail(m_db, err);
        }
        autocommitOn(m_db);
    } else {
        QSqlQuery q(m_db);
        if (!ServerWait::answer(m_db, [&] { return q.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName()); })) {
            // The destructor rolls back to the savepoint.
            fail(m_db, q.lastError());
        }
    }
    m_active = false;
    setDepth(m_db.connectionName(), m_level);
}

bool Transaction::isOpenOn(const QString &connectionName)
{
    return depth(connectionName) > 0;
}

bool Transaction::rolledBackByServer()
{
    if (!m_active || m_level != 0)
        return false;
    QSqlError err;
    return !exec(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(), &err)
        && err.nativeErrorCode().toInt() == kSavepointMissing;
}

QString Transaction::savepointName() const
{
    return QStringLiteral("guard_%1").arg(m_level);
}

qint64 Transaction::retriesMade()
{
    return retries.load(std::memory_order_relaxed);
}

void Transaction::pauseBeforeRetry(int attempt)
{
    retries.fetch_add(1, std::memory_order_relaxed);
    const int ceiling = 20 << std::min(attempt, 5);
    QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(ceiling / 2, ceiling)));
}
