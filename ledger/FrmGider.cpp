/*
 * Records the building's expenses, an expense item or an unpaid invoice picked from one combo, and
 * lists the last 90 days below. Each show reloads the combo and the grid. A combo change resolves
 * the text into fatura_mi, fatura_id and gider_id, and fills the fields for an invoice. Saving
 * reads that state back to build an ExpenseStore::Expense, reports each outcome of
 * ExpenseStore::record, then empties the form and reloads both lists. The two hidden buttons
 * reload one list each.
 */
#include "ledger/FrmGider.h"

#include "ui/conventions/ListGrid.h"
#include "ui/conventions/LinkLabel.h"
#include "ui/conventions/DateField.h"
#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountFilter.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "db/Database.h"
#include "common/FrmGelirGiderTanimlama.h"
#include "ledger/ExpenseStore.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {

// The first four columns are shown; the last three are hidden and carry the movement id, kind and
// detail of each row.
enum Column { C_TARIH, C_TUR, C_TUTAR, C_ACIKLAMA, C_HAREKETID, C_TUR_KOD, C_TUR_DETAY, ColumnCount };

// The four visible columns share what the grid's width leaves over their fixed parts.
QList<int> visibleWidths(int gridWidth)
{
    // ColumnCount - 3 is 4 here, the visible columns. A 1100-wide grid gives (1100 - 984) / 4 =
    // 29, so the widths are 179, 251, 179 and 439. A 400-wide grid gives -146, and qMax lifts the
    // first and third widths to 40.
    const int s = (gridWidth - 984) / (ColumnCount - 3);
    QList<int> widths;
    for (int fixed : {150, 222, 150, 410})
        widths << qMax(40, s + fixed);
    return widths;
}

} // namespace

