/*
 * Reads and writes the invoice screen's rows through SqlQuery with named placeholders: the
 * building's active installations of one kind, the installation's recent invoices with whether
 * shares were posted and the next first index, one invoice's state before deletion, and the insert
 * of a new invoice. The reads run on the given connection outside any transaction. save opens its
 * own transaction, locks the building's row and inserts, then lets the caller write the shares in
 * that same transaction before it commits. The shares test is one SQL fragment, reused with the
 * outer table's alias filled in.
 */
#include "invoices/InvoiceStore.h"

#include "db/BuildingIds.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/InstallationKind.h"
#include "invoices/InvoiceRules.h"

namespace {

// Placeholder names shared by the statements below; each bind must match the :APARTID or
// :TESISATNO spelled in the SQL text.
const QString kApart = QStringLiteral("APARTID");
const QString kInstallation = QStringLiteral("TESISATNO");

// Member debts posted for invoice <alias>.T_ID (natural gas, electricity, water shares).
// The building as the bound value, not the outer row's column: on the tables a correlated
// building made the server read the building's whole ledger per invoice by its primary key
// (a second and more on a large building); a constant one takes the share index.
const QString kSharesOf = QStringLiteral(
    "SELECT 1 FROM A_UYE_HAREKET HH WHERE HH.T_APARTID = :APARTID AND HH.T_TUR = 0"
    " AND HH.T_TUR_DETAY IN (3, 6, 7) AND HH.T_TUR_DETAY_SIRA = %1.T_ID");

} // namespace

QList<InvoiceStore::Installation> InvoiceStore::activeInstallations(const QSqlDatabase &db, int apartId, int kind)
{
    // Location 0 gets a fixed label. Any other location is a block id, looked up in the same
    // building's block table to give the block name followed by " Blok". Rows come sorted by
    // location, then kind, then number.
    SqlQuery q(db, QStringLiteral(
                       "SELECT T.T_TESISAT_NEREDE, T.T_TESISAT_TUR,"
                       "       CASE WHEN T.T_TESISAT_NEREDE = 0 THEN 'Pelkoran Genel' ELSE"
                       "         (SELECT CONCAT(B.T_BLOKADI, ' Blok') FROM A_TANIM_BLOK B WHERE B.T_APARTID = T.T_APARTID"
                       "             AND B.T_BLOKID = T.T_TESISAT_NEREDE) END AS NERENIN_TESISATI,"
                       "       T.T_TESISAT_NO AS TESISAT_NO"
                       "  FROM A_TESISAT T"
                       " WHERE T.T_APARTID = :APARTID AND T.T_TESISAT_TUR = :TUR AND T.T_AKTIF = 1"
                       " ORDER BY T.T_TESISAT_NEREDE, T.T_TESISAT_TUR, T.T_TESISAT_NO"));
    q.bind(kApart, apartId).bind(QStringLiteral("TUR"), kind).exec();
    QList<Installation> rows;
    while (q.next()) {
        // The kind is read back as a number and turned into its display text here, not in SQL.
        const int k = q.value(1).toInt();
        rows.append({q.value(0).toInt(), k, q.value(2).toString(), InstallationKind::text(k), q.value(3).toString()});
    }
    return rows;
}

QList<InvoiceStore::Recent> InvoiceStore::recentInvoices(const QSqlDatabase &db, int apartId, const QString &installation)
{
    // The newest invoice by id of the installation and kind gives the next first index.
    const QString newest = QStringLiteral("SELECT MAX(FA.T_ID) FROM A_FATURA FA WHERE FA.T_APARTID = A.T_APARTID"
                                          " AND FA.T_TESISATNO = A.T_TESISATNO AND FA.T_FATURA_TUR = A.T_FATURA_TUR");
    // The first %1 becomes the shares test on alias A, whose :APARTID is the same placeholder the
    // outer WHERE uses. The second is the newest-invoice subquery, correlated on A's building,
    // installation and kind, so SONENDEKS is that newest invoice's last index, and that invoice
    // may be A itself.
    SqlQuery q(db, QStringLiteral(
                       "SELECT A.T_FATURA_NO, A.T_FATURA_TAR, A.T_FATURA_TUTAR, A.T_ODENDIMI, H.T_TUTAR, A.T_ID AS FATID,"
                       "       EXISTS (%1) AS BOLUSTUR,"
                       "       (SELECT AA.T_FATURA_SONENDEKS FROM A_FATURA AA WHERE AA.T_ID = (%2)) AS SONENDEKS"
                       "  FROM A_FATURA A"
                       "  LEFT JOIN A_APART_HAREKET H ON H.T_APARTID = A.T_APARTID AND A.T_ODENDIMI = 1"
                       "        AND H.T_HAREKETID = A.T_ODENDIMI_HAREKETID"
                       " WHERE A.T_APARTID = :APARTID AND A.T_TESISATNO = :TESISATNO"
                       "   AND A.T_FATURA_TAR >= DATE_SUB(CURDATE(), INTERVAL :GUN DAY)"
                       " ORDER BY A.T_FATURA_TAR DESC, A.T_ID DESC")
                       .arg(kSharesOf.arg(QStringLiteral("A")), newest));
    // The window counts back from the server's CURDATE, not the client's clock. Invoices with the
    // same date are ordered by id, newest first.
    q.bind(kApart, apartId).bind(kInstallation, installation).bind(QStringLiteral("GUN"), InvoiceRules::RecentDays).exec();
    QList<Recent> rows;
    while (q.next()) {
        Recent r;
        r.serial = q.text(QStringLiteral("T_FATURA_NO"));
        r.date = q.date(QStringLiteral("T_FATURA_TAR"));
        r.amount = q.money(QStringLiteral("T_FATURA_TUTAR"));
        r.paid = q.toInt(QStringLiteral("T_ODENDIMI")) != 0;
        // The expense row is joined only when the invoice is flagged paid and points at a
        // movement, so T_TUTAR is null for unpaid invoices and paidAmount stays empty.
        const QVariant paidAmount = q.value(QStringLiteral("T_TUTAR"));
        if (!paidAmount.isNull())
            r.paidAmount = Money::fromVariant(paidAmount);
        r.id = q.toInt(QStringLiteral("FATID"));
        r.shared = q.toInt(QStringLiteral("BOLUSTUR")) != 0;
        r.lastIndex = q.toInt(QStringLiteral("SONENDEKS"));
        rows.append(r);
    }
    return rows;
}

