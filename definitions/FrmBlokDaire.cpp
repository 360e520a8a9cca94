/*
 * Manages the blocks and units (flats or workplaces) of the session's building, and each unit's
 * land share. The left list holds the blocks; clicking one sets m_blockId and enables the unit
 * fields, and saveUnit adds a unit to that block through BlockStore. It then reloads the unit list
 * with the new unit current. The unit list's current row drives the land share field below it, and
 * saving a share moves the current row to the next unit. m_blockId is 0 whenever no block is
 * chosen, and every button's work runs inside runHandler. buildLayout must run before FormCreate,
 * and applyUnitWidths must attach the model before its selection model can be connected.
 */
#include "definitions/FrmBlokDaire.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/GoneRecord.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/PhoneField.h"
#include "db/Database.h"
#include "definitions/BlockStore.h"
#include "definitions/UnitRules.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Columns of the two lists.
enum BlockColumn { IDD, BLOK };
// The order matches the cells appended in loadUnits and the titles in applyUnitWidths. U_SIRA
// holds the unit's id, which deleteUnit, saveLandShare and loadUnits read back as an int.
enum UnitColumn { U_BLOK, U_KTURU, U_KAT, U_SIRA, U_KAPINO, U_ODA, U_M2, U_SAHIBI, U_ARSA };
// The enum has nine entries with U_ARSA last, and the titles list in applyUnitWidths has nine too.
// That loop indexes titles and widths up to UnitColumns - 1, so the three must stay in step.
constexpr int UnitColumns = UnitRules::UnitColumnCount + 1; // the land share after the owner
// This fixed width is taken off the grid's width before UnitRules shares the rest among the other
// columns.
constexpr int LandColumnWidth = 90;
// The digit limit for both the land share field and its denominator, so their toInt values stay
// within an int.
constexpr int LandDigits = 9;

// The heating type value for which heatCostAllocators() is true. In that case the device serial
// number field is enabled and a unit cannot be saved without it.
constexpr int HeatCostAllocators = 1;
// Nine digits reach at most 999,999,999, which is below the int limit of 2,147,483,647, so the
// toInt in saveUnit cannot overflow.
constexpr int M2Digits = 9; // the column is an INT

// Builds a pick list that starts with nothing chosen. saveUnit's currentIndex() < 0 checks
// therefore catch a value the user never picked, and the list shows every entry without scrolling.
QComboBox *listField(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->setMaxVisibleItems(entries.size());
    pickOnlyCombo(combo, true);
    return combo;
}

// The value is kept under DisplayRole with its own type, so an int id stays an int and reads back
// with toInt.
QStandardItem *cell(const QVariant &value)
{
    auto *item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);
    return item;
}

// Runs an action whenever the watched widget changes size.
class ResizeWatcher : public QObject {
public:
    // The watched widget is the parent, so the watcher is deleted together with the grid it
    // watches.
    ResizeWatcher(QWidget *watched, std::function<void()> onResize) : QObject(watched), m_onResize(std::move(onResize)) {}
    // The event is always passed on (the base returns false), so the grid still handles its own
    // resize after the action runs.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

// The widgets must exist before FormCreate, which clears and enables them and loads the units.
TFrmBlokDaire::TFrmBlokDaire(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmBlokDaire"));
    setWindowTitle(QStringLiteral("Blok ve Daire Tanımlama"));
    resize(1040, 720);
    buildLayout();
    runHandler(m_ctx.ui, [this] { FormCreate(); });
}

// Builds three group boxes: block entry with the block list, unit entry with owner details, and
// the unit list with the land share row. It then sets the keyboard order and connects every
// signal.
void TFrmBlokDaire::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    // Block entry and block list.
    auto *blocks = new QGroupBox(QStringLiteral("Blok Tanımlama; "), this);
    blocks->setObjectName(QStringLiteral("GroupBlok"));
    blocks->setFixedWidth(230);
    auto *blockLayout = new QVBoxLayout(blocks);
    auto *entry = new QHBoxLayout;
    E_N_BLOK = new QLineEdit(blocks);
    E_N_BLOK->setObjectName(QStringLiteral("E_N_BLOK"));
    E_N_BLOK->setMaxLength(UnitRules::BlockNameLength);
    E_N_BLOK->setPlaceholderText(QStringLiteral("Blok giriniz..."));
    E_N_BLOK->setToolTip(QStringLiteral("Blok giriniz..."));
    BtnBlokKaydet = new QPushButton(QStringLiteral("Blok Kaydet"), blocks);
    BtnBlokKaydet->setObjectName(QStringLiteral("BtnBlokKaydet"));
    entry->addWidget(E_N_BLOK, 1);
    entry->addWidget(BtnBlokKaydet);
    blockLayout->addLayout(entry);
    GridBlok = listGrid(blocks, "GridBlok");
    GridBlok->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridBlok->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridBlok->horizontalHeader()->setStretchLastSection(true);
    // Two columns, matching IDD and BLOK. chooseBlock and deleteBlock read the id and the name
    // from them.
    m_blocks = new QStandardItemModel(0, 2, this);
    // The ID column gets width 0 and the fourth field set, as U_SIRA does in the unit list, while
    // the name column takes the rest.
    applyColumns(GridBlok, m_blocks,
                 {{QStringLiteral("ID"), 0, Qt::AlignCenter, true, QString()},
                  {QStringLiteral("BLOKLAR"), -1, Qt::AlignCenter, false, QString()}});
    GridBlok->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    blockLayout->addWidget(GridBlok, 1);
    // The menu is parented to the grid and opened through popupOver on a context menu request; its
    // single action deletes the current block.
    PopupBlok = new QMenu(GridBlok);
    PopupBlok->setObjectName(QStringLiteral("PopupBlok"));
    BtnBlokSil = PopupBlok->addAction(QStringLiteral("Blok Sil"));
    BtnBlokSil->setObjectName(QStringLiteral("BtnBlokSil"));
    top->addWidget(blocks);

