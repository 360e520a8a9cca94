/*
 * Builds the five sharing checkboxes and three option pages (typed heat-allocator amounts, meter
 * readings and a read-only preview) onto the invoice form's tab widget, then reacts as the boxes
 * are ticked. A tick first needs an invoice amount. It then fetches flat rows through ShareStore,
 * computes shares with ShareRules, and shows the one page that belongs to that way of sharing. An
 * untick clears the held rows and their models. The three lists m_preview, m_readings and m_typed
 * are what the grids show, and plan() packs them with the invoice fields into a SharePlan for
 * posting. buildOptions must run before chainOptions, offerOptions and the handlers, and
 * buildPages must run before any handler, because both create the widgets that the handlers use.
 */
#include "invoices/InvoiceSharing.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "invoices/InvoiceGrid.h"
#include "invoices/InvoiceRules.h"
#include "invoices/ShareRules.h"
#include "ledger/ChargeRules.h"
#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountFilter.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"

#include <QHash>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>


namespace {

// Shown by refuseWithoutAmount when an option is ticked while the invoice amount field holds no
// amount.
const QString kNoAmount = QStringLiteral("Öncelikle Fatura Tutarını giriniz.");

// Header text shared by the reading editor and the typed-amount editor, putting the member's block
// and door on one line.
QString blockAndDoor(const ShareStore::Member &m)
{
    return QStringLiteral("Blok: ") + m.block + QStringLiteral("  K.No: ") + m.door;
}

// Shares are optional, so a flat whose share has not been computed passes std::nullopt, and
// moneyCell decides what that cell shows.
QVariant amountCell(const std::optional<Money> &m) { return moneyCell(m); }

// The totals line under a preview grid.
QLabel *totalsLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Lets the user select the totals text with the mouse; it cannot be edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Only keeps the context and the QObject parent. The widget members are set later, by buildOptions
// and buildPages.
InvoiceSharing::InvoiceSharing(AppContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx) {}

// Creates the five option boxes, one per grid row and each spanning both columns, and connects
// each box's toggled signal to its handler. toggled also fires on programmatic setChecked, and
// untickOptions, refuseWithoutAmount and the tick methods rely on that to run the matching
// handler.
void InvoiceSharing::buildOptions(QGroupBox *group, QGridLayout *grid)
{
    // Names the box for lookup, mirrors its caption as the tool tip and places it on the given
    // row.
    auto option = [&](const char *name, const QString &caption, int row) {
        auto *box = new QCheckBox(caption, group);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(caption);
        // The caption is never cut: its whole width is the least the box gets.
        box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        grid->addWidget(box, row, 0, 1, 2);
        return box;
    };
    CheckFaturayiBolustur = option("CheckFaturayiBolustur", QStringLiteral("Faturayı Üyelere M2 Olarak Bölüştür"), 0);
    CheckManuelBorcGir = option("CheckManuelBorcGir", QStringLiteral("Üyelere Manuel Borçlandırma Gir (Isı Pay Ölçer)"), 1);
    CheckIskanBolustur = option("CheckIskanBolustur", QStringLiteral("Faturayı Üyelere Endeks Bazlı Bölüştür. (İskansız)"), 2);
    CheckEsitBolustur = option("CheckEsitBolustur",
                               QStringLiteral("Faturayı Üyelere Eşit Bölüştür.(Asansör,ortak kullanım, bahçe sulaması vb.)"), 3);
    CheckArsaPayiBolustur = option("CheckArsaPayiBolustur", QStringLiteral("Faturayı Üyelere Arsa Payına Göre Bölüştür."), 4);
    // Every handler reads its own box's checked state, so the order of these connections does not
    // change the result.
    connect(CheckArsaPayiBolustur, &QCheckBox::toggled, this, &InvoiceSharing::CheckArsaPayiBolusturClick);
    connect(CheckFaturayiBolustur, &QCheckBox::toggled, this, &InvoiceSharing::CheckFaturayiBolusturClick);
    connect(CheckManuelBorcGir, &QCheckBox::toggled, this, &InvoiceSharing::CheckManuelBorcGirClick);
    connect(CheckIskanBolustur, &QCheckBox::toggled, this, &InvoiceSharing::CheckIskanBolusturClick);
    connect(CheckEsitBolustur, &QCheckBox::toggled, this, &InvoiceSharing::CheckEsitBolusturClick);
}

// Threads the keyboard tab order from after through the five boxes to before. Each pass links the
// previous widget to the next, giving after→Faturayı, Faturayı→Manuel, …, Arsa→before. It reads
// the box pointers, so buildOptions must have run.
void InvoiceSharing::chainOptions(QWidget *after, QWidget *before)
{
    QWidget *previous = after;
    for (QWidget *box : {static_cast<QWidget *>(CheckFaturayiBolustur), static_cast<QWidget *>(CheckManuelBorcGir),
                         static_cast<QWidget *>(CheckIskanBolustur), static_cast<QWidget *>(CheckEsitBolustur),
                         static_cast<QWidget *>(CheckArsaPayiBolustur), before}) {
        QWidget::setTabOrder(previous, box);
        previous = box;
    }
}

// Keeps the tab widget and the invoice fields for later handlers, then builds the three pages.
// They are added as typed amounts, readings and preview, and all are hidden at once, so only
// showOptionPage can make one visible.
void InvoiceSharing::buildPages(QTabWidget *page, const InvoiceFields &invoice)
{
    m_page = page;
    m_invoice = invoice;

    // The area and equal shares, read only.
    TabSimulasyon = new QWidget(m_page);
    TabSimulasyon->setObjectName(QStringLiteral("TabSimulasyon"));
    auto *simulation = new QVBoxLayout(TabSimulasyon);
    simulation->setContentsMargins(4, 4, 4, 4);
    DBSimulasyon = InvoiceGrid::grid(TabSimulasyon, "DBSimulasyon");
    // Four columns: block, door, name and the computed share.
    m_simulation = new RowTableModel<PreviewRow>(4, [](const PreviewRow &r, int column) -> QVariant {
        switch (column) {
        case 0: return r.member.block;
        case 1: return r.member.door;
        case 2: return r.member.name;
        case 3: return amountCell(r.share);
        }
        return QVariant();
    }, this);
    simulation->addWidget(DBSimulasyon);
    LSimulasyonToplam = totalsLabel(TabSimulasyon, "LSimulasyonToplam");
    simulation->addWidget(LSimulasyonToplam);

    // Readings per flat, with their editor.
    TabIskan = new QWidget(m_page);
    TabIskan->setObjectName(QStringLiteral("TabIskan"));
    auto *readings = new QHBoxLayout(TabIskan);
    readings->setContentsMargins(4, 4, 4, 4);
    auto *readingList = new QVBoxLayout;
    DBGridIskan = InvoiceGrid::grid(TabIskan, "DBGridIskan");
    // Seven columns. A zero last reading means "not entered yet", so that row shows an empty last
    // reading and 0 used instead of calling used().
    m_readingModel = new RowTableModel<ShareStore::ReadingRow>(7, [](const ShareStore::ReadingRow &r, int column) -> QVariant {
        switch (column) {
        case 0: return r.member.block;
        case 1: return r.member.door;
        case 2: return r.member.name;
        case 3: return r.first;
        case 4: return r.last == 0 ? QVariant(QString()) : QVariant(r.last);
        case 5: return r.last == 0 ? 0 : r.used();
        case 6: return amountCell(r.share);
        }
        return QVariant();
    }, this);
    readingList->addWidget(DBGridIskan, 1);
    LIskanToplam = totalsLabel(TabIskan, "LIskanToplam");
    readingList->addWidget(LIskanToplam);
    readings->addLayout(readingList, 3);
    auto *readingEditor = new QFrame(TabIskan);
    readingEditor->setFrameShape(QFrame::StyledPanel);
    auto *re = new QGridLayout(readingEditor);
    IL_BlokDaireNo = new QLabel(readingEditor);
    IL_BlokDaireNo->setObjectName(QStringLiteral("IL_BlokDaireNo"));
    IL_AdiSoyadi = new QLabel(readingEditor);
    IL_AdiSoyadi->setObjectName(QStringLiteral("IL_AdiSoyadi"));
    // This bold font is reused below for the typed-amount editor's name label.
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
    // Save sits above compute, and the stretch on row 6 keeps the editor's fields packed at the
    // top of the frame.
    re->addWidget(BtnIskanKaydet, 4, 1);
    re->addWidget(BtnIskanHesapla, 5, 1);
    re->setRowStretch(6, 1);
    readings->addWidget(readingEditor, 1);

    // Typed heat-allocator amounts per flat, with their editor.
    TabPayOlcer = new QWidget(m_page);
    TabPayOlcer->setObjectName(QStringLiteral("TabPayOlcer"));
    auto *typed = new QHBoxLayout(TabPayOlcer);
    typed->setContentsMargins(4, 4, 4, 4);
    auto *typedList = new QVBoxLayout;
    DBOrnek = InvoiceGrid::grid(TabPayOlcer, "DBOrnek");
    m_typedModel = new RowTableModel<ShareStore::TypedRow>(4, [](const ShareStore::TypedRow &r, int column) -> QVariant {
        switch (column) {
        case 0: return r.member.block;
        case 1: return r.member.door;
        case 2: return r.member.name;
        case 3: return moneyCell(r.amount);
        }
        return QVariant();
    }, this);
    typedList->addWidget(DBOrnek, 1);
    LPayOlcerToplam = totalsLabel(TabPayOlcer, "LPayOlcerToplam");
    typedList->addWidget(LPayOlcerToplam);
    typed->addLayout(typedList, 3);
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
    // Stays hidden until tickManual shows it; the two untick paths hide it again.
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

    m_page->addTab(TabPayOlcer, QStringLiteral("Isı Pay Ölçer Üye Borçlandırma"));
    m_page->addTab(TabIskan, QStringLiteral("Endeks Giriş Bilgileri"));
    m_page->addTab(TabSimulasyon, QStringLiteral("Üye Borçlandırma Simülasyonu"));
    // No page is offered until an option is ticked.
    hideOptionPages();

    // Enter in the last-reading field saves through eventFilter. AmountFilter is given KaydetClick
    // as its callback, so that path runs the same save as the Kaydet button.
    I_SonEndeks->installEventFilter(this);
    enterMovesNext(I_IlkEndeks);
    AmountFilter::attach(M_Tutar, [this] { KaydetClick(); });
    connect(DBGridIskan, &QTableView::clicked, this, &InvoiceSharing::DBGridIskanCellClick);
    connect(BtnIskanKaydet, &QPushButton::clicked, this, &InvoiceSharing::BtnIskanKaydetClick);
    connect(BtnIskanHesapla, &QPushButton::clicked, this, &InvoiceSharing::BtnIskanHesaplaClick);
    connect(DBOrnek, &QTableView::clicked, this, &InvoiceSharing::DBOrnekCellClick);
    connect(Kaydet, &QPushButton::clicked, this, &InvoiceSharing::KaydetClick);
}

// Consumes Return and Enter in the last-reading field by saving the current reading and returning
// true, so the key never reaches the line edit. Every other event, and every other watched object,
// goes to the base filter.
bool InvoiceSharing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == I_SonEndeks && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            BtnIskanKaydetClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Shows the message, then moves focus to the offending field when one is given. A null focus
// leaves the focus where it is.
void InvoiceSharing::refuse(const QString &caption, const QString &text, QWidget *focus)
{
    m_ctx.ui.message(caption, text);
    if (focus)
        focus->setFocus();
}

void InvoiceSharing::hideOptions()
{
    for (QCheckBox *box : {CheckFaturayiBolustur, CheckManuelBorcGir, CheckIskanBolustur, CheckEsitBolustur, CheckArsaPayiBolustur})
        box->hide();
}

// True while the typed-amount page's tab is visible. Only showOptionPage(TabPayOlcer) makes that
// so.
bool InvoiceSharing::typedPageOffered() const { return m_page->isTabVisible(m_page->indexOf(TabPayOlcer)); }

bool InvoiceSharing::typedPageCurrent() const { return m_page->currentWidget() == TabPayOlcer; }

// Returns the first ticked box in a fixed order: area, manual, index, equal, land. tickLand
// unticks area, equal and index but not manual, so with manual and land both ticked this returns
// Manual.
InvoiceSharing::Option InvoiceSharing::tickedOption() const
{
    if (CheckFaturayiBolustur->isChecked())
        return Option::Area;
    if (CheckManuelBorcGir->isChecked())
        return Option::Manual;
    if (CheckIskanBolustur->isChecked())
        return Option::Index;
    if (CheckEsitBolustur->isChecked())
        return Option::Equal;
    if (CheckArsaPayiBolustur->isChecked())
        return Option::Land;
    return Option::None;
}

// Parses the invoice form's amount text each time it is called, so it always matches what the
// field holds now.
Money InvoiceSharing::invoiceAmount() const { return StrToNum(m_invoice.EY_Tutar->text()); }

// QString::toInt gives 0 for empty or non-numeric text, and every caller treats 0 as "the invoice
// is not tied to one block".
int InvoiceSharing::locationBlock() const { return m_invoice.ESTBagliBolumID->text().toInt(); }

// Passes the invoice kind, its linked section id and name, and the building's heating and metering
// settings to ShareRules::offerFor, then applies the answer. It sets which boxes are visible,
// whether manual is enabled, and the captions of offered boxes. Tool tips are re-copied from the
// captions, except the index box, which keeps the tool tip from buildOptions. The info group is
// touched only when the sharing group itself is offered.
void InvoiceSharing::offerOptions()
{
    // The iskan flags count as set when nonzero, while the management and caretaker gas flags
    // count only when exactly 1.
    const PELKORANBILGI &b = m_ctx.session.pelkoranBilgi;
    const ShareRules::Offer o = ShareRules::offerFor(
        m_invoice.ESTTuruID->text().toInt(), m_invoice.ESTBagliBolumID->text(), m_invoice.ESTBagliBolum->text(),
        {b.APART_ISINMA_TURU, b.APART_ISKAN_ELEKTRIK != 0, b.APART_ISKAN_SU != 0, b.APART_YON_DOGALGAZ == 1,
         b.APART_KAPICI_DOGALGAZ == 1, ShareStore::hasLandShares(m_ctx.db.handle(), b.APART_ID)});
    m_invoice.GUyelerePaylastir->setVisible(o.group);
    CheckFaturayiBolustur->setVisible(o.area);
    CheckManuelBorcGir->setVisible(o.manual);
    CheckManuelBorcGir->setEnabled(o.manualEnabled);
    CheckIskanBolustur->setVisible(o.index);
    CheckEsitBolustur->setVisible(o.equal);
    CheckArsaPayiBolustur->setVisible(o.land);
    if (o.land)
        CheckArsaPayiBolustur->setText(o.landCaption);
    if (o.area)
        CheckFaturayiBolustur->setText(o.areaCaption);
    if (o.manual)
        CheckManuelBorcGir->setText(o.manualCaption);
    if (o.equal)
        CheckEsitBolustur->setText(o.equalCaption);
    for (QCheckBox *box : {CheckFaturayiBolustur, CheckManuelBorcGir, CheckEsitBolustur, CheckArsaPayiBolustur})
        box->setToolTip(box->text());
    if (o.group) {
        m_invoice.GBilgilendirme->setVisible(o.info);
        m_invoice.LLPG->setText(o.infoText);
    }
}

// setChecked(false) emits toggled only for boxes that were ticked, and each such untick runs its
// handler's untick branch.
void InvoiceSharing::untickOptions()
{
    // Each untick runs its own handling through the toggled signal.
    for (QCheckBox *box : {CheckFaturayiBolustur, CheckManuelBorcGir, CheckIskanBolustur, CheckEsitBolustur, CheckArsaPayiBolustur})
        box->setChecked(false);
    // Clears the held rows even when no box was ticked, so plan() never sees leftovers.
    closePreview();
}

void InvoiceSharing::hideOptionPages()
{
    for (QWidget *page : {TabPayOlcer, TabIskan, TabSimulasyon})
        m_page->setTabVisible(m_page->indexOf(page), false);
}

// Leaves exactly one option page visible and makes it the current tab.
void InvoiceSharing::showOptionPage(QWidget *page)
{
    hideOptionPages();
    m_page->setTabVisible(m_page->indexOf(page), true);
    m_page->setCurrentWidget(page);
}

// Clears each held list together with its model, so the grids and plan() agree. The pages
// themselves stay visible.
void InvoiceSharing::closePreview()
{
    m_preview.clear();
    m_simulation->clear();
    m_readings.clear();
    m_readingModel->clear();
    m_typed.clear();
    m_typedModel->clear();
}

// Returns false when an amount is present. Otherwise it unticks the box, which re-enters that
// box's handler through toggled and runs its untick branch, then tells the user and puts focus on
// the amount field.
bool InvoiceSharing::refuseWithoutAmount(QCheckBox *box)
{
    if (ShareRules::amountPresent(m_invoice.EY_Tutar->text()))
        return false;
    box->setChecked(false);
    m_ctx.ui.message(QString(), kNoAmount);
    m_invoice.EY_Tutar->setFocus();
    return true;
}

// Returns -1 for an empty list. Otherwise it returns the grid's current row when that row is valid
// and in range, and 0 in every other case. With 5 rows, an invalid index or a stale row 7 both
// give 0.
int InvoiceSharing::currentRow(QTableView *grid, int rows) const
{
    if (rows == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() && current.row() < rows ? current.row() : 0;
}

// Wraps to the top: with 5 rows, from 1 goes to 2 and from 4 goes to 0. Column 2 (the name) is the
// cell that gets selected.
void InvoiceSharing::moveToNextRow(QTableView *grid, int rows, int from)
{
    if (rows == 0)
        return;
    const int next = from + 1 < rows ? from + 1 : 0;
    grid->setCurrentIndex(grid->model()->index(next, 2));
}

// -- Area and equal shares --

void InvoiceSharing::CheckFaturayiBolusturClick()
{
    // An untick only drops the preview. A tick needs an invoice amount first, then fills the
    // preview by area.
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

void InvoiceSharing::tickArea()
{
    // Every flat's share is computed from the same amount, so it is parsed once here.
    const Money amount = StrToNum(m_invoice.EY_Tutar->text());
    // Tells areaShare whether the invoice is tied to one block, as locationBlock also filters the
    // rows fetched below.
    const bool block = locationBlock() != 0;
    const auto rows = ShareStore::areaRows(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, locationBlock());
    m_preview.clear();
    for (const ShareStore::AreaRow &r : rows)
        m_preview.append({r.member, ShareRules::areaShare(amount, r.flat, block)});
    // 80 is the base width of the amount column in the preview grid.
    showPreview(80);
}

void InvoiceSharing::CheckEsitBolusturClick()
{
    // Same flow as the area handler, except that tickEqual also unticks the index option.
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

// Unticks the index option, whose own handler then restores the invoice save button and hides its
// pages, and gives each flat equalShare(amount, n). With 4 flats, every row gets
// equalShare(amount, 4). With no rows the preview stays empty.
void InvoiceSharing::tickEqual()
{
    CheckIskanBolustur->setChecked(false);
    const Money amount = StrToNum(m_invoice.EY_Tutar->text());
    const auto rows = ShareStore::areaRows(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, locationBlock());
    m_preview.clear();
    for (const ShareStore::AreaRow &r : rows)
        m_preview.append({r.member, ShareRules::equalShare(amount, rows.size())});
    showPreview(80);
}

void InvoiceSharing::CheckArsaPayiBolusturClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!CheckArsaPayiBolustur->isChecked()) {
            closePreview();
            return;
        }
        if (refuseWithoutAmount(CheckArsaPayiBolustur))
            return;
        tickLand();
    });
}

