#include "invoices/FrmFatura.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountFilter.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/DateField.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "definitions/FrmTesisat.h"
#include "definitions/InstallationKind.h"
#include "invoices/InvoiceRules.h"
#include "invoices/InvoiceStore.h"
#include "invoices/ShareRules.h"
#include "ledger/ChargeRules.h"
#include "ledger/FrmSil.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {

// Columns of the installation list and of the recent invoices.
enum InstallationColumn { T_TESISAT_NEREDE, T_TESISAT_TUR, NERENIN_TESISATI, TESISAT_TUR, TESISAT_NO, InstallationColumns };
enum RecentColumn { T_FATURA_NO, T_FATURA_TAR, T_FATURA_TUTAR, ODENDI_MI, T_TUTAR, FATID, BOLUSTUR, SONENDEKS, RecentColumns };

const QString kNoKind = QStringLiteral("0");
const QString kNoRecord = QStringLiteral("Kayıt Yok");

QStandardItem *cell(const QVariant &value)
{
    auto *item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);
    item->setEditable(false);
    return item;
}

QTableView *invoiceGrid(QWidget *parent, const char *name)
{
    QTableView *grid = listGrid(parent, name);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setDefaultSectionSize(22);
    QFont titles = grid->horizontalHeader()->font();
    titles.setPointSize(9);
    titles.setBold(false);
    grid->horizontalHeader()->setFont(titles);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return grid;
}

QLineEdit *shownField(QWidget *parent, const char *name, bool visible)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setVisible(visible);
    return edit;
}

QLineEdit *meterField(QWidget *parent, const char *name, const QString &hint)
{
    QLineEdit *edit = digitsField(parent, name, 20);
    edit->setAlignment(Qt::AlignCenter);
    // The sharing group's long captions must not squeeze the readings out of sight.
    edit->setMinimumWidth(80);
    edit->setToolTip(hint);
    return edit;
}

// Sets a date without running its change handling, as a date set by the program does not.
void setQuietly(QDateEdit *edit, const QDate &date)
{
    const bool was = edit->blockSignals(true);
    edit->setDate(date);
    edit->blockSignals(was);
}

} // namespace

TFrmFatura::TFrmFatura(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFatura"));
    setWindowTitle(QStringLiteral("Fatura Giriş Ekranı"));
    setFixedSize(996, 511);
    buildLayout();
    runHandler(m_ctx.ui, [this] { FormCreate(); });
}

