/*
 * Builds the report screen and runs its reports. The constructor lays out a strip with the
 * block-per-page box and a tab widget: the first page holds six groups of clickable report
 * pictures with their parameters, and the SMS and e-mail pages come from the context's factories.
 * Each picture's handler reads rows through ReportStore or SmsStore inside runHandler, passes them
 * to a layouts function with the current time, and shows the resulting document in a maximized
 * modal ReportPreview. FormCreate must run after the page is built, because it sets the date
 * fields and fills the member list from the widgets created there.
 */
#include "reports/FrmRaporlama.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/DateField.h"
#include "db/Database.h"
#include "reports/Layouts.h"
#include "domain/PeriodRules.h"
#include "reports/ReportPreview.h"
#include "sms/SmsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// A report's picture: a sheet with lines and a coloured corner mark.
QPixmap reportPicture(const QColor &colour, const QString &mark)
{
    // The pixmap is a transparent 56×64 canvas holding a white rounded sheet at (4,2), 44×58. Five
    // grey lines sit at y = 14, 22, 30, 38 and 46. A 26 px coloured disc at (28,36) reaches past
    // the sheet's right edge at 48 out to 54, and the mark is centred in it in white bold 13 px.
    QPixmap pm(56, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 2, 44, 58), 3, 3);
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 2));
    for (int y = 14; y <= 46; y += 8)
        p.drawLine(12, y, 40, y);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(28, 36, 26, 26));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRectF(28, 36, 26, 26), Qt::AlignCenter, mark);
    return pm;
}

QLabel *text(QWidget *parent, const QString &t)
{
    // Word wrap lets the longer descriptions fit the group's width instead of widening the column.
    auto *l = new QLabel(t, parent);
    l->setWordWrap(true);
    return l;
}

// The last day comes from daysInMonth, so a date in a 30-day month ends its range on the 30th and
// a date in a 31-day month on the 31st.
QDate firstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }
QDate lastOfMonth(const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// The sent messages as the SMS list layout reads them. The building's name and the days
// are the report's constants, so days without messages still print the title; the log's
// empty line for such days is no row.
ResultSet sentMessageRows(const QList<SentMessage> &messages, const QString &buildingName, const QDate &from,
                          const QDate &to)
{
    // These are the ten fields R_SMS and its sheet read by name. appendRow below fills them in
    // this same order.
    ResultSet rs({QStringLiteral("T_PELKORAN_ADI"), QStringLiteral("T_EKRAN"), QStringLiteral("T_MESAJ"),
                  QStringLiteral("T_TEL"), QStringLiteral("ENGEL"), QStringLiteral("BASTAR"), QStringLiteral("BITTAR"),
                  QStringLiteral("T_CREATETAR"), QStringLiteral("ALICI"), QStringLiteral("DURUM")});
    rs.setConstant(QStringLiteral("T_PELKORAN_ADI"), buildingName);
    rs.setConstant(QStringLiteral("BASTAR"), from);
    rs.setConstant(QStringLiteral("BITTAR"), to);
    for (const SentMessage &m : messages) {
        // A null sentAt marks a line with no message behind it, so it is left out of the rows
        // while the constants still carry the building and dates.
        if (m.sentAt.isNull())
            continue;
        // Values are given in the declared column order, so they must stay in step with the list
        // above.
        rs.appendRow({m.buildingName, m.screen, m.message, m.phone, m.optOut, m.from, m.to, m.sentAt, m.name, m.state});
    }
    return rs;
}

} // namespace

TFrmRaporlama::TFrmRaporlama(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmRaporlama"));
    setWindowTitle(QStringLiteral("Raporlama Ekranı"));
    // This is the starting size only; the grid's column stretches share any extra width equally.
    resize(996, 511);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto *Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 2, 6, 2);
    CheckBlok = new QCheckBox(QStringLiteral("Blokları ayrı sayfada göster"), Panel1);
    CheckBlok->setObjectName(QStringLiteral("CheckBlok"));
    top->addWidget(CheckBlok);
    top->addStretch(1);
    outer->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Tab1 = new QWidget;
    Tab1->setObjectName(QStringLiteral("Tab1"));
    PageControl1->addTab(Tab1, QStringLiteral("Raporlama"));
    outer->addWidget(PageControl1, 1);
    buildReportPage(Tab1);
    // Without an SMS factory an empty widget takes the SMS tab. setSmsPage puts either one at
    // index 1, right after the report page.
    setSmsPage(m_ctx.newSmsPage ? m_ctx.newSmsPage() : new QWidget);
    // The e-mail tab exists only when the context supplies a factory; TabMail stays null
    // otherwise.
    if (m_ctx.newMailPage) {
        TabMail = m_ctx.newMailPage();
        PageControl1->addTab(TabMail, QStringLiteral("E-posta"));
    }

    // This runs last because it sets the date fields and refills the member combo, all of which
    // buildReportPage creates.
    FormCreate();
}

