#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The invoice screen's rules that need neither widgets nor the database.
namespace InvoiceRules {

// How the entry fields look for a utility kind.
struct KindLook {
    QString consumptionLabel;
    QString consumptionHint;
    bool meters = true;         // the index and consumption fields take input
    bool ownSaveButton = false; // telephone: the second save button, outside the sharing group
    bool canBeShared = true;    // the sharing group is offered
};
KindLook lookOf(int kind);

// The invoice's due date follows its date by twelve days.
constexpr int DueDays = 12;
inline QDate dueDate(const QDate &invoiceDate) { return invoiceDate.addDays(DueDays); }
// The members' due date follows it by the building's own number of days.
inline QDate membersDueDate(const QDate &invoiceDate, int buildingDays) { return invoiceDate.addDays(buildingDays); }

// The recent list covers the invoices dated from this many days before the server's today.
constexpr int RecentDays = 180;

// Whether the recent list tells if an invoice was shared over the units: not for telephone,
// and not for natural gas in a building with heat cost allocators.
bool listsSharing(int kind, int heatingType);

// An index or consumption field: empty is 0; anything that is not a whole number of the
// 32-bit column is nullopt.
std::optional<int> wholeNumber(const QString &text);

} // namespace InvoiceRules
