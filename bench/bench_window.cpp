// The program's own main window on the big building of a generated database, signed in as
// the building's user through the sign-in account, as a manager starts it (Fusion style,
// Turkish font, locale and Qt texts, the pop-up Ui):
//   history   the history tab's "Sorgula" over 180 days, click to painted grid, in the real
//             window (its first page), against the bare fetch of the same page (the whole
//             range's bare fetch shown beside them);
//   memory    the program's resident memory after sign-in, after the big histories, with
//             the payments screen open (its account list loaded), after it closed, with the
//             dues screen open, after it closed: the screens are opened by their tiles and
//             shown as the program shows them (modal loop left out: the bench drives them).
// Goals (medians): history under 100 ms and at most twice its floor; memory under 80 MB at
// every point. Needs: PELKORAN_DB_* an operator's connection (makes the building's user
// bench<id>@pelkoran.local with a password for this run and publishes this version),
// PELKORAN_BENCH_DOOR_USER / PELKORAN_BENCH_DOOR_PASSWORD the sign-in account made by
// scripts/db-grant (over TCP: PELKORAN_BENCH_USER_HOST, default 127.0.0.1, PELKORAN_DB_PORT).
// A display: the real one when DISPLAY is set (Xvfb for figures), else offscreen. Not a
// test: see bench/README.md.

#include "app/AppVersion.h"
#include "app/FrmAnaform.h"
#include "app/ScreenLinks.h"
#include "app/history/History.h"
#include "bench/BenchSupport.h"
#include "db/PasswordKey.h"
#include "db/SqlQuery.h"
#include "ui/AppContext.h"
#include "ui/Turkish.h"
#include "ui/notify/QtUi.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const char *const kProgram = "bench_window";

[[noreturn]] void fail(const QString &text) { bench::die(kProgram, text); }

// The pop-ups as the program shows them; a message or a question means the run went wrong.
class BenchUi : public QtUi {
public:
    void message(const QString &caption, const QString &text, Icon) override { fail(caption + QStringLiteral(": ") + text); }
    bool question(const QString &, const QString &text) override { fail(text); }
};

QString env(const char *name) { return QProcessEnvironment::systemEnvironment().value(QLatin1String(name)); }

// The building's first user with a fresh password for this run, keyed at the server's cost.
QString preparePassword(const QSqlDatabase &admin, int apartId, QString *email)
{
    const QString apart = QStringLiteral("APARTID");
    *email = QStringLiteral("bench%1@pelkoran.local").arg(apartId);
    int userId = sqlScalar(admin, QStringLiteral("SELECT NVL(MIN(T_USERID), 0) FROM A_KULLANICILAR WHERE T_KULLANICIKODU = :MAIL"),
                           QStringLiteral("MAIL"), *email)
                     .toInt();
    if (userId == 0) {
        SqlQuery(admin, QStringLiteral("INSERT INTO A_KULLANICILAR (T_APART_ID, T_USERID, T_KULLANICIKODU, T_KULLANICIADI,"
                                       " T_MAILADRES, T_AKTIF, T_CREATETAR, T_TELNO)"
                                       " SELECT :APARTID, NVL(MAX(T_USERID), 0) + 1, :MAIL, 'Bench', :MAIL, 1, NOW(), '(532)000-00-00'"
                                       " FROM A_KULLANICILAR"))
            .bind(apart, apartId)
            .bind(QStringLiteral("MAIL"), *email)
            .exec();
        userId = sqlScalar(admin, QStringLiteral("SELECT T_USERID FROM A_KULLANICILAR WHERE T_KULLANICIKODU = :MAIL"),
                           QStringLiteral("MAIL"), *email)
                     .toInt();
    }
    SqlQuery cost(admin, QStringLiteral("SELECT (SELECT T_DEGER FROM A_SUNUCU_AYAR WHERE T_AD = 'KDF_OPS') OPS,"
                                        " (SELECT T_DEGER FROM A_SUNUCU_AYAR WHERE T_AD = 'KDF_MEM') MEM"));
    cost.exec();
    cost.next();
    const PasswordKey::Cost c{cost.value(0).toInt(), cost.value(1).toInt()};
    if (!PasswordKey::acceptable(c))
        fail(QStringLiteral("Sunucunun anahtar bedeli (KDF_OPS/KDF_MEM) okunamadı; scripts/db-grant çalıştı mı?"));
    const QString password = PasswordKey::newSalt(); // 32 random hex digits
    const QString salt = PasswordKey::newSalt();
    SqlQuery(admin, QStringLiteral("INSERT INTO A_KIMLIK (T_USERID, T_TUZ, T_OPS, T_MEM, T_DOGRULAMA)"
                                   " VALUES (:ID, :TUZ, :OPS, :MEM, SHA2(:ANAHTAR, 256))"
                                   " ON DUPLICATE KEY UPDATE T_TUZ = VALUES(T_TUZ), T_OPS = VALUES(T_OPS),"
                                   " T_MEM = VALUES(T_MEM), T_DOGRULAMA = VALUES(T_DOGRULAMA)"))
        .bind(QStringLiteral("ID"), userId)
        .bind(QStringLiteral("TUZ"), salt)
        .bind(QStringLiteral("OPS"), c.ops)
        .bind(QStringLiteral("MEM"), c.memory)
        .bind(QStringLiteral("ANAHTAR"), PasswordKey::derive(password, salt, c))
        .exec();
    return password;
}

