#pragma once

#include "db/Money.h"

#include <QDate>
#include <QIdentityProxyModel>
#include <QList>
#include <QString>
#include <optional>

class QTableView;

// Display formats a column may carry, written as picture strings.
namespace DisplayFormat {
inline const QString Amount = QStringLiteral("#,##0.00"); // 1.234,50
inline const QString Whole = QStringLiteral("#,##0");     // 1.235
inline const QString Date = QStringLiteral("dd.mm.yyyy"); // 05.03.2026
} // namespace DisplayFormat

// One grid column, by its position in the model.
struct GridColumn {
    QString title; // a null title keeps the model's own header
    int width = -1; // pixels; -1 leaves the view's width
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool hidden = false;
    QString format; // a DisplayFormat, or empty to show the value as it is (dates as 05.03.2026)
};

// Shows a source model with titles, alignments and display formats per column. Only the
// display text changes: the edit role still gives the value the source holds, so screens read
// "1234.50" where the user sees "1.234,50". Values a format cannot read, and NULLs, show as
// they are (NULL as empty text).
class ColumnFormatProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit ColumnFormatProxy(QObject *parent = nullptr);

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const GridColumn *columnAt(int column) const;

    QList<GridColumn> m_columns;
};

// A model's amount cell: the exact Money itself, which the column's format shows as
// "1.234,50", the Excel export writes as a number and moneyOf reads back without a round trip
// through text (its text form, for any reader that asks, is "1234.50").
QVariant moneyCell(Money amount);
// The same, or an empty cell for none.
QVariant moneyCell(const std::optional<Money> &amount);

// A cell's amount: Money, a decimal number as the server writes it, or a double settled to
// kuruş; nullopt for anything else.
std::optional<Money> moneyOf(const QVariant &value);
// A cell's date: a date, a date-time's day, or the server's "2026-03-05[ 14:30:00]"; else invalid.
QDate dateOf(const QVariant &value);

// The text a value shows under a display format.
QString formatForDisplay(const QVariant &value, const QString &format);

// Puts `source` behind a ColumnFormatProxy on the view (reusing the view's proxy if it has
// one) and applies widths and hidden columns; the view's right-click menu offers the export
// to Excel (offerSheetExport). Returns the proxy, which belongs to the view.
ColumnFormatProxy *applyColumns(QTableView *view, QAbstractItemModel *source, const QList<GridColumn> &columns);

// The widths of columns with the given base widths (0 for a hidden column) in `room` pixels:
// spare room goes to the `growing` column, or is shared equally among the shown columns when
// there is none (-1); less room shrinks them in proportion, so none hides behind a
// horizontal scroll bar.
QList<int> fittedWidths(const QList<int> &baseWidths, int room, int growing = -1);

// Keeps the view's columns fitted to its width, now and whenever it resizes; the view shows
// no horizontal scroll bar.
void fitColumnsToWidth(QTableView *view, const QList<int> &baseWidths, int growing = -1);
