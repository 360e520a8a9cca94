#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

#include <QHash>
#include <algorithm>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>

namespace {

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
    Database::noteFailure(db.connectionName(), err.nativeErrorCode().toInt());
    throw DbError(err.text(), err.nativeErrorCode().toInt());
}

} // namespace

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    m_level = depth(m_db.connectionName());
    StatementFault::beforeStatement(m_level == 0 ? QStringLiteral("START TRANSACTION") : QStringLiteral("SAVEPOINT"));
    if (m_level == 0) {
        if (!m_db.transaction())
            fail(m_db, m_db.lastError());
    } else {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SAVEPOINT ") + savepointName()))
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
        m_db.rollback();
    } else {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName());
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
        if (!m_db.commit()) {
            const QSqlError err = m_db.lastError();
            m_db.rollback();
            m_active = false;
            setDepth(m_db.connectionName(), 0);
            fail(m_db, err);
        }
    } else {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName())) {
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

QString Transaction::savepointName() const
{
    return QStringLiteral("guard_%1").arg(m_level);
}

void Transaction::pauseBeforeRetry(int attempt)
{
    const int ceiling = 20 << std::min(attempt, 5);
    QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(ceiling / 2, ceiling)));
}
