// Times sharing one natural-gas invoice over every unit of the building with the most units
// (the 2,000-unit one of scripts/generate-data) by area, as the invoice screen saves it,
// against a floor measured in the same run:
//   sharing  InvoiceStore::save with the area shares: one transaction holding the invoice id
//            under its lock, the invoice row, the movement ids under the building row's
//            lock and the debts as batched multi-row inserts;
//   bare     one multi-row INSERT of the same debt rows, values in the text, one transaction.
//   screen   what the manager waits for: the invoice screen on the building's electricity
//            installation with equal shares ticked, the click on "Kaydet" to the repainted
//            screen, the dashboard's refresh that follows included; against its own floor,
//            one multi-row INSERT of the rows that click wrote.
// The preview (the area view read and the shares computed) is timed on its own. Every round
// is undone afterwards, untimed. One sharing is checked against the table before any timing.
// Not a test: see bench/README.md.

#include "bench/BenchSupport.h"
#include "bench/ScreenHost.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "invoices/FrmFatura.h"
#include "invoices/InvoiceStore.h"
#include "invoices/ShareRules.h"
#include "invoices/ShareStore.h"
#include "ledger/ChargeRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlDriver>
#include <QSqlField>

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
    bench::takeBack(db, [&] {
        bench::undoMovements(db, apartId, movements);
        SqlQuery(db, QStringLiteral("DELETE FROM A_FATURA WHERE T_APARTID = :APARTID AND T_FATURA_NO = 'BENCH-PAY'"))
            .bind(kApart, apartId)
            .exec();
    });
}

// The rows a round wrote (ids after `movements`), as one multi-row INSERT with the values in
// the text: the floor of what the screen's click wrote.
QString bareCopyOfWritten(const QSqlDatabase &db, int apartId, int movements)
{
    SqlQuery q(db, QStringLiteral("SELECT T_HAREKETID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA, T_ACIKLAMA,"
                                  " T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER FROM A_UYE_HAREKET"
                                  " WHERE T_APARTID = :APARTID AND T_HAREKETID > :A ORDER BY T_HAREKETID"));
    q.bind(kApart, apartId).bind(QStringLiteral("A"), movements).exec();
    QSqlDatabase handle = db;
    QStringList rows;
    while (q.next()) {
        QStringList values{QString::number(apartId)};
        for (int c = 0; c < 13; ++c) {
            QSqlField field(QString(), q.value(c).metaType());
            field.setValue(q.value(c));
            values << handle.driver()->formatValue(field);
        }
        rows << QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO A_UYE_HAREKET (T_APARTID, T_HAREKETID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
                          " T_TUR_DETAY_SIRA, T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER)"
                          " VALUES ") + rows.join(QLatin1Char(','));
}


// The invoice screen's save of an equally shared electricity invoice, click to repaint,
// interleaved with its floor.
bench::ScreenRounds screenRounds(Database &database, const bench::Building &b, int before, int rounds)
{
    const QSqlDatabase db = database.handle();
    bench::ScreenHost host(database, b, kProgram);
    TFrmFatura screen(host.ctx);
    screen.refreshDashboard = [&] { host.dashboard.BtnBilgiClick(); };
    screen.refreshUpcomingPayments = [&] { host.dashboard.BtnYaklasanOdenemeClick(); };
    bench::ScreenHost::show(screen);
    screen.BtnElektirikClick();
    screen.BtnSonAltiAyClick();
    auto *installation = screen.findChild<QLineEdit *>(QStringLiteral("ESTNo"));
    auto *serial = screen.findChild<QLineEdit *>(QStringLiteral("EY_SeriSiraNo"));
    auto *amount = screen.findChild<QLineEdit *>(QStringLiteral("EY_Tutar"));
    auto *equal = screen.findChild<QCheckBox *>(QStringLiteral("CheckEsitBolustur"));
    if (!installation || installation->text().isEmpty() || !serial || !amount || !equal)
        bench::die(kProgram, QStringLiteral("Bina %1'in fatura ekranında etkin elektrik tesisatı yok.").arg(b.apartId));
    const auto undoScreen = [&] {
        bench::takeBack(db, [&] {
            bench::undoMovements(db, b.apartId, before);
            SqlQuery(db, QStringLiteral("DELETE FROM A_FATURA WHERE T_APARTID = :APARTID AND T_FATURA_NO = 'BENCH-EKRAN'"))
                .bind(kApart, b.apartId)
                .exec();
        });
    };
    bench::ScreenRounds r;
    QString bare;
    for (int round = -1; round < rounds; ++round) { // one warm-up round, checked
        serial->setText(QStringLiteral("BENCH-EKRAN"));
        amount->setText(QStringLiteral("45.678,90"));
        equal->setChecked(true);
        QApplication::processEvents();
        const double s = timed([&] {
            screen.BtnYeniFaturaKaydetClick();
            QApplication::processEvents();
            screen.repaint();
        });
        if (round < 0) {
            bare = bareCopyOfWritten(db, b.apartId, before);
            r.rows = bench::movementCounter(db, b.apartId) - before;
            if (r.rows <= 0)
                bench::die(kProgram, QStringLiteral("Fatura ekranı pay yazmadı."));
        }
        undoScreen();
        const double f = timed([&] { bench::execInTransaction(db, bare, kProgram); });
        undoScreen();
        if (round < 0)
            continue;
        r.screen.push_back(s);
        r.floor.push_back(f);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::WriteRun run(kProgram, 9);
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
        const bench::ScreenRounds screen = screenRounds(run.database, run.building, before, rounds);
        std::printf("işlem tekrarı (kilit/çakışma yüzünden, Transaction): %lld\n", static_cast<long long>(Transaction::retriesMade()));
        const double screenRatio = screen.print(QStringLiteral("screen: %1 pay, tıklamadan çizime").arg(screen.rows), 52);
        bench::Goals goals(kProgram);
        goals.atMost(QStringLiteral("InvoiceStore::save, alana göre / tek INSERT"), s / f, 1.5);
        goals.atMost(QStringLiteral("fatura ekranı, eşit paylar, tıklamadan çizime / tek INSERT"), screenRatio, 1.5);
        return goals.exitCode();
    } catch (const DbError &e) {
        bench::die(kProgram, e.text());
    }
}