void TFrmRaporlama::buildReportPage(QWidget *tab)
{
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);

    // Each group is a captioned box at one grid cell. Rows 0–1 and columns 0–2 give the 3×2
    // arrangement of the six report groups.
    const auto group = [&](const char *name, const QString &caption, int row, int column) {
        auto *g = new QGroupBox(caption, tab);
        g->setObjectName(QLatin1String(name));
        grid->addWidget(g, row, column);
        return g;
    };
    // The handler is a member pointer captured by value, so each icon calls its own report slot on
    // this screen when clicked.
    const auto picture = [this](QWidget *parent, const char *name, const QColor &colour, const QString &mark,
                                void (TFrmRaporlama::*handler)()) {
        auto *l = new ClickableLabel(parent, [this, handler] { (this->*handler)(); });
        l->setObjectName(QLatin1String(name));
        l->setPixmap(reportPicture(colour, mark));
        // The fixed 60×66 size leaves a small margin around the 56×64 pixmap.
        l->setFixedSize(60, 66);
        l->setToolTip(QStringLiteral("Raporu göster"));
        // Reached by Tab and shown by Enter or Space, as by a click.
        l->takeKeyboard();
        return l;
    };
    // A group: picture(s) on the left, description and parameters on the right.
    const auto body = [](QGroupBox *g, std::initializer_list<QWidget *> pictures) {
        // body returns the right-hand column so each caller can append its description and
        // parameters. The stretch under the pictures keeps them at the top of the group.
        auto *h = new QHBoxLayout(g);
        auto *pics = new QVBoxLayout;
        for (QWidget *p : pictures)
            pics->addWidget(p);
        pics->addStretch(1);
        h->addLayout(pics);
        auto *right = new QVBoxLayout;
        h->addLayout(right, 1);
        return right;
    };

    GroupBox5 = group("GroupBox5", QStringLiteral("Üye Listesi"), 0, 0);
    auto *r5 = body(GroupBox5, {picture(GroupBox5, "R_UyeListesi", QColor(0x15, 0x65, 0xc0), QStringLiteral("Ü"),
                                        &TFrmRaporlama::R_UyeListesiClick)});
    r5->addWidget(text(GroupBox5, QStringLiteral("Oturmakta olan üye listesini raporlar ")));
    r5->addStretch(1);

    GroupBox6 = group("GroupBox6", QStringLiteral("Üye Borç/Alacak Listesi"), 0, 1);
    auto *r6 = body(GroupBox6, {picture(GroupBox6, "R_BorcAlacakListesi", QColor(0xc6, 0x28, 0x28), QStringLiteral("₺"),
                                        &TFrmRaporlama::R_BorcAlacakListesiClick)});
    r6->addWidget(text(GroupBox6, QStringLiteral("Borcu ve alacağı olan üyelerin listesini raporlar")));
    r6->addWidget(text(GroupBox6, QStringLiteral("Gereksinim; ")));
    CheckAyrilanUyeleriGosterme = new QCheckBox(QStringLiteral("Ayrılış yapıp borçu olan üyeleri gösterme"), GroupBox6);
    CheckAyrilanUyeleriGosterme->setObjectName(QStringLiteral("CheckAyrilanUyeleriGosterme"));
    r6->addWidget(CheckAyrilanUyeleriGosterme);
    r6->addStretch(1);

    GroupBox1 = group("GroupBox1", QStringLiteral("Toplantı (Hazirun) Listesi"), 0, 2);
    auto *r1 = body(GroupBox1, {picture(GroupBox1, "R_ToplantiListesi", QColor(0x2e, 0x7d, 0x32), QStringLiteral("H"),
                                        &TFrmRaporlama::R_ToplantiListesiClick)});
    r1->addWidget(text(GroupBox1, QStringLiteral("Toplantı Öncesi Yoklama Listesi ")));
    r1->addWidget(text(GroupBox1, QStringLiteral("Gereksinim; ")));
    auto *meetingRow = new QHBoxLayout;
    meetingRow->addWidget(new QLabel(QStringLiteral("* Toplantı Tarihi"), GroupBox1));
    DateToplanti = dateField(GroupBox1, "DateToplanti");
    meetingRow->addWidget(DateToplanti);
    meetingRow->addStretch(1);
    r1->addLayout(meetingRow);
    r1->addStretch(1);

    GroupBox4 = group("GroupBox4", QStringLiteral("Bireysel Gelir Gider Listesi"), 1, 0);
    // Both statement layouts share this group's member choice and leavers box, one picture for
    // each layout.
    auto *r4 = body(GroupBox4, {picture(GroupBox4, "R_UyeGelirGider", QColor(0x6a, 0x1b, 0x9a), QStringLiteral("1"),
                                        &TFrmRaporlama::R_UyeGelirGiderClick),
                                picture(GroupBox4, "R_UyeGelirGider2", QColor(0x00, 0x83, 0x8f), QStringLiteral("2"),
                                        &TFrmRaporlama::R_UyeGelirGider2Click)});
    r4->addWidget(text(GroupBox4, QStringLiteral("Seçili üyenin borç alacağını raporlar")));
    r4->addWidget(text(GroupBox4, QStringLiteral("Gereksinim;")));
    CheckBireyselAyrilisYapanlariGoster = new QCheckBox(QStringLiteral("Ayrılış Yapanları Göster"), GroupBox4);
    CheckBireyselAyrilisYapanlariGoster->setObjectName(QStringLiteral("CheckBireyselAyrilisYapanlariGoster"));
    r4->addWidget(CheckBireyselAyrilisYapanlariGoster);
    ComboBireyselGelirGider = new QComboBox(GroupBox4);
    ComboBireyselGelirGider->setObjectName(QStringLiteral("ComboBireyselGelirGider"));
    ComboBireyselGelirGider->setPlaceholderText(QStringLiteral("Seçim Yapınız..."));
    ComboBireyselGelirGider->setToolTip(QStringLiteral("Seçim Yapınız..."));
    ComboBireyselGelirGider->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBireyselGelirGider->setMinimumContentsLength(20);
    // The filter installed here is eventFilter below, which drops typed keys so a member can only
    // be picked from the list.
    ComboBireyselGelirGider->installEventFilter(this);
    r4->addWidget(ComboBireyselGelirGider);
    BtnBireyselGGSorgula = new QPushButton(QStringLiteral("Sorgula"), GroupBox4);
    BtnBireyselGGSorgula->setObjectName(QStringLiteral("BtnBireyselGGSorgula"));
    // The button stays hidden, but its click handler still refills the list from FormCreate and
    // from the leavers box.
    BtnBireyselGGSorgula->hide();
    r4->addStretch(1);

    GroupBox7 = group("GroupBox7", QStringLiteral("Pelkoran Gelir/Gider/Borç/Alacak Listesi"), 1, 1);
    auto *r7 = body(GroupBox7, {picture(GroupBox7, "R_PelkoranGelirGider", QColor(0xef, 0x6c, 0x00), QStringLiteral("Σ"),
                                        &TFrmRaporlama::R_PelkoranGelirGiderClick)});
    r7->addWidget(text(GroupBox7, QStringLiteral("Pelkoranın Gelir ve Giderlerini raporlar")));
    r7->addWidget(text(GroupBox7, QStringLiteral("Gereksinim;")));
    CheckAGG_KasaDefteri = new QCheckBox(QStringLiteral("Kasa Defteri KY (*Tarih Zorunlu)"), GroupBox7);
    CheckAGG_KasaDefteri->setObjectName(QStringLiteral("CheckAGG_KasaDefteri"));
    CheckAGG_Detayli = new QCheckBox(QStringLiteral("Detayılı Getir (*Tarih Zorunlu)"), GroupBox7);
    CheckAGG_Detayli->setObjectName(QStringLiteral("CheckAGG_Detayli"));
    CheckAGG_TarihliMi = new QCheckBox(QStringLiteral("Tarih Kriterli Sorgula"), GroupBox7);
    CheckAGG_TarihliMi->setObjectName(QStringLiteral("CheckAGG_TarihliMi"));
    r7->addWidget(CheckAGG_KasaDefteri);
    r7->addWidget(CheckAGG_Detayli);
    r7->addWidget(CheckAGG_TarihliMi);
    auto *dates = new QGridLayout;
    LblGGBas = new QLabel(QStringLiteral("* Başlangınç Tarihi"), GroupBox7);
    LblGGBit = new QLabel(QStringLiteral("* Bitiş Tarihi"), GroupBox7);
    // These two date fields and their labels start hidden. FormCreate hides them, and
    // CheckAGG_TarihliMiClick shows them once the dated box is ticked.
    DateGGBas = dateField(GroupBox7, "DateGGBas");
    DateGGBit = dateField(GroupBox7, "DateGGBit");
    dates->addWidget(LblGGBas, 0, 0);
    dates->addWidget(DateGGBas, 0, 1);
    dates->addWidget(LblGGBit, 1, 0);
    dates->addWidget(DateGGBit, 1, 1);
    dates->setColumnStretch(2, 1);
    r7->addLayout(dates);
    r7->addStretch(1);

    GroupBox2 = group("GroupBox2", QStringLiteral("SMS Gönderim Listesi"), 1, 2);
    auto *r2 = body(GroupBox2, {picture(GroupBox2, "R_SmsGonderim", QColor(0x45, 0x5a, 0x64), QStringLiteral("S"),
                                        &TFrmRaporlama::R_SmsGonderimClick)});
    r2->addWidget(text(GroupBox2, QStringLiteral("Gönderilen SMS'lerin listesini raporlar")));
    r2->addWidget(text(GroupBox2, QStringLiteral("Gereksinim;")));
    DateSMSBas = dateField(GroupBox2, "DateSMSBas");
    DateSMSBit = dateField(GroupBox2, "DateSMSBit");
    auto *smsDates = new QGridLayout;
    smsDates->addWidget(new QLabel(QStringLiteral("* Başlangınç Tarihi"), GroupBox2), 0, 0);
    smsDates->addWidget(DateSMSBas, 0, 1);
    smsDates->addWidget(new QLabel(QStringLiteral("* Bitiş Tarihi"), GroupBox2), 1, 0);
    smsDates->addWidget(DateSMSBit, 1, 1);
    smsDates->setColumnStretch(2, 1);
    r2->addLayout(smsDates);
    r2->addStretch(1);

    // Equal stretch on the three columns gives the six groups equal widths.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);

    connect(BtnBireyselGGSorgula, &QPushButton::clicked, this, &TFrmRaporlama::BtnBireyselGGSorgulaClick);
    connect(CheckBireyselAyrilisYapanlariGoster, &QCheckBox::clicked, this,
            &TFrmRaporlama::CheckBireyselAyrilisYapanlariGosterClick);
    // QCheckBox::clicked is emitted for user clicks, not for setChecked. When these boxes are
    // ticked from code, tick below therefore calls their handlers itself.
    connect(CheckAGG_KasaDefteri, &QCheckBox::clicked, this, &TFrmRaporlama::CheckAGG_KasaDefteriClick);
    connect(CheckAGG_Detayli, &QCheckBox::clicked, this, &TFrmRaporlama::CheckAGG_DetayliClick);
    connect(CheckAGG_TarihliMi, &QCheckBox::clicked, this, &TFrmRaporlama::CheckAGG_TarihliMiClick);
}

