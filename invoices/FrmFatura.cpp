/*
 * Builds and runs the invoice entry screen. The manager picks a utility kind and the active
 * installations of that kind are listed. Clicking one fills the chosen-installation fields and
 * loads its recent invoices. The new invoice is then saved together with the share plan of the
 * option InvoiceSharing has ticked. The hidden edits ESTTuruID and ESTBagliBolumID carry the kind
 * code and the installation's location between these steps; "0" in ESTTuruID means no kind is
 * chosen yet. Database work runs inside runHandler. The invoice and its share postings go through
 * one InvoiceStore::save call, and deletion hands over to TFrmSil through the session's deletion
 * record.
 */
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
#include "domain/InstallationKind.h"
#include "invoices/InvoiceGrid.h"
#include "invoices/InvoiceRules.h"
#include "invoices/InvoiceStore.h"
#include "invoices/InvoiceSharing.h"
#include "common/FrmSil.h"

#include <QAction>
#include <QKeyEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

using InvoiceGrid::cell;

namespace {

// Columns of the installation list and of the recent invoices.
enum InstallationColumn { T_TESISAT_NEREDE, T_TESISAT_TUR, NERENIN_TESISATI, TESISAT_TUR, TESISAT_NO, InstallationColumns };
// Column positions of m_recent: loadRecent's appendRow and applyRecentWidths must list the cells
// in this same order.
enum RecentColumn { T_FATURA_NO, T_FATURA_TAR, T_FATURA_TUTAR, ODENDI_MI, T_TUTAR, FATID, BOLUSTUR, SONENDEKS, RecentColumns };

// ESTTuruID holds this value before any kind button is pressed; save refuses and loadInstallations
// returns early on it.
const QString kNoKind = QStringLiteral("0");
const QString kNoRecord = QStringLiteral("Kayıt Yok");

// Read-only edits that show the chosen installation; the hidden ones hold its kind and location
// codes for the save.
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
    // Digits only, at most 20 characters, through digitsField.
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
    // The previous blocking state is restored, so signals that were already blocked stay blocked.
    const bool was = edit->blockSignals(true);
    edit->setDate(date);
    edit->blockSignals(was);
}

} // namespace

