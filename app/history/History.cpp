/*
 * Runs the movement history tab, which lists the building's and its members' money movements
 * between two dates. The rows are read in growing pages, and a row can be deleted from a context
 * menu or with the Delete keys. query() checks the range and starts MovementPages with a reader
 * bound to the building and the dates of that moment. The view then pulls further pages through
 * canFetchMore and fetchMore, each page keyed by the last loaded movement id. A deletion request
 * reads the current row back through cellOf, fills the session's SIL and builds a TFrmSil screen,
 * whose refresh hook reruns query(true) so the list returns to the same place.
 */
#include "app/history/History.h"

#include "ui/Platform.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/DateField.h"
#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/EmptyResultCover.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/RowColourDelegate.h"
#include "ui/conventions/RowTableModel.h"
#include "ui/conventions/SheetExport.h"
#include "app/history/HistoryStore.h"
#include "db/Database.h"
#include "common/FrmSil.h"
#include "domain/MovementKind.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

// Result columns, in the order the list and the deletion read them.
enum Column {
    // Each value is an index into cellOf and into the twelve-entry column lists given to
    // applyColumns and to the group screen, so all of those lists must keep this order.
    GIRISCIKIS, T_HAREKETID, UY_AP, TUR, T_TUR, T_KODADI, TUR_ID, ADI_SOYADI, T_TUTAR, T_ACIKLAMA, TARIH,
    T_TUR_DETAY_SIRA, ColumnCount
};

// query() compares the qAbs of daysTo against this limit, so the two dates may be given either way
// round as long as they are at most 180 days apart.
constexpr int kMaxDays = 180;
// The lines of the group question are joined with CR LF.
const QString kLineBreak = QStringLiteral("\r\n");

// A cell as the list shows it before its column's format, made only when it is painted.
QVariant cellOf(const HistoryStore::Movement &m, int column)
{
    switch (column) {
    // Ids and numbers are passed as text, and requestDeletion and the row colouring read them back
    // with toInt.
    case GIRISCIKIS: return QString::number(m.direction);
    case T_HAREKETID: return QString::number(m.movementId);
    case UY_AP: return m.source();
    case TUR: return m.kindText();
    case T_TUR: return QString::number(m.kind);
    case T_KODADI: return m.itemName;
    case TUR_ID: return QString::number(m.itemId);
    case ADI_SOYADI: return m.name;
    case T_TUTAR: return moneyCell(m.amount);
    case T_ACIKLAMA: return m.description;
    case TARIH: return m.date; // a date, so the Excel export writes a date
    // Only member movements carry a group number; for the building's rows this cell stays empty.
    case T_TUR_DETAY_SIRA: return m.member ? QString::number(m.group) : QString();
    }
    return QVariant();
}

} // namespace

// The history's rows read on demand: the view asks for more as it nears the end of what it
// has, an export asks until there is no more. Each page holds the next newest movements of
// the queried range.
class MovementPages : public RowTableModel<HistoryStore::Movement> {
public:
    using Read = std::function<QList<HistoryStore::Movement>(int before, int limit)>;
    using RowTableModel::RowTableModel;

    // The first page of a new query; `read` gives a page or throws DbError.
    void start(Read read, int firstPage)
    {
        // The reader is kept for later pages. Passing 0 as `before` asks for the newest rows, and
        // only a full page means more may follow: e.g. with 100 asked, 100 returned sets m_more,
        // while 73 returned ends the list.
        m_read = std::move(read);
        // The page size is floored at 1, so the reader is never asked for zero rows and a page of
        // zero can never count as full.
        m_page = qMax(1, firstPage);
        m_more = false;
        QList<HistoryStore::Movement> rows = m_read(0, m_page);
        m_more = rows.size() == m_page;
        setRows(std::move(rows));
    }
    void stop()
    {
        // Dropping the reader also drops what it captured, so no later fetch can run for a
        // finished query.
        m_read = nullptr;
        m_more = false;
        clear();
    }
    // A failed page (a lost connection) ends the list where it is; the failure goes to `failed`.
    std::function<void(const DbError &)> failed;