std::optional<InvoiceStore::ForDeletion> InvoiceStore::forDeletion(const QSqlDatabase &db, int apartId,
                                                                   const QString &installation, const QString &serial, int id)
{
    SqlQuery q(db, QStringLiteral("SELECT A.T_ODENDIMI, EXISTS (%1) AS BOLUSTURULDUMU, A.T_FATURA_TAR, A.T_FATURA_TUTAR"
                                  "  FROM A_FATURA A"
                                  " WHERE A.T_APARTID = :APARTID AND A.T_TESISATNO = :TESISATNO"
                                  "   AND A.T_FATURA_NO = :FATURANO AND A.T_ID = :FATURA")
                       .arg(kSharesOf.arg(QStringLiteral("A"))));
    q.bind(kApart, apartId)
        .bind(kInstallation, installation)
        .bind(QStringLiteral("FATURANO"), serial)
        .bind(QStringLiteral("FATURA"), id)
        .exec();
    // The serial and the id must both match the same row of that installation; a mismatch reads as
    // a missing invoice.
    if (!q.next())
        return std::nullopt;
    // Paid means the flag is exactly 1, while shared is any non-zero EXISTS result.
    return ForDeletion{q.toInt(QStringLiteral("T_ODENDIMI")) == 1, q.toInt(QStringLiteral("BOLUSTURULDUMU")) != 0,
                       q.date(QStringLiteral("T_FATURA_TAR")), q.money(QStringLiteral("T_FATURA_TUTAR"))};
}

int InvoiceStore::save(const QSqlDatabase &db, const NewInvoice &invoice,
                       const std::function<void(Transaction &, int invoiceId)> &alsoWrite)
{
    return Transaction::run(db, [&](Transaction &tx) -> int {
        // The building's row first, as every other action of the building takes it: the
        // invoice's row moves the building's figures, and its shares then take the row, so
        // taking it last deadlocked with a payment (row, then the invoice, then the figures).
        BuildingIds::lock(tx, invoice.apartId);
        // The id is the table's own counter: taken in no building's transaction, never given twice.
        SqlQuery insert(db, QStringLiteral(
            "INSERT INTO A_FATURA (T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO, T_FATURA_TAR,"
                         " T_FATURA_STAR, T_FATURA_TUTAR, T_FATURA_ILKENDEKS, T_FATURA_SONENDEKS, T_FATURA_TUKETIM, T_ODENDIMI,"
                         " T_YONETICI, T_KAPICI, T_CREATE_USERID)"
                         " VALUES (:APARTID, :TESISATNO, :FTUR, :FNO, :FTAR, :FSKTAR, :FTUTAR, :FILKEND, :FSONEND,"
                         " :FTUKETIM, :ODENDIMI, :YON, :KAP, :USER)"));
        insert.bind(kApart, invoice.apartId)
            .bind(kInstallation, invoice.installation)
            .bind(QStringLiteral("FTUR"), invoice.kind)
            .bind(QStringLiteral("FNO"), invoice.serial)
            .bind(QStringLiteral("FTAR"), invoice.date)
            .bind(QStringLiteral("FSKTAR"), invoice.due)
            .bind(QStringLiteral("FTUTAR"), invoice.amount)
            .bind(QStringLiteral("FILKEND"), invoice.firstIndex)
            .bind(QStringLiteral("FSONEND"), invoice.lastIndex)
            .bind(QStringLiteral("FTUKETIM"), invoice.consumption)
            .bind(QStringLiteral("ODENDIMI"), QVariant(0))
            .bind(QStringLiteral("YON"), invoice.managerPaysGas ? 1 : 0)
            .bind(QStringLiteral("KAP"), invoice.doormanPaysGas ? 1 : 0)
            .bind(QStringLiteral("USER"), invoice.userId)
            .exec();
        // The id is read before alsoWrite runs, so the shares can reference the new invoice row.
        const int id = insert.insertedId();
        // With an empty alsoWrite the invoice is saved alone. Otherwise commit is reached only
        // after alsoWrite returns, so a throw from it leaves the transaction uncommitted.
        if (alsoWrite)
            alsoWrite(tx, id);
        tx.commit();
        return id;
    });
}
