/*
 * Holds the invoice screen's per-kind rules: how the fields look for each utility kind, when
 * sharing is listed, and how index fields are parsed.
 */
#include "invoices/InvoiceRules.h"

#include "domain/InstallationKind.h"

namespace {
constexpr int HeatCostAllocators = 1;
}

InvoiceRules::KindLook InvoiceRules::lookOf(int kind)
{
    switch (kind) {
    case InstallationKind::Water:
        return {QStringLiteral("Tüketim(m3)"), QStringLiteral("m3"), true, false, true};
    case InstallationKind::Telephone:
        return {QStringLiteral("Tüketim"), QString(), false, true, false};
    default:
        // Every kind but water and telephone, natural gas included, gets kWh fields.
        return {QStringLiteral("Tüketim(kWh)"), QStringLiteral("kWh"), true, false, true};
    }
}

bool InvoiceRules::listsSharing(int kind, int heatingType)
{
    if (kind == InstallationKind::Telephone)
        return false;
    return !(kind == InstallationKind::NaturalGas && heatingType == HeatCostAllocators);
}

std::optional<int> InvoiceRules::wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    for (const QChar c : text) {
        // Signs and spaces are rejected, so "-5" or " 3" gives nullopt.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // Digits alone can still overflow int: "99999999999" fails here.
    if (!ok)
        return std::nullopt;
    return value;
}