    // Unit entry.
    auto *unit = new QGroupBox(QStringLiteral("Mülkiyet Tanımlama;"), this);
    unit->setObjectName(QStringLiteral("GroupMulkiyet"));
    auto *unitLayout = new QVBoxLayout(unit);
    Label3 = new QLabel(QStringLiteral("* Mülkiyet tanımlamak için önce blok seçiniz..."), unit);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    unitLayout->addWidget(Label3);
    auto *columns = new QHBoxLayout;
    unitLayout->addLayout(columns, 1);

    auto *place = new QGridLayout;
    // Adds a caption and field pair on the grid's next free row. A label passed in is reused so
    // the caller can enable or disable it later; otherwise one is created from the caption.
    auto addRow = [&](QGridLayout *grid, const QString &caption, QWidget *field, QLabel *label = nullptr) {
        const int row = grid->rowCount();
        if (!label)
            label = new QLabel(caption, unit);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    E_N_D_BLOK = new QLineEdit(unit);
    E_N_D_BLOK->setObjectName(QStringLiteral("E_N_D_BLOK"));
    E_N_D_BLOK->setToolTip(QStringLiteral("Blok No"));
    // The block name is only filled by chooseBlock and stays read-only, so the unit is always tied
    // to m_blockId and not to typed text.
    E_N_D_BLOK->setEnabled(false);
    addRow(place, QStringLiteral("Blok No"), E_N_D_BLOK);
    E_N_D_KAPINO = digitsField(unit, "E_N_D_KAPINO", 5);
    E_N_D_KAPINO->setToolTip(QStringLiteral("KapI No"));
    addRow(place, QStringLiteral("Kapı No"), E_N_D_KAPINO);
    Combo_N_D_KAT = listField(unit, "Combo_N_D_KAT", UnitRules::floors());
    Combo_N_D_KAT->setToolTip(QStringLiteral("Kat Seçiniz."));
    addRow(place, QStringLiteral("Bulunduğu Kat"), Combo_N_D_KAT);
    E_N_D_M2 = digitsField(unit, "E_N_D_M2", M2Digits);
    E_N_D_M2->setToolTip(QStringLiteral("M2 "));
    addRow(place, QStringLiteral("M2"), E_N_D_M2);
    Combo_N_D_ODA = listField(unit, "Combo_N_D_ODA", UnitRules::rooms());
    Combo_N_D_ODA->setToolTip(QStringLiteral("Oda seçiniz..."));
    addRow(place, QStringLiteral("Oda Sayısı"), Combo_N_D_ODA);
    Combo_N_D_KULLANIMTURU = listField(unit, "Combo_N_D_KULLANIMTURU", UnitRules::usages());
    Combo_N_D_KULLANIMTURU->setToolTip(QStringLiteral("Mülkiyet Türü"));
    addRow(place, QStringLiteral("Kullanım Türü"), Combo_N_D_KULLANIMTURU);
    E_N_D_CIHAZSERINO = new QLineEdit(unit);
    E_N_D_CIHAZSERINO->setObjectName(QStringLiteral("E_N_D_CIHAZSERINO"));
    E_N_D_CIHAZSERINO->setMaxLength(25);
    E_N_D_CIHAZSERINO->setToolTip(QStringLiteral("Isı Pay Ölçer Cihaz Seri No"));
    Label_CIHAZSERINO = new QLabel(QStringLiteral("Kalorimetre Cihaz No"), unit);
    Label_CIHAZSERINO->setObjectName(QStringLiteral("Label_CIHAZSERINO"));
    // The serial label is kept in a member because FormCreate and chooseBlock enable it by heating
    // type.
    addRow(place, QString(), E_N_D_CIHAZSERINO, Label_CIHAZSERINO);
    // An empty stretching row below the last field keeps the rows packed at the top.
    place->setRowStretch(place->rowCount(), 1);
    columns->addLayout(place, 1);

    auto *owner = new QGroupBox(QStringLiteral("Mülkiyet Sahibinin; "), unit);
    owner->setObjectName(QStringLiteral("GroupMulkiyetSahibi"));
    auto *ownerOuter = new QVBoxLayout(owner);
    auto *ownerGrid = new QGridLayout;
    ownerOuter->addLayout(ownerGrid);
    E_N_D_MULK_ADISOYADI = new QLineEdit(owner);
    E_N_D_MULK_ADISOYADI->setObjectName(QStringLiteral("E_N_D_MULK_ADISOYADI"));
    E_N_D_MULK_ADISOYADI->setMaxLength(150);
    E_N_D_MULK_ADISOYADI->setToolTip(QStringLiteral("Ev Sahibinin Adi Soyadi"));
    addRow(ownerGrid, QStringLiteral("Adı Soyadı"), E_N_D_MULK_ADISOYADI);
    E_N_D_MULK_TC = digitsField(owner, "E_N_D_MULK_TC", 11);
    E_N_D_MULK_TC->setToolTip(QStringLiteral("Zorunlu değildir"));
    addRow(ownerGrid, QStringLiteral("TC Kimlik No"), E_N_D_MULK_TC);
    E_N_D_MULK_TEL = new QLineEdit(owner);
    E_N_D_MULK_TEL->setObjectName(QStringLiteral("E_N_D_MULK_TEL"));
    makePhoneField(E_N_D_MULK_TEL);
    addRow(ownerGrid, QStringLiteral("Telefon No"), E_N_D_MULK_TEL);
    E_N_D_MULK_TELII = new QLineEdit(owner);
    E_N_D_MULK_TELII->setObjectName(QStringLiteral("E_N_D_MULK_TELII"));
    makePhoneField(E_N_D_MULK_TELII);
    addRow(ownerGrid, QStringLiteral("Telefon No 2"), E_N_D_MULK_TELII);
    ownerOuter->addStretch(1);
    BtnDaireKaydet = new QPushButton(QStringLiteral("Mülkiyeti Kaydet"), owner);
    BtnDaireKaydet->setObjectName(QStringLiteral("BtnDaireKaydet"));
    BtnDaireKaydet->setMinimumHeight(34);
    ownerOuter->addWidget(BtnDaireKaydet, 0, Qt::AlignRight);
    columns->addWidget(owner, 1);
    top->addWidget(unit, 1);

    // Unit list.
    auto *list = new QGroupBox(QStringLiteral("Sistemde Kayıtlı Blok ve Mülkiyetler; "), this);
    list->setObjectName(QStringLiteral("GroupListe"));
    auto *listLayout = new QVBoxLayout(list);
    GridBlokDaire = listGrid(list, "GridBlokDaire");
    // The widths follow the list itself, which the layout sizes after the screen.
    GridBlokDaire->installEventFilter(new ResizeWatcher(GridBlokDaire, [this] { FormResize(); }));
    // The model is not yet on the grid here; applyUnitWidths attaches it through applyColumns.
    m_units = new QStandardItemModel(0, UnitColumns, this);
    listLayout->addWidget(GridBlokDaire, 1);
    // The chosen flat's land share over the building's denominator; Enter saves and moves on.
    auto *land = new QHBoxLayout;
    LblArsaPayi = new QLabel(QStringLiteral("Arsa Payı:"), list);
    LblArsaPayi->setObjectName(QStringLiteral("LblArsaPayi"));
    E_ARSAPAYI = digitsField(list, "E_ARSAPAYI", LandDigits);
    E_ARSAPAYI->setToolTip(QStringLiteral("Seçili mülkiyetin tapudaki arsa payı (pay)"));
    E_ARSAPAYI->setMaximumWidth(110);
    E_ARSAPAYDA = digitsField(list, "E_ARSAPAYDA", LandDigits);
    E_ARSAPAYDA->setToolTip(QStringLiteral("Arsa payı paydası (binanın tümü)"));
    E_ARSAPAYDA->setMaximumWidth(110);
    LblArsaPayi->setBuddy(E_ARSAPAYI);
    BtnArsaPayiKaydet = new QPushButton(QStringLiteral("Arsa Payını Kaydet"), list);
    BtnArsaPayiKaydet->setObjectName(QStringLiteral("BtnArsaPayiKaydet"));
    BtnArsaPayiKontrol = new QPushButton(QStringLiteral("Arsa Paylarını Kontrol Et"), list);
    BtnArsaPayiKontrol->setObjectName(QStringLiteral("BtnArsaPayiKontrol"));
    land->addWidget(LblArsaPayi);
    land->addWidget(E_ARSAPAYI);
    land->addWidget(new QLabel(QStringLiteral("/"), list));
    land->addWidget(E_ARSAPAYDA);
    land->addWidget(BtnArsaPayiKaydet);
    land->addWidget(BtnArsaPayiKontrol);
    land->addStretch(1);
    listLayout->addLayout(land);
    Label17 = new QLabel(QStringLiteral("Silmek istediğiniz kaydı seçip mouse sağ tuş kullanabilirsiniz."), list);
    Label17->setObjectName(QStringLiteral("Label17"));
    QFont italic = Label17->font();
    italic.setItalic(true);
    Label17->setFont(italic);
    listLayout->addWidget(Label17);
    PopupDaire = new QMenu(GridBlokDaire);
    PopupDaire->setObjectName(QStringLiteral("PopupDaire"));
    BtnDaireSil = PopupDaire->addAction(QStringLiteral("Daire Sil"));
    BtnDaireSil->setObjectName(QStringLiteral("BtnDaireSil"));
    layout->addWidget(list, 1);

    // The entry sequences: Enter goes where Tab goes.
    setTabOrder(E_N_BLOK, BtnBlokKaydet);
    setTabOrder(BtnBlokKaydet, GridBlok);
    setTabOrder(GridBlok, E_N_D_KAPINO);
    setTabOrder(E_N_D_KAPINO, Combo_N_D_KAT);
    setTabOrder(Combo_N_D_KAT, E_N_D_M2);
    setTabOrder(E_N_D_M2, Combo_N_D_ODA);
    setTabOrder(Combo_N_D_ODA, Combo_N_D_KULLANIMTURU);
    setTabOrder(Combo_N_D_KULLANIMTURU, E_N_D_CIHAZSERINO);
    setTabOrder(E_N_D_CIHAZSERINO, E_N_D_MULK_ADISOYADI);
    setTabOrder(E_N_D_MULK_ADISOYADI, E_N_D_MULK_TC);
    setTabOrder(E_N_D_MULK_TC, E_N_D_MULK_TEL);
    setTabOrder(E_N_D_MULK_TEL, E_N_D_MULK_TELII);
    setTabOrder(E_N_D_MULK_TELII, BtnDaireKaydet);
    setTabOrder(BtnDaireKaydet, GridBlokDaire);
    setTabOrder(GridBlokDaire, E_ARSAPAYI);
    setTabOrder(E_ARSAPAYI, E_ARSAPAYDA);
    setTabOrder(E_ARSAPAYDA, BtnArsaPayiKaydet);
    setTabOrder(BtnArsaPayiKaydet, BtnArsaPayiKontrol);
    // Only these text fields move on with Enter. The pick lists and phone fields are left out, and
    // the land share fields get their own Enter handling below.
    for (QWidget *field : {static_cast<QWidget *>(E_N_BLOK), static_cast<QWidget *>(E_N_D_KAPINO),
                           static_cast<QWidget *>(E_N_D_M2), static_cast<QWidget *>(E_N_D_CIHAZSERINO),
                           static_cast<QWidget *>(E_N_D_MULK_ADISOYADI), static_cast<QWidget *>(E_N_D_MULK_TC)})
        enterMovesNext(field);

    // Normalises the block name while it is typed and rewrites the text only when normalising
    // changes it. The caret is clamped to the new length: a caret at 5 in a name cut to 3
    // characters ends at 3.
    connect(E_N_BLOK, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString name = UnitRules::blockName(typed);
        if (name == typed)
            return;
        const int caret = E_N_BLOK->cursorPosition();
        E_N_BLOK->setText(name);
        E_N_BLOK->setCursorPosition(qMin(caret, int(name.size())));
    });
    connect(BtnBlokKaydet, &QPushButton::clicked, this, &TFrmBlokDaire::BtnBlokKaydetClick);
    connect(BtnArsaPayiKaydet, &QPushButton::clicked, this, &TFrmBlokDaire::BtnArsaPayiKaydetClick);
    connect(BtnArsaPayiKontrol, &QPushButton::clicked, this, &TFrmBlokDaire::BtnArsaPayiKontrolClick);
    // Enter on these fields is theirs: it saves the share (and moves to the next flat), or goes
    // from the denominator back to the share; the screen's Enter-through does not move on after.
    enterRuns(E_ARSAPAYI, [this] { BtnArsaPayiKaydetClick(); });
    enterMovesTo(E_ARSAPAYDA, E_ARSAPAYI);
    applyUnitWidths(); // puts the model in, so its selection can be followed
    // Each change of current row refreshes the share field and its label, including the row that
    // loadUnits makes current.
    connect(GridBlokDaire->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showLandShare(); });
    connect(BtnDaireKaydet, &QPushButton::clicked, this, &TFrmBlokDaire::BtnDaireKaydetClick);
    connect(GridBlok, &QTableView::clicked, this, &TFrmBlokDaire::GridBlokCellClick);
    connect(BtnBlokSil, &QAction::triggered, this, &TFrmBlokDaire::BtnBlokSilClick);
    connect(BtnDaireSil, &QAction::triggered, this, &TFrmBlokDaire::BtnDaireSilClick);
    connect(GridBlok, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupOver(GridBlok, PopupBlok, at); });
    connect(GridBlokDaire, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupOver(GridBlokDaire, PopupDaire, at); });
}

