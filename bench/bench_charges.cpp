// Times posting one month's dues to 1,000 flats of one building of a large generated database
// (scripts/generate-data) three ways in the same run:
//   posting    ChargeStore::post as the charge screen calls it: one transaction, the
//              building's counters under its row lock, batched multi-row inserts, the basket
//              emptied;
//   bare       the floor: one multi-row INSERT of the same 1,000 rows in one transaction;
//   per_row    the naive way: per row read the counter, insert, write the counter back, each
//              statement committed on its own.
//   screen     what the manager waits for: the dues screen with every unit in its basket,
//              the click on "Üyelere Borç Ekle" (confirmed) to the repainted screen, the
//              dashboard's refresh that follows a posting included; against its own floor,
//              one multi-row INSERT of the same rows.
// Every round is undone afterwards (rows deleted, counters restored), untimed. Before any
// timing one posting is checked against the table. Not a test: see bench/README.md.

#include "bench/BenchSupport.h"
#include "bench/ScreenHost.h"
#include "db/SqlQuery.h"
#include "ledger/ChargeRules.h"
#include "ledger/ChargeStore.h"
#include "ledger/FrmAidatFatura.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The program's name, handed to the bench helpers that report, fail, read settings, open the run
// and judge goals, so their output is labelled alike.
const char *const kProgram = "bench_charges";
// Bind name shared by every query here that filters on the building; the SQL text spells it
// :APARTID.
const QString kApart = QStringLiteral("APARTID");

// Never returns, so a check that calls it needs no value or return after it, as in countersOf.
[[noreturn]] void fail(const QString &text) { bench::die(kProgram, text); }

// Reads an integer setting from the environment, falling back to the given default:
// PELKORAN_BENCH_FLATS unset gives 1000.
int envNumber(const char *name, int fallback) { return bench::envNumber(kProgram, name, fallback); }

// The building's two counters from A_PELKORAN_TANIM: the last movement id (T_HAREKETID) and the
// group number (T_AIDAT_HARID), which a posting stamps into T_TUR_DETAY_SIRA and then advances by
// one.
struct Counters {
    int movement = 0;
    int group = 0;
};

// Both counters come from one query; a missing building ends the run instead of yielding zeros
// that undo would later write back.
Counters countersOf(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT T_HAREKETID, T_AIDAT_HARID FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"));
    q.bind(kApart, apartId).exec();
    if (!q.next())
        fail(QStringLiteral("Bina yok: %1").arg(apartId));
    // Column 0 is T_HAREKETID and column 1 is T_AIDAT_HARID, in the SELECT's order.
    return {q.value(0).toInt(), q.value(1).toInt()};
}

// Puts the building back as it was before a round.
void undo(const QSqlDatabase &db, int apartId, const Counters &before)
{
    // Deleting the rows, resetting the group and emptying the basket run together inside takeBack;
    // before.movement is the id boundary handed to undoMovements, while T_AIDAT_HARID is written
    // back here.
    bench::takeBack(db, [&] {
        bench::undoMovements(db, apartId, before.movement);
        SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_AIDAT_HARID = :G WHERE T_ID = :APARTID"))
            .bind(QStringLiteral("G"), before.group)
            .bind(kApart, apartId)
            .exec();
        // Emptied so that the next round's addToBasket, or the screen's add-all, starts from an
        // empty basket whatever the timed step left there.
        ChargeStore::emptyBasket(db, apartId);
    });
}

// One charge shared by every path: 125050 kuruş is 1250.50, the amount the check in main matches
// with T_TUTAR = 1250.50, due ten days after today.
ChargeStore::Charge dues(int userId)
{
    ChargeStore::Charge c;
    c.target = ChargeRules::Target::Residents;
    c.amount = Money::fromKurus(125050);
    c.date = QDate::currentDate();
    c.due = c.date.addDays(10);
    c.period = ChargeRules::periodText(c.date);
    c.description = c.period + QStringLiteral(" Aidatı");
    // Only a default: screenRounds replaces it with the category the screen actually wrote.
    c.category = 1;
    c.userId = userId;
    return c;
}

