/*
 * Turns raw cell values into display text and fits table columns to their view. Amounts travel as
 * Money inside a QVariant, formatForDisplay picks amount, whole or date text by a column's format,
 * and ColumnFormatProxy applies that per column along with titles, alignment and tool tips;
 * applyColumns installs the proxy on a view. fittedWidths computes widths for a given room, and
 * ColumnWidthFit, a filter owned by the view, recomputes them when the viewport or vertical scroll
 * bar resizes, shows or hides.
 */
#include "ui/conventions/GridColumns.h"

#include "ui/conventions/AmountText.h"
#include "ui/conventions/SheetExport.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

QVariant moneyCell(Money amount)
{
    // Once, before the first Money cell: readers that ask a cell for its text get the decimal.
    [[maybe_unused]] static const bool asText = QMetaType::registerConverter<Money, QString>(&Money::toDecimalText);
    return QVariant::fromValue(amount);
}

QVariant moneyCell(const std::optional<Money> &amount) { return amount ? moneyCell(*amount) : QVariant(); }

std::optional<Money> moneyOf(const QVariant &value)
{
    // A cell made by moneyCell is read directly, with no text round trip.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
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

QString formatForDisplay(const QVariant &value, const QString &format)
{
    // A NULL or invalid value shows as empty text under every format.
    if (value.isNull() || !value.isValid())
        return QString();
    // Amount and Whole must match exactly, the date picture is compared without case; a value the
    // format cannot read falls through to its plain text.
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
    // The columns can change without any model change, so every header and every cell's text and
    // alignment are announced as changed.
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
    // Only the display text is formatted; the edit role and others still return the source's raw
    // value.
    if (column && role == Qt::DisplayRole)
        return formatForDisplay(QIdentityProxyModel::data(index, Qt::DisplayRole), column->format);
    if (column && role == Qt::TextAlignmentRole)
        return int(column->alignment);
    // A text cut by its column's width is read whole in its tool tip.
    if (column && role == Qt::ToolTipRole && !column->hidden) {
        const QVariant own = QIdentityProxyModel::data(index, role);
        if (own.isValid())
            return own;
        // Asks this proxy itself, so the tool tip is the formatted text the cell shows.
        const QString shown = data(index, Qt::DisplayRole).toString();
        return shown.isEmpty() ? QVariant() : QVariant(shown);
    }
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
    // A proxy is reused only when it is a ColumnFormatProxy parented by this view; any other model
    // gets a new proxy in front of the source.
    auto *proxy = qobject_cast<ColumnFormatProxy *>(view->model());
    if (!proxy || proxy->parent() != view)
        proxy = new ColumnFormatProxy(view);
    // setSourceModel resets the proxy, so it is called only when the source really changes.
    if (proxy->sourceModel() != source)
        proxy->setSourceModel(source);
    proxy->setColumns(columns);
    if (view->model() != proxy)
        view->setModel(proxy);
    offerSheetExport(view);
    for (int i = 0; i < columns.size(); ++i) {
        view->setColumnHidden(i, columns[i].hidden);
        if (columns[i].width >= 0)
            view->setColumnWidth(i, columns[i].width);
    }
    return proxy;
}

QList<int> fittedWidths(const QList<int> &baseWidths, int room, int growing)
{
    // Summed in 64 bits so the total and the proportional products below cannot overflow.
    qint64 base = 0;
    int shown = 0;
    for (int w : baseWidths) {
        base += qMax(0, w);
        shown += w > 0 ? 1 : 0;
    }
    QList<int> widths;
    if (shown == 0)
        return baseWidths;
    const bool oneGrows = growing >= 0 && growing < baseWidths.size() && baseWidths[growing] > 0;
    // Example: bases 100, 0, 200 in room 400 with no growing column give base 300, shown 2, spare
    // 50, so 150, 0, 250; with growing 2 the whole 100 goes to it, so 100, 0, 300.
    const int spare = room >= base ? int(oneGrows ? room - base : (room - base) / shown) : 0;
    // Shrinking uses w * room / base: the same bases in 150 pixels become 50, 0, 100. Integer
    // division can leave a few pixels unused.
    for (int c = 0; c < baseWidths.size(); ++c) {
        const int w = baseWidths[c];
        if (w <= 0)
            widths << w;
        else if (room >= base)
            widths << w + (!oneGrows || c == growing ? spare : 0);
        else
            widths << int(qint64(w) * qMax(0, room) / base);
    }
    return widths;
}

namespace {

// Refits a view's columns when its viewport changes width.
class ColumnWidthFit : public QObject {
public:
    ColumnWidthFit(QTableView *view, const QList<int> &baseWidths, int growing)
        : QObject(view), m_view(view), m_base(baseWidths), m_growing(growing)
    {
        // Shrunk columns may go below the style's minimum, which would push the last one out.
        view->horizontalHeader()->setMinimumSectionSize(8);
        view->viewport()->installEventFilter(this);
        // The vertical bar coming or going changes the room too.
        view->verticalScrollBar()->installEventFilter(this);
    }
    void fit()
    {
        const QList<int> widths = fittedWidths(m_base, m_view->viewport()->width(), m_growing);
        for (int c = 0; c < widths.size(); ++c)
            if (widths[c] > 0 && m_view->columnWidth(c) != widths[c])
                m_view->setColumnWidth(c, widths[c]);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_view;
    QList<int> m_base;
    int m_growing;
};

} // namespace

void fitColumnsToWidth(QTableView *view, const QList<int> &baseWidths, int growing)
{
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One fitter per view: an earlier one among the view's children is deleted so two never fight
    // over widths. dynamic_cast is needed because the class has no Q_OBJECT for qobject_cast.
    for (QObject *child : view->children())
        if (auto *old = dynamic_cast<ColumnWidthFit *>(child))
            delete old;
    auto *fit = new ColumnWidthFit(view, baseWidths, growing);
    // Fits at once, since a view that already has its size may send no further resize.
    fit->fit();
}
