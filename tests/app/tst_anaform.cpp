// The main window as the program starts it: signed out, machine hooks replaced.
#include "app/AppVersion.h"
#include "app/FrmAnaform.h"
#include "ui/Handler.h"
#include "app/IniFile.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/Ports.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"

#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The main window as the program starts it, online or not, with the vendor's address set.
struct Harness : MainWindowHarness {
    // An empty lockDir keeps the base harness's instance lock folder, so only harnesses given the
    // same folder see each other's lock, as the second-copy case below does; the online flag is
    // set before start() runs, so it decides the first connectivity check, and the vendor address
    // set here is what the signed-out window shows in Label42.
    explicit Harness(TestDatabase &t, bool isOnline = true, const QString &lockDir = QString()) : MainWindowHarness(t)
    {
        online = isOnline;
        if (!lockDir.isEmpty())
            ctx.instanceLockDir = lockDir;
        ctx.config.vendor.email = QStringLiteral("destek@ornek.com.tr");
    }
};

} // namespace

// One TestDatabase serves every slot: it is made once in initTestCase and dropped in
// cleanupTestCase, so rows written by earlier slots stay. Each slot that signs in therefore makes
// a user with an e-mail of its own, often built from the data tag or a flag, so that two rows
// never collide on the same login.
class TestAnaform : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    // Checks the window right after start and before any sign-in: only the sign-in group and the
    // version panel are up, every figure and menu panel is hidden, and the recorded UI calls and
    // the terminate count stay at zero, meaning startup showed no message and did not end the
    // program.
    void startsSignedOut()
    {
        Harness h(*t);
        auto w = h.start();
        QVERIFY(w->startedOk());
        QCOMPARE(w->windowTitle(), QStringLiteral("Q4T- Pelkoran Yönet"));
        // The object name is passed as the failure text, so a failing check names the widget that
        // was wrongly shown or hidden.
        for (const char *visible : {"Plogin", "GroupBox6", "PanelVersiyon"})
            QVERIFY2(child<QWidget>(w.get(), visible)->isVisible(), visible);
        for (const char *hidden : {"PGenelUst", "Panel6", "PMenu", "PSonHareketler", "PYeniKullanici", "BtnDevam", "LblIp", "lblMakineIsmi"})
            QVERIFY2(!child<QWidget>(w.get(), hidden)->isVisible(), hidden);
        QCOMPARE(child<QLabel>(w.get(), "LblVersiyon")->text(), appVersionText());
        auto *vendor = child<QLabel>(w.get(), "Label42");
        QCOMPARE(vendor->text(), QStringLiteral("destek@ornek.com.tr"));
        QVERIFY(!vendor->isEnabled());
        // LblIp is hidden while signed out, yet its text must already be filled, so the address is
        // read at start rather than at sign-in.
        QVERIFY(!child<QLabel>(w.get(), "LblIp")->text().isEmpty());
        QCOMPARE(child<QLabel>(w.get(), "lblMakineIsmi")->text(), h.session.girisBilgileri.PC_NAME);
        // The query range opens thirty days before today and ends today.
        QCOMPARE(child<QDateEdit>(w.get(), "DateBas")->date(), QDate::currentDate().addDays(-30));
        QCOMPARE(child<QDateEdit>(w.get(), "DateBit")->date(), QDate::currentDate());
        auto *page = child<QTabWidget>(w.get(), "Page");
        QCOMPARE(page->count(), 4);
        QCOMPARE(page->tabText(0), QStringLiteral("Yaklaşan Ödemeler"));
        QCOMPARE(page->tabText(1), QStringLiteral("İki Tarih Arası Hareket Sorgulama"));
        QCOMPARE(page->tabText(2), QStringLiteral("Silinen Hareketler"));
        QCOMPARE(page->tabText(3), QStringLiteral("Grafikler"));
        QVERIFY(child<QPushButton>(w.get(), "BtnSifremiUnuttum")->isEnabled());
        QCOMPARE(child<QPushButton>(w.get(), "BtnYeniKullanici")->text(), QStringLiteral("Yeni Kayıt Oluştur"));
        QCOMPARE(child<QLineEdit>(w.get(), "ESifre")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(w.get(), "EKullaniciKodu")->maxLength(), 150);
        QVERIFY(h.ui.calls().isEmpty());
        QCOMPARE(h.terminated, 0);
    }

    // One row per menu tile: the picture and caption object names, the caption text, and the title
    // of the dialog the tile must open.
    void menuTiles_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("screen"); // the caption of the screen the tile opens; empty: none yet
        QTest::newRow("income") << "ImgGelir" << "LGelir" << "Gelir" << "Gelir Ekranı";
        QTest::newRow("expense") << "ImgGider" << "LGider" << "Gider" << "Gider Ekranı";
        QTest::newRow("invoice") << "ImFatura" << "LFatura" << "Fatura Giriş" << "Fatura Giriş Ekranı";
        QTest::newRow("reports") << "ImgRaporlama" << "LRaporlama" << "Raporlama SMS" << "Raporlama Ekranı";
        QTest::newRow("charges") << "ImgAidatExtra" << "LAidatExtra" << "Üye   Borçlandırma" << "Üyelere Aidat veya Ek Ücret Gir";
        QTest::newRow("residents") << "ImgUyeTanimlama" << "LUyeTanimlama" << "Üye İşlemleri" << "Tanımlama Ekranı (Blok/Daire/Üye Girişi-Çıkışı)";
        QTest::newRow("blocks") << "ImgBlokDaireTanimlama" << "LBlokDaireTanimlama" << "Blok Daire İşlemleri" << "Blok ve Daire Tanımlama";
        QTest::newRow("settings") << "ImgAyarlar" << "LAyarlar" << "Sistem Ayarları" << "Pelkoran Genel Ayarları";
    }

    void menuTiles()
    {
        QFETCH(QString, image);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(QString, screen);
        // The tiles are there once a manager has signed in.
        Fixture f(t->handle());
        // The data tag goes into the e-mail, so each row signs in a user of its own in the shared
        // database.
        const QString email = QStringLiteral("karo%1@ornek.com").arg(QTest::currentDataTag());
        f.user(f.building(), email, QStringLiteral("Şifre 1"));
        Harness h(*t);
        QVERIFY2(h.signIn(email, QStringLiteral("Şifre 1")), qPrintable(h.ui.lastMessage().text));
        // Forgets what the sign-in recorded, so the later check for no UI calls covers only the
        // clicks.
        h.ui.clear();
        QStringList opened;
        QList<Qt::WindowStates> states;
        // Replaces the modal show with a recorder, so the screen is not run in a blocking loop and
        // its title and the state it was given are kept.
        h.ctx.showModal = [&](QDialog *d) {
            opened << d->windowTitle();
            states << d->windowState();
        };
        TFrmAnaform *w = h.window.get();
        auto *img = w->findChild<QLabel *>(image);
        auto *lbl = w->findChild<QLabel *>(label);
        QVERIFY(img && lbl);
        QCOMPARE(lbl->text(), caption);
        QCOMPARE(img->size(), QSize(120, 90));
        QCOMPARE(img->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(lbl->cursor().shape(), Qt::PointingHandCursor);
        // The picture is clicked while the main window is normal and the caption after it is
        // maximised, so the expected states NoState then Maximized show the screen takes the main
        // window's state at the moment it opens.
        QTest::mouseClick(img, Qt::LeftButton);
        w->setWindowState(Qt::WindowMaximized);
        QTest::mouseClick(lbl, Qt::LeftButton);
        // A release whose press went to a window since closed is no click.
        QTest::mouseRelease(img, Qt::LeftButton);
        QTest::mouseRelease(lbl, Qt::LeftButton);
        QVERIFY(h.ui.calls().isEmpty());
        if (screen.isEmpty()) {
            // A tile whose screen is not there yet does nothing.
            QVERIFY(opened.isEmpty());
        } else {
            // Picture and caption open the same screen, in the main window's state.
            QCOMPARE(opened, (QStringList{screen, screen}));
            // Two entries for two clicks: each click opened the screen once, and the bare releases
            // above opened nothing.
            QCOMPARE(states, (QList<Qt::WindowStates>{Qt::WindowNoState, Qt::WindowMaximized}));
        }
    }

    // Every tile, the profile and the help are reached by Tab and opened by Enter or Space.
    void menuByKeyboard()
    {
        Fixture f(t->handle());
        f.user(f.building(), QStringLiteral("klavye@ornek.com"), QStringLiteral("Şifre 1"));
        Harness h(*t);
        QVERIFY2(h.signIn(QStringLiteral("klavye@ornek.com"), QStringLiteral("Şifre 1")), qPrintable(h.ui.lastMessage().text));
        h.ui.clear();
        QStringList opened;
        h.ctx.showModal = [&](QDialog *d) { opened << d->windowTitle(); };
        TFrmAnaform *w = h.window.get();
        // Key events only reach widgets of the active window, so the test waits for activation
        // before moving the focus.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->findChild<QWidget *>(QStringLiteral("lblToplamMulkiyet"))->setFocus();
        QStringList walked;
        // Each pass records the focused widget before pressing Tab, so eleven passes list the
        // starting label and the next ten stops of the focus chain.
        for (int i = 0; i < 11; ++i) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            walked << focused->objectName();
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(walked, (QStringList{"lblToplamMulkiyet", "Image1", "LGelir", "LGider", "LFatura", "LRaporlama",
                                      "LAidatExtra", "LUyeTanimlama", "LBlokDaireTanimlama", "LAyarlar",
                                      "LIsletmeProjesi"}));
        // Return, Space and Enter are each tried on a different tile, and Image1 is the one that
        // opens the profile.
        QTest::keyClick(w->findChild<QWidget *>(QStringLiteral("LFatura")), Qt::Key_Return);
        QTest::keyClick(w->findChild<QWidget *>(QStringLiteral("LGider")), Qt::Key_Space);
        QTest::keyClick(w->findChild<QWidget *>(QStringLiteral("Image1")), Qt::Key_Enter);
        QCOMPARE(opened, (QStringList{QStringLiteral("Fatura Giriş Ekranı"), QStringLiteral("Gider Ekranı"),
                                      QStringLiteral("Kullanıcı Profil")}));
        QVERIFY(h.ui.calls().isEmpty());
    }

    // With the server gone, a tile opens nothing and says what to do, once; so does a screen
    // during whose reading the server went away.
    void noScreenOpensWhileTheServerIsDown_data()
    {
        QTest::addColumn<bool>("duringReading");
        QTest::newRow("tile clicked while down") << false;
        QTest::newRow("gone while the screen reads") << true;
    }
    void noScreenOpensWhileTheServerIsDown()
    {
        QFETCH(bool, duringReading);
        Fixture f(t->handle());
        // The flag becomes 0 or 1 in the e-mail, so the two rows make two users.
        const QString email = QStringLiteral("kopuk%1@ornek.com").arg(int(duringReading));
        f.user(f.building(), email, QStringLiteral("Şifre 1"));
        Harness h(*t);
        QVERIFY2(h.signIn(email, QStringLiteral("Şifre 1")), qPrintable(h.ui.lastMessage().text));
        h.ui.clear();
        QStringList opened;
        h.ctx.showModal = [&](QDialog *d) { opened << d->windowTitle(); };
        // The server no longer answers: the open connection is gone and a new one is refused.
        const int gone = closedPort();
        h.ctx.config.db.port = gone;
        h.ctx.identity.settings.port = gone;
        TFrmAnaform *w = h.window.get();
        if (duringReading) {
            // The factory closes the open connection while the screen is being built, so the
            // failure comes while the screen reads, not before openScreen is called.
            w->openScreen(
                [&](QWidget *owner) {
                    h.own.close();
                    return new QDialog(owner);
                },
                TFrmAnaform::WindowStateRule::Copied);
        } else {
            h.own.close();
            QTest::mouseClick(w->findChild<QLabel *>(QStringLiteral("ImgGelir")), Qt::LeftButton);
        }
        QCOMPARE(opened, QStringList());
        // Exactly one message, with the text the window publishes as serverDownText, and no dialog
        // title recorded.
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().text, TFrmAnaform::serverDownText());
    }

    // The remembered e-mail is the user's own: read from and written to the user's
    // configuration folder, never beside the program, where every user of the installation
    // would see it.
    void rememberedEmailIsTheUsersOwn()
    {
        Fixture f(t->handle());
        const QString email = QStringLiteral("kendi@ornek.com");
        f.user(f.building(), email, QStringLiteral("Şifre 1"));
        Harness h(*t);
        // A system.ini beside the program holds another user's e-mail; the field must stay empty,
        // sign-in must write to the user's configuration folder, and this file must keep its
        // value.
        const QString beside = QDir(h.ctx.programDir).filePath(QStringLiteral("system.ini"));
        QVERIFY(IniFile::writeValue(beside, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"),
                                    QStringLiteral("baskasi@ornek.com")));
        QCOMPARE(h.start()->findChild<QLineEdit *>(QStringLiteral("EKullaniciKodu"))->text(), QString());
        QVERIFY2(h.signIn(email, QStringLiteral("Şifre 1")), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(IniFile::readValue(QDir(h.ctx.userConfigDir).filePath(QStringLiteral("system.ini")),
                                    QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")),
                 email);
        QCOMPARE(IniFile::readValue(beside, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")),
                 QStringLiteral("baskasi@ornek.com"));
    }

    // Starting with an e-mail in the user's system.ini and a Kyupdate.exe beside the program fills
    // the e-mail field and deletes that file.
    void rememberedEmailAndLeftoverUpdater()
    {
        Harness h(*t);
        QVERIFY(IniFile::writeValue(QDir(h.ctx.userConfigDir).filePath(QStringLiteral("system.ini")), QStringLiteral("Login"),
                                    QStringLiteral("KullanıcıKodu"), QStringLiteral("yönetici@ornek.com")));
        QFile updater(QDir(h.ctx.programDir).filePath(QStringLiteral("Kyupdate.exe")));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.write("old updater");
        updater.close();

        auto w = h.start();
        QCOMPARE(child<QLineEdit>(w.get(), "EKullaniciKodu")->text(), QStringLiteral("yönetici@ornek.com"));
        QVERIFY(!updater.exists());

        Harness fresh(*t);
        // The comma operator destroys the first window before the fresh harness starts, so two
        // windows are never alive at once; the empty field holds only because the fresh harness
        // does not read the first one's configuration folder.
        auto w2 = (w.reset(), fresh.start());
        QCOMPARE(child<QLineEdit>(w2.get(), "EKullaniciKodu")->text(), QString());
    }

    void keepAliveEndsProgramWhenOffline()
    {
        Harness h(*t);
        auto w = h.start();
        auto *timer = w->findChild<QTimer *>(QStringLiteral("TimPing"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        h.online = false;
        // Nine ticks from the first to the ninth second; the tick is called by hand, so the
        // timer's interval is never waited for.
        for (int second = 1; second < 10; ++second)
            w->connection().TimPingTimer();
        // Probed only every tenth second.
        QVERIFY(h.ui.calls().isEmpty());
        QCOMPARE(h.terminated, 0);
        // The tenth tick probes, finds the machine offline, shows the message once, ends the
        // program once and stops the timer.
        w->connection().TimPingTimer();
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Bilgisayarınızın İnterneti Kesildi. Programdan Güvenli Çıkış Yapılıyor."));
        QCOMPARE(h.terminated, 1);
        QVERIFY(!timer->isActive());
        // The clock label must read as day.month.year hours:minutes:seconds with two-digit fields
        // and a four-digit year.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(child<QLabel>(w.get(), "lblTarihSaat")->text()).hasMatch());
    }

    void keepAliveProbesWhileOnline()
    {
        Harness h(*t);
        auto w = h.start();
        // Twenty-five ticks while online hold probes at ticks 10 and 20; the expected counter of 5
        // is what remains after those two rounds of ten.
        for (int second = 0; second < 25; ++second)
            w->connection().TimPingTimer();
        QVERIFY(h.ui.calls().isEmpty());
        QCOMPARE(h.terminated, 0);
        QCOMPARE(w->connection().pingCounter(), 5);
    }

    void offlineAtStartWarnsAndKeepsRunning()
    {
        // Offline at start: the warning is shown, but the keep-alive timer is never started and
        // the program is not ended, so startup still counts as successful.
        Harness h(*t, false);
        auto w = h.start();
        QCOMPARE(h.ui.lastMessage().text,
                 QStringLiteral("Programı Kullanabilmeniz için Bilgisayarınızın İnternete Bağlı olması Gerekmektedir."));
        QVERIFY(!w->findChild<QTimer *>(QStringLiteral("TimPing"))->isActive());
        QCOMPARE(h.terminated, 0);
        QVERIFY(w->startedOk());
    }

    void secondCopyIsRefused()
    {
        // The temporary folder gives all three harnesses one lock location of their own, apart
        // from other runs.
        QTemporaryDir locks;
        Harness first(*t, true, locks.path());
        auto w1 = first.start();
        Harness second(*t, true, locks.path());
        // Constructed directly rather than through start(): the constructor alone must find the
        // first copy's lock, show the message and end the program once.
        TFrmAnaform w2(second.ctx);
        QVERIFY(!w2.startedOk());
        QCOMPARE(second.ui.lastMessage().text, QStringLiteral("Program zaten çalışıyor."));
        QCOMPARE(second.terminated, 1);
        QVERIFY(first.ui.calls().isEmpty());
        // Once the first copy is gone, the next one starts.
        w1.reset();
        Harness third(*t, true, locks.path());
        TFrmAnaform w3(third.ctx);
        QVERIFY(w3.startedOk());
    }

    void signInGroupFollowsWindowSize()
    {
        Harness h(*t);
        auto w = h.start();
        w->resize(1200, 900);
        // 1200 by 900 places the group at 400, 300, a third of each side; QTRY lets the resize and
        // layout events be processed before the position is compared.
        QTRY_COMPARE(child<QGroupBox>(w.get(), "GroupBox6")->pos(), QPoint(1200 / 3, 900 / 3));
    }

    // The rule travels as an int because the data column is int; only Copied follows a maximised
    // main window, while AlwaysNormal and Dialog always show the screen unmaximised.
    void windowStateRule_data()
    {
        QTest::addColumn<bool>("mainMaximised");
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("screenMaximised");
        using R = TFrmAnaform::WindowStateRule;
        QTest::newRow("tile screen, main maximised") << true << int(R::Copied) << true;
        QTest::newRow("tile screen, main normal") << false << int(R::Copied) << false;
        QTest::newRow("profile or help, main maximised") << true << int(R::AlwaysNormal) << false;
        QTest::newRow("dialog, main maximised") << true << int(R::Dialog) << false;
    }

    void windowStateRule()
    {
        QFETCH(bool, mainMaximised);
        QFETCH(int, rule);
        QFETCH(bool, screenMaximised);
        Harness h(*t);
        QPointer<QDialog> seen;
        Qt::WindowStates stateWhenShown;
        h.ctx.showModal = [&](QDialog *d) {
            seen = d;
            stateWhenShown = d->windowState();
        };
        auto w = h.start();
        w->setWindowState(mainMaximised ? Qt::WindowMaximized : Qt::WindowNoState);
        w->openScreen([](QWidget *owner) { return new QDialog(owner); }, TFrmAnaform::WindowStateRule(rule));
        QCOMPARE(bool(stateWhenShown & Qt::WindowMaximized), screenMaximised);
        // Freed once closed.
        QVERIFY(seen.isNull());
    }

    // The modal show throws a DbError: openScreen must catch it, still delete the dialog, and show
    // the error's own text with the error icon.
    void failingScreenIsFreedAndReported()
    {
        Harness h(*t);
        QPointer<QDialog> seen;
        h.ctx.showModal = [&](QDialog *d) {
            seen = d;
            throw DbError(QStringLiteral("Sunucu bağlantısı koptu"));
        };
        auto w = h.start();
        w->openScreen([](QWidget *owner) { return new QDialog(owner); }, TFrmAnaform::WindowStateRule::Copied);
        QVERIFY(seen.isNull());
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Sunucu bağlantısı koptu"));
        QCOMPARE(h.ui.lastMessage().icon, Ui::Icon::Error);
    }

    // The keeper stands without the window.
    void connectDbReportsFailureWithoutThrowing()
    {
        // An AppContext put together by hand, with its own connection name, so that
        // ConnectionKeeper runs with no main window at all.
        Database own(QStringLiteral("anaform_own"));
        RecordingUi ui;
        Session session;
        AppContext ctx(own, ui, session);
        ctx.online = [] { return true; };
        ctx.config.db = t->settings();
        // A wrong password makes ConnectDB return false without throwing, leave the database
        // closed and clear wanted(); with the right settings back, the same keeper connects and
        // wants the connection.
        ctx.config.db.password += QStringLiteral("-yanlış");
        ConnectionKeeper keeper(ctx, nullptr);
        QVERIFY(!keeper.ConnectDB());
        QVERIFY(!own.isOpen());
        QVERIFY(!keeper.wanted());
        ctx.config.db = t->settings();
        QVERIFY(keeper.ConnectDB());
        QVERIFY(keeper.wanted());
        QVERIFY(own.ping());
    }

    void failedActionLeavesNothingHalfWritten()
    {
        RecordingUi ui;
        // Two rows with the same building and block ids: the second insert fails on the duplicate
        // key, so commit is never reached and the Transaction going out of scope rolls back the
        // first row too.
        const bool ok = runHandler(ui, [&] {
            Transaction tx(t->handle());
            SqlQuery(t->handle(), QStringLiteral("INSERT INTO A_TANIM_BLOK (T_APARTID, T_BLOKID, T_BLOKADI) VALUES (77, 1, 'A')")).exec();
            SqlQuery(t->handle(), QStringLiteral("INSERT INTO A_TANIM_BLOK (T_APARTID, T_BLOKID, T_BLOKADI) VALUES (77, 1, 'B')")).exec();
            tx.commit();
        });
        QVERIFY(!ok);
        QCOMPARE(ui.messages().size(), 1);
        // runHandler turns the failure into one message that begins with the duplicate-entry text
        // and error number 1062, and returns false.
        QVERIFY2(ui.lastMessage().text.startsWith(QStringLiteral("Bu kayıt zaten var. (hata 1062")), qPrintable(ui.lastMessage().text));
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_TANIM_BLOK WHERE T_APARTID = 77")).toInt(), 0);
    }

    void closingWritesSignOutTimeWhenOnline_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }

    void closingWritesSignOutTimeWhenOnline()
    {
        QFETCH(bool, online);
        Fixture f(t->handle());
        const QString email = QStringLiteral("cikis%1@ornek.com").arg(online ? 1 : 0);
        f.user(f.building(), email, QStringLiteral("Çıkış Şifresi"));
        // The version is published before sign-in, and T_GIRIS_SIRA is taken from the session as
        // the key of the sign-in row that closing must update.
        MainWindowHarness::publishThisVersion(*t);
        Harness h(*t);
        QVERIFY2(h.signIn(email, QStringLiteral("Çıkış Şifresi")), qPrintable(h.ui.lastMessage().text));
        const int row = h.session.kisiselAyar.T_GIRIS_SIRA;
        h.online = online;
        h.window->close();
        // Closing online fills T_CIKIS for that sign-in row; closing offline leaves it NULL.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_CIKIS IS NOT NULL FROM A_KULLANICI_GIRIS WHERE T_SIRA = :SIRA"),
                           QStringLiteral("SIRA"), row).toInt(),
                 online ? 1 : 0);
    }
};

// Makes the application object the widgets need and runs each private slot in order.
QTEST_MAIN(TestAnaform)
#include "tst_anaform.moc"
