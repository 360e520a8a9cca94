#pragma once

#include <QString>
#include <QStringList>

// The four utility kinds, coded 1 to 4 in installations and invoices alike.
namespace InstallationKind {

constexpr int Electricity = 1;
constexpr int Water = 2;
constexpr int Telephone = 3;
constexpr int NaturalGas = 4;

// The kind's text in lists ("Elektirik" keeps the lists' old spelling); empty outside 1..4.
inline QString text(int kind)
{
    switch (kind) {
    case Electricity: return QStringLiteral("Elektirik");
    case Water: return QStringLiteral("Su");
    case Telephone: return QStringLiteral("Telefon");
    case NaturalGas: return QStringLiteral("Doğalgaz");
    default: return QString();
    }
}

inline QStringList texts() { return {text(Electricity), text(Water), text(Telephone), text(NaturalGas)}; }

} // namespace InstallationKind
