// Times sharing one natural-gas invoice over every unit of the building with the most units
// (the 2,000-unit one of scripts/generate-data) by area, as the invoice screen saves it,
// against a floor measured in the same run:
//   sharing  InvoiceStore::save with the area shares: one transaction holding the invoice id
//            under its lock, the invoice row, the movement ids under the building row's
//            lock and the debts as batched multi-row inserts;
//   bare     one multi-row INSERT of the same debt rows, values in the text, one transaction.
// The preview (the area view read and the shares computed) is timed on its own. Every round
// is undone afterwards, untimed. One sharing is checked against the table before any timing.
// Not a test: see bench/README.md.

#include "bench/BenchSupport.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "invoices/InvoiceStore.h"
#include "invoices/ShareRules.h"
#include "invoices/ShareStore.h"
#include "ledger/ChargeRules.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

const char *const kProgram = "bench_sharing";
const QString kApart = QStringLiteral("APARTID");

using bench::median;
using bench::movementCounter;
using bench::timed;

// Puts the building back as it was before a round.
void undo(const QSqlDatabase &db, int apartId, int movements)
{
    bench::undoMovements(db, apartId, movements);
    SqlQuery(db, QStringLiteral("DELETE FROM A_FATURA WHERE T_APARTID = :APARTID AND T_FATURA_NO = 'BENCH-PAY'"))
        .bind(kApart, apartId)
        .exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::WriteRun run(kProgram, 9);
    const QSqlDatabase db = run.database.handle();
    const int rounds = run.rounds;
    try {
        const int apartId = run.building.apartId;
        const int userId = run.building.userId;
        const Money amount = Money::fromKurus(4567890); // 45.678,90
        const QDate today = QDate::currentDate();

        // The preview as ticking the option builds it.
        QList<ShareStore::Debt> debts;
        std::vector<double> previews;
        for (int r = 0; r < 3; ++r) {
            previews.push_back(timed([&] {
                debts.clear();
                for (const ShareStore::AreaRow &row : ShareStore::areaRows(db, apartId, 0))
                    debts.append({row.member.memberId, row.member.flatId, ShareRules::areaShare(amount, row.flat, false).value_or(Money())});
            }));
        }
        const int before = movementCounter(db, apartId);
        std::printf("veritabanı, bina %d: %lld birim, %d tur\n", apartId, static_cast<long long>(debts.size()), rounds);

        InvoiceStore::NewInvoice invoice;
        invoice.apartId = apartId;
        invoice.installation = QStringLiteral("BENCH-GAZ");
        invoice.kind = 4;
        invoice.serial = QStringLiteral("BENCH-PAY");
        invoice.date = today;
        invoice.due = today.addDays(12);
        invoice.amount = amount;
        invoice.userId = userId;
        ShareStore::Posting posting;
        posting.apartId = apartId;
        posting.debtKind = 3;
        posting.description = QStringLiteral("Fatura No: BENCH-PAY");
        posting.date = today;
        posting.due = today.addDays(10);
        posting.period = ChargeRules::periodText(today);
        posting.userId = userId;
        auto share = [&] {
            return InvoiceStore::save(db, invoice, [&](Transaction &tx, int id) {
                ShareStore::Posting p = posting;
                p.invoiceId = id;
                ShareStore::postDebts(tx, p, debts);
            });
        };

        // One sharing, checked before anything is timed.
        const int id = share();
        const QVariant sum = sqlScalar(db, QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(T_TUTAR), '/', MIN(T_HAREKETID))"
                                                          " FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR_DETAY_SIRA = :F"
                                                          " AND T_TUR_DETAY = 3"),
                                       kApart, apartId, QStringLiteral("F"), id);
        Money expected;
        for (const ShareStore::Debt &d : debts)
            expected += d.amount;
        const QString want = QStringLiteral("%1/%2/%3").arg(debts.size()).arg(expected.toDecimalText()).arg(before + 1);
        if (sum.toString() != want || movementCounter(db, apartId) != before + int(debts.size()))
            bench::die(kProgram, QStringLiteral("Paylaştırma denetimi tutmadı: %1, beklenen %2").arg(sum.toString(), want));
        std::printf("denetim: %s (satır/toplam/ilk id), fatura tutarı %s\n", qUtf8Printable(sum.toString()),
                    qUtf8Printable(amount.toDecimalText()));
        undo(db, apartId, before);

        QString bare = QStringLiteral("INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
                                      " T_TUR_DETAY_SIRA, T_ACIKLAMA, T_TUTAR, T_TARIH, T_DONEM, T_CREATEUSER, T_SK_TARIH) VALUES ");
        const QString tail = QStringLiteral(", 0, 3, %1, 'Fatura No: BENCH-PAY', %2, '%3', '%4', %5, '%6')");
        for (qsizetype i = 0; i < debts.size(); ++i) {
            if (i > 0)
                bare += QLatin1Char(',');
            bare += QStringLiteral("(%1, %2, %3, %4").arg(before + 1 + int(i)).arg(apartId).arg(debts[i].memberId).arg(debts[i].flatId)
                + tail.arg(id)
                      .arg(debts[i].amount.toDecimalText(), today.toString(Qt::ISODate), posting.period)
                      .arg(userId)
                      .arg(posting.due.toString(Qt::ISODate));
        }

        std::vector<double> sharing, floor;
        for (int r = 0; r < rounds; ++r) {
            sharing.push_back(timed([&] { share(); }));
            undo(db, apartId, before);
            floor.push_back(timed([&] { bench::execInTransaction(db, bare, kProgram); }));
            undo(db, apartId, before);
        }
        const double s = median(sharing), f = median(floor);
        std::printf("\n%-52s %10s %10s\n", "", "medyan ms", "en az ms");
        std::printf("%-52s %10.1f %10.1f\n", "önizleme: A_M2 okunur, paylar hesaplanır", median(previews),
                    *std::min_element(previews.begin(), previews.end()));
        std::printf("%-52s %10.1f %10.1f\n", "sharing: fatura + borçlar, tek işlem", s, *std::min_element(sharing.begin(), sharing.end()));
        std::printf("%-52s %10.1f %10.1f\n", "bare: tek çok satırlı INSERT, tek işlem", f, *std::min_element(floor.begin(), floor.end()));
        std::printf("\nsharing / bare = %.2f  (hedef <= 1.5)\nsharing        = %.1f ms (hedef < 300 ms)\n", s / f, s);
        const bool met = s < 300 && s / f <= 1.5;
        std::printf("%s\n", met ? "Hedefler tuttu." : "En az bir hedef tutmadı.");
        return 0;
    } catch (const DbError &e) {
        bench::die(kProgram, e.text());
    }
}
