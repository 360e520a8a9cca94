/*
 * Reads a bank statement export into rows of trimmed cell texts, with the reader chosen by the
 * file's suffix. A .xls file is read through freexl, and a .xlsx file is unzipped so that its
 * shared strings and first worksheet can be parsed as XML. Any other file is read as text, then
 * decoded and split by the statement rules. Every reader drops rows whose cells are all empty, and
 * a failed read returns no rows together with a Turkish message in error.
 */
#include "ledger/StatementFile.h"

#include "ledger/StatementRules.h"
#include "ui/conventions/ZipReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>

namespace {

// Writes six decimals, then strips trailing zeros and the point: 1234.5 becomes "1234.500000" and
// then "1234.5". Stripping stops once the point is gone, so "1200.000000" ends as "1200", not
// "12".
QString numberText(double v)
{
    QString t = QString::number(v, 'f', 6);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t;
}

StatementFile::Read readXls(const QString &path)
{
    StatementFile::Read r;
    const void *handle = nullptr;
    const QByteArray local = QFile::encodeName(path);
    // freexl may leave a handle even when opening fails, so it is closed before the error is
    // returned.
    if (freexl_open(local.constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        r.error = QStringLiteral("Excel (.xls) dosyası okunamadı.");
        return r;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        r.error = QStringLiteral("Excel (.xls) dosyasının ilk sayfası okunamadı.");
        return r;
    }
    for (unsigned int row = 0; row < rows; ++row) {
        QStringList cells;
        bool blank = true;
        for (unsigned short col = 0; col < columns; ++col) {
            FreeXL_CellValue v;
            QString text;
            // A cell that freexl cannot give, or whose type is not listed here, stays empty, so
            // every kept row has exactly `columns` cells.
            if (freexl_get_cell_value(handle, row, col, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = numberText(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // freexl gives dates and times as text, and that text is passed on unchanged for
                // the statement rules to parse.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = QString::fromUtf8(v.value.text_value); break;
                default: break;
                }
            }
            text = text.trimmed();
            blank = blank && text.isEmpty();
            cells.append(text);
        }
        if (!blank)
            r.rows.append(cells);
    }
    freexl_close(handle);
    return r;
}

// A spreadsheet's columns end at XFD; a hostile sheet may name any.
constexpr int kColumns = 16384;
// Rows are kept padded to their last cell: a few years' lines of a bank are some ten thousand
// rows of a dozen cells, while a hostile sheet of far cells would fill the memory.
constexpr qsizetype kMaxCells = 2'000'000;
// A text file larger than 16 MiB is refused before it is read.
constexpr qint64 kMaxTextBytes = qint64(16) * 1024 * 1024;

// The column of a cell reference ("C12" is 2); -1, so the cell is left out, past XFD.
int columnOf(QStringView ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (c < u'A' || c > u'Z')
            break;
        // Letters count in base 26 with A as 1: "AB7" gives 1*26+2 = 28, which is column 27. The
        // early return keeps a long run of letters from overflowing. A reference with no letters
        // leaves col at 0 and gives -1.
        col = col * 26 + (c.unicode() - u'A' + 1);
        if (col > kColumns)
            return -1;
    }
    return col - 1;
}

StatementFile::Read readXlsx(const QString &path)
{
    StatementFile::Read r;
    const QString unreadable = QStringLiteral("Excel (.xlsx) dosyası açılamadı.");
    ZipReader zip(path);
    if (!zip.isOpen()) {
        r.error = unreadable;
        return r;
    }
    QStringList shared;
    QByteArray bytes;
    // The shared strings are optional: Missing leaves the table empty, and only a Broken entry
    // fails the read.
    const ZipReader::Entry strings = zip.read(QStringLiteral("xl/sharedStrings.xml"), &bytes);
    if (strings == ZipReader::Entry::Broken) {
        r.error = unreadable;
        return r;
    }
    if (strings == ZipReader::Entry::Read) {
        QXmlStreamReader x(bytes);
        QString current;
        bool inItem = false;
        while (!x.atEnd()) {
            x.readNext();
            // Each si item is one shared string, joined in order from all of its t elements. Its
            // position in `shared` is the number that an "s" cell holds.
            if (x.isStartElement() && x.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inItem) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                shared.append(current);
                inItem = false;
            }
        }
    }
    switch (zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), &bytes)) {
    case ZipReader::Entry::Read: break;
    case ZipReader::Entry::Missing:
        r.error = QStringLiteral("Excel (.xlsx) dosyasında çalışma sayfası bulunamadı.");
        return r;
    case ZipReader::Entry::Broken:
        r.error = unreadable;
        return r;
    }
    QXmlStreamReader x(bytes);
    QStringList row;
    QString type, value;
    int col = 0;
    qsizetype cells = 0;
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"row") {
                row.clear();
            } else if (x.name() == u"c") {
                inCell = true;
                // A cell without an r reference is taken as the next column of the row.
                type = x.attributes().value(QStringLiteral("t")).toString();
                const QStringView ref = x.attributes().value(QStringLiteral("r"));
                col = ref.isEmpty() ? int(row.size()) : columnOf(ref);
                value.clear();
            } else if (inCell && (x.name() == u"v" || x.name() == u"t")) {
                value += x.readElementText();
            }
        } else if (x.isEndElement()) {
            if (x.name() == u"c") {
                inCell = false;
                QString text = value;
                // An index outside the shared table gives empty text.
                if (type == u"s") {
                    const int i = value.toInt();
                    text = i >= 0 && i < shared.size() ? shared[i] : QString();
                }
                // Gaps are filled with empty cells, so in a row that skips C, cell D still lands
                // at index 3. A cell whose column is -1, or is already filled, is dropped.
                while (row.size() < col)
                    row.append(QString());
                if (row.size() == col)
                    row.append(text.trimmed());
            } else if (x.name() == u"row") {
                bool blank = true;
                for (const QString &c : std::as_const(row))
                    blank = blank && c.isEmpty();
                if (blank)
                    continue;
                // Padded cells count toward the limit, so a sheet whose cells sit out at XFD
                // reaches it after some 122 rows.
                cells += row.size();
                if (cells > kMaxCells) {
                    r.rows.clear();
                    r.error = unreadable;
                    return r;
                }
                r.rows.append(row);
            }
        }
    }
    // A parse error discards every row, so a truncated sheet gives no partial rows.
    if (x.hasError()) {
        r.rows.clear();
        r.error = QStringLiteral("Excel (.xlsx) dosyası bozuk: %1").arg(x.errorString());
    }
    return r;
}

} // namespace

StatementFile::Read StatementFile::read(const QString &path)
{
    // The suffix is compared in lowercase, so ".XLSX" counts as a spreadsheet. Any other suffix,
    // or none, is read as text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls")
        return readXls(path);
    if (suffix == u"xlsx")
        return readXlsx(path);
    Read r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Dosya açılamadı: %1").arg(f.errorString());
        return r;
    }
    // A statement is a few thousand lines. A far larger file, or one whose separators alone
    // would make millions of cells, is refused before it is split.
    const QString tooLarge = QStringLiteral("Dosya açılamadı: bir banka ekstresi için fazla büyük.");
    if (f.size() > kMaxTextBytes) {
        r.error = tooLarge;
        return r;
    }
    const QByteArray bytes = f.readAll();
    qsizetype cells = 0;
    // Each candidate separator and each line break can open at most one more cell, so this count
    // bounds the cells whichever separator the split picks.
    for (const char c : bytes)
        cells += c == ';' || c == ',' || c == '\t' || c == '\n';
    if (cells > kMaxCells) {
        r.error = tooLarge;
        return r;
    }
    r.rows = StatementRules::parseCsv(StatementRules::decodeText(bytes));
    return r;
}