void TFrmFatura::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);

    // Kinds, and the way to the installation screen.
    auto *Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *kinds = new QHBoxLayout(Panel3);
    kinds->setContentsMargins(0, 0, 0, 0);
    auto kindButton = [&](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, Panel3);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setMinimumSize(110, 30);
        button->setFocusPolicy(Qt::NoFocus);
        kinds->addWidget(button);
        return button;
    };
    BtnElektirik = kindButton("BtnElektirik", QStringLiteral("Elektrik"));
    BtnSu = kindButton("BtnSu", QStringLiteral("Su"));
    BtnTelefon = kindButton("BtnTelefon", QStringLiteral("Telefon"));
    BtnDogalgaz = kindButton("BtnDogalgaz", QStringLiteral("Doğalgaz"));
    kinds->addStretch(1);
    I_YeniTesisat = new ClickableLabel(Panel3, [this] { I_YeniTesisatClick(); }, QStringLiteral("+"));
    I_YeniTesisat->setObjectName(QStringLiteral("I_YeniTesisat"));
    QFont big = I_YeniTesisat->font();
    big.setPointSize(16);
    big.setBold(true);
    I_YeniTesisat->setFont(big);
    kinds->addWidget(I_YeniTesisat);
    Label1 = new ClickableLabel(Panel3, [this] { I_YeniTesisatClick(); }, QStringLiteral("  * Yeni tesisat tanımlamak için tıklayınız."));
    Label1->setObjectName(QStringLiteral("Label1"));
    kinds->addWidget(Label1);
    layout->addWidget(Panel3);

    // Installations of the kind, and the chosen one's recent invoices.
    auto *Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *lists = new QHBoxLayout(Panel1);
    lists->setContentsMargins(0, 0, 0, 0);
    GridTesisat = invoiceGrid(Panel1, "GridTesisat");
    GridTesisat->setContextMenuPolicy(Qt::NoContextMenu);
    m_installations = new QStandardItemModel(0, InstallationColumns, this);
    lists->addWidget(GridTesisat, 4);
    GroupBox4 = new QGroupBox(QStringLiteral("Son 6 Ayın Fatura Bilgileri"), Panel1);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto *recent = new QVBoxLayout(GroupBox4);
    recent->setContentsMargins(4, 2, 4, 2);
    recent->setSpacing(2);
    DBSonAltiAy = invoiceGrid(GroupBox4, "DBSonAltiAy");
    m_recent = new QStandardItemModel(0, RecentColumns, this);
    recent->addWidget(DBSonAltiAy, 1);
    auto *Label10 = new QLabel(QStringLiteral("   Faturayı Silmek İçin Mouse Sağ tuş Kullanınız."), GroupBox4);
    Label10->setObjectName(QStringLiteral("Label10"));
    recent->addWidget(Label10);
    lists->addWidget(GroupBox4, 6);
    layout->addWidget(Panel1, 1);
    P_Fat_Sil = new QMenu(DBSonAltiAy);
    P_Fat_Sil->setObjectName(QStringLiteral("P_Fat_Sil"));
    BtnFaturaSil = P_Fat_Sil->addAction(QStringLiteral("Faturayı Sil"));
    BtnFaturaSil->setObjectName(QStringLiteral("BtnFaturaSil"));

    // The chosen installation.
    auto *Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto *chosen = new QHBoxLayout(Panel2);
    chosen->setContentsMargins(6, 2, 6, 2);
    ESTTuruID = shownField(Panel2, "ESTTuruID", false);
    ESTBagliBolumID = shownField(Panel2, "ESTBagliBolumID", false);
    ESTTuru = shownField(Panel2, "ESTTuru", true);
    ESTNo = shownField(Panel2, "ESTNo", true);
    ESTBagliBolum = shownField(Panel2, "ESTBagliBolum", true);
    chosen->addWidget(new QLabel(QStringLiteral("Türü"), Panel2));
    chosen->addWidget(ESTTuru, 1);
    chosen->addSpacing(12);
    chosen->addWidget(new QLabel(QStringLiteral("Tesisat No"), Panel2));
    chosen->addWidget(ESTNo, 1);
    chosen->addSpacing(12);
    chosen->addWidget(new QLabel(QStringLiteral("Bağlı Olduğu Yer"), Panel2));
    chosen->addWidget(ESTBagliBolum, 2);
    layout->addWidget(Panel2);

    // The invoice's own fields; the sharing pages join this control.
    Page = new QTabWidget(this);
    Page->setObjectName(QStringLiteral("Page"));
    TabYeni = new QWidget(Page);
    TabYeni->setObjectName(QStringLiteral("TabYeni"));
    Page->addTab(TabYeni, QStringLiteral("Fatura Bilgileri   "));
    auto *page = new QHBoxLayout(TabYeni);
    page->setContentsMargins(6, 4, 6, 4);
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(3);
    auto addField = [&](int row, int column, QLabel *label, QWidget *field) {
        label->setBuddy(field);
        fields->addWidget(label, row, column * 2);
        fields->addWidget(field, row, column * 2 + 1);
    };
    EY_SeriSiraNo = new QLineEdit(TabYeni);
    EY_SeriSiraNo->setObjectName(QStringLiteral("EY_SeriSiraNo"));
    EY_SeriSiraNo->setToolTip(QStringLiteral("Fatura Seri/Sıra No"));
    EY_SeriSiraNo->setMaxLength(20);
    addField(0, 0, new QLabel(QStringLiteral("Seri/Sıra No"), TabYeni), EY_SeriSiraNo);
    DateFatura = dateField(TabYeni, "DateFatura");
    addField(1, 0, new QLabel(QStringLiteral("Tarihi"), TabYeni), DateFatura);
    DateSonOdeme = dateField(TabYeni, "DateSonOdeme");
    addField(2, 0, new QLabel(QStringLiteral("Son Ödeme"), TabYeni), DateSonOdeme);
    EY_Tutar = new QLineEdit(TabYeni);
    EY_Tutar->setObjectName(QStringLiteral("EY_Tutar"));
    EY_Tutar->setToolTip(QStringLiteral("Fatura Tutarı"));
    EY_Tutar->setMaxLength(20);
    EY_Tutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addField(3, 0, new QLabel(QStringLiteral("Tutarı"), TabYeni), EY_Tutar);
    LEY_IlkEndeks = new QLabel(QStringLiteral("İlk Endeks"), TabYeni);
    LEY_IlkEndeks->setObjectName(QStringLiteral("LEY_IlkEndeks"));
    EY_IlkEndeks = meterField(TabYeni, "EY_IlkEndeks", QStringLiteral("İlk Endeks"));
    addField(0, 1, LEY_IlkEndeks, EY_IlkEndeks);
    LEY_SonEndeks = new QLabel(QStringLiteral("Son Endeks"), TabYeni);
    LEY_SonEndeks->setObjectName(QStringLiteral("LEY_SonEndeks"));
    EY_SonEndeks = meterField(TabYeni, "EY_SonEndeks", QStringLiteral("Son Endeks"));
    addField(1, 1, LEY_SonEndeks, EY_SonEndeks);
    LEY_Tuketim = new QLabel(QStringLiteral("Tüketim"), TabYeni);
    LEY_Tuketim->setObjectName(QStringLiteral("LEY_Tuketim"));
    EY_Tuketim = meterField(TabYeni, "EY_Tuketim", QStringLiteral("Tüketim"));
    addField(2, 1, LEY_Tuketim, EY_Tuketim);
    BtnYeniFaturaKaydetTelefon = new QPushButton(QStringLiteral("Kaydet"), TabYeni);
    BtnYeniFaturaKaydetTelefon->setObjectName(QStringLiteral("BtnYeniFaturaKaydetTelefon"));
    BtnYeniFaturaKaydetTelefon->setMinimumHeight(30);
    fields->addWidget(BtnYeniFaturaKaydetTelefon, 3, 3);
    fields->setRowStretch(4, 1);
    page->addLayout(fields, 5);

    GUyelerePaylastir = new QGroupBox(QStringLiteral("Fatura tutarını Paylaştır."), TabYeni);
    GUyelerePaylastir->setObjectName(QStringLiteral("GUyelerePaylastir"));
    auto *share = new QGridLayout(GUyelerePaylastir);
    share->setVerticalSpacing(2);
    auto option = [&](const char *name, const QString &caption, int row) {
        auto *box = new QCheckBox(caption, GUyelerePaylastir);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(caption);
        share->addWidget(box, row, 0, 1, 2);
        return box;
    };
    CheckFaturayiBolustur = option("CheckFaturayiBolustur", QStringLiteral("Faturayı Üyelere M2 Olarak Bölüştür"), 0);
    CheckManuelBorcGir = option("CheckManuelBorcGir", QStringLiteral("Üyelere Manuel Borçlandırma Gir (Isı Pay Ölçer)"), 1);
    CheckIskanBolustur = option("CheckIskanBolustur", QStringLiteral("Faturayı Üyelere Endeks Bazlı Bölüştür. (İskansız)"), 2);
    CheckEsitBolustur = option("CheckEsitBolustur",
                               QStringLiteral("Faturayı Üyelere Eşit Bölüştür.(Asansör,ortak kullanım, bahçe sulaması vb.)"), 3);
    DateUyeSonOdeme = dateField(GUyelerePaylastir, "DateUyeSonOdeme");
    share->addWidget(new QLabel(QStringLiteral("Üyelerin Son Ödeme Tarihi :"), GUyelerePaylastir), 4, 0);
    share->addWidget(DateUyeSonOdeme, 4, 1);
    share->setRowStretch(5, 1);
    BtnYeniFaturaKaydet = new QPushButton(QStringLiteral("Kaydet"), GUyelerePaylastir);
    BtnYeniFaturaKaydet->setObjectName(QStringLiteral("BtnYeniFaturaKaydet"));
    BtnYeniFaturaKaydet->setMinimumHeight(28);
    share->addWidget(BtnYeniFaturaKaydet, 6, 1);
    page->addWidget(GUyelerePaylastir, 4);

    GBilgilendirme = new QGroupBox(QStringLiteral("Bilgilendirme"), TabYeni);
    GBilgilendirme->setObjectName(QStringLiteral("GBilgilendirme"));
    auto *info = new QVBoxLayout(GBilgilendirme);
    LLPG = new QLabel(GBilgilendirme);
    LLPG->setObjectName(QStringLiteral("LLPG"));
    LLPG->setWordWrap(true);
    info->addWidget(LLPG);
    page->addWidget(GBilgilendirme, 3);
    layout->addWidget(Page);
    buildSharingPages();

    Label6 = new QLabel(QStringLiteral("Fatura bilgilerini girdikten sonra, Üyelere borç ekler. Faturanın ödemesini yaptıysanız "
                                       "\"Gider\" Ekranına gideri yansıtın."),
                        this);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont italic = Label6->font();
    italic.setItalic(true);
    Label6->setFont(italic);
    layout->addWidget(Label6);

    // The entry sequence: Enter goes where Tab goes.
    setTabOrder(EY_SeriSiraNo, DateFatura);
    setTabOrder(DateFatura, DateSonOdeme);
    setTabOrder(DateSonOdeme, EY_Tutar);
    setTabOrder(EY_Tutar, EY_IlkEndeks);
    setTabOrder(EY_IlkEndeks, EY_SonEndeks);
    setTabOrder(EY_SonEndeks, EY_Tuketim);
    setTabOrder(EY_Tuketim, DateUyeSonOdeme);
    setTabOrder(DateUyeSonOdeme, BtnYeniFaturaKaydet);
    for (QWidget *field : {static_cast<QWidget *>(EY_SeriSiraNo), static_cast<QWidget *>(DateFatura),
                           static_cast<QWidget *>(DateSonOdeme), static_cast<QWidget *>(EY_IlkEndeks),
                           static_cast<QWidget *>(EY_SonEndeks), static_cast<QWidget *>(EY_Tuketim)})
        enterMovesNext(field);
    AmountFilter::attach(EY_Tutar, [this] {
        if (Page->currentWidget() == TabPayOlcer)
            KaydetClick();
        else
            focusNextControl(EY_Tutar);
    });
    // Enter in the consumption field saves a typed amount while that page is offered.
    EY_Tuketim->installEventFilter(this);

    GridTesisat->viewport()->installEventFilter(this);
    DBSonAltiAy->viewport()->installEventFilter(this);

    connect(BtnElektirik, &QPushButton::clicked, this, &TFrmFatura::BtnElektirikClick);
    connect(BtnSu, &QPushButton::clicked, this, &TFrmFatura::BtnSuClick);
    connect(BtnTelefon, &QPushButton::clicked, this, &TFrmFatura::BtnTelefonClick);
    connect(BtnDogalgaz, &QPushButton::clicked, this, &TFrmFatura::BtnDogalgazClick);
    connect(GridTesisat, &QTableView::clicked, this, &TFrmFatura::BtnSonAltiAyClick);
    connect(DateFatura, &QDateEdit::dateChanged, this, &TFrmFatura::DateFaturaChange);
    connect(BtnYeniFaturaKaydet, &QPushButton::clicked, this, &TFrmFatura::BtnYeniFaturaKaydetClick);
    connect(BtnYeniFaturaKaydetTelefon, &QPushButton::clicked, this, &TFrmFatura::BtnYeniFaturaKaydetClick);
    connect(BtnFaturaSil, &QAction::triggered, this, &TFrmFatura::BtnFaturaSilClick);
    connect(DBSonAltiAy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupOver(DBSonAltiAy, P_Fat_Sil, at); });
    connect(EY_Tutar, &QLineEdit::textChanged, this, &TFrmFatura::EY_TutarChange);
    connect(CheckFaturayiBolustur, &QCheckBox::toggled, this, &TFrmFatura::CheckFaturayiBolusturClick);
    connect(CheckManuelBorcGir, &QCheckBox::toggled, this, &TFrmFatura::CheckManuelBorcGirClick);
    connect(CheckIskanBolustur, &QCheckBox::toggled, this, &TFrmFatura::CheckIskanBolusturClick);
    connect(CheckEsitBolustur, &QCheckBox::toggled, this, &TFrmFatura::CheckEsitBolusturClick);
}