// Builds one weight per flat from its land share, flagging exempt flats with landShareExempt for
// this invoice kind and block. flats is built in the same order as rows, so shares[i] pairs with
// rows[i].
void InvoiceSharing::tickLand()
{
    // One way at a time: the preview is this option's.
    for (QCheckBox *other : {CheckFaturayiBolustur, CheckEsitBolustur, CheckIskanBolustur})
        other->setChecked(false);
    const Money amount = StrToNum(m_invoice.EY_Tutar->text());
    const bool block = locationBlock() != 0;
    const int kind = m_invoice.ESTTuruID->text().toInt();
    const auto rows = ShareStore::areaRows(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, locationBlock());
    QList<ShareRules::WeightedFlat> flats;
    for (const ShareStore::AreaRow &r : rows)
        flats.append({r.landShare, ShareRules::landShareExempt(kind, block, r.flat)});
    const auto shares = ShareRules::weightedShares(amount, flats);
    m_preview.clear();
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_preview.append({rows[i].member, shares[i]});
    showPreview(80);
}

// Fills the preview grid and its totals line. Rows without a share count as zero in the total, and
// totalsLine sets that total against the invoice amount. Every column gets an equal slice s of the
// spare width: a 566 pixel viewport gives s = (566 − 366) / 4 = 50, so the widths are 85, 95, 213
// and 50 + amountColumnWidth. A narrower viewport clamps s to 0.
void InvoiceSharing::showPreview(int amountColumnWidth)
{
    // The page is shown first: the widths follow the grid's shown width.
    showOptionPage(TabSimulasyon);
    m_simulation->setRows(m_preview);
    Money total;
    for (const PreviewRow &r : m_preview)
        total += r.share.value_or(Money());
    LSimulasyonToplam->setText(ShareRules::totalsLine(total, invoiceAmount()));
    const int s = qMax(0, (DBSimulasyon->viewport()->width() - 366) / 4);
    applyColumns(DBSimulasyon, m_simulation,
                 {{QStringLiteral("Blok"), s + 35, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("K.No"), s + 45, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Adı Soyadı"), s + 163, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
                  {QStringLiteral("Tutar"), s + amountColumnWidth, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount}});
}

// -- Readings --

void InvoiceSharing::CheckIskanBolusturClick()
{
    // An untick undoes what tickIndex set up: the invoice save button is shown and enabled again,
    // and the warning and pages are hidden. A tick needs an installation number and an invoice
    // amount, in that order, and each refusal unticks the box.
    runHandler(m_ctx.ui, [this] {
        if (!CheckIskanBolustur->isChecked()) {
            closePreview();
            m_invoice.BtnYeniFaturaKaydet->show();
            m_invoice.BtnYeniFaturaKaydet->setEnabled(true);
            M_Uyari->hide();
            hideOptionPages();
            return;
        }
        if (m_invoice.ESTNo->text().isEmpty()) {
            m_ctx.ui.message(QStringLiteral("Tesisat Bilgisi Bulunamadı."), QStringLiteral("Tesisatı seçiniz. "));
            CheckIskanBolustur->setChecked(false);
            return;
        }
        if (refuseWithoutAmount(CheckIskanBolustur))
            return;
        tickIndex();
    });
}

// Disables saving the invoice until computeIndexShares re-enables it, and unticks equal sharing.
// It asks ShareStore to prepare reading rows for this building, invoice kind, block and user, then
// shows the readings page and loads the first row into the editor. Compute stays disabled until
// saveReading sees every flat read.
void InvoiceSharing::tickIndex()
{
    m_invoice.BtnYeniFaturaKaydet->setEnabled(false);
    CheckEsitBolustur->setChecked(false);
    const Session &s = m_ctx.session;
    ShareStore::prepareReadings(m_ctx.db.handle(), s.pelkoranBilgi.APART_ID, m_invoice.ESTTuruID->text().toInt(), locationBlock(),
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

// Reloads the readings from the store and rebuilds the model, which resets the selection, so the
// current index is kept first and restored at the end. The unit price goes to readingsLine only
// when the list is non-empty and every flat has a last reading; otherwise std::nullopt is passed.
// Rows without a last reading add 0 used.
void InvoiceSharing::loadReadings()
{
    const QModelIndex keep = DBGridIskan->currentIndex();
    m_readings = ShareStore::readings(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_readingModel->setRows(m_readings);
    std::int64_t used = 0;
    Money shares;
    bool complete = !m_readings.isEmpty();
    for (const ShareStore::ReadingRow &r : m_readings) {
        used += r.last == 0 ? 0 : r.used();
        shares += r.share.value_or(Money());
        complete = complete && r.last != 0;
    }
    const Money amount = invoiceAmount();
    LIskanToplam->setText(ShareRules::readingsLine(used, complete ? ShareRules::unitPriceMicros(amount, used) : std::nullopt,
                                                   shares, amount));
    // The reading editor sits beside this grid, so the columns share what is left of the
    // grid's width beyond their base widths; the index titles need 90 in the bold title font.
    // The rows may bring the scroll bar in only after this, so its room is kept free.
    const QScrollBar *bar = DBGridIskan->verticalScrollBar();
    const int room = DBGridIskan->viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    // For a room of 650 pixels, s = (650 − 580) / 7 = 10, so the widths run 45, 55, 160, 100, 100,
    // 100 and 90.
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
    // The old row is restored only if it still exists in the reloaded list.
    if (keep.isValid() && keep.row() < m_readingModel->rowCount())
        DBGridIskan->setCurrentIndex(m_readingModel->index(keep.row(), 2));
}

// Clicking any cell loads that row into the editor.
void InvoiceSharing::DBGridIskanCellClick() { BtnIskanBilgileriAktarClick(); }

void InvoiceSharing::BtnIskanBilgileriAktarClick()
{
    runHandler(m_ctx.ui, [this] { loadReadingIntoEditor(); });
}

// Shows the current row's member and readings in the editor. An unset last reading (0) shows an
// empty field, so the user types it fresh. Nothing happens when the list is empty.
void InvoiceSharing::loadReadingIntoEditor()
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

void InvoiceSharing::BtnIskanKaydetClick()
{
    runHandler(m_ctx.ui, [this] { saveReading(); });
}

// Validates the editor, then saves the reading by member and flat ids, reloads, and moves the
// selection to the next row, wrapping at the end. The editor then shows that next row.
// ShareRules::checkReading decides which refusal applies; only Ok goes on to parsing.
void InvoiceSharing::saveReading()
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
    // checkReading passing does not guarantee whole numbers, so both texts are parsed again.
    const auto first = InvoiceRules::wholeNumber(I_IlkEndeks->text());
    const auto last = InvoiceRules::wholeNumber(I_SonEndeks->text());
    if (!first || !last) {
        // Names the first-reading text when that parse failed, and otherwise the last-reading
        // text.
        m_ctx.ui.showError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(first ? I_SonEndeks->text() : I_IlkEndeks->text()));
        return;
    }
    const ShareStore::Member member = m_readings[row].member;
    ShareStore::saveReading(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, member.memberId, member.flatId, *first,
                            *last);
    loadReadings();
    // row is the index from before the reload. The store reloads the same flats, so the same index
    // is used for the next step.
    moveToNextRow(DBGridIskan, int(m_readings.size()), row);
    // Once every flat has its reading, every saved reading recomputes the shares.
    const bool missing = std::any_of(m_readings.cbegin(), m_readings.cend(),
                                     [](const ShareStore::ReadingRow &r) { return r.last == 0; });
    BtnIskanHesapla->setEnabled(!missing);
    if (!missing)
        computeIndexShares();
    // Loads the newly selected next row, so the user can keep typing readings with Enter.
    loadReadingIntoEditor();
}

void InvoiceSharing::BtnIskanHesaplaClick()
{
    runHandler(m_ctx.ui, [this] { computeIndexShares(); });
}

// Computes the total usage over every row, the unit price for it, and each row's proportion of the
// amount. It stores the shares, reloads the grid, and then allows the invoice to be saved. It runs
// from the compute button or automatically from saveReading once every flat has a last reading.
void InvoiceSharing::computeIndexShares()
{
    const Money amount = StrToNum(m_invoice.EY_Tutar->text());
    std::int64_t total = 0;
    for (const ShareStore::ReadingRow &r : m_readings)
        total += r.used();
    const auto price = ShareRules::unitPriceMicros(amount, total);
    for (ShareStore::ReadingRow &r : m_readings) {
        r.unitMicros = price;
        r.share = ShareRules::proportion(amount, r.used(), total);
    }
    ShareStore::storeIndexShares(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, m_readings);
    // Keeps the computed rows, because loadReadings replaces m_readings with what the store
    // returns.
    const auto computed = m_readings;
    loadReadings();
    // The unit price is kept as computed; the rows read back carry the stored shares.
    for (qsizetype i = 0; i < m_readings.size() && i < computed.size(); ++i)
        m_readings[i].unitMicros = computed[i].unitMicros;
    m_invoice.BtnYeniFaturaKaydet->setEnabled(true);
}

// -- Typed heat-allocator amounts --

void InvoiceSharing::CheckManuelBorcGirClick()
{
    // An untick shows the invoice save button again and hides the warning and pages. A tick needs
    // an invoice amount.
    runHandler(m_ctx.ui, [this] {
        if (!CheckManuelBorcGir->isChecked()) {
            closePreview();
            m_invoice.BtnYeniFaturaKaydet->show();
            M_Uyari->hide();
            hideOptionPages();
            return;
        }
        if (refuseWithoutAmount(CheckManuelBorcGir))
            return;
        tickManual();
    });
}

// Hides the invoice save button. loadTypedIntoEditor shows it again only once every flat has a
// nonzero amount, and unticking shows it too. The store then prepares the typed rows for this
// building and block, the page opens, and the first row loads without the grand total.
void InvoiceSharing::tickManual()
{
    GManuelTutarGir->show();
    M_Uyari->show();
    m_invoice.BtnYeniFaturaKaydet->hide();
    ShareStore::prepareTypedAmounts(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, locationBlock());
    showOptionPage(TabPayOlcer);
    loadTypedAmounts();
    if (!m_typed.isEmpty()) {
        DBOrnek->setCurrentIndex(m_typedModel->index(0, 2));
        loadTypedIntoEditor(false);
    }
    M_Tutar->setFocus();
}

// Works like loadReadings: the selection is kept across the model reset. Each column gets s =
// (viewport − 368) / 4, clamped at 0, on top of its base width; a 568 pixel viewport gives s = 50.
void InvoiceSharing::loadTypedAmounts()
{
    const QModelIndex keep = DBOrnek->currentIndex();
    m_typed = ShareStore::typedAmounts(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_typedModel->setRows(m_typed);
    Money total;
    for (const ShareStore::TypedRow &r : m_typed)
        total += r.amount;
    LPayOlcerToplam->setText(ShareRules::totalsLine(total, invoiceAmount()));
    const int s = qMax(0, (DBOrnek->viewport()->width() - 368) / 4);
    applyColumns(DBOrnek, m_typedModel,
                 {{QStringLiteral("Blok"), s + 15, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("K.No"), s + 25, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Adı Soyadı"), s + 183, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
                  {QStringLiteral("Tutar"), s + 100, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount}});
    if (keep.isValid() && keep.row() < m_typedModel->rowCount())
        DBOrnek->setCurrentIndex(m_typedModel->index(keep.row(), 2));
}

void InvoiceSharing::DBOrnekCellClick() { BtnPayOlcerBilgileriAktarClick(); }

// Loads the clicked row with the grand total shown.
void InvoiceSharing::BtnPayOlcerBilgileriAktarClick()
{
    runHandler(m_ctx.ui, [this] { loadTypedIntoEditor(true); });
}

// Loads the current row into the editor and counts the flats whose amount is still zero. With 3
// flats and one at zero, the invoice save button is hidden and the warning reads 1. With none at
// zero, the button is shown and the warning points to the invoice page's save. withTotal chooses
// between showing the grand total and clearing it.
void InvoiceSharing::loadTypedIntoEditor(bool withTotal)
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
    m_invoice.BtnYeniFaturaKaydet->setVisible(zero == 0);
    M_Uyari->setText(zero != 0 ? QStringLiteral("Tutarı girilmemiş %1 adet üye vardır.").arg(zero)
                               : QStringLiteral("Tüm Üyelere Borçlandırma girdiniz. Faturayı kaydetmek için \"Fatura Bilgileri\" "
                                                "sayfasındaki \"Kaydet\" butonuna tıklayınız."));
}

void InvoiceSharing::KaydetClick()
{
    runHandler(m_ctx.ui, [this] { saveTypedAmount(); });
}

// Writes the typed amount only when it is present, nonzero and different from the stored one. An
// empty, zero or unchanged entry saves nothing, but the list still reloads and the selection still
// moves on, so repeated saves step through the flats.
void InvoiceSharing::saveTypedAmount()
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

bool InvoiceSharing::confirmOption(Option option)
{
    // Asks the user to confirm the chosen way of sharing. None goes ahead without asking, and a
    // declined question returns false.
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
    case Option::Land:
        return m_ctx.ui.question(QStringLiteral("Arsa Payına Göre Borçlandırma."),
                                 QStringLiteral("Fatura Üyelere Arsa Paylarına Göre Borçlandırılacaktır. Devam Etmek İstiyor musunuz? "));
    }
    // Reached only for a value outside the listed options; such a value is refused.
    return false;
}

SharePlan::Plan InvoiceSharing::plan(Option option) const
{
    // Built once and reused for every call. Each of the six options has an entry.
    static const QHash<Option, SharePlan::Method> methods{{Option::None, SharePlan::Method::None},
                                                          {Option::Area, SharePlan::Method::Area},
                                                          {Option::Equal, SharePlan::Method::Equal},
                                                          {Option::Index, SharePlan::Method::Index},
                                                          {Option::Manual, SharePlan::Method::Manual},
                                                          {Option::Land, SharePlan::Method::Land}};
    // Packs the invoice fields and all three shown lists, whichever option was chosen, with the
    // building and user ids into a plan built by SharePlan::make.
    const Session &s = m_ctx.session;
    SharePlan::Invoice invoice;
    invoice.kind = m_invoice.ESTTuruID->text().toInt();
    invoice.serial = m_invoice.EY_SeriSiraNo->text();
    invoice.date = m_invoice.DateFatura->date();
    invoice.due = m_invoice.DateUyeSonOdeme->date();
    invoice.amount = StrToNum(m_invoice.EY_Tutar->text());
    SharePlan::Shown shown;
    for (const PreviewRow &r : m_preview)
        shown.preview.append({r.member, r.share});
    shown.readings = m_readings;
    shown.typed = m_typed;
    return SharePlan::make(methods.value(option), invoice, shown, s.pelkoranBilgi.APART_ID, s.girisBilgileri.USERID);
}
