#pragma once

#include "db/Money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class SqlQuery;

// One report's data: the rows a query delivered, read by the layouts through the field
// names the statements give them, and the values that are the same for every row (the
// building's name, the chosen dates, the manager), kept once so that a report without
// rows still prints its headers.
class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(const QStringList &columns);
    // Reads every row of an executed query.
    static ResultSet read(SqlQuery &query);

    void appendRow(const QVariantList &row) { m_rows.append(row); }
    void setConstant(const QString &name, const QVariant &value) { m_constants.insert(name, value); }

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList &columns() const { return m_columns; }

    // A field of a row, or the constant of that name.
    QVariant value(int row, const QString &name) const;
    // The first row's field, or the constant when there is no row.
    QVariant first(const QString &name) const;
    // Printable text: dates day.month.year, date-times with the time, NULL empty.
    QString text(int row, const QString &name) const { return printable(value(row, name)); }
    QString firstText(const QString &name) const { return printable(first(name)); }
    Money money(int row, const QString &name) const { return Money::fromVariant(value(row, name)); }
    int toInt(int row, const QString &name) const { return value(row, name).toInt(); }

    static QString printable(const QVariant &value);

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
    QVariantMap m_constants;
};
