#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The arithmetic of the yearly operating budget, with neither widgets nor the database:
// sharing each line over the flats by its rule, the flats' yearly shares with the rounding
// difference given to one stated flat, and the monthly advances.
namespace BudgetRules {

// How a line is shared (A_BUTCE_KALEM.T_KURAL).
enum class Rule { LandShare = 1, Area = 2, Equal = 3, ChosenFlats = 4 };
// "Arsa Payı", "M2", "Eşit", "Seçili Daireler (Eşit)", in the codes' order.
const QStringList &ruleTexts();
QString ruleText(int rule);

struct Flat {
    int id = 0;
    std::int64_t landShare = 0;
    std::int64_t m2 = 0;
    bool manager = false; // the current resident is the manager
    bool doorman = false;
};

struct Settings {
    bool managerExempt = false;
    bool doormanExempt = false;
    int differenceFlat = 0; // takes every line's rounding difference
};

struct Line {
    Money amount;
    int rule = int(Rule::LandShare);
    QList<int> chosen; // flat ids, for ChosenFlats
};

// One line over the flats, in the flats' order: a flat that is exempt (or, for ChosenFlats,
// not chosen) pays 0; the others by the rule, each share rounded half up to the kuruş as the
// invoice's area share is; what rounding leaves (a few kuruş either way) goes to the
// difference flat (to the first flat taking part when that one has no part in the line), so
// the shares add up to the line exactly. `problem` says why the line
// cannot be shared (no flat takes part, the flats weigh nothing, no difference flat).
struct LineShares {
    QList<Money> shares;
    Money difference; // given to the difference flat
    QString problem;
};
LineShares shareLine(const Line &line, const QList<Flat> &flats, const Settings &settings);

// A flat's part of the whole budget and its advances: every month but the last the yearly
// share ÷ 12 rounded down to the kuruş, the last month the rest (never less than the others).
struct FlatShare {
    int flatId = 0;
    Money yearly;
    Money monthly;
    Money lastMonth;
};
Money monthlyAdvance(Money yearly);
Money lastMonthAdvance(Money yearly);

struct BudgetShares {
    QList<FlatShare> flats; // the flats' order
    Money total;            // the lines' total, which the shares add up to
    int problemLine = -1;   // the first line that cannot be shared
    QString problem;
};
BudgetShares shareBudget(const QList<Line> &lines, const QList<Flat> &flats, const Settings &settings);

// The line under the shares: their total against the budget, with any difference.
QString totalsLine(Money shares, Money budget);

// The months of the year: "Ocak" .. "Aralık"; a month's advances are dated its first day.
const QStringList &monthNames();
inline constexpr int Months = 12;
QDate monthDate(int year, int month);

} // namespace BudgetRules
