#pragma once

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// An .xlsx file read back the way a spreadsheet program reads it: unzipped, its XML parsed,
// each cell with its stored type, value, formula and number format.
struct XlsxCell {
    QString type;    // "s" (shared string), "n" (number), "str" (formula text) ...
    QString value;   // the string itself for strings, else the stored <v>
    QString formula; // without "="
    QString format;  // the number format's code ("#,##0.00", "dd.mm.yyyy"), "General" when none
    bool bold = false;
};

struct XlsxFile {
    // Fails the test program when the file is not a readable workbook.
    static XlsxFile read(const QString &path);

    QString sheetName;
    QHash<QString, XlsxCell> cells; // by reference, "B7"
    int frozenRows = 0;             // rows above the frozen pane
    QMap<int, double> widths;       // 1-based column to width in characters
    int lastRow = 0;                // 1-based

    XlsxCell cell(const QString &ref) const { return cells.value(ref); }
    QString text(const QString &ref) const { return cells.value(ref).value; }
    double number(const QString &ref) const { return cells.value(ref).value.toDouble(); }
    // The stored texts of a row from column A to `columns` (empty where there is no cell).
    QStringList row(int row, int columns) const;
    // The first 1-based row whose cell in `column` holds `text`, 0 when none.
    int rowOf(const QString &text, const QString &column = QStringLiteral("A")) const;

    // A stored date number as a date (1900 date system).
    static QDate dateOf(double serial) { return QDate(1899, 12, 30).addDays(qint64(serial)); }
    static double serialOf(const QDate &date) { return double(QDate(1899, 12, 30).daysTo(date)); }
};
