/*
 * Holds the arithmetic and wording of invoice sharing, with no widgets or database. offerFor uses
 * the invoice kind, the installation's location and the building's settings to decide which
 * options and captions the screen shows. The share functions split an amount in whole kuruş, using
 * a 128-bit product and one rounded division each. areaShare reads the block, building and
 * excluded totals that addTotals fills in. The text helpers format the preview lines and check a
 * typed reading.
 */
#include "invoices/ShareRules.h"

#include "domain/InstallationKind.h"
#include "ui/conventions/AmountText.h"

#include <QLocale>

#include <QHash>

ShareRules::Offer ShareRules::offerFor(int kind, const QString &location, const QString &locationLabel,
                                       const Building &building)
{
    Offer o;
    // Any location text other than exactly "0" counts as a block.
    const bool block = location != QStringLiteral("0");
    if (kind == InstallationKind::Electricity || kind == InstallationKind::Water) {
        const bool electricity = kind == InstallationKind::Electricity;
        const QString uses = electricity ? QStringLiteral("(Asansör,ortak kullanım, ışıklandırma vb.)")
                                         : QStringLiteral("(Bahçe sulaması,ortak kullanım, temizlik vb.)");
        o.group = true;
        o.equal = true;
        o.equalCaption = block ? QStringLiteral("Faturayı ") + locationLabel + QStringLiteral(" Üyelerine Eşit Bölüştür.") + uses
                               : QStringLiteral("Faturayı Üyelere Eşit Bölüştür.") + uses;
        o.info = true;
        o.land = building.landShares;
        // Electricity and water always offer equal sharing, and land share when the building has
        // land shares. The index option is added only when the building lacks that utility's
        // permit.
        const bool permit = electricity ? building.electricityPermit : building.waterPermit;
        if (permit) {
            o.infoText = QStringLiteral("Ortak kullanım fatura tutarını kasadan değilde üyelere pay edebilirsiniz.");
        } else {
            o.infoText = (electricity ? QStringLiteral("Elektrik") : QStringLiteral("Su"))
                + QStringLiteral(" iskanı alınmadığından fatura tutarını Endeks bilgilerini girerek üyeleri borçlandırabilirsiniz. "
                                 "Ayrıca Ortak kullanımları kasadan değilde üyelere pay edebilirsiniz.");
            o.index = true;
        }
    } else if (kind == InstallationKind::NaturalGas) {
        o.group = true;
        // For natural gas the heating type decides. Central heating offers area and land share,
        // with the typed-amounts box disabled. Heat allocators offer only typed amounts. Any other
        // type shows the group with no option.
        if (building.heatingType == 2) {
            o.area = true;
            o.land = building.landShares;
            o.manualEnabled = false;
            if (block) {
                o.areaCaption = QStringLiteral("Faturayı ") + locationLabel + QStringLiteral(" üyelerine M2 olarak bölüştür.  (Merkezi)");
            } else {
                o.areaCaption = QStringLiteral("Faturayı üyelere M2 olarak bölüştür. (Merkezi)");
                // The note appears unless both the manager and the doorman pay gas, and its text
                // names whichever one does not.
                o.info = !(building.managerPaysGas && building.doormanPaysGas);
                if (!building.managerPaysGas && !building.doormanPaysGas)
                    o.infoText = QStringLiteral("Yönetici ve Kapıcı Doğalgaz Ödemesi Yapmıyor. Paylarına düşen tutarı üyelere bölüştürülecektir.");
                else if (!building.doormanPaysGas)
                    o.infoText = QStringLiteral("Kapıcı Doğalgaz Ödemesi Yapmıyor. Payına düşen tutarı üyelere bölüştürülecektir.");
                else if (!building.managerPaysGas)
                    o.infoText = QStringLiteral("Yönetici Doğalgaz Ödemesi Yapmıyor. Payına düşen tutarı üyelere bölüştürülecektir.");
            }
        } else if (building.heatingType == 1) {
            o.manual = true;
            o.manualCaption = block ? QStringLiteral("Faturayı ") + locationLabel + QStringLiteral(" Üyelerine Manuel Borçlandırma Gir (Isı Pay Ölçer)")
                                    : QStringLiteral("Üyelere Manuel Borçlandırma Gir (Isı Pay Ölçer)");
        }
    }
    if (o.land)
        o.landCaption = block ? QStringLiteral("Faturayı ") + locationLabel + QStringLiteral(" Üyelerine Arsa Payına Göre Bölüştür.")
                              : QStringLiteral("Faturayı Üyelere Arsa Payına Göre Bölüştür.");
    return o;
}

int ShareRules::debtKind(int invoiceKind)
{
    switch (invoiceKind) {
    case InstallationKind::NaturalGas: return 3;
    case InstallationKind::Electricity: return 6;
    case InstallationKind::Water: return 7;
    default: return 0;
    }
}

bool ShareRules::amountPresent(const QString &text)
{
    // The text is compared as typed, with no trimming or parsing, so only the empty text and these
    // three spellings count as no amount.
    return !text.isEmpty() && text != QStringLiteral("0") && text != QStringLiteral("0.00") && text != QStringLiteral("0,00");
}

namespace {

// Amount × area needs more than 64 bits for the largest amounts and areas.
__extension__ typedef __int128 Wide;

// n ÷ d rounded half away from zero, d > 0.
std::int64_t roundedDivision(Wide n, Wide d)
{
    const bool negative = n < 0;
    if (negative)
        n = -n;
    // Adding d to 2n before dividing by 2d rounds halves away from zero. For n 5 and d 2, (10 + 2)
    // ÷ 4 = 3; for n −5 the result is −3.
    const Wide q = (2 * n + d) / (2 * d);
    return static_cast<std::int64_t>(negative ? -q : q);
}

} // namespace

