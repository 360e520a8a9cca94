/*
 * Maintains the building's income, expense and debt-category items. The radio group picks the kind
 * a new name is added as. Three grids, filled from ItemStore each time the screen is shown, list
 * the items of each kind. A right-click menu shared by all three grids switches an item active or
 * passive. The last grid the pointer moved over, held in MOUSEHANGIALANDA, decides which list the
 * menu acts on, and that list's current row decides the item. Each action runs through runHandler
 * and ends in reload(), which rereads all three lists and keeps each one's current item.
 */
#include "common/FrmGelirGiderTanimlama.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/RowColourDelegate.h"
#include "ui/conventions/SheetExport.h"
#include "db/Database.h"
#include "common/ItemStore.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Model column order for every list: the visible name, then the active flag (1 or 0) and the item
// code that switchItem and fill read back.
enum Column { NameColumn, ActiveColumn, CodeColumn };

// Looks at the active column of the same row, whatever column the index points to. A value of 0,
// or a cell with no data (toInt gives 0), counts as passive.
bool isPassive(const QModelIndex &index)
{
    return index.siblingAtColumn(ActiveColumn).data(Qt::EditRole).toInt() == 0;
}

// The current row of a list keeps its passive grey and is framed in the selection colour
// instead, so switching an item off shows at once.
class ItemRowDelegate : public RowColourDelegate {
public:
    // Hands isPassive to the base delegate, which uses it to colour passive rows.
    explicit ItemRowDelegate(QObject *parent) : RowColourDelegate(parent) { setPassiveRow(isPassive); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Rows that are not selected, and selected active rows, are painted the usual way. Only a
        // selected passive row takes the path below.
        if (!(option.state & QStyle::State_Selected) || !isPassive(index)) {
            RowColourDelegate::paint(painter, option, index);
            return;
        }
        // Painting a copy whose selected state is cleared keeps the passive grey instead of the
        // selection fill.
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_Selected;
        RowColourDelegate::paint(painter, plain, index);
        painter->save();
        // A 2-pixel pen in the palette's highlight colour. Shrinking the rect by 1 on each side
        // keeps the frame inside the cell.
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

// Area ids stored in List::area and in MOUSEHANGIALANDA. They are distinct, so switchItem matches
// at most one list, and they are not in the order of m_lists.
constexpr int ExpenseArea = 1;
constexpr int IncomeArea = 2;
constexpr int CategoryArea = 3;

} // namespace

// Every widget that setKind and RadioGroup1Click touch (RadioGroup1, ETanimlama) is built before
// setKind runs at the end.
TFrmGelirGiderTanimlama::TFrmGelirGiderTanimlama(AppContext &ctx, ItemKind kind, QWidget *parent)
    : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmGelirGiderTanimlama"));
    setWindowTitle(QStringLiteral("Gelir / Gider Tanımlama Ekranı"));
    resize(660, 520);

    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *kindBox = new QGroupBox(QStringLiteral("Tanımlama Türü"), this);
    kindBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto *kindLayout = new QHBoxLayout(kindBox);
    RadioGroup1 = new QButtonGroup(kindBox);
    // Each button's id is its index. kind() turns the checked id straight into an ItemKind, and
    // setKind looks the button up by ItemKinds::code, so the ids 0, 1 and 2 must match those codes
    // in this order.
    const QStringList kindNames = {QStringLiteral("Gelir"), QStringLiteral("Gider"), QStringLiteral("Borç Kategori")};
    for (int i = 0; i < kindNames.size(); ++i) {
        auto *radio = new QRadioButton(kindNames[i], kindBox);
        radio->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        RadioGroup1->addButton(radio, i);
        kindLayout->addWidget(radio);
    }
    top->addWidget(kindBox);

    auto *entry = new QGroupBox(this);
    entry->setObjectName(QStringLiteral("GroupTanimlama"));
    auto *entryLayout = new QHBoxLayout(entry);
    ETanimlama = new QLineEdit(entry);
    ETanimlama->setObjectName(QStringLiteral("ETanimlama"));
    ETanimlama->setMaxLength(100); // the name column's width
    ETanimlama->setMinimumWidth(220);
    enterMovesNext(ETanimlama);
    entryLayout->addWidget(ETanimlama, 1);
    BtnGGKaydet = new QPushButton(QStringLiteral("Kaydet"), entry);
    BtnGGKaydet->setObjectName(QStringLiteral("BtnGGKaydet"));
    entryLayout->addWidget(BtnGGKaydet);
    top->addWidget(entry, 1);
    layout->addLayout(top);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Aktif1 = PopupMenu1->addAction(QStringLiteral("Aktif Et"));
    Aktif1->setObjectName(QStringLiteral("Aktif1"));
    PasifEt1 = PopupMenu1->addAction(QStringLiteral("Pasif Et"));
    PasifEt1->setObjectName(QStringLiteral("PasifEt1"));

