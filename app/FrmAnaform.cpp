#include "app/FrmAnaform.h"

#include "app/AppVersion.h"
#include "ui/Handler.h"
#include "app/IniFile.h"
#include "ui/Platform.h"
#include "app/SessionStore.h"
#include "app/SignIn.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/ScreenFit.h"
#include "ui/conventions/KeyConventions.h"
#include "app/dashboard/Dashboard.h"
#include "app/history/DeletedMovements.h"
#include "app/history/History.h"
#include "app/reset/FrmSifreSifirla.h"
#include "app/signup/SignUpPanel.h"
#include "app/update/UpdateFiles.h"
#include "ui/Ui.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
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
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPixmap tilePixmap(const QString &glyph, const QColor &colour)
{
    QPixmap pm(120, 90);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 90);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(115));
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, 116, 86), 12, 12);
    p.fillPath(path, g);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.drawPath(path);
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 120, 90), Qt::AlignCenter, glyph);
    return pm;
}

QPixmap loginBackground()
{
    QPixmap pm(1200, 800);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(0.7, QColor(0x6f, 0xa8, 0xdc));
    sky.setColorAt(1, QColor(0xcf, 0xe2, 0xf3));
    p.fillRect(pm.rect(), sky);
    // A row of apartment blocks along the bottom.
    const int heights[] = {260, 340, 220, 400, 300, 360, 240, 320};
    int x = 0;
    for (int h : heights) {
        const QRect block(x, 800 - h, 140, h);
        p.fillRect(block, QColor(0x2b, 0x3a, 0x4a, 220));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf6, 0xd8, 0x6b, 200));
        for (int wy = block.top() + 20; wy < 780; wy += 40)
            for (int wx = block.left() + 18; wx < block.right() - 20; wx += 36)
                p.drawRect(wx, wy, 16, 20);
        x += 150;
    }
    return pm;
}

} // namespace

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

    buildLoginPanel();
    buildSignedInPanels();
    buildStatusBar();
    layout->addWidget(PGenelUst);
    layout->addWidget(Plogin, 1);
    // Holds the status bar down while only the sign-up panel, which places itself, is shown.
    layout->addStretch(0);
    layout->addWidget(Panel6, 1);
    layout->addWidget(PanelVersiyon);

    TimPing = new QTimer(this);
    TimPing->setObjectName(QStringLiteral("TimPing"));
    TimPing->setInterval(1000);
    connect(TimPing, &QTimer::timeout, this, &TFrmAnaform::TimPingTimer);
    // Every user action, in this window or in a screen over it, first makes sure the
    // connection is there.
    qApp->installEventFilter(this);
    // Enter on a focused button ("Şifremi Unuttum", "Sorgula") clicks it, as in every screen.
    enterConventions(this);

    FormCreate();
}

TFrmAnaform::~TFrmAnaform()
{
    qApp->removeEventFilter(this);
}