void TFrmFatura::buildSharingPages()
{
    // The area and equal shares, read only.
    TabSimulasyon = new QWidget(Page);
    TabSimulasyon->setObjectName(QStringLiteral("TabSimulasyon"));
    auto *simulation = new QVBoxLayout(TabSimulasyon);
    simulation->setContentsMargins(4, 4, 4, 4);
    DBSimulasyon = invoiceGrid(TabSimulasyon, "DBSimulasyon");
    m_simulation = new QStandardItemModel(0, 4, this);
    simulation->addWidget(DBSimulasyon);

    // Readings per flat, with their editor.
    TabIskan = new QWidget(Page);
    TabIskan->setObjectName(QStringLiteral("TabIskan"));
    auto *readings = new QHBoxLayout(TabIskan);
    readings->setContentsMargins(4, 4, 4, 4);
    DBGridIskan = invoiceGrid(TabIskan, "DBGridIskan");
    m_readingModel = new QStandardItemModel(0, 7, this);
    readings->addWidget(DBGridIskan, 3);
    auto *readingEditor = new QFrame(TabIskan);
    readingEditor->setFrameShape(QFrame::StyledPanel);
    auto *re = new QGridLayout(readingEditor);
    IL_BlokDaireNo = new QLabel(readingEditor);
    IL_BlokDaireNo->setObjectName(QStringLiteral("IL_BlokDaireNo"));
    IL_AdiSoyadi = new QLabel(readingEditor);
    IL_AdiSoyadi->setObjectName(QStringLiteral("IL_AdiSoyadi"));
    QFont bold = IL_AdiSoyadi->font();
    bold.setBold(true);
    IL_AdiSoyadi->setFont(bold);
    I_IlkEndeks = digitsField(readingEditor, "I_IlkEndeks", 10);
    I_SonEndeks = digitsField(readingEditor, "I_SonEndeks", 10);
    BtnIskanHesapla = new QPushButton(QStringLiteral("Hesapla"), readingEditor);
    BtnIskanHesapla->setObjectName(QStringLiteral("BtnIskanHesapla"));
    BtnIskanKaydet = new QPushButton(QStringLiteral("Kaydet"), readingEditor);
    BtnIskanKaydet->setObjectName(QStringLiteral("BtnIskanKaydet"));
    re->addWidget(IL_BlokDaireNo, 0, 0, 1, 2);
    re->addWidget(IL_AdiSoyadi, 1, 0, 1, 2);
    re->addWidget(new QLabel(QStringLiteral("İlk Endeks"), readingEditor), 2, 0);
    re->addWidget(I_IlkEndeks, 2, 1);
    re->addWidget(new QLabel(QStringLiteral("Son Endeks"), readingEditor), 3, 0);
    re->addWidget(I_SonEndeks, 3, 1);
    re->addWidget(BtnIskanKaydet, 4, 1);
    re->addWidget(BtnIskanHesapla, 5, 1);
    re->setRowStretch(6, 1);
    readings->addWidget(readingEditor, 1);

    // Typed heat-allocator amounts per flat, with their editor.
    TabPayOlcer = new QWidget(Page);
    TabPayOlcer->setObjectName(QStringLiteral("TabPayOlcer"));
    auto *typed = new QHBoxLayout(TabPayOlcer);
    typed->setContentsMargins(4, 4, 4, 4);
    DBOrnek = invoiceGrid(TabPayOlcer, "DBOrnek");
    m_typedModel = new QStandardItemModel(0, 4, this);
    typed->addWidget(DBOrnek, 3);
    GManuelTutarGir = new QGroupBox(TabPayOlcer);
    GManuelTutarGir->setObjectName(QStringLiteral("GManuelTutarGir"));
    auto *te = new QGridLayout(GManuelTutarGir);
    M_Blok = new QLabel(GManuelTutarGir);
    M_Blok->setObjectName(QStringLiteral("M_Blok"));
    M_Adi = new QLabel(GManuelTutarGir);
    M_Adi->setObjectName(QStringLiteral("M_Adi"));
    M_Adi->setFont(bold);
    M_Tutar = new QLineEdit(GManuelTutarGir);
    M_Tutar->setObjectName(QStringLiteral("M_Tutar"));
    M_Tutar->setToolTip(QStringLiteral("Tutar"));
    M_Tutar->setMaxLength(20);
    M_Tutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Kaydet = new QPushButton(QStringLiteral("Kaydet"), GManuelTutarGir);
    Kaydet->setObjectName(QStringLiteral("Kaydet"));
    M_GENELTOPLAM = new QLabel(GManuelTutarGir);
    M_GENELTOPLAM->setObjectName(QStringLiteral("M_GENELTOPLAM"));
    M_Uyari = new QLabel(GManuelTutarGir);
    M_Uyari->setObjectName(QStringLiteral("M_Uyari"));
    M_Uyari->setWordWrap(true);
    QFont italic = M_Uyari->font();
    italic.setItalic(true);
    M_Uyari->setFont(italic);
    M_Uyari->hide();
    te->addWidget(M_Blok, 0, 0, 1, 2);
    te->addWidget(M_Adi, 1, 0, 1, 2);
    te->addWidget(new QLabel(QStringLiteral("Tutar"), GManuelTutarGir), 2, 0);
    te->addWidget(M_Tutar, 2, 1);
    te->addWidget(Kaydet, 3, 1);
    te->addWidget(M_GENELTOPLAM, 4, 0, 1, 2);
    te->addWidget(M_Uyari, 5, 0, 1, 2);
    te->setRowStretch(6, 1);
    typed->addWidget(GManuelTutarGir, 1);

    Page->addTab(TabPayOlcer, QStringLiteral("Isı Pay Ölçer Üye Borçlandırma"));
    Page->addTab(TabIskan, QStringLiteral("Endeks Giriş Bilgileri"));
    Page->addTab(TabSimulasyon, QStringLiteral("Üye Borçlandırma Simülasyonu"));
    hideOptionPages();

    I_SonEndeks->installEventFilter(this);
    enterMovesNext(I_IlkEndeks);
    AmountFilter::attach(M_Tutar, [this] { KaydetClick(); });
    connect(DBGridIskan, &QTableView::clicked, this, &TFrmFatura::DBGridIskanCellClick);
    connect(BtnIskanKaydet, &QPushButton::clicked, this, &TFrmFatura::BtnIskanKaydetClick);
    connect(BtnIskanHesapla, &QPushButton::clicked, this, &TFrmFatura::BtnIskanHesaplaClick);
    connect(DBOrnek, &QTableView::clicked, this, &TFrmFatura::DBOrnekCellClick);
    connect(Kaydet, &QPushButton::clicked, this, &TFrmFatura::KaydetClick);
}