    // The order Income, Expense, Category matches the makeList calls on m_lists[0..2]. Each List
    // must exist before makeList stores its grid and model in it.
    m_lists = {List{ItemKind::Income, IncomeArea}, List{ItemKind::Expense, ExpenseArea},
               List{ItemKind::Category, CategoryArea}};
    auto *lists = new QHBoxLayout;
    // makeList returns the grid, and its parent is the group box that holds it, so the whole box
    // goes into the row.
    lists->addWidget(makeList(m_lists[0], "GroupGelir", QStringLiteral("Gelir Kalemler"), "GridGelir",
                              QStringLiteral("Gelir_Kalemleri"))->parentWidget());
    lists->addWidget(makeList(m_lists[1], "GroupGider", QStringLiteral("Gider Kalemler"), "GridGider",
                              QStringLiteral("Gider_Kalemleri"))->parentWidget());
    lists->addWidget(makeList(m_lists[2], "GroupKategori", QStringLiteral("Kategori"), "GridKategori",
                              QStringLiteral("Kategori_Kalemleri"))->parentWidget());
    layout->addLayout(lists, 1);

    auto *hint = new QLabel(QStringLiteral("Kullanılmayan Tanımları Sağ tuş Pasife Çekebilirsiniz..."), this);
    hint->setObjectName(QStringLiteral("LblIpucu"));
    layout->addWidget(hint);

    // The clicked id is ignored, because RadioGroup1Click reads the checked id itself.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(BtnGGKaydet, &QPushButton::clicked, this, &TFrmGelirGiderTanimlama::BtnGGKaydetClick);
    connect(Aktif1, &QAction::triggered, this, &TFrmGelirGiderTanimlama::Aktif1Click);
    connect(PasifEt1, &QAction::triggered, this, &TFrmGelirGiderTanimlama::PasifEt1Click);

    // setChecked does not emit idClicked, so setKind calls RadioGroup1Click itself to set the
    // hint.
    setKind(kind);
    ETanimlama->setFocus();
}

QTableView *TFrmGelirGiderTanimlama::makeList(List &list, const char *groupName, const QString &groupTitle,
                                             const char *gridName, const QString &columnTitle)
{
    auto *group = new QGroupBox(groupTitle, this);
    group->setObjectName(QLatin1String(groupName));
    auto *groupLayout = new QVBoxLayout(group);
    list.grid = rowGrid(group, gridName);
    list.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.grid->horizontalHeader()->setStretchLastSection(true);
    list.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    list.grid->setMouseTracking(true);
    // The screen filters the viewport's events: mouse moves record which list is under the
    // pointer, and right presses are swallowed.
    list.grid->viewport()->installEventFilter(this);
    groupLayout->addWidget(list.grid);

    // Three columns, in the order of the Column enum. The model is parented to the grid, so both
    // go away together.
    list.model = new QStandardItemModel(0, 3, list.grid);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    applyColumns(list.grid, list.model,
                 {GridColumn{columnTitle, 180, left, false, QString()},
                  GridColumn{QStringLiteral("AktifD"), -1, left, true, QString()},
                  GridColumn{QStringLiteral("SIRA"), -1, left, true, QString()}});

    // The delegate is parented to the grid and is deleted with it.
    list.grid->setItemDelegate(new ItemRowDelegate(list.grid));

    // The menu acts on the list's current row; the click itself does not move it.
    connect(list.grid, &QWidget::customContextMenuRequested, this,
            [this, grid = list.grid](const QPoint &at) {
                // One menu serves all three grids and is shown at the pointer in screen
                // coordinates. The list it acts on comes from MOUSEHANGIALANDA, not from this
                // grid.
                withSheetExport(grid, PopupMenu1)->popup(grid->viewport()->mapToGlobal(at));
            });
    return list.grid;
}

void TFrmGelirGiderTanimlama::setKind(ItemKind kind)
{
    // Checks the kind's button; RadioGroup1Click then updates the entry's hint.
    RadioGroup1->button(ItemKinds::code(kind))->setChecked(true);
    RadioGroup1Click();
}

ItemKind TFrmGelirGiderTanimlama::kind() const
{
    const int id = RadioGroup1->checkedId();
    // With no radio checked, checkedId is -1, so the kind falls back to Income.
    return id < 0 ? ItemKind::Income : ItemKind(id);
}

void TFrmGelirGiderTanimlama::RadioGroup1Click()
{
    // The same hint serves as both the tooltip and the placeholder of the entry.
    ETanimlama->setToolTip(ItemKinds::nameHint(kind()));
    ETanimlama->setPlaceholderText(ItemKinds::nameHint(kind()));
}

void TFrmGelirGiderTanimlama::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    // Every showing rereads all three lists, so changes saved elsewhere show up.
    FormActivate();
}

bool TFrmGelirGiderTanimlama::eventFilter(QObject *watched, QEvent *event)
{
    // The last list the pointer moved over stays recorded after the pointer leaves it, so the menu
    // can act on that list later.
    if (event->type() == QEvent::MouseMove) {
        for (const List &list : m_lists)
            if (watched == list.grid->viewport())
                MOUSEHANGIALANDA = list.area;
    }
    // A right press would make the row under the pointer current; the menu works on the
    // row the user chose before.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // Swallowing right presses on any list viewport keeps the current row where it was. Other
        // presses and other widgets pass on to the base filter.
        for (const List &list : m_lists)
            if (watched == list.grid->viewport())
                return true;
    }
    return WorkingScreen::eventFilter(watched, event);
}