// The layout is built before FormCreate, which fills and hides the widgets made there; FormCreate
// runs under runHandler like the other handlers.
TFrmFatura::TFrmFatura(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFatura"));
    setWindowTitle(QStringLiteral("Fatura Giriş Ekranı"));
    // Room for the sharing captions and a preview of a few dozen flats; smaller screens
    // shrink it when it opens.
    setMinimumSize(996, 511);
    resize(1240, 640);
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
    // Checkable and auto-exclusive, so the four kind buttons act as one radio group in Panel3;
    // with no focus policy, Tab skips them.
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
    // The "+" and the caption beside it both open the installation screen.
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
    GridTesisat = InvoiceGrid::grid(Panel1, "GridTesisat");
    // Right-clicking the installation list offers nothing; only the recent invoices have a delete
    // menu.
    GridTesisat->setContextMenuPolicy(Qt::NoContextMenu);
    m_installations = new QStandardItemModel(0, InstallationColumns, this);
    lists->addWidget(GridTesisat, 4);
    GroupBox4 = new QGroupBox(QStringLiteral("Son 6 Ayın Fatura Bilgileri"), Panel1);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto *recent = new QVBoxLayout(GroupBox4);
    recent->setContentsMargins(4, 2, 4, 2);
    recent->setSpacing(2);
    DBSonAltiAy = InvoiceGrid::grid(GroupBox4, "DBSonAltiAy");
    m_recent = new QStandardItemModel(0, RecentColumns, this);
    recent->addWidget(DBSonAltiAy, 1);
    auto *Label10 = new QLabel(QStringLiteral("   Faturayı Silmek İçin Mouse Sağ tuş Kullanınız."), GroupBox4);
    Label10->setObjectName(QStringLiteral("Label10"));
    recent->addWidget(Label10);
    lists->addWidget(GroupBox4, 6);
    layout->addWidget(Panel1, 2);
    // The delete menu belongs to the recent invoices grid and opens through its
    // customContextMenuRequested connection below.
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
    // A second save button in the field grid, shown only when lookOf gives ownSaveButton; it runs
    // the same save as the sharing group's button.
    fields->addWidget(BtnYeniFaturaKaydetTelefon, 3, 3);
    fields->setRowStretch(4, 1);
    page->addLayout(fields, 5);

    GUyelerePaylastir = new QGroupBox(QStringLiteral("Fatura tutarını Paylaştır."), TabYeni);
    GUyelerePaylastir->setObjectName(QStringLiteral("GUyelerePaylastir"));
    auto *share = new QGridLayout(GUyelerePaylastir);
    share->setVerticalSpacing(2);
    // Made after the tab control, so the pages go before the sharing's models when the screen closes.
    m_sharing = new InvoiceSharing(m_ctx, this);
    m_sharing->buildOptions(GUyelerePaylastir, share);
    DateUyeSonOdeme = dateField(GUyelerePaylastir, "DateUyeSonOdeme");
    share->addWidget(new QLabel(QStringLiteral("Üyelerin Son Ödeme Tarihi :"), GUyelerePaylastir), 5, 0);
    share->addWidget(DateUyeSonOdeme, 5, 1);
    share->setRowStretch(6, 1);
    BtnYeniFaturaKaydet = new QPushButton(QStringLiteral("Kaydet"), GUyelerePaylastir);
    BtnYeniFaturaKaydet->setObjectName(QStringLiteral("BtnYeniFaturaKaydet"));
    BtnYeniFaturaKaydet->setMinimumHeight(28);
    share->addWidget(BtnYeniFaturaKaydet, 7, 1);
    page->addWidget(GUyelerePaylastir, 4);

    GBilgilendirme = new QGroupBox(QStringLiteral("Bilgilendirme"), TabYeni);
    GBilgilendirme->setObjectName(QStringLiteral("GBilgilendirme"));
    auto *info = new QVBoxLayout(GBilgilendirme);
    LLPG = new QLabel(GBilgilendirme);
    LLPG->setObjectName(QStringLiteral("LLPG"));
    LLPG->setWordWrap(true);
    LLPG->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info->addWidget(LLPG);
    GBilgilendirme->setMinimumWidth(260);
    page->addWidget(GBilgilendirme, 3);
    // The previews get the height the lists above can spare.
    layout->addWidget(Page, 3);
    // buildPages is handed these widgets of this screen, so renaming or replacing any of them
    // changes what the sharing pages work with.
    m_sharing->buildPages(Page, {ESTTuruID, ESTNo, ESTBagliBolumID, ESTBagliBolum, EY_SeriSiraNo, EY_Tutar, DateFatura,
                                 DateUyeSonOdeme, BtnYeniFaturaKaydet, GUyelerePaylastir, GBilgilendirme, LLPG});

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
    m_sharing->chainOptions(EY_Tuketim, DateUyeSonOdeme);
    setTabOrder(DateUyeSonOdeme, BtnYeniFaturaKaydet);
    // EY_Tutar is left out here, because its Enter is handled by AmountFilter below.
    for (QWidget *field : {static_cast<QWidget *>(EY_SeriSiraNo), static_cast<QWidget *>(DateFatura),
                           static_cast<QWidget *>(DateSonOdeme), static_cast<QWidget *>(EY_IlkEndeks),
                           static_cast<QWidget *>(EY_SonEndeks), static_cast<QWidget *>(EY_Tuketim)})
        enterMovesNext(field);
    // Enter in the amount saves at once while the typed-share page is current; otherwise it moves
    // on like the other fields.
    AmountFilter::attach(EY_Tutar, [this] {
        if (m_sharing->typedPageCurrent())
            m_sharing->KaydetClick();
        else
            focusNextControl(EY_Tutar);
    });
    // Enter in the consumption field saves a typed amount while that page is offered.
    EY_Tuketim->installEventFilter(this);

    // Resize events of both grids' viewports reach eventFilter, which reapplies the column widths.
    GridTesisat->viewport()->installEventFilter(this);
    DBSonAltiAy->viewport()->installEventFilter(this);

    connect(BtnElektirik, &QPushButton::clicked, this, &TFrmFatura::BtnElektirikClick);
    connect(BtnSu, &QPushButton::clicked, this, &TFrmFatura::BtnSuClick);
    connect(BtnTelefon, &QPushButton::clicked, this, &TFrmFatura::BtnTelefonClick);
    connect(BtnDogalgaz, &QPushButton::clicked, this, &TFrmFatura::BtnDogalgazClick);
    connect(GridTesisat, &QTableView::clicked, this, &TFrmFatura::BtnSonAltiAyClick);
    // A date change recomputes both due dates; dates the program sets go through setQuietly and
    // skip this.
    connect(DateFatura, &QDateEdit::dateChanged, this, &TFrmFatura::DateFaturaChange);
    connect(BtnYeniFaturaKaydet, &QPushButton::clicked, this, &TFrmFatura::BtnYeniFaturaKaydetClick);
    connect(BtnYeniFaturaKaydetTelefon, &QPushButton::clicked, this, &TFrmFatura::BtnYeniFaturaKaydetClick);
    connect(BtnFaturaSil, &QAction::triggered, this, &TFrmFatura::BtnFaturaSilClick);
    connect(DBSonAltiAy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupOver(DBSonAltiAy, P_Fat_Sil, at); });
    // Each edit of the amount unticks the sharing option through EY_TutarChange.
    connect(EY_Tutar, &QLineEdit::textChanged, this, &TFrmFatura::EY_TutarChange);
}

