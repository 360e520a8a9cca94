/*
 * Files each movement under the period that holds its date and sorts them for the report, then
 * adds filed movements into one total per period, type, kind, category and source. periodOf scans
 * the periods in turn and throws OverlappingPeriods when a second one holds the day, so file stops
 * at the first such movement. totals takes file's output. Its map key puts periods in date order,
 * with movements outside every period first.
 */
#include "domain/PeriodRules.h"
#include "domain/MovementKind.h"

#include <QMap>
#include <algorithm>
#include <tuple>

namespace periods {

OverlappingPeriods::OverlappingPeriods(const QString &a, const QString &b, const QDate &day)
    : std::runtime_error("overlapping periods"),
      text(QStringLiteral("%1 tarihi birden fazla aktif döneme düşüyor (%2, %3). Dönem tanımlarını düzeltin.")
               .arg(day.toString(QStringLiteral("dd.MM.yyyy")), a, b))
{
}

std::optional<Period> periodOf(const QList<Period> &periods, const QDate &day)
{
    std::optional<Period> found;
    for (const Period &p : periods) {
        if (day < p.start || day > p.end)
            continue;
        // Throws only when two periods hold this day; overlapping periods that no movement falls
        // in pass unnoticed.
        if (found)
            throw OverlappingPeriods(found->name, p.name, day);
        found = p;
    }
    return found;
}

namespace {

// Invalid dates (no period) sort first, as NULL does in the server's ascending order.
int compareDates(const QDate &a, const QDate &b)
{
    if (a == b)
        return 0;
    if (!a.isValid())
        return -1;
    if (!b.isValid())
        return 1;
    return a < b ? -1 : 1;
}

} // namespace

QList<Filed> file(const QList<Movement> &movements, const QList<Period> &periods, bool cashBook)
{
    QList<Filed> out;
    out.reserve(movements.size());
    for (const Movement &m : movements) {
        const auto p = periodOf(periods, m.tarih);
        out.append(Filed{m, p ? p->name : QString(), p ? p->start : QDate()});
    }
    std::stable_sort(out.begin(), out.end(), [cashBook](const Filed &a, const Filed &b) {
        if (const int c = compareDates(a.donemSira, b.donemSira))
            return c < 0;
        if (cashBook) {
            // Higher type first: expenses (1) before income (0), each group by date.
            if (a.m.tur != b.m.tur)
                return a.m.tur > b.m.tur;
            return a.m.tarih < b.m.tarih;
        }
        if (a.m.tarih != b.m.tarih)
            return a.m.tarih < b.m.tarih;
        // For the same date: by category in the locale's collation, then by type ascending.
        if (const int c = QString::localeAwareCompare(a.m.kodAdi, b.m.kodAdi))
            return c < 0;
        return a.m.tur < b.m.tur;
    });
    return out;
}

QList<Total> totals(const QList<Filed> &filed)
{
    using Key = std::tuple<qint64, int, QString, QString, QString>; // period, type, kind, category, source
    QMap<Key, Total> sums;
    for (const Filed &f : filed) {
        // Every member income row gets the same category text, so all of a period's member
        // payments fold into one total.
        const bool memberPayment = f.m.apUye == QStringLiteral("Üye") && f.m.tur == BuildingMovement::Income;
        const QString detail = memberPayment ? QStringLiteral("Üyelerden Gelen Ödemeler") : f.m.kodAdi;
        // A movement outside every period gets the smallest key, so its totals come first,
        // matching the filed order.
        const qint64 period = f.donemSira.isValid() ? f.donemSira.toJulianDay() : std::numeric_limits<qint64>::min();
        const Key key{period, f.m.tur, f.m.turAdi, detail, f.m.apUye};
        auto it = sums.find(key);
        if (it == sums.end())
            it = sums.insert(key, Total{f.m.apUye, f.m.tur, f.m.turAdi, detail, Money(), Money(), f.donem, f.donemSira});
        it->gelir += f.m.gelir;
        it->gider += f.m.gider;
    }
    // QMap iterates in key order, so the list comes out by period, type, kind, category and
    // source; the texts compare by plain QString order.
    return sums.values();
}

} // namespace periods
