/*
 * The yearly operating budget screen for one building: the user picks a year, edits the budget's
 * lines and sharing settings while it is a draft, approves it with an assembly date, then posts
 * each month's advances as dues and prints the project or the year's account. load() reads
 * everything for the year through BudgetStore into member caches (m_budget, m_lines, m_flats,
 * m_items, m_categories, m_posted), and showShares, showMonths and showState then build the three
 * grids and enable the controls from those caches. Every button handler runs inside runHandler,
 * makes one BudgetStore call and then calls load() again, so the caches and widgets always match
 * what was written. Combo, list and grid rows are index-aligned with the caches, which is how each
 * handler turns a selected row back into an id.
 */
#include "budget/FrmIsletmeProjesi.h"

#include "budget/BudgetReports.h"
#include "db/Database.h"
#include "reports/ReportPreview.h"
#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountFilter.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/DateField.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>
#include <memory>

namespace {

// Caption used for this screen's message boxes.
const QString kCaption = QStringLiteral("İşletme Projesi");
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftAlign = Qt::AlignLeft | Qt::AlignVCenter;

// Labels whose text is filled in later by load, showShares and showState; the object name lets
// them be found by name.
QLabel *boldLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// With auto-default off, pressing Enter in a field does not click whichever button happens to be
// the default; Enter on the button itself is handed to enterPresses.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    enterPresses(b);
    return b;
}

} // namespace

// Builds all widgets and connections first, then sets the year to the current one, and fills the
// screen for it through load() inside runHandler, as every handler here does.
TFrmIsletmeProjesi::TFrmIsletmeProjesi(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmIsletmeProjesi"));
    setWindowTitle(QStringLiteral("Yıllık İşletme Projesi"));
    resize(1180, 660);
    buildLayout();
    SpinYil->setValue(QDate::currentDate().year());
    runHandler(m_ctx.ui, [this] { load(); });
}

// The building's id from the session; every BudgetStore call on this screen is scoped by it.
int TFrmIsletmeProjesi::apartId() const { return m_ctx.session.pelkoranBilgi.APART_ID; }

