/*
 * Computes one account's late charge. Sorted payments are matched against sorted debts in a single
 * pass, summing kuruş × late days, and the capped monthly rate is applied once at the end. compute
 * works only on its own copies of the lists and reads no database.
 */
#include "ledger/LateChargeRules.h"

#include <algorithm>

int LateChargeRules::appliedRate(int storedPercent)
{
    // For example, a stored 8 applies as 5 and a stored -2 applies as 0.
    return std::clamp(storedPercent, 0, kLegalCapPercent);
}

LateChargeRules::Result LateChargeRules::compute(QList<Debt> debts, QList<Payment> payments, int storedRatePercent,
                                                 const QDate &chargedThrough, const QDate &asOf)
{
    // stable_sort keeps the caller's order among equal dates, which decides which debt a payment
    // settles first.
    std::stable_sort(debts.begin(), debts.end(), [](const Debt &a, const Debt &b) { return a.due < b.due; });
    std::stable_sort(payments.begin(), payments.end(), [](const Payment &a, const Payment &b) { return a.date < b.date; });

    Result r;
    // Sum of kuruş × days; the rate and the 30-day month divide once at the end, so the
    // result is exact until the one rounding.
    std::int64_t kurusDays = 0;
    const auto lateDays = [&](const Debt &d, const QDate &until) {
        QDate from = d.due;
        if (chargedThrough.isValid() && chargedThrough > from)
            from = chargedThrough;
        return std::max<qint64>(0, from.daysTo(until));
    };
    const auto count = [&](const Debt &d, std::int64_t kurus, const QDate &until) {
        if (!d.bearsCharge || kurus <= 0)
            return;
        const qint64 days = lateDays(d, until);
        if (days <= 0)
            return;
        kurusDays += kurus * days;
        r.days = std::max(r.days, int(days));
    };

    qsizetype next = 0;
    // leftOfDebt is what is still unpaid of debts[next]. A payment larger than all debts stops
    // once next passes the end, and its excess counts nothing.
    std::int64_t leftOfDebt = debts.isEmpty() ? 0 : debts.first().amount.kurus();
    for (const Payment &p : std::as_const(payments)) {
        if (p.date > asOf)
            break;
        std::int64_t left = p.amount.kurus();
        while (left > 0 && next < debts.size()) {
            const std::int64_t part = std::min(left, leftOfDebt);
            count(debts[next], part, p.date);
            left -= part;
            leftOfDebt -= part;
            if (leftOfDebt == 0 && ++next < debts.size())
                leftOfDebt = debts[next].amount.kurus();
        }
    }
    // Each remaining debt is late until asOf. Only the first one can be partly paid; each later
    // one starts from its full amount.
    for (; next < debts.size(); ++next) {
        const Debt &d = debts[next];
        if (d.bearsCharge && d.due < asOf)
            r.overdue += Money::fromKurus(leftOfDebt);
        count(d, leftOfDebt, asOf);
        if (next + 1 < debts.size())
            leftOfDebt = debts[next + 1].amount.kurus();
    }

    const std::int64_t rate = appliedRate(storedRatePercent);
    // Dividing by 3000 applies the rate in percent over a 30-day month, and the added 1500 rounds
    // half up. For example, 100.00 due, 40.00 paid 10 days late and the rest unpaid for 30 days
    // gives 4000×10 + 6000×30 = 220000; at 5 %, (1100000 + 1500) / 3000 = 367 kuruş.
    r.charge = Money::fromKurus((kurusDays * rate + 1500) / 3000);
    if (r.charge == Money())
        r.days = 0;
    return r;
}