void TFrmAnaform::buildLoginPanel()
{
    Plogin = new QWidget(this);
    Plogin->setObjectName(QStringLiteral("Plogin"));
    img_login = new QLabel(Plogin);
    img_login->setObjectName(QStringLiteral("img_login"));
    img_login->setPixmap(loginBackground());
    img_login->setScaledContents(true);
    Plogin->installEventFilter(this);

    GroupBox6 = new QGroupBox(Plogin);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    GroupBox6->setFixedSize(380, 250);
    GroupBox6->setStyleSheet(QStringLiteral(
        "QGroupBox#GroupBox6 { background: rgba(255,255,255,235); border: 1px solid #8aa4c0; border-radius: 8px; }"));
    auto *form = new QVBoxLayout(GroupBox6);
    form->setContentsMargins(20, 16, 20, 16);

    auto *Label40 = new QLabel(QStringLiteral("E-Mail Adresi"), GroupBox6);
    Label40->setObjectName(QStringLiteral("Label40"));
    EKullaniciKodu = new QLineEdit(GroupBox6);
    EKullaniciKodu->setObjectName(QStringLiteral("EKullaniciKodu"));
    EKullaniciKodu->setMaxLength(150);
    EKullaniciKodu->setPlaceholderText(QStringLiteral("e-mail adresinizi giriniz."));
    auto *Label41 = new QLabel(QStringLiteral("Şifre"), GroupBox6);
    Label41->setObjectName(QStringLiteral("Label41"));
    ESifre = new QLineEdit(GroupBox6);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    ESifre->setPlaceholderText(QStringLiteral("Şifrenizi Giriniz"));

    auto *row = new QHBoxLayout;
    auto *passwordColumn = new QVBoxLayout;
    passwordColumn->addWidget(ESifre);
    row->addLayout(passwordColumn, 1);
    auto *Img_Devam = new ClickableLabel(GroupBox6, [this] {
        if (BtnDevam)
            BtnDevam->click();
    });
    Img_Devam->setObjectName(QStringLiteral("Img_Devam"));
    Img_Devam->setPixmap(tilePixmap(QStringLiteral("→"), QColor(0x2e, 0x7d, 0x32)).scaled(48, 36, Qt::KeepAspectRatio,
                                                                                          Qt::SmoothTransformation));
    row->addWidget(Img_Devam);

    BtnDevam = new QPushButton(QStringLiteral("Devam"), GroupBox6);
    BtnDevam->setObjectName(QStringLiteral("BtnDevam"));
    auto *BtnSifremiUnuttum = new QPushButton(QStringLiteral("Şifremi Unuttum"), GroupBox6);
    BtnSifremiUnuttum->setObjectName(QStringLiteral("BtnSifremiUnuttum"));
    auto *BtnYeniKullanici = new QPushButton(QStringLiteral("Yeni Kayıt Oluştur"), GroupBox6);
    BtnYeniKullanici->setObjectName(QStringLiteral("BtnYeniKullanici"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnSifremiUnuttum);
    buttons->addWidget(BtnYeniKullanici);

    form->addWidget(Label40);
    form->addWidget(EKullaniciKodu);
    form->addSpacing(6);
    form->addWidget(Label41);
    form->addLayout(row);
    form->addStretch(1);
    form->addLayout(buttons);
    form->addWidget(BtnDevam);

    connect(BtnDevam, &QPushButton::clicked, this, &TFrmAnaform::BtnDevamClick);
    lowerCaseOnly(EKullaniciKodu);
    connect(EKullaniciKodu, &QLineEdit::returnPressed, this, [this] { ESifre->setFocus(); });
    connect(ESifre, &QLineEdit::returnPressed, this, &TFrmAnaform::BtnDevamClick);

    connect(BtnYeniKullanici, &QPushButton::clicked, this, &TFrmAnaform::BtnYeniKullaniciClick);
    connect(BtnSifremiUnuttum, &QPushButton::clicked, this, &TFrmAnaform::BtnSifremiUnuttumClick);

    PYeniKullanici = new SignUpPanel(m_ctx, centralWidget());
    PYeniKullanici->connectDb = [this] { return ConnectDB(); };
    PYeniKullanici->disconnectDb = [this] { DisconnectDB(); };
    PYeniKullanici->showSignIn = [this](const QString &email) {
        if (!email.isEmpty()) {
            EKullaniciKodu->setText(email);
            ESifre->clear();
        }
        PYeniKullanici->hide();
        Plogin->show();
        FormActivate();
    };
}

QWidget *TFrmAnaform::makeTile(const QString &imageName, const QString &labelName, const QString &caption,
                               const QString &glyph, const QColor &colour, std::function<void()> onClick)
{
    auto *tile = new QWidget(PMenu);
    auto *v = new QVBoxLayout(tile);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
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
    auto *lblToplamMulkiyet = new ClickableLabel(PGenelUst, [this] { tileClicked(QStringLiteral("TFrmYardim")); });
    lblToplamMulkiyet->setObjectName(QStringLiteral("lblToplamMulkiyet"));
    lblToplamMulkiyet->setText(QStringLiteral("Toplam Mülkiyet : "));
    top->addWidget(lblToplamMulkiyet);
    top->addStretch(1);
    auto *Image1 = new ClickableLabel(PGenelUst, [this] { tileClicked(QStringLiteral("TFrmProfil")); });
    Image1->setObjectName(QStringLiteral("Image1"));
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

    m_dashboard = new Dashboard(m_ctx, PGenelUst, upcoming, charts);
    m_dashboard->openHelp = [this] { tileClicked(QStringLiteral("TFrmYardim")); };
    m_dashboard->openIncome = [this] { tileClicked(QStringLiteral("TFrmGelir")); };
    m_dashboard->openExpense = [this] { tileClicked(QStringLiteral("TFrmGider")); };
    m_history->showDeletion = [this](QDialog *screen) { m_ctx.showModal(screen); };
    m_history->refreshUpcoming = [this] { BtnYaklasanOdenemeClick(); };
    m_history->refreshDashboard = [this] { BtnBilgiClick(); };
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
    Label42 = new QLabel(m_ctx.config.vendor.email, PanelVersiyon);
    Label42->setObjectName(QStringLiteral("Label42"));
    Label42->setEnabled(false);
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
    if (!m_instance->acquire()) {
        m_startedOk = false;
        m_ctx.ui.message(QString(), QStringLiteral("Program zaten çalışıyor."));
        m_ctx.terminate();
        return;
    }
    // 3. Only the sign-in group is visible until sign-in.
    Panel6->hide();
    BtnDevam->hide();
    PMenu->hide();
    PSonHareketler->hide();
    PGenelUst->hide();
    PYeniKullanici->hide();
    Plogin->show();
    // 4. A leftover updater from an earlier update goes; a new one is fetched when needed.
    QFile::remove(QDir(m_ctx.programDir).filePath(QStringLiteral("Kyupdate.exe")));
    // 5. The history range.
    DateBas->setDate(QDate::currentDate().addDays(-30));
    DateBit->setDate(QDate::currentDate());
    // 6. The e-mail of the last successful sign-in.
    EKullaniciKodu->setText(IniFile::readValue(systemIniPath(), QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")));
    // 7. The machine's address and name, read by the logs.
    LblIp->setText(GetIPAddressAsString());
    lblMakineIsmi->setText(ComputerName());
    m_ctx.session.girisBilgileri.PC_IP = LblIp->text();
    m_ctx.session.girisBilgileri.PC_NAME = lblMakineIsmi->text();
    updateClock();
    FormResize();
    // 9. The keep-alive runs only while online.
    if (m_ctx.online()) {
        startKeepAlive();
    } else {
        m_ctx.ui.message(QString(),
                         QStringLiteral("Programı Kullanabilmeniz için Bilgisayarınızın İnternete Bağlı olması Gerekmektedir."));
    }
}

bool TFrmAnaform::ConnectDB() noexcept
{
    // Signed in, the connection is the user's own identity; before, the sign-in account.
    try {
        if (m_ctx.identity.isSet()) {
            SignIn::reopen(m_ctx.db, m_ctx.config.db, m_ctx.identity);
        } else if (!m_ctx.db.open(m_ctx.config.db)) {
            return false;
        }
    } catch (...) {
        return false;
    }
    m_connectionWanted = true;
    m_connectionLost = false;
    m_lostReported = false;
    m_lastCheck.start();
    return true;
}

bool TFrmAnaform::ensureConnection(ConnectionCheck check)
{
    // Before the first sign-in there is no connection to keep.
    if (!m_connectionWanted || m_checkingConnection)
        return true;
    // While the connection is known to be good, an action shortly after the last check
    // goes ahead unchecked: typing costs one probe every few seconds, not one a key.
    // A statement that found the server gone says so at once.
    if (check == ConnectionCheck::BeforeAction && !m_connectionLost && !m_ctx.db.wentAway() && m_lastCheck.isValid()
        && m_lastCheck.elapsed() < kRecheckAfterMs)
        return true;
    m_checkingConnection = true;
    const auto done = qScopeGuard([this] {
        m_checkingConnection = false;
        m_lastCheck.start();
    });
    if (!m_connectionLost && m_ctx.db.ping())
        return true;
    m_connectionLost = true;
    // Statements already sent in an open transaction died with the old connection; a new
    // one under it would let the rest of the action commit on its own.
    if (Transaction::isOpenOn(m_ctx.db.connectionName()))
        return false;
    if (ConnectDB())
        return true;
    // Said once per outage; a message box in the middle of a click would swallow the click.
    if (check == ConnectionCheck::Probe && !m_lostReported) {
        m_lostReported = true;
        m_ctx.ui.message(QStringLiteral("Bağlantı"),
                         QStringLiteral("Veritabanı sunucusuyla bağlantı koptu ve yeniden kurulamadı. "
                                        "Bir sonraki işleminizde bağlantı yeniden denenecek."),
                         Ui::Icon::Warning);
    }
    return false;
}

QString TFrmAnaform::serverDownText()
{
    return QStringLiteral("Veritabanı sunucusuna şu anda ulaşılamıyor; ekran açılmadı.\n"
                          "İnternet bağlantınızı denetleyip birkaç dakika sonra yeniden deneyiniz. "
                          "Sorun sürerse programı size kuran kişiye ya da sistem yöneticinize haber veriniz.");
}

void TFrmAnaform::DisconnectDB()
{
    m_connectionWanted = false;
    m_ctx.db.close();
}

QString TFrmAnaform::systemIniPath() const
{
    QDir().mkpath(m_ctx.userConfigDir);
    return QDir(m_ctx.userConfigDir).filePath(QStringLiteral("system.ini"));
}

void TFrmAnaform::startKeepAlive()
{
    PINGG = 0;
    TimPing->start();
}

void TFrmAnaform::updateClock()
{
    const QLocale tr(QLocale::Turkish);
    const QDateTime now = QDateTime::currentDateTime();
    lblTarihSaat->setText(tr.toString(now.date(), QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                          + tr.toString(now.time(), QStringLiteral("HH:mm:ss")));
}

void TFrmAnaform::TimPingTimer()
{
    ++PINGG;
    if (PINGG >= 10) {
        if (m_ctx.online()) {
            ensureConnection(ConnectionCheck::Probe);
        } else {
            TimPing->stop();
            m_ctx.ui.message(QString(),
                             QStringLiteral("Bilgisayarınızın İnterneti Kesildi. Programdan Güvenli Çıkış Yapılıyor."));
            m_ctx.terminate();
        }
        PINGG = 0;
    }
    updateClock();
}

void TFrmAnaform::FormResize()
{
    if (GroupBox6)
        GroupBox6->move(width() / 3, height() / 3);
    if (img_login && Plogin) {
        img_login->setGeometry(Plogin->rect());
        img_login->lower();
    }
}

void TFrmAnaform::FormActivate()
{
    if (!Plogin->isVisible())
        return;
    if (EKullaniciKodu->text().isEmpty())
        EKullaniciKodu->setFocus();
    else if (ESifre->text().isEmpty())
        ESifre->setFocus();
}

void TFrmAnaform::FormClose()
{
    // The first login row of an empty log has id 0, so "signed in" is told by the user.
    const Session &s = m_ctx.session;
    if (!s.signedIn() || !m_ctx.online())
        return;
    ensureConnection(ConnectionCheck::BeforeClosing);
    // A note that could not be saved while typing gets its last chance (with a message if
    // that fails too).
    m_dashboard->saveNoteIfUnsaved();
    if (m_ctx.db.isOpen())
        runHandler(m_ctx.ui, [&] {
            SessionStore::writeSignOut(m_ctx.config.db, s.kisiselAyar.T_GIRIS_SIRA, s.girisBilgileri.USERID,
                                       m_ctx.identity.settings.password);
        });
}

bool TFrmAnaform::eventFilter(QObject *watched, QEvent *event)
{
    // Real input reaches its window first, once per click or key, before any handler runs.
    if (watched->isWindowType()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
            ensureConnection(ConnectionCheck::BeforeAction);
    }
    // The sign-in picture stretches over its group whenever the group changes size.
    if (watched == Plogin && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TFrmAnaform::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TFrmAnaform::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFrmAnaform::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

Qt::WindowStates TFrmAnaform::screenWindowState(Qt::WindowStates mainState, WindowStateRule rule)
{
    if (rule == WindowStateRule::Copied && (mainState & Qt::WindowMaximized))
        return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

void TFrmAnaform::openScreen(const std::function<QDialog *(QWidget *owner)> &create, WindowStateRule rule)
{
    runHandler(m_ctx.ui, [&] {
        std::unique_ptr<QDialog> screen(create(this));
        if (!screen)
            return;
        // The server went away while the screen read its data: it would show nothing true.
        if (m_connectionWanted && (m_ctx.db.wentAway() || !m_ctx.db.isOpen())) {
            m_ctx.ui.message(QStringLiteral("Bağlantı"), serverDownText(), Ui::Icon::Warning);
            return;
        }
        screen->setWindowState(screenWindowState(windowState(), rule));
        m_ctx.showModal(screen.get());
    });
    // The screen and its lists are gone: their pages go back to the system.
    releaseFreedMemory();
}

void TFrmAnaform::BtnDevamClick()
{
    runHandler(m_ctx.ui, [this] { signIn(); });
}

void TFrmAnaform::BtnYeniKullaniciClick()
{
    if (!m_ctx.online()) {
        m_ctx.ui.message(QString(),
                         QStringLiteral("Programı Kullanabilmeniz için Bilgisayarınızın İnternete Bağlı olması Gerekmektedir."));
        return;
    }
    Plogin->hide();
    PYeniKullanici->open();
}

void TFrmAnaform::BtnSifremiUnuttumClick()
{
    TFrmSifreSifirla reset(m_ctx, EKullaniciKodu->text(), [this] { return ConnectDB(); }, this);
    if (reset.exec() == QDialog::Accepted && !reset.resetFor().isEmpty()) {
        EKullaniciKodu->setText(reset.resetFor());
        ESifre->clear();
        ESifre->setFocus();
    }
}

void TFrmAnaform::signIn()
{
    const QString email = EKullaniciKodu->text();
    if (email.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Hata: 1"), QStringLiteral("Kullanıcı Kodunuzu Giriniz "));
        EKullaniciKodu->setFocus();
        return;
    }
    if (ESifre->text().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Hata: 2"), QStringLiteral("Şifrenizi Giriniz "));
        ESifre->setFocus();
        return;
    }
    if (!ConnectDB()) {
        m_ctx.ui.message(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "));
        return;
    }
    startKeepAlive();

    const PublishedVersion published = SignInStore::publishedVersion(m_ctx.db.handle());
    if (published.version != appVersionText()) {
        if (m_ctx.packageInstall) {
            // The program files belong to the package manager: the update is a new package.
            m_ctx.ui.message(QStringLiteral("Hata: 6."),
                             QStringLiteral(" Veriyon Farkı Vardır. Bu program paketle kurulmuştur; yeni sürümün "
                                            "paketini kurunuz (%1), ardından programı yeniden açınız. ")
                                 .arg(published.version.isEmpty() ? QStringLiteral("yayımlanan sürüm yok")
                                                                  : published.version));
            return;
        }
        if (m_ctx.ui.question(QStringLiteral("Hata: 6."), QStringLiteral(" Veriyon Farkı Vardır. Yeni veriyon indirilsin mi? ")))
            startUpdate(published);
        return;
    }

    SignIn::Result result;
    try {
        result = SignIn::run(m_ctx.db, m_ctx.config.db, m_ctx.db, email, ESifre->text(), lblMakineIsmi->text(), LblIp->text(),
                             appVersionText());
    } catch (const DbError &e) {
        // A refusal on an open connection is the server's word, shown as any other.
        if (m_ctx.db.isOpen())
            throw;
        // The identity's connection could not be opened, and the sign-in account's is gone
        // with it; the next attempt opens it again.
        m_ctx.db.close();
        m_ctx.ui.message(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. ") + e.text());
        return;
    }
    switch (result.status) {
    case SignInRoutines::ServerSignIn::Status::Wrong:
        if (result.unusableKeySalt)
            break;
        m_ctx.ui.message(QStringLiteral("Hata: 3"), QStringLiteral("Giriş Bilgileriniz Hatalıdır "));
        ESifre->setFocus();
        return;
    case SignInRoutines::ServerSignIn::Status::Blocked:
        m_ctx.ui.message(QStringLiteral("Hata: 5"), SignInRoutines::blockedText(result.blockedUntil));
        ESifre->setFocus();
        return;
    case SignInRoutines::ServerSignIn::Status::Passive:
        m_ctx.ui.message(QStringLiteral("Hata: 4"), QStringLiteral("Girişiniz Pasife Alınmış."));
        return;
    case SignInRoutines::ServerSignIn::Status::SignedIn:
        break;
    }
    if (result.unusableKeySalt) {
        m_ctx.db.close();
        m_ctx.ui.message(QStringLiteral("Sunucu Hatası"),
                         QStringLiteral("Sunucunun gönderdiği şifre bilgisi kullanılamıyor. Bu, sunucudaki bir hatadır; "
                                        "internet bağlantınızla ilgili değildir. Lütfen sistem yöneticinize bildiriniz."));
        return;
    }
    m_ctx.identity = result.identity;
    const auto found = SignInStore::findUser(m_ctx.db.handle(), result.userId);
    if (!found) {
        m_ctx.identity = BuildingIdentity();
        m_ctx.db.close();
        m_ctx.ui.message(QStringLiteral("Hata: 3"), QStringLiteral("Giriş Bilgileriniz Hatalıdır "));
        return;
    }

    // The session is filled only once the server has signed the user in and written the
    // login row: a failed sign-in leaves the program signed out.
    GirisBilgileri user = found->user;
    user.PC_NAME = lblMakineIsmi->text();
    user.PC_IP = LblIp->text();
    KisiselAyar personal = found->personal;
    personal.T_GIRIS_SIRA = result.loginRow;
    Session &s = m_ctx.session;
    s.girisBilgileri = user;
    s.kisiselAyar = personal;
    s.pelkoranBilgi = found->building;
    showSignedIn();
    m_dashboard->loadSessionTexts();
    m_history->hideList();
    m_deleted->hideList();
    m_ctx.ui.welcome(QStringLiteral("Sistem Açılışı"), QString(), QStringLiteral("Hoşgeldin"), s.girisBilgileri.KULLANICIADI);
    BtnBilgiClick();
    if (s.pelkoranBilgi.APART_YARDIM == 0)
        tileClicked(QStringLiteral("TFrmYardim"));
    IniFile::writeValue(systemIniPath(), QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), email);
}

void TFrmAnaform::showSignedIn()
{
    Plogin->hide();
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

void TFrmAnaform::startUpdate(const PublishedVersion &published)
{
    Plogin->hide();
    QString error;
    switch (fetchAndStartUpdater(m_ctx.programDir, m_ctx.config.ftp, m_ctx.config.update, appVersionText(),
                                 published, &error)) {
    case UpdateStart::Started:
        m_ctx.terminate();
        return;
    case UpdateStart::DownloadFailed:
        m_ctx.ui.message(QString(), QStringLiteral("Dosya Alınamadı\r(%1)").arg(updaterFileName()), Ui::Icon::Error);
        return;
    case UpdateStart::NotVerified:
        // The downloaded updater failed its checksum or its signature: it is gone, nothing ran.
        m_ctx.ui.message(QStringLiteral("Güncelleme"),
                         QStringLiteral("Güncelleme doğrulanamadı. İndirilen dosya yayımlanan sürümle eşleşmediği için "
                                        "çalıştırılmadı ve silindi.\n%1")
                             .arg(error),
                         Ui::Icon::Error);
        return;
    case UpdateStart::IniNotWritten:
    case UpdateStart::LaunchFailed:
        m_ctx.ui.message(QStringLiteral("Güncelleme"), error, Ui::Icon::Error);
        return;
    }
}

void TFrmAnaform::tileClicked(const QString &screen)
{
    // Screens that change money or structure refresh the dashboard when they finish.
    const auto refreshing = [this](auto *s) {
        s->refreshDashboard = [this] { BtnBilgiClick(); };
        return s;
    };
    std::function<QDialog *(QWidget *)> create;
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
    if (!ensureConnection(ConnectionCheck::BeforeScreen)) {
        m_ctx.ui.message(QStringLiteral("Bağlantı"), serverDownText(), Ui::Icon::Warning);
        return;
    }
    openScreen(create, rule);
}
