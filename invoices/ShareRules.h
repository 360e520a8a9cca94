#pragma once

#include "db/Money.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// Sharing an invoice's amount over the flats: which ways are offered and the arithmetic of
// each share, with neither widgets nor the database.
namespace ShareRules {

// What the sharing group offers for one installation.
struct Offer {
    bool group = false;         // GUyelerePaylastir shown
    bool area = false;          // CheckFaturayiBolustur
    bool manual = false;        // CheckManuelBorcGir shown
    bool manualEnabled = true;
    bool index = false;         // CheckIskanBolustur
    bool equal = false;         // CheckEsitBolustur
    bool land = false;          // CheckArsaPayiBolustur
    QString areaCaption;
    QString manualCaption;
    QString equalCaption;
    QString landCaption;
    bool info = false;          // GBilgilendirme shown
    QString infoText;           // LLPG
};

struct Building {
    int heatingType = 0;        // 0 individual, 1 heat cost allocators, 2 central
    bool electricityPermit = false;
    bool waterPermit = false;
    bool managerPaysGas = false;
    bool doormanPaysGas = false;
    bool landShares = false;    // some flat carries a land share
};

// `location` is "0" for a building installation, else the block id; `locationLabel` the
// block name + " Blok".
Offer offerFor(int kind, const QString &location, const QString &locationLabel, const Building &building);

// The member debt kind of an invoice kind: natural gas 3, electricity 6, water 7; 0 otherwise.
int debtKind(int invoiceKind);

// An amount is there to share when the text is not empty and not one of the zero spellings.
bool amountPresent(const QString &text);

// amount × part ÷ whole, rounded half up to the kuruş; nullopt for a zero whole (an empty
// share, posted as 0). Exact: no intermediate rounding.
std::optional<Money> proportion(Money amount, std::int64_t part, std::int64_t whole);

// One flat of the area view.
struct AreaFlat {
    std::int64_t m2 = 0;
    std::int64_t blockM2 = 0;
    std::int64_t buildingM2 = 0;
    std::int64_t excludedM2 = 0;   // flats of a manager or doorman who pays no gas
    bool manager = false;
    bool doorman = false;
    bool managerPaysGas = true;
    bool doormanPaysGas = true;
    int block = 0;
};
// Fills each flat's block area, building area and excluded area from the flats themselves
// (the building's or one block's), so the area view's per-row sums need not be read: on a
// building of 2,000 flats those cost seconds.
void addTotals(QList<AreaFlat> &flats);
// A building installation: the manager's flat pays 0 when the manager pays no gas, then the
// doorman's likewise; the rest share over the building's area less the excluded area. A block
// installation: the block's flats share over the block's area, nobody exempt.
std::optional<Money> areaShare(Money amount, const AreaFlat &flat, bool blockInstallation);

// A flat weighed for a proportional share (its land share); an exempt flat pays nothing.
struct WeightedFlat {
    std::int64_t weight = 0;
    bool exempt = false;
};
// The area share's rule with any weight: exempt flats pay 0, every other flat amount × its
// weight ÷ the other flats' total weight, each rounded half up to the kuruş on its own (the
// rounding difference is left as it is); nullopt for every flat when they weigh nothing.
QList<std::optional<Money>> weightedShares(Money amount, const QList<WeightedFlat> &flats);
// Whether a flat is exempt from a land-share split of an invoice: as in the area share, only
// on a building installation of natural gas, the manager's or doorman's flat when that one
// pays no gas.
bool landShareExempt(int invoiceKind, bool blockInstallation, const AreaFlat &flat);

// Equal shares over `flats` flats.
inline std::optional<Money> equalShare(Money amount, std::int64_t flats) { return proportion(amount, 1, flats); }

// The index option's unit price in millionths of a lira (the scratch column keeps six
// decimals), nullopt for a zero total consumption.
std::optional<std::int64_t> unitPriceMicros(Money amount, std::int64_t totalConsumption);
// "0.500000" for binding.
QString microsText(std::int64_t micros);

// The line under a share preview: the shares' total against the invoice's amount, with the
// difference rounding leaves, so a kuruş too many is seen before saving.
QString totalsLine(Money shares, Money invoice);
// The readings page's line: the total consumption and the unit price ("-" before every
// reading is in) ahead of the totals.
QString readingsLine(std::int64_t consumption, std::optional<std::int64_t> unitMicros, Money shares, Money invoice);

// A typed reading as the editor checks it.
enum class Reading { Ok, FirstEmpty, LastEmpty, LastBelowFirst };
Reading checkReading(const QString &first, const QString &last);

} // namespace ShareRules
