#include "ui/conventions/GridColumns.h"

#include "ui/conventions/AmountText.h"

#include <QDate>
#include <QDateTime>
#include <QTableView>

namespace {

std::optional<Money> moneyOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Four places settle the binary fraction before rounding to kuruş.
        return moneyFromDecimalText(QString::number(value.toDouble(), 'f', 4));
    default:
        return moneyFromDecimalText(value.toString());
    }
}

QDate dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        // The server's own text form, "2026-03-05" or "2026-03-05 14:30:00".
        return QDate::fromString(value.toString().left(10), Qt::ISODate);
    }
}

} // namespace

QString formatForDisplay(const QVariant &value, const QString &format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (format == DisplayFormat::Amount || format == DisplayFormat::Whole) {
        if (const auto money = moneyOf(value))
            return format == DisplayFormat::Amount ? formatAmount(*money) : formatWhole(*money);
    } else if (format.compare(DisplayFormat::Date, Qt::CaseInsensitive) == 0) {
        if (const QDate date = dateOf(value); date.isValid())
            return formatDate(date);
    } else if (value.typeId() == QMetaType::QDate) {
        return formatDate(value.toDate());
    }
    return value.toString();
}

ColumnFormatProxy::ColumnFormatProxy(QObject *parent) : QIdentityProxyModel(parent) {}

void ColumnFormatProxy::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    const int count = columnCount();
    if (count > 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, count - 1);
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, count - 1), {Qt::DisplayRole, Qt::TextAlignmentRole});
    }
}

const GridColumn *ColumnFormatProxy::columnAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? &m_columns[column] : nullptr;
}

QVariant ColumnFormatProxy::data(const QModelIndex &index, int role) const
{
    const GridColumn *column = columnAt(index.column());
    if (column && role == Qt::DisplayRole)
        return formatForDisplay(QIdentityProxyModel::data(index, Qt::DisplayRole), column->format);
    if (column && role == Qt::TextAlignmentRole)
        return int(column->alignment);
    return QIdentityProxyModel::data(index, role);
}

QVariant ColumnFormatProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const GridColumn *column = columnAt(section); column && !column->title.isNull())
            return column->title;
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

ColumnFormatProxy *applyColumns(QTableView *view, QAbstractItemModel *source, const QList<GridColumn> &columns)
{
    auto *proxy = qobject_cast<ColumnFormatProxy *>(view->model());
    if (!proxy || proxy->parent() != view)
        proxy = new ColumnFormatProxy(view);
    if (proxy->sourceModel() != source)
        proxy->setSourceModel(source);
    proxy->setColumns(columns);
    if (view->model() != proxy)
        view->setModel(proxy);
    for (int i = 0; i < columns.size(); ++i) {
        view->setColumnHidden(i, columns[i].hidden);
        if (columns[i].width >= 0)
            view->setColumnWidth(i, columns[i].width);
    }
    return proxy;
}