void TFrmFatura::FormCreate()
{
    ESTTuruID->setText(kNoKind);
    m_installations->removeRows(0, m_installations->rowCount());
    m_recent->removeRows(0, m_recent->rowCount());
    applyInstallationWidths();
    applyRecentWidths();
    resetDates();
    setQuietly(DateUyeSonOdeme, InvoiceRules::membersDueDate(QDate::currentDate(), m_ctx.session.pelkoranBilgi.APART_SONODEME_GUN));
    GBilgilendirme->hide();
    GUyelerePaylastir->hide();
    for (QCheckBox *box : {CheckFaturayiBolustur, CheckManuelBorcGir, CheckIskanBolustur, CheckEsitBolustur})
        box->hide();
    hideOptionPages();
    BtnYeniFaturaKaydetTelefon->hide();
    BtnYeniFaturaKaydet->setEnabled(true);
    BtnFaturaSil->setEnabled(true);
}

void TFrmFatura::resetDates()
{
    const QDate today = QDate::currentDate();
    setQuietly(DateFatura, today);
    setQuietly(DateSonOdeme, InvoiceRules::dueDate(today));
}

bool TFrmFatura::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == I_SonEndeks) {
                BtnIskanKaydetClick();
                return true;
            }
            if (watched == EY_Tuketim && Page->isTabVisible(Page->indexOf(TabPayOlcer))) {
                KaydetClick();
                return true;
            }
        }
    }
    // The widths follow each list's own size, which the layout settles after the screen's.
    if (event->type() == QEvent::Resize) {
        if (watched == GridTesisat->viewport())
            applyInstallationWidths();
        else if (watched == DBSonAltiAy->viewport())
            applyRecentWidths();
    }
    return WorkingScreen::eventFilter(watched, event);
}

void TFrmFatura::BtnElektirikClick() { chooseKind(InstallationKind::Electricity); }
void TFrmFatura::BtnSuClick() { chooseKind(InstallationKind::Water); }
void TFrmFatura::BtnTelefonClick() { chooseKind(InstallationKind::Telephone); }
void TFrmFatura::BtnDogalgazClick() { chooseKind(InstallationKind::NaturalGas); }

void TFrmFatura::chooseKind(int kind)
{
    ESTTuruID->setText(QString::number(kind));
    BtnAktifTesisatlariGetirClick();
}

void TFrmFatura::BtnAktifTesisatlariGetirClick()
{
    runHandler(m_ctx.ui, [this] { loadInstallations(); });
}

void TFrmFatura::loadInstallations()
{
    hideOptionPages();
    if (ESTTuruID->text() == kNoKind)
        return;
    const int kind = ESTTuruID->text().toInt();
    m_recent->removeRows(0, m_recent->rowCount());
    for (QLineEdit *edit : {EY_SeriSiraNo, EY_Tutar, EY_IlkEndeks, EY_SonEndeks, EY_Tuketim, ESTTuru, ESTNo, ESTBagliBolumID,
                            ESTBagliBolum})
        edit->clear();
    LLPG->clear();
    resetDates();
    BtnYeniFaturaKaydetTelefon->hide();
    GUyelerePaylastir->hide();
    GBilgilendirme->hide();
    untickOptions();
    for (QCheckBox *box : {CheckFaturayiBolustur, CheckManuelBorcGir, CheckIskanBolustur, CheckEsitBolustur})
        box->hide();

    const InvoiceRules::KindLook look = InvoiceRules::lookOf(kind);
    LEY_Tuketim->setText(look.consumptionLabel);
    EY_Tuketim->setToolTip(look.consumptionHint);
    for (QWidget *w : {static_cast<QWidget *>(EY_IlkEndeks), static_cast<QWidget *>(EY_SonEndeks),
                       static_cast<QWidget *>(EY_Tuketim), static_cast<QWidget *>(LEY_IlkEndeks),
                       static_cast<QWidget *>(LEY_SonEndeks), static_cast<QWidget *>(LEY_Tuketim)})
        w->setEnabled(look.meters);
    BtnYeniFaturaKaydetTelefon->setVisible(look.ownSaveButton);

    m_installations->removeRows(0, m_installations->rowCount());
    const auto rows = InvoiceStore::activeInstallations(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, kind);
    for (const InvoiceStore::Installation &i : rows) {
        m_installations->appendRow({cell(i.location), cell(i.kind), cell(i.locationText), cell(i.kindText), cell(i.number)});
    }
    applyInstallationWidths();
    if (!rows.isEmpty())
        GridTesisat->setCurrentIndex(GridTesisat->model()->index(0, NERENIN_TESISATI));
}

void TFrmFatura::applyInstallationWidths()
{
    // The shown columns share the grid's width beyond their base widths.
    const int s = qMax(0, (GridTesisat->viewport()->width() - 340) / 3);
    const Qt::Alignment centre = Qt::AlignCenter;
    applyColumns(GridTesisat, m_installations,
                 {{QStringLiteral("T_TESISAT_NEREDE"), 0, centre, true, QString()},
                  {QStringLiteral("T_TESISAT_TUR"), 0, centre, true, QString()},
                  {QStringLiteral("Tesisatın Konumu"), s + 110, centre, false, QString()},
                  {QStringLiteral("Tesisat Türü"), s + 100, centre, false, QString()},
                  {QStringLiteral("Tesisat No"), s + 130, centre, false, QString()}});
}

void TFrmFatura::applyRecentWidths()
{
    const bool shared = m_listsSharing;
    const int s = qMax(0, (DBSonAltiAy->viewport()->width() - (shared ? 455 : 425)) / (shared ? 6 : 5));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    applyColumns(DBSonAltiAy, m_recent,
                 {{QStringLiteral("Fatura Seri No"), s + (shared ? 85 : 120), left, false, QString()},
                  {QStringLiteral("Tarih"), s + (shared ? 65 : 80), centre, false, QString()},
                  {QStringLiteral("Tutar"), s + (shared ? 65 : 75), right, false, DisplayFormat::Amount},
                  {QStringLiteral("Ödendi mi?"), s + (shared ? 65 : 75), centre, false, QString()},
                  {QStringLiteral("Ödenen Tutar"), s + 75, right, false, DisplayFormat::Amount},
                  {QStringLiteral("FATID"), 0, centre, true, QString()},
                  {QStringLiteral("Bölüştürüldü Mü?"), s + 100, centre, !shared, QString()},
                  {QStringLiteral("SONENDEKS"), 0, centre, true, QString()}});
}

int TFrmFatura::currentInstallationRow() const
{
    if (m_installations->rowCount() == 0)
        return -1;
    // The list always has a current row once it has rows: the first until another is clicked.
    const QModelIndex current = GridTesisat->currentIndex();
    return current.isValid() ? current.row() : 0;
}

QString TFrmFatura::installationValue(int column) const
{
    const int row = currentInstallationRow();
    return row < 0 ? QString() : m_installations->index(row, column).data().toString();
}

void TFrmFatura::BtnSonAltiAyClick()
{
    runHandler(m_ctx.ui, [this] { takeOver(); });
}

