#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// An amount of Turkish lira held exactly, in kuruş. Amounts reach SQL as decimal text
// ("1234.56") and come back as decimal text, so no binary fraction ever touches them.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromKurus(std::int64_t kurus) { return Money(kurus); }
    static constexpr Money fromLira(std::int64_t lira) { return Money(lira * 100); }

    // Parses "1234.56", "-3.5", "12" (point as decimal separator, as the server writes
    // DECIMAL values). More than two decimals or anything else: nullopt.
    static std::optional<Money> fromDecimalText(const QString &text);
    // Whole and fractional ASCII digits (either may be empty) to an amount; digits past the
    // second decimal round half away from zero. More than 16 significant whole digits: nullopt.
    static std::optional<Money> fromDigits(QStringView whole, QStringView fraction, bool negative);
    // A DECIMAL column read with high precision arrives as text; NULL reads as zero.
    static Money fromVariant(const QVariant &value);

    constexpr std::int64_t kurus() const { return m_kurus; }
    // "1234.56", for binding; always two decimals.
    QString toDecimalText() const;

    constexpr Money operator+(Money o) const { return Money(m_kurus + o.m_kurus); }
    constexpr Money operator-(Money o) const { return Money(m_kurus - o.m_kurus); }
    constexpr Money operator-() const { return Money(-m_kurus); }
    Money &operator+=(Money o) { m_kurus += o.m_kurus; return *this; }
    Money &operator-=(Money o) { m_kurus -= o.m_kurus; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t kurus) : m_kurus(kurus) {}
    std::int64_t m_kurus = 0;
};