// Builds the year bar and three tabs (lines, flats' shares, approval and months), fixes the
// Tab/Enter order and connects the signals; the connections are made last, so no slot runs while
// widgets are still missing.
void TFrmIsletmeProjesi::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *yearLabel = new QLabel(QStringLiteral("Bütçe Yılı:"), this);
    SpinYil = new QSpinBox(this);
    SpinYil->setObjectName(QStringLiteral("SpinYil"));
    // With keyboard tracking off, valueChanged, and with it a full reload from the database, fires
    // only when editing of the year ends, not after every digit typed.
    SpinYil->setRange(2000, 2200);
    SpinYil->setKeyboardTracking(false);
    yearLabel->setBuddy(SpinYil);
    LblDurum = boldLabel(this, "LblDurum");
    BtnKopyala = button(this, "BtnKopyala", QStringLiteral("Geçen Yıldan Kopyala"));
    BtnProjeYazdir = button(this, "BtnProjeYazdir", QStringLiteral("Yıllık İşletme Projesi (PDF / Excel)"));
    BtnHesapYazdir = button(this, "BtnHesapYazdir", QStringLiteral("İşletme Hesabı (PDF / Excel)"));
    top->addWidget(yearLabel);
    top->addWidget(SpinYil);
    top->addSpacing(12);
    top->addWidget(LblDurum, 1);
    top->addWidget(BtnKopyala);
    top->addWidget(BtnProjeYazdir);
    top->addWidget(BtnHesapYazdir);
    layout->addLayout(top);

    Page = new QTabWidget(this);
    Page->setObjectName(QStringLiteral("Page"));
    layout->addWidget(Page, 1);

    // The lines.
    auto *lines = new QWidget(Page);
    lines->setObjectName(QStringLiteral("TabKalemler"));
    auto *linesLayout = new QHBoxLayout(lines);
    auto *entry = new QGroupBox(QStringLiteral("Kalem Ekle"), lines);
    entry->setObjectName(QStringLiteral("GroupKalemEkle"));
    entry->setFixedWidth(330);
    auto *form = new QGridLayout(entry);
    Combo_Kalem = new QComboBox(entry);
    Combo_Kalem->setObjectName(QStringLiteral("Combo_Kalem"));
    Combo_Kalem->setToolTip(QStringLiteral("Gider kalemi veya fatura türü"));
    pickOnlyCombo(Combo_Kalem, true);
    E_Tutar = new QLineEdit(entry);
    E_Tutar->setObjectName(QStringLiteral("E_Tutar"));
    E_Tutar->setAlignment(kRight);
    E_Tutar->setPlaceholderText(QStringLiteral("0,00 ₺"));
    Combo_Kural = new QComboBox(entry);
    Combo_Kural->setObjectName(QStringLiteral("Combo_Kural"));
    // The rule combo lists BudgetRules::ruleTexts() in order, and row i stands for rule number i +
    // 1; Combo_KuralChange, showState and BtnKalemEkleClick all rely on that offset.
    Combo_Kural->addItems(BudgetRules::ruleTexts());
    Combo_Kural->setCurrentIndex(0);
    pickOnlyCombo(Combo_Kural, true);
    // One checkable row per flat in m_flats order, rebuilt by load(); BtnKalemEkleClick maps
    // checked row i to m_flats[i].
    ListDaireler = new QListWidget(entry);
    ListDaireler->setObjectName(QStringLiteral("ListDaireler"));
    ListDaireler->setToolTip(QStringLiteral("Kalemi paylaşacak daireler (Boşluk tuşu işaretler)"));
    BtnKalemEkle = button(entry, "BtnKalemEkle", QStringLiteral("Kalemi Ekle"));
    // Puts a caption in column 0 and its field in column 1 of the entry form, with the caption as
    // the field's buddy so its mnemonic focuses the field.
    const auto addRow = [&](const QString &caption, QWidget *field, int row) {
        auto *label = new QLabel(caption, entry);
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
    };
    addRow(QStringLiteral("Kalem"), Combo_Kalem, 0);
    addRow(QStringLiteral("Yıllık Tutar"), E_Tutar, 1);
    addRow(QStringLiteral("Paylaşım"), Combo_Kural, 2);
    form->addWidget(new QLabel(QStringLiteral("Seçili daireler (yalnız \"Seçili Daireler\" paylaşımında):"), entry), 3, 0, 1, 2);
    form->addWidget(ListDaireler, 4, 0, 1, 2);
    form->addWidget(BtnKalemEkle, 5, 1);
    form->setRowStretch(4, 1);
    linesLayout->addWidget(entry);

    auto *right = new QVBoxLayout;
    GridKalemler = listGrid(lines, "GridKalemler");
    // Column 3 is the yearly amount in kuruş divided by BudgetRules::Months with integer division,
    // which is why it is labelled approximate: 1000,00 TL is 100000 kuruş, and 100000 / 12 gives
    // 8333 kuruş, shown as 83,33 TL, with the remainder dropped.
    m_lineModel = new RowTableModel<BudgetStore::LineRow>(4, [this](const BudgetStore::LineRow &r, int column) -> QVariant {
        switch (column) {
        case 0: return r.item.name;
        // For a chosen-flats line the rule text carries the number of flats chosen, e.g. three ids
        // in line.chosen show as ": 3 daire".
        case 1: return r.line.rule == int(BudgetRules::Rule::ChosenFlats)
                           ? BudgetRules::ruleText(r.line.rule) + QStringLiteral(": %1 daire").arg(r.line.chosen.size())
                           : BudgetRules::ruleText(r.line.rule);
        case 2: return r.line.amount.toDecimalText();
        case 3: return Money::fromKurus(r.line.amount.kurus() / BudgetRules::Months).toDecimalText();
        }
        return QVariant();
    }, this);
    applyColumns(GridKalemler, m_lineModel,
                 {{QStringLiteral("Gider Kalemi"), 300, kLeftAlign, false, QString()},
                  {QStringLiteral("Paylaşım"), 200, kLeftAlign, false, QString()},
                  {QStringLiteral("Yıllık Tutar"), 130, kRight, false, DisplayFormat::Amount},
                  {QStringLiteral("Aylık (yaklaşık)"), 130, kRight, false, DisplayFormat::Amount}});
    // The context menu's delete action is the same one the Delete key reaches through previewKey;
    // showState disables it when the budget is approved.
    PopupKalem = new QMenu(GridKalemler);
    BtnKalemSil = PopupKalem->addAction(QStringLiteral("Kalemi Sil"));
    BtnKalemSil->setObjectName(QStringLiteral("BtnKalemSil"));
    right->addWidget(GridKalemler, 1);
    LblKalemToplam = boldLabel(lines, "LblKalemToplam");
    right->addWidget(LblKalemToplam);
    auto *hint = new QLabel(QStringLiteral("Silmek istediğiniz kalemi seçip Delete tuşuna ya da mouse sağ tuşuna basınız."), lines);
    QFont italic = hint->font();
    italic.setItalic(true);
    hint->setFont(italic);
    right->addWidget(hint);
    auto *settingsBox = new QGroupBox(QStringLiteral("Paylaşım Ayarları"), lines);
    settingsBox->setObjectName(QStringLiteral("GroupAyarlar"));
    auto *settingsRow = new QGridLayout(settingsBox);
    // Holds one row per flat in m_flats order; settings() turns the selected row back into a flat
    // id for the rounding difference.
    Combo_FarkDaire = new QComboBox(settingsBox);
    Combo_FarkDaire->setObjectName(QStringLiteral("Combo_FarkDaire"));
    Combo_FarkDaire->setToolTip(QStringLiteral("Kuruş yuvarlama farkının ekleneceği daire"));
    pickOnlyCombo(Combo_FarkDaire, true);
    CheckYoneticiMuaf = new QCheckBox(QStringLiteral("Yöneticinin dairesi pay ödemez"), settingsBox);
    CheckYoneticiMuaf->setObjectName(QStringLiteral("CheckYoneticiMuaf"));
    CheckKapiciMuaf = new QCheckBox(QStringLiteral("Kapıcının dairesi pay ödemez"), settingsBox);
    CheckKapiciMuaf->setObjectName(QStringLiteral("CheckKapiciMuaf"));
    BtnAyarKaydet = button(settingsBox, "BtnAyarKaydet", QStringLiteral("Ayarları Kaydet"));
    auto *differenceLabel = new QLabel(QStringLiteral("Yuvarlama farkı:"), settingsBox);
    differenceLabel->setBuddy(Combo_FarkDaire);
    settingsRow->addWidget(differenceLabel, 0, 0);
    settingsRow->addWidget(Combo_FarkDaire, 0, 1);
    settingsRow->addWidget(BtnAyarKaydet, 0, 2);
    settingsRow->addWidget(CheckYoneticiMuaf, 1, 0, 1, 2);
    settingsRow->addWidget(CheckKapiciMuaf, 2, 0, 1, 2);
    settingsRow->setColumnStretch(1, 1);
    right->addWidget(settingsBox);
    linesLayout->addLayout(right, 1);
    Page->addTab(lines, QStringLiteral("&Bütçe Kalemleri"));

    // The flats' shares.
    auto *shares = new QWidget(Page);
    shares->setObjectName(QStringLiteral("TabPaylar"));
    auto *sharesLayout = new QVBoxLayout(shares);
    GridPaylar = listGrid(shares, "GridPaylar");
    // Arsa Payı stays blank when the land share is 0 or less, rather than printing a zero.
    m_shareModel = new RowTableModel<ShareRow>(7, [](const ShareRow &r, int column) -> QVariant {
        switch (column) {
        case 0: return r.flat.label();
        case 1: return r.flat.name();
        case 2: return r.flat.rule.landShare > 0 ? QVariant(qlonglong(r.flat.rule.landShare)) : QVariant();
        case 3: return qlonglong(r.flat.rule.m2);
        case 4: return r.share.yearly.toDecimalText();
        case 5: return r.share.monthly.toDecimalText();
        case 6: return r.share.lastMonth.toDecimalText();
        }
        return QVariant();
    }, this);
    applyColumns(GridPaylar, m_shareModel,
                 {{QStringLiteral("Daire"), 90, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Adı Soyadı"), 280, kLeftAlign, false, QString()},
                  {QStringLiteral("Arsa Payı"), 90, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("M2"), 70, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Yıllık Pay"), 140, kRight, false, DisplayFormat::Amount},
                  {QStringLiteral("Aylık (Ocak-Kasım)"), 150, kRight, false, DisplayFormat::Amount},
                  {QStringLiteral("Aralık"), 130, kRight, false, DisplayFormat::Amount}});
    sharesLayout->addWidget(GridPaylar, 1);
    // Word wrap is needed because showShares may add a second line naming the line that cannot be
    // shared.
    LblToplam = boldLabel(shares, "LblToplam");
    LblToplam->setWordWrap(true);
    sharesLayout->addWidget(LblToplam);
    Page->addTab(shares, QStringLiteral("&Daire Payları"));

    // Approval and the months.
    auto *approval = new QWidget(Page);
    approval->setObjectName(QStringLiteral("TabOnay"));
    auto *approvalLayout = new QHBoxLayout(approval);
    auto *left = new QVBoxLayout;
    auto *approve = new QGroupBox(QStringLiteral("Kat Malikleri Kurulu Onayı"), approval);
    approve->setObjectName(QStringLiteral("GroupOnay"));
    approve->setFixedWidth(360);
    auto *approveForm = new QGridLayout(approve);
    DateOnay = dateField(approve, "DateOnay");
    // Today is only a starting value; load() replaces it with the stored assembly date once the
    // budget is approved.
    DateOnay->setDate(QDate::currentDate());
    auto *dateLabel = new QLabel(QStringLiteral("Kurul Tarihi:"), approve);
    dateLabel->setBuddy(DateOnay);
    BtnOnayla = button(approve, "BtnOnayla", QStringLiteral("Bütçeyi Onayla"));
    BtnOnayKaldir = button(approve, "BtnOnayKaldir", QStringLiteral("Onayı Kaldır"));
    approveForm->addWidget(dateLabel, 0, 0);
    approveForm->addWidget(DateOnay, 0, 1);
    approveForm->addWidget(BtnOnayla, 1, 1);
    approveForm->addWidget(BtnOnayKaldir, 2, 1);
    left->addWidget(approve);
    auto *postBox = new QGroupBox(QStringLiteral("Avansların Borçlandırılması"), approval);
    postBox->setObjectName(QStringLiteral("GroupBorclandirma"));
    postBox->setFixedWidth(360);
    auto *postForm = new QGridLayout(postBox);
    // Rows follow m_categories order; category() maps the selected row back to its category code.
    Combo_Kategori = new QComboBox(postBox);
    Combo_Kategori->setObjectName(QStringLiteral("Combo_Kategori"));
    pickOnlyCombo(Combo_Kategori, true);
    // Row 1 posts the advances to owners; every other index, row 0 included, posts them to
    // residents (see BtnAyBorclandirClick).
    Combo_Borclu = new QComboBox(postBox);
    Combo_Borclu->setObjectName(QStringLiteral("Combo_Borclu"));
    Combo_Borclu->addItems({QStringLiteral("Dairede oturan üyeler"), QStringLiteral("Mülkiyet sahipleri")});
    pickOnlyCombo(Combo_Borclu, true);
    auto *categoryLabel = new QLabel(QStringLiteral("Borç Kategorisi:"), postBox);
    categoryLabel->setBuddy(Combo_Kategori);
    auto *debtorLabel = new QLabel(QStringLiteral("Borçlu:"), postBox);
    debtorLabel->setBuddy(Combo_Borclu);
    postForm->addWidget(categoryLabel, 0, 0);
    postForm->addWidget(Combo_Kategori, 0, 1);
    postForm->addWidget(debtorLabel, 1, 0);
    postForm->addWidget(Combo_Borclu, 1, 1);
    auto *note = new QLabel(QStringLiteral("Listeden ayı seçip \"Seçili Ayın Avanslarını Borçlandır\" butonuna basınız. "
                                           "Her ay bir kez borçlandırılır; borçlandırılmış bir ay yalnızca Silme ekranından "
                                           "geri alınır."),
                            postBox);
    note->setWordWrap(true);
    postForm->addWidget(note, 2, 0, 1, 2);
    left->addWidget(postBox);
    left->addStretch(1);
    approvalLayout->addLayout(left);
    auto *monthsLayout = new QVBoxLayout;
    GridAylar = listGrid(approval, "GridAylar");
    // Twelve month rows rebuilt by showMonths; BtnAyBorclandirClick takes the month as the
    // selected row + 1.
    m_monthModel = new RowTableModel<MonthRow>(3, [](const MonthRow &r, int column) -> QVariant {
        switch (column) {
        case 0: return r.name;
        case 1: return r.total.toDecimalText();
        case 2: return r.state;
        }
        return QVariant();
    }, this);
    applyColumns(GridAylar, m_monthModel,
                 {{QStringLiteral("Ay"), 160, kLeftAlign, false, QString()},
                  {QStringLiteral("Avans Toplamı"), 150, kRight, false, DisplayFormat::Amount},
                  {QStringLiteral("Durum"), 260, kLeftAlign, false, QString()}});
    monthsLayout->addWidget(GridAylar, 1);
    // Enabled only for an approved budget (showState); the handler checks approval and
    // already-posted months again.
    BtnAyBorclandir = button(approval, "BtnAyBorclandir", QStringLiteral("Seçili Ayın Avanslarını Borçlandır"));
    monthsLayout->addWidget(BtnAyBorclandir, 0, Qt::AlignRight);
    approvalLayout->addLayout(monthsLayout, 1);
    Page->addTab(approval, QStringLiteral("&Onay ve Borçlandırma"));

    // Enter goes where Tab goes; one chain through the page shown (the hidden pages' fields are
    // passed over).
    QWidget *chain[] = {SpinYil, BtnKopyala, BtnProjeYazdir, BtnHesapYazdir, Page, Combo_Kalem, E_Tutar, Combo_Kural,
                        ListDaireler, BtnKalemEkle, GridKalemler, Combo_FarkDaire, BtnAyarKaydet, CheckYoneticiMuaf,
                        CheckKapiciMuaf, GridPaylar, DateOnay, BtnOnayla, BtnOnayKaldir, Combo_Kategori, Combo_Borclu,
                        GridAylar, BtnAyBorclandir};
    // Chains each widget to the next in the list, 23 widgets giving 22 tab-order pairs; the i + 1
    // bound stops before the last one.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    enterMovesNext(SpinYil);
    enterMovesNext(DateOnay);
    // The filter applies to the amount field; when it calls back, focus moves to the rule combo,
    // the next field of the entry form.
    AmountFilter::attach(E_Tutar, [this] { Combo_Kural->setFocus(); });

    connect(SpinYil, &QSpinBox::valueChanged, this, &TFrmIsletmeProjesi::SpinYilChange);
    connect(Combo_Kural, &QComboBox::currentIndexChanged, this, &TFrmIsletmeProjesi::Combo_KuralChange);
    connect(BtnKalemEkle, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnKalemEkleClick);
    connect(BtnKalemSil, &QAction::triggered, this, &TFrmIsletmeProjesi::BtnKalemSilClick);
    connect(GridKalemler, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupOver(GridKalemler, PopupKalem, at); });
    connect(BtnAyarKaydet, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnAyarKaydetClick);
    connect(BtnKopyala, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnKopyalaClick);
    connect(BtnOnayla, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnOnaylaClick);
    connect(BtnOnayKaldir, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnOnayKaldirClick);
    connect(BtnAyBorclandir, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnAyBorclandirClick);
    connect(BtnProjeYazdir, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnProjeYazdirClick);
    connect(BtnHesapYazdir, &QPushButton::clicked, this, &TFrmIsletmeProjesi::BtnHesapYazdirClick);
    // Called once by hand so the flat list starts enabled or disabled to match the rule already
    // shown, since no change signal has fired yet.
    Combo_KuralChange();
}