void TFrmFatura::takeOver()
{
    untickOptions();
    hideOptionPages();
    if (currentInstallationRow() < 0)
        return;
    Page->setCurrentWidget(TabYeni);
    EY_SeriSiraNo->setFocus();
    ESTTuru->setText(installationValue(TESISAT_TUR));
    ESTTuruID->setText(installationValue(T_TESISAT_TUR));
    ESTNo->setText(installationValue(TESISAT_NO));
    ESTBagliBolum->setText(installationValue(NERENIN_TESISATI));
    ESTBagliBolumID->setText(installationValue(T_TESISAT_NEREDE));
    loadRecent();
    offerOptions();
}

void TFrmFatura::loadRecent()
{
    const int kind = ESTTuruID->text().toInt();
    m_listsSharing = InvoiceRules::listsSharing(kind, m_ctx.session.pelkoranBilgi.APART_ISINMA_TURU);
    const auto rows = InvoiceStore::recentInvoices(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, ESTNo->text());
    m_recent->removeRows(0, m_recent->rowCount());
    const QString yes = QStringLiteral("Evet");
    const QString no = QStringLiteral("Hayır");
    for (const InvoiceStore::Recent &r : rows) {
        m_recent->appendRow({cell(r.serial), cell(r.date), cell(r.amount.toDecimalText()), cell(r.paid ? yes : no),
                             cell(r.paidAmount ? QVariant(r.paidAmount->toDecimalText()) : QVariant()), cell(r.id),
                             cell(m_listsSharing ? (r.shared ? yes : no) : QStringLiteral(" ")), cell(r.lastIndex)});
    }
    applyRecentWidths();
    // The newest invoice's last index is where the next one starts.
    if (rows.isEmpty())
        EY_IlkEndeks->clear();
    else
        EY_IlkEndeks->setText(QString::number(rows.first().lastIndex));
}

void TFrmFatura::DateFaturaChange()
{
    const QDate date = DateFatura->date();
    DateSonOdeme->setDate(InvoiceRules::dueDate(date));
    DateUyeSonOdeme->setDate(InvoiceRules::membersDueDate(date, m_ctx.session.pelkoranBilgi.APART_SONODEME_GUN));
}

void TFrmFatura::refuse(const QString &caption, const QString &text, QWidget *focus)
{
    m_ctx.ui.message(caption, text);
    if (focus)
        focus->setFocus();
}

void TFrmFatura::BtnYeniFaturaKaydetClick()
{
    runHandler(m_ctx.ui, [this] { save(); });
}

void TFrmFatura::save()
{
    if (ESTTuruID->text() == kNoKind) {
        refuse(QStringLiteral("Hata: 14"), QStringLiteral("Tesiat Türünü Seçiniz.(Elektik,Su,Telefon,Doğalgaz) "));
        return;
    }
    if (ESTTuruID->text().isEmpty() || ESTNo->text().isEmpty()) {
        refuse(QStringLiteral("Tesisat Seçiniz"), QStringLiteral("Listeden Tesisat Seçiniz. "));
        return;
    }
    if (ESTBagliBolumID->text().isEmpty()) {
        refuse(QStringLiteral("Tesisat Yeri Hatası"), QStringLiteral("Tesisatın Yeri Boş Olamaz.Tanımlarken bir hata oluşmuş. "));
        return;
    }
    if (EY_SeriSiraNo->text().isEmpty()) {
        refuse(QStringLiteral("Eksik Bilgi."), QStringLiteral("Fatura Numarası(Seri/Sıra) Giriniz. "), EY_SeriSiraNo);
        return;
    }
    if (EY_Tutar->text().isEmpty()) {
        refuse(QStringLiteral("Eksik Bilgi."), QStringLiteral("Fatura Tutarını Giriniz. "), EY_Tutar);
        return;
    }
    if (DateSonOdeme->date() == DateFatura->date()) {
        refuse(QStringLiteral("Tarih Hatası"), QStringLiteral("Fatura Tarihi ile Son Ödeme Tarihi Aynı Olamaz. "), DateSonOdeme);
        return;
    }
    // A number too large for the column stops the save before anything is written.
    const QLineEdit *wholeFields[] = {EY_IlkEndeks, EY_SonEndeks, EY_Tuketim};
    int whole[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const auto value = InvoiceRules::wholeNumber(wholeFields[i]->text());
        if (!value) {
            m_ctx.ui.showError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(wholeFields[i]->text()));
            return;
        }
        whole[i] = *value;
    }

    const Option option = tickedOption();
    if (!confirmOption(option))
        return;

    const Session &s = m_ctx.session;
    InvoiceStore::NewInvoice invoice;
    invoice.apartId = s.pelkoranBilgi.APART_ID;
    invoice.installation = ESTNo->text();
    invoice.kind = ESTTuruID->text().toInt();
    invoice.serial = EY_SeriSiraNo->text();
    invoice.date = DateFatura->date();
    invoice.due = DateSonOdeme->date();
    invoice.amount = StrToNum(EY_Tutar->text());
    invoice.firstIndex = whole[0];
    invoice.lastIndex = whole[1];
    invoice.consumption = whole[2];
    invoice.managerPaysGas = s.pelkoranBilgi.APART_YON_DOGALGAZ == 1;
    invoice.doormanPaysGas = s.pelkoranBilgi.APART_KAPICI_DOGALGAZ == 1;
    invoice.userId = s.girisBilgileri.USERID;
    try {
        InvoiceStore::save(m_ctx.db.handle(), invoice,
                           [this, option](Transaction &tx, int invoiceId) { postShares(tx, option, invoiceId); });
    } catch (const ShareStore::ScratchChanged &) {
        m_ctx.ui.message(QStringLiteral("Paylaştırma Değişmiş"),
                         QStringLiteral("Bu binanın paylaştırma bilgileri siz çalışırken başka bir ekrandan değiştirilmiş. "
                                        "Fatura kaydedilmedi; paylaştırma seçeneğini yeniden işaretleyiniz."));
        untickOptions();
        return;
    }

    // Saved: said first, and the lists read again on their own, so one that fails to load
    // neither hides the save nor keeps the entries there to be saved twice.
    m_ctx.ui.notify(QStringLiteral("Kayıt Başarılı "), EY_Tutar->text() + QStringLiteral(" TL tutarında"),
                    ESTTuru->text() + QStringLiteral("  Faturası"), QStringLiteral("Sisteme Kaydedilmiştir."), QString());
    runHandler(m_ctx.ui, [this] { takeOver(); });
    for (QLineEdit *edit : {EY_SeriSiraNo, EY_Tutar, EY_IlkEndeks, EY_SonEndeks, EY_Tuketim})
        edit->clear();
    resetDates();
    untickOptions();
    if (refreshDashboard)
        refreshDashboard();
}

void TFrmFatura::BtnFaturaSilClick()
{
    runHandler(m_ctx.ui, [this] { deleteRecent(); });
}