void TFrmRaporlama::FormCreate()
{
    const QDate today = QDate::currentDate();
    DateToplanti->setDate(today);
    // Both date ranges start as the whole current month. For example, a day in a 30-day month
    // gives the 1st to the 30th.
    DateGGBas->setDate(firstOfMonth(today));
    DateGGBit->setDate(lastOfMonth(today));
    DateSMSBas->setDate(firstOfMonth(today));
    DateSMSBit->setDate(lastOfMonth(today));
    for (QWidget *w : std::initializer_list<QWidget *>{LblGGBas, LblGGBit, DateGGBas, DateGGBit})
        w->hide();
    // This fills the member list once at start, while the show-leavers box is still unticked as it
    // was created.
    runHandler(m_ctx.ui, [this] { BtnBireyselGGSorgulaClick(); });
}

void TFrmRaporlama::setSmsPage(QWidget *smsPage)
{
    // The check remembers whether the old SMS page was the visible tab, so that its replacement
    // can take that place.
    const bool wasCurrent = Tab2 && PageControl1->currentWidget() == Tab2;
    if (Tab2) {
        // The old page is removed and deleted, so a caller still holding its pointer must not use
        // it afterwards.
        PageControl1->removeTab(PageControl1->indexOf(Tab2));
        delete Tab2;
    }
    Tab2 = smsPage;
    // Insertion is always at index 1. On the constructor's call that is after the report page. On
    // later calls the mail tab has slid to index 1, so the SMS page lands before it again.
    PageControl1->insertTab(1, Tab2, QStringLiteral("SMS"));
    if (wasCurrent)
        PageControl1->setCurrentWidget(Tab2);
}

