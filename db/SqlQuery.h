#pragma once

#include "db/DbError.h"
#include "db/Money.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

// The one way statements reach the database: fixed SQL text with named parameters
// (":APARTID"), every value bound, never spliced into the text. A statement whose
// parameters are not all bound, or that binds a name it does not contain, is refused
// before it is sent. Failures throw DbError.
class SqlQuery {
public:
    SqlQuery(const QSqlDatabase &db, const QString &sql);

    SqlQuery &bind(const QString &name, const QVariant &value);
    SqlQuery &bind(const QString &name, Money value);
    SqlQuery &bind(const QString &name, const char *) = delete; // say QStringLiteral

    // Prepares and runs the statement; throws DbError on failure. Each run prepares afresh:
    // the server can fail to re-run a prepared statement over merged views.
    SqlQuery &exec();

    bool next() { return m_query.next(); }
    // A column of the current row by name; throws when the row has no such column.
    QVariant value(const QString &column) const;
    int toInt(const QString &column) const { return value(column).toInt(); }
    QString text(const QString &column) const { return value(column).toString(); }
    Money money(const QString &column) const { return Money::fromVariant(value(column)); }
    QDate date(const QString &column) const { return value(column).toDate(); }

    // A column's position in the result, for reading long results by position; throws
    // when the result has no such column.
    int column(const QString &name) const;
    QVariant value(int position) const { return m_query.value(position); }

    int rowsAffected() const { return m_query.numRowsAffected(); }
    // The id the table's own counter gave the row this INSERT wrote; throws when it gave none.
    int insertedId() const;
    QSqlQuery &raw() { return m_query; }
    const QString &sql() const { return m_sql; }
    const QStringList &parameterNames() const { return m_names; }

    // Placeholder names found in SQL text, in order of first appearance, skipping
    // quoted strings, quoted identifiers and comments.
    static QStringList placeholders(const QString &sql);

    // Throws the DbError of a server refusal numbered `code` on `connection`, a lost
    // connection said as such.
    [[noreturn]] static void raise(int code, const QString &serverText, const QString &connection);

private:
    friend class RowStream;
    void requireAllBound() const;
    // The statement with a "?" for each placeholder, and the values in that order.
    QString positional(QVariantList *values) const;

    QSqlQuery m_query;
    QSqlDatabase m_db;
    QString m_connection;
    QString m_sql;
    QStringList m_names;
    QStringList m_bound;
    QList<QVariant> m_values; // parallel to m_bound
    // Lookups by name: a multi-row insert binds thousands of names.
    QSet<QString> m_nameSet;
    QHash<QString, qsizetype> m_boundAt; // name -> position in m_bound
    // Column positions of the current result, looked up once per execution.
    mutable QHash<QString, int> m_columns;
};

// A test hook: counts the statements sent on any connection (through SqlQuery and the
// transaction guard's own START TRANSACTION, SAVEPOINT and COMMIT) and can make the n-th
// one from now fail as a server refusal would, without sending it. Disarmed it costs one
// atomic step per statement.
class StatementFault {
public:
    // The error number a failed statement carries: the server's "unknown error", which no
    // runner retries.
    static constexpr int NativeCode = 1105;

    // Statements counted since the last arm() or disarm().
    static long long count() { return s_count.load(); }
    // Restarts the count; statement n (1 = the next one) fails. n <= 0 only counts. With
    // `instead`, statement n is not refused: `instead` runs just before it is sent (to end
    // the connection under it, say). Arm only while no other thread runs statements.
    static void arm(long long n, std::function<void()> instead = {})
    {
        s_instead = std::move(instead);
        s_failAt.store(n);
        s_count.store(0);
    }
    static void disarm() { arm(0); }
    // Called before a statement is sent; throws DbError when it is the armed one.
    static void beforeStatement(const QString &sql)
    {
        const long long n = ++s_count;
        if (n == s_failAt.load()) {
            if (!s_instead)
                refuse(sql);
            s_instead();
        }
    }

private:
    [[noreturn]] static void refuse(const QString &sql);
    static inline std::atomic<long long> s_count{0};
    static inline std::atomic<long long> s_failAt{0};
    static inline std::function<void()> s_instead;
};

// Runs one statement and returns the first column of its first row (invalid QVariant
// when there is no row).
template <typename... Binds>
QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const Binds &...binds);

namespace sqlquery_detail {
inline void bindAll(SqlQuery &) {}
template <typename V, typename... Rest>
void bindAll(SqlQuery &q, const QString &name, const V &value, const Rest &...rest)
{
    q.bind(name, value);
    bindAll(q, rest...);
}
} // namespace sqlquery_detail

template <typename... Binds>
QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const Binds &...binds)
{
    SqlQuery q(db, sql);
    sqlquery_detail::bindAll(q, binds...);
    q.exec();
    return q.next() ? q.raw().value(0) : QVariant();
}
