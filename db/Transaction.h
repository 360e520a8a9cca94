#pragma once

#include <QSqlDatabase>

// Runs everything between construction and commit() as one transaction. Leaving the
// scope without commit() (an early return or an exception) rolls it back, so an action
// of several statements is either all written or not at all.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool isActive() const { return m_active; }
    const QSqlDatabase &database() const { return m_db; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
};
