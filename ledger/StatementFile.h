#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A bank statement export read into rows of cell texts, whatever the file: CSV or text
// (UTF-8 or Windows-1254), .xlsx (the first worksheet) or .xls (the first worksheet). Numbers
// of spreadsheet cells come as point-decimal text, dates as "yyyy-MM-dd" or day numbers,
// which the statement rules read.
namespace StatementFile {

struct Read {
    QList<QStringList> rows;
    QString error; // empty when read; else why not, in Turkish
};

Read read(const QString &path);

} // namespace StatementFile