// The same rows as one multi-row INSERT with the values written into the text.
QString bareInsert(int apartId, const QList<ChargeStore::Flat> &flats, const ChargeStore::Charge &c, int firstId, int group)
{
    QString sql = QStringLiteral("INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
                                 " T_ACIKLAMA, T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_CREATEUSER, T_KATEGORI,"
                                 " T_TUR_DETAY_SIRA) VALUES ");
    // The part after the four per-row values is the same for every row, so it is formatted once;
    // the five-string arg fills %1 to %5, then each int arg fills the lowest marker left: %6 user,
    // %7 category, %8 the group.
    const QString tail = QStringLiteral(", 0, 1, '%1', %2, '%3', '%4', '%5', %6, %7, %8)")
                             .arg(c.description, c.amount.toDecimalText(), c.due.toString(Qt::ISODate),
                                  c.date.toString(Qt::ISODate), c.period)
                             .arg(c.userId)
                             .arg(c.category)
                             .arg(group);
    // Ids run upward from firstId in flat order, e.g. firstId 5001 and 1,000 flats give 5001 to
    // 6000, the range the check in main expects a posting to use.
    for (qsizetype i = 0; i < flats.size(); ++i) {
        // A comma goes before every tuple but the first.
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QStringLiteral("(%1, %2, %3, %4").arg(firstId + int(i)).arg(apartId).arg(flats[i].residentId).arg(flats[i].flatId)
            + tail;
    }
    return sql;
}

// Per row: read the counter, insert, write the counter back; every statement commits alone.
void perRow(const QSqlDatabase &db, int apartId, const QList<ChargeStore::Flat> &flats, const ChargeStore::Charge &c)
{
    // The group is read once; every row carries this value, and the counter is advanced only once,
    // after the loop, as the check in main expects of a posting.
    const int group = sqlScalar(db, QStringLiteral("SELECT T_AIDAT_HARID FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"), kApart, apartId)
                          .toInt();
    // T_HAREKETID + 1 yields the next free id directly; the three queries are built once and
    // rebound for each row.
    SqlQuery read(db, QStringLiteral("SELECT T_HAREKETID + 1 FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"));
    SqlQuery insert(db, QStringLiteral(
        "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_ACIKLAMA, T_TUTAR,"
        " T_SK_TARIH, T_TARIH, T_DONEM, T_CREATEUSER, T_KATEGORI, T_TUR_DETAY_SIRA) VALUES (:HAREKETID, :APARTID, :UYEID,"
        " :DAIREID, 0, 1, :ACIKLAMA, :TUTAR, :SKTARIH, :TARIH, :DONEM, :CREATEUSER, :KATEGORI, :AIDATID)"));
    SqlQuery write(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_HAREKETID = :ID WHERE T_ID = :APARTID"));
    // With no transaction around them, 1,000 flats cost 3,000 statements plus the group's read and
    // write.
    for (const ChargeStore::Flat &f : flats) {
        read.bind(kApart, apartId).exec();
        read.next();
        const int id = read.value(0).toInt();
        insert.bind(QStringLiteral("HAREKETID"), id)
            .bind(kApart, apartId)
            .bind(QStringLiteral("UYEID"), f.residentId)
            .bind(QStringLiteral("DAIREID"), f.flatId)
            .bind(QStringLiteral("ACIKLAMA"), c.description)
            .bind(QStringLiteral("TUTAR"), c.amount)
            .bind(QStringLiteral("SKTARIH"), c.due)
            .bind(QStringLiteral("TARIH"), c.date)
            .bind(QStringLiteral("DONEM"), c.period)
            .bind(QStringLiteral("CREATEUSER"), c.userId)
            .bind(QStringLiteral("KATEGORI"), c.category)
            .bind(QStringLiteral("AIDATID"), group)
            .exec();
        // Writing the id back lets the next read see it, so the counter ends at before.movement
        // plus the row count.
        write.bind(QStringLiteral("ID"), id).bind(kApart, apartId).exec();
    }
    // The group moves on by one, as after a posting.
    SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_AIDAT_HARID = :G WHERE T_ID = :APARTID"))
        .bind(QStringLiteral("G"), group + 1)
        .bind(kApart, apartId)
        .exec();
}

// The dues screen's posting to every unit, click to repaint, interleaved with its floor.

bench::ScreenRounds screenRounds(Database &database, const bench::Building &b, const Counters &before, int rounds)
{
    // A direct handle for the row counts and the floor, next to the screen's own context.
    const QSqlDatabase db = database.handle();
    // Gives the screen a session for the building and its user, and the dashboard it refreshes.
    bench::ScreenHost host(database, b, kProgram);
    TFrmAidatFatura screen(host.ctx);
    // Pointing the screen's refresh hook at the host's dashboard puts that refresh inside the
    // timed click.
    screen.refreshDashboard = [&] { host.dashboard.BtnBilgiClick(); };
    // Painted once here, so the first timed repaint is not also the first paint.
    bench::ScreenHost::show(screen);
    auto *amount = screen.findChild<QLineEdit *>(QStringLiteral("E_AIDATTUTAR"));
    auto *category = screen.findChild<QComboBox *>(QStringLiteral("Combo_Kategori"));
    // The rounds type into these widgets, so a missing one or an empty category list ends the run.
    if (!amount || !category || category->count() == 0)
        fail(QStringLiteral("Aidat ekranında tutar ya da kategori yok."));

    // With the basket empty, flatsOutsideBasket lists every unit; that list sizes the check and
    // fills the floor.
    ChargeStore::emptyBasket(db, b.apartId);
    const QList<ChargeStore::Flat> all = ChargeStore::flatsOutsideBasket(db, b.apartId);
    ChargeStore::Charge charge = dues(b.userId);
    bench::ScreenRounds r;
    // Every unit of the building, not the PELKORAN_BENCH_FLATS count main uses.
    r.rows = all.size();
    // Round -1 runs and is checked like the others, but its times are dropped below.
    for (int round = -1; round < rounds; ++round) { // one warm-up round, checked
        // Filling the basket, typing the amount, choosing the category and handling their events
        // all happen before the timer starts.
        screen.BtnTumunuEkleClick();
        // The same 1250.50 as dues(), written with a decimal comma.
        amount->setText(QStringLiteral("1.250,50"));
        category->setCurrentIndex(0);
        QApplication::processEvents();
        // The timed span is the click, the events it leaves pending, including the dashboard
        // refresh, and one synchronous repaint.
        const double s = bench::timed([&] {
            screen.BtnUyelereBorcEkleClick();
            QApplication::processEvents();
            screen.repaint();
        });
        // Every row above the saved counter is new; a count other than the unit count ends the
        // run.
        const int written = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                                         " AND T_HAREKETID > :A"),
                                      kApart, b.apartId, QStringLiteral("A"), before.movement)
                                .toInt();
        if (written != r.rows)
            fail(QStringLiteral("Ekrandan borçlandırma %1 satır yazdı, %2 bekleniyordu.").arg(written).arg(r.rows));
        // The floor takes the category of the first row the screen wrote, id before.movement + 1,
        // so both sides insert the same values.
        charge.category = sqlScalar(db, QStringLiteral("SELECT T_KATEGORI FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                                       " AND T_HAREKETID = :A"),
                                    kApart, b.apartId, QStringLiteral("A"), before.movement + 1)
                              .toInt();
        // Undone before the floor, so the floor reuses the same ids and group the screen used.
        undo(db, b.apartId, before);
        const QString bare = bareInsert(b.apartId, all, charge, before.movement + 1, before.group);
        const double f = bench::timed([&] { bench::execInTransaction(db, bare, kProgram); });
        // The second undo leaves the building as it was for the next round's click.
        undo(db, b.apartId, before);
        if (round < 0)
            continue;
        r.screen.push_back(s);
        r.floor.push_back(f);
    }
    return r;
}

} // namespace

