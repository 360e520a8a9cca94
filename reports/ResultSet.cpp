/*
 * Holds a query's rows by column position with a name-to-index map, plus per-report constants;
 * lookups try the row's field first and fall back to the constant.
 */
#include "reports/ResultSet.h"

#include "ui/conventions/AmountText.h"
#include "db/SqlQuery.h"

#include <QDateTime>
#include <QSqlRecord>

ResultSet::ResultSet(const QStringList &columns) : m_columns(columns)
{
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns.at(i), i);
}

ResultSet ResultSet::read(SqlQuery &query)
{
    const QSqlRecord record = query.raw().record();
    QStringList columns;
    // Column names come from the query's record, so a layout reads a field by the alias its SQL
    // gave it.
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    ResultSet rs(columns);
    const int n = int(columns.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << query.value(i);
        rs.m_rows.append(row);
    }
    return rs;
}

QVariant ResultSet::value(int row, const QString &name) const
{
    const auto it = m_index.constFind(name);
    // An unknown name or an out-of-range row, for example row 0 of an empty set, returns the
    // constant or else a null QVariant.
    if (it != m_index.constEnd() && row >= 0 && row < m_rows.size())
        return m_rows.at(row).at(*it);
    return m_constants.value(name);
}

QVariant ResultSet::first(const QString &name) const
{
    return m_rows.isEmpty() ? m_constants.value(name) : value(0, name);
}

QString ResultSet::printable(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    default:
        return value.toString();
    }
}