// Delete pressed while the lines grid has focus deletes the current line and consumes the key;
// every other key goes to the base screen's handling.
bool TFrmIsletmeProjesi::previewKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && GridKalemler->hasFocus()) {
        BtnKalemSilClick();
        return true;
    }
    return WorkingScreen::previewKey(event);
}

void TFrmIsletmeProjesi::SpinYilChange()
{
    runHandler(m_ctx.ui, [this] { load(); });
}

// The flat list is only usable when the chosen rule, combo index + 1, is the chosen-flats rule.
void TFrmIsletmeProjesi::Combo_KuralChange()
{
    ListDaireler->setEnabled(Combo_Kural->currentIndex() + 1 == int(BudgetRules::Rule::ChosenFlats));
}

// Builds sharing settings from the screen rather than from the database; the difference flat is 0
// when no row is selected (index -1) or the index runs past m_flats.
BudgetRules::Settings TFrmIsletmeProjesi::settings() const
{
    BudgetRules::Settings s;
    s.managerExempt = CheckYoneticiMuaf->isChecked();
    s.doormanExempt = CheckKapiciMuaf->isChecked();
    const int at = Combo_FarkDaire->currentIndex();
    s.differenceFlat = at >= 0 && at < m_flats.size() ? m_flats[at].flat.flatId : 0;
    return s;
}

