/*
 * Builds a Sheet (title, heading lines, typed columns, styled rows), either from a grid through
 * sheetFromGrid or row by row through Sheet::add, and writes it as an .xlsx with libxlsxwriter.
 * writeXlsx has fill write into a temporary file beside the target, then renames that file over
 * the target. fill lays out the title block, the header row and the rows, and writeCell turns each
 * value into a cell typed by its column's kind, falling back to text. sheetCellText and
 * sheetColumnWidth size the columns from the text a reader would see.
 */
#include "ui/conventions/Sheet.h"

#include "ui/conventions/AmountText.h"
#include "ui/conventions/GridColumns.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <filesystem>
#include <memory>

namespace {

// A workbook that was never closed is freed without writing anything.
struct WorkbookFree {
    // Only runs while the pointer still owns the book; writeXlsx releases it to workbook_close,
    // which frees it itself.
    void operator()(lxw_workbook *book) const { lxw_workbook_free(book); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookFree>;

// Longer text is cut by cellText before it is written.
constexpr int kMaxText = 32767; // a cell's limit
constexpr const char *kAmountFormat = "#,##0.00";
constexpr const char *kNumberFormat = "#,##0";
constexpr const char *kDateFormat = "dd.mm.yyyy";
constexpr const char *kDateTimeFormat = "dd.mm.yyyy hh:mm:ss";

// Takes the first 19 characters and puts a "T" in place of the blank to get ISO form; an
// unreadable value gives an invalid QDateTime, which callers treat as text.
QDateTime dateTimeOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // The server's own text form, "2026-03-05 14:30:00".
    return QDateTime::fromString(value.toString().left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
}

// The worksheet's name: at most 31 characters, none of []:*?/\ .
QByteArray sheetName(const QString &title)
{
    // Example: "A/B: list" becomes "A-B- list"; the 31-character cut comes before trimming, and
    // apostrophes are then removed from either end one at a time.
    QString name = title;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('-'));
    name = name.left(31).trimmed();
    while (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name = name.remove(name.startsWith(QLatin1Char('\'')) ? 0 : name.size() - 1, 1);
    // A title that ends up empty gets a fixed default name.
    return (name.isEmpty() ? QStringLiteral("Liste") : name).toUtf8();
}

// The cut counts UTF-16 units, before the UTF-8 conversion.
QByteArray cellText(const QString &text) { return text.left(kMaxText).toUtf8(); }

// One set per workbook; the workbook owns every format.
struct Formats {
    lxw_format *title, *heading, *header, *amount, *number, *date, *dateTime, *text;
    lxw_format *group, *totalText, *totalAmount, *totalNumber;
};

Formats makeFormats(lxw_workbook *book)
{
    Formats f{};
    // Every format is bold or plain, optionally with a number format; sizes, borders and fills are
    // added per use below.
    const auto make = [book](bool bold, const char *numFormat = nullptr) {
        lxw_format *format = workbook_add_format(book);
        if (bold)
            format_set_bold(format);
        if (numFormat)
            format_set_num_format(format, numFormat);
        return format;
    };
    f.title = make(true);
    format_set_font_size(f.title, 14);
    f.heading = make(false);
    f.header = make(true);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    format_set_bg_color(f.header, 0xDDEBF7);
    format_set_text_wrap(f.header);
    format_set_align(f.header, LXW_ALIGN_VERTICAL_CENTER);
    f.amount = make(false, kAmountFormat);
    f.number = make(false, kNumberFormat);
    f.date = make(false, kDateFormat);
    f.dateTime = make(false, kDateTimeFormat);
    f.text = make(false);
    f.group = make(true);
    format_set_bg_color(f.group, 0xC0C0C0);
    f.totalText = make(true);
    f.totalAmount = make(true, kAmountFormat);
    f.totalNumber = make(true, kNumberFormat);
    // Total rows get a thin top border on every kind of cell.
    for (lxw_format *t : {f.totalText, f.totalAmount, f.totalNumber})
        format_set_top(t, LXW_BORDER_THIN);
    return f;
}

// Divides kurus() by 100: 123456 gives 1234.56.
double numberOf(Money m) { return double(m.kurus()) / 100.0; }

// Column letters in bijective base 26: 0 gives "A", 25 "Z", 26 "AA" (c = 27 yields "A", then c = 1
// yields another "A").
QByteArray columnLetters(int column)
{
    QByteArray letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters;
}

// "E12:E20" for the rows [first, last] of a column (0-based).
QByteArray rangeOf(int firstRow, int lastRow, int column)
{
    // Rows become 1-based: rows 11 to 19 of column 4 give "E12:E20".
    const QByteArray letters = columnLetters(column);
    return letters + QByteArray::number(firstRow + 1) + ':' + letters + QByteArray::number(lastRow + 1);
}

// Writes one cell; a value its kind cannot read goes in as text.
lxw_error writeCell(lxw_worksheet *ws, int row, int col, const QVariant &value, SheetKind kind, SheetRow::Style style,
                    const Formats &f, int sumOf)
{
    const bool total = style == SheetRow::Style::Total;
    lxw_format *textFormat = style == SheetRow::Style::Data ? f.text : total ? f.totalText : f.group;
    // Group rows are text in every column, blanks included, so the grey band runs across the whole
    // row.
    if (style == SheetRow::Style::Group)
        return value.isNull() || value.toString().isEmpty()
            ? worksheet_write_blank(ws, lxw_row_t(row), lxw_col_t(col), f.group)
            : worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), cellText(value.toString()).constData(), f.group);
    // Empty data cells are skipped; a total row still writes a blank so its top border is
    // unbroken.
    if (value.isNull() || !value.isValid() || value.toString().isEmpty())
        return total ? worksheet_write_blank(ws, lxw_row_t(row), lxw_col_t(col), f.totalText) : LXW_NO_ERROR;
    switch (kind) {
    case SheetKind::Amount:
        // An amount moneyOf cannot read breaks out to the text fallback below.
        if (const auto m = moneyOf(value)) {
            lxw_format *format = total ? f.totalAmount : f.amount;
            // The formula sums the sumOf rows directly above; a total at row 20 with sumOf 9 gives
            // SUBTOTAL over E12:E20. The given amount is stored as the cell's cached result.
            if (total && sumOf > 0) {
                const QByteArray formula = "=SUBTOTAL(9," + rangeOf(row - sumOf, row - 1, col) + ")";
                return worksheet_write_formula_num(ws, lxw_row_t(row), lxw_col_t(col), formula.constData(), format,
                                                   numberOf(*m));
            }
            return worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), numberOf(*m), format);
        }
        break;
    case SheetKind::Number: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        if (ok)
            return worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), n, total ? f.totalNumber : f.number);
        break;
    }
    case SheetKind::Date:
        // Only a valid date is written, with a zero time.
        if (const QDate d = dateOf(value); d.isValid()) {
            lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
            return worksheet_write_datetime(ws, lxw_row_t(row), lxw_col_t(col), &when, f.date);
        }
        break;
    case SheetKind::DateTime:
        if (const QDateTime t = dateTimeOf(value); t.isValid()) {
            lxw_datetime when{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                              double(t.time().second())};
            return worksheet_write_datetime(ws, lxw_row_t(row), lxw_col_t(col), &when, f.dateTime);
        }
        break;
    case SheetKind::Text:
        break;
    }
    // Reached by Text columns and by any value its kind could not read.
    return worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), cellText(value.toString()).constData(), textFormat);
}

