/*
 * Converts between Money and the Turkish-format texts the screens show and read, and reads the
 * server's decimal-point text. Parsing goes through Money::fromDigits, which takes whole digits,
 * decimal digits and a sign. Formatting works on the absolute kuruş value and adds the minus sign
 * separately.
 */
#include "ui/conventions/AmountText.h"

#include <QRegularExpression>
#include <cstdint>

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString groupThousands(std::uint64_t whole)
{
    QString digits = QString::number(whole);
    // Points go in from the right, before every third digit: "1234567" gives "1234.567" and then
    // "1.234.567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits;
}

std::uint64_t magnitude(std::int64_t value)
{
    // Written this way so that the most negative value does not overflow.
    return value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
}

} // namespace

Money StrToNum(const QString &text)
{
    QString kept;
    kept.reserve(text.size() + 1);
    kept.append(u'0'); // a leading comma reads as a zero whole part
    for (const QChar c : text) {
        if (isAsciiDigit(c) || c == u',')
            kept.append(c);
    }
    // Only the seeded zero remains when the text had no digit and no comma, and that reads as
    // zero.
    if (kept.size() == 1)
        return Money();
    const qsizetype comma = kept.indexOf(u',');
    if (comma < 0)
        return Money::fromDigits(kept, {}, false).value_or(Money());
    if (kept.indexOf(u',', comma + 1) >= 0)
        return Money();
    const QStringView all(kept);
    // The text is split at the comma: "1.234,5" keeps "01234,5", giving whole "01234" and decimals
    // "5". A failed conversion reads as zero.
    return Money::fromDigits(all.left(comma), all.mid(comma + 1), false).value_or(Money());
}

QString formatAmount(Money amount)
{
    const std::uint64_t abs = magnitude(amount.kurus());
    return QStringLiteral("%1%2,%3")
        .arg(amount.kurus() < 0 ? QStringLiteral("-") : QString(), groupThousands(abs / 100))
        .arg(int(abs % 100), 2, 10, QLatin1Char('0'));
}

QString formatWhole(Money amount)
{
    // Adding 50 before dividing rounds the magnitude half up: 123450 kuruş give 1235. The sign is
    // added back afterwards, so -0,40 prints "0" with no minus.
    const std::uint64_t lira = (magnitude(amount.kurus()) + 50) / 100;
    return (amount.kurus() < 0 && lira != 0 ? QStringLiteral("-") : QString()) + groupThousands(lira);
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

std::optional<Money> moneyFromDecimalText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?)([0-9]*)(?:\.([0-9]*))?\s*$)"));
    const auto m = pattern.match(text);
    // A text with both digit groups empty ("", ".", "-") is refused; "5." and ".5" are read.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    return Money::fromDigits(m.capturedView(2), m.capturedView(3), m.capturedView(1) == u"-");
}