// Returns 0 when no category is selected, the same value Budget.category uses for "none chosen".
int TFrmIsletmeProjesi::category() const
{
    const int at = Combo_Kategori->currentIndex();
    return at >= 0 && at < m_categories.size() ? m_categories[at].first : 0;
}

// Re-reads everything for the year in the spin box and rebuilds all widgets; m_year is fixed here,
// and every handler uses m_year rather than the spin box, so writes always go to the year on
// display.
void TFrmIsletmeProjesi::load()
{
    m_year = SpinYil->value();
    const QSqlDatabase db = m_ctx.db.handle();
    m_budget = BudgetStore::budget(db, apartId(), m_year);
    m_lines = BudgetStore::lines(db, apartId(), m_year);
    m_flats = BudgetStore::flats(db, apartId());
    m_items = BudgetStore::items(db, apartId());
    m_categories = BudgetStore::categories(db, apartId());
    m_posted = BudgetStore::postedMonths(db, apartId(), m_year);

    // The item combo is left with no selection after every reload, so adding a line always needs
    // an explicit pick (BtnKalemEkleClick rejects index -1).
    Combo_Kalem->clear();
    for (const BudgetStore::Item &i : m_items)
        Combo_Kalem->addItem(i.name);
    Combo_Kalem->setCurrentIndex(-1);
    // Rebuilding the list also clears any check marks, so each chosen-flats line starts from an
    // empty choice.
    ListDaireler->clear();
    Combo_FarkDaire->clear();
    // If no flat matches the stored difference flat, e.g. differenceFlat 0 when no budget exists
    // yet, the first flat (row 0) is selected.
    int difference = 0;
    for (qsizetype i = 0; i < m_flats.size(); ++i) {
        const QString text = m_flats[i].label() + QStringLiteral("  ") + m_flats[i].name();
        auto *item = new QListWidgetItem(text, ListDaireler);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        Combo_FarkDaire->addItem(text);
        if (m_flats[i].flat.flatId == m_budget.settings.differenceFlat)
            difference = int(i);
    }
    // With no flats there is no row to select, so the combo is set to -1 and settings() yields
    // difference flat 0.
    Combo_FarkDaire->setCurrentIndex(m_flats.isEmpty() ? -1 : difference);
    CheckYoneticiMuaf->setChecked(m_budget.settings.managerExempt);
    CheckKapiciMuaf->setChecked(m_budget.settings.doormanExempt);
    Combo_Kategori->clear();
    // Picks the stored category; when none is stored (0) the category whose code is 1 is picked
    // instead; if neither exists the combo stays at -1 and category() returns 0.
    int chosen = -1;
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        Combo_Kategori->addItem(m_categories[i].second);
        if (m_categories[i].first == m_budget.category || (m_budget.category == 0 && m_categories[i].first == 1))
            chosen = int(i);
    }
    Combo_Kategori->setCurrentIndex(chosen);
    // A draft keeps whatever date is already in the field; only an approved budget resets it to
    // the assembly date.
    if (m_budget.approved.isValid())
        DateOnay->setDate(m_budget.approved);
    m_lineModel->setRows(m_lines);
    // The header total sums every line's yearly amount; its monthly average uses the same
    // truncating kuruş division as the grid's last column.
    Money total;
    for (const BudgetStore::LineRow &l : m_lines)
        total += l.line.amount;
    LblKalemToplam->setText(QStringLiteral("Bütçe Toplamı: %1 TL     Aylık ortalama: %2 TL")
                                .arg(formatAmount(total), formatAmount(Money::fromKurus(total.kurus() / BudgetRules::Months))));
    // Order matters: showShares fills m_shares, showMonths sums m_shares, and showState reads
    // m_posted and m_lines.
    showShares();
    showMonths();
    showState();
}

