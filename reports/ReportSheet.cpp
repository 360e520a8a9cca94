/*
 * Builds a report's sheet alongside the result-set field behind each column; rows are appended in
 * order, and total() sums the data rows added since a caller's mark().
 */
#include "reports/ReportSheet.h"

#include "ui/conventions/GridColumns.h"

ReportSheet::ReportSheet(const QString &title, const QStringList &heading, const QList<Column> &columns)
{
    m_sheet.title = title;
    m_sheet.heading = heading;
    for (const Column &c : columns) {
        m_sheet.columns << SheetColumn{c.title, c.kind};
        // m_fields stays index-aligned with the sheet columns, giving fields() one cell per
        // column.
        m_fields << c.field;
    }
}

QVariantList ReportSheet::fields(const ResultSet &rs, int row) const
{
    QVariantList cells;
    for (const QString &field : m_fields)
        cells << (field.isEmpty() ? QVariant() : rs.value(row, field));
    return cells;
}

int ReportSheet::labelColumn() const
{
    for (int c = 0; c < m_sheet.columns.size(); ++c)
        if (m_sheet.columns[c].kind != SheetKind::Amount)
            return c;
    return 0;
}

void ReportSheet::total(const QString &label, int from)
{
    QVariantList cells(m_sheet.columns.size());
    cells[labelColumn()] = label;
    for (int c = 0; c < m_sheet.columns.size(); ++c) {
        if (m_sheet.columns[c].kind != SheetKind::Amount)
            continue;
        Money sum;
        // Only Data rows count, so group captions and inner totals since from are never summed
        // twice.
        for (int r = from; r < m_sheet.rows.size(); ++r)
            if (m_sheet.rows[r].style == SheetRow::Style::Data)
                sum += moneyOf(m_sheet.rows[r].cells.value(c)).value_or(Money());
        cells[c] = sum.toDecimalText();
    }
    m_sheet.add(SheetRow::Style::Total, cells, mark() - from);
}

void ReportSheet::value(const QString &label, int column, Money amount)
{
    QVariantList cells(m_sheet.columns.size());
    cells[labelColumn()] = label;
    cells[column] = amount.toDecimalText();
    m_sheet.add(SheetRow::Style::Total, cells);
}
