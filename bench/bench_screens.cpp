// Times what the manager waits for on the big lists of a generated database
// (scripts/generate-data): from the click to the painted grid (offscreen), beside the store
// alone and the bare fetch, all in one run. Per building (the one with the most units and an
// ordinary one) and per round, in turn so that load falls on all alike:
//   history tab, 180 days, its first page: bare fetch of both halves' newest rows,
//   HistoryStore::movementsPage, the tab's query button to its painted grid;
//   payments screen's account list: the accounts' totals read bare, IncomeStore::accounts, the
//   list's refresh to its painted grid;
//   the residents' unit overview and the dues screen's flats: the units read bare by key, the
//   store, the screen's reload to its painted grid;
//   the SMS page's two lists (debtors, owners for the meeting call): the owing accounts' totals
//   or the units read bare, the store, choosing the message kind to its painted grid;
//   the invoice screen's share previews for the building's electricity installation (equal
//   shares; the readings page, whose tick first copies every flat's last reading into the
//   working table): the units read bare, the store(s), the tick to the painted grid.
// Goals, on the medians: every list of the big building under 100 ms from click to paint, its
// account lists under 50 ms, an ordinary building's under 20 ms, the history at most twice its
// bare fetch. It also reports this program's resident memory around the first big history
// (for comparison only: the program's own window is measured by bench_window). Not a test:
// see bench/README.md.

#include "ui/AppContext.h"
#include "app/history/History.h"
#include "app/history/HistoryStore.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "definitions/FrmUyeGirisi.h"
#include "definitions/ResidentStore.h"
#include "invoices/FrmFatura.h"
#include "invoices/ShareStore.h"
#include "ledger/ChargeStore.h"
#include "ledger/FrmAidatFatura.h"
#include "ledger/IncomePages.h"
#include "ledger/IncomeStore.h"
#include "sms/SmsPage.h"
#include "sms/SmsStore.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char *const kProgram = "bench_screens";

