// Times the late charges of the largest building of a generated database (scripts/generate-data:
// 2,000 units, ten years of movements) in the same run as their floors:
//   compute    LateChargeStore::compute as the screen's "Hesapla" calls it;
//   read       the floor: fetching the same movement columns of the building, nothing done
//              with them;
//   posting    LateChargeStore::post of every account of the preview: the lock, the check
//              against other postings, the counters and the rows, one transaction;
//   bare       the floor: one multi-row INSERT of the same rows in one transaction.
// Every posting round is undone afterwards (rows deleted, counters restored), untimed. The
// building charges 5 % for the run and its settings are put back at the end. Not a test: see
// bench/README.md.

#include "bench/BenchSupport.h"
#include "db/RowStream.h"
#include "db/SqlQuery.h"
#include "ledger/ChargeRules.h"
#include "ledger/LateChargeStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The program's name, handed to the bench helpers that report, fail, open the run, judge goals and
// run the floor's insert.
const char *const kProgram = "bench_latecharge";
const QString kApart = QStringLiteral("APARTID");

// Never returns, so a check that calls it needs no value after it.
[[noreturn]] void fail(const QString &text) { bench::die(kProgram, text); }

// The building's fields in rowOf's column order: T_HAREKETID, T_AIDAT_HARID, T_GECIKME_SAYAC,
// T_FAIZ and T_FAIZORAN.
struct Row {
    int movement = 0, group = 0, postings = 0, charges = 0, rate = 0;
};

// Read as the operator before the run changes the settings, so restore can put the earlier values
// back.
Row rowOf(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT T_HAREKETID, T_AIDAT_HARID, T_GECIKME_SAYAC, T_FAIZ, T_FAIZORAN"
                                  " FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"));
    q.bind(kApart, apartId).exec();
    if (!q.next())
        fail(QStringLiteral("Bina yok: %1").arg(apartId));
    // The fields take the SELECT's order, so changing either means changing both.
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()};
}

// Puts back all four fields and removes the rows above the saved movement id; main calls it once,
// at the end, unlike the per-round undo, which resets two fields.
void restore(const QSqlDatabase &db, int apartId, const Row &r)
{
    bench::takeBack(db, [&] {
        bench::undoMovements(db, apartId, r.movement);
        SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_AIDAT_HARID = :G, T_GECIKME_SAYAC = :S, T_FAIZ = :F,"
                                    " T_FAIZORAN = :O WHERE T_ID = :APARTID"))
            .bind(QStringLiteral("G"), r.group)
            .bind(QStringLiteral("S"), r.postings)
            .bind(QStringLiteral("F"), r.charges)
            .bind(QStringLiteral("O"), r.rate)
            .bind(kApart, apartId)
            .exec();
    });
}

// The floor: the same columns of the same rows fetched and every cell read as a number, past
// QVariant (as compute reads them), nothing else done with them.
qsizetype readFloor(const QSqlDatabase &db, int apartId, const QDate &asOf)
{
    // Each column is a number: a class (1 or 2 from T_TUR, T_TUR_DETAY and T_KATEGORI, else 0),
    // the amount in hundredths, the due day or else the movement's day, and the movement's day.
    SqlQuery q(db, QStringLiteral("SELECT H.T_DAIREID, H.T_UYEID,"
                                  " CASE WHEN H.T_TUR = 1 THEN 1 WHEN H.T_TUR_DETAY = 1 AND H.T_KATEGORI = -1 THEN 2 ELSE 0 END,"
                                  " CAST(H.T_TUTAR * 100 AS SIGNED), TO_DAYS(COALESCE(H.T_SK_TARIH, H.T_TARIH)), TO_DAYS(H.T_TARIH)"
                                  " FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID AND H.T_TARIH <= :GUN"));
    // Only movements dated up to asOf, the same day compute is given.
    q.bind(kApart, apartId).bind(QStringLiteral("GUN"), asOf);
    RowStream rows(q);
    // All six cells are summed and passed to DoNotOptimize, so the reads cannot be skipped.
    qint64 sum = 0;
    while (rows.next())
        for (int c = 0; c < 6; ++c)
            sum += rows.integer(c);
    benchmark::DoNotOptimize(sum);
    // The row count, printed as the building's movements.
    return rows.size();
}

QString bareInsert(int apartId, const QList<LateChargeStore::Account> &rows, const QDate &asOf, int firstId, int group,
                   int userId, int category)
{
    QString sql = QStringLiteral("INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
                                 " T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_CREATEUSER, T_KATEGORI,"
                                 " T_TUR_DETAY_SIRA) VALUES ");
    // Shared by every row: due ten days after asOf, the date, its period, the user, the category
    // and the group in T_TUR_DETAY_SIRA.
    const QString tail = QStringLiteral(", '%1', '%2', '%3', %4, %5, %6)")
                             .arg(asOf.addDays(10).toString(Qt::ISODate), asOf.toString(Qt::ISODate),
                                  ChargeRules::periodText(asOf))
                             .arg(userId)
                             .arg(category)
                             .arg(group);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        // Unlike the dues floor, the description and the amount sit in the per-row part; the
        // two-string arg fills %5 and %6 together.
        sql += QStringLiteral("(%1, %2, %3, %4, 0, 1, '%5', %6")
                   .arg(firstId + int(i))
                   .arg(apartId)
                   .arg(rows[i].memberId)
                   .arg(rows[i].flatId)
                   .arg(LateChargeStore::description(asOf), rows[i].charge.toDecimalText())
            + tail;
    }
    return sql;
}

} // namespace

