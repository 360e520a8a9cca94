/*
 * Lets the user charge a debt to a chosen set of flats. The left grid lists the building's flats
 * that are not in the basket, filtered by the search text. The right grid shows the basket, which
 * ChargeStore keeps in the database per building. Every add or remove writes through ChargeStore
 * and then reloads both lists, so m_flats and m_basket always mirror the grids' rows; the handlers
 * index them by grid row. The form below sets the amount, category, description, transaction date
 * and due date. kategori and donem hold the chosen category code and the period text derived from
 * the transaction date. post validates these fields and charges either residents or owners.
 */
#include "ledger/FrmAidatFatura.h"

#include "ui/conventions/ListGrid.h"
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
#include "common/ItemStore.h"
#include "ledger/FrmGecikmeTazminati.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

using ChargeRules::Target;

// Model column order. VisibleColumns is one past Mulkiyet, so the five hidden columns take indexes
// 8 to 12, and ColumnCount is 8 + 5. Adding a visible column means moving both numbers and the
// cases in cellOf.
enum Column { Tur, Blok, Kat, KapiNo, UyeAdi, Oda, M2, Mulkiyet, VisibleColumns = 8, ColumnCount = 13 };

// Base widths of the flats list's eight columns; the grid's spare width is shared equally.
constexpr std::array<int, VisibleColumns> kFlatBaseWidths = {50, 30, 45, 35, 137, 45, 45, 100};
// Basket widths, in the same order as Column; they sum to 611 against the flats list's 487.
constexpr std::array<int, VisibleColumns> kBasketWidths = {50, 36, 45, 40, 170, 50, 50, 170};

// Returns the eight visible column specs followed by the five hidden ones. The order must match
// the indexes that cellOf serves.
QList<GridColumn> columnsOf(const std::array<int, VisibleColumns> &widths, bool basket)
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The flats list centres only block and floor; the basket everything but the names.
    const Qt::Alignment other = basket ? centre : left;
    QList<GridColumn> columns = {
        {QStringLiteral("Tür"), widths[Tur], other, false, QString()},
        {QStringLiteral("Blok"), widths[Blok], centre, false, QString()},
        {QStringLiteral("Kat"), widths[Kat], centre, false, QString()},
        {QStringLiteral("No"), widths[KapiNo], other, false, QString()},
        {QStringLiteral("Üye Adı Soyadı"), widths[UyeAdi], left, false, QString()},
        {QStringLiteral("Oda"), widths[Oda], other, false, QString()},
        {QStringLiteral("M2"), widths[M2], other, false, QString()},
        {QStringLiteral("Mülkiyet Sahibi"), widths[Mulkiyet], left, false, QString()},
    };
    // These five names line up with the cellOf cases VisibleColumns to VisibleColumns + 4. They
    // get width -1 and true in the place where the visible entries have false.
    for (const char *hidden : {"UYEID", "DAIREID", "T_YONETICI_MI", "T_KAPICI_MI", "T_MULKIYET_SAHIBI_OTURUYOR"})
        columns.append(GridColumn{QLatin1String(hidden), -1, left, true, QString()});
    return columns;
}

// Pads the eight widths with zeros to one entry per model column. For the flats list this gives
// {50, 30, 45, 35, 137, 45, 45, 100, 0, 0, 0, 0, 0}.
QList<int> baseWidths(const std::array<int, VisibleColumns> &widths)
{
    QList<int> base(widths.begin(), widths.end());
    base.resize(ColumnCount, 0);
    return base;
}

// Gives the value for each model column from one flat. The three flags become 0 or 1, and a
// residentId of 0 gives an empty cell instead of 0.
QVariant cellOf(const ChargeStore::Flat &f, int column)
{
    switch (column) {
    case Tur: return f.usage;
    case Blok: return f.block;
    case Kat: return f.floor;
    case KapiNo: return f.door;
    case UyeAdi: return f.residentName;
    case Oda: return f.rooms;
    case M2: return f.m2;
    case Mulkiyet: return f.owner;
    // The hidden columns, as columnsOf names them.
    case VisibleColumns: return f.residentId ? QVariant(f.residentId) : QVariant();
    case VisibleColumns + 1: return f.flatId;
    case VisibleColumns + 2: return int(f.manager);
    case VisibleColumns + 3: return int(f.doorman);
    case VisibleColumns + 4: return int(f.ownerLivesHere);
    }
    // A column outside 0–12 gets an invalid value.
    return QVariant();
}

} // namespace

