#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>

// The months of the dashboard's chart, from the months the server keeps: only months with
// cash movements have a row there, so the others are filled in with nothing coming in or
// going out and the cash as it stood at the end of the month before.
namespace chartmonths {

struct Month {
    QDate month;   // the first day
    Money income;  // members' payments and the building's other income
    Money expense; // the building's expenses and paid invoices
    Money cash;    // at the month's end
};

// `count` months ending with the month of `last`, oldest first. `kept` is ordered by month
// and may start before the first of them (its last row before gives the opening cash) and
// hold months after `last` (left out).
inline QList<Month> lastMonths(const QList<Month> &kept, const QDate &last, int count)
{
    const QDate end(last.year(), last.month(), 1);
    QList<Month> out;
    Money cash;
    qsizetype k = 0;
    for (int i = count - 1; i >= 0; --i) {
        const QDate month = end.addMonths(-i);
        Month m{month, Money(), Money(), Money()};
        for (; k < kept.size() && kept.at(k).month <= month; ++k) {
            cash = kept.at(k).cash;
            if (kept.at(k).month == month) {
                m.income = kept.at(k).income;
                m.expense = kept.at(k).expense;
            }
        }
        m.cash = cash;
        out.append(m);
    }
    return out;
}

} // namespace chartmonths
