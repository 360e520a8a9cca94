// Times the residents screen's unit overview on the big building of a generated database
// (scripts/generate-data): the store's statement with its rows read, and the screen's whole
// reload (statement, model, grid, the first unit's former members) painted once, each read
// against a bare indexed read of the same units in the same run. The three are run in turn,
// round after round, so load on the machine falls on all of them alike. The overview is
// checked against the tables before any timing. Not a test: see bench/README.md.

#include "ui/AppContext.h"
#include "ui/Ui.h"
#include "db/Config.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "definitions/FrmUyeGirisi.h"
#include "definitions/ResidentStore.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

const QString kApart = QStringLiteral("APARTID");

// The floor: the building's units by their primary key, every row fetched.
const QString kFloorSql = QStringLiteral(
    "SELECT D.T_SIRA, D.T_BLOKID, D.T_KAPINO, D.T_OTURAN_UYEID FROM A_TANIM_DAIRE D WHERE D.T_APARTID = :APARTID");

[[noreturn]] void die(const QString &text)
{
    std::fprintf(stderr, "bench_residents: %s\n", qUtf8Printable(text));
    std::exit(1);
}

int envInt(const QProcessEnvironment &env, const char *name, int fallback)
{
    if (!env.contains(QLatin1String(name)))
        return fallback;
    bool ok = false;
    const int value = env.value(QLatin1String(name)).toInt(&ok);
    if (!ok || value < 0)
        die(QStringLiteral("%1 bir sayı olmalı").arg(QLatin1String(name)));
    return value;
}

int floorRead(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, kFloorSql);
    q.bind(kApart, apartId).exec();
    int rows = 0;
    while (q.next())
        rows += q.value(0).isValid() ? 1 : 0;
    return rows;
}

// The overview must hold every unit once and every active member of the building's units.
void check(const QSqlDatabase &db, int apartId, const ResidentStore::Overview &o)
{
    const int units = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID"),
                                kApart, apartId).toInt();
    const int active = sqlScalar(db, QStringLiteral(
        "SELECT COUNT(*) FROM A_UYE U JOIN A_TANIM_DAIRE D ON D.T_APARTID = U.T_APARTID AND D.T_SIRA = U.T_DAIREID"
        " AND D.T_BLOKID = U.T_BLOKID WHERE U.T_APARTID = :APARTID AND U.T_AKTIF = 1"), kApart, apartId).toInt();
    int unitRows = 0, occupied = 0;
    for (const auto &u : o.rows) {
        unitRows += u.isUnit() ? 1 : 0;
        occupied += u.occupied() ? 1 : 0;
    }
    if (o.unitCount != units || unitRows != units || occupied != active)
        die(QStringLiteral("Bina %1: genel bakış %2 birim satırı, %3 üye; tablolarda %4 birim, %5 etkin üye.")
                .arg(apartId).arg(unitRows).arg(occupied).arg(units).arg(active));
    std::printf("bina %d: %d birim, %d etkin üye, %d boş\n", apartId, units, active, units - active);
}

using bench::Series;
using bench::timed;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto env = QProcessEnvironment::systemEnvironment();

    Database database(QStringLiteral("bench"));
    const AppConfig config = bench::open(database, "bench_residents");
    const QSqlDatabase db = database.handle();
    const int rounds = std::max(1, envInt(env, "PELKORAN_BENCH_ROUNDS", 30));
    const int targetMs = envInt(env, "PELKORAN_BENCH_RESIDENTS_TARGET_MS", 100);

    int apartId = 0;
    try {
        apartId = envInt(env, "PELKORAN_BENCH_BIG_APARTID", 0);
        if (apartId == 0)
            apartId = sqlScalar(db, QStringLiteral("SELECT T_APARTID FROM A_TANIM_DAIRE GROUP BY T_APARTID"
                                                   " ORDER BY COUNT(*) DESC, T_APARTID LIMIT 1")).toInt();
        if (apartId == 0)
            die(QStringLiteral("Veritabanında birimi olan bina yok; önce scripts/generate-data çalıştırın."));
        check(db, apartId, ResidentStore::overview(db, apartId));
    } catch (const DbError &e) {
        die(e.text());
    }
    bench::becomeUser(database, config.db, apartId, "bench_residents");

    bench::FailingUi ui("bench_residents");
    Session session;
    session.pelkoranBilgi.APART_ID = apartId;
    AppContext ctx(database, ui, session);
    TFrmUyeGirisi screen(ctx);
    screen.resize(1280, 800);
    screen.show();
    QApplication::processEvents();
    auto *grid = screen.findChild<QTableView *>(QStringLiteral("Grid_blokdaire"));
    if (!grid || grid->model()->rowCount() == 0)
        die(QStringLiteral("Ekranın listesi boş."));

    Series floor{"taban: birimlerin indeksli okunuşu", {}};
    Series store{"genel bakış sorgusu (ResidentStore)", {}};
    Series fill{"ekranın yenilenişi ve çizimi", {}};
    try {
        for (int round = -3; round < rounds; ++round) { // three warm-up rounds
            const double a = timed([&] { floorRead(db, apartId); });
            const double b = timed([&] { ResidentStore::overview(db, apartId); });
            const double c = timed([&] {
                screen.BtnBlokDaireYenileClick();
                QApplication::processEvents();
                screen.repaint();
            });
            if (round < 0)
                continue;
            floor.ms.push_back(a);
            store.ms.push_back(b);
            fill.ms.push_back(c);
        }
    } catch (const DbError &e) {
        die(e.text());
    }

    std::printf("%d tur, %d satır\n\n", rounds, grid->model()->rowCount());
    std::printf("%s %10s %10s %10s %10s\n", qUtf8Printable(QStringLiteral("ölçüm").leftJustified(40)), "en az ms",
                "ortanca", "ortalama", "x taban");
    for (const Series *s : {&floor, &store, &fill})
        std::printf("%s %10.2f %10.2f %10.2f %10.1f\n", qUtf8Printable(QString::fromUtf8(s->name).leftJustified(40)),
                    s->min(), s->median(), s->mean(), s->median() / floor.median());
    bench::Goals goals("bench_residents");
    goals.below(QStringLiteral("bina %1: birimler, yenilemeden çizime").arg(apartId), fill.median(), targetMs);
    return goals.exitCode();
}
