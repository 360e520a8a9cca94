/*
 * Builds the SQL behind the expense screen's free functions, each taking a connection and a
 * building id. choices and unpaidInvoice use one label expression, so a label picked from the list
 * is turned back into an invoice by recomputing that expression for each unpaid invoice, not by
 * parsing the text. record works inside a Transaction: it takes the movement id first, then checks
 * the expense item, compares the amount with the cash, marks the invoice paid, and inserts the
 * building movement. Every refusal returns before the commit. last90Days reads back both movement
 * kinds that record writes.
 */
#include "ledger/ExpenseStore.h"

#include "db/Counters.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/ItemKind.h"
#include "domain/MovementKind.h"

namespace {

// Bind name shared by every statement in this file; each statement binds the building id under it.
const QString kApart = QStringLiteral("APARTID");

// How an unpaid invoice is named in the list, its amount in Turkish form; the same text finds it again.
const QString kInvoiceLabel = QStringLiteral(
    "CONCAT(CASE WHEN A.T_FATURA_TUR = 1 THEN 'Elektrik' WHEN A.T_FATURA_TUR = 2 THEN 'Su'"
    " WHEN A.T_FATURA_TUR = 3 THEN 'Telefon' WHEN A.T_FATURA_TUR = 4 THEN 'Doğalgaz' END,"
    " ' - Tes.No:', A.T_TESISATNO, ' - ', FORMAT(A.T_FATURA_TUTAR, 2, 'tr_TR'), ' TL (Id:', A.T_ID, ' )')");


} // namespace

QStringList ExpenseStore::choices(const QSqlDatabase &db, int apartId)
{
    // UNION ALL keeps duplicates, so an item name spelled exactly like an invoice label would be
    // listed twice. In MySQL, an invoice whose T_FATURA_TUR is outside 1–4 gets a NULL label,
    // because the CASE yields NULL and CONCAT with a NULL is NULL.
    SqlQuery q(db, QStringLiteral("SELECT KURV.Gider_Kalemleri FROM ("
                                  " SELECT T_KODADI AS Gider_Kalemleri FROM A_GENELKOD"
                                  "  WHERE T_APARTID = :APARTID AND T_AKTIF = 1 AND T_EKRAN = :EKRAN"
                                  " UNION ALL"
                                  " SELECT %1 FROM A_FATURA A WHERE A.T_APARTID = :APARTID AND A.T_ODENDIMI = 0"
                                  ") KURV ORDER BY KURV.Gider_Kalemleri")
                       .arg(kInvoiceLabel));
    // Items are filtered here by the expense kind's screen text, while record checks them by
    // ItemKinds::code; an item must pass both filters to be offered and then accepted.
    q.bind(kApart, apartId).bind(QStringLiteral("EKRAN"), ItemKinds::screenText(ItemKind::Expense)).exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

std::optional<ExpenseStore::Invoice> ExpenseStore::unpaidInvoice(const QSqlDatabase &db, int apartId, const QString &label)
{
    // The label is recomputed for each unpaid invoice of the building and compared with the text.
    // Because the label carries T_ID, a match picks out the invoice of that id. An invoice paid
    // since the list was loaded no longer matches, and the call returns nullopt.
    SqlQuery q(db, QStringLiteral("SELECT A.T_ID, A.T_FATURA_NO, A.T_FATURA_TUTAR FROM A_FATURA A"
                                  " WHERE A.T_APARTID = :APARTID AND A.T_ODENDIMI = 0 AND %1 = :ETIKET")
                       .arg(kInvoiceLabel));
    q.bind(kApart, apartId).bind(QStringLiteral("ETIKET"), label).exec();
    if (!q.next())
        return std::nullopt;
    Invoice invoice;
    invoice.id = q.toInt(QStringLiteral("T_ID"));
    invoice.number = q.text(QStringLiteral("T_FATURA_NO"));
    invoice.amount = q.money(QStringLiteral("T_FATURA_TUTAR"));
    // Read from the same column as amount, so this keeps the server's own text rather than the
    // tr_TR form shown in the label.
    invoice.amountText = q.text(QStringLiteral("T_FATURA_TUTAR"));
    return invoice;
}

int ExpenseStore::activeExpenseCode(const QSqlDatabase &db, int apartId, const QString &name)
{
    return sqlScalar(db,
                     QStringLiteral("SELECT T.T_KOD FROM A_GENELKOD T WHERE T.T_APARTID = :APARTID AND T.T_KODADI = :ADI"
                                    " AND T.T_EKRAN = :EKRAN AND T.T_AKTIF = 1"),
                     kApart, apartId, QStringLiteral("ADI"), name, QStringLiteral("EKRAN"),
                     ItemKinds::screenText(ItemKind::Expense))
        .toInt();
}

Money ExpenseStore::cash(const QSqlDatabase &db, int apartId)
{
    // The building's row in A_GENEL_GELIRGIDER is found by its T_ID being equal to the building
    // id.
    return Money::fromVariant(
        sqlScalar(db, QStringLiteral("SELECT G.KALAN FROM A_GENEL_GELIRGIDER G WHERE G.T_ID = :APARTID"), kApart, apartId));
}

ExpenseStore::Result ExpenseStore::record(const QSqlDatabase &db, const Expense &e)
{
    return Transaction::run(db, [&](Transaction &tx) -> ExpenseStore::Result {
        // Taking the movement id locks the building's row until the end of the transaction:
        // another expense of the building waits here and then reads a cash that holds this one.
        const int movementId = Counters::takeMovementIds(tx, e.apartId);

        Result result;
        const bool invoice = e.invoiceId != 0;
        // Invoice payments skip the item check; only the unpaid condition in the update at 144
        // guards them.
        if (!invoice) {
            const bool active = sqlScalar(db,
                                          QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = :APARTID"
                                                         " AND T_TUR = :TUR AND T_KOD = :KOD AND T_AKTIF = 1"),
                                          kApart, e.apartId, QStringLiteral("TUR"), ItemKinds::code(ItemKind::Expense),
                                          QStringLiteral("KOD"), e.categoryCode)
                                    .toInt()
                > 0;
            // Code 0 is refused even if an active item with code 0 exists, because the check on
            // the code comes first in the condition.
            if (e.categoryCode == 0 || !active) {
                result.outcome = Outcome::CategoryGone;
                return result;
            }
        }

        result.cash = cash(db, e.apartId);
        // Equal amounts pass. With a cash of 500,00, an amount of 500,00 is recorded and 500,01 is
        // refused; result.cash then carries the 500,00 for the message.
        if (e.amount > result.cash) {
            result.outcome = Outcome::ShortOfCash;
            return result;
        }

        if (invoice) {
            // The T_ODENDIMI = 0 condition makes the update its own check: an invoice paid by
            // another movement in the meantime is left untouched, and no row is affected.
            SqlQuery mark(db, QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI = 1, T_ODENDIMI_HAREKETID = :HAREKETID"
                                             " WHERE T_APARTID = :APARTID AND T_ID = :FATURA AND T_ODENDIMI = 0"));
            mark.bind(QStringLiteral("HAREKETID"), movementId)
                .bind(kApart, e.apartId)
                .bind(QStringLiteral("FATURA"), e.invoiceId)
                .exec();
            // This returns before tx.commit(), so the update is not committed and no movement is
            // inserted.
            if (mark.rowsAffected() != 1) {
                result.outcome = Outcome::InvoiceGone;
                return result;
            }
        }

        // The detail goes with the kind. An invoice payment stores the invoice id, which
        // DeletionStore::buildingMovement uses to make the invoice unpaid again. An expense stores
        // the item code, which last90Days joins back to the item's name.
        SqlQuery(db, QStringLiteral("INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR,"
                                    " T_ACIKLAMA, T_ODEMETAR, T_CREATEUSER)"
                                    " VALUES (:HAREKETID, :APARTID, :TUR, :TURDETAY, :TUTAR, :ACIKLAMA, :TARIH, :USER)"))
            .bind(QStringLiteral("HAREKETID"), movementId)
            .bind(kApart, e.apartId)
            .bind(QStringLiteral("TUR"), invoice ? BuildingMovement::InvoicePayment : BuildingMovement::Expense)
            .bind(QStringLiteral("TURDETAY"), invoice ? e.invoiceId : e.categoryCode)
            .bind(QStringLiteral("TUTAR"), e.amount)
            .bind(QStringLiteral("ACIKLAMA"), e.description)
            .bind(QStringLiteral("TARIH"), e.date)
            .bind(QStringLiteral("USER"), e.userId)
            .exec();
        tx.commit();
        // Set only after a commit; every refused result keeps movementId 0.
        result.movementId = movementId;
        return result;
    });
}