// Builds the widgets and then calls FormCreate before any signal is connected. Its clears and
// setDate calls therefore fire none of the handlers below, which is why FormCreate sets the due
// date itself.
TFrmAidatFatura::TFrmAidatFatura(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAidatFatura"));
    setWindowTitle(QStringLiteral("Üyelere Aidat veya Ek Ücret Gir"));
    resize(1180, 680);

    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;

    auto *left = new QVBoxLayout;
    auto *Label11 = new QLabel(QStringLiteral("*Üyenin Adı Soyadı, Kullanım Türü, M2  olarak arama yapabilirsiniz."), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    left->addWidget(Label11);
    E_Ara = new QLineEdit(this);
    E_Ara->setObjectName(QStringLiteral("E_Ara"));
    E_Ara->setPlaceholderText(QStringLiteral("Arama Yapabilirsiniz..."));
    E_Ara->setToolTip(E_Ara->placeholderText());
    left->addWidget(E_Ara);
    // Each grid gets this screen as its viewport's event filter; see eventFilter.
    DBGridTumUye = makeGrid("DBGridTumUye");
    m_flatsModel = new FlatModel(ColumnCount, cellOf, DBGridTumUye);
    applyColumns(DBGridTumUye, m_flatsModel, columnsOf(kFlatBaseWidths, false));
    // The columns share the grid's width; nothing to scroll sideways.
    fitColumnsToWidth(DBGridTumUye, baseWidths(kFlatBaseWidths));
    left->addWidget(DBGridTumUye, 1);
    // The flats list and the basket share the width in a 5:4 ratio, with the two buttons between
    // them.
    lists->addLayout(left, 5);

    auto *speed = new QVBoxLayout;
    speed->addStretch(1);
    BtnTumunuEkle = new QToolButton(this);
    BtnTumunuEkle->setObjectName(QStringLiteral("BtnTumunuEkle"));
    BtnTumunuEkle->setText(QStringLiteral("»"));
    BtnTumunuEkle->setToolTip(QStringLiteral("Tümünü Listeye Ekle"));
    BtnTumunuCikart = new QToolButton(this);
    BtnTumunuCikart->setObjectName(QStringLiteral("BtnTumunuCikart"));
    BtnTumunuCikart->setText(QStringLiteral("«"));
    BtnTumunuCikart->setToolTip(QStringLiteral("Tümünü Listeden Çıkart"));
    for (QToolButton *b : {BtnTumunuEkle, BtnTumunuCikart}) {
        b->setMinimumSize(36, 36);
        speed->addWidget(b);
    }
    speed->addStretch(1);
    lists->addLayout(speed);

    auto *basketBox = new QGroupBox(QStringLiteral("Seçtiğiniz Üyeler; "), this);
    basketBox->setObjectName(QStringLiteral("GroupSeciliUye"));
    auto *basketLayout = new QVBoxLayout(basketBox);
    DBGridSeciliUye = makeGrid("DBGridSeciliUye");
    m_basketModel = new FlatModel(ColumnCount, cellOf, DBGridSeciliUye);
    applyColumns(DBGridSeciliUye, m_basketModel, columnsOf(kBasketWidths, true));
    fitColumnsToWidth(DBGridSeciliUye, baseWidths(kBasketWidths));
    basketLayout->addWidget(DBGridSeciliUye);
    lists->addWidget(basketBox, 4);
    layout->addLayout(lists, 1);

    auto *entry = new QGroupBox(this);
    entry->setObjectName(QStringLiteral("GroupBorc"));
    auto *form = new QGridLayout(entry);
    const auto label = [entry](const char *name, const QString &text) {
        auto *l = new QLabel(text, entry);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    E_AIDATTUTAR = new QLineEdit(entry);
    E_AIDATTUTAR->setObjectName(QStringLiteral("E_AIDATTUTAR"));
    E_AIDATTUTAR->setPlaceholderText(QStringLiteral("0,00 ₺"));
    E_AIDATTUTAR->setToolTip(E_AIDATTUTAR->placeholderText());
    E_AIDATTUTAR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AmountFilter::attach(E_AIDATTUTAR);
    lbl_tahminitutar = label("lbl_tahminitutar", QStringLiteral("Tahmini Toplam Gelir: 0,00 ₺"));
    QFont bold = lbl_tahminitutar->font();
    bold.setBold(true);
    lbl_tahminitutar->setFont(bold);
    Combo_Kategori = new QComboBox(entry);
    Combo_Kategori->setObjectName(QStringLiteral("Combo_Kategori"));
    Combo_Kategori->setPlaceholderText(QStringLiteral("Seçiniz..."));
    Combo_Kategori->setToolTip(QStringLiteral("Seçiniz..."));
    Combo_Kategori->setMinimumWidth(220);
    pickOnlyCombo(Combo_Kategori);
    // Clicking the label runs Label17Click, which opens the item definition form for categories.
    Label17 = new ClickableLabel(entry, [this] { Label17Click(); }, QStringLiteral("Kategori Tanımlamak İçin Tıklayınız"));
    Label17->setObjectName(QStringLiteral("Label17"));
    QFont link = Label17->font();
    link.setUnderline(true);
    Label17->setFont(link);
    Label17->setStyleSheet(QStringLiteral("color: #1a4fa0;"));
    E_AidatAciklama = new QLineEdit(entry);
    E_AidatAciklama->setObjectName(QStringLiteral("E_AidatAciklama"));
    E_AidatAciklama->setMaxLength(500); // the description column's width
    E_AidatAciklama->setPlaceholderText(QStringLiteral("Açıklama Zorunludur . . . "));
    E_AidatAciklama->setToolTip(E_AidatAciklama->placeholderText());
    DateAidat = dateField(entry, "DateAidat");
    DateSonOdeme = dateField(entry, "DateSonOdeme");
    BtnUyelereBorcEkle = new QPushButton(entry);
    BtnUyelereBorcEkle->setObjectName(QStringLiteral("BtnUyelereBorcEkle"));
    BtnMulkiyetShiplereBorcEkle = new QPushButton(entry);
    BtnMulkiyetShiplereBorcEkle->setObjectName(QStringLiteral("BtnMulkiyetShiplereBorcEkle"));
    for (QPushButton *b : {BtnUyelereBorcEkle, BtnMulkiyetShiplereBorcEkle}) {
        b->setMinimumHeight(34);
        b->setAutoDefault(false);
    }

    form->addWidget(label("LblBorcTutari", QStringLiteral("Borç Tutarı")), 0, 0);
    form->addWidget(E_AIDATTUTAR, 0, 1);
    form->addWidget(lbl_tahminitutar, 0, 2, 1, 2);
    form->addWidget(label("LblBorcKategorisi", QStringLiteral("Borç Kategorisi")), 1, 0);
    form->addWidget(Combo_Kategori, 1, 1);
    form->addWidget(Label17, 1, 2, 1, 2);
    form->addWidget(label("LblBorcAciklamasi", QStringLiteral("Borç Açıklaması")), 2, 0);
    form->addWidget(E_AidatAciklama, 2, 1, 1, 3);
    form->addWidget(label("LblIslemTarihi", QStringLiteral("      İşlem Tarihi:")), 3, 0);
    form->addWidget(DateAidat, 3, 1);
    form->addWidget(label("LblSonOdeme", QStringLiteral("Son Ödeme Tarihi :")), 3, 2, Qt::AlignRight);
    form->addWidget(DateSonOdeme, 3, 3);
    // The two posting buttons each span two form rows in column 4; column 3 takes the spare width.
    form->addWidget(BtnUyelereBorcEkle, 0, 4, 2, 1);
    form->addWidget(BtnMulkiyetShiplereBorcEkle, 2, 4, 2, 1);
    form->setColumnStretch(3, 1);
    layout->addWidget(entry);

    auto *Label13 = new QLabel(QStringLiteral("* Ekranda üyelere aidat, Faiz veya herhangi bir borç girebilirsiniz. "
                                              "Listeye eklemek için mousun sağ tuşu yada sol tuşuna çift tıklamanız yeterlidir."),
                               this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setWordWrap(true);
    auto *footer = new QHBoxLayout;
    footer->addWidget(Label13, 1);
    BtnGecikmeTazminati = new QPushButton(QStringLiteral("Gecikme Tazminatı Hesapla"), this);
    BtnGecikmeTazminati->setObjectName(QStringLiteral("BtnGecikmeTazminati"));
    BtnGecikmeTazminati->setAutoDefault(false);
    footer->addWidget(BtnGecikmeTazminati);
    layout->addLayout(footer);

    // Sets the start values before the connections below exist; see the constructor's first
    // comment.
    FormCreate();

    // Every keystroke in the search box reloads the flats list from the database.
    connect(E_Ara, &QLineEdit::textChanged, this, &TFrmAidatFatura::E_AraChange);
    connect(DBGridTumUye, &QAbstractItemView::doubleClicked, this, &TFrmAidatFatura::DBGridTumUyeAdd);
    connect(DBGridSeciliUye, &QAbstractItemView::doubleClicked, this, &TFrmAidatFatura::DBGridSeciliUyeRemove);
    connect(BtnTumunuEkle, &QToolButton::clicked, this, &TFrmAidatFatura::BtnTumunuEkleClick);
    connect(BtnTumunuCikart, &QToolButton::clicked, this, &TFrmAidatFatura::BtnTumunuCikartClick);
    connect(E_AIDATTUTAR, &QLineEdit::textChanged, this, &TFrmAidatFatura::E_AIDATTUTARChange);
    connect(Combo_Kategori, &QComboBox::currentIndexChanged, this, &TFrmAidatFatura::Combo_KategoriChange);
    connect(DateAidat, &QDateEdit::dateChanged, this, &TFrmAidatFatura::DateAidatChange);
    connect(BtnGecikmeTazminati, &QPushButton::clicked, this, &TFrmAidatFatura::BtnGecikmeTazminatiClick);
    connect(BtnUyelereBorcEkle, &QPushButton::clicked, this, &TFrmAidatFatura::BtnUyelereBorcEkleClick);
    connect(BtnMulkiyetShiplereBorcEkle, &QPushButton::clicked, this,
            &TFrmAidatFatura::BtnMulkiyetShiplereBorcEkleClick);
}

QTableView *TFrmAidatFatura::makeGrid(const char *name)
{
    auto *grid = rowGrid(this, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    // This filter lets a right-button release on the grid reach eventFilter.
    grid->viewport()->installEventFilter(this);
    return grid;
}

void TFrmAidatFatura::FormCreate()
{
    E_AidatAciklama->clear();
    E_Ara->clear();
    E_AIDATTUTAR->clear();
    const QDate today = QDate::currentDate();
    DateAidat->setDate(today);
    // The due date is the transaction date plus the building's APART_SONODEME_GUN days; with 10, a
    // charge made today falls due ten days later.
    DateSonOdeme->setDate(today.addDays(m_ctx.session.pelkoranBilgi.APART_SONODEME_GUN));
    // donem follows the transaction date. DateAidatChange recomputes it later, and it goes into
    // the basket note, the category description and the posted charge.
    donem = ChargeRules::periodText(today);
    BtnUyelereBorcEkle->setText(ChargeRules::residentsButtonText(0));
    BtnMulkiyetShiplereBorcEkle->setText(ChargeRules::ownersButtonText(0));
}

// The basket is emptied only on the first show, guarded by m_shownOnce. Every show, including
// later ones, reloads the categories and both lists through FormActivate.
void TFrmAidatFatura::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // A basket left over from an earlier visit starts empty; done as the screen first
        // appears, so creating it touches no table.
        runHandler(m_ctx.ui, [this] { ChargeStore::emptyBasket(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID); });
    }
    FormActivate();
}

bool TFrmAidatFatura::eventFilter(QObject *watched, QEvent *event)
{
    // The right button adds or removes the row it was pressed on, as a double click does.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        if (DBGridTumUye && watched == DBGridTumUye->viewport()) {
            DBGridTumUyeAdd();
            // Returning true consumes the release, so the view itself does not handle it.
            return true;
        }
        if (DBGridSeciliUye && watched == DBGridSeciliUye->viewport()) {
            DBGridSeciliUyeRemove();
            return true;
        }
    }
    return WorkingScreen::eventFilter(watched, event);
}