using bench::median;
using bench::timed;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Row before;
    // The hook runs as the operator: it saves the settings first, then sets T_FAIZ to 1 and
    // T_FAIZORAN to 5, so the last step can restore what was there before.
    bench::WriteRun run(kProgram, 7, [&](const QSqlDatabase &operatorDb, const bench::Building &b) {
        before = rowOf(operatorDb, b.apartId);
        SqlQuery(operatorDb, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_FAIZ = 1, T_FAIZORAN = 5 WHERE T_ID = :APARTID"))
            .bind(kApart, b.apartId)
            .exec();
    });
    const AppConfig &config = run.config;
    const int rounds = run.rounds;
    const bench::Building &building = run.building;

    try {
        const int apartId = building.apartId;
        const QSqlDatabase db = run.database.handle();
        const QDate asOf = QDate::currentDate();

        std::vector<double> compute, read, posting, bare;
        LateChargeStore::Preview preview;
        qsizetype movements = 0;
        // Interleaved; the last round's preview and movement count are kept for posting and
        // printing.
        for (int r = 0; r < rounds; ++r) {
            compute.push_back(timed([&] { preview = LateChargeStore::compute(db, apartId, asOf); }));
            read.push_back(timed([&] { movements = readFloor(db, apartId, asOf); }));
        }
        QList<LateChargeStore::AccountKey> all;
        Money total;
        // Every account of the preview is posted, and total is what the posted rows must add up
        // to.
        for (const LateChargeStore::Account &a : preview.accounts) {
            all.append({a.flatId, a.memberId});
            total += a.charge;
        }
        std::printf("veritabanı %s; bina %d: %lld hareket, %lld hesaba %s TL tazminat, %d tur\n",
                    qUtf8Printable(config.db.database), apartId, static_cast<long long>(movements),
                    static_cast<long long>(all.size()), qUtf8Printable(total.toDecimalText()), rounds);
        if (all.isEmpty())
            fail(QStringLiteral("Hesaplanacak tazminat yok."));

        // One posting, checked before any posting is timed.
        const LateChargeStore::Posted check = LateChargeStore::post(db, apartId, preview, all, building.userId);
        // Counts rows above the saved counter dated asOf, the rows the checked posting wrote.
        const int written = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                                         " AND T_HAREKETID > :A AND T_TARIH = :T"),
                                      kApart, apartId, QStringLiteral("A"), before.movement, QStringLiteral("T"), asOf)
                                .toInt();
        // The floor reuses the category of the first posted row, so both sides insert the same
        // values.
        const int category = sqlScalar(db, QStringLiteral("SELECT T_KATEGORI FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                                          " AND T_HAREKETID = :A"),
                                       kApart, apartId, QStringLiteral("A"), check.firstMovementId)
                                 .toInt();
        // The posting must report one row for each account, write that many, and total what the
        // preview added up to.
        if (check.rows != all.size() || written != all.size() || check.total != total)
            fail(QStringLiteral("İşleme denetimi tutmadı: %1 satır").arg(written));
        // Removes the rows and resets the group and T_GECIKME_SAYAC to the preview's count, so
        // each round posts the same preview against the same state; T_FAIZ and T_FAIZORAN keep the
        // run's values until restore.
        auto undo = [&] {
            bench::takeBack(db, [&] {
                bench::undoMovements(db, apartId, before.movement);
                SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_AIDAT_HARID = :G, T_GECIKME_SAYAC = :S WHERE T_ID = :APARTID"))
                    .bind(QStringLiteral("G"), before.group)
                    .bind(QStringLiteral("S"), preview.postings)
                    .bind(kApart, apartId)
                    .exec();
            });
        };
        undo();
        // Built once, from the saved counters that each undo brings back.
        const QString sql = bareInsert(apartId, preview.accounts, asOf, before.movement + 1, before.group, building.userId, category);
        for (int r = 0; r < rounds; ++r) {
            posting.push_back(timed([&] { LateChargeStore::post(db, apartId, preview, all, building.userId); }));
            undo();
            bare.push_back(timed([&] { bench::execInTransaction(db, sql, kProgram); }));
            undo();
        }

        const double c = median(compute), f = median(read), p = median(posting), b = median(bare);
        std::printf("\n%-48s %10s %10s\n", "", "medyan ms", "en az ms");
        std::printf("%-48s %10.1f %10.1f\n", "compute: LateChargeStore::compute", c, bench::fastest(compute));
        std::printf("%-48s %10.1f %10.1f\n", "read: aynı sütunların okunması", f, bench::fastest(read));
        std::printf("%-48s %10.1f %10.1f\n", "posting: LateChargeStore::post", p, bench::fastest(posting));
        std::printf("%-48s %10.1f %10.1f\n", "bare: tek çok satırlı INSERT, tek işlem", b, bench::fastest(bare));
        bench::Goals goals(kProgram);
        // Compute passes at up to 1.2 times the bare read: a 100 ms read allows 120 ms.
        goals.atMost(QStringLiteral("hesaplama / aynı hareketlerin ham okunuşu"), c / f, 1.2);
        goals.atMost(QStringLiteral("işleme / tek çok satırlı INSERT"), p / b, 1.5);
        // The rows and the building's settings go back together, as the operator.
        run.database.close();
        // A fresh connection with config.db, made after the run's own is closed.
        Database admin(QStringLiteral("bench-restore"));
        if (!admin.open(config.db))
            fail(admin.lastError());
        restore(admin.handle(), apartId, before);
        // The exit code is taken after the building is restored, so it also follows a goal that
        // was missed.
        return goals.exitCode();
    } catch (const DbError &e) {
        fail(e.text());
    }
}