void TFrmFatura::deleteRecent()
{
    if (currentInstallationRow() < 0) {
        refuse(kNoRecord, QStringLiteral("Silinecek Tesisatı seçiniz."));
        return;
    }
    const QModelIndex current = DBSonAltiAy->currentIndex();
    std::optional<InvoiceStore::ForDeletion> found;
    QString serial;
    int id = 0;
    if (current.isValid()) {
        serial = m_recent->index(current.row(), T_FATURA_NO).data().toString();
        id = m_recent->index(current.row(), FATID).data().toInt();
        found = InvoiceStore::forDeletion(m_ctx.db.handle(), m_ctx.session.girisBilgileri.APART_ID,
                                          installationValue(TESISAT_NO), serial, id);
    }
    if (!found) {
        refuse(kNoRecord, QStringLiteral("Silinecek Fatura Kaydı Bulunamadı."));
        return;
    }
    if (found->paid || found->shared) {
        DeletionStore::Result refused;
        refused.outcome = found->paid ? DeletionStore::Outcome::InvoicePaid : DeletionStore::Outcome::InvoiceShared;
        const TFrmSil::Refusal why = TFrmSil::refusal(refused);
        refuse(why.caption, why.text);
        return;
    }

    auto confirm = std::make_unique<TFrmSil>(m_ctx, this);
    confirm->setSingleRecord({QStringLiteral("Tesisatın Konumu"), QStringLiteral("Tesisat Türü"), QStringLiteral("Fatura Tarihi"),
                              QStringLiteral("Tutar"), QStringLiteral("Fatura Seri No")},
                             {installationValue(NERENIN_TESISATI), installationValue(TESISAT_TUR), formatDate(found->date),
                              formatAmount(found->amount), serial});
    confirm->resize(confirm->width(), 320);
    SIL &sil = m_ctx.session.sil;
    sil = SIL{};
    sil.HAREKETID = id;
    sil.TEK_KAYITMI = 0;
    sil.UY_AP = QStringLiteral("Fatura");
    TFrmSil::RefreshHooks hooks;
    hooks.invoiceList = [this] { takeOver(); };
    hooks.dashboard = refreshDashboard;
    hooks.upcomingPayments = refreshUpcomingPayments;
    confirm->setRefreshHooks(hooks);
    m_ctx.showModal(confirm.get());
}

void TFrmFatura::I_YeniTesisatClick()
{
    runHandler(m_ctx.ui, [this] { openInstallations(); });
}

void TFrmFatura::openInstallations()
{
    auto screen = std::make_unique<TFrmTesisat>(m_ctx, this);
    screen->closed = [this] { loadInstallations(); };
    m_ctx.showModal(screen.get());
}

// ---- Sharing the amount over the flats ----

namespace {

const QString kNoAmount = QStringLiteral("Öncelikle Fatura Tutarını giriniz.");

QString blockAndDoor(const ShareStore::Member &m)
{
    return QStringLiteral("Blok: ") + m.block + QStringLiteral("  K.No: ") + m.door;
}

QVariant amountCell(const std::optional<Money> &m) { return m ? QVariant(m->toDecimalText()) : QVariant(); }

} // namespace

TFrmFatura::Option TFrmFatura::tickedOption() const
{
    if (CheckFaturayiBolustur->isChecked())
        return Option::Area;
    if (CheckManuelBorcGir->isChecked())
        return Option::Manual;
    if (CheckIskanBolustur->isChecked())
        return Option::Index;
    if (CheckEsitBolustur->isChecked())
        return Option::Equal;
    return Option::None;
}

int TFrmFatura::locationBlock() const { return ESTBagliBolumID->text().toInt(); }

void TFrmFatura::offerOptions()
{
    const PELKORANBILGI &b = m_ctx.session.pelkoranBilgi;
    const ShareRules::Offer o = ShareRules::offerFor(
        ESTTuruID->text().toInt(), ESTBagliBolumID->text(), ESTBagliBolum->text(),
        {b.APART_ISINMA_TURU, b.APART_ISKAN_ELEKTRIK != 0, b.APART_ISKAN_SU != 0, b.APART_YON_DOGALGAZ == 1,
         b.APART_KAPICI_DOGALGAZ == 1});
    GUyelerePaylastir->setVisible(o.group);
    CheckFaturayiBolustur->setVisible(o.area);
    CheckManuelBorcGir->setVisible(o.manual);
    CheckManuelBorcGir->setEnabled(o.manualEnabled);
    CheckIskanBolustur->setVisible(o.index);
    CheckEsitBolustur->setVisible(o.equal);
    if (o.area)
        CheckFaturayiBolustur->setText(o.areaCaption);
    if (o.manual)
        CheckManuelBorcGir->setText(o.manualCaption);
    if (o.equal)
        CheckEsitBolustur->setText(o.equalCaption);
    for (QCheckBox *box : {CheckFaturayiBolustur, CheckManuelBorcGir, CheckEsitBolustur})
        box->setToolTip(box->text());
    if (o.group) {
        GBilgilendirme->setVisible(o.info);
        LLPG->setText(o.infoText);
    }
}

void TFrmFatura::untickOptions()
{
    // Each untick runs its own handling through the toggled signal.
    for (QCheckBox *box : {CheckFaturayiBolustur, CheckManuelBorcGir, CheckIskanBolustur, CheckEsitBolustur})
        box->setChecked(false);
    closePreview();
}

void TFrmFatura::hideOptionPages()
{
    for (QWidget *page : {TabPayOlcer, TabIskan, TabSimulasyon})
        Page->setTabVisible(Page->indexOf(page), false);
}

void TFrmFatura::showOptionPage(QWidget *page)
{
    hideOptionPages();
    Page->setTabVisible(Page->indexOf(page), true);
    Page->setCurrentWidget(page);
}

void TFrmFatura::closePreview()
{
    m_preview.clear();
    m_simulation->removeRows(0, m_simulation->rowCount());
    m_readings.clear();
    m_readingModel->removeRows(0, m_readingModel->rowCount());
    m_typed.clear();
    m_typedModel->removeRows(0, m_typedModel->rowCount());
}

bool TFrmFatura::refuseWithoutAmount(QCheckBox *box)
{
    if (ShareRules::amountPresent(EY_Tutar->text()))
        return false;
    box->setChecked(false);
    m_ctx.ui.message(QString(), kNoAmount);
    EY_Tutar->setFocus();
    return true;
}

void TFrmFatura::EY_TutarChange()
{
    // No share computed for an earlier amount can be posted.
    untickOptions();
}

int TFrmFatura::currentRow(QTableView *grid, int rows) const
{
    if (rows == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() && current.row() < rows ? current.row() : 0;
}

void TFrmFatura::moveToNextRow(QTableView *grid, int rows, int from)
{
    if (rows == 0)
        return;
    const int next = from + 1 < rows ? from + 1 : 0;
    grid->setCurrentIndex(grid->model()->index(next, 2));
}

// -- Area and equal shares --

void TFrmFatura::CheckFaturayiBolusturClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!CheckFaturayiBolustur->isChecked()) {
            closePreview();
            return;
        }
        if (refuseWithoutAmount(CheckFaturayiBolustur))
            return;
        tickArea();
    });
}

void TFrmFatura::tickArea()
{
    const Money amount = StrToNum(EY_Tutar->text());
    const bool block = locationBlock() != 0;
    const auto rows = ShareStore::areaRows(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, locationBlock());
    m_preview.clear();
    for (const ShareStore::AreaRow &r : rows)
        m_preview.append({r.member, ShareRules::areaShare(amount, r.flat, block)});
    showPreview(80);
}

void TFrmFatura::CheckEsitBolusturClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!CheckEsitBolustur->isChecked()) {
            closePreview();
            return;
        }
        if (refuseWithoutAmount(CheckEsitBolustur))
            return;
        tickEqual();
    });
}

void TFrmFatura::tickEqual()
{
    CheckIskanBolustur->setChecked(false);
    const Money amount = StrToNum(EY_Tutar->text());
    const auto rows = ShareStore::areaRows(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, locationBlock());
    m_preview.clear();
    for (const ShareStore::AreaRow &r : rows)
        m_preview.append({r.member, ShareRules::equalShare(amount, rows.size())});
    showPreview(80);
}