// Recomputes every flat's share from the current lines, then shows the stored shares instead when
// the budget is approved.
void TFrmIsletmeProjesi::showShares()
{
    QList<BudgetRules::Line> lines;
    for (const BudgetStore::LineRow &l : m_lines)
        lines.append(l.line);
    // Once a budget row exists its stored settings are used; otherwise the settings load() just
    // put on screen are used, so an unsaved year still shows a preview.
    m_shares = BudgetRules::shareBudget(lines, BudgetStore::ruleFlats(m_flats), m_budget.exists ? m_budget.settings : settings());
    // A flat with no stored share, for example one added after approval, shows zeros, and any
    // sharing problem is cleared because approved figures are shown as they are.
    if (m_budget.approved.isValid()) {
        // An approved budget is shown as approved, whatever the flats are now.
        const auto approved = BudgetStore::approvedShares(m_ctx.db.handle(), apartId(), m_year);
        for (BudgetRules::FlatShare &s : m_shares.flats)
            s = approved.value(s.flatId, BudgetRules::FlatShare{s.flatId, Money(), Money(), Money()});
        m_shares.problem.clear();
        m_shares.problemLine = -1;
    }
    // Pairs m_flats[i] with m_shares.flats[i], so it requires shareBudget to return one share per
    // flat given by ruleFlats(m_flats), in the same order.
    QList<ShareRow> rows;
    Money sum;
    for (qsizetype i = 0; i < m_flats.size(); ++i) {
        rows.append({m_flats[i], m_shares.flats[i]});
        sum += m_shares.flats[i].yearly;
    }
    m_shareModel->setRows(rows);
    // Compares the sum of the shares shown with the budget total from the sharing, which for an
    // approved budget is the recomputed total.
    QString text = BudgetRules::totalsLine(sum, m_shares.total);
    // problemLine indexes m_lines, since the lines were passed to shareBudget in m_lines order.
    if (!m_shares.problem.isEmpty())
        text += QStringLiteral("\n") + m_lines[m_shares.problemLine].item.name + QStringLiteral(" kalemi paylaştırılamıyor: ")
            + m_shares.problem + QLatin1Char('.');
    LblToplam->setText(text);
}

// Builds one row per month; each month's total is the sum of all flats' monthly shares, except the
// last month, which sums their lastMonth figures (the Aralık column).
void TFrmIsletmeProjesi::showMonths()
{
    QList<MonthRow> rows;
    for (int m = 1; m <= BudgetRules::Months; ++m) {
        MonthRow r;
        r.month = m;
        r.name = BudgetRules::monthNames()[m - 1] + QLatin1Char(' ') + QString::number(m_year);
        for (const BudgetRules::FlatShare &s : m_shares.flats)
            r.total += m == BudgetRules::Months ? s.lastMonth : s.monthly;
        // A month is shown as posted, with the total actually posted, when postedMonths returned
        // it; this posted total can differ from the computed row total.
        const auto posted = m_posted.constFind(m);
        r.state = posted != m_posted.constEnd()
            ? QStringLiteral("Borçlandırıldı (%1 TL)").arg(formatAmount(posted->total))
            : QStringLiteral("Borçlandırılmadı");
        rows.append(r);
    }
    // Keeps the selected month across reloads, so after posting March the same row stays selected;
    // with no selection yet, row 0 (January) is selected.
    const QModelIndex keep = GridAylar->currentIndex();
    m_monthModel->setRows(rows);
    GridAylar->setCurrentIndex(GridAylar->model()->index(keep.isValid() ? keep.row() : 0, 0));
}

