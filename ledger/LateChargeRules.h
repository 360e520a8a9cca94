#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

// The late charge the law allows on common expenses paid late: simple interest at the
// building's monthly rate (never above 5 %) for each day a debt stays unpaid past its due
// date, a month counted as 30 days. No widgets, no database.
namespace LateChargeRules {

inline constexpr int kLegalCapPercent = 5;

// The monthly percentage actually applied: the stored rate held to 0..5.
int appliedRate(int storedPercent);

struct Debt {
    QDate due;
    Money amount;
    // A late charge is itself a debt that payments settle in turn, but bears no charge.
    bool bearsCharge = true;
};

struct Payment {
    QDate date;
    Money amount;
};

struct Result {
    Money overdue;  // what is still unpaid past its due date on the day of the computation
    int days = 0;   // the most days counted for any part of a debt
    Money charge;   // rounded to the kuruş, half up, once per account
};

// One account's charge as of `asOf`. Payments settle the debts oldest due date first (in
// the given order among equal dates); a part paid on day P of a debt due on D was late
// P − D days; what is unpaid on `asOf` is late asOf − D days. Days up to `chargedThrough`
// (the day of the account's last late charge; null: none) were charged before and count
// no more. Payments dated after `asOf` are left out.
Result compute(QList<Debt> debts, QList<Payment> payments, int storedRatePercent, const QDate &chargedThrough,
               const QDate &asOf);

// The category the charges are posted under.
inline QString categoryName() { return QStringLiteral("Gecikme Tazminatı"); }

} // namespace LateChargeRules
