// Times what the manager waits for on the big lists of a generated database
// (scripts/generate-data): from the click to the painted grid (offscreen), beside the store
// alone and the bare fetch, all in one run. Per building (the one with the most units and an
// ordinary one) and per round, in turn so that load falls on all alike:
//   history tab, 180 days: bare fetch of both halves, HistoryStore::movements, the tab's query
//   button to its painted grid;
//   payments screen's account list: the accounts' totals read bare, IncomeStore::accounts, the
//   list's refresh to its painted grid.
// It also reports the program's resident memory after the big history. Not a test: see
// bench/README.md.

#include "ui/AppContext.h"
#include "app/history/History.h"
#include "app/history/HistoryStore.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "ledger/FrmGelir.h"
#include "ledger/IncomeStore.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QTableView>

#include <cstdio>
#include <vector>

namespace {

const char *const kProgram = "bench_screens";

// The owing accounts' totals straight from their table, by its primary key's prefix.
int accountsFloor(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT K.T_DAIREID, K.T_UYEID, K.T_BORC, K.T_ODEME FROM A_UYE_BAKIYE K"
                                  " WHERE K.T_APARTID = :APARTID AND K.T_BORC - K.T_ODEME > 0"));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

QTableView *gridOf(QWidget *screen, const char *name)
{
    auto *grid = screen->findChild<QTableView *>(QLatin1String(name));
    if (!grid)
        bench::die(kProgram, QStringLiteral("%1 yok").arg(QLatin1String(name)));
    return grid;
}

// What the manager sees: the click's work, the events it leaves behind, one paint.
template <typename Click>
double clickToPaint(QWidget *window, Click &&click)
{
    return bench::timed([&] {
        click();
        QApplication::processEvents();
        window->repaint();
    });
}

struct Result {
    bench::Series floor, store, screen;
    int rows = 0;
};

struct Building {
    const char *role;
    int id;
    Result history{{"ham okuma", {}}, {"HistoryStore", {}}, {"tıklamadan çizime", {}}};
    Result accounts{{"taban: hesap toplamları", {}}, {"IncomeStore::accounts", {}}, {"tıklamadan çizime", {}}};
    double residentBefore = -1, residentAfterHistory = -1;
};

void run(Database &database, Building &b, int rounds)
{
    const QSqlDatabase db = database.handle();
    bench::FailingUi ui(kProgram);
    Session session;
    session.pelkoranBilgi.APART_ID = b.id;
    SqlQuery colours(db, QStringLiteral("SELECT T_GELIRRENK, T_GIDERRENK FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"));
    colours.bind(QStringLiteral("APARTID"), b.id).exec();
    if (colours.next()) {
        session.pelkoranBilgi.APART_GELIRRENK = colours.value(0).toString();
        session.pelkoranBilgi.APART_GIDERRENK = colours.value(1).toString();
    }
    AppContext ctx(database, ui, session);

    const QDate to = QDate::currentDate(), from = to.addDays(-180);
    QWidget tab;
    History history(ctx, &tab);
    history.dateBas()->setDate(from);
    history.dateBit()->setDate(to);
    tab.resize(1280, 720);
    tab.show();
    QTableView *historyGrid = gridOf(&tab, "GridSonHareketler");

    TFrmGelir payments(ctx);
    payments.resize(1280, 720);
    payments.show();
    QApplication::processEvents();
    QTableView *accountGrid = gridOf(&payments, "DBGridTumUye");

    b.residentBefore = bench::residentMb();
    for (int round = -2; round < rounds; ++round) { // two warm-up rounds
        const double f = bench::timed([&] { bench::historyFetchFloor(db, b.id, from, to); });
        const double s = bench::timed([&] { HistoryStore::movements(db, b.id, from, to); });
        const double c = clickToPaint(&tab, [&] { history.BtnSonHareketlerClick(); });
        if (round == -2)
            b.residentAfterHistory = bench::residentMb();
        const double af = bench::timed([&] { accountsFloor(db, b.id); });
        const double as = bench::timed([&] { IncomeStore::accounts(db, b.id, false, QString()); });
        const double ac = clickToPaint(&payments, [&] { payments.BtnUyeListeClick(); });
        if (round < 0)
            continue;
        b.history.floor.ms.push_back(f);
        b.history.store.ms.push_back(s);
        b.history.screen.ms.push_back(c);
        b.accounts.floor.ms.push_back(af);
        b.accounts.store.ms.push_back(as);
        b.accounts.screen.ms.push_back(ac);
    }
    b.history.rows = historyGrid->model() ? historyGrid->model()->rowCount() : 0;
    b.accounts.rows = accountGrid->model()->rowCount();
}