template <typename W>
W *child(QWidget *parent, const char *name)
{
    auto *w = parent->findChild<W *>(QLatin1String(name));
    if (!w)
        fail(QStringLiteral("%1 yok").arg(QLatin1String(name)));
    return w;
}

// A left click pressed and released over the widget, as the mouse gives it.
void click(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct Point {
    QString what;
    double mb;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Q4T-Pelkoran"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    Turkish::useInterfaceFont();
    Turkish::useTurkishLocale();
    Turkish::loadQtTranslations(app);

    const QString doorUser = env("PELKORAN_BENCH_DOOR_USER"), doorPassword = env("PELKORAN_BENCH_DOOR_PASSWORD");
    if (doorUser.isEmpty() || doorPassword.isEmpty())
        fail(QStringLiteral("PELKORAN_BENCH_DOOR_USER ve PELKORAN_BENCH_DOOR_PASSWORD verilmeli: scripts/db-grant'ın "
                            "yaptığı giriş hesabı (bench/README.md, hızlı başlangıç)."));
    const int rounds = std::max(1, bench::envNumber(kProgram, "PELKORAN_BENCH_ROUNDS", 7));

    Database admin(QStringLiteral("bench-operator"));
    const AppConfig config = bench::open(admin, kProgram);
    int apartId = 0;
    QString email, password, oldVersion;
    try {
        apartId = bench::envNumber(kProgram, "PELKORAN_BENCH_BIG_APARTID", 0);
        if (apartId == 0)
            apartId = bench::buildingWithMostUnits(admin.handle());
        if (apartId == 0)
            fail(QStringLiteral("Veritabanında birimi olan bina yok; önce scripts/generate-data çalıştırın."));
        password = preparePassword(admin.handle(), apartId, &email);
        oldVersion = sqlScalar(admin.handle(), QStringLiteral("SELECT T_VERSIYON FROM A_OPTIONS WHERE T_ID = 1")).toString();
        SqlQuery(admin.handle(), QStringLiteral("UPDATE A_OPTIONS SET T_VERSIYON = :V, T_AKTIF = 1 WHERE T_ID = 1"))
            .bind(QStringLiteral("V"), appVersionText())
            .exec();
    } catch (const DbError &e) {
        fail(e.text());
    }

    BenchUi ui;
    Database db;
    Session session;
    AppContext ctx(db, ui, session);
    ctx.config = config;
    ctx.config.db.user = doorUser;
    ctx.config.db.password = doorPassword;
    ctx.config.db.socket.clear();
    const QString host = env("PELKORAN_BENCH_USER_HOST");
    ctx.config.db.host = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
    QTemporaryDir programDir, locks;
    ctx.programDir = programDir.path();
    ctx.instanceLockDir = locks.path();
    ctx.terminate = [] {};
    linkScreens(ctx);

    std::vector<Point> memory;
    const auto weigh = [&](const QString &what) {
        settle();
        memory.push_back({what, bench::residentMb()});
    };
    // A screen opened by its tile: shown as the program shows it, its first list loaded, weighed
    // while open; the program frees it when this returns.
    QString opening;
    ctx.showModal = [&](QDialog *screen) {
        screen->show();
        settle();
        weigh(opening + QStringLiteral(" açıkken"));
        screen->close();
    };

    TFrmAnaform window(ctx);
    if (!window.startedOk())
        fail(QStringLiteral("Programın başka bir kopyası çalışıyor."));
    ui.setParentWidget(&window);
    window.resize(1366, 768);
    window.show();
    settle();
    weigh(QStringLiteral("başlangıç, giriş öncesi"));
    child<QLineEdit>(&window, "EKullaniciKodu")->setText(email);
    child<QLineEdit>(&window, "ESifre")->setText(password);
    opening = QStringLiteral("girişte açılan yardım ekranı"); // a building that has not seen it yet
    window.signInPanel().BtnDevamClick();
    if (!session.signedIn())
        fail(QStringLiteral("Giriş olmadı (%1).").arg(email));
    weigh(QStringLiteral("girişten sonra (pano)"));

    // The history tab, 180 days, as the manager queries it.
    auto *tabs = child<QTabWidget>(&window, "Page");
    QWidget *historyTab = child<QWidget>(&window, "TabHareketSorgulama");
    tabs->setCurrentWidget(historyTab);
    auto *from = child<QDateEdit>(historyTab, "DateBas");
    auto *to = child<QDateEdit>(historyTab, "DateBit");
    const QDate today = QDate::currentDate();
    to->setDate(today);
    from->setDate(today.addDays(-180));
    auto *query = child<QPushButton>(historyTab, "BtnSonHareketler");
    auto *grid = child<QTableView>(historyTab, "GridSonHareketler");
    // The tab reads its first page; the floor reads the same page bare. The whole range's bare
    // fetch is shown beside them.
    const auto *history = historyTab->findChild<History *>(QStringLiteral("History"));
    if (!history)
        fail(QStringLiteral("Geçmiş sekmesi bulunamadı."));
    bench::Series shown{"geçmiş, tıklamadan çizime", {}}, floor{"ham okuma, ilk sayfa", {}}, whole{"ham okuma, tüm aralık", {}};
    qsizetype rows = 0, allRows = 0;
    for (int r = -1; r < rounds; ++r) {
        const double f = bench::timed([&] {
            rows = bench::historyFetchFloor(db.handle(), apartId, today.addDays(-180), today, history->firstPageRows);
        });
        whole.ms.push_back(bench::timed([&] { allRows = bench::historyFetchFloor(db.handle(), apartId, today.addDays(-180), today); }));
        const double s = bench::timed([&] {
            query->click();
            QApplication::processEvents();
            window.repaint();
        });
        if (r == -1)
            weigh(QStringLiteral("ilk büyük geçmişten sonra"));
        if (r < 0)
            continue;
        floor.ms.push_back(f);
        shown.ms.push_back(s);
    }
    weigh(QStringLiteral("%1 geçmiş sorgusundan sonra").arg(rounds + 1));
    const int gridRows = grid->model() ? grid->model()->rowCount() : 0;

    opening = QStringLiteral("ödemeler ekranı");
    click(child<QLabel>(&window, "ImgGelir"));
    weigh(QStringLiteral("ödemeler ekranı kapandıktan sonra"));
    opening = QStringLiteral("aidat ekranı");
    click(child<QLabel>(&window, "ImgAidatExtra"));
    weigh(QStringLiteral("aidat ekranı kapandıktan sonra"));

    std::printf("bina %d, %s olarak; geçmiş %d satır (ham okuma, ilk sayfa %lld, tüm aralık %lld), %d tur\n\n", apartId,
                qUtf8Printable(email), gridRows, static_cast<long long>(rows), static_cast<long long>(allRows), rounds);
    std::printf("%-40s %10s %10s %10s\n", "", "en az ms", "ortanca", "ortalama");
    for (const bench::Series *s : {&whole, &floor, &shown})
        std::printf("%-40s %10.2f %10.2f %10.2f\n", qUtf8Printable(QString::fromUtf8(s->name)), s->min(), s->median(), s->mean());
    std::printf("\nbellek (MB, yerleşik)\n");
    double worst = 0;
    for (const Point &p : memory) {
        std::printf("  %-44s %8.1f\n", qUtf8Printable(p.what), p.mb);
        worst = std::max(worst, p.mb);
    }

    try {
        SqlQuery(admin.handle(), QStringLiteral("UPDATE A_OPTIONS SET T_VERSIYON = :V WHERE T_ID = 1"))
            .bind(QStringLiteral("V"), oldVersion)
            .exec();
    } catch (const DbError &e) {
        fail(e.text());
    }
    bench::Goals goals(kProgram);
    goals.below(QStringLiteral("bina %1: geçmiş, 180 gün, asıl pencerede tıklamadan çizime").arg(apartId), shown.median(), 100);
    goals.atMost(QStringLiteral("… ham okumasına oranı"), shown.median() / floor.median(), 2);
    goals.below(QStringLiteral("bellek, en yüksek ölçüm (büyük geçmiş, ödemeler ve aidat ekranları)"), worst, 80, "MB");
    return goals.exitCode();
}
