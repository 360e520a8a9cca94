#pragma once

#include "reports/ResultSet.h"
#include "ui/conventions/Sheet.h"

// A report's table for the spreadsheet, beside its printed layout: columns read from the
// result set by field name, groups as caption rows, and totals as live sums of the rows
// they close, carrying the exact sum as their value.
class ReportSheet {
public:
    struct Column {
        Column(const QString &title, const QString &field = QString(), SheetKind kind = SheetKind::Text)
            : title(title), field(field), kind(kind)
        {
        }
        QString title;
        QString field; // empty: filled by the layout
        SheetKind kind;
    };

    ReportSheet(const QString &title, const QStringList &heading, const QList<Column> &columns);

    // The row's cells read by the columns' fields.
    QVariantList fields(const ResultSet &rs, int row) const;
    void row(const QVariantList &cells) { m_sheet.add(SheetRow::Style::Data, cells); }
    void row(const ResultSet &rs, int i) { row(fields(rs, i)); }
    void group(const QString &caption) { m_sheet.add(SheetRow::Style::Group, {caption}); }
    // Where the rows of a total begin.
    int mark() const { return int(m_sheet.rows.size()); }
    // `label` and, in every amount column, the sum of the data rows since `from`.
    void total(const QString &label, int from);
    // `label` and an amount that is not a sum of listed rows (a balance, the cash).
    void value(const QString &label, int column, Money amount);

    const Sheet &sheet() const { return m_sheet; }

private:
    // The label goes in the first column that holds no amount.
    int labelColumn() const;

    QStringList m_fields;
    Sheet m_sheet;
};
