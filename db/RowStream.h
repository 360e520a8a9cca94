#pragma once

#include "db/SqlQuery.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>
#include <vector>

// A long result read straight from the client library's row buffers: the statement, its
// bound values and its errors are the SqlQuery's, but a cell costs no QVariant, which for a
// list of tens of thousands of rows costs as much as fetching them. Columns are read by
// position and kind; a value of the wrong kind reads as 0, empty or an invalid date.
// Only on the MySQL driver's connections.
class RowStream {
public:
    // Runs `q`'s statement with its bound values and keeps every row on the client.
    explicit RowStream(const SqlQuery &q);
    ~RowStream();
    RowStream(const RowStream &) = delete;
    RowStream &operator=(const RowStream &) = delete;

    qsizetype size() const { return m_rows; }
    int columnCount() const;
    // The position of a result column by its name; throws when there is none.
    int column(const QString &name) const;

    bool next();
    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    // As text(), but a text equal to one of the column's last few distinct texts comes as that
    // same shared string: a long list's descriptions repeat row after row (a posting's rows, the
    // same payment note), and a shared one costs neither its allocation and decoding nor, later,
    // its freeing.
    QString repeatedText(int column);
    QDate date(int column) const;

private:
    struct Column;
    struct Statement;
    [[noreturn]] void fail() const;

    QString m_connection;
    std::unique_ptr<Statement> m_stmt;
    std::vector<Column> m_columns;
    QStringList m_names;
    qsizetype m_rows = 0;
};