std::optional<Money> ShareRules::proportion(Money amount, std::int64_t part, std::int64_t whole)
{
    if (whole == 0)
        return std::nullopt;
    // A negative whole is flipped together with its part, so roundedDivision always gets a
    // positive divisor. For 100.00 TL (10000 kuruş) over 1 of 3, (20000 + 3) ÷ 6 = 3333, that is
    // 33.33 each, which leaves the total 0.01 short.
    if (whole < 0) {
        whole = -whole;
        part = -part;
    }
    return Money::fromKurus(roundedDivision(static_cast<Wide>(amount.kurus()) * part, whole));
}

std::optional<Money> ShareRules::areaShare(Money amount, const AreaFlat &flat, bool blockInstallation)
{
    if (blockInstallation)
        return proportion(amount, flat.m2, flat.blockM2);
    // Exemptions apply only to building installations. The exempt flat's area is part of
    // excludedM2, so the other flats share without it. For 9000.00 TL, a 1000 m2 building with 100
    // m2 excluded, a 90 m2 flat pays 9000 × 90 ÷ 900 = 900.00.
    if (!flat.managerPaysGas && flat.manager)
        return Money();
    if (!flat.doormanPaysGas && flat.doorman)
        return Money();
    return proportion(amount, flat.m2, flat.buildingM2 - flat.excludedM2);
}

QList<std::optional<Money>> ShareRules::weightedShares(Money amount, const QList<WeightedFlat> &flats)
{
    // Exempt flats add no weight. If every flat is exempt they all get 0; if the non-exempt flats
    // weigh nothing, those flats get nullopt.
    std::int64_t whole = 0;
    for (const WeightedFlat &f : flats)
        if (!f.exempt)
            whole += f.weight;
    QList<std::optional<Money>> shares;
    shares.reserve(flats.size());
    for (const WeightedFlat &f : flats)
        shares.append(f.exempt ? std::optional<Money>(Money()) : proportion(amount, f.weight, whole));
    return shares;
}

bool ShareRules::landShareExempt(int invoiceKind, bool blockInstallation, const AreaFlat &flat)
{
    if (blockInstallation || invoiceKind != InstallationKind::NaturalGas)
        return false;
    return (flat.manager && !flat.managerPaysGas) || (flat.doorman && !flat.doormanPaysGas);
}

void ShareRules::addTotals(QList<AreaFlat> &flats)
{
    std::int64_t building = 0;
    std::int64_t excluded = 0;
    QHash<int, std::int64_t> blocks;
    for (const AreaFlat &f : flats) {
        building += f.m2;
        blocks[f.block] += f.m2;
        // A flat is excluded on the same condition areaShare uses to exempt it, so excludedM2 and
        // the zero shares cover the same flats.
        if ((!f.managerPaysGas && f.manager) || (!f.doormanPaysGas && f.doorman))
            excluded += f.m2;
    }
    for (AreaFlat &f : flats) {
        f.buildingM2 = building;
        f.blockM2 = blocks.value(f.block);
        f.excludedM2 = excluded;
    }
}

std::optional<std::int64_t> ShareRules::unitPriceMicros(Money amount, std::int64_t totalConsumption)
{
    if (totalConsumption == 0)
        return std::nullopt;
    // Kuruş times 10000 gives millionths of a lira. 150.00 TL is 15000 kuruş, and over 300 units
    // 150000000 ÷ 300 = 500000, written as 0.500000.
    return roundedDivision(static_cast<Wide>(amount.kurus()) * 10000, totalConsumption);
}

QString ShareRules::microsText(std::int64_t micros)
{
    const bool negative = micros < 0;
    const std::int64_t m = negative ? -micros : micros;
    // The fraction is padded to six digits, so 5000 micros prints as 0.005000; the dot decimal is
    // meant for binding, not display.
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(m / 1000000)
        .arg(m % 1000000, 6, 10, QLatin1Char('0'));
}

QString ShareRules::totalsLine(Money shares, Money invoice)
{
    QString line = QStringLiteral("Toplam: %1 TL     Fatura Tutarı: %2 TL").arg(formatAmount(shares), formatAmount(invoice));
    if (shares != invoice)
        line += QStringLiteral("     Fark: %1 TL").arg(formatAmount(shares - invoice));
    return line;
}

QString ShareRules::readingsLine(std::int64_t consumption, std::optional<std::int64_t> unitMicros, Money shares, Money invoice)
{
    const QLocale turkish(QLocale::Turkish);
    QString price = QStringLiteral("-");
    if (unitMicros) {
        const std::int64_t m = *unitMicros;
        // Unlike microsText, this formats for display: Turkish digit grouping on the lira part and
        // a comma before the six decimals.
        price = QStringLiteral("%1%2,%3 TL")
                    .arg(m < 0 ? QStringLiteral("-") : QString(), turkish.toString(qlonglong(qAbs(m) / 1000000)))
                    .arg(qAbs(m) % 1000000, 6, 10, QLatin1Char('0'));
    }
    return QStringLiteral("Toplam Tüketim: %1     Birim Fiyat: %2     ").arg(turkish.toString(qlonglong(consumption)), price)
        + totalsLine(shares, invoice);
}

ShareRules::Reading ShareRules::checkReading(const QString &first, const QString &last)
{
    if (first.trimmed().isEmpty())
        return Reading::FirstEmpty;
    // After trimming, only the exact text "0" counts as an empty last reading; the two readings
    // are then compared as whole numbers.
    if (last.trimmed().isEmpty() || last.trimmed() == QStringLiteral("0"))
        return Reading::LastEmpty;
    if (last.trimmed().toLongLong() < first.trimmed().toLongLong())
        return Reading::LastBelowFirst;
    return Reading::Ok;
}