using bench::median;
using bench::timed;

int main(int argc, char **argv)
{
    // Without a display the window is drawn offscreen, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::WriteRun run(kProgram, 9);
    const AppConfig &config = run.config;
    const QSqlDatabase db = run.database.handle();
    // The number of flats posted to; the building must have at least this many.
    const int flatCount = envNumber("PELKORAN_BENCH_FLATS", 1000);
    const int rounds = run.rounds;
    // Zero rounds skips the per_row path, and its lines and ratio are left out.
    const int perRowRounds = envNumber("PELKORAN_BENCH_PER_ROW_ROUNDS", 2);
    // Only the timed postings use this batch size; the checked posting uses post's default.
    const int rowsPerInsert = envNumber("PELKORAN_BENCH_ROWS_PER_INSERT", ChargeStore::kRowsPerInsert);

    try {
        const int apartId = run.building.apartId;
        const int userId = run.building.userId;
        // Emptied first, so the list (and listMs) covers every unit, none of them already in the
        // basket.
        ChargeStore::emptyBasket(db, apartId);
        QList<ChargeStore::Flat> flats;
        const double listMs = timed([&] { flats = ChargeStore::flatsOutsideBasket(db, apartId); });
        // The building's total unit count, kept before the list is cut to the first flatCount
        // flats.
        const qsizetype unitCount = flats.size();
        flats = flats.mid(0, flatCount);
        if (flats.size() < flatCount)
            fail(QStringLiteral("Bina %1 yalnızca %2 birim içeriyor.").arg(apartId).arg(flats.size()));
        // Read after the basket is emptied and before any posting; every undo returns the building
        // to these values.
        const Counters before = countersOf(db, apartId);
        const ChargeStore::Charge charge = dues(userId);
        std::printf("veritabanı %s, üye hareketi %s; bina %d (%lld birim), %d daireye borç, %d tur\n",
                    qUtf8Printable(config.db.database),
                    qUtf8Printable(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET")).toString()), apartId,
                    static_cast<long long>(unitCount), flatCount, rounds);

        // One posting, checked before anything is timed.
        ChargeStore::addToBasket(db, apartId, flats, {charge.date, charge.period, charge.description});
        const ChargeStore::Posted check = ChargeStore::post(db, apartId, flats, charge);
        // Counts rows in the posting's id range with its group and amount; with before.movement
        // 40000 and 1,000 flats the range is 40001 to 41000.
        const int written = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                                         " AND T_HAREKETID BETWEEN :A AND :B AND T_TUR_DETAY_SIRA = :G AND T_TUTAR = 1250.50"),
                                    kApart, apartId, QStringLiteral("A"), check.firstMovementId, QStringLiteral("B"),
                                    check.firstMovementId + flatCount - 1, QStringLiteral("G"), check.group)
                                .toInt();
        const Counters after = countersOf(db, apartId);
        // Each row is present, ids follow the counter, the counter advanced by flatCount, the old
        // group was used and then raised by one, and no A_UYE_HAREKET_TEMP row is left for the
        // building.
        if (written != flatCount || check.firstMovementId != before.movement + 1 || after.movement != before.movement + flatCount
            || check.group != before.group || after.group != before.group + 1
            || sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET_TEMP WHERE T_APARTID = :APARTID"), kApart, apartId).toInt() != 0)
            fail(QStringLiteral("Borçlandırma denetimi tutmadı: %1 satır").arg(written));
        undo(db, apartId, before);

        // Built once, since every undo restores the counters and the same ids are free in each
        // round.
        const QString bare = bareInsert(apartId, flats, charge, before.movement + 1, before.group);
        std::vector<double> posting, floor, naive;
        // Interleaved, so both see the same server state.
        for (int r = 0; r < rounds; ++r) {
            // Refilled each round, untimed, since the undo empties the basket and post runs
            // against it.
            ChargeStore::addToBasket(db, apartId, flats, {charge.date, charge.period, charge.description});
            posting.push_back(timed([&] { ChargeStore::post(db, apartId, flats, charge, rowsPerInsert); }));
            undo(db, apartId, before);
            floor.push_back(timed([&] { bench::execInTransaction(db, bare, kProgram); }));
            undo(db, apartId, before);
        }
        // The naive path runs after the others, each round undone like theirs.
        for (int r = 0; r < perRowRounds; ++r) {
            naive.push_back(timed([&] { perRow(db, apartId, flats, charge); }));
            undo(db, apartId, before);
        }

        const double p = median(posting), f = median(floor), o = median(naive);
        std::printf("\n%-44s %10s %10s\n", "", "medyan ms", "en az ms");
        std::printf("%-44s %10.1f %10s\n", "daire listesi (tüm birimler)", listMs, "");
        std::printf("%-44s %10.1f %10.1f\n", "posting: ChargeStore::post", p, *std::min_element(posting.begin(), posting.end()));
        std::printf("%-44s %10.1f %10.1f\n", "bare: tek çok satırlı INSERT, tek işlem", f, *std::min_element(floor.begin(), floor.end()));
        if (!naive.empty())
            std::printf("%-44s %10.1f %10.1f\n", "per_row: satır başına oku-ekle-yaz, autocommit", o,
                        *std::min_element(naive.begin(), naive.end()));
        // The screen runs last with its own host, returning to the same saved counters.
        const bench::ScreenRounds screen = screenRounds(run.database, run.building, before, rounds);
        // The ratio is the screen's median over its floor's median.
        const double screenRatio = screen.print(QStringLiteral("screen: %1 birim, tıklamadan çizime").arg(screen.rows), 44);
        bench::Goals goals(kProgram);
        // The posting passes at up to 1.5 times the floor: a 40 ms floor allows 60 ms.
        goals.atMost(QStringLiteral("ChargeStore::post / tek INSERT (%1 daire)").arg(flatCount), p / f, 1.5);
        goals.atMost(QStringLiteral("aidat ekranı, tıklamadan çizime / tek INSERT (%1 birim)").arg(screen.rows), screenRatio, 1.5);
        // Only printed, with no goal attached.
        if (!naive.empty())
            std::printf("  (satır başına yol, bilgi için: borçlandırmanın %.1f katı)\n", o / p);
        return goals.exitCode();
    } catch (const DbError &e) {
        // A failing query anywhere in the run ends it with the database's text.
        fail(e.text());
    }
}
