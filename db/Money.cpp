#include "db/Money.h"

#include <QRegularExpression>
#include <cstdlib>

std::optional<Money> Money::fromDecimalText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?)(\d{1,16})(?:\.(\d{0,2}))?\s*$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    std::int64_t lira = m.captured(2).toLongLong();
    QString fraction = m.captured(3);
    while (fraction.size() < 2)
        fraction.append(QLatin1Char('0'));
    std::int64_t kurus = lira * 100 + fraction.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        kurus = -kurus;
    return Money(kurus);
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
