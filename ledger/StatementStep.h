#pragma once

#include "ledger/StatementMatch.h"
#include "ledger/StatementRules.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The bank statement's step from read lines to what the screen offers: lines posted before
// are left out and counted, money in is matched to an account (ticked when the match is
// sure), money out is offered as an expense, unticked. No widgets, no database: the screen
// asks the store which fingerprints are known and shows the offer.
namespace StatementStep {

struct Credit {
    StatementRules::Line line;
    int account = -1;   // index into the accounts; -1: none
    int confidence = 0;
    bool chosen = false;
};

struct Debit {
    StatementRules::Line line;
    bool chosen = false;
};

struct Offer {
    QList<Credit> credits;
    QList<Debit> debits;
    int skipped = 0; // lines posted before
};

// Every fingerprint the store is to be asked about: each line's own and its older bank-keyed one.
QStringList fingerprints(const QList<StatementRules::Line> &lines);

Offer offer(const QList<StatementRules::Line> &lines, const QSet<QString> &known,
            const QList<StatementMatch::Account> &accounts);

} // namespace StatementStep
