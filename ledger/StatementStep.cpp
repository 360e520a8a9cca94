/*
 * Turns the statement's read lines into what the screen offers. fingerprints lists both identities
 * of each line for the store to check. offer then drops lines whose fingerprint of either kind is
 * known, matches each credit to an account and lists every other line as an unticked debit.
 */
#include "ledger/StatementStep.h"

QStringList StatementStep::fingerprints(const QList<StatementRules::Line> &lines)
{
    QStringList out;
    out.reserve(lines.size() * 2);
    for (const StatementRules::Line &l : lines)
        out << l.fingerprint << l.bankKeyed;
    return out;
}

StatementStep::Offer StatementStep::offer(const QList<StatementRules::Line> &lines, const QSet<QString> &known,
                                          const QList<StatementMatch::Account> &accounts)
{
    Offer o;
    const StatementMatch::Matcher matcher(accounts);
    for (const StatementRules::Line &l : lines) {
        if (known.contains(l.fingerprint) || known.contains(l.bankKeyed)) {
            ++o.skipped;
            continue;
        }
        if (l.amount > Money()) {
            const StatementMatch::Match m = matcher.match(l.description, l.amount);
            // A credit starts ticked only when the matcher returned an account (index 0 or above).
            o.credits.append({l, m.account, m.confidence, m.account >= 0});
        } else {
            o.debits.append({l, false});
        }
    }
    return o;
}