// The categories are reloaded first. reloadCategories leaves no category chosen, so kategori is 0
// whenever the screen is shown again.
void TFrmAidatFatura::FormActivate()
{
    runHandler(m_ctx.ui, [this] {
        reloadCategories();
        reloadFlats();
        reloadBasket();
        kategori = 0;
    });
}

void TFrmAidatFatura::BtnSolClick()
{
    runHandler(m_ctx.ui, [this] { reloadFlats(); });
}

void TFrmAidatFatura::BtnSagClick()
{
    runHandler(m_ctx.ui, [this] { reloadBasket(); });
}

void TFrmAidatFatura::BTNCOMBOGUNCELLEClick()
{
    runHandler(m_ctx.ui, [this] { reloadCategories(); });
}

// Puts the first row as current after a reload, so a double click or right click acts on a row
// even before the user picks one.
void TFrmAidatFatura::fillGrid(QTableView *grid, FlatModel *model, const QList<ChargeStore::Flat> &flats)
{
    model->setRows(flats);
    if (!flats.isEmpty())
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

void TFrmAidatFatura::reloadFlats()
{
    // m_flats must stay in step with the grid rows: DBGridTumUyeAdd and BtnTumunuEkleClick read it
    // by row or in full.
    m_flats = ChargeStore::flatsOutsideBasket(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, E_Ara->text());
    fillGrid(DBGridTumUye, m_flatsModel, m_flats);
}

void TFrmAidatFatura::reloadBasket()
{
    m_basket = ChargeStore::basket(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    fillGrid(DBGridSeciliUye, m_basketModel, m_basket);
}

void TFrmAidatFatura::reloadCategories()
{
    const QList<ItemStore::Item> items =
        ItemStore::items(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, ItemKind::Category);
    {
        // Blocking signals keeps the clear and refill from running Combo_KategoriChange, which
        // would otherwise clear the description.
        const QSignalBlocker quiet(Combo_Kategori);
        Combo_Kategori->clear();
        for (const ItemStore::Item &item : items)
            Combo_Kategori->addItem(item.name, item.code);
        // Nothing is left chosen, and kategori is reset with it, so a category must be picked
        // again before post accepts the charge.
        Combo_Kategori->setCurrentIndex(-1);
    }
    kategori = 0;
}

// Both lists are reloaded before the button texts, which use the new basket count.
void TFrmAidatFatura::afterBasketChange()
{
    reloadFlats();
    reloadBasket();
    BtnMulkiyetShiplereBorcEkle->setText(ChargeRules::ownersButtonText(int(m_basket.size())));
    BtnUyelereBorcEkle->setText(ChargeRules::residentsButtonText(int(m_basket.size())));
    BtnTahminiHesaplaClick();
}

void TFrmAidatFatura::BtnTahminiHesaplaClick()
{
    // The estimate uses the basket count and the raw amount text; it reruns on each amount edit
    // and each basket change.
    lbl_tahminitutar->setText(ChargeRules::estimateText(int(m_basket.size()), E_AIDATTUTAR->text()));
}

void TFrmAidatFatura::E_AraChange()
{
    BtnSolClick();
}

void TFrmAidatFatura::E_AIDATTUTARChange()
{
    BtnTahminiHesaplaClick();
}

// The transaction date, period and description in force at the moment of adding, handed to
// addToBasket.
ChargeStore::BasketNote TFrmAidatFatura::basketNote() const
{
    return {DateAidat->date(), donem, E_AidatAciklama->text()};
}

// A flat that is both manager and doorman is asked about twice. Declining either question leaves
// the flat out.
bool TFrmAidatFatura::confirmSpecialMember(const ChargeStore::Flat &flat)
{
    if (flat.manager
        && !m_ctx.ui.question(QStringLiteral("Borç eklemesine Yönetici Eklensin mi?."),
                              QStringLiteral(" Üye Borçlandırmasına Yöneticiyi ekliyorsunuz. Devam Etmek İstiyor musunuz? ")))
        return false;
    if (flat.doorman
        && !m_ctx.ui.question(QStringLiteral("Borç eklemesine Kapıcı Eklensin mi?."),
                              QStringLiteral(" Üye Borçlandırmasına Kapıcıyı ekliyorsunuz. Devam Etmek İstiyor musunuz? ")))
        return false;
    return true;
}

// Writes the flats into the basket and then reloads, so the flats disappear from the left list.
void TFrmAidatFatura::addFlats(const QList<ChargeStore::Flat> &flats)
{
    ChargeStore::addToBasket(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, flats, basketNote());
    afterBasketChange();
}

void TFrmAidatFatura::DBGridTumUyeAdd()
{
    runHandler(m_ctx.ui, [this] {
        const QModelIndex current = DBGridTumUye->currentIndex();
        // Guards against an invalid index or a stale one that points past m_flats.
        if (!current.isValid() || current.row() >= m_flats.size())
            return;
        // The flat is copied, because afterBasketChange replaces m_flats while addFlats is still
        // using it.
        const ChargeStore::Flat flat = m_flats[current.row()];
        if (!confirmSpecialMember(flat))
            return;
        addFlats({flat});
    });
}

void TFrmAidatFatura::BtnTumunuEkleClick()
{
    runHandler(m_ctx.ui, [this] {
        QList<ChargeStore::Flat> chosen;
        // Only the flats listed now, after the search filter, are added. Each manager or doorman
        // among them asks its own question; three managers mean three questions.
        for (const ChargeStore::Flat &flat : std::as_const(m_flats)) {
            if (confirmSpecialMember(flat))
                chosen.append(flat);
        }
        addFlats(chosen);
    });
}

void TFrmAidatFatura::DBGridSeciliUyeRemove()
{
    runHandler(m_ctx.ui, [this] {
        const QModelIndex current = DBGridSeciliUye->currentIndex();
        if (!current.isValid() || current.row() >= m_basket.size())
            return;
        // The flat is removed by its flatId, not by its row, then both lists reload.
        ChargeStore::removeFromBasket(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                      m_basket[current.row()].flatId);
        afterBasketChange();
    });
}

void TFrmAidatFatura::BtnTumunuCikartClick()
{
    runHandler(m_ctx.ui, [this] {
        // An empty basket returns early, so no write and no reload happen.
        if (m_basket.isEmpty())
            return;
        ChargeStore::emptyBasket(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
        afterBasketChange();
    });
}

void TFrmAidatFatura::Combo_KategoriChange()
{
    const QString name = Combo_Kategori->currentText();
    // With no item chosen, only the description is cleared; kategori keeps its value.
    if (Combo_Kategori->currentIndex() < 0 || name.isEmpty()) {
        E_AidatAciklama->clear();
        return;
    }
    const int listed = Combo_Kategori->currentData().toInt();
    // The lookup always answers with the code stored with the combo item, whatever name
    // resolveCategory passes to it. The description is built from the name and the current period.
    const ChargeRules::Category c = ChargeRules::resolveCategory(name, donem, [listed](const QString &) { return listed; });
    kategori = c.code;
    E_AidatAciklama->setText(c.description);
}

void TFrmAidatFatura::DateAidatChange()
{
    // Changing the transaction date moves the due date by the same day count, replacing any due
    // date the user typed.
    DateSonOdeme->setDate(DateAidat->date().addDays(m_ctx.session.pelkoranBilgi.APART_SONODEME_GUN));
    donem = ChargeRules::periodText(DateAidat->date());
    // With a category chosen, its description is rebuilt so it carries the new period.
    if (Combo_Kategori->currentIndex() < 0)
        E_AidatAciklama->clear();
    else
        Combo_KategoriChange();
}

void TFrmAidatFatura::Label17Click()
{
    runHandler(m_ctx.ui, [this] {
        std::unique_ptr<TFrmGelirGiderTanimlama> items(new TFrmGelirGiderTanimlama(m_ctx, ItemKind::Category, this));
        m_ctx.showModal(items.get());
        // The form is destroyed before the reload. reloadCategories then drops the current choice,
        // so the user must pick the category again.
        items.reset();
        reloadCategories();
    });
}

void TFrmAidatFatura::BtnGecikmeTazminatiClick()
{
    runHandler(m_ctx.ui, [this] {
        std::unique_ptr<TFrmGecikmeTazminati> late(new TFrmGecikmeTazminati(m_ctx, this));
        // The callback is passed on, so a posting made in that form can refresh the dashboard.
        late->refreshDashboard = refreshDashboard;
        m_ctx.showModal(late.get());
    });
}

void TFrmAidatFatura::BtnUyelereBorcEkleClick()
{
    runHandler(m_ctx.ui, [this] { post(Target::Residents); });
}

void TFrmAidatFatura::BtnMulkiyetShiplereBorcEkleClick()
{
    runHandler(m_ctx.ui, [this] { post(Target::Owners); });
}

// The checks run in order: amount present and not equal to a default Money, a description, a
// transaction date strictly before the due date, a chosen category, a non-empty basket, and then
// the user's confirmation. The first check that fails shows its message and stops. After posting,
// the form is cleared and both lists reload.
void TFrmAidatFatura::post(Target target)
{
    const bool owners = target == Target::Owners;
    const QString amountText = E_AIDATTUTAR->text();
    const Money amount = StrToNum(amountText);
    if (amountText.isEmpty() || amount == Money()) {
        m_ctx.ui.message(QStringLiteral("Tutar Zorunludur..."),
                         owners ? QStringLiteral(" Mülkiyet Sahiplerine ne kadar borç gireceksiniz.")
                                : QStringLiteral(" Üyelere ne kadar borç gireceksiniz."));
        E_AIDATTUTAR->setFocus();
        return;
    }
    if (E_AidatAciklama->text().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Açıklama Zorunludur..."), QStringLiteral(" Açıklama giriniz."));
        E_AidatAciklama->setFocus();
        return;
    }
    // The same day is refused as well: a charge dated today and due today fails this check.
    if (DateAidat->date() >= DateSonOdeme->date()) {
        m_ctx.ui.message(QStringLiteral("Son Ödeme Tarihi Hatalı"),
                         QStringLiteral(" Son Ödeme tarihi İşlem tarihine eşit olmaz yada işlem tarihinden geçmiş tarihli olamaz..."));
        DateSonOdeme->setFocus();
        return;
    }
    if (kategori == 0) {
        m_ctx.ui.message(QStringLiteral("Kategori Seçiniz"), QStringLiteral(" Lütfen Kategori seçiniz..."));
        return;
    }
    if (m_basket.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Borç eklemek istediğiniz üyeleri seçiniz.."),
                         owners ? QStringLiteral(" Borç eklemek istediğiniz Mülkiyet Sahiplerini seçiniz...")
                                : QStringLiteral(" Borç eklemek istediğiniz üyeleri seçiniz..."));
        return;
    }
    const int n = int(m_basket.size());
    // The confirmation and the notice show the amount as the user typed it, not as parsed.
    if (!m_ctx.ui.question(QStringLiteral("Borç Eklensin mi?."),
                           ChargeRules::confirmationText(target, DateAidat->date(), n, amountText)))
        return;

    ChargeStore::Charge charge;
    charge.target = target;
    charge.amount = amount;
    charge.description = E_AidatAciklama->text();
    charge.date = DateAidat->date();
    charge.due = DateSonOdeme->date();
    charge.period = donem;
    charge.category = kategori;
    charge.userId = m_ctx.session.girisBilgileri.USERID;
    // The whole basket is charged with one Charge. Whatever the basket holds afterwards is read
    // back by the afterBasketChange call at the end.
    ChargeStore::post(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, m_basket, charge);

    m_ctx.ui.notify(QStringLiteral("Borç Ekleme Başarılı "), QString(),
                    formatDate(charge.date) + QStringLiteral(" Tarihli "),
                    ChargeRules::noticeAmountLine(target, n, amountText), QStringLiteral("Borç Eklendi"));
    if (refreshDashboard)
        refreshDashboard();

    E_AidatAciklama->clear();
    {
        // Signals are blocked so clearing the search does not reload the list here;
        // afterBasketChange reloads it anyway with the empty filter.
        const QSignalBlocker quiet(E_Ara);
        E_Ara->clear();
    }
    E_AIDATTUTAR->clear();
    {
        // Blocked so Combo_KategoriChange does not run; kategori is reset by hand on the next
        // line.
        const QSignalBlocker quiet(Combo_Kategori);
        Combo_Kategori->setCurrentIndex(-1);
    }
    kategori = 0;
    // Reloads both lists, updates the button texts and, since the amount is now empty, refreshes
    // the estimate.
    afterBasketChange();
}
