#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

// How the building's income and expense report files its money movements under the
// accounting periods and adds them up. No database and no widgets: the store reads the
// movements and the periods, these rules do the rest.
namespace periods {

struct Period {
    QString name;
    QDate start; // first day
    QDate end;   // last day, included
};

// One money movement of the building: its own income or expense, an invoice payment or a
// member's payment.
struct Movement {
    QString apUye;  // "Pelkoran" or "Üye"
    int tur = 0;    // 0 income, 1 expense
    QString turAdi; // "Gelir", "Gider" or "Gider Fatura"
    QString kodAdi; // category, installation or payer
    Money gelir;
    Money gider;
    QString aciklama;
    QDate tarih;
};

struct Filed {
    Movement m;
    QString donem;    // empty outside every period
    QDate donemSira;  // the period's first day; invalid outside every period
};

// Two active periods cover the same day: the movement cannot be filed.
class OverlappingPeriods : public std::runtime_error {
public:
    OverlappingPeriods(const QString &a, const QString &b, const QDate &day);
    QString text;
};

// The period whose days, first and last included, hold `day`; nullopt outside every
// period. Throws OverlappingPeriods when two do.
std::optional<Period> periodOf(const QList<Period> &periods, const QDate &day);

// Every movement with its period, in the order of the detailed report: by period (those
// outside every period first), then date, category and type; the cash book instead puts
// each period's expenses before its income, each by date.
QList<Filed> file(const QList<Movement> &movements, const QList<Period> &periods, bool cashBook);

// One line of the totals report: per period, type, kind and category the sum of its
// movements; all member payments of a period make one line "Üyelerden Gelen Ödemeler".
struct Total {
    QString apUye;
    int tur = 0;
    QString turAdi;
    QString turDetay;
    Money gelir;
    Money gider;
    QString donem;
    QDate donemSira;
};
// Ordered by period, then type (income first), then kind and category.
QList<Total> totals(const QList<Filed> &filed);

} // namespace periods
