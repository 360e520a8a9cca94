/*
 * Converts money between decimal text and kuruş. fromDecimalText checks that a text has the shape
 * of a DECIMAL(…,2) value and passes its sign and digit runs to fromDigits, which builds the kuruş
 * count. fromVariant reads a query value through the same parser. toDecimalText writes an amount
 * back in the form the parser accepts.
 */
#include "db/Money.h"

#include <cstdlib>

std::optional<Money> Money::fromDigits(QStringView whole, QStringView fraction, bool negative)
{
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.mid(1);
    // Leading zeros are dropped first, so at most 16 digits remain, and 10^16 × 100 stays far
    // inside int64.
    if (whole.size() > 16)
        return std::nullopt;
    auto digit = [](QChar c) { return std::int64_t(c.unicode() - u'0'); };
    std::int64_t kurus = 0;
    for (const QChar c : whole)
        kurus = kurus * 10 + digit(c);
    kurus *= 100;
    if (fraction.size() > 0)
        kurus += 10 * digit(fraction[0]);
    if (fraction.size() > 1)
        kurus += digit(fraction[1]);
    // The third decimal rounds the magnitude before the sign is applied: 1.005 gives 101 kuruş and
    // -1.005 gives -101.
    if (fraction.size() > 2 && digit(fraction[2]) >= 5)
        kurus += 1;
    return Money(negative ? -kurus : kurus);
}

std::optional<Money> Money::fromDecimalText(const QString &text)
{
    // Hand-parsed: amounts are read for every row of long lists.
    const QString t = text.trimmed();
    const QStringView all(t);
    qsizetype i = 0;
    bool negative = false;
    if (i < all.size() && (all[i] == u'-' || all[i] == u'+')) {
        negative = all[i] == u'-';
        ++i;
    }
    auto digitsFrom = [&](qsizetype from) {
        qsizetype end = from;
        while (end < all.size() && all[end] >= u'0' && all[end] <= u'9')
            ++end;
        return end;
    };
    const qsizetype wholeEnd = digitsFrom(i);
    if (wholeEnd == i)
        return std::nullopt;
    QStringView fraction;
    qsizetype end = wholeEnd;
    if (end < all.size() && all[end] == u'.') {
        end = digitsFrom(wholeEnd + 1);
        fraction = all.mid(wholeEnd + 1, end - wholeEnd - 1);
    }
    // Strict: exactly what a DECIMAL(…,2) column holds.
    if (end != all.size() || fraction.size() > 2 || wholeEnd - i > 16)
        return std::nullopt;
    // For "-3.5", whole is "3" and fraction is "5", so 3 × 100 + 5 × 10 = 350, negated to -350.
    return fromDigits(all.mid(i, wholeEnd - i), fraction, negative);
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return Money();
    if (auto parsed = fromDecimalText(value.toString()))
        return *parsed;
    // Integer columns summed by the server come back as whole numbers of lira.
    bool ok = false;
    // A value whose text does not parse is tried as a whole number of lira; if that also fails it
    // reads as zero.
    const qlonglong whole = value.toLongLong(&ok);
    return ok ? fromLira(whole) : Money();
}

QString Money::toDecimalText() const
{
    // The sign is written separately because abs / 100 is 0 below one lira: -5 kuruş gives
    // "-0.05".
    const std::int64_t abs = std::llabs(m_kurus);
    return QStringLiteral("%1%2.%3")
        .arg(m_kurus < 0 ? QStringLiteral("-") : QString())
        .arg(abs / 100)
        .arg(abs % 100, 2, 10, QLatin1Char('0'));
}