// A floor: the building's rows of one statement fetched bare, every row stepped over.
int fetchAll(const QSqlDatabase &db, const QString &sql, int apartId)
{
    SqlQuery q(db, sql);
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// The owing accounts' totals straight from their table, by its primary key's prefix.
const QString kAccountsFloor = QStringLiteral("SELECT K.T_DAIREID, K.T_UYEID, K.T_BORC, K.T_ODEME FROM A_UYE_BAKIYE K"
                                              " WHERE K.T_APARTID = :APARTID AND K.T_BORC - K.T_ODEME > 0");
// The building's units by their primary key: the floor of the unit lists.
const QString kUnitsFloor = QStringLiteral("SELECT D.T_SIRA, D.T_BLOKID, D.T_KAPINO, D.T_OTURAN_UYEID FROM A_TANIM_DAIRE D"
                                           " WHERE D.T_APARTID = :APARTID");

template <typename W = QTableView>
W *childOf(QWidget *screen, const char *name)
{
    auto *w = screen->findChild<W *>(QLatin1String(name));
    if (!w)
        bench::die(kProgram, QStringLiteral("%1 yok").arg(QLatin1String(name)));
    return w;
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

// One list as the manager opens it: its floor, its store alone, and the screen's handler to
// the painted grid.
struct List {
    const char *title;
    std::function<void()> floor, store, click;
    QWidget *window;
    QTableView *grid;
    std::function<void()> before = nullptr; // untimed, before each click
    bool accountList = false;               // a list of accounts with their balances
    bench::Series floorMs{"taban", {}}, storeMs{"depo (store) tek başına", {}}, screenMs{"tıklamadan çizime", {}};
    int rows = 0;
};

struct Building {
    const char *role;
    int id;
    std::vector<List> lists; // history first, the account list second
    double residentBefore = -1, residentAfterHistory = -1;
};

QWidget *shown(QWidget *window)
{
    window->resize(1280, 720);
    window->show();
    QApplication::processEvents();
    return window;
}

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
    // The program's memory around its first big history, before the other screens are built:
    // as a manager who opens the program and queries the history sees it.
    shown(&tab);
    b.residentBefore = bench::residentMb();
    clickToPaint(&tab, [&] { history.BtnSonHareketlerClick(); });
    b.residentAfterHistory = bench::residentMb();
    MemberPaymentsPage payments(ctx);
    TFrmUyeGirisi residents(ctx);
    TFrmAidatFatura dues(ctx);
    SmsPage sms(ctx);
    // The kind is set as a click sets it (setChecked alone runs no handler), then its handler.
    const auto chooseKind = [&sms](const char *radio) {
        auto *button = sms.findChild<QRadioButton *>(QLatin1String(radio));
        if (!button)
            bench::die(kProgram, QStringLiteral("%1 yok").arg(QLatin1String(radio)));
        button->setChecked(true);
        sms.RadioMesajTuruClick();
    };
    // The invoice screen on the building's electricity installation with an amount typed: its
    // share options are ticked as a click ticks them (the tick's handler runs on toggled);
    // each round unticks first, untimed.
    TFrmFatura invoice(ctx);
    shown(&invoice);
    invoice.BtnElektirikClick();
    invoice.BtnSonAltiAyClick();
    if (childOf<QLineEdit>(&invoice, "ESTNo")->text().isEmpty())
        bench::die(kProgram, QStringLiteral("Bina %1'in etkin elektrik tesisatı yok.").arg(b.id));
    childOf<QLineEdit>(&invoice, "EY_Tutar")->setText(QStringLiteral("12.345,67"));
    QCheckBox *equal = childOf<QCheckBox>(&invoice, "CheckEsitBolustur");
    QCheckBox *readings = childOf<QCheckBox>(&invoice, "CheckIskanBolustur");
    const auto untick = [](QCheckBox *box) {
        return [box] {
            box->setChecked(false);
            QApplication::processEvents();
        };
    };
    const int id = b.id;
    const int userId = session.girisBilgileri.USERID;
    // The store keeps its names between rounds as the screen does.
    HistoryStore::NameCache names;
    b.lists = {
        {"hareket sorgulama, 180 gün (ilk sayfa)", [&] { bench::historyFetchFloor(db, id, from, to, history.firstPageRows); },
         [&] { HistoryStore::movementsPage(db, id, from, to, 0, history.firstPageRows, &names); },
         [&] { history.BtnSonHareketlerClick(); }, shown(&tab),
         childOf(&tab, "GridSonHareketler")},
        {"ödemeler: hesap listesi", [&] { fetchAll(db, kAccountsFloor, id); }, [&] { IncomeStore::accounts(db, id, false, QString()); },
         [&] { payments.BtnUyeListeClick(); }, shown(&payments), childOf(&payments, "DBGridTumUye")},
        {"üye girişi: birimler", [&] { fetchAll(db, kUnitsFloor, id); }, [&] { ResidentStore::overview(db, id); },
         [&] { residents.BtnBlokDaireYenileClick(); }, shown(&residents), childOf(&residents, "Grid_blokdaire")},
        {"aidat: daire listesi", [&] { fetchAll(db, kUnitsFloor, id); }, [&] { ChargeStore::flatsOutsideBasket(db, id); },
         [&] { dues.BtnSolClick(); }, shown(&dues), childOf(&dues, "DBGridTumUye")},
        {"sms: borçlular", [&] { fetchAll(db, kAccountsFloor, id); }, [&] { SmsStore::debtRecipients(db, id); },
         [&] { chooseKind("RadioMesajTuruBorc"); }, shown(&sms), childOf(&sms, "DBGridSmsUyeListesi")},
        {"sms: toplantı, mülk sahipleri", [&] { fetchAll(db, kUnitsFloor, id); }, [&] { SmsStore::meetingRecipients(db, id); },
         [&] { chooseKind("RadioMesajTuruToplanti"); }, shown(&sms), childOf(&sms, "DBGridSmsUyeListesi")},
        {"fatura: eşit paylaşım önizlemesi", [&] { fetchAll(db, kUnitsFloor, id); }, [&] { ShareStore::areaRows(db, id, 0); },
         [&] { equal->setChecked(true); }, &invoice, childOf(&invoice, "DBSimulasyon"), untick(equal)},
        {"fatura: endeks sayfası", [&] { fetchAll(db, kUnitsFloor, id); },
         [&] {
             ShareStore::prepareReadings(db, id, 1, 0, userId);
             ShareStore::readings(db, id);
         },
         [&] { readings->setChecked(true); }, &invoice, childOf(&invoice, "DBGridIskan"), untick(readings)},
    };

    for (List &list : b.lists)
        list.accountList = list.title == std::string("ödemeler: hesap listesi") || list.title == std::string("sms: borçlular");

    for (int round = -2; round < rounds; ++round) { // two warm-up rounds
        for (List &list : b.lists) {
            const double f = bench::timed(list.floor);
            const double s = bench::timed(list.store);
            if (list.before)
                list.before();
            const double c = clickToPaint(list.window, list.click);
            // Counted as the click left the grid: the SMS page's two lists share one grid.
            list.rows = list.grid->model() ? list.grid->model()->rowCount() : 0;
            if (round < 0)
                continue;
            list.floorMs.ms.push_back(f);
            list.storeMs.ms.push_back(s);
            list.screenMs.ms.push_back(c);
        }
    }
    for (List &list : b.lists) {
        // The screens and what the steps refer to end with this function.
        list.floor = list.store = list.click = list.before = nullptr;
        list.window = nullptr;
        list.grid = nullptr;
    }
}

void print(const List &list)
{
    std::printf("  %s, %d satır\n", list.title, list.rows);
    for (const bench::Series *s : {&list.floorMs, &list.storeMs, &list.screenMs})
        std::printf("    %s %9.2f %9.2f %9.2f %8.2f\n", qUtf8Printable(QString::fromUtf8(s->name).leftJustified(26)),
                    s->min(), s->median(), s->mean(), s->median() / list.floorMs.median());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database database(QStringLiteral("bench"));
    const AppConfig config = bench::open(database, kProgram);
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
        buildings.push_back({"büyük", big, {}});
        if (ordinary != 0)
            buildings.push_back({"sıradan", ordinary, {}});
        for (Building &b : buildings) {
            // With PELKORAN_BENCH_AS_USER=1, as the building's own identity through its views.
            bench::becomeUser(database, config.db, b.id, kProgram);
            run(database, b, rounds);
        }
    } catch (const DbError &e) {
        bench::die(kProgram, e.text());
    }

    std::printf("%d tur; ms: en az, ortanca, ortalama, x taban (ortanca)\n", rounds);
    for (const Building &b : buildings) {
        std::printf("\nbina %d (%s)\n", b.id, b.role);
        for (const List &list : b.lists)
            print(list);
    }
    const Building &big = buildings.front();
    std::printf("\nbellek (yalnız bu programda, geçmiş sekmesiyle; asıl pencerenin belleği bench_window'da): "
                "ilk büyük geçmişten önce %.1f MB, sonra %.1f MB\n",
                big.residentBefore, big.residentAfterHistory);
    bench::Goals goals(kProgram);
    for (const Building &b : buildings) {
        const QString who = QStringLiteral("bina %1 (%2)").arg(b.id).arg(QString::fromUtf8(b.role));
        const bool isBig = &b == &big;
        for (const List &list : b.lists)
            goals.below(who + QStringLiteral(": %1, tıklamadan çizime").arg(QString::fromUtf8(list.title)), list.screenMs.median(),
                        isBig ? 100 : 20);
        // The account lists read the totals the server keeps: held to half the list goal.
        for (const List &list : b.lists)
            if (list.accountList)
                goals.below(who + QStringLiteral(": %1 (hesap listesi)").arg(QString::fromUtf8(list.title)),
                            list.screenMs.median(), isBig ? 50 : 20);
        // Against its bare fetch where the rows are many; a small building's few rows cost
        // less to fetch than the grid to paint, and its goal is the time above.
        const List &history = b.lists[0];
        if (isBig)
            goals.atMost(who + QStringLiteral(": geçmiş / ham okuması"), history.screenMs.median() / history.floorMs.median(), 2);
    }
    return goals.exitCode();
}