void print(const char *list, const Result &r)
{
    std::printf("  %s, %d satır\n", list, r.rows);
    for (const bench::Series *s : {&r.floor, &r.store, &r.screen})
        std::printf("    %-28s %9.2f %9.2f %9.2f %8.2f\n", s->name, s->min(), s->median(), s->mean(),
                    s->median() / r.floor.median());
}

bool goal(bool met, const QString &text)
{
    std::printf("  [%s] %s\n", met ? "tamam" : "AŞILDI", qUtf8Printable(text));
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database database(QStringLiteral("bench"));
    bench::open(database, kProgram);
    const int rounds = std::max(1, bench::envNumber(kProgram, "PELKORAN_BENCH_ROUNDS", 10));

    std::vector<Building> buildings;
    try {
        int big = bench::envNumber(kProgram, "PELKORAN_BENCH_BIG_APARTID", 0);
        if (big == 0)
            big = bench::buildingWithMostUnits(database.handle());
        int ordinary = bench::envNumber(kProgram, "PELKORAN_BENCH_APARTID", 0);
        if (ordinary == 0)
            ordinary = sqlScalar(database.handle(), QStringLiteral("SELECT NVL(MIN(T_APARTID), 0) FROM A_TANIM_DAIRE"
                                                                   " WHERE T_APARTID <> :APARTID"),
                                 QStringLiteral("APARTID"), big)
                           .toInt();
        if (big == 0)
            bench::die(kProgram, QStringLiteral("Veritabanında birimi olan bina yok; önce scripts/generate-data çalıştırın."));
        buildings.push_back({"büyük", big});
        if (ordinary != 0)
            buildings.push_back({"sıradan", ordinary});
        for (Building &b : buildings)
            run(database, b, rounds);
    } catch (const DbError &e) {
        bench::die(kProgram, e.text());
    }

    std::printf("%d tur; ms: en az, ortanca, ortalama, x taban (ortanca)\n", rounds);
    for (const Building &b : buildings) {
        std::printf("\nbina %d (%s)\n", b.id, b.role);
        print("hareket sorgulama, 180 gün", b.history);
        print("ödemeler: hesap listesi", b.accounts);
    }
    const Building &big = buildings.front();
    std::printf("\nbellek: ilk büyük geçmişten önce %.1f MB, sonra %.1f MB\n\nhedefler\n", big.residentBefore,
                big.residentAfterHistory);
    bool met = true;
    const double history = big.history.screen.median(), floor = big.history.floor.median();
    met &= goal(history < 100, QStringLiteral("büyük binanın geçmişi tıklamadan çizime %1 ms < 100").arg(history, 0, 'f', 1));
    met &= goal(history <= 2 * floor,
                QStringLiteral("… ham okumanın %1 katı ≤ 2").arg(history / floor, 0, 'f', 2));
    met &= goal(big.accounts.screen.median() < 100,
                QStringLiteral("hesap listesi görüldüğü gibi %1 ms < 100").arg(big.accounts.screen.median(), 0, 'f', 1));
    met &= goal(big.residentAfterHistory < 80,
                QStringLiteral("büyük geçmişten sonra bellek %1 MB < 80").arg(big.residentAfterHistory, 0, 'f', 1));
    if (buildings.size() > 1) {
        const Building &o = buildings.back();
        const double worst = std::max(o.history.screen.median(), o.accounts.screen.median());
        met &= goal(worst < 20, QStringLiteral("sıradan binanın listeleri %1 ms < 20").arg(worst, 0, 'f', 1));
    }
    return met ? 0 : 2;
}