QString failure(const QString &path)
{
    return QStringLiteral("Excel dosyası kaydedilemedi:\n%1\n\nKlasöre yazma izniniz olduğundan ve diskte yer "
                          "bulunduğundan emin olup tekrar deneyin.")
        .arg(QDir::toNativeSeparators(path));
}

// Fills the workbook; the first error stops it.
lxw_error fill(lxw_workbook *book, const Sheet &sheet)
{
    // A null worksheet is reported as a memory failure.
    lxw_worksheet *ws = workbook_add_worksheet(book, sheetName(sheet.title).constData());
    if (!ws)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const Formats f = makeFormats(book);
    lxw_error e = LXW_NO_ERROR;
    // Keeps only the first error; later writes still run until the row check below.
    const auto check = [&e](lxw_error result) {
        if (e == LXW_NO_ERROR)
            e = result;
    };
    int row = 0;
    // Example: with two heading lines the title is row 0, the headings rows 1–2, row 3 stays blank
    // and the header is row 4.
    check(worksheet_write_string(ws, lxw_row_t(row++), 0, cellText(sheet.title).constData(), f.title));
    for (const QString &line : sheet.heading)
        check(worksheet_write_string(ws, lxw_row_t(row++), 0, cellText(line).constData(), f.heading));
    ++row; // a blank line before the columns
    const int headerRow = row++;
    for (int c = 0; c < sheet.columns.size(); ++c) {
        check(worksheet_write_string(ws, lxw_row_t(headerRow), lxw_col_t(c), cellText(sheet.columns[c].title).constData(),
                                     f.header));
        check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheetColumnWidth(sheet, c), nullptr));
    }
    for (const SheetRow &r : sheet.rows) {
        for (int c = 0; c < sheet.columns.size(); ++c)
            check(writeCell(ws, row, c, r.cells.value(c), sheet.columns[c].kind, r.style, f, r.sumOf));
        ++row;
        // Stops after the first row that failed, leaving the layout calls below undone.
        if (e != LXW_NO_ERROR)
            return e;
    }
    // Freezes everything above the first data row, repeats the header on each printed page and
    // fits the print to one page wide.
    worksheet_freeze_panes(ws, lxw_row_t(headerRow + 1), 0);
    check(worksheet_repeat_rows(ws, lxw_row_t(headerRow), lxw_row_t(headerRow)));
    worksheet_fit_to_pages(ws, 1, 0);
    return e;
}

} // namespace