QList<ExpenseStore::Row> ExpenseStore::last90Days(const QSqlDatabase &db, int apartId)
{
    // The union takes its column names from the first SELECT, so the invoice branch's G.T_ADI
    // arrives as T_KODADI, which is the column the loop reads. The item join needs the item's
    // T_TUR to equal the movement kind 1. Rows are ordered by movement id, not by date, so a
    // back-dated entry recorded later still comes first. The window has no upper bound, so
    // future-dated rows are included too.
    SqlQuery q(db, QStringLiteral(
        "SELECT * FROM ("
        " SELECT H.T_ODEMETAR, K.T_KODADI, H.T_TUTAR, H.T_ACIKLAMA, H.T_HAREKETID, H.T_TUR, H.T_TUR_DETAY"
        "   FROM A_APART_HAREKET H"
        "   LEFT JOIN A_GENELKOD K ON K.T_APARTID = H.T_APARTID AND K.T_TUR = H.T_TUR AND K.T_KOD = H.T_TUR_DETAY"
        "  WHERE H.T_APARTID = :APARTID AND H.T_TUR = 1"
        "    AND H.T_ODEMETAR >= DATE_ADD(CURRENT_DATE, INTERVAL -90 DAY)"
        " UNION ALL"
        " SELECT A.T_ODEMETAR, G.T_ADI, A.T_TUTAR, A.T_ACIKLAMA, A.T_HAREKETID, A.T_TUR, A.T_TUR_DETAY"
        "   FROM A_APART_HAREKET A"
        "   LEFT JOIN A_FATURA F ON F.T_APARTID = A.T_APARTID AND F.T_ID = A.T_TUR_DETAY"
        "   LEFT JOIN QKZ_GENELKOD G ON G.T_MODUL = 2 AND G.T_EKRAN = 'FaturaAbone' AND G.T_KOD = F.T_FATURA_TUR"
        "  WHERE A.T_APARTID = :APARTID AND A.T_TUR = 2"
        "    AND A.T_ODEMETAR >= DATE_ADD(CURRENT_DATE, INTERVAL -90 DAY)"
        ") KURV ORDER BY KURV.T_HAREKETID DESC"));
    q.bind(kApart, apartId).exec();
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.date = q.date(QStringLiteral("T_ODEMETAR"));
        r.name = q.text(QStringLiteral("T_KODADI"));
        r.amount = q.money(QStringLiteral("T_TUTAR"));
        r.description = q.text(QStringLiteral("T_ACIKLAMA"));
        r.movementId = q.toInt(QStringLiteral("T_HAREKETID"));
        r.kind = q.toInt(QStringLiteral("T_TUR"));
        r.detail = q.toInt(QStringLiteral("T_TUR_DETAY"));
        rows << r;
    }
    return rows;
}