void TFrmFatura::showPreview(int amountColumnWidth)
{
    // The page is shown first: the widths follow the grid's shown width.
    showOptionPage(TabSimulasyon);
    m_simulation->removeRows(0, m_simulation->rowCount());
    for (const PreviewRow &r : m_preview)
        m_simulation->appendRow({cell(r.member.block), cell(r.member.door), cell(r.member.name), cell(amountCell(r.share))});
    const int s = qMax(0, (DBSimulasyon->viewport()->width() - 366) / 4);
    applyColumns(DBSimulasyon, m_simulation,
                 {{QStringLiteral("Blok"), s + 35, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("K.No"), s + 45, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Adı Soyadı"), s + 163, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
                  {QStringLiteral("Tutar"), s + amountColumnWidth, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount}});
}

// -- Readings --

void TFrmFatura::CheckIskanBolusturClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!CheckIskanBolustur->isChecked()) {
            closePreview();
            BtnYeniFaturaKaydet->show();
            BtnYeniFaturaKaydet->setEnabled(true);
            M_Uyari->hide();
            hideOptionPages();
            return;
        }
        if (ESTNo->text().isEmpty()) {
            m_ctx.ui.message(QStringLiteral("Tesisat Bilgisi Bulunamadı."), QStringLiteral("Tesisatı seçiniz. "));
            CheckIskanBolustur->setChecked(false);
            return;
        }
        if (refuseWithoutAmount(CheckIskanBolustur))
            return;
        tickIndex();
    });
}

void TFrmFatura::tickIndex()
{
    BtnYeniFaturaKaydet->setEnabled(false);
    CheckEsitBolustur->setChecked(false);
    const Session &s = m_ctx.session;
    ShareStore::prepareReadings(m_ctx.db.handle(), s.pelkoranBilgi.APART_ID, ESTTuruID->text().toInt(), locationBlock(),
                                s.girisBilgileri.USERID);
    showOptionPage(TabIskan);
    loadReadings();
    if (!m_readings.isEmpty()) {
        DBGridIskan->setCurrentIndex(m_readingModel->index(0, 2));
        loadReadingIntoEditor();
    }
    BtnIskanHesapla->setEnabled(false);
    I_SonEndeks->setFocus();
}

void TFrmFatura::loadReadings()
{
    const QModelIndex keep = DBGridIskan->currentIndex();
    m_readings = ShareStore::readings(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_readingModel->removeRows(0, m_readingModel->rowCount());
    for (const ShareStore::ReadingRow &r : m_readings) {
        m_readingModel->appendRow({cell(r.member.block), cell(r.member.door), cell(r.member.name), cell(r.first),
                                   cell(r.last == 0 ? QVariant(QString()) : QVariant(r.last)), cell(r.last == 0 ? 0 : r.used()),
                                   cell(amountCell(r.share))});
    }
    // The reading editor sits beside this grid, so the columns share what is left of the
    // grid's width beyond their base widths; the index titles need 90 in the bold title font.
    // The rows may bring the scroll bar in only after this, so its room is kept free.
    const QScrollBar *bar = DBGridIskan->verticalScrollBar();
    const int room = DBGridIskan->viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    const int s = qMax(0, (room - 580) / 7);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    applyColumns(DBGridIskan, m_readingModel,
                 {{QStringLiteral("Blok"), s + 35, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("K.No"), s + 45, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Adı Soyadı"), s + 150, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
                  {QStringLiteral("İlk Endeks"), s + 90, right, false, QString()},
                  {QStringLiteral("Son Endeks"), s + 90, right, false, QString()},
                  {QStringLiteral("Fark Endeks"), s + 90, right, false, QString()},
                  {QStringLiteral("Tutar"), s + 80, right, false, DisplayFormat::Amount}});
    if (keep.isValid() && keep.row() < m_readingModel->rowCount())
        DBGridIskan->setCurrentIndex(m_readingModel->index(keep.row(), 2));
}

void TFrmFatura::DBGridIskanCellClick() { BtnIskanBilgileriAktarClick(); }

void TFrmFatura::BtnIskanBilgileriAktarClick()
{
    runHandler(m_ctx.ui, [this] { loadReadingIntoEditor(); });
}

void TFrmFatura::loadReadingIntoEditor()
{
    const int row = currentRow(DBGridIskan, int(m_readings.size()));
    if (row < 0)
        return;
    const ShareStore::ReadingRow &r = m_readings[row];
    IL_AdiSoyadi->setText(r.member.name);
    IL_BlokDaireNo->setText(blockAndDoor(r.member));
    I_IlkEndeks->setText(QString::number(r.first));
    I_SonEndeks->setText(r.last == 0 ? QString() : QString::number(r.last));
    I_SonEndeks->setFocus();
}

void TFrmFatura::BtnIskanKaydetClick()
{
    runHandler(m_ctx.ui, [this] { saveReading(); });
}

void TFrmFatura::saveReading()
{
    const int row = currentRow(DBGridIskan, int(m_readings.size()));
    if (row < 0)
        return;
    switch (ShareRules::checkReading(I_IlkEndeks->text(), I_SonEndeks->text())) {
    case ShareRules::Reading::FirstEmpty:
        refuse(QStringLiteral("İlk Endeks Boş"), QStringLiteral("İlk Endeks Bilgisi Boş olamaz."), I_IlkEndeks);
        return;
    case ShareRules::Reading::LastEmpty:
        refuse(QStringLiteral("Son Endeks Boş"), QStringLiteral("Son Endeks Bilgisi Boş olamaz."), I_SonEndeks);
        return;
    case ShareRules::Reading::LastBelowFirst:
        refuse(QStringLiteral("Endeks Bilgisinde Tutarsızlık"),
               QStringLiteral("Son Endeks Değeri İlk Endeks Değerinden küçük olamaz."));
        I_SonEndeks->clear();
        I_SonEndeks->setFocus();
        return;
    case ShareRules::Reading::Ok:
        break;
    }
    const auto first = InvoiceRules::wholeNumber(I_IlkEndeks->text());
    const auto last = InvoiceRules::wholeNumber(I_SonEndeks->text());
    if (!first || !last) {
        m_ctx.ui.showError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(first ? I_SonEndeks->text() : I_IlkEndeks->text()));
        return;
    }
    const ShareStore::Member member = m_readings[row].member;
    ShareStore::saveReading(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, member.memberId, member.flatId, *first,
                            *last);
    loadReadings();
    moveToNextRow(DBGridIskan, int(m_readings.size()), row);
    // Once every flat has its reading, every saved reading recomputes the shares.
    const bool missing = std::any_of(m_readings.cbegin(), m_readings.cend(),
                                     [](const ShareStore::ReadingRow &r) { return r.last == 0; });
    BtnIskanHesapla->setEnabled(!missing);
    if (!missing)
        computeIndexShares();
    loadReadingIntoEditor();
}

void TFrmFatura::BtnIskanHesaplaClick()
{
    runHandler(m_ctx.ui, [this] { computeIndexShares(); });
}

void TFrmFatura::computeIndexShares()
{
    const Money amount = StrToNum(EY_Tutar->text());
    std::int64_t total = 0;
    for (const ShareStore::ReadingRow &r : m_readings)
        total += r.used();
    const auto price = ShareRules::unitPriceMicros(amount, total);
    for (ShareStore::ReadingRow &r : m_readings) {
        r.unitMicros = price;
        r.share = ShareRules::proportion(amount, r.used(), total);
    }
    ShareStore::storeIndexShares(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, m_readings);
    const auto computed = m_readings;
    loadReadings();
    // The unit price is kept as computed; the rows read back carry the stored shares.
    for (qsizetype i = 0; i < m_readings.size() && i < computed.size(); ++i)
        m_readings[i].unitMicros = computed[i].unitMicros;
    BtnYeniFaturaKaydet->setEnabled(true);
}

// -- Typed heat-allocator amounts --

void TFrmFatura::CheckManuelBorcGirClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!CheckManuelBorcGir->isChecked()) {
            closePreview();
            BtnYeniFaturaKaydet->show();
            M_Uyari->hide();
            hideOptionPages();
            return;
        }
        if (refuseWithoutAmount(CheckManuelBorcGir))
            return;
        tickManual();
    });
}

