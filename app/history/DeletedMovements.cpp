/*
 * Builds the read-only tab that lists the building's deleted money movements between two deletion
 * days. The constructor lays out the two date fields, the query button and a grid. The grid's
 * model turns each DeletedMovementsStore::Deletion into cells through cellOf, and columns() gives
 * the titles, widths and alignment in Column order. A click runs query(), which checks the range,
 * fetches the rows for the session's building, and then either fills the grid or covers it with a
 * message. hideList() empties the model and shows the cover with no text.
 */
#include "app/history/DeletedMovements.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/DateField.h"
#include "ui/conventions/EmptyResultCover.h"
#include "ui/conventions/GridColumns.h"
#include "db/Database.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Both the titles list in columns() and kWidths are indexed by these values, and cellOf and
// columns() switch on them, so a column added or moved must change in all of them together.
enum Column {
    SILINME, SILEN, NEDEN, BILGISAYAR, T_HAREKETID, UY_AP, TUR, KALEM, ADI_SOYADI, T_TUTAR, T_ACIKLAMA, TARIH,
    ColumnCount
};

// Base widths for 1366 pixels; the columns shrink in proportion on a narrower screen.
const QList<int> kWidths = {125, 120, 140, 90, 0, 70, 80, 110, 150, 80, 150, 80};

// The limit is compared with daysTo, so a start exactly 366 days before the end still passes and
// one 367 days before it does not.
constexpr int kMaxDays = 366;

QVariant cellOf(const DeletedMovementsStore::Deletion &d, int column)
{
    // Both dates become text here, the deletion time to the minute, and the hidden movement id is
    // passed as text too.
    switch (column) {
    case SILINME: return d.deletedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case SILEN: return d.deletedBy;
    case NEDEN: return d.reason;
    case BILGISAYAR: return d.computer;
    case T_HAREKETID: return QString::number(d.movementId);
    case UY_AP: return d.source;
    case TUR: return d.kindText;
    case KALEM: return d.itemName;
    case ADI_SOYADI: return d.name;
    case T_TUTAR: return moneyCell(d.amount);
    case T_ACIKLAMA: return d.description;
    case TARIH: return d.date.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return QVariant();
}

QList<GridColumn> columns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const QStringList titles = {QStringLiteral("Silinme Zamanı"), QStringLiteral("Silen"), QStringLiteral("Silme Nedeni"),
                                QStringLiteral("Bilgisayar"), QString(), QStringLiteral("Hesap"),
                                QStringLiteral("İşlem Türü"), QStringLiteral("İşlem Adı"), QStringLiteral("Adı Soyadı"),
                                QStringLiteral("Tutar"), QStringLiteral("Açıklama"), QStringLiteral("Tarih")};
    QList<GridColumn> out;
    for (int c = 0; c < ColumnCount; ++c) {
        // The movement id gets no title, width -1 and the hidden flag, in line with its 0 in
        // kWidths, so it is carried with the row but flagged hidden.
        if (c == T_HAREKETID) {
            out.append({QString(), -1, left, true, {}});
            continue;
        }
        // Amounts align right and take the Amount display format, the two date columns are
        // centred, and every other column is left-aligned.
        const Qt::Alignment align = c == T_TUTAR ? Qt::AlignRight | Qt::AlignVCenter
                                    : c == TARIH || c == SILINME ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                 : left;
        out.append({titles.at(c), kWidths.at(c), align, false, c == T_TUTAR ? DisplayFormat::Amount : QString()});
    }
    return out;
}

} // namespace

DeletedMovements::DeletedMovements(AppContext &ctx, QWidget *tab) : QObject(tab), m_ctx(ctx)
{
    setObjectName(QStringLiteral("DeletedMovements"));
    auto *layout = new QVBoxLayout(tab);
    auto *bar = new QHBoxLayout;
    DateSilBas = dateField(tab, "DateSilBas");
    DateSilBit = dateField(tab, "DateSilBit");
    // Until the user changes them, the dates cover the last month up to today.
    const QDate today = QDate::currentDate();
    DateSilBas->setDate(today.addMonths(-1));
    DateSilBit->setDate(today);
    auto *BtnSilinenler = new QPushButton(QStringLiteral("Sorgula"), tab);
    BtnSilinenler->setObjectName(QStringLiteral("BtnSilinenler"));
    bar->addWidget(new QLabel(QStringLiteral("Silinme tarihi:"), tab));
    bar->addWidget(DateSilBas);
    bar->addWidget(DateSilBit);
    bar->addWidget(BtnSilinenler);
    bar->addStretch(1);
    layout->addLayout(bar);

    GridSilinenler = rowGrid(tab, "GridSilinenler");
    GridSilinenler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model stores whole Deletion rows and asks cellOf for a cell by column index, so
    // ColumnCount must match the enum.
    m_model = new DeletionModel(ColumnCount, cellOf, this);
    applyColumns(GridSilinenler, m_model, columns());
    GridSilinenler->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    fitColumnsToWidth(GridSilinenler, kWidths, NEDEN);
    layout->addWidget(GridSilinenler, 1);
    // The cover sits over the grid with no text at first; query() sets its text only when a range
    // has no deletions.
    m_empty = new EmptyResultCover(GridSilinenler, QString(), QStringLiteral("LblSilinenYok"));

    auto *note = new QLabel(QStringLiteral("Silinen kayıtların kopyasını sunucu tutar; bu liste değiştirilemez."), tab);
    note->setObjectName(QStringLiteral("LblSilinenNot"));
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    layout->addWidget(note);

    connect(BtnSilinenler, &QPushButton::clicked, this, &DeletedMovements::BtnSilinenlerClick);
}

void DeletedMovements::hideList()
{
    // Clearing the model before showing the cover drops the previous query's rows, so none are
    // left behind it.
    m_model->clear();
    m_empty->setText(QString());
    m_empty->showEmpty(true);
}

void DeletedMovements::BtnSilinenlerClick()
{
    runHandler(m_ctx.ui, [this] { query(); });
}

void DeletedMovements::query()
{
    // An inverted range is refused before the length check, so the daysTo below is never negative.
    if (DateSilBas->date() > DateSilBit->date()) {
        m_ctx.ui.message(QStringLiteral("Hata"), QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."));
        return;
    }
    if (DateSilBas->date().daysTo(DateSilBit->date()) > kMaxDays) {
        m_ctx.ui.message(QStringLiteral("Hata"), QStringLiteral("En fazla 1 Yıl Sorgulatabilirsiniz."));
        // Only the start is moved, to exactly kMaxDays before the end, so the next click queries
        // the longest range allowed; nothing is read this time.
        DateSilBas->setDate(DateSilBit->date().addDays(-kMaxDays));
        return;
    }
    // The building is taken from the session at each query, and the store is given the raw dates
    // and covers the whole end day itself.
    m_model->setRows(DeletedMovementsStore::deletions(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                                      DateSilBas->date(), DateSilBit->date()));
    if (m_model->rowCount() == 0) {
        // The message quotes the date fields' displayed text, so it names the range as the user
        // sees it.
        m_empty->setText(DateSilBas->text() + QStringLiteral(" / ") + DateSilBit->text()
                         + QStringLiteral(" Tarihler arasında silinen kayıt bulunamadı."));
        m_empty->showEmpty(true);
        return;
    }
    m_empty->showEmpty(false);
    // Selecting the first row gives the grid a current row as soon as results appear.
    GridSilinenler->selectRow(0);
}
