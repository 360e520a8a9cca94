#pragma once

#include "db/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reading a bank's statement export: its text, numbers and dates as Turkish banks write
// them, its CSV rows, and the fingerprint that makes a line known again. No widgets, no
// database.
namespace StatementRules {

// The file's text: UTF-8 when the bytes are valid UTF-8 (a byte-order mark dropped), else
// Windows-1254, the Turkish code page the banks' older exports use.
QString decodeText(const QByteArray &bytes);
// Windows-1254 alone, byte by byte.
QString fromWindows1254(const QByteArray &bytes);

// Rows of a CSV text: the separator is whichever of ';', tab and ',' the first lines hold
// most; double quotes enclose fields (a doubled quote is one quote); blank lines dropped.
QList<QStringList> parseCsv(const QString &text);

// "1.234,56", "-1.234,56", "1234,56", "+500", "1.234,56 TL", "(75,00)" (negative), and the
// point-decimal numbers of spreadsheet cells ("1234.5"). A point followed by exactly three
// digits and no comma is a thousands point ("1.234" = 1234). nullopt: not an amount.
std::optional<Money> parseAmount(const QString &text);

// "13.12.2026", "13/12/2026", "13-12-2026", "13.12.26", "2026-12-13", each optionally
// followed by a time, and spreadsheet day numbers ("46004" = 13.12.2025). Invalid: none.
QDate parseDate(const QString &text);

// Capitals without Turkish marks, for comparing what banks write ("AYŞE KILIÇ", "Ayse
// Kilic" and "AYSE KILIC" all read "AYSE KILIC").
QString fold(const QString &text);

// The line's identity within a building: the file's own account (see fileAccount; empty
// when the file names none), day, signed amount, description (folded, blanks squeezed) and
// how many identical lines came before it in the same file. Nothing the manager types takes
// part: two imports of the same file, or of files that overlap, give the same fingerprints
// under any bank name.
QString fingerprint(const QString &account, const QDate &date, Money signedAmount, const QString &description,
                    int occurrence);
// The identity lines posted before kept, which named the bank as typed instead of the
// account; read so those lines stay known.
QString bankKeyedFingerprint(const QString &bank, const QDate &date, Money signedAmount, const QString &description,
                             int occurrence);

// The account the statement is of, from the rows above its header: an IBAN ("TR" and 24
// digits, blanks allowed), else the digits after an account-number label ("Hesap No: 123-4",
// or in the next cell). Empty: the file names none.
QString fileAccount(const QList<QStringList> &rows, int headerRow);

// Which columns hold what, by their header texts (compared folded). Amounts come from one
// signed column, or from a credit and a debit column; the reference, when mapped, is read
// along with the description.
struct Columns {
    QString date;
    QString description;
    QString amount;
    QString credit;
    QString debit;
    QString reference;
};

// The header guessed from a row's texts: TARİH, AÇIKLAMA, TUTAR, ALACAK, BORÇ, REFERANS or
// DEKONT; empty for what the row does not hold.
Columns guessColumns(const QStringList &header);

// One line of money in or out. `amount` is positive for an incoming credit, negative for a
// debit; its fingerprint counts the identical lines before it in the same file.
struct Line {
    int row = 0; // index into the file's rows
    QDate date;
    QString description;
    Money amount;
    QString fingerprint;
    QString bankKeyed; // bankKeyedFingerprint of the line
};

struct Parsed {
    int headerRow = -1;    // -1: no row holds the mapped date and description headers
    QList<Line> lines;
    int unreadable = 0;    // rows after the header with neither a date nor an amount read
};

// The lines of the rows under the first row that holds the date and description headers
// (rows above it, a bank's title block of any length, are skipped). Rows without a valid
// date or amount (totals, carried balances) are left out; zero amounts too.
Parsed parse(const QList<QStringList> &rows, const Columns &columns, const QString &bank);

} // namespace StatementRules
