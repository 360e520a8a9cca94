#pragma once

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

private:
    QString savepointName() const;

    QSqlDatabase m_db;
    int m_level = 0;
    bool m_active = false;
};