void TFrmFatura::FormCreate()
{
    // Until a kind button replaces this, save refuses and loadInstallations does nothing.
    ESTTuruID->setText(kNoKind);
    m_installations->removeRows(0, m_installations->rowCount());
    m_recent->removeRows(0, m_recent->rowCount());
    applyInstallationWidths();
    applyRecentWidths();
    resetDates();
    // The members' due date comes from today and the building's last payment day held in the
    // session.
    setQuietly(DateUyeSonOdeme, InvoiceRules::membersDueDate(QDate::currentDate(), m_ctx.session.pelkoranBilgi.APART_SONODEME_GUN));
    // No sharing group, information box, option or option page shows until an installation is
    // taken over.
    GBilgilendirme->hide();
    GUyelerePaylastir->hide();
    m_sharing->hideOptions();
    m_sharing->hideOptionPages();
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
            // This fires while the typed page is offered, whereas the amount's filter needs it to
            // be current; any other Enter is left to the base class.
            if (watched == EY_Tuketim && m_sharing->typedPageOffered()) {
                m_sharing->KaydetClick();
                // Consumed, so nothing further handles this Enter.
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
    // Resize events are passed on, not consumed.
    return WorkingScreen::eventFilter(watched, event);
}

void TFrmFatura::BtnElektirikClick() { chooseKind(InstallationKind::Electricity); }
void TFrmFatura::BtnSuClick() { chooseKind(InstallationKind::Water); }
void TFrmFatura::BtnTelefonClick() { chooseKind(InstallationKind::Telephone); }
void TFrmFatura::BtnDogalgazClick() { chooseKind(InstallationKind::NaturalGas); }

// The kind goes through the hidden field, which loadInstallations reads back.
void TFrmFatura::chooseKind(int kind)
{
    ESTTuruID->setText(QString::number(kind));
    BtnAktifTesisatlariGetirClick();
}

void TFrmFatura::BtnAktifTesisatlariGetirClick()
{
    // Loading runs under runHandler, like every handler here that reaches the database.
    runHandler(m_ctx.ui, [this] { loadInstallations(); });
}

void TFrmFatura::loadInstallations()
{
    // Option pages are hidden even when no kind is chosen; everything else stays as it was in that
    // case.
    m_sharing->hideOptionPages();
    if (ESTTuruID->text() == kNoKind)
        return;
    const int kind = ESTTuruID->text().toInt();
    m_recent->removeRows(0, m_recent->rowCount());
    // Clears the previous installation's invoice fields and shown fields, but not ESTTuruID, which
    // now holds the new kind.
    for (QLineEdit *edit : {EY_SeriSiraNo, EY_Tutar, EY_IlkEndeks, EY_SonEndeks, EY_Tuketim, ESTTuru, ESTNo, ESTBagliBolumID,
                            ESTBagliBolum})
        edit->clear();
    LLPG->clear();
    resetDates();
    BtnYeniFaturaKaydetTelefon->hide();
    GUyelerePaylastir->hide();
    GBilgilendirme->hide();
    m_sharing->untickOptions();
    m_sharing->hideOptions();

    // The meter fields and their labels are enabled only for kinds whose look has meters.
    const InvoiceRules::KindLook look = InvoiceRules::lookOf(kind);
    LEY_Tuketim->setText(look.consumptionLabel);
    EY_Tuketim->setToolTip(look.consumptionHint);
    for (QWidget *w : {static_cast<QWidget *>(EY_IlkEndeks), static_cast<QWidget *>(EY_SonEndeks),
                       static_cast<QWidget *>(EY_Tuketim), static_cast<QWidget *>(LEY_IlkEndeks),
                       static_cast<QWidget *>(LEY_SonEndeks), static_cast<QWidget *>(LEY_Tuketim)})
        w->setEnabled(look.meters);
    BtnYeniFaturaKaydetTelefon->setVisible(look.ownSaveButton);

    m_installations->removeRows(0, m_installations->rowCount());
    // Only the active installations of this kind in the session's building.
    const auto rows = InvoiceStore::activeInstallations(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, kind);
    for (const InvoiceStore::Installation &i : rows) {
        // Cells follow InstallationColumn: the two hidden codes first, then the texts shown.
        m_installations->appendRow({cell(i.location), cell(i.kind), cell(i.locationText), cell(i.kindText), cell(i.number)});
    }
    applyInstallationWidths();
    // The first row becomes current but no click is raised, so its recent invoices load only when
    // a row is clicked.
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
    // With sharing, six shown columns share a base of 455 pixels; without it, five share 425 and
    // the sharing column is hidden. A 605-pixel viewport without sharing gives (605-425)/5 = 36,
    // so the serial column gets 156.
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
    // Returns -1 only when the list is empty; callers stop on it.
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
    // A ticked option or an open option page belongs to the previous installation, so both go
    // before anything is checked.
    m_sharing->untickOptions();
    m_sharing->hideOptionPages();
    if (currentInstallationRow() < 0)
        return;
    Page->setCurrentWidget(TabYeni);
    EY_SeriSiraNo->setFocus();
    ESTTuru->setText(installationValue(TESISAT_TUR));
    // The kind is read from the row, so ESTTuruID follows the chosen installation, not only the
    // pressed button.
    ESTTuruID->setText(installationValue(T_TESISAT_TUR));
    ESTNo->setText(installationValue(TESISAT_NO));
    ESTBagliBolum->setText(installationValue(NERENIN_TESISATI));
    ESTBagliBolumID->setText(installationValue(T_TESISAT_NEREDE));
    loadRecent();
    m_sharing->offerOptions();
}

void TFrmFatura::loadRecent()
{
    const int kind = ESTTuruID->text().toInt();
    // Whether the shared column shows depends on the kind and the building's heating type;
    // applyRecentWidths reads this flag.
    m_listsSharing = InvoiceRules::listsSharing(kind, m_ctx.session.pelkoranBilgi.APART_ISINMA_TURU);
    // Invoices are found by installation number, read from ESTNo, which takeOver has just set.
    const auto rows = InvoiceStore::recentInvoices(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, ESTNo->text());
    m_recent->removeRows(0, m_recent->rowCount());
    const QString yes = QStringLiteral("Evet");
    const QString no = QStringLiteral("Hayır");
    for (const InvoiceStore::Recent &r : rows) {
        // Cells follow RecentColumn. An invoice with no paid amount gets a null cell, and without
        // sharing the shared column holds a blank.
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
    // Both due dates follow the invoice date, overwriting any due date typed before.
    DateSonOdeme->setDate(InvoiceRules::dueDate(date));
    DateUyeSonOdeme->setDate(InvoiceRules::membersDueDate(date, m_ctx.session.pelkoranBilgi.APART_SONODEME_GUN));
}

void TFrmFatura::refuse(const QString &caption, const QString &text, QWidget *focus)
{
    m_ctx.ui.message(caption, text);
    // Focus moves only when a field is named; the installation checks in save name none.
    if (focus)
        focus->setFocus();
}

void TFrmFatura::EY_TutarChange()
{
    // No share computed for an earlier amount can be posted.
    m_sharing->untickOptions();
}

void TFrmFatura::BtnYeniFaturaKaydetClick()
{
    runHandler(m_ctx.ui, [this] { save(); });
}

void TFrmFatura::save()
{
    // Checks run in the order the screen is filled: kind, installation, its place, then the
    // invoice's own fields. The first that fails refuses with its own caption and stops.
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
    // Only equal dates are refused; a due date before the invoice date passes.
    if (DateSonOdeme->date() == DateFatura->date()) {
        refuse(QStringLiteral("Tarih Hatası"), QStringLiteral("Fatura Tarihi ile Son Ödeme Tarihi Aynı Olamaz. "), DateSonOdeme);
        return;
    }
    // A number too large for the column stops the save before anything is written.
    const QLineEdit *wholeFields[] = {EY_IlkEndeks, EY_SonEndeks, EY_Tuketim};
    int whole[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Each reading must be a whole number by wholeNumber; otherwise an error names the text
        // and nothing is written.
        const auto value = InvoiceRules::wholeNumber(wholeFields[i]->text());
        if (!value) {
            m_ctx.ui.showError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(wholeFields[i]->text()));
            return;
        }
        whole[i] = *value;
    }

    // One option feeds both the confirmation and the plan, so the two agree.
    const InvoiceSharing::Option option = m_sharing->tickedOption();
    // A declined confirmation ends the save with nothing written.
    if (!m_sharing->confirmOption(option))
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
    // A stored 1 means yes; any other value counts as no.
    invoice.managerPaysGas = s.pelkoranBilgi.APART_YON_DOGALGAZ == 1;
    invoice.doormanPaysGas = s.pelkoranBilgi.APART_KAPICI_DOGALGAZ == 1;
    invoice.userId = s.girisBilgileri.USERID;
    // What the sharing posts is read from the screen here, before the transaction.
    const SharePlan::Plan plan = m_sharing->plan(option);
    try {
        // The invoice row and the share postings are written in one call, and the postings get the
        // new invoice's id through the callback's transaction.
        InvoiceStore::save(m_ctx.db.handle(), invoice,
                           [&plan](Transaction &tx, int invoiceId) { SharePlan::post(tx, plan, invoiceId); });
    } catch (const ShareStore::ScratchChanged &) {
        m_ctx.ui.message(QStringLiteral("Paylaştırma Değişmiş"),
                         QStringLiteral("Bu binanın paylaştırma bilgileri siz çalışırken başka bir ekrandan değiştirilmiş. "
                                        "Fatura kaydedilmedi; paylaştırma seçeneğini yeniden işaretleyiniz."));
        m_sharing->untickOptions();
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
    m_sharing->untickOptions();
    // The dashboard hook is optional and is called only when set.
    if (refreshDashboard)
        refreshDashboard();
}

void TFrmFatura::BtnFaturaSilClick()
{
    runHandler(m_ctx.ui, [this] { deleteRecent(); });
}

void TFrmFatura::deleteRecent()
{
    // An empty installation list refuses before the recent grid is looked at.
    if (currentInstallationRow() < 0) {
        refuse(kNoRecord, QStringLiteral("Silinecek Tesisatı seçiniz."));
        return;
    }
    const QModelIndex current = DBSonAltiAy->currentIndex();
    std::optional<InvoiceStore::ForDeletion> found;
    QString serial;
    int id = 0;
    // Without a current row in the recent grid nothing is looked up, and the refusal below
    // follows.
    if (current.isValid()) {
        serial = m_recent->index(current.row(), T_FATURA_NO).data().toString();
        id = m_recent->index(current.row(), FATID).data().toInt();
        // Found by installation number, serial and invoice id together, so a row that no longer
        // matches the database gives no record.
        found = InvoiceStore::forDeletion(m_ctx.db.handle(), m_ctx.session.girisBilgileri.APART_ID,
                                          installationValue(TESISAT_NO), serial, id);
    }
    if (!found) {
        refuse(kNoRecord, QStringLiteral("Silinecek Fatura Kaydı Bulunamadı."));
        return;
    }
    // Paid is checked before shared; either way the refusal uses TFrmSil's texts without opening
    // the screen.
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
    // The session's deletion record is reset first, so no field of an earlier deletion carries
    // over, then set for this invoice.
    sil = SIL{};
    sil.HAREKETID = id;
    sil.TEK_KAYITMI = 0;
    sil.UY_AP = QStringLiteral("Fatura");
    TFrmSil::RefreshHooks hooks;
    // These hooks let the confirmation screen reload this screen's lists, the dashboard and the
    // upcoming payments.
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
    // Does nothing when no opener is set; otherwise the opener is given loadInstallations as its
    // callback.
    if (m_ctx.openInstallations)
        m_ctx.openInstallations(this, [this] { loadInstallations(); });
}