bool TFrmRaporlama::eventFilter(QObject *watched, QEvent *event)
{
    // The member list is chosen from only: typed keys are dropped.
    if (watched == ComboBireyselGelirGider && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys carrying text, such as letters, digits and space, are swallowed. Escape also
        // carries a control character as its text, so it is let through explicitly. Keys without
        // text, such as the arrows, still move the selection.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Escape)
            return true;
    }
    return WorkingScreen::eventFilter(watched, event);
}

void TFrmRaporlama::showReport(ReportDocument document)
{
    // The unique_ptr owns the preview even though it is parented to this screen. Deleting it at
    // the end of the call also detaches it from the screen's children.
    auto preview = std::make_unique<ReportPreview>(std::move(document), m_ctx.ui, this);
    preview->setWindowState(Qt::WindowMaximized);
    m_ctx.showModal(preview.get());
}

void TFrmRaporlama::BtnBireyselGGSorgulaClick()
{
    // The list is rebuilt from scratch under the login building (girisBilgileri), whereas the
    // reports use pelkoranBilgi's APART_ID.
    ComboBireyselGelirGider->clear();
    ComboBireyselGelirGider->addItems(ReportStore::memberChoices(m_ctx.db.handle(), m_ctx.session.girisBilgileri.APART_ID,
                                                                 CheckBireyselAyrilisYapanlariGoster->isChecked()));
    // Nothing is selected after a refill, so chosenMember refuses until the user picks again and
    // no choice from the previous list carries over.
    ComboBireyselGelirGider->setCurrentIndex(-1);
}