int Sheet::add(SheetRow::Style style, const QVariantList &cells, int sumOf)
{
    rows.append(SheetRow{style, cells, sumOf});
    // Returns the new row's index.
    return int(rows.size()) - 1;
}

// The text a reader sees for a value; sheetColumnWidth measures with it.
QString sheetCellText(const QVariant &value, SheetKind kind)
{
    switch (kind) {
    case SheetKind::Amount:
        return formatForDisplay(value, DisplayFormat::Amount);
    case SheetKind::Number:
        return formatForDisplay(value, DisplayFormat::Whole);
    case SheetKind::Date:
        return formatForDisplay(value, DisplayFormat::Date);
    case SheetKind::DateTime:
        // An unreadable date-time falls through to the raw text.
        if (const QDateTime t = dateTimeOf(value); t.isValid())
            return formatDate(t.date()) + t.toString(QStringLiteral(" HH:mm:ss"));
        break;
    case SheetKind::Text:
        break;
    }
    return value.toString();
}

int sheetColumnWidth(const Sheet &sheet, int column)
{
    const SheetColumn &c = sheet.columns.at(column);
    qsizetype widest = 0;
    // The title may wrap at blanks, so its longest word counts, but the whole title counts up to
    // 16 characters.
    for (const QString &word : c.title.split(QLatin1Char(' ')))
        widest = qMax(widest, word.size());
    widest = qMax(widest, qMin<qsizetype>(c.title.size(), 16));
    for (const SheetRow &r : sheet.rows) {
        // A group's caption and a total's label run over the empty cells beside them.
        if (r.style == SheetRow::Style::Group || (r.style == SheetRow::Style::Total && c.kind != SheetKind::Amount))
            continue;
        const QString text = sheetCellText(r.cells.value(column), c.kind);
        qsizetype longest = 0;
        // Each line of a multi-line cell is measured on its own.
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
            longest = qMax(longest, line.size());
        widest = qMax(widest, longest);
    }
    // Two characters of margin, then clamped to 6..60: a longest text of 20 gives 22.
    return int(qBound(qsizetype(6), widest + 2, qsizetype(60)));
}

