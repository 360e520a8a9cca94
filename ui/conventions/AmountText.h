#pragma once

#include "db/Money.h"

#include <QDate>
#include <QString>
#include <optional>

// Reads typed amount text the forgiving way the screens read it: every "." (thousands) and
// every character other than a digit or "," is dropped, the comma is the decimal mark, and
// whatever still cannot be read (two commas, more than 16 whole digits) is zero. Never
// negative, never throws; more than two decimals round half away from zero.
Money StrToNum(const QString &text);

// "#,##0.00" with Turkish separators: "1.234,56", "-0,50".
QString formatAmount(Money amount);
// "#,##0" with Turkish separators; kuruş round half away from zero: 1234,50 gives "1.235".
QString formatWhole(Money amount);
// Day.month.year, "05.03.2026"; an invalid date gives the empty text.
QString formatDate(const QDate &date);

// A number as the server writes it ("1234.5", "-0.125", "12.345000"): decimal point, optional
// sign, any number of decimals, rounded half away from zero to kuruş. nullopt for anything else.
std::optional<Money> moneyFromDecimalText(const QString &text);
