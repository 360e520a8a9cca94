/*
 * Turns a bank statement's rows into dated, signed lines that carry fingerprints. Text is decoded
 * as UTF-8, or as Windows-1254 when that fails, and then split into CSV rows. guessColumns
 * proposes column titles from a header. parse finds the header row by those titles, reads each
 * later row's date and amount, appends the reference to the description, and gives each line two
 * fingerprints. fold reduces Turkish text to plain capitals, so titles, keys and hashes compare
 * alike whatever the spelling or case.
 */
#include "ledger/StatementRules.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

// Windows-1254 from 0x80 to 0xFF; Latin-1 except the six Turkish letters at 0xD0, 0xDD,
// 0xDE, 0xF0, 0xFD, 0xFE and the punctuation of 0x80..0x9F. Unused codes map to U+FFFD.
constexpr std::array<char16_t, 32> kHigh80 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178};

char16_t win1254(unsigned char c)
{
    // Bytes below 0x80 are ASCII in both encodings.
    if (c < 0x80)
        return c;
    if (c < 0xA0)
        return kHigh80[c - 0x80];
    switch (c) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    }
    // Every other byte from 0xA0 up equals its Unicode code point, so it is returned unchanged.
    return c;
}

} // namespace

QString StatementRules::fromWindows1254(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes)
        s.append(QChar(win1254(static_cast<unsigned char>(c))));
    return s;
}