void TFrmGelirGiderTanimlama::FormActivate()
{
    BtnGelirGiderClick();
}

void TFrmGelirGiderTanimlama::BtnGelirGiderClick()
{
    // reload runs inside runHandler, as every action of this screen does.
    runHandler(m_ctx.ui, [this] { reload(); });
}

void TFrmGelirGiderTanimlama::reload()
{
    // After an add or a switch, all three lists are reread and the name entry is emptied.
    for (List &list : m_lists)
        fill(list);
    ETanimlama->clear();
}

void TFrmGelirGiderTanimlama::fill(List &list)
{
    // The current item stays current when its list is read again.
    const QModelIndex current = list.grid->currentIndex();
    // Remembers the item's code rather than its row number, because rows shift when an item is
    // added. The QVariant is invalid when the list has no current row.
    const QVariant currentCode = current.isValid() ? current.siblingAtColumn(CodeColumn).data(Qt::EditRole) : QVariant();

    // Reads the items of this list's kind for the session's building.
    const QList<ItemStore::Item> items = ItemStore::items(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, list.kind);
    list.model->removeRows(0, list.model->rowCount());
    // currentRow takes the row count just before the matching item is appended, which is that
    // item's row. For example, with codes 5, 8 and 9 and code 8 current, the count is 1 at the
    // match, so row 1 stays current. If no code matches, row 0 becomes current.
    int currentRow = 0;
    for (const ItemStore::Item &item : items) {
        if (currentCode.isValid() && item.code == currentCode.toInt())
            currentRow = list.model->rowCount();
        auto *name = new QStandardItem(item.name);
        auto *active = new QStandardItem;
        active->setData(item.active ? 1 : 0, Qt::EditRole);
        auto *code = new QStandardItem;
        code->setData(item.code, Qt::EditRole);
        list.model->appendRow({name, active, code});
    }
    // An empty list is left without a current index.
    if (!items.isEmpty())
        list.grid->setCurrentIndex(list.grid->model()->index(currentRow, NameColumn));
}

void TFrmGelirGiderTanimlama::BtnGGKaydetClick()
{
    runHandler(m_ctx.ui, [this] { addItem(); });
}

void TFrmGelirGiderTanimlama::addItem()
{
    const QString name = ETanimlama->text();
    // An empty name is refused and focus goes back to the entry, so nothing is written.
    if (name.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Hata: 16"), QStringLiteral("Lütfen Tanımlamak İstediğiniz Metni Yazınız."));
        ETanimlama->setFocus();
        return;
    }
    const ItemKind chosen = kind();
    // The item is added under the kind chosen on the radio group and the session's user id.
    const auto code = ItemStore::add(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, chosen, name,
                                     m_ctx.session.girisBilgileri.USERID);
    // When no code comes back, the screen reports a record with the same name already exists, and
    // the entry keeps its text.
    if (!code) {
        m_ctx.ui.message(QString(), QStringLiteral("Aynı İsimde Kayıtlar Bulundu. Farklı Tanımlama Adı Kullanınız."));
        return;
    }
    m_ctx.ui.notify(QStringLiteral("Kayıt Ekleme Başarılı "), QString(),
                    name + QLatin1Char(' ') + ItemKinds::screenText(chosen) + QStringLiteral(" olarak eklendi"));
    // The list rereads, so the new item appears and the entry is cleared.
    reload();
}

void TFrmGelirGiderTanimlama::Aktif1Click()
{
    runHandler(m_ctx.ui, [this] { switchItem(true); });
}

void TFrmGelirGiderTanimlama::PasifEt1Click()
{
    runHandler(m_ctx.ui, [this] { switchItem(false); });
}

void TFrmGelirGiderTanimlama::switchItem(bool activate)
{
    // Picks the list whose area matches the one the pointer last moved over. If none matches, or
    // that list is empty, nothing happens.
    const List *list = nullptr;
    for (const List &l : m_lists)
        if (l.area == MOUSEHANGIALANDA)
            list = &l;
    if (!list || list->model->rowCount() == 0)
        return;
    const QModelIndex current = list->grid->currentIndex();
    // Falls back to row 0 when the list has no current row.
    const int row = current.isValid() ? current.row() : 0;
    // The code and the active flag are read from the model row's own columns.
    const int code = list->model->index(row, CodeColumn).data(Qt::EditRole).toInt();
    const bool active = list->model->index(row, ActiveColumn).data(Qt::EditRole).toInt() != 0;
    // Asking for the state the item is already in only shows a message and writes nothing.
    if (activate && active) {
        m_ctx.ui.message(QString(), QStringLiteral("Zaten Aktif"));
        return;
    }
    if (!activate && !active) {
        m_ctx.ui.message(QString(), QStringLiteral("Zaten Pasif"));
        return;
    }
    // After the write, reload keeps the same item current by its code, so the row repaints grey
    // and framed, or in its plain colours.
    ItemStore::setActive(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, list->kind, code, activate);
    reload();
}