bool writeXlsx(const Sheet &sheet, const QString &path, QString *error)
{
    const QFileInfo target(path);
    // The file is made beside its target and moved over it when whole: a failed save leaves
    // the earlier file as it was.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    // A path with no file name, or a folder that cannot take the temporary file, fails before
    // anything is written.
    if (target.fileName().isEmpty() || !part.open()) {
        if (error)
            *error = failure(path);
        return false;
    }
    // Closed so libxlsxwriter can open the path itself; the QTemporaryFile keeps the name and
    // removes the file when it goes out of scope.
    part.close();
    const QByteArray partName = QFile::encodeName(part.fileName());

    // A null book from workbook_new counts as a memory failure.
    Workbook book(workbook_new(partName.constData()));
    lxw_error e = book ? fill(book.get(), sheet) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (e == LXW_NO_ERROR) {
        QByteArray title = cellText(sheet.title);
        lxw_doc_properties properties{};
        properties.title = title.data();
        workbook_set_properties(book.get(), &properties);
        // Released before the call, since workbook_close frees the book whether or not it
        // succeeds.
        e = workbook_close(book.release());
    }
    std::error_code moved;
    if (e == LXW_NO_ERROR) {
        // The temporary file's mode is private; the saved one is an ordinary document.
        part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
        // Replaces an existing target file.
        std::filesystem::rename(std::filesystem::path(partName.toStdString()),
                                std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), moved);
        // After a successful rename the file carries the target's name and must not be removed
        // with the temporary object.
        if (!moved)
            part.setAutoRemove(false);
    }
    // A library error and a failed rename give the same message; any leftover temporary file is
    // removed on return.
    if (e != LXW_NO_ERROR || moved) {
        if (error)
            *error = failure(path);
        return false;
    }
    return true;
}

// Without a model the sheet holds only the title and heading.
Sheet sheetFromGrid(const QTableView *grid, const QString &title, const QStringList &heading)
{
    Sheet sheet;
    sheet.title = title;
    sheet.heading = heading;
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return sheet;
    // Display formats come from a ColumnFormatProxy; with any other model every column is text
    // unless it holds dates.
    const auto *proxy = qobject_cast<const ColumnFormatProxy *>(model);
    QList<int> shown;
    // In the order the user sees them.
    const QHeaderView *header = grid->horizontalHeader();
    // Walks visual positions, so moved columns keep the user's order, and hidden ones are skipped.
    for (int visual = 0; visual < model->columnCount(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (c < 0 || grid->isColumnHidden(c))
            continue;
        shown << c;
        const QString format = proxy && c < proxy->columns().size() ? proxy->columns().at(c).format : QString();
        SheetKind kind = SheetKind::Text;
        // Amount and whole formats must match exactly; the date format is compared without case.
        if (format == DisplayFormat::Amount)
            kind = SheetKind::Amount;
        else if (format == DisplayFormat::Whole)
            kind = SheetKind::Number;
        else if (format.compare(DisplayFormat::Date, Qt::CaseInsensitive) == 0)
            kind = SheetKind::Date;
        else if (format.isEmpty() && model->rowCount() > 0) {
            // Unformatted columns holding dates show them as dates too.
            const int type = model->index(0, c).data(Qt::EditRole).typeId();
            // Only the first row's value type decides the column's kind.
            kind = type == QMetaType::QDate ? SheetKind::Date : type == QMetaType::QDateTime ? SheetKind::DateTime : kind;
        }
        sheet.columns << SheetColumn{model->headerData(c, Qt::Horizontal).toString(), kind};
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        // Hidden rows are left out; every row written is a plain data row with nothing to sum.
        if (grid->isRowHidden(r))
            continue;
        QVariantList cells;
        for (int c : shown) {
            const QModelIndex at = model->index(r, c);
            // Text columns as the user reads them; the others as the values they hold.
            cells << (sheet.columns.at(cells.size()).kind == SheetKind::Text ? at.data(Qt::DisplayRole)
                                                                             : at.data(Qt::EditRole));
        }
        sheet.rows.append(SheetRow{SheetRow::Style::Data, cells, 0});
    }
    return sheet;
}