void TFrmRaporlama::CheckBireyselAyrilisYapanlariGosterClick()
{
    // The list is refilled on every click of the leavers box, so its contents always match the
    // box.
    runHandler(m_ctx.ui, [this] { BtnBireyselGGSorgulaClick(); });
}

void TFrmRaporlama::R_UyeListesiClick()
{
    runHandler(m_ctx.ui, [this] {
        const ResultSet rs = ReportStore::memberList(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
        // CheckBlok chooses between one continuous list and a new page per block; the print time
        // is taken at the moment of the click.
        showReport(layouts::R_UyeListesi(rs, CheckBlok->isChecked(), QDateTime::currentDateTime()));
    });
}

void TFrmRaporlama::R_BorcAlacakListesiClick()
{
    runHandler(m_ctx.ui, [this] {
        // The tick of the leavers box is passed straight to the query, which decides which members
        // are left out.
        const ResultSet rs = ReportStore::balances(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                                   CheckAyrilanUyeleriGosterme->isChecked());
        showReport(layouts::R_UyeBorcAlacak(rs, CheckBlok->isChecked(), QDateTime::currentDateTime()));
    });
}

void TFrmRaporlama::R_ToplantiListesiClick()
{
    runHandler(m_ctx.ui, [this] {
        const ResultSet rs =
            ReportStore::meeting(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, DateToplanti->date());
        showReport(layouts::R_Toplanti(rs, CheckBlok->isChecked(), QDateTime::currentDateTime()));
    });
}

std::optional<ReportStore::Member> TFrmRaporlama::chosenMember()
{
    // An index of -1 counts as no choice even when the combo shows its placeholder text.
    const QString choice = ComboBireyselGelirGider->currentIndex() < 0 ? QString() : ComboBireyselGelirGider->currentText();
    if (choice.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Eksik Bilgi"), QStringLiteral("Raporlamak İstediğin Üyeyi Seçmelisin."));
        ComboBireyselGelirGider->setFocus();
        return std::nullopt;
    }
    // The choice is looked up again by its text, so a member who no longer matches gives nullopt
    // and a message rather than a report.
    auto member = ReportStore::findMember(m_ctx.db.handle(), m_ctx.session.girisBilgileri.APART_ID, choice);
    if (!member)
        m_ctx.ui.message(QStringLiteral("Üye bulunamadı"), QStringLiteral("Lütfen doğru üyeyi seçiniz."));
    return member;
}

void TFrmRaporlama::R_UyeGelirGiderClick()
{
    runHandler(m_ctx.ui, [this] {
        const auto member = chosenMember();
        // A refused choice has already shown its message and set the focus, so the report simply
        // stops here.
        if (!member)
            return;
        const ResultSet rs = ReportStore::statement(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, *member);
        showReport(layouts::R_Bireysel(rs, QDateTime::currentDateTime()));
    });
}

void TFrmRaporlama::R_UyeGelirGider2Click()
{
    runHandler(m_ctx.ui, [this] {
        const auto member = chosenMember();
        if (!member)
            return;
        const ResultSet rs =
            ReportStore::runningStatement(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, *member);
        showReport(layouts::R_Bireysel2(rs, QDateTime::currentDateTime()));
    });
}

namespace {

// Ticks a box the way a program sets it: its click handling runs when the state changes.
void tick(QCheckBox *box, TFrmRaporlama *screen, void (TFrmRaporlama::*handler)())
{
    // An already ticked box does nothing. This is what ends the chain when the handlers tick each
    // other.
    if (box->isChecked())
        return;
    box->setChecked(true);
    (screen->*handler)();
}

} // namespace

void TFrmRaporlama::CheckAGG_KasaDefteriClick()
{
    // Ticking the cash book ticks detailed, whose handler in turn ticks dated and shows the dates.
    // Unticking the cash book leaves the other two as they are.
    if (CheckAGG_KasaDefteri->isChecked())
        tick(CheckAGG_Detayli, this, &TFrmRaporlama::CheckAGG_DetayliClick);
}

void TFrmRaporlama::CheckAGG_DetayliClick()
{
    // Detailed cannot be unticked while the cash book is ticked. Trace: the user unticks it, tick
    // re-ticks it and calls this handler again, and that nested call returns early through tick.
    if (CheckAGG_KasaDefteri->isChecked())
        tick(CheckAGG_Detayli, this, &TFrmRaporlama::CheckAGG_DetayliClick);
    if (CheckAGG_Detayli->isChecked())
        tick(CheckAGG_TarihliMi, this, &TFrmRaporlama::CheckAGG_TarihliMiClick);
}

void TFrmRaporlama::CheckAGG_TarihliMiClick()
{
    // Dated is forced back on while either stronger box is ticked, and the four date widgets then
    // follow its state.
    if (CheckAGG_KasaDefteri->isChecked() || CheckAGG_Detayli->isChecked())
        CheckAGG_TarihliMi->setChecked(true);
    const bool dated = CheckAGG_TarihliMi->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{LblGGBas, LblGGBit, DateGGBas, DateGGBit})
        w->setVisible(dated);
}