// Sets the status text and locks every editing control once the budget is approved; the text has
// three cases: approved with date and posted-month count, no lines, or draft.
void TFrmIsletmeProjesi::showState()
{
    const bool approved = m_budget.approved.isValid();
    LblDurum->setText(approved ? QStringLiteral("Onaylı: kurul tarihi %1, %2 ay borçlandırıldı")
                                     .arg(formatDate(m_budget.approved))
                                     .arg(m_posted.size())
                               : m_lines.isEmpty() ? QStringLiteral("Bu yıl için bütçe yok: kalem ekleyin ya da geçen yıldan kopyalayın")
                                                   : QStringLiteral("Taslak (onaylanmadı)"));
    for (QWidget *w : {static_cast<QWidget *>(Combo_Kalem), static_cast<QWidget *>(E_Tutar),
                       static_cast<QWidget *>(Combo_Kural), static_cast<QWidget *>(BtnKalemEkle),
                       static_cast<QWidget *>(Combo_FarkDaire), static_cast<QWidget *>(CheckYoneticiMuaf),
                       static_cast<QWidget *>(CheckKapiciMuaf), static_cast<QWidget *>(BtnKopyala),
                       static_cast<QWidget *>(BtnOnayla), static_cast<QWidget *>(DateOnay)})
        w->setEnabled(!approved);
    // The flat list needs both a draft and the chosen-flats rule, so it is handled apart from the
    // loop above.
    ListDaireler->setEnabled(!approved && Combo_Kural->currentIndex() + 1 == int(BudgetRules::Rule::ChosenFlats));
    BtnKalemSil->setEnabled(!approved);
    // Withdrawal is offered only while no month has been posted, the same condition under which
    // withdrawApproval answers Posted.
    BtnOnayKaldir->setEnabled(approved && m_posted.isEmpty());
    BtnAyBorclandir->setEnabled(approved);
}

// Checks the item, a positive amount and, for the chosen-flats rule, at least one flat, then adds
// the line; the current settings and category are passed along with it.
void TFrmIsletmeProjesi::BtnKalemEkleClick()
{
    runHandler(m_ctx.ui, [this] {
        const int at = Combo_Kalem->currentIndex();
        if (at < 0 || at >= m_items.size()) {
            m_ctx.ui.message(QStringLiteral("Kalem Seçiniz"), QStringLiteral(" Bütçeye eklenecek gider kalemini seçiniz."));
            Combo_Kalem->setFocus();
            return;
        }
        // An empty or unparsable entry counts as rejected only if StrToNum yields zero or less;
        // zero and negative amounts are refused.
        const Money amount = StrToNum(E_Tutar->text());
        if (amount <= Money()) {
            m_ctx.ui.message(QStringLiteral("Tutar Zorunludur..."), QStringLiteral(" Kalemin yıllık tutarını giriniz."));
            E_Tutar->setFocus();
            return;
        }
        BudgetRules::Line line;
        line.amount = amount;
        line.rule = Combo_Kural->currentIndex() + 1;
        if (line.rule == int(BudgetRules::Rule::ChosenFlats)) {
            // List row i is m_flats[i], the order load() built the list in, so checked rows become
            // flat ids.
            for (int i = 0; i < ListDaireler->count(); ++i)
                if (ListDaireler->item(i)->checkState() == Qt::Checked)
                    line.chosen.append(m_flats[i].flat.flatId);
            if (line.chosen.isEmpty()) {
                m_ctx.ui.message(QStringLiteral("Daire Seçiniz"), QStringLiteral(" Kalemi paylaşacak daireleri işaretleyiniz."));
                ListDaireler->setFocus();
                return;
            }
        }
        const auto outcome = BudgetStore::addLine(m_ctx.db.handle(), apartId(), m_year, m_items[at], line, settings(), category(),
                                                  m_ctx.session.girisBilgileri.USERID);
        if (outcome == BudgetStore::Outcome::Duplicate) {
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 kalemi bu yılın bütçesinde zaten var.").arg(m_items[at].name));
            Combo_Kalem->setFocus();
            return;
        }
        // The stored budget is approved even though the controls were open; reloading locks the
        // screen to match.
        if (outcome == BudgetStore::Outcome::Approved) {
            m_ctx.ui.message(kCaption, QStringLiteral(" Onaylanmış bütçe değiştirilemez. Önce onayı kaldırınız."));
            load();
            return;
        }
        // The name is copied before load(), because load() rebuilds m_items and index at may then
        // point elsewhere.
        const QString name = m_items[at].name;
        load();
        // load() leaves the amount field alone, so it is cleared here after a successful add,
        // ready for the next line.
        E_Tutar->clear();
        m_ctx.ui.notify(QStringLiteral("Kayıt Ekleme Başarılı "), QString(), name, formatAmount(amount) + QStringLiteral(" TL"),
                        QStringLiteral(" Eklendi"));
        Combo_Kalem->setFocus();
    });
}