// Reads the session's heating type at each call, so a changed setting takes effect the next time
// FormCreate or chooseBlock runs.
bool TFrmBlokDaire::heatCostAllocators() const
{
    return m_ctx.session.pelkoranBilgi.APART_ISINMA_TURU == HeatCostAllocators;
}

// The starting state has no block chosen and the unit and serial fields cleared and disabled, with
// the unit list loaded. The block list is loaded on show instead.
void TFrmBlokDaire::FormCreate()
{
    Label_CIHAZSERINO->setEnabled(heatCostAllocators());
    E_N_BLOK->clear();
    E_N_D_BLOK->clear();
    m_blockId = 0;
    clearUnitFields(true);
    enableUnitFields(false);
    E_N_D_CIHAZSERINO->setEnabled(false);
    BtnblokdaireClick();
    BtnBlokKaydet->setEnabled(true);
    BtnBlokSil->setEnabled(true);
    BtnDaireKaydet->setEnabled(true);
    BtnDaireSil->setEnabled(true);
}

// Only a show requested by the program reloads the blocks; one from the window system, such as a
// restore, does not.
void TFrmBlokDaire::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFrmBlokDaire::FormShow()
{
    BtnBlokGetirClick();
}

void TFrmBlokDaire::FormResize()
{
    // The widths follow the grid's width; the rows stay as loaded.
    applyUnitWidths();
}