TFrmGider::TFrmGider(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmGider"));
    setWindowTitle(QStringLiteral("Gider Ekranı"));
    resize(1100, 680);

    auto *layout = new QVBoxLayout(this);
    PageGider = new QTabWidget(this);
    PageGider->setObjectName(QStringLiteral("PageGider"));
    layout->addWidget(PageGider);

    auto *Tab1 = new QWidget(PageGider);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    PageGider->addTab(Tab1, QStringLiteral("Site-Pelkoran Gideri   "));
    auto *tabLayout = new QVBoxLayout(Tab1);

    auto *entry = new QGroupBox(QStringLiteral("Giderin; "), Tab1);
    entry->setObjectName(QStringLiteral("GroupGider"));
    auto *entryRow = new QHBoxLayout(entry);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ComboGiderAdi = new QComboBox(entry);
    ComboGiderAdi->setObjectName(QStringLiteral("ComboGiderAdi"));
    ComboGiderAdi->setMinimumWidth(380);
    ComboGiderAdi->setMaxVisibleItems(20);
    Label17 = new ClickableLabel(entry, [this] { Label17Click(); },
                                 QStringLiteral("Gider Türü Tanımlamak İçin Tıklayınız."));
    Label17->setObjectName(QStringLiteral("Label17"));
    styleAsLink(Label17, QStringLiteral("#1a5fb4"));
    auto *kindColumn = new QVBoxLayout;
    kindColumn->setSpacing(2);
    kindColumn->addWidget(ComboGiderAdi);
    kindColumn->addWidget(Label17);
    form->addRow(QStringLiteral("Türü"), kindColumn);

    DateGiderTarih = dateField(entry, "DateGiderTarih");
    form->addRow(QStringLiteral("Tarihi"), DateGiderTarih);

    EGiderTutar = new QLineEdit(entry);
    EGiderTutar->setObjectName(QStringLiteral("EGiderTutar"));
    EGiderTutar->setPlaceholderText(QStringLiteral("0,00 ₺"));
    EGiderTutar->setToolTip(QStringLiteral("0,00 ₺"));
    EGiderTutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EGiderTutar->setMaximumWidth(200);
    form->addRow(QStringLiteral("Tutarı"), EGiderTutar);

    EGiderAciklama = new QLineEdit(entry);
    EGiderAciklama->setObjectName(QStringLiteral("EGiderAciklama"));
    EGiderAciklama->setPlaceholderText(QStringLiteral("Varsa Giderle ilgili Açıklama Giriniz..."));
    EGiderAciklama->setToolTip(QStringLiteral("Varsa Giderle ilgili Açıklama Giriniz..."));
    EGiderAciklama->setMaxLength(500); // the description column's width
    form->addRow(QStringLiteral("Açıklama"), EGiderAciklama);

    BtnGiderKaydet = new QPushButton(QStringLiteral("Kaydet"), entry);
    BtnGiderKaydet->setObjectName(QStringLiteral("BtnGiderKaydet"));
    BtnGiderKaydet->setMinimumWidth(120);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(BtnGiderKaydet);
    form->addRow(buttonRow);
    entryRow->addLayout(form, 3);

    auto *note = new QLabel(QStringLiteral(
        "Temizlik malzemesi, tamirat, kapıcı maaşı ve benzeri Site-Pelkoran giderlerinizi buradan kaydedebilirsiniz.\n\n"
        "Ödeme bekleyen faturalarınız da listede yer alır; bir fatura seçtiğinizde tutarı ve seri numarası gelir, "
        "kaydettiğinizde fatura ödenmiş olarak işaretlenir.\n\n"
        "Kasanızdaki bakiyeden fazla gider kaydedilemez."), entry);
    note->setObjectName(QStringLiteral("LblAciklama"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setStyleSheet(QStringLiteral("color: #555;"));
    entryRow->addSpacing(16);
    entryRow->addWidget(note, 2);
    tabLayout->addWidget(entry);

    auto *last = new QGroupBox(QStringLiteral("Son 90 Günün Giderleri; "), Tab1);
    last->setObjectName(QStringLiteral("GroupSon90Gun"));
    auto *lastLayout = new QVBoxLayout(last);
    DBSon30GunGider = rowGrid(last, "DBSon30GunGider");
    // Rows are only for reading; nothing in the grid is edited.
    DBSon30GunGider->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No horizontal scroll bar: visibleWidths sizes the columns to the grid instead.
    DBSon30GunGider->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lastLayout->addWidget(DBSon30GunGider);
    tabLayout->addWidget(last, 1);
    m_rows = new QStandardItemModel(0, ColumnCount, DBSon30GunGider);
    applyColumnWidths();

    BTNCOMBOGUNCELLE = new QPushButton(this);
    BTNCOMBOGUNCELLE->setObjectName(QStringLiteral("BTNCOMBOGUNCELLE"));
    BTNCOMBOGUNCELLE->hide();
    BtnSonAyGiderler = new QPushButton(this);
    BtnSonAyGiderler->setObjectName(QStringLiteral("BtnSonAyGiderler"));
    BtnSonAyGiderler->hide();

    pickOnlyCombo(ComboGiderAdi, true);
    pickOnlyField(DateGiderTarih, true);
    AmountFilter::attach(EGiderTutar, [this] { focusNextControl(EGiderTutar); });
    enterMovesNext(EGiderAciklama);

    // Tab follows the form from top to bottom and ends on Kaydet.
    setTabOrder(ComboGiderAdi, DateGiderTarih);
    setTabOrder(DateGiderTarih, EGiderTutar);
    setTabOrder(EGiderTutar, EGiderAciklama);
    setTabOrder(EGiderAciklama, BtnGiderKaydet);

    // loadChoices blocks this signal while it refills the combo, so it fires only for picks made
    // afterwards.
    connect(ComboGiderAdi, &QComboBox::currentIndexChanged, this, &TFrmGider::ComboGiderAdiChange);
    connect(BtnGiderKaydet, &QPushButton::clicked, this, &TFrmGider::BtnGiderKaydetClick);
    connect(BTNCOMBOGUNCELLE, &QPushButton::clicked, this, &TFrmGider::BTNCOMBOGUNCELLEClick);
    connect(BtnSonAyGiderler, &QPushButton::clicked, this, &TFrmGider::BtnSonAyGiderlerClick);

    // FormCreate only sets the expense date to today.
    FormCreate();
}

void TFrmGider::FormCreate()
{
    DateGiderTarih->setDate(QDate::currentDate());
}

void TFrmGider::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    // Runs on every show, not just the first, so coming back to the screen reloads the combo and
    // the grid.
    Tab1Show();
}

bool TFrmGider::eventFilter(QObject *watched, QEvent *event)
{
    // The columns share the grid's own width, so they follow the grid, not the window.
    if (watched == DBSon30GunGider && event->type() == QEvent::Resize)
        applyColumnWidths();
    // The resize is only watched: the event always goes on to the base filter.
    return WorkingScreen::eventFilter(watched, event);
}

void TFrmGider::Tab1Show()
{
    runHandler(m_ctx.ui, [this] {
        loadChoices();
        loadLast90Days();
    });
}

void TFrmGider::BTNCOMBOGUNCELLEClick()
{
    runHandler(m_ctx.ui, [this] { loadChoices(); });
}

void TFrmGider::BtnSonAyGiderlerClick()
{
    runHandler(m_ctx.ui, [this] { loadLast90Days(); });
}

void TFrmGider::loadChoices()
{
    const QStringList names = ExpenseStore::choices(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    {
        // The blocker keeps clear, addItems and setCurrentIndex from firing ComboGiderAdiChange
        // once each.
        const QSignalBlocker quiet(ComboGiderAdi);
        ComboGiderAdi->clear();
        ComboGiderAdi->addItems(names);
        // Index -1 leaves no item chosen, so currentText is empty and resolveChoice sets the kind
        // to 0.
        ComboGiderAdi->setCurrentIndex(-1);
    }
    // The emptied choice resolves like any other change: nothing is chosen any more.
    resolveChoice();
}

void TFrmGider::loadLast90Days()
{
    const QList<ExpenseStore::Row> rows = ExpenseStore::last90Days(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    // The grid is emptied and refilled in the order last90Days returns.
    m_rows->removeRows(0, m_rows->rowCount());
    for (const ExpenseStore::Row &r : rows) {
        QList<QStandardItem *> cells;
        for (const QVariant &v : {QVariant(r.date), QVariant(r.name), moneyCell(r.amount),
                                  QVariant(r.description), QVariant(r.movementId), QVariant(r.kind), QVariant(r.detail)}) {
            auto *cell = new QStandardItem;
            // Values go in as EditRole; the amount goes through moneyCell like the other money
            // grids.
            cell->setData(v, Qt::EditRole);
            cells << cell;
        }
        m_rows->appendRow(cells);
    }
    applyColumnWidths();
}

void TFrmGider::applyColumnWidths()
{
    // Widths come from the grid's current width. The hidden columns get -1 and the hidden flag.
    const QList<int> widths = visibleWidths(DBSon30GunGider->width());
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    applyColumns(DBSon30GunGider, m_rows,
                 {GridColumn{QStringLiteral("Tarih"), widths[0], Qt::AlignCenter, false, QString()},
                  GridColumn{QStringLiteral("Tür"), widths[1], left, false, QString()},
                  GridColumn{QStringLiteral("Tutar"), widths[2], Qt::AlignRight | Qt::AlignVCenter, false,
                             DisplayFormat::Amount},
                  GridColumn{QStringLiteral("İşlem Açıklama"), widths[3], left, false, QString()},
                  GridColumn{QStringLiteral("T_HAREKETID"), -1, left, true, QString()},
                  GridColumn{QStringLiteral("T_TUR"), -1, left, true, QString()},
                  GridColumn{QStringLiteral("T_TUR_DETAY"), -1, left, true, QString()}});
}

void TFrmGider::ComboGiderAdiChange()
{
    runHandler(m_ctx.ui, [this] {
        // A choice that could not be looked up (the server gone, say) is not left on show:
        // the save would refuse it as no choice at all.
        auto unresolved = qScopeGuard([this] {
            const QSignalBlocker quiet(ComboGiderAdi);
            ComboGiderAdi->setCurrentIndex(-1);
        });
        resolveChoice();
        unresolved.dismiss();
    });
}

void TFrmGider::resolveChoice()
{
    // Everything from any earlier choice is cleared first, so any early return leaves kind 0.
    fatura_mi = 0;
    fatura_id = 0;
    fatura_tutar.clear();
    const QString text = ComboGiderAdi->currentText();
    if (text.isEmpty())
        return;
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    // The text is looked up as an unpaid invoice first; only if none matches is it treated as an
    // expense item.
    if (const auto invoice = ExpenseStore::unpaidInvoice(m_ctx.db.handle(), apartId, text)) {
        fatura_tutar = invoice->amountText;
        EGiderTutar->setText(formatAmount(invoice->amount));
        EGiderAciklama->setText(QStringLiteral("Fatura Seri No: ") + invoice->number);
        // An invoice's description is locked to its serial number; only its amount field stays
        // editable.
        EGiderAciklama->setEnabled(false);
        fatura_mi = 1;
        fatura_id = invoice->id;
        gider_id = 0;
        return;
    }
    // Switching to an item wipes the amount and description, including those an earlier invoice
    // filled in.
    EGiderTutar->clear();
    EGiderAciklama->clear();
    gider_id = ExpenseStore::activeExpenseCode(m_ctx.db.handle(), apartId, text);
    fatura_mi = 2;
    fatura_id = 0;
    // The description is opened again, since an earlier invoice choice may have locked it.
    EGiderAciklama->setEnabled(true);
}

void TFrmGider::Label17Click()
{
    runHandler(m_ctx.ui, [this] {
        {
            auto items = std::make_unique<TFrmGelirGiderTanimlama>(m_ctx, ItemKind::Expense, this);
            m_ctx.showModal(items.get());
        }
        loadChoices();
    });
}

void TFrmGider::refuse(const QString &caption, const QString &text, QWidget *focus)
{
    m_ctx.ui.message(caption, text);
    // After the message, focus goes to the field at fault so the user can correct it at once.
    focus->setFocus();
}

void TFrmGider::BtnGiderKaydetClick()
{
    runHandler(m_ctx.ui, [this] { record(); });
}

void TFrmGider::record()
{
    const QString categoryMissing = QStringLiteral("Gider Türü Seçiniz. ");
    if (ComboGiderAdi->currentText().isEmpty()) {
        refuse(QStringLiteral("Hata: 40"), categoryMissing, ComboGiderAdi);
        return;
    }
    const QString amountText = EGiderTutar->text();
    // An amount that converts to the default Money is refused as not entered.
    const Money amount = StrToNum(amountText);
    if (amount == Money()) {
        refuse(QStringLiteral("Hata: 41"), QStringLiteral("Gider tutarını giriniz. "), EGiderTutar);
        return;
    }

    ExpenseStore::Expense e;
    e.apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    e.userId = m_ctx.session.girisBilgileri.USERID;
    // Only one of invoiceId and categoryCode is non-zero: kind 1 sends the invoice, kind 2 the
    // item code.
    e.invoiceId = fatura_mi == 1 ? fatura_id : 0;
    e.categoryCode = fatura_mi == 2 ? gider_id : 0;
    e.amount = amount;
    e.description = EGiderAciklama->text();
    e.date = DateGiderTarih->date();
    const ExpenseStore::Result result = ExpenseStore::record(m_ctx.db.handle(), e);
    switch (result.outcome) {
    case ExpenseStore::Outcome::Recorded:
        break;
    case ExpenseStore::Outcome::ShortOfCash:
        refuse(QStringLiteral("Bakiye..."),
               QStringLiteral(" Bakiye Yetersizdir. Kasanızdaki Bakiye : ") + formatAmount(result.cash) + QStringLiteral(" TL"),
               EGiderTutar);
        return;
    case ExpenseStore::Outcome::CategoryGone:
        refuse(QStringLiteral("Hata: 40"), categoryMissing, ComboGiderAdi);
        return;
    // The invoice left the unpaid list after it was picked, so the combo is reloaded to drop it.
    case ExpenseStore::Outcome::InvoiceGone:
        m_ctx.ui.message(QStringLiteral("Fatura"),
                         QStringLiteral("Bu fatura bu arada ödenmiş ya da silinmiş. Liste yenilendi."));
        loadChoices();
        ComboGiderAdi->setFocus();
        return;
    }

    // The notice reads the typed amount and the combo text before both are cleared below.
    m_ctx.ui.notify(QStringLiteral("Gider Başarılı "), amountText + QStringLiteral("TL tutarında"), ComboGiderAdi->currentText(),
                    QStringLiteral("Gider Olarak Eklendi."), QString());
    // Written: the entries go before the lists are read again, so a list that fails to load
    // cannot leave them there to be saved a second time, nor stop the dashboard's refresh.
    EGiderTutar->clear();
    EGiderAciklama->clear();
    {
        // A paid invoice is no choice any more, even while the list below fails to load.
        const QSignalBlocker quiet(ComboGiderAdi);
        // fatura_mi still holds the saved choice's kind here, because the blocked setCurrentIndex
        // does not run resolveChoice.
        if (fatura_mi == 1)
            ComboGiderAdi->removeItem(ComboGiderAdi->currentIndex());
        ComboGiderAdi->setCurrentIndex(-1);
    }
    runHandler(m_ctx.ui, [this] {
        loadChoices();
        loadLast90Days();
    });
    if (refreshDashboard)
        refreshDashboard();
}
