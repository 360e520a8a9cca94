/*
 * Builds the main window and runs it from start-up to sign-out. The constructor makes the
 * connection keeper, then the sign-in panels, the signed-in panels and the status bar, and ends
 * with FormCreate, which allows one running copy, shows only the sign-in group and starts the
 * keep-alive when online. Signing in reveals the signed-in panels and fills the dashboard. Every
 * tile, label and callback opens its screen by name through tileClicked, which checks the
 * connection first; openScreen then shows the screen modally and deletes it afterwards. Closing a
 * signed-in window records the sign-out.
 */
#include "app/FrmAnaform.h"

#include "app/AppVersion.h"
#include "app/ConnectionKeeper.h"
#include "app/Pictures.h"
#include "app/SignInPanel.h"
#include "ui/Handler.h"
#include "ui/Platform.h"
#include "app/SessionStore.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/ScreenFit.h"
#include "ui/conventions/KeyConventions.h"
#include "app/dashboard/Dashboard.h"
#include "app/history/DeletedMovements.h"
#include "app/history/History.h"
#include "app/signup/SignUpPanel.h"
#include "ui/Ui.h"
#include "ui/WindowWait.h"
#include "db/Database.h"
#include "budget/FrmIsletmeProjesi.h"
#include "definitions/FrmAyarlar.h"
#include "definitions/FrmBlokDaire.h"
#include "definitions/FrmUyeGirisi.h"
#include "invoices/FrmFatura.h"
#include "ledger/FrmGelir.h"
#include "ledger/FrmGider.h"
#include "ledger/FrmAidatFatura.h"
#include "profile/FrmProfil.h"
#include "profile/FrmYardim.h"
#include "reports/FrmRaporlama.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TFrmAnaform::TFrmAnaform(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAnaform"));
    setWindowTitle(appWindowCaption());
    resize(1280, 760);
    setMinimumSize(900, 600);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    // Created before the panels because the sign-in and sign-up panels reach the connection
    // through it; from here on it also checks the connection before every click and key press in
    // the application.
    m_connection = new ConnectionKeeper(m_ctx, this);
    // The clock never asks the server, so it goes on while the window waits on it.
    auto *clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("TimSaat"));
    clock->setInterval(1000);
    clock->setProperty(WindowWait::TicksThroughWait, true);
    connect(clock, &QTimer::timeout, this, &TFrmAnaform::updateClock);
    clock->start();
    // The order matters: buildSignedInPanels creates PMenu, which makeTile uses as the tiles'
    // parent, and all three builders must run before the panels are put into the layout below.
    buildSignInPanels();
    buildSignedInPanels();
    buildStatusBar();
    // Top to bottom: dashboard strip, sign-in panel, stretch, work area, status bar. The sign-in
    // panel and the work area take the spare height, and only one of them is visible at a time.
    layout->addWidget(PGenelUst);
    layout->addWidget(m_signIn, 1);
    // Holds the status bar down while only the sign-up panel, which places itself, is shown.
    layout->addStretch(0);
    layout->addWidget(Panel6, 1);
    layout->addWidget(PanelVersiyon);

    // Enter on a focused button ("Şifremi Unuttum", "Sorgula") clicks it, as in every screen.
    enterConventions(this);

    // Runs last because it needs every widget built above. When another copy already runs it ends
    // the program and leaves startedOk false.
    FormCreate();
}

// Defined here rather than in the header, which only forward-declares SingleInstanceGuard, because
// the unique_ptr needs the complete type where it is destroyed.
TFrmAnaform::~TFrmAnaform() = default;

