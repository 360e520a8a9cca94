#pragma once

#include "db/DbError.h"

#include <QSqlDatabase>
#include <QString>

// Runs everything between construction and commit() as one transaction. Leaving the
// scope without commit() (an early return or an exception) rolls it back, so an action
// of several statements is either all written or not at all.
//
// A guard opened while another is open on the same connection becomes a savepoint of
// the outer one: its commit() only keeps its work inside the outer transaction, its
// rollback undoes only its own statements, and nothing reaches the database before the
// outermost guard commits. (A second START TRANSACTION would silently commit the outer.)
class Transaction {
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool isActive() const { return m_active; }
    const QSqlDatabase &database() const { return m_db; }
    // 0 for the outermost guard, 1 for a savepoint inside it, and so on.
    int level() const { return m_level; }

    // Whether a guard is open on the named connection; the connection must not be
    // replaced under it.
    static bool isOpenOn(const QString &connectionName);

    // Runs action(tx) in a guard of its own and returns what it returns; the action commits
    // as it would with a guard of its own. When the server gives the transaction up for a
    // deadlock or a cluster write conflict (or a lock wait runs out), everything it did is
    // gone, so the whole action runs again, a bounded number of times. Inside an outer guard
    // the outer transaction is what was lost: the error goes up to the outermost runner.
    template <typename Action>
    static auto run(const QSqlDatabase &db, Action &&action)
    {
        for (int attempt = 1;; ++attempt) {
            try {
                Transaction tx(db);
                try {
                    return action(tx);
                } catch (const DbError &e) {
                    // A statement refused because the server had already rolled the transaction
                    // back under it (see rolledBackByServer) is that rollback, whatever it says.
                    if (!isWorthRetrying(e) && tx.rolledBackByServer())
                        throw DbError(e.text(), 1213);
                    throw;
                }
            } catch (const DbError &e) {
                if (!isWorthRetrying(e) || attempt >= MaxAttempts || isOpenOn(db.connectionName()))
                    throw;
            }
            pauseBeforeRetry(attempt);
        }
    }

    static constexpr int MaxAttempts = 5;
    // 1213 deadlock or, on a Galera cluster, a write-set certification conflict; 1205 lock
    // wait timeout (the guard has rolled the whole transaction back by then).
    static bool isWorthRetrying(const DbError &e) { return e.nativeCode() == 1213 || e.nativeCode() == 1205; }

    // How many times run() has run an action again in this process, over all connections
    // (for the soak's figures).
    static qint64 retriesMade();

    // Whether the server rolled this outermost, still open transaction back on its own (a
    // cluster node does so when another node's write to the same rows wins), so that what
    // ran since belongs to no action. Rolls back to the transaction's start when it did not.
    bool rolledBackByServer();

private:
    QString savepointName() const;
    // A short, growing, jittered pause, so two clients that collided do not collide again.
    static void pauseBeforeRetry(int attempt);

    QSqlDatabase m_db;
    int m_level = 0;
    bool m_active = false;
};
