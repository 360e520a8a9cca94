#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The blocks-and-flats screen's rules that need neither widgets nor the database.
namespace UnitRules {

// Block names are upper case by Turkish rules ("iç" is "İÇ") and at most 3 characters.
inline constexpr int BlockNameLength = 3;
QString blockName(const QString &typed);

// The value lists of the unit fields, in order. The stored usage code is position + 1.
const QStringList &floors(); // "Bodrum kat", "Giriş Kat", "1" .. "22"
const QStringList &rooms();  // "1+0" .. "6+2"
const QStringList &usages(); // "Daire", "İş Yeri"

// The unit list's floor: "G.Kat" for "Giriş Kat", "B.Kat" for "Bodrum Kat", letter case
// ignored; any other floor as stored.
QString floorLabel(const QString &stored);
// The unit list's usage: 1 "Daire", 2 "İş Yeri", anything else empty.
QString usageText(int code);

// Unit list columns: block, usage, floor, unit id (hidden), door, rooms, m2, owner. What the
// grid has beyond 992 pixels is shared by the seven shown columns (and taken from them
// when it has less).
inline constexpr int UnitColumnCount = 8;
QList<int> unitColumnWidths(int gridWidth);

// A land share as the title deed writes it, "24/480"; empty when the flat has none (0).
QString landShareText(int share, int denominator);

// The land shares of a building against its denominator.
struct LandShares {
    int denominator = 0; // 0: none written
    qint64 sum = 0;      // of the flats that have one
    int flats = 0;
    int without = 0;     // flats without a land share
};
// Empty when the shares add up to the denominator; otherwise why not, for the manager.
QString landShareProblem(const LandShares &shares);
// Why a typed land share cannot be saved, empty when it can: a share needs a denominator
// and cannot exceed it.
QString landShareEntryProblem(int share, int denominator);

// Why a unit cannot be deleted, as the guard finds it.
struct UnitInUse {
    QString block;
    QString door;
    QString occupant;   // the member living in the unit now; empty when vacant
    int movements = 0;  // ledger rows on the unit
    bool formerResidents = false;
    bool blocked() const { return !occupant.isEmpty() || movements > 0 || formerResidents; }
};
// One message per reason, occupant first, then debts, then former residents.
QStringList unitDeletionMessages(const UnitInUse &use);

QString blockDeletionMessage(const QString &block, int units);

} // namespace UnitRules