void TFrmAnaform::buildSignInPanels()
{
    m_signIn = new SignInPanel(m_ctx, *m_connection, this);
    // Parented to the central widget but not put in the layout, so it keeps the place it chooses
    // for itself.
    PYeniKullanici = new SignUpPanel(m_ctx, centralWidget());
    // The sign-up panel opens and closes the connection through the keeper, so the keeper's wanted
    // flag stays in step: after DisconnectDB the checks leave the connection closed.
    PYeniKullanici->connectDb = [this] { return m_connection->ConnectDB(); };
    PYeniKullanici->disconnectDb = [this] { m_connection->DisconnectDB(); };
    PYeniKullanici->showSignIn = [this](const QString &email) {
        PYeniKullanici->hide();
        m_signIn->showAgain(email);
    };
    m_signIn->openSignUp = [this] { PYeniKullanici->open(); };
    // After sign-in, in this order: show the panels, fill the strip's texts from the session, hide
    // the history and deleted lists left from before, greet the user, then refresh the dashboard
    // figures.
    m_signIn->signedIn = [this] {
        showSignedIn();
        m_dashboard->loadSessionTexts();
        m_history->hideList();
        m_deleted->hideList();
        const Session &s = m_ctx.session;
        m_ctx.ui.welcome(QStringLiteral("Sistem Açılışı"), QString(), QStringLiteral("Hoşgeldin"), s.girisBilgileri.KULLANICIADI);
        BtnBilgiClick();
        // When APART_YARDIM is 0, the help screen opens straight after the welcome.
        if (s.pelkoranBilgi.APART_YARDIM == 0)
            tileClicked(QStringLiteral("TFrmYardim"));
    };
}

QWidget *TFrmAnaform::makeTile(const QString &imageName, const QString &labelName, const QString &caption,
                               const QString &glyph, const QColor &colour, std::function<void()> onClick)
{
    auto *tile = new QWidget(PMenu);
    auto *v = new QVBoxLayout(tile);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    // The picture and the caption both run the same onClick, so a click on either opens the same
    // screen.
    auto *image = new ClickableLabel(tile, onClick);
    image->setObjectName(imageName);
    image->setFixedSize(120, 90);
    image->setPixmap(tilePixmap(glyph, colour));
    auto *label = new ClickableLabel(tile, onClick);
    label->setObjectName(labelName);
    label->setText(caption);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFixedWidth(124);
    label->setWordWrap(true);
    // The caption is the tile's keyboard stop (Tab, then Enter or Space); the picture beside
    // it would only be a second stop for the same screen.
    label->takeKeyboard();
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    v->addWidget(image, 0, Qt::AlignHCenter);
    v->addWidget(label, 0, Qt::AlignHCenter);
    return tile;
}

