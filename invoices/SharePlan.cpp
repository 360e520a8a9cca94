/*
 * Turns the figures the screen shows into a posting plan, then writes it. make runs before the
 * saving transaction: it fills the posting header and one debt per shown row. post runs inside
 * that transaction once the invoice id exists. For Index and Manual the shown rows travel with the
 * plan, so post can compare them with the stored scratch rows first.
 */
#include "invoices/SharePlan.h"

#include "ledger/ChargeRules.h"

SharePlan::Plan SharePlan::make(Method method, const Invoice &invoice, const Shown &shown, int apartId, int userId)
{
    Plan plan;
    plan.method = method;
    // With None the posting stays unfilled, and post then writes nothing.
    if (method == Method::None)
        return plan;
    ShareStore::Posting &p = plan.posting;
    p.apartId = apartId;
    p.debtKind = ShareRules::debtKind(invoice.kind);
    p.description = QStringLiteral("Fatura No: ") + invoice.serial;
    p.date = invoice.date;
    p.due = invoice.due;
    p.period = ChargeRules::periodText(invoice.date);
    p.userId = userId;
    switch (method) {
    case Method::Area:
    case Method::Equal:
    case Method::Land:
        for (const auto &[member, share] : shown.preview)
            plan.debts.append({member.memberId, member.flatId, share.value_or(Money())});
        break;
    case Method::Index: {
        // The readings shown, shared afresh with this amount.
        std::int64_t total = 0;
        for (const ShareStore::ReadingRow &r : shown.readings)
            total += r.used();
        plan.readings = shown.readings;
        for (ShareStore::ReadingRow &r : plan.readings) {
            r.unitMicros = ShareRules::unitPriceMicros(invoice.amount, total);
            r.share = ShareRules::proportion(invoice.amount, r.used(), total);
            plan.debts.append({r.member.memberId, r.member.flatId, r.share.value_or(Money())});
        }
        break;
    }
    case Method::Manual:
        plan.typed = shown.typed;
        for (const ShareStore::TypedRow &r : shown.typed)
            plan.debts.append({r.member.memberId, r.member.flatId, r.amount});
        break;
    case Method::None:
        break;
    }
    return plan;
}

void SharePlan::post(Transaction &tx, const Plan &plan, int invoiceId)
{
    if (plan.method == Method::None)
        return;
    const int apartId = plan.posting.apartId;
    // The checks run before the archive and the debts, so a refusal writes nothing.
    if (plan.method == Method::Index) {
        ShareStore::checkReadings(tx, apartId, plan.readings);
        ShareStore::archiveReadings(tx, apartId, invoiceId, plan.posting.userId, plan.readings);
    } else if (plan.method == Method::Manual) {
        ShareStore::checkTypedAmounts(tx, apartId, plan.typed);
    }
    ShareStore::Posting posting = plan.posting;
    posting.invoiceId = invoiceId;
    ShareStore::postDebts(tx, posting, plan.debts);
}
