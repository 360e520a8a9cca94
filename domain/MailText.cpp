/*
 * Cleans texts for mail headers. oneLine blanks control and line-separator characters, then
 * collapses whitespace. asciiFileName maps Turkish letters to ASCII look-alikes and turns anything
 * else outside a small set into "_".
 */
#include "domain/MailText.h"

QString MailText::oneLine(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
            c = QLatin1Char(' ');
    return out.simplified();
}

QString MailText::asciiFileName(const QString &name)
{
    static const QString from = QStringLiteral("çğıöşüÇĞİÖŞÜ");
    static const QString to = QStringLiteral("cgiosuCGIOSU");
    QString out;
    for (const QChar c : name) {
        const qsizetype k = from.indexOf(c);
        const QChar a = k >= 0 ? to.at(k) : c;
        const bool keep = a.unicode() < 128 && (a.isLetterOrNumber() || a == QLatin1Char('-') ||
                                                a == QLatin1Char('_') || a == QLatin1Char('.'));
        out += keep ? a : QLatin1Char('_');
    }
    // Each input character adds one output character, so only an empty name gives "ek"; longer
    // results are cut to 100.
    return out.isEmpty() ? QStringLiteral("ek") : out.left(100);
}