void TFrmAnaform::buildSignedInPanels()
{
    PGenelUst = new QFrame(this);
    PGenelUst->setObjectName(QStringLiteral("PGenelUst"));
    PGenelUst->setFrameShape(QFrame::StyledPanel);
    // The figures are read at a glance: in a short window the tabs below give up height, the
    // strip never does (a tab of charts asks for more than it needs).
    PGenelUst->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *top = new QHBoxLayout(PGenelUst);
    // Clicking the total-property label opens the help screen.
    auto *lblToplamMulkiyet = new ClickableLabel(PGenelUst, [this] { tileClicked(QStringLiteral("TFrmYardim")); });
    lblToplamMulkiyet->setObjectName(QStringLiteral("lblToplamMulkiyet"));
    lblToplamMulkiyet->setText(QStringLiteral("Toplam Mülkiyet : "));
    lblToplamMulkiyet->takeKeyboard();
    top->addWidget(lblToplamMulkiyet);
    top->addStretch(1);
    auto *Image1 = new ClickableLabel(PGenelUst, [this] { tileClicked(QStringLiteral("TFrmProfil")); });
    Image1->setObjectName(QStringLiteral("Image1"));
    // The only way to the profile.
    Image1->takeKeyboard();
    // Scaled to fit 80×60 while keeping its proportions.
    Image1->setPixmap(tilePixmap(QStringLiteral("☺"), QColor(0x55, 0x6b, 0x8d)).scaled(80, 60, Qt::KeepAspectRatio,
                                                                                       Qt::SmoothTransformation));
    top->addWidget(Image1);

    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto *work = new QVBoxLayout(Panel6);
    work->setContentsMargins(4, 4, 4, 4);

    PMenu = new QFrame(Panel6);
    PMenu->setObjectName(QStringLiteral("PMenu"));
    auto *tiles = new QHBoxLayout(PMenu);
    struct TileSpec {
        const char *image, *label, *caption, *glyph, *screen;
        QColor colour;
    };
    // Each row gives the picture and caption object names, the caption, the glyph drawn on the
    // picture, the screen name handed to tileClicked, and the tile colour. A screen name with no
    // branch in tileClicked gives a tile that does nothing.
    const TileSpec specs[] = {
        {"ImgGelir", "LGelir", "Gelir", "₺+", "TFrmGelir", QColor(0x2e, 0x7d, 0x32)},
        {"ImgGider", "LGider", "Gider", "₺−", "TFrmGider", QColor(0xc6, 0x28, 0x28)},
        {"ImFatura", "LFatura", "Fatura Giriş", "≡", "TFrmFatura", QColor(0xef, 0x6c, 0x00)},
        {"ImgRaporlama", "LRaporlama", "Raporlama SMS", "✉", "TFrmRaporlama", QColor(0x15, 0x65, 0xc0)},
        {"ImgAidatExtra", "LAidatExtra", "Üye   Borçlandırma", "Σ", "TFrmAidatFatura", QColor(0x6a, 0x1b, 0x9a)},
        {"ImgUyeTanimlama", "LUyeTanimlama", "Üye İşlemleri", "☺", "TFrmUyeGirisi", QColor(0x00, 0x83, 0x8f)},
        {"ImgBlokDaireTanimlama", "LBlokDaireTanimlama", "Blok Daire İşlemleri", "⌂", "TFrmBlokDaire", QColor(0x6d, 0x4c, 0x41)},
        {"ImgAyarlar", "LAyarlar", "Sistem Ayarları", "⚙", "TFrmAyarlar", QColor(0x54, 0x6e, 0x7a)},
        {"ImgIsletmeProjesi", "LIsletmeProjesi", "İşletme Projesi", "∑₺", "TFrmIsletmeProjesi", QColor(0x2e, 0x5e, 0x3e)},
    };
    for (const TileSpec &s : specs) {
        // Captured by value, so each tile's lambda keeps its own screen name after the loop moves
        // on.
        const QString screen = QString::fromUtf8(s.screen);
        tiles->addWidget(makeTile(QString::fromUtf8(s.image), QString::fromUtf8(s.label), QString::fromUtf8(s.caption),
                                  QString::fromUtf8(s.glyph), s.colour, [this, screen] { tileClicked(screen); }));
    }
    tiles->addStretch(1);

    PSonHareketler = new QFrame(Panel6);
    PSonHareketler->setObjectName(QStringLiteral("PSonHareketler"));
    auto *lower = new QVBoxLayout(PSonHareketler);
    lower->setContentsMargins(0, 0, 0, 0);
    Page = new QTabWidget(PSonHareketler);
    Page->setObjectName(QStringLiteral("Page"));
    auto *upcoming = new QWidget(Page);
    upcoming->setObjectName(QStringLiteral("TabYaklasanOdemeler"));
    Page->addTab(upcoming, QStringLiteral("Yaklaşan Ödemeler"));
    auto *history = new QWidget(Page);
    history->setObjectName(QStringLiteral("TabHareketSorgulama"));
    m_history = new History(m_ctx, history);
    // The history tab owns these date editors; keeping them here lets FormCreate set the starting
    // range.
    DateBas = m_history->dateBas();
    DateBit = m_history->dateBit();
    Page->addTab(history, QStringLiteral("İki Tarih Arası Hareket Sorgulama"));
    auto *deleted = new QWidget(Page);
    deleted->setObjectName(QStringLiteral("TabSilinenHareketler"));
    m_deleted = new DeletedMovements(m_ctx, deleted);
    Page->addTab(deleted, QStringLiteral("Silinen Hareketler"));
    auto *charts = new QWidget(Page);
    charts->setObjectName(QStringLiteral("TabGrafikler"));
    Page->addTab(charts, QStringLiteral("Grafikler"));
    lower->addWidget(Page);

    // The dashboard draws into three places: the top strip, the upcoming-payments tab and the
    // charts tab. Its links open screens through tileClicked, as the tiles do.
    m_dashboard = new Dashboard(m_ctx, PGenelUst, upcoming, charts);
    m_dashboard->openHelp = [this] { tileClicked(QStringLiteral("TFrmYardim")); };
    m_dashboard->openIncome = [this] { tileClicked(QStringLiteral("TFrmGelir")); };
    m_dashboard->openExpense = [this] { tileClicked(QStringLiteral("TFrmGider")); };
    m_history->showDeletion = [this](QDialog *screen) { m_ctx.showModal(screen); };
    m_history->refreshUpcoming = [this] { BtnYaklasanOdenemeClick(); };
    m_history->refreshDashboard = [this] { BtnBilgiClick(); };
    // Lets the history tab size its own windows to match whether the main window is maximised.
    m_history->mainMaximised = [this] { return bool(windowState() & Qt::WindowMaximized); };

    work->addWidget(PMenu);
    work->addWidget(PSonHareketler, 1);
}

