#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QTableView;

// A table as it goes into a spreadsheet: a few heading lines, titled columns of a kind, and
// rows. Amounts go in as numbers under the "#,##0.00" format (a Turkish spreadsheet shows
// 1.234,56) so the reader's own sums work; dates as dates.
enum class SheetKind { Text, Amount, Date, DateTime, Number };

struct SheetColumn {
    QString title;
    SheetKind kind = SheetKind::Text;
};

struct SheetRow {
    enum class Style { Data, Group, Total };
    Style style = Style::Data;
    // One value per column (missing ones are empty): amounts as decimal text ("1234.50") or
    // numbers, dates as QDate or the server's "2026-03-05".
    QVariantList cells;
    // A total row sums the amount columns of the `sumOf` rows above it with SUBTOTAL, which
    // skips the totals among them, so a grand total can cover its groups' totals; 0 writes
    // the values as they are.
    int sumOf = 0;
};

struct Sheet {
    QString title;        // first line, bold; also the worksheet's name
    QStringList heading;  // the building, the dates: one line each under the title
    QList<SheetColumn> columns;
    QList<SheetRow> rows;

    // Appends a row and returns its index.
    int add(SheetRow::Style style, const QVariantList &cells, int sumOf = 0);
};

// Writes `sheet` as an .xlsx file at `path`, replacing it only once the new file is whole.
// False with *error set (Turkish, for the user) on failure.
bool writeXlsx(const Sheet &sheet, const QString &path, QString *error = nullptr);

// A column's width in characters: its widest text (title or cell as the sheet shows it;
// captions and total labels run over their empty neighbours and do not count), with a little
// room, within sensible bounds.
int sheetColumnWidth(const Sheet &sheet, int column);
// A cell's text as the sheet shows it ("1.234,50", "05.03.2026").
QString sheetCellText(const QVariant &value, SheetKind kind);

// The grid's shown columns and rows as a sheet: titles from the header, kinds from the
// columns' display formats (ColumnFormatProxy), values from the edit role.
Sheet sheetFromGrid(const QTableView *grid, const QString &title, const QStringList &heading);