QString StatementRules::decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sends the whole file to Windows-1254, which decodes every byte; ASCII-only
    // text reads the same either way. A leading byte-order mark is dropped only on the UTF-8 path.
    if (utf8.hasError())
        return fromWindows1254(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QList<QStringList> StatementRules::parseCsv(const QString &text)
{
    // The separator: the most frequent candidate outside quotes in the first lines.
    QChar separator = u';';
    {
        // Only the first 4000 characters are counted. The strict comparison keeps the earlier
        // candidate on a tie, so ';' wins at equal counts and also when no candidate occurs. For
        // example, "a;b,c" picks ';'.
        int best = -1;
        const QString head = text.left(4000);
        for (const QChar c : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
            int n = 0;
            bool quoted = false;
            for (const QChar h : head) {
                if (h == u'"')
                    quoted = !quoted;
                else if (!quoted && h == c)
                    ++n;
            }
            if (n > best) {
                best = n;
                separator = c;
            }
        }
    }
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // A row whose fields are all empty is not kept.
    const auto endRow = [&] {
        row.append(field.trimmed());
        field.clear();
        bool blank = true;
        for (const QString &f : std::as_const(row))
            blank = blank && f.isEmpty();
        if (!blank)
            rows.append(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote stands for one literal quote; separators, line
                // breaks and carriage returns stay in the field.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            row.append(field.trimmed());
            field.clear();
        } else if (c == u'\n') {
            endRow();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // The last row is kept even without a final line break: "a;" alone gives the row "a", "". Rows
    // are not padded to a common length.
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

std::optional<Money> StatementRules::parseAmount(const QString &input)
{
    QString t = input.trimmed();
    // Currency marks, spaces and no-break spaces are removed wherever they stand.
    t.remove(QStringLiteral("TL"), Qt::CaseInsensitive);
    t.remove(QStringLiteral("TRY"), Qt::CaseInsensitive);
    t.remove(QChar(0x20BA)); // ₺
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    bool negative = false;
    // "(500)" reads as -500. A leading '+' is dropped, and a trailing '-' counts only when there
    // is no leading sign.
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = negative || t.startsWith(u'-');
        t.remove(0, 1);
    } else if (t.endsWith(u'-')) { // "1.234,56-" as some ledgers print debits
        negative = true;
        t.chop(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype comma = t.lastIndexOf(u',');
    const qsizetype point = t.lastIndexOf(u'.');
    QString whole, fraction;
    if (comma >= 0 && point >= 0) {
        // Both: the later one is the decimal mark, the other groups thousands.
        const QChar group = comma > point ? u'.' : u',';
        // "1.234,56" gives whole "1234" and fraction "56", and "1,234.56" gives the same.
        const qsizetype mark = std::max(comma, point);
        whole = t.left(mark);
        whole.remove(group);
        fraction = t.mid(mark + 1);
    } else if (comma >= 0) {
        // A lone comma is the decimal mark, so "12,5" splits into "12" and "5"; a second comma
        // rejects the text.
        if (t.count(u',') > 1)
            return std::nullopt;
        whole = t.left(comma);
        fraction = t.mid(comma + 1);
    } else if (point >= 0) {
        const qsizetype after = t.size() - point - 1;
        // A lone point followed by exactly three digits groups thousands, so "1.234" is 1234 and
        // "1.234.567" is 1234567. Several points with any other tail, as in "1.2.3", are rejected.
        // Otherwise the point is the decimal mark, as in "12.5".
        if (t.count(u'.') > 1 || after == 3) {
            if (after != 3)
                return std::nullopt;
            whole = t;
            whole.remove(u'.');
        } else {
            whole = t.left(point);
            fraction = t.mid(point + 1);
        }
    } else {
        whole = t;
    }
    // Only ASCII digits may remain, so leftover text such as "USD" is rejected. isDigit also
    // accepts the digits of other scripts, which is why the code range is checked as well.
    for (const QString &part : {whole, fraction})
        for (const QChar c : part)
            if (!c.isDigit() || c.unicode() > 0x7F)
                return std::nullopt;
    // "." alone leaves both parts empty and is rejected, while ".5" is passed on with an empty
    // whole part.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    return Money::fromDigits(whole, fraction, negative);
}

QDate StatementRules::parseDate(const QString &input)
{
    const QString t = input.trimmed();
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})(?:[ T].*)?$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"));
    static const QRegularExpression serial(QStringLiteral("^(\\d{5})(?:\\.\\d+)?$"));
    // "05.03.2024" is 5 March 2024, and "05.03.24" is read as 2024. Anything after a space or T,
    // such as a time, is ignored.
    QRegularExpressionMatch m = dayFirst.match(t);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += 2000;
        // An impossible date such as "31.02.2024" still matches this form, and it returns an
        // invalid date without the other forms being tried.
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    m = yearFirst.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = serial.match(t);
    if (m.hasMatch()) {
        // Spreadsheets count days from 30 December 1899.
        const int days = m.captured(1).toInt();
        // A fraction, which holds the time of day, is dropped. Only counts between 20000 and 80000
        // are taken as dates, so other five-digit numbers give an invalid date.
        if (days > 20000 && days < 80000)
            return QDate(1899, 12, 30).addDays(days);
    }
    return QDate();
}

QString StatementRules::fold(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // "DAİRE", "Daire" and "daire" all become "DAIRE".
        case 0x0130: case 0x0131: case u'i': out += u'I'; continue;  // İ ı i
        case 0x015E: case 0x015F: out += u'S'; continue;              // Ş ş
        case 0x011E: case 0x011F: out += u'G'; continue;              // Ğ ğ
        case 0x00DC: case 0x00FC: out += u'U'; continue;              // Ü ü
        case 0x00D6: case 0x00F6: out += u'O'; continue;              // Ö ö
        case 0x00C7: case 0x00E7: out += u'C'; continue;              // Ç ç
        case 0x00C2: case 0x00E2: out += u'A'; continue;              // Â â
        case 0x00CE: case 0x00EE: out += u'I'; continue;              // Î î
        case 0x00DB: case 0x00FB: out += u'U'; continue;              // Û û
        }
        // Other accented letters keep their accents and are only upper-cased.
        out += c.toUpper();
    }
    return out;
}

namespace {

QString lineHash(const QString &head, const QDate &date, Money signedAmount, const QString &description, int occurrence)
{
    // Folding and squeezing make lines that differ only in case, Turkish letters or spacing hash
    // alike. The 0x1F separators stop text shifted between fields from forming the same key, and
    // the amount enters as signed kuruş.
    const QString squeezed = StatementRules::fold(description).simplified();
    const QString key = head + u'\x1f' + date.toString(Qt::ISODate) + u'\x1f' + QString::number(signedAmount.kurus()) + u'\x1f'
                        + squeezed + u'\x1f' + QString::number(occurrence);
    // The result is 64 hex characters of SHA-256.
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString StatementRules::fingerprint(const QString &account, const QDate &date, Money signedAmount, const QString &description,
                                    int occurrence)
{
    // A prefix no typed bank name folds to, so the two kinds never meet.
    return lineHash(QStringLiteral("#ACCOUNT:") + account, date, signedAmount, description, occurrence);
}

QString StatementRules::bankKeyedFingerprint(const QString &bank, const QDate &date, Money signedAmount,
                                             const QString &description, int occurrence)
{
    // Folding the bank name gives the same fingerprint for the same bank typed in any case or
    // spacing.
    return lineHash(fold(bank).simplified(), date, signedAmount, description, occurrence);
}

QString StatementRules::fileAccount(const QList<QStringList> &rows, int headerRow)
{
    // The rows above the header, or all rows when there is no header, are searched first for an
    // IBAN in any cell and then for an account-number label. An IBAN is returned as "TR" followed
    // by its 24 digits with the spaces removed.
    static const QRegularExpression iban(QStringLiteral("TR(?:\\s*\\d){24}"));
    static const QRegularExpression label(QStringLiteral("HESAP\\s*(?:NO|NUMARASI)\\b[^0-9]*([0-9][0-9 -]*)?"));
    const auto digits = [](const QString &text) {
        QString d;
        for (const QChar c : text)
            if (c.isDigit())
                d += c;
        return d;
    };
    // A headerRow past the end is clamped to the row count.
    const int end = std::min<qsizetype>(headerRow < 0 ? rows.size() : headerRow, rows.size());
    for (int r = 0; r < end; ++r)
        for (const QString &cell : rows[r]) {
            const QRegularExpressionMatch m = iban.match(fold(cell));
            if (m.hasMatch())
                return QStringLiteral("TR") + digits(m.captured(0));
        }
    for (int r = 0; r < end; ++r)
        for (int i = 0; i < rows[r].size(); ++i) {
            const QRegularExpressionMatch m = label.match(fold(rows[r][i]));
            if (!m.hasMatch())
                continue;
            // The number comes from the label's own cell after the label. Failing that, it comes
            // from the first cell to the right that holds a digit, and a label with no number near
            // it is passed over.
            QString number = digits(m.captured(1));
            for (int j = i + 1; number.isEmpty() && j < rows[r].size(); ++j)
                if (!rows[r][j].trimmed().isEmpty())
                    number = digits(rows[r][j]);
            if (!number.isEmpty())
                return number;
        }
    return {};
}

StatementRules::Columns StatementRules::guessColumns(const QStringList &header)
{
    Columns c;
    // Each cell takes at most one role, the first that fits in this order, and each role keeps the
    // first cell that fits. So "Alacak Tutarı" becomes the credit column, not the amount, and
    // "Valör Tarihi" never becomes the date. The title is kept unfolded, because parse folds it
    // again to find it.
    for (const QString &cell : header) {
        const QString f = fold(cell);
        if (f.isEmpty())
            continue;
        if (c.date.isEmpty() && f.contains(QStringLiteral("TARIH")) && !f.contains(QStringLiteral("VALOR")))
            c.date = cell;
        else if (c.description.isEmpty() && f.contains(QStringLiteral("ACIKLAMA")))
            c.description = cell;
        else if (c.credit.isEmpty() && f.contains(QStringLiteral("ALACAK")))
            c.credit = cell;
        else if (c.debit.isEmpty() && f.contains(QStringLiteral("BORC")))
            c.debit = cell;
        else if (c.amount.isEmpty() && (f.contains(QStringLiteral("TUTAR")) || f == QStringLiteral("MIKTAR")))
            c.amount = cell;
        else if (c.reference.isEmpty() && (f.contains(QStringLiteral("REFERANS")) || f.contains(QStringLiteral("DEKONT"))))
            c.reference = cell;
    }
    return c;
}

StatementRules::Parsed StatementRules::parse(const QList<QStringList> &rows, const Columns &columns, const QString &bank)
{
    Parsed p;
    const auto indexOf = [](const QStringList &row, const QString &title) -> int {
        // A title matches only a whole cell, after both sides are folded and squeezed; an empty
        // title finds nothing.
        if (title.isEmpty())
            return -1;
        const QString want = fold(title).simplified();
        for (int i = 0; i < row.size(); ++i)
            if (fold(row[i]).simplified() == want)
                return i;
        return -1;
    };
    int date = -1, description = -1, amount = -1, credit = -1, debit = -1, reference = -1;
    // The header is the first row that holds both the date and the description titles, and the
    // other columns are looked up only in that row.
    for (int r = 0; r < rows.size(); ++r) {
        date = indexOf(rows[r], columns.date);
        description = indexOf(rows[r], columns.description);
        if (date >= 0 && description >= 0) {
            p.headerRow = r;
            amount = indexOf(rows[r], columns.amount);
            credit = indexOf(rows[r], columns.credit);
            debit = indexOf(rows[r], columns.debit);
            reference = indexOf(rows[r], columns.reference);
            break;
        }
    }
    // With no header, or with no amount, credit or debit column, no lines are read; headerRow is
    // -1 only in the first case.
    if (p.headerRow < 0 || (amount < 0 && credit < 0 && debit < 0))
        return p;
    const auto cell = [](const QStringList &row, int i) { return i >= 0 && i < row.size() ? row[i] : QString(); };
    const QString account = fileAccount(rows, p.headerRow);
    QHash<QString, int> seen;
    for (int r = p.headerRow + 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        const QDate day = parseDate(cell(row, date));
        std::optional<Money> value;
        // A single amount column keeps its printed sign.
        if (amount >= 0) {
            value = parseAmount(cell(row, amount));
        } else {
            const std::optional<Money> in = parseAmount(cell(row, credit));
            const std::optional<Money> out = parseAmount(cell(row, debit));
            // A non-zero credit becomes positive and a non-zero debit negative, whatever the
            // printed sign, and credit wins when both are set. Two zeros, or a zero beside an
            // unreadable value, give zero, while two unreadable values give none.
            if (in && *in != Money())
                value = in->kurus() < 0 ? -*in : *in;
            else if (out && *out != Money())
                value = out->kurus() > 0 ? -*out : *out;
            else if (in || out)
                value = Money();
        }
        // Only a row with neither a date nor an amount counts as unreadable. A row with just one
        // of them, such as a dateless total, is skipped silently, and so is a zero amount.
        if (!day.isValid() || !value) {
            if (!day.isValid() && !value)
                ++p.unreadable;
            continue;
        }
        if (*value == Money())
            continue;
        Line line;
        line.row = r;
        line.date = day;
        line.description = cell(row, description).simplified();
        const QString ref = cell(row, reference).simplified();
        if (!ref.isEmpty())
            line.description += QStringLiteral(" ") + ref;
        line.amount = *value;
        // Lines with the same date, amount and folded description are numbered in file order, so a
        // repeated line gets occurrence 1 and its own fingerprint. The same file read again gives
        // the same fingerprints.
        const QString same = day.toString(Qt::ISODate) + QString::number(value->kurus()) + fold(line.description);
        const int occurrence = seen.value(same, 0);
        seen.insert(same, occurrence + 1);
        line.fingerprint = fingerprint(account, day, *value, line.description, occurrence);
        line.bankKeyed = bankKeyedFingerprint(bank, day, *value, line.description, occurrence);
        p.lines.append(line);
    }
    return p;
}