void TFrmAnaform::buildStatusBar()
{
    PanelVersiyon = new QFrame(this);
    PanelVersiyon->setObjectName(QStringLiteral("PanelVersiyon"));
    PanelVersiyon->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(PanelVersiyon);
    bar->setContentsMargins(8, 2, 8, 2);
    auto *version = new QLabel(appVersionText(), PanelVersiyon);
    version->setObjectName(QStringLiteral("LblVersiyon"));
    lblTarihSaat = new QLabel(PanelVersiyon);
    lblTarihSaat->setObjectName(QStringLiteral("lblTarihSaat"));
    // Shows the vendor e-mail from the configuration, greyed out.
    Label42 = new QLabel(m_ctx.config.vendor.email, PanelVersiyon);
    Label42->setObjectName(QStringLiteral("Label42"));
    Label42->setEnabled(false);
    // Kept hidden. Both labels only hold the machine's address and name, which FormCreate copies
    // into the session.
    LblIp = new QLabel(PanelVersiyon);
    LblIp->setObjectName(QStringLiteral("LblIp"));
    LblIp->hide();
    lblMakineIsmi = new QLabel(PanelVersiyon);
    lblMakineIsmi->setObjectName(QStringLiteral("lblMakineIsmi"));
    lblMakineIsmi->hide();
    bar->addWidget(version);
    bar->addSpacing(24);
    bar->addWidget(lblTarihSaat);
    bar->addStretch(1);
    bar->addWidget(Label42);
    bar->addWidget(LblIp);
    bar->addWidget(lblMakineIsmi);
}

void TFrmAnaform::FormCreate()
{
    // 1. One running copy only.
    m_instance = std::make_unique<SingleInstanceGuard>(clientInstanceKey(), m_ctx.instanceLockDir);
    // When the lock is already held: mark the start as failed, say so, end the program and return
    // before the panels, the clock label or the keep-alive are touched.
    if (!m_instance->acquire()) {
        m_startedOk = false;
        m_ctx.ui.message(QString(), QStringLiteral("Program zaten çalışıyor."));
        m_ctx.terminate();
        return;
    }
    // 3. Only the sign-in group is visible until sign-in.
    Panel6->hide();
    PMenu->hide();
    PSonHareketler->hide();
    PGenelUst->hide();
    PYeniKullanici->hide();
    m_signIn->show();
    // 4. A leftover updater from an earlier update goes; a new one is fetched when needed.
    QFile::remove(QDir(m_ctx.programDir).filePath(QStringLiteral("Kyupdate.exe")));
    // 5. The history range.
    DateBas->setDate(QDate::currentDate().addDays(-30));
    DateBit->setDate(QDate::currentDate());
    // 6. The e-mail of the last successful sign-in.
    m_signIn->loadRememberedEmail();
    // 7. The machine's address and name, read by the logs.
    LblIp->setText(GetIPAddressAsString());
    lblMakineIsmi->setText(ComputerName());
    // The session copies the texts back from the labels, so the labels, the session and the
    // sign-in panel all hold the same values.
    m_ctx.session.girisBilgileri.PC_IP = LblIp->text();
    m_ctx.session.girisBilgileri.PC_NAME = lblMakineIsmi->text();
    m_signIn->setMachine(lblMakineIsmi->text(), LblIp->text());
    // Sets the clock text now so it is not blank during the timer's first second, and places the
    // sign-in group for the starting size.
    updateClock();
    FormResize();
    // 9. The keep-alive runs only while online.
    if (m_ctx.online()) {
        m_connection->startKeepAlive();
    } else {
        m_ctx.ui.message(QString(),
                         QStringLiteral("Programı Kullanabilmeniz için Bilgisayarınızın İnternete Bağlı olması Gerekmektedir."));
    }
}

