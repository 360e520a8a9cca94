/*
 * Reads an .xlsx workbook back into an XlsxFile. read opens the zip, takes the first sheet name
 * from workbook.xml, the shared string table and the cell styles, then walks sheet1.xml once,
 * filling cells, column widths, the frozen row count and the last row. Shared-string cells get
 * their text by index from the table, and each cell's style index picks its number format and bold
 * flag. A missing required part, an unreadable entry or broken sheet XML ends the program; row and
 * rowOf then read the filled cells by references such as "B7".
 */
#include "support/XlsxFile.h"

#include "ui/conventions/ZipReader.h"

#include <QXmlStreamReader>

namespace {

// A missing optional part yields empty bytes, which the XML readers treat as an empty document.
QByteArray part(ZipReader &zip, const QString &name, bool required = true)
{
    QByteArray bytes;
    switch (zip.read(name, &bytes)) {
    case ZipReader::Entry::Read: break;
    case ZipReader::Entry::Missing:
        if (required)
            qFatal("the workbook has no %s", qPrintable(name));
        break;
    case ZipReader::Entry::Broken: qFatal("%s cannot be read", qPrintable(name));
    }
    return bytes;
}

// An item's text runs are joined, so an item with runs "Ab" and "c" gives "Abc"; each item's
// position in the list is the index a cell's <v> refers to.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && inItem) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            strings << current;
            inItem = false;
        }
    }
    return strings;
}

struct Style {
    QString format;
    bool bold = false;
};

// The lookups happen while reading, so they rely on numFmts and fonts coming before cellXfs in the
// file; xf elements of cellStyleXfs are skipped because section then names that list.
QList<Style> styles(const QByteArray &xml)
{
    // The built-in formats a writer refers to by number.
    QHash<int, QString> formats{{0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
                                {3, QStringLiteral("#,##0")},   {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("mm-dd-yy")}};
    QList<bool> fontBold;
    QList<Style> xfs;
    QXmlStreamReader r(xml);
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto name = r.name();
            if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
                section = name.toString();
            else if (name == QLatin1String("numFmt"))
                formats.insert(r.attributes().value(QLatin1String("numFmtId")).toInt(),
                               r.attributes().value(QLatin1String("formatCode")).toString());
            else if (name == QLatin1String("font") && section == QLatin1String("fonts"))
                fontBold << false;
            else if (name == QLatin1String("b") && section == QLatin1String("fonts") && !fontBold.isEmpty())
                fontBold.last() = true;
            else if (name == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
                const auto a = r.attributes();
                // Example: numFmt 164 "dd.mm.yyyy" and a font 1 holding <b/> make an xf with
                // numFmtId 164 and fontId 1 into {"dd.mm.yyyy", true}; an unknown format id gives
                // "?" and a font id past the list gives not bold.
                xfs << Style{formats.value(a.value(QLatin1String("numFmtId")).toInt(), QStringLiteral("?")),
                             fontBold.value(a.value(QLatin1String("fontId")).toInt())};
            }
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("fonts") || r.name() == QLatin1String("cellXfs")
                || r.name() == QLatin1String("cellStyleXfs"))
                section.clear();
        }
    }
    return xfs;
}

QString letters(int column)
{
    QString s;
    // Bijective base 26: 28 gives 'B' from (27 % 26), then column 1 gives 'A', so "AB"; 26 gives
    // "Z"; zero or below gives an empty string.
    for (; column > 0; column = (column - 1) / 26)
        s.prepend(QChar(u'A' + (column - 1) % 26));
    return s;
}

} // namespace

XlsxFile XlsxFile::read(const QString &path)
{
    ZipReader zip(path);
    if (!zip.isOpen())
        qFatal("%s is not a zip file", qPrintable(path));
    XlsxFile book;
    {
        QXmlStreamReader r(part(zip, QStringLiteral("xl/workbook.xml")));
        // Only the first sheet element sets the name, because of the isEmpty check.
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet") && book.sheetName.isEmpty())
                book.sheetName = r.attributes().value(QLatin1String("name")).toString();
    }
    // Optional, since a workbook with no string cells may have no shared string table.
    const QStringList strings = sharedStrings(part(zip, QStringLiteral("xl/sharedStrings.xml"), false));
    const QList<Style> xfs = styles(part(zip, QStringLiteral("xl/styles.xml")));

    QXmlStreamReader r(part(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    // ref and cell are reset at each <c> start and stored at its end, so elements inside one cell
    // all fill the same entry.
    QString ref;
    XlsxCell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto name = r.name();
            const auto a = r.attributes();
            if (name == QLatin1String("pane") && a.value(QLatin1String("state")) == QLatin1String("frozen")) {
                book.frozenRows = a.value(QLatin1String("ySplit")).toInt();
            } else if (name == QLatin1String("col")) {
                // Every column from min to max gets the same width.
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    book.widths.insert(c, a.value(QLatin1String("width")).toDouble());
            } else if (name == QLatin1String("row")) {
                book.lastRow = qMax(book.lastRow, a.value(QLatin1String("r")).toInt());
            } else if (name == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                cell = XlsxCell{};
                // A cell without a t attribute is a number; without an s attribute toInt gives 0,
                // so it takes the first xf, or "General" and not bold when there are no styles.
                cell.type = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString() : QStringLiteral("n");
                const Style style = xfs.value(a.value(QLatin1String("s")).toInt(), Style{QStringLiteral("General"), false});
                cell.format = style.format;
                cell.bold = style.bold;
            } else if (name == QLatin1String("f")) {
                cell.formula = r.readElementText();
            } else if (name == QLatin1String("v")) {
                cell.value = r.readElementText();
                // For shared strings the stored value is the table index, replaced here by its
                // text; an index outside the table gives an empty string.
                if (cell.type == QLatin1String("s"))
                    cell.value = strings.value(cell.value.toInt());
            } else if (name == QLatin1String("t") && cell.type == QLatin1String("inlineStr")) {
                cell.value += r.readElementText();
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            book.cells.insert(ref, cell);
        }
    }
    // Only the sheet's parse is checked; a broken workbook or styles part just yields fewer
    // values.
    if (r.hasError())
        qFatal("the sheet's XML is broken: %s", qPrintable(r.errorString()));
    return book;
}

QStringList XlsxFile::row(int row, int columns) const
{
    QStringList texts;
    // Example: row(3, 2) gives the texts of A3 and B3, empty where a cell is absent.
    for (int c = 1; c <= columns; ++c)
        texts << text(letters(c) + QString::number(row));
    return texts;
}

int XlsxFile::rowOf(const QString &text, const QString &column) const
{
    // Only rows up to lastRow are searched, and the first match wins.
    for (int r = 1; r <= lastRow; ++r)
        if (this->text(column + QString::number(r)) == text)
            return r;
    return 0;
}