// withSerial false keeps the serial number, which saveBlock uses after adding a block.
void TFrmBlokDaire::clearUnitFields(bool withSerial)
{
    for (QLineEdit *edit : {E_N_D_KAPINO, E_N_D_M2, E_N_D_MULK_ADISOYADI, E_N_D_MULK_TC, E_N_D_MULK_TEL, E_N_D_MULK_TELII})
        edit->clear();
    for (QComboBox *combo : {Combo_N_D_KAT, Combo_N_D_ODA, Combo_N_D_KULLANIMTURU})
        combo->setCurrentIndex(-1);
    if (withSerial)
        E_N_D_CIHAZSERINO->clear();
}

// The block name and serial fields are not in this set; their enabled state is managed separately
// by heating type and by the chosen block.
void TFrmBlokDaire::enableUnitFields(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(E_N_D_KAPINO), static_cast<QWidget *>(Combo_N_D_KAT),
                       static_cast<QWidget *>(E_N_D_M2), static_cast<QWidget *>(Combo_N_D_ODA),
                       static_cast<QWidget *>(Combo_N_D_KULLANIMTURU), static_cast<QWidget *>(E_N_D_MULK_ADISOYADI),
                       static_cast<QWidget *>(E_N_D_MULK_TC), static_cast<QWidget *>(E_N_D_MULK_TEL),
                       static_cast<QWidget *>(E_N_D_MULK_TELII)})
        w->setEnabled(on);
}