QString TFrmAnaform::serverDownText()
{
    // Used both when the check before opening fails and when the server goes away while a screen
    // is being built.
    return QStringLiteral("Veritabanı sunucusuna şu anda ulaşılamıyor; ekran açılmadı.\n"
                          "İnternet bağlantınızı denetleyip birkaç dakika sonra yeniden deneyiniz. "
                          "Sorun sürerse programı size kuran kişiye ya da sistem yöneticinize haber veriniz.");
}

void TFrmAnaform::updateClock()
{
    // Turkish locale: the date as day.month.four-digit year, then a 24-hour time with seconds.
    const QLocale tr(QLocale::Turkish);
    const QDateTime now = QDateTime::currentDateTime();
    lblTarihSaat->setText(tr.toString(now.date(), QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                          + tr.toString(now.time(), QStringLiteral("HH:mm:ss")));
}

void TFrmAnaform::FormResize()
{
    m_signIn->placeGroup();
}

void TFrmAnaform::FormClose()
{
    // The first login row of an empty log has id 0, so "signed in" is told by the user.
    const Session &s = m_ctx.session;
    // Nothing is recorded when the user is not signed in or the computer is offline.
    if (!s.signedIn() || !m_ctx.online())
        return;
    // The result is not used: the isOpen test below decides whether the sign-out is written.
    m_connection->ensure(ConnectionKeeper::Check::BeforeClosing);
    // A note that could not be saved while typing gets its last chance (with a message if
    // that fails too).
    m_dashboard->saveNoteIfUnsaved();
    if (m_ctx.db.isOpen())
        runHandler(m_ctx.ui, [&] {
            // Writes the sign-out against this login's sequence number and user id, using the
            // configured connection settings and the identity's password. runHandler runs the call
            // with the interface.
            SessionStore::writeSignOut(m_ctx.config.db, s.kisiselAyar.T_GIRIS_SIRA, s.girisBilgileri.USERID,
                                       m_ctx.identity.settings.password);
        });
}

void TFrmAnaform::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Every resize places the sign-in group again for the new size.
    FormResize();
}

void TFrmAnaform::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Runs each time the window becomes the active one, not just the first time.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_signIn->FormActivate();
}

void TFrmAnaform::closeEvent(QCloseEvent *event)
{
    // Records the sign-out before the base class handles the event. The event is never ignored, so
    // the window always closes.
    FormClose();
    QMainWindow::closeEvent(event);
}