void TFrmRaporlama::R_PelkoranGelirGiderClick()
{
    runHandler(m_ctx.ui, [this] { incomeExpenseReport(); });
}

void TFrmRaporlama::R_SmsGonderimClick()
{
    runHandler(m_ctx.ui, [this] {
        const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
        const QDate from = DateSMSBas->date();
        const QDate to = DateSMSBit->date();
        // Rows come from the building in pelkoranBilgi between the two chosen dates.
        const auto messages = SmsStore::sentMessages(m_ctx.db.handle(), apartId, from, to);
        // The building's line always comes back, also for days without messages.
        const QString building = messages.isEmpty() ? m_ctx.session.pelkoranBilgi.APART_ADI : messages.first().buildingName;
        // sentMessageRows drops entries with no send time, so the layout lists only sent messages,
        // while the constants keep the building and the range for its title.
        showReport(layouts::R_SMS(sentMessageRows(messages, building, from, to), QDateTime::currentDateTime()));
    });
}

void TFrmRaporlama::incomeExpenseReport()
{
    using Form = ReportStore::IncomeExpenseForm;
    // The boxes are read in priority order: cash book over detailed over totals. Because the cash
    // book also ticks detailed, the order of the tests decides the form.
    const Form form = CheckAGG_KasaDefteri->isChecked() ? Form::CashBook
        : CheckAGG_Detayli->isChecked()                 ? Form::Detailed
                                                        : Form::Totals;
    ResultSet rs;
    // Only overlapping periods are caught here; they show their text and end the report. Any other
    // exception leaves through the runHandler around this call.
    try {
        rs = ReportStore::incomeExpense(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, form,
                                        CheckAGG_TarihliMi->isChecked(), DateGGBas->date(), DateGGBit->date());
    } catch (const periods::OverlappingPeriods &e) {
        m_ctx.ui.showError(e.text);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The cash book layout takes no print time because its header and footer carry none.
    switch (form) {
    case Form::CashBook:
        showReport(layouts::R_ApGelirGiderDetayKasaDefteri(rs));
        break;
    case Form::Detailed:
        showReport(layouts::R_ApGelirGiderDetay(rs, now));
        break;
    case Form::Totals:
        showReport(layouts::R_ApGelirGider(rs, now));
        break;
    }
}