// Deletes the selected line by its seq after confirmation; nothing happens with no selection, a
// row past m_lines, or an approved budget.
void TFrmIsletmeProjesi::BtnKalemSilClick()
{
    runHandler(m_ctx.ui, [this] {
        const QModelIndex current = GridKalemler->currentIndex();
        if (!current.isValid() || current.row() >= m_lines.size() || m_budget.approved.isValid())
            return;
        // A copy, because load() below replaces m_lines.
        const BudgetStore::LineRow line = m_lines[current.row()];
        if (!m_ctx.ui.question(QStringLiteral("Kalem Silinsin mi?"),
                               QStringLiteral(" %1 kalemi bütçeden silinecektir. Devam Etmek İstiyor musunuz?").arg(line.item.name)))
            return;
        if (BudgetStore::deleteLine(m_ctx.db.handle(), apartId(), m_year, line.seq) == BudgetStore::Outcome::Approved)
            m_ctx.ui.message(kCaption, QStringLiteral(" Onaylanmış bütçe değiştirilemez. Önce onayı kaldırınız."));
        // Reloads even when the store refused, so the grid shows what is stored.
        load();
    });
}

// Writes the on-screen settings and category; per BudgetStore, the draft is created first when the
// year has none.
void TFrmIsletmeProjesi::BtnAyarKaydetClick()
{
    runHandler(m_ctx.ui, [this] {
        BudgetStore::saveSettings(m_ctx.db.handle(), apartId(), m_year, settings(), category(), m_ctx.session.girisBilgileri.USERID);
        load();
        m_ctx.ui.notify(QStringLiteral("Kayıt Başarılı "), QString(), QStringLiteral("%1 bütçesinin ayarları").arg(m_year),
                        QStringLiteral("kaydedildi."));
    });
}

// Copies last year's settings and lines into this year's draft; Done (and any other outcome not
// listed) falls through to the reload and notice.
void TFrmIsletmeProjesi::BtnKopyalaClick()
{
    runHandler(m_ctx.ui, [this] {
        switch (BudgetStore::copyFromPreviousYear(m_ctx.db.handle(), apartId(), m_year, m_ctx.session.girisBilgileri.USERID)) {
        case BudgetStore::Outcome::NoPrevious:
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 yılının bütçesinde kalem yok.").arg(m_year - 1));
            return;
        case BudgetStore::Outcome::NotEmpty:
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 bütçesinde kalem var: kopyalamak için önce kalemleri siliniz.").arg(m_year));
            return;
        case BudgetStore::Outcome::Approved:
            m_ctx.ui.message(kCaption, QStringLiteral(" Onaylanmış bütçe değiştirilemez."));
            return;
        default:
            break;
        }
        load();
        m_ctx.ui.notify(QStringLiteral("Kopyalama Başarılı "), QString(),
                        QStringLiteral("%1 bütçesinin kalemleri").arg(m_year - 1), QStringLiteral("%1 yılına kopyalandı.").arg(m_year));
    });
}

// Approves the year with the on-screen settings: they are saved first and the screen reloaded, so
// m_shares is recomputed from the stored settings before anything is checked or written.
void TFrmIsletmeProjesi::BtnOnaylaClick()
{
    runHandler(m_ctx.ui, [this] {
        // Checks the cached lines, which reflect the last load(), before anything is written.
        if (m_lines.isEmpty()) {
            m_ctx.ui.message(kCaption, QStringLiteral(" Bütçede kalem yok."));
            return;
        }
        // The shares as the settings on the screen give them, saved with them.
        BudgetStore::saveSettings(m_ctx.db.handle(), apartId(), m_year, settings(), category(), m_ctx.session.girisBilgileri.USERID);
        load();
        // A line that cannot be shared blocks approval; the message names it through problemLine.
        if (!m_shares.problem.isEmpty()) {
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 kalemi paylaştırılamıyor: %2.")
                                           .arg(m_lines[m_shares.problemLine].item.name, m_shares.problem));
            return;
        }
        if (!m_ctx.ui.question(QStringLiteral("Bütçe Onaylansın mı?"),
                               QStringLiteral(" %1 yılı işletme projesi (%2 TL) %3 tarihli kat malikleri kurulu kararıyla onaylanacak"
                                              " ve daire payları kesinleşecektir. Devam Etmek İstiyor musunuz?")
                                   .arg(m_year)
                                   .arg(formatAmount(m_shares.total), formatDate(DateOnay->date()))))
            return;
        // Sends the shares just computed; the store checks them against the lines again and
        // answers Unbalanced when they do not add up.
        const auto outcome = BudgetStore::approve(m_ctx.db.handle(), apartId(), m_year, DateOnay->date(), m_shares.flats);
        if (outcome == BudgetStore::Outcome::Unbalanced)
            m_ctx.ui.message(kCaption, QStringLiteral(" Daire payları bütçe toplamını tutmuyor; bütçe onaylanmadı."));
        load();
        // The success notice reads m_shares.total after the reload; showShares keeps the computed
        // total even for an approved budget.
        if (outcome == BudgetStore::Outcome::Done)
            m_ctx.ui.notify(QStringLiteral("Bütçe Onaylandı "), QString(), QStringLiteral("%1 İşletme Projesi").arg(m_year),
                            formatAmount(m_shares.total) + QStringLiteral(" TL"));
    });
}

// Turns an approved budget back into a draft after confirmation; the store refuses with Posted
// while any month's advances stand.
void TFrmIsletmeProjesi::BtnOnayKaldirClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!m_ctx.ui.question(QStringLiteral("Onay Kaldırılsın mı?"),
                               QStringLiteral(" %1 bütçesi yeniden taslak olacaktır. Devam Etmek İstiyor musunuz?").arg(m_year)))
            return;
        if (BudgetStore::withdrawApproval(m_ctx.db.handle(), apartId(), m_year) == BudgetStore::Outcome::Posted)
            m_ctx.ui.message(kCaption, QStringLiteral(" Avansları borçlandırılmış ay var: onay kaldırılamaz. Önce o ayın borçlarını "
                                                      "Silme ekranından geri alınız."));
        load();
    });
}