Qt::WindowStates TFrmAnaform::screenWindowState(Qt::WindowStates mainState, WindowStateRule rule)
{
    // Only a Copied screen over a maximised main window opens maximised. Every other case,
    // AlwaysNormal and Dialog included, opens in the normal state. For example, the profile opens
    // normal even over a maximised main window.
    if (rule == WindowStateRule::Copied && (mainState & Qt::WindowMaximized))
        return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

void TFrmAnaform::openScreen(const std::function<QDialog *(QWidget *owner)> &create, WindowStateRule rule)
{
    runHandler(m_ctx.ui, [&] {
        // The unique_ptr deletes the screen however this lambda ends, by return or by exception.
        // Deleting a child also removes it from this window, so the owner does not delete it a
        // second time.
        std::unique_ptr<QDialog> screen(create(this));
        // A factory that returns no screen shows nothing.
        if (!screen)
            return;
        // The server went away while the screen read its data: it would show nothing true.
        if (m_connection->wanted() && (m_ctx.db.wentAway() || !m_ctx.db.isOpen())) {
            m_ctx.ui.message(QStringLiteral("Bağlantı"), serverDownText(), Ui::Icon::Warning);
            return;
        }
        // The window state is set before the screen is shown, so a maximised screen opens
        // maximised.
        screen->setWindowState(screenWindowState(windowState(), rule));
        m_ctx.showModal(screen.get());
    });
    // The screen and its lists are gone: their pages go back to the system.
    releaseFreedMemory();
}

void TFrmAnaform::showSignedIn()
{
    Panel6->show();
    PGenelUst->show();
    PMenu->show();
    PSonHareketler->show();
}

void TFrmAnaform::BtnBilgiClick()
{
    m_dashboard->BtnBilgiClick();
}

void TFrmAnaform::BtnYaklasanOdenemeClick()
{
    m_dashboard->BtnYaklasanOdenemeClick();
}

void TFrmAnaform::tileClicked(const QString &screen)
{
    // Screens that change money or structure refresh the dashboard when they finish.
    const auto refreshing = [this](auto *s) {
        s->refreshDashboard = [this] { BtnBilgiClick(); };
        return s;
    };
    std::function<QDialog *(QWidget *)> create;
    // Screens copy the main window's maximised state unless their branch says otherwise.
    WindowStateRule rule = WindowStateRule::Copied;
    if (screen == QLatin1String("TFrmAyarlar"))
        create = [this](QWidget *owner) { return new TFrmAyarlar(m_ctx, owner); };
    else if (screen == QLatin1String("TFrmBlokDaire"))
        create = [this, refreshing](QWidget *owner) { return refreshing(new TFrmBlokDaire(m_ctx, owner)); };
    else if (screen == QLatin1String("TFrmUyeGirisi"))
        create = [this, refreshing](QWidget *owner) { return refreshing(new TFrmUyeGirisi(m_ctx, owner)); };
    else if (screen == QLatin1String("TFrmGelir"))
        create = [this, refreshing](QWidget *owner) { return refreshing(new TFrmGelir(m_ctx, owner)); };
    else if (screen == QLatin1String("TFrmGider"))
        create = [this, refreshing](QWidget *owner) {
            auto *s = refreshing(new TFrmGider(m_ctx, owner));
            // The expense screen always opens on its first page.
            s->page()->setCurrentIndex(0);
            return s;
        };
    else if (screen == QLatin1String("TFrmAidatFatura"))
        create = [this, refreshing](QWidget *owner) { return refreshing(new TFrmAidatFatura(m_ctx, owner)); };
    else if (screen == QLatin1String("TFrmIsletmeProjesi"))
        create = [this](QWidget *owner) { return new TFrmIsletmeProjesi(m_ctx, owner); };
    else if (screen == QLatin1String("TFrmFatura"))
        create = [this, refreshing](QWidget *owner) {
            auto *s = refreshing(new TFrmFatura(m_ctx, owner));
            // Invoices can change what is due, so the upcoming-payments tab is refreshed as well
            // as the dashboard.
            s->refreshUpcomingPayments = [this] { BtnYaklasanOdenemeClick(); };
            return s;
        };
    else if (screen == QLatin1String("TFrmProfil")) {
        create = [this](QWidget *owner) { return new TFrmProfil(m_ctx, owner); };
        rule = WindowStateRule::AlwaysNormal;
    } else if (screen == QLatin1String("TFrmYardim")) {
        // Its tiles open their screens through here, by name, over the help screen.
        create = [this](QWidget *owner) {
            auto *s = new TFrmYardim(m_ctx, owner);
            // A name chosen in help comes back through tileClicked, so that screen opens as
            // another modal window over the help screen.
            s->openScreen = [this](const QString &name) { tileClicked(name); };
            return s;
        };
        rule = WindowStateRule::AlwaysNormal;
    } else if (screen == QLatin1String("TFrmRaporlama")) {
        create = [this](QWidget *owner) {
            auto *s = new TFrmRaporlama(m_ctx, owner);
            s->page()->setCurrentIndex(0);
            return s;
        };
    }
    // The working screens arrive one by one; a tile whose screen is not there yet does nothing.
    if (!create)
        return;
    // A screen built without the server would open empty after its own error message.
    if (!m_connection->ensure(ConnectionKeeper::Check::BeforeScreen)) {
        m_ctx.ui.message(QStringLiteral("Bağlantı"), serverDownText(), Ui::Icon::Warning);
        return;
    }
    openScreen(create, rule);
}