    // Only the top level of this flat list can grow.
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && m_more; }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!canFetchMore(parent))
            return;
        // m_more is cleared before the read, so a thrown DbError leaves the list closed at its
        // current end instead of retrying on every scroll.
        m_more = false;
        // Each further page doubles in size, e.g. 50, then 100, 200 and 400, so a long range needs
        // few statements; above half the int limit the size stops growing instead of overflowing.
        m_page = m_page <= std::numeric_limits<int>::max() / 2 ? m_page * 2 : m_page;
        try {
            // The next page is keyed by the last loaded row's movement id, which is the oldest
            // loaded so far; an empty list asks again from 0.
            const int before = rows().isEmpty() ? 0 : rows().last().movementId;
            QList<HistoryStore::Movement> page = m_read(before, m_page);
            m_more = page.size() == m_page;
            appendRows(std::move(page));
        } catch (const DbError &e) {
            if (failed)
                failed(e);
        }
    }

private:
    Read m_read;
    // The size of the last page asked for.
    int m_page = 1;
    // True only while the last page came back full.
    bool m_more = false;
};

namespace {

GridColumn shown(const QString &title, int width, Qt::Alignment align, const QString &format = QString())
{
    // Every shown column is centred vertically, whatever horizontal alignment the caller gives.
    return {title, width, align | Qt::AlignVCenter, false, format};
}

GridColumn hiddenColumn()
{
    // A hidden column keeps its place among the twelve, so indices still match Column.
    return {QString(), -1, Qt::AlignLeft | Qt::AlignVCenter, true, {}};
}

} // namespace

History::History(AppContext &ctx, QWidget *tab) : QObject(tab), m_ctx(ctx)
{
    setObjectName(QStringLiteral("History"));
    auto *layout = new QVBoxLayout(tab);
    auto *bar = new QHBoxLayout;
    DateBas = dateField(tab, "DateBas");
    DateBit = dateField(tab, "DateBit");
    auto *BtnSonHareketler = new QPushButton(QStringLiteral("Sorgula"), tab);
    BtnSonHareketler->setObjectName(QStringLiteral("BtnSonHareketler"));
    CheckRenkli = new QCheckBox(QStringLiteral("Para Giriş Çıkışları Renkli Göster"), tab);
    CheckRenkli->setObjectName(QStringLiteral("CheckRenkli"));
    // The box starts checked, and toggling it only switches the delegate's colouring and repaints,
    // without querying again.
    CheckRenkli->setChecked(true);
    bar->addWidget(DateBas);
    bar->addWidget(DateBit);
    bar->addWidget(BtnSonHareketler);
    bar->addSpacing(20);
    bar->addWidget(CheckRenkli);
    bar->addStretch(1);
    layout->addLayout(bar);

    GridSonHareketler = rowGrid(tab, "GridSonHareketler");
    GridSonHareketler->setProperty("sheetTitle", QStringLiteral("İki Tarih Arası Hareketler"));
    GridSonHareketler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSonHareketler->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridSonHareketler->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses on the grid reach eventFilter first, which is how Delete becomes a deletion
    // request.
    GridSonHareketler->installEventFilter(this);
    m_model = new MovementPages(ColumnCount, cellOf, this);
    // A page that fails while the view scrolls is shown here as an error text, and the list keeps
    // the rows it already has.
    m_model->failed = [this](const DbError &e) { m_ctx.ui.showError(e.text()); };
    m_colours = new RowColourDelegate(GridSonHareketler);
    m_colours->setFlowOfRow([](const QModelIndex &index) {
        // The direction comes from the row's hidden GIRISCIKIS column: 0 is money in, 1 or 2 money
        // out, and any other value is left uncoloured.
        const int direction = index.sibling(index.row(), GIRISCIKIS).data(Qt::EditRole).toInt();
        if (direction == 0)
            return RowColourDelegate::Flow::In;
        if (direction == 1 || direction == 2)
            return RowColourDelegate::Flow::Out;
        return RowColourDelegate::Flow::Neither;
    });
    // Read at every paint, so a settings change shows at once.
    m_colours->setColourTextSource([this] { return m_ctx.session.pelkoranBilgi.APART_GELIRRENK; },
                                   [this] { return m_ctx.session.pelkoranBilgi.APART_GIDERRENK; });
    GridSonHareketler->setItemDelegate(m_colours);
    layout->addWidget(GridSonHareketler, 1);
    m_empty = new EmptyResultCover(GridSonHareketler, QString(), QStringLiteral("LblSonucYok"));

    auto *Label18 = new QLabel(QStringLiteral("Silmek istediğiniz kaydı seçip mouse  sağ tuş kullanabilirsiniz. "), tab);
    Label18->setObjectName(QStringLiteral("Label18"));
    QFont italic = Label18->font();
    italic.setItalic(true);
    Label18->setFont(italic);
    layout->addWidget(Label18);

    P_Har_Sil = new QMenu(GridSonHareketler);
    P_Har_Sil->setObjectName(QStringLiteral("P_Har_Sil"));
    QAction *Sil1 = P_Har_Sil->addAction(QStringLiteral("Sil"));
    Sil1->setObjectName(QStringLiteral("Sil1"));
    connect(Sil1, &QAction::triggered, this, &History::Sil1Click);
    connect(GridSonHareketler, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                // The click point is in viewport coordinates, so it is mapped from the viewport,
                // not the grid, to place the menu at the cursor.
                withSheetExport(GridSonHareketler, P_Har_Sil)->popup(GridSonHareketler->viewport()->mapToGlobal(at));
            });
    connect(BtnSonHareketler, &QPushButton::clicked, this, &History::BtnSonHareketlerClick);
    connect(CheckRenkli, &QCheckBox::toggled, this, [this](bool on) {
        m_colours->setColouring(on);
        GridSonHareketler->viewport()->update();
    });
}