void TFrmFatura::tickManual()
{
    GManuelTutarGir->show();
    M_Uyari->show();
    BtnYeniFaturaKaydet->hide();
    ShareStore::prepareTypedAmounts(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, locationBlock());
    showOptionPage(TabPayOlcer);
    loadTypedAmounts();
    if (!m_typed.isEmpty()) {
        DBOrnek->setCurrentIndex(m_typedModel->index(0, 2));
        loadTypedIntoEditor(false);
    }
    M_Tutar->setFocus();
}

void TFrmFatura::loadTypedAmounts()
{
    const QModelIndex keep = DBOrnek->currentIndex();
    m_typed = ShareStore::typedAmounts(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_typedModel->removeRows(0, m_typedModel->rowCount());
    for (const ShareStore::TypedRow &r : m_typed)
        m_typedModel->appendRow({cell(r.member.block), cell(r.member.door), cell(r.member.name), cell(r.amount.toDecimalText())});
    const int s = qMax(0, (DBOrnek->viewport()->width() - 368) / 4);
    applyColumns(DBOrnek, m_typedModel,
                 {{QStringLiteral("Blok"), s + 15, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("K.No"), s + 25, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Adı Soyadı"), s + 183, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
                  {QStringLiteral("Tutar"), s + 100, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount}});
    if (keep.isValid() && keep.row() < m_typedModel->rowCount())
        DBOrnek->setCurrentIndex(m_typedModel->index(keep.row(), 2));
}

void TFrmFatura::DBOrnekCellClick() { BtnPayOlcerBilgileriAktarClick(); }

void TFrmFatura::BtnPayOlcerBilgileriAktarClick()
{
    runHandler(m_ctx.ui, [this] { loadTypedIntoEditor(true); });
}

void TFrmFatura::loadTypedIntoEditor(bool withTotal)
{
    const int row = currentRow(DBOrnek, int(m_typed.size()));
    if (row < 0)
        return;
    const ShareStore::TypedRow &r = m_typed[row];
    Money total;
    int zero = 0;
    for (const ShareStore::TypedRow &t : m_typed) {
        total += t.amount;
        if (t.amount == Money())
            ++zero;
    }
    M_Adi->setText(r.member.name);
    M_Blok->setText(blockAndDoor(r.member));
    M_Tutar->setText(formatAmount(r.amount));
    if (withTotal)
        M_GENELTOPLAM->setText(QStringLiteral("Genel Toplam: ") + formatAmount(total) + QStringLiteral(" TL"));
    else
        M_GENELTOPLAM->clear();
    M_Tutar->setFocus();
    // The invoice can be saved only when every listed flat has an amount.
    BtnYeniFaturaKaydet->setVisible(zero == 0);
    M_Uyari->setText(zero != 0 ? QStringLiteral("Tutarı girilmemiş %1 adet üye vardır.").arg(zero)
                               : QStringLiteral("Tüm Üyelere Borçlandırma girdiniz. Faturayı kaydetmek için \"Fatura Bilgileri\" "
                                                "sayfasındaki \"Kaydet\" butonuna tıklayınız."));
}

void TFrmFatura::KaydetClick()
{
    runHandler(m_ctx.ui, [this] { saveTypedAmount(); });
}

void TFrmFatura::saveTypedAmount()
{
    const int row = currentRow(DBOrnek, int(m_typed.size()));
    if (row < 0)
        return;
    const ShareStore::TypedRow &r = m_typed[row];
    if (ShareRules::amountPresent(M_Tutar->text())) {
        const Money typed = StrToNum(M_Tutar->text());
        // "0,001" and the like read as zero: the same as an empty entry.
        if (typed != Money() && typed != r.amount)
            ShareStore::saveTypedAmount(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, r.member.memberId,
                                        r.member.flatId, typed);
    }
    loadTypedAmounts();
    moveToNextRow(DBOrnek, int(m_typed.size()), row);
    loadTypedIntoEditor(true);
}

// -- Posting --

bool TFrmFatura::confirmOption(Option option)
{
    switch (option) {
    case Option::None:
        return true;
    case Option::Area:
        return m_ctx.ui.question(QStringLiteral("Tutarı bölüştür."),
                                 QStringLiteral(" Faturanın tutarlarını üyelere M2 bazlı bölüştürülecektir. Devam Etmek İstiyor musunuz? "));
    case Option::Manual:
        return m_ctx.ui.question(QStringLiteral("Manuel bölüştür."),
                                 QStringLiteral("Üyelere Manuel Borçlandırma yaptınız. Devam Etmek İstiyor musunuz? "));
    case Option::Index:
        return m_ctx.ui.question(QStringLiteral("Endeks Bazlı Manuel Borçlandırma."),
                                 QStringLiteral("Üyelere Endeks Bazlı Manuel Borçlandırma yaptınız. Devam Etmek İstiyor musunuz? "));
    case Option::Equal:
        return m_ctx.ui.question(QStringLiteral("Eşit Borçlandırma."),
                                 QStringLiteral("Fatura Üyelere Eşit Borçlandırılacaktır. Devam Etmek İstiyor musunuz? "));
    }
    return false;
}

void TFrmFatura::postShares(Transaction &tx, Option option, int invoiceId)
{
    if (option == Option::None)
        return;
    const Session &s = m_ctx.session;
    const int apartId = s.pelkoranBilgi.APART_ID;
    ShareStore::Posting p;
    p.apartId = apartId;
    p.invoiceId = invoiceId;
    p.debtKind = ShareRules::debtKind(ESTTuruID->text().toInt());
    p.description = QStringLiteral("Fatura No: ") + EY_SeriSiraNo->text();
    p.date = DateFatura->date();
    p.due = DateUyeSonOdeme->date();
    p.period = ChargeRules::periodText(DateFatura->date());
    p.userId = s.girisBilgileri.USERID;
    QList<ShareStore::Debt> debts;
    switch (option) {
    case Option::Area:
    case Option::Equal:
        for (const PreviewRow &r : m_preview)
            debts.append({r.member.memberId, r.member.flatId, r.share.value_or(Money())});
        break;
    case Option::Index: {
        // The readings shown, shared afresh with this amount: what was shown, unless someone
        // changed the building's readings meanwhile, which the check refuses.
        ShareStore::checkReadings(tx, apartId, m_readings);
        const Money amount = StrToNum(EY_Tutar->text());
        std::int64_t total = 0;
        for (const ShareStore::ReadingRow &r : m_readings)
            total += r.used();
        QList<ShareStore::ReadingRow> rows = m_readings;
        for (ShareStore::ReadingRow &r : rows) {
            r.unitMicros = ShareRules::unitPriceMicros(amount, total);
            r.share = ShareRules::proportion(amount, r.used(), total);
            debts.append({r.member.memberId, r.member.flatId, r.share.value_or(Money())});
        }
        ShareStore::archiveReadings(tx, apartId, invoiceId, p.userId, rows);
        break;
    }
    case Option::Manual:
        ShareStore::checkTypedAmounts(tx, apartId, m_typed);
        for (const ShareStore::TypedRow &r : m_typed)
            debts.append({r.member.memberId, r.member.flatId, r.amount});
        break;
    case Option::None:
        break;
    }
    ShareStore::postDebts(tx, p, debts);
}