// Posts the selected month's advances of the approved shares as dues, after checking approval,
// that the month is not already posted, and that a category is chosen.
void TFrmIsletmeProjesi::BtnAyBorclandirClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!m_budget.approved.isValid()) {
            m_ctx.ui.message(kCaption, QStringLiteral(" Avanslar ancak onaylanmış bütçeden borçlandırılır."));
            return;
        }
        const QModelIndex current = GridAylar->currentIndex();
        if (!current.isValid())
            return;
        // Month rows are in calendar order, so row 0 is January.
        const int month = current.row() + 1;
        const QString monthName = BudgetRules::monthNames()[month - 1] + QLatin1Char(' ') + QString::number(m_year);
        if (m_posted.contains(month)) {
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 avansları daha önce borçlandırılmış. Aynı ay iki kez borçlandırılmaz.")
                                           .arg(monthName));
            return;
        }
        const int code = category();
        if (code == 0) {
            m_ctx.ui.message(QStringLiteral("Kategori Seçiniz"), QStringLiteral(" Lütfen Kategori seçiniz..."));
            Combo_Kategori->setFocus();
            return;
        }
        BudgetStore::MonthPosting p;
        p.year = m_year;
        p.month = month;
        p.target = Combo_Borclu->currentIndex() == 1 ? ChargeRules::Target::Owners : ChargeRules::Target::Residents;
        p.category = code;
        const QString period = ChargeRules::periodText(BudgetRules::monthDate(m_year, month));
        // The description comes from the category text and the month's period text; the lookup
        // maps a category name back to its code, or to 0 when no category has that name.
        p.description = ChargeRules::resolveCategory(Combo_Kategori->currentText(), period,
                                                     [this](const QString &name) {
                                                         for (const auto &c : m_categories)
                                                             if (c.second == name)
                                                                 return c.first;
                                                         return 0;
                                                     })
                            .description;
        p.dueDays = BudgetStore::dueDays(m_ctx.db.handle(), apartId());
        p.userId = m_ctx.session.girisBilgileri.USERID;
        // The total in the confirmation is the computed month total from the grid, not a posted
        // figure.
        const Money total = m_monthModel->rows()[current.row()].total;
        if (!m_ctx.ui.question(QStringLiteral("Borç Eklensin mi?."),
                               QStringLiteral(" %1 avansları (%2 TL) dairelere \"%3\" açıklamasıyla borç olarak eklenecektir. "
                                              "Devam Etmek İstiyor musunuz?")
                                   .arg(monthName, formatAmount(total), p.description)))
            return;
        // The store decides again about approval and an already-posted month inside its own
        // transaction, so both outcomes are still handled after the reload.
        const BudgetStore::Posted posted = BudgetStore::postMonth(m_ctx.db.handle(), apartId(), p);
        load();
        if (posted.outcome == BudgetStore::Outcome::Posted) {
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 avansları daha önce borçlandırılmış. Aynı ay iki kez borçlandırılmaz.")
                                           .arg(monthName));
            return;
        }
        if (posted.outcome == BudgetStore::Outcome::NotApproved) {
            m_ctx.ui.message(kCaption, QStringLiteral(" Avanslar ancak onaylanmış bütçeden borçlandırılır."));
            return;
        }
        // The notice reports what the store actually posted: its row count and total, which leave
        // out flats whose advance is 0.
        m_ctx.ui.notify(QStringLiteral("Borç Ekleme Başarılı "), QString(), monthName + QStringLiteral(" Avansları"),
                        QStringLiteral("%1 Daireye %2 TL").arg(posted.rows).arg(formatAmount(posted.total)));
    });
}

// The preview is owned by the unique_ptr and deleted when showReport returns, so it lives only as
// long as the m_ctx.showModal call uses it.
void TFrmIsletmeProjesi::showReport(ReportDocument document)
{
    auto preview = std::make_unique<ReportPreview>(std::move(document), m_ctx.ui, this);
    preview->setWindowState(Qt::WindowMaximized);
    m_ctx.showModal(preview.get());
}

// Prints the project from the cached data; the shares are the stored ones for an approved budget
// and the draft's computed ones otherwise.
void TFrmIsletmeProjesi::BtnProjeYazdirClick()
{
    runHandler(m_ctx.ui, [this] {
        if (m_lines.isEmpty()) {
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 yılı için bütçe yok.").arg(m_year));
            return;
        }
        BudgetReports::Project p;
        p.building = BudgetStore::buildingName(m_ctx.db.handle(), apartId());
        p.manager = BudgetStore::managerName(m_ctx.db.handle(), apartId());
        p.year = m_year;
        p.approved = m_budget.approved;
        p.lines = m_lines;
        p.flats = m_flats;
        p.shares = m_shares.flats;
        p.printed = QDateTime::currentDateTime();
        showReport(BudgetReports::project(p));
    });
}

// Prints the year's account; the settings are chosen as in showShares, the stored ones once a
// budget exists, and the figures (spent, advances, payments, cash) come fresh from the database.
void TFrmIsletmeProjesi::BtnHesapYazdirClick()
{
    runHandler(m_ctx.ui, [this] {
        if (m_lines.isEmpty()) {
            m_ctx.ui.message(kCaption, QStringLiteral(" %1 yılı için bütçe yok.").arg(m_year));
            return;
        }
        BudgetReports::Account a;
        a.building = BudgetStore::buildingName(m_ctx.db.handle(), apartId());
        a.manager = BudgetStore::managerName(m_ctx.db.handle(), apartId());
        a.year = m_year;
        a.lines = m_lines;
        a.flats = m_flats;
        a.settings = m_budget.exists ? m_budget.settings : settings();
        a.figures = BudgetStore::account(m_ctx.db.handle(), apartId(), m_year);
        a.printed = QDateTime::currentDateTime();
        showReport(BudgetReports::account(a));
    });
}
