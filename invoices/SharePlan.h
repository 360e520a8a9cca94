#pragma once

#include "db/Money.h"
#include "invoices/ShareStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Transaction;

// What an invoice's sharing will post, made from the values the screen shows before the
// saving transaction starts: the debts' posting, one debt per flat, and the shown readings or
// typed amounts the posting checks against the building's scratch rows. Made without widgets
// and without the database (make), posted by post.
namespace SharePlan {

enum class Method { None, Area, Equal, Index, Manual, Land };

struct Invoice {
    int kind = 0;        // the invoice kind (natural gas, electricity, water ...)
    QString serial;      // "Fatura No: " + serial is the debts' description
    QDate date;
    QDate due;           // the members' last payment day
    Money amount;
};

struct Shown {
    QList<std::pair<ShareStore::Member, std::optional<Money>>> preview; // the area or equal shares
    QList<ShareStore::ReadingRow> readings;                             // the reading option's rows
    QList<ShareStore::TypedRow> typed;                                  // the typed amounts
};

struct Plan {
    Method method = Method::None;
    ShareStore::Posting posting; // invoiceId is the saved invoice's, given to post
    QList<ShareStore::Debt> debts;
    QList<ShareStore::ReadingRow> readings; // Index: with unit price and share, to check and archive
    QList<ShareStore::TypedRow> typed;      // Manual: to check
};

Plan make(Method method, const Invoice &invoice, const Shown &shown, int apartId, int userId);

// Inside the invoice's saving transaction: refuses (ShareStore::ScratchChanged) when the
// building's readings or typed amounts are no longer those shown, archives the readings and
// posts the debts.
void post(Transaction &tx, const Plan &plan, int invoiceId);

} // namespace SharePlan
