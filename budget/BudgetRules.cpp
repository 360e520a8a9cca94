/*
 * Shares a yearly operating budget over the flats and splits each flat's yearly amount into
 * monthly advances, with no database or widgets involved. shareBudget calls shareLine once per
 * line and adds each flat's line share into that flat's yearly total. shareLine turns the line's
 * rule and the exemptions into one weight per flat, has ShareRules::weightedShares do the
 * proportional split, and puts the rounding remainder on a single flat. monthlyAdvance and
 * lastMonthAdvance then split each yearly total into twelve months.
 */
#include "budget/BudgetRules.h"

#include "invoices/ShareRules.h"
#include "ui/conventions/AmountText.h"

const QStringList &BudgetRules::ruleTexts()
{
    static const QStringList texts = {QStringLiteral("Arsa Payı"), QStringLiteral("M2"), QStringLiteral("Eşit"),
                                      QStringLiteral("Seçili Daireler (Eşit)")};
    return texts;
}

// Rule codes start at 1 and the texts are in code order, so code 1 reads index 0.
// QStringList::value gives an empty string for any code outside 1..4.
QString BudgetRules::ruleText(int rule) { return ruleTexts().value(rule - 1); }

BudgetRules::LineShares BudgetRules::shareLine(const Line &line, const QList<Flat> &flats, const Settings &settings)
{
    LineShares result;
    const Rule rule = Rule(line.rule);
    QList<ShareRules::WeightedFlat> weighted;
    bool anyTakesPart = false;
    for (const Flat &f : flats) {
        // Exempt flats stay in the weighted list with their weight. Each share therefore keeps the
        // same index as its flat in `flats`.
        bool exempt = (settings.managerExempt && f.manager) || (settings.doormanExempt && f.doorman);
        if (rule == Rule::ChosenFlats && !line.chosen.contains(f.id))
            exempt = true;
        // Equal and ChosenFlats give every flat a weight of 1. LandShare and Area use the flat's
        // own figure, which may be 0 and so leave that flat out.
        std::int64_t weight = 1;
        if (rule == Rule::LandShare)
            weight = f.landShare;
        else if (rule == Rule::Area)
            weight = f.m2;
        weighted.append({weight, exempt});
        anyTakesPart = anyTakesPart || (!exempt && weight > 0);
    }
    // The message names the data the rule lacks. Equal and ChosenFlats both fall through to the
    // last text.
    if (!anyTakesPart) {
        result.problem = rule == Rule::LandShare ? QStringLiteral("arsa payı girilmiş daire yok")
                       : rule == Rule::Area       ? QStringLiteral("M2'si girilmiş daire yok")
                                                  : QStringLiteral("paylaşılacak daire seçilmemiş");
        return result;
    }
    int stated = -1;
    int firstTakingPart = -1;
    for (qsizetype i = 0; i < flats.size(); ++i) {
        if (flats[i].id == settings.differenceFlat)
            stated = int(i);
        if (firstTakingPart < 0 && !weighted[i].exempt && weighted[i].weight > 0)
            firstTakingPart = int(i);
    }
    // Even when a split could be made, a line is refused if the stated difference flat is not
    // among the flats.
    if (stated < 0) {
        result.problem = QStringLiteral("yuvarlama farkının ekleneceği daire seçilmemiş");
        return result;
    }
    // A flat with no part in the line is never charged for it, not even a kuruş.
    const int differenceAt = !weighted[stated].exempt && weighted[stated].weight > 0 ? stated : firstTakingPart;
    const auto shares = ShareRules::weightedShares(line.amount, weighted);
    Money sum;
    for (const auto &s : shares) {
        // An empty share counts as zero both in the list and in the sum. This keeps one entry per
        // flat.
        result.shares.append(s.value_or(Money()));
        sum += s.value_or(Money());
    }
    // Example: 100.00 shared equally by three flats gives 33.33 each, a sum of 99.99 and a
    // difference of 0.01. The difference flat then pays 33.34. When the rounded shares overshoot
    // the line, the difference is negative.
    result.difference = line.amount - sum;
    result.shares[differenceAt] += result.difference;
    return result;
}

Money BudgetRules::monthlyAdvance(Money yearly)
{
    // The division is on whole kuruş, so the remainder is dropped. Example: 1000.00 is 100000
    // kuruş, and 100000 / 12 = 8333, giving 83.33 a month. A zero or negative yearly amount gives
    // no monthly advance.
    return yearly.kurus() <= 0 ? Money() : Money::fromKurus(yearly.kurus() / Months);
}

Money BudgetRules::lastMonthAdvance(Money yearly)
{
    // Example: 100000 − 8333 × 11 = 8337 kuruş, so the last month is 83.37. With a negative yearly
    // amount the monthly advance is 0 and the whole amount falls in the last month.
    return yearly - Money::fromKurus(monthlyAdvance(yearly).kurus() * (Months - 1));
}

BudgetRules::BudgetShares BudgetRules::shareBudget(const QList<Line> &lines, const QList<Flat> &flats,
                                                   const Settings &settings)
{
    BudgetShares result;
    // Each flat starts at a zero Money, so flats that take part in no line end with zero advances.
    QList<Money> yearly(flats.size());
    for (qsizetype l = 0; l < lines.size(); ++l) {
        // The total counts every line, including lines that could not be shared. When `problem` is
        // set, the flats' shares therefore fall short of `total`.
        result.total += lines[l].amount;
        const LineShares line = shareLine(lines[l], flats, settings);
        if (!line.problem.isEmpty()) {
            // Only the first failing line is recorded. Later failing lines are also skipped, but
            // they are not reported.
            if (result.problemLine < 0) {
                result.problemLine = int(l);
                result.problem = line.problem;
            }
            continue;
        }
        for (qsizetype i = 0; i < flats.size(); ++i)
            yearly[i] += line.shares[i];
    }
    for (qsizetype i = 0; i < flats.size(); ++i)
        result.flats.append({flats[i].id, yearly[i], monthlyAdvance(yearly[i]), lastMonthAdvance(yearly[i])});
    return result;
}

QString BudgetRules::totalsLine(Money shares, Money budget)
{
    QString line = QStringLiteral("Payların Toplamı: %1 TL     Bütçe: %2 TL").arg(formatAmount(shares), formatAmount(budget));
    // The difference is shares − budget, so it is negative when the shares fall short of the
    // budget.
    if (shares != budget)
        line += QStringLiteral("     Fark: %1 TL").arg(formatAmount(shares - budget));
    return line;
}

const QStringList &BudgetRules::monthNames()
{
    static const QStringList names = {QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),
                                      QStringLiteral("Nisan"),  QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
                                      QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                                      QStringLiteral("Ekim"),   QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
    return names;
}

// The month is 1-based, matching monthNames' position + 1.
QDate BudgetRules::monthDate(int year, int month) { return QDate(year, month, 1); }