bool History::eventFilter(QObject *watched, QEvent *event)
{
    // Delete, Backspace and the DEL character in the list all ask for the deletion.
    if (watched == GridSonHareketler && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace || key->text() == QStringLiteral("\x7f")) {
            Sil1Click();
            // Returning true stops the key here, so the grid never handles it; every other key is
            // passed on.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int History::extraWidth(int columnCount) const
{
    // Extra width applies only when the callback is set and reports the main window maximised;
    // otherwise each column keeps its base width.
    if (!mainMaximised || !mainMaximised())
        return 0;
    // The grid's width beyond 982 is shared out, e.g. a 1302-pixel grid with 12 columns gives
    // (1302 - 982) / 8 = 40 extra pixels per shown column.
    return (GridSonHareketler->width() - 982) / (columnCount - 4);
}

void History::hideList()
{
    // stop() also drops the reader, so the covered grid reads no more pages.
    m_model->stop();
    m_empty->setText(QString());
    m_empty->showEmpty(true);
}

void History::BtnSonHareketlerClick()
{
    runHandler(m_ctx.ui, [this] { query(); });
}

void History::query(bool keepPlace)
{
    // After a deletion the list stays where the user was, on the row that took the deleted one's place.
    const int row = GridSonHareketler->currentIndex().row();
    // The row and the scroll position are taken before start() replaces the model's rows.
    const int scrolled = GridSonHareketler->verticalScrollBar()->value();
    if (qAbs(DateBas->date().daysTo(DateBit->date())) > kMaxDays) {
        m_ctx.ui.message(QStringLiteral("Hata: 44"), QStringLiteral("En fazla 6 Ay Sorgulatabilirsiniz."));
        // Only the start date moves, to 180 days before the end; nothing is read, so the user has
        // to query again.
        DateBas->setDate(DateBit->date().addDays(-kMaxDays));
        return;
    }
    // The export's heading names the range the list holds, not the day it is written.
    GridSonHareketler->setProperty("sheetPeriod", QStringLiteral("Tarih Aralığı: %1 - %2")
                                                      .arg(formatDate(DateBas->date()), formatDate(DateBit->date())));
    // The range as queried: scrolling on reads more of it even if the dates are changed.
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    const QDate from = DateBas->date(), to = DateBit->date();
    // Later pages reuse this building and these dates, and firstPageRows sets the first page's
    // size, from which fetchMore doubles.
    m_model->start([this, apartId, from, to](int before, int limit) {
        return HistoryStore::movementsPage(m_ctx.db.handle(), apartId, from, to, before, limit, &m_names);
    }, firstPageRows);
    // The last query's rows are freed: their pages go back once the grid is painted.
    QTimer::singleShot(0, this, [] { releaseFreedMemory(); });
    // With no rows, the cover shows the range as the date fields display it, and the column setup
    // below is skipped.
    if (m_model->rowCount() == 0) {
        m_empty->setText(DateBas->text() + QStringLiteral(" / ") + DateBit->text()
                         + QStringLiteral(" Tarihler arasında bir sonuç bulunamadı."));
        m_empty->showEmpty(true);
        return;
    }
    m_empty->showEmpty(false);
    // s is added to each shown column's base width below, and it is 0 unless the main window is
    // maximised.
    const int s = extraWidth(ColumnCount);
    const Qt::Alignment left = Qt::AlignLeft;
    // The direction, id, kind number, item id and group columns stay in the list though hidden,
    // because the colouring and the deletion read them.
    applyColumns(GridSonHareketler, m_model,
                 {hiddenColumn(), hiddenColumn(), shown(QStringLiteral("Hesap"), 75 + s, left),
                  shown(QStringLiteral("İşlem Türü"), 85 + s, left), hiddenColumn(),
                  shown(QStringLiteral("İşlem Adı"), 155 + s, left), hiddenColumn(),
                  shown(QStringLiteral("Adı Soyadı"), 222 + s, left),
                  shown(QStringLiteral("Tutar"), 75 + s, Qt::AlignRight, DisplayFormat::Amount),
                  shown(QStringLiteral("Açıklama"), 222 + s, left), shown(QStringLiteral("Tarih"), 85 + s, Qt::AlignHCenter, DisplayFormat::Date),
                  hiddenColumn()});
    GridSonHareketler->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A fresh query, or one with no current row, starts on the first row.
    if (!keepPlace || row < 0) {
        GridSonHareketler->selectRow(0);
        return;
    }
    // A row beyond the loaded pages is reached by fetching until it is loaded or no pages remain,
    // and the clamp then picks the nearest row: e.g. if row 57 of 58 was deleted, 57 rows remain
    // and row 56 is selected.
    while (row >= m_model->rowCount() && m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    GridSonHareketler->selectRow(qMin(row, m_model->rowCount() - 1));
    // The scroll position is set last, so the view returns to where it was before the query.
    GridSonHareketler->verticalScrollBar()->setValue(scrolled);
}

void History::Sil1Click()
{
    runHandler(m_ctx.ui, [this] { requestDeletion(); });
}

void History::requestDeletion()
{
    const QModelIndex current = GridSonHareketler->currentIndex();
    // A covered grid counts as having no selection, whatever index the view still holds.
    if (m_empty->isShowingEmpty() || !current.isValid()) {
        m_ctx.ui.message(QStringLiteral("Bilgi"), QStringLiteral("Silmek istediğiniz kaydı seçiniz."));
        return;
    }
    auto cell = [&](int column) {
        const QVariant v = m_model->index(current.row(), column).data(Qt::EditRole);
        // Dates come back as display text, so the deletion screen and the question show them as
        // the list does; every other cell is taken as its text.
        return v.typeId() == QMetaType::QDate ? formatDate(v.toDate()) : v.toString();
    };
    const QString source = cell(UY_AP);
    const int kind = cell(T_TUR).toInt();
    const int itemId = cell(TUR_ID).toInt();
    // The amount cell's text is parsed back into Money and formatted again, and text that does not
    // parse shows as a zero amount.
    const QString amount = formatAmount(Money::fromDecimalText(cell(T_TUTAR)).value_or(Money()));
    const TFrmSil::Texts values = {cell(ADI_SOYADI), cell(T_KODADI), cell(TARIH), amount, cell(T_ACIKLAMA)};

    // Each branch resets the session's SIL with SIL{} before filling it, so nothing from an
    // earlier deletion is carried into this one.
    SIL &sil = m_ctx.session.sil;
    std::unique_ptr<TFrmSil> screen;
    // Holds the other members' postings when the whole group is to be deleted, and feeds the group
    // screen.
    MovementModel groupRows(ColumnCount, cellOf);

    if (source == QStringLiteral("Üye")) {
        const int group = cell(T_TUR_DETAY_SIRA).toInt();
        // A negative group number ends the request without a screen.
        if (group < 0)
            return;
        bool wholeGroup = false;
        // Group 0 is a single posting. A positive group looks up the same posting entered for
        // other members within the queried dates and asks whether those should go too.
        if (group > 0) {
            const auto rows = HistoryStore::postingGroup(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, kind,
                                                         itemId, group, DateBas->date(), DateBit->date(), &m_names);
            const QString text = QStringLiteral("İşlem Tarihi : ") + cell(TARIH) + kLineBreak + QStringLiteral("İşlem Türü   : ")
                                 + cell(T_KODADI) + kLineBreak + QStringLiteral("İşlem Tutar  : ") + amount + kLineBreak
                                 + QStringLiteral("Açıklaması   : ") + cell(T_ACIKLAMA) + kLineBreak + kLineBreak
                                 + QStringLiteral("Yukarıdaki aynı kayıtları %1 Üyede Girmiştiniz.").arg(rows.size())
                                 + kLineBreak + QStringLiteral("Diğer üyelerin kayıtlarıda silinmek üzere seçilsin mi?");
            wholeGroup = m_ctx.ui.question(QStringLiteral("Aynı Kayıttan birden fazla üyede bulundu."), text);
            if (wholeGroup) {
                groupRows.setRows(rows);
                // The whole group is named by its group number and kind, with TEK_KAYITMI 1 and no
                // movement id.
                sil = SIL{};
                sil.TEK_KAYITMI = 1;
                sil.UY_AP = QStringLiteral("Üye");
                sil.T_TUR_DETAY_SIRA = group;
                sil.TUR = kind;
                screen = std::make_unique<TFrmSil>(m_ctx, GridSonHareketler->window());
                const Qt::Alignment left = Qt::AlignLeft;
                // The screen's summary starts with the number of postings, and its grid shows only
                // item, name, amount, description and date; the two named columns tell it where
                // the movement id and the description are.
                screen->setGroup(&groupRows,
                                 {QString::number(rows.size()), cell(T_KODADI), cell(TARIH), amount, cell(T_ACIKLAMA)},
                                 {.movementId = T_HAREKETID, .description = T_ACIKLAMA},
                                 {hiddenColumn(), hiddenColumn(), hiddenColumn(), hiddenColumn(), hiddenColumn(),
                                  shown(QStringLiteral("İşlem Adı"), 155, left), hiddenColumn(),
                                  shown(QStringLiteral("Adı Soyadı"), 222, left),
                                  shown(QStringLiteral("Tutar"), 75, Qt::AlignRight, DisplayFormat::Amount),
                                  shown(QStringLiteral("Açıklama"), 222, left),
                                  shown(QStringLiteral("Tarih"), 85, Qt::AlignHCenter, DisplayFormat::Date), hiddenColumn()});
            }
        }
        // Declining the question, or a group of 0, deletes only this row, named by movement id,
        // kind and item, with TEK_KAYITMI 0 and the group number kept.
        if (!wholeGroup) {
            sil = SIL{};
            sil.HAREKETID = cell(T_HAREKETID).toInt();
            sil.TUR = kind;
            sil.TUR_DETAY = itemId;
            sil.UY_AP = QStringLiteral("Üye");
            sil.TEK_KAYITMI = 0;
            sil.T_TUR_DETAY_SIRA = group;
            screen = std::make_unique<TFrmSil>(m_ctx, GridSonHareketler->window());
            screen->setSingleRecord({QStringLiteral("Adı Soyadı"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"),
                                     QStringLiteral("Tutar"), QStringLiteral("Açıklama")},
                                    values);
        }
    } else if (source == QLatin1String("Pelkoran") && kind >= BuildingMovement::Income && kind <= BuildingMovement::InvoicePayment) {
        // Building movements are accepted only for kinds from Income to InvoicePayment, and each
        // is deleted by its own id, kind and item, with no group.
        sil = SIL{};
        sil.HAREKETID = cell(T_HAREKETID).toInt();
        sil.TUR = kind;
        sil.TUR_DETAY = itemId;
        sil.UY_AP = QStringLiteral("Pelkoran");
        sil.TEK_KAYITMI = 0;
        screen = std::make_unique<TFrmSil>(m_ctx, GridSonHareketler->window());
        screen->setSingleRecord({QStringLiteral("Hareket Türü"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"),
                                 QStringLiteral("Tutar"), QStringLiteral("Açıklama")},
                                {source, cell(T_KODADI), cell(TARIH), amount, cell(T_ACIKLAMA)});
    } else {
        // Any other building kind, and any other source, ends here without a screen.
        return;
    }

    // After a deletion the screen refreshes three views: the upcoming payments and the dashboard
    // through this tab's callbacks, and this list, rerun with keepPlace so the selection stays at
    // the deleted row's place.
    TFrmSil::RefreshHooks hooks;
    hooks.upcomingPayments = refreshUpcoming;
    hooks.movementHistory = [this] { runHandler(m_ctx.ui, [this] { query(true); }); };
    hooks.dashboard = refreshDashboard;
    screen->setRefreshHooks(std::move(hooks));
    if (showDeletion)
        showDeletion(screen.get());
}
