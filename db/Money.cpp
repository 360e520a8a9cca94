#include "db/Money.h"

#include <cstdlib>

std::optional<Money> Money::fromDecimalText(const QString &text)
{
    // Hand-parsed: amounts are read for every row of long lists.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t lira = 0;
    int wholeDigits = 0;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        if (++wholeDigits > 16)
            return std::nullopt;
        lira = lira * 10 + (t[i].unicode() - '0');
        ++i;
    }
    if (wholeDigits == 0)
        return std::nullopt;
    std::int64_t kurus = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        int decimals = 0;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            if (++decimals > 2)
                return std::nullopt;
            kurus = kurus * 10 + (t[i].unicode() - '0');
            ++i;
        }
        if (decimals == 1)
            kurus *= 10;
    }
    if (i != t.size())
        return std::nullopt;
    const std::int64_t total = lira * 100 + kurus;
    return Money(negative ? -total : total);
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return Money();
    if (auto parsed = fromDecimalText(value.toString()))
        return *parsed;
    // Integer columns summed by the server come back as whole numbers of lira.
    bool ok = false;
    const qlonglong whole = value.toLongLong(&ok);
    return ok ? fromLira(whole) : Money();
}

QString Money::toDecimalText() const
{
    const std::int64_t abs = std::llabs(m_kurus);
    return QStringLiteral("%1%2.%3")
        .arg(m_kurus < 0 ? QStringLiteral("-") : QString())
        .arg(abs / 100)
        .arg(abs % 100, 2, 10, QLatin1Char('0'));
}