void TFrmBlokDaire::BtnBlokGetirClick()
{
    runHandler(m_ctx.ui, [this] { loadBlocks(); });
}

// Replaces every row with the building's blocks and leaves m_blockId as it is, even when that
// block is no longer listed.
void TFrmBlokDaire::loadBlocks()
{
    const auto rows = BlockStore::blocks(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_blocks->removeRows(0, m_blocks->rowCount());
    for (const BlockStore::Block &b : rows)
        m_blocks->appendRow({cell(b.id), cell(b.name)});
}

void TFrmBlokDaire::BtnblokdaireClick()
{
    runHandler(m_ctx.ui, [this] { loadUnits(); });
}

// The denominator is read first because each row's land share text is formatted with it. shownId
// picks the row made current: 0 or an id not found gives the first row.
void TFrmBlokDaire::loadUnits(int shownId)
{
    m_landDenominator = BlockStore::landShares(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID).denominator;
    // A denominator of 0 or less leaves the field empty, so saveLandShare reads 0 and refuses
    // until one is typed.
    E_ARSAPAYDA->setText(m_landDenominator > 0 ? QString::number(m_landDenominator) : QString());
    const auto rows = BlockStore::units(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_units->removeRows(0, m_units->rowCount());
    for (const BlockStore::UnitRow &u : rows) {
        m_units->appendRow({cell(u.block), cell(UnitRules::usageText(u.usage)), cell(UnitRules::floorLabel(u.floor)),
                            cell(u.id), cell(u.door), cell(u.rooms), cell(u.m2), cell(u.owner),
                            cell(UnitRules::landShareText(u.landShare, m_landDenominator))});
        // The raw share is kept under UserRole beside the formatted text, so showLandShare reads
        // the number and not the display string.
        m_units->item(m_units->rowCount() - 1, U_ARSA)->setData(u.landShare, Qt::UserRole);
    }
    applyUnitWidths();
    GridBlokDaire->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // With no rows there is nothing to make current, and the share field keeps whatever it last
    // showed.
    if (m_units->rowCount() == 0)
        return;
    int row = 0;
    // The loop does not stop at a match, so with duplicate ids the last matching row would win;
    // with no match row stays 0.
    for (int r = 0; shownId != 0 && r < m_units->rowCount(); ++r)
        if (m_units->item(r, U_SIRA)->data(Qt::DisplayRole).toInt() == shownId)
            row = r;
    // Making the row current fires currentRowChanged, which updates the share display.
    // saveLandShare still calls showLandShare itself afterwards.
    const QModelIndex current = GridBlokDaire->model()->index(row, U_BLOK);
    GridBlokDaire->setCurrentIndex(current);
    GridBlokDaire->scrollTo(current);
}

// Recomputes the unit columns from the grid's current width and runs after each load and each
// resize. For a 1000 px grid, 910 px go to UnitRules for the first eight columns and the land
// share column keeps 90.
void TFrmBlokDaire::applyUnitWidths()
{
    // Returns when the grid has not been created yet.
    if (!GridBlokDaire)
        return;
    QList<int> widths = UnitRules::unitColumnWidths(GridBlokDaire->width() - LandColumnWidth);
    widths << LandColumnWidth;
    const Qt::Alignment centre = Qt::AlignCenter;
    const QStringList titles = {QStringLiteral("Blok"), QStringLiteral("Mülkiyet"), QStringLiteral("Kat"), QStringLiteral("ID"),
                                QStringLiteral("Kapı No"), QStringLiteral("Oda"), QStringLiteral("M2"),
                                QStringLiteral("Mülkiyet Sahibi"), QStringLiteral("Arsa Payı")};
    QList<GridColumn> columns;
    for (int c = 0; c < UnitColumns; ++c)
        columns.append({titles[c], widths[c], c == U_SAHIBI ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : centre,
                        c == U_SIRA, QString()});
    applyColumns(GridBlokDaire, m_units, columns);
}

void TFrmBlokDaire::GridBlokCellClick(const QModelIndex &index)
{
    runHandler(m_ctx.ui, [this, index] { chooseBlock(index); });
}

// Reads the id and the name from the clicked row's siblings, so a click in either column chooses
// the block. Afterwards the unit fields are emptied and enabled, and the serial field follows the
// heating type.
void TFrmBlokDaire::chooseBlock(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_blockId = index.sibling(index.row(), IDD).data().toInt();
    E_N_D_BLOK->setText(index.sibling(index.row(), BLOK).data().toString());
    E_N_BLOK->clear();
    clearUnitFields(true);
    const bool serial = heatCostAllocators();
    E_N_D_CIHAZSERINO->setEnabled(serial);
    Label_CIHAZSERINO->setEnabled(serial);
    enableUnitFields(true);
    E_N_D_BLOK->setEnabled(false);
    BtnBlokKaydet->setEnabled(true);
    BtnBlokSil->setEnabled(true);
    BtnDaireKaydet->setEnabled(true);
    BtnDaireSil->setEnabled(true);
}

// Shows the message and then moves focus to the field at fault. A null focus leaves focus where it
// was.
void TFrmBlokDaire::refuse(const QString &caption, const QString &text, QWidget *focus)
{
    m_ctx.ui.message(caption, text);
    if (focus)
        focus->setFocus();
}

void TFrmBlokDaire::BtnBlokKaydetClick()
{
    runHandler(m_ctx.ui, [this] { saveBlock(); });
}

// The name is normalised again here, since pasted or programmatically set text has not passed
// through the textEdited handler. An empty result is refused.
void TFrmBlokDaire::saveBlock()
{
    const QString name = UnitRules::blockName(E_N_BLOK->text());
    if (name.isEmpty()) {
        refuse(QStringLiteral("Hata: 10"), QStringLiteral("Tanımlamak istediğiniz Blok adını Girmelisiniz. "), E_N_BLOK);
        return;
    }
    const auto added = BlockStore::addBlock(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, name,
                                            m_ctx.session.girisBilgileri.USERID);
    // Any outcome other than Added is reported as a duplicate name.
    if (added.outcome != BlockStore::Outcome::Added) {
        refuse(QStringLiteral("Hata: 11"),
               QStringLiteral("Tanımlamak istediğiniz Blok adını Daha Önceden Kaydedilmiş.Farklı Blok Adı Tanımlayınız. "),
               E_N_BLOK);
        return;
    }
    loadBlocks();
    // A block must be chosen again before a unit can be entered.
    E_N_D_BLOK->clear();
    m_blockId = 0;
    // The serial number is kept, unlike in FormCreate and deleteBlock.
    clearUnitFields(false);
    enableUnitFields(false);
    // The unit save button stays disabled until chooseBlock enables it with a new block.
    BtnDaireKaydet->setEnabled(false);
    m_ctx.ui.notify(QStringLiteral("Kayıt Ekleme Başarılı "), QString(), name + QStringLiteral(" Blok eklendi"));
    E_N_BLOK->clear();
    E_N_BLOK->setFocus();
}

void TFrmBlokDaire::BtnDaireKaydetClick()
{
    runHandler(m_ctx.ui, [this] { saveUnit(); });
}

// Checks run in a fixed order and the first failure stops the save: a partial phone number only
// beeps, then a block must be chosen, then the table below is scanned. The unit is built only when
// all of them pass.
void TFrmBlokDaire::saveUnit()
{
    // A partial phone number cannot be left; a click on the button does not leave it either.
    for (QLineEdit *phone : {E_N_D_MULK_TEL, E_N_D_MULK_TELII}) {
        if (PhoneText::stateOf(phoneFieldText(phone)) == PhoneText::State::Partial) {
            QApplication::beep();
            phone->setFocus();
            return;
        }
    }
    if (E_N_D_BLOK->text().isEmpty() || m_blockId == 0) {
        refuse(QStringLiteral("Hata: 15"), QStringLiteral("Sol listeden Blok Seçimi Yapınız "), nullptr);
        return;
    }
    struct Check {
        bool missing;
        const char *caption;
        QString text;
        QWidget *focus;
    };
    const bool serialNeeded = heatCostAllocators();
    // Every condition is evaluated when the array is built, but only the first missing one is
    // reported and focused. The serial check counts only when the heating type needs a serial.
    const Check checks[] = {
        {E_N_D_KAPINO->text().isEmpty(), "Hata: 16", QStringLiteral("Daire\\İş Yerinin Kapı Numarasını giriniz. "), E_N_D_KAPINO},
        {Combo_N_D_KAT->currentIndex() < 0, "Hata: 17", QStringLiteral("Daire\\İş Yerinin bulunduğu katı seçiniz. "), Combo_N_D_KAT},
        {Combo_N_D_ODA->currentIndex() < 0, "Hata: 18", QStringLiteral("Daire\\İş Yerinin oda sayısını seçiniz. "), Combo_N_D_ODA},
        {E_N_D_M2->text().isEmpty(), "Hata: 19", QStringLiteral("Daire\\İş Yerinin M2sini giriniz. "), E_N_D_M2},
        {Combo_N_D_KULLANIMTURU->currentIndex() < 0, "Hata: 20", QStringLiteral("Kullanım Türünü Seçiniz(Daire/İş Yeri). "),
         Combo_N_D_KULLANIMTURU},
        {E_N_D_MULK_ADISOYADI->text().isEmpty(), "Hata: 21", QStringLiteral("Mülkiyet Sahibinin Adını Soyadını Giriniz.. "),
         E_N_D_MULK_ADISOYADI},
        {PhoneText::stateOf(phoneFieldText(E_N_D_MULK_TEL)) == PhoneText::State::Empty, "Hata: 22",
         QStringLiteral("Mülkiyet Sahibinin İletişim Numarasını Giriniz.. "), E_N_D_MULK_TEL},
        {serialNeeded && E_N_D_CIHAZSERINO->text().isEmpty(), "Hata: 33",
         QStringLiteral("Pelkoranın Isınma Türü: Isı Pay Ölçer Olduğundan Dairedeki Kalorimetre Cihaz No zorunludur "),
         E_N_D_CIHAZSERINO},
    };
    for (const Check &c : checks) {
        if (c.missing) {
            refuse(QString::fromUtf8(c.caption), c.text, c.focus);
            return;
        }
    }

    BlockStore::NewUnit unit;
    unit.blockId = m_blockId;
    unit.door = E_N_D_KAPINO->text();
    unit.floor = Combo_N_D_KAT->currentText();
    unit.rooms = Combo_N_D_ODA->currentText();
    unit.m2 = E_N_D_M2->text().toInt();
    // Usage is stored one-based: the first entry of the list gives 1 and the third gives 3.
    unit.usage = Combo_N_D_KULLANIMTURU->currentIndex() + 1;
    unit.owner = E_N_D_MULK_ADISOYADI->text();
    // No identity number is stored as "0"; the field keeps what was typed, should the save be refused.
    unit.ownerId = E_N_D_MULK_TC->text().isEmpty() ? QStringLiteral("0") : E_N_D_MULK_TC->text();
    unit.phone = phoneFieldText(E_N_D_MULK_TEL);
    unit.phone2 = phoneFieldText(E_N_D_MULK_TELII);
    // Without the heating type that needs it, no serial is stored and none is checked for being
    // unique.
    unit.serial = serialNeeded ? E_N_D_CIHAZSERINO->text() : QString();
    unit.serialMustBeUnique = serialNeeded;
    unit.userId = m_ctx.session.girisBilgileri.USERID;

    const auto added = BlockStore::addUnit(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, unit);
    // Each refused outcome focuses the field to change. Door and name clashes share one message.
    switch (added.outcome) {
    case BlockStore::Outcome::Added:
        break;
    case BlockStore::Outcome::SerialTaken:
        refuse(QStringLiteral("Hata: 35"),
               QStringLiteral("Kalorimetre Cihaz Numarası Daha Önceden Kaydedilmiştir. Lütfen Farklı Numara Giriniz.  "),
               E_N_D_CIHAZSERINO);
        return;
    case BlockStore::Outcome::DoorTaken:
    case BlockStore::Outcome::NameTaken:
        refuse(QStringLiteral("Hata: 34"),
               QStringLiteral("Aynı Blokta Aynı Daire numarası bulunamaz. Bilgilerinizi Kontrol Ediniz. "), E_N_D_KAPINO);
        return;
    case BlockStore::Outcome::NoBlock:
        // Another manager deleted the block meanwhile.
        E_N_D_BLOK->clear();
        m_blockId = 0;
        loadBlocks();
        refuse(QStringLiteral("Hata: 15"), QStringLiteral("Sol listeden Blok Seçimi Yapınız "), nullptr);
        return;
    }

    m_ctx.ui.notify(QStringLiteral("Kayıt Ekleme Başarılı "), QString(), E_N_D_BLOK->text() + QStringLiteral(" Blok"),
                    unit.door + QStringLiteral(" Nolu Daire"), QStringLiteral(" Eklendi"));
    // Further units of the same block can follow at once.
    E_N_BLOK->clear();
    clearUnitFields(true);
    enableUnitFields(true);
    BtnDaireKaydet->setEnabled(true);
    // The new unit in view, wherever its door sorts.
    loadUnits(added.id);
    // The dashboard callback is optional and is called only when it is set.
    if (refreshDashboard)
        refreshDashboard();
}

void TFrmBlokDaire::BtnDaireSilClick()
{
    runHandler(m_ctx.ui, [this] { deleteUnit(); });
}

// Acts on the current row, or on the first row when none is current. A unit already gone shows a
// notice and reloads; a refused delete shows one message per entry UnitRules returns; success
// reloads the list.
void TFrmBlokDaire::deleteUnit()
{
    if (m_units->rowCount() == 0)
        return;
    QModelIndex current = GridBlokDaire->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int unitId = m_units->item(row, U_SIRA)->data(Qt::DisplayRole).toInt();
    const QString block = m_units->item(row, U_BLOK)->text();
    const QString door = m_units->item(row, U_KAPINO)->text();

    const auto result = BlockStore::deleteUnit(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, unitId);
    if (result.gone) {
        m_ctx.ui.message(GoneRecord::caption(), GoneRecord::text());
        loadUnits();
        if (refreshDashboard)
            refreshDashboard();
        return;
    }
    if (!result.deleted) {
        for (const QString &message : UnitRules::unitDeletionMessages(result.use))
            m_ctx.ui.message(QStringLiteral("Hata: -1"), message);
        return;
    }
    m_ctx.ui.notify(QStringLiteral("Daire Silindi. "), QString(), block + QStringLiteral(" Blok ") + door + QStringLiteral(" No Daire"),
                    QStringLiteral("Başarıyla silindi."));
    loadUnits();
    // The dashboard counts the units too.
    if (refreshDashboard)
        refreshDashboard();
}

void TFrmBlokDaire::BtnBlokSilClick()
{
    runHandler(m_ctx.ui, [this] { deleteBlock(); });
}

// Acts on the current block, or on the first one when none is current. A refused delete returns at
// once. Both a block already gone and a deleted block fall through, so the chosen block is
// released and the list reloaded.
void TFrmBlokDaire::deleteBlock()
{
    if (m_blocks->rowCount() == 0)
        return;
    const QModelIndex current = GridBlok->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int blockId = m_blocks->item(row, IDD)->data(Qt::DisplayRole).toInt();
    const QString name = m_blocks->item(row, BLOK)->text();

    const auto result = BlockStore::deleteBlock(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, blockId);
    if (result.gone) {
        m_ctx.ui.message(GoneRecord::caption(), GoneRecord::text());
    } else if (!result.deleted) {
        m_ctx.ui.message(QStringLiteral("Hata: -1"), UnitRules::blockDeletionMessage(name, result.units));
        return;
    } else {
        m_ctx.ui.notify(QStringLiteral("Blok Silindi. "), QString(), name + QStringLiteral(" Blok "),
                        QStringLiteral("Başarıyla silindi."));
    }
    // Unit entry is reset only when the removed block is the chosen one; choosing another block
    // keeps its entry as it is.
    if (blockId == m_blockId) {
        // The chosen block is gone: no unit can be entered into it.
        E_N_D_BLOK->clear();
        m_blockId = 0;
        clearUnitFields(true);
        enableUnitFields(false);
        E_N_D_CIHAZSERINO->setEnabled(false);
    }
    loadBlocks();
}

// Without a valid current row the field is emptied and the label reset. Otherwise a share of 0 or
// less shows as empty, and the label names the unit, for example "A Blok 5 No Arsa Payı:".
void TFrmBlokDaire::showLandShare()
{
    const QModelIndex current = GridBlokDaire->currentIndex();
    if (!current.isValid() || current.row() >= m_units->rowCount()) {
        E_ARSAPAYI->clear();
        LblArsaPayi->setText(QStringLiteral("Arsa Payı:"));
        return;
    }
    const int share = m_units->item(current.row(), U_ARSA)->data(Qt::UserRole).toInt();
    E_ARSAPAYI->setText(share > 0 ? QString::number(share) : QString());
    LblArsaPayi->setText(m_units->item(current.row(), U_BLOK)->text() + QStringLiteral(" Blok ")
                         + m_units->item(current.row(), U_KAPINO)->text() + QStringLiteral(" No Arsa Payı:"));
}

void TFrmBlokDaire::BtnArsaPayiKaydetClick()
{
    runHandler(m_ctx.ui, [this] { saveLandShare(); });
}

// Empty or non-numeric text reads as 0 through toInt, and UnitRules decides whether the pair can
// be saved. A refused pair focuses the denominator only when the share is positive and the
// denominator is not: share 120 with an empty denominator goes to the denominator, anything else
// to the share.
void TFrmBlokDaire::saveLandShare()
{
    if (m_units->rowCount() == 0)
        return;
    const QModelIndex current = GridBlokDaire->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int unitId = m_units->item(row, U_SIRA)->data(Qt::DisplayRole).toInt();
    const int share = E_ARSAPAYI->text().toInt();
    const int denominator = E_ARSAPAYDA->text().toInt();
    const QString problem = UnitRules::landShareEntryProblem(share, denominator);
    if (!problem.isEmpty()) {
        refuse(QStringLiteral("Hata: 40"), problem, share > 0 && denominator <= 0 ? E_ARSAPAYDA : E_ARSAPAYI);
        return;
    }
    // A false result is treated as a unit that no longer exists, so a notice is shown and the list
    // reloaded.
    if (!BlockStore::setLandShare(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, unitId, share, denominator)) {
        m_ctx.ui.message(GoneRecord::caption(), GoneRecord::text());
        loadUnits();
        return;
    }
    // The next flat follows, so a building's shares go in one after another.
    const int next = row + 1 < m_units->rowCount() ? row + 1 : row;
    const int nextId = m_units->item(next, U_SIRA)->data(Qt::DisplayRole).toInt();
    loadUnits(nextId);
    showLandShare();
    E_ARSAPAYI->setFocus();
    E_ARSAPAYI->selectAll();
}

// Checks the building's stored shares as a whole through UnitRules. It shows the first problem it
// reports, or a success notice when there is none.
void TFrmBlokDaire::BtnArsaPayiKontrolClick()
{
    runHandler(m_ctx.ui, [this] {
        const QString problem = UnitRules::landShareProblem(BlockStore::landShares(m_ctx.db.handle(),
                                                                                   m_ctx.session.pelkoranBilgi.APART_ID));
        if (!problem.isEmpty()) {
            m_ctx.ui.message(QStringLiteral("Hata: 41"), problem);
            return;
        }
        m_ctx.ui.notify(QStringLiteral("Arsa Payları Doğru "), QString(), QStringLiteral("Dairelerin arsa payları"),
                        QStringLiteral("paydayı tutuyor."));
    });
}
