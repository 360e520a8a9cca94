/*
 * Lists the signed-in building's utility installations, adds new ones, switches one between active
 * and passive, and hands one to the confirmation screen for deletion. Each show that the program
 * itself causes reloads the location choices and the list from InstallationStore. Each successful
 * add or status change reloads again, and a deletion reloads through a hook passed to the
 * confirmation screen. The hidden AKTIF_MI column carries the status text that drives both the
 * grey passive rows and the active/passive checks, and every row action reads the current row's
 * cells through currentValue. Column widths are recomputed whenever the grid's viewport is
 * resized.
 */
#include "definitions/FrmTesisat.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/EmptyResultCover.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/RowColourDelegate.h"
#include "db/Database.h"
#include "domain/InstallationKind.h"
#include "definitions/InstallationStore.h"
#include "common/FrmSil.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {

// Model columns in grid order. AKTIF_MI holds the status text and is hidden by applyWidths, yet
// the passive-row colouring and switchCurrent both read it.
enum Column { NEREDE, TESISAT_TUR, TESISAT_NO, AKTIF_MI, ColumnCount };

// Status texts written into AKTIF_MI. The checks elsewhere compare against these exact strings, so
// changing one changes which rows count as passive.
const QString kActive = QStringLiteral("Aktif");
const QString kPassive = QStringLiteral("Pasif");
const QString kNoInstallation = QStringLiteral("Tesisat Yok");

// Makes a read-only cell so the grid cannot edit its copy of store data. The model takes ownership
// when the row is appended.
QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

} // namespace

// All widgets are built here, but the lists stay empty until the first non-spontaneous show runs
// FormShow.
TFrmTesisat::TFrmTesisat(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmTesisat"));
    setWindowTitle(QStringLiteral("Tesisat işlemleri"));
    resize(640, 520);
    buildLayout();
}

void TFrmTesisat::buildLayout()
{
    auto *layout = new QVBoxLayout(this);

    auto *entry = new QGroupBox(QStringLiteral("Yeni Tesisat Bilgilerini Giriniz."), this);
    entry->setObjectName(QStringLiteral("GroupYeniTesisat"));
    auto *entryLayout = new QGridLayout(entry);

    auto *kinds = new QGroupBox(QStringLiteral("Tesisat Türü"), entry);
    kinds->setObjectName(QStringLiteral("RadioTesisat"));
    auto *kindLayout = new QGridLayout(kinds);
    RadioTesisat = new QButtonGroup(kinds);
    const QStringList kindCaptions = InstallationKind::texts();
    // Button ids follow the order of the kind list, and save stores checkedId() + 1, so the first
    // caption is saved as kind 1. There are two radios per row: index 3 lands at row 1, column 1.
    for (int i = 0; i < kindCaptions.size(); ++i) {
        auto *radio = new QRadioButton(kindCaptions[i], kinds);
        radio->setObjectName(QStringLiteral("RadioTesisat_%1").arg(i));
        RadioTesisat->addButton(radio, i);
        kindLayout->addWidget(radio, i / 2, i % 2);
    }
    entryLayout->addWidget(kinds, 0, 0, 1, 2);

    ComboTesisatNerede = new QComboBox(entry);
    ComboTesisatNerede->setObjectName(QStringLiteral("ComboTesisatNerede"));
    // Typed text is accepted by the control; the save checks it against the list.
    ComboTesisatNerede->setEditable(true);
    // NoInsert keeps typed text out of the list, so the items remain exactly the store's
    // locations.
    ComboTesisatNerede->setInsertPolicy(QComboBox::NoInsert);
    entryLayout->addWidget(new QLabel(QStringLiteral("Nerenin Tesisatı ?"), entry), 1, 0);
    entryLayout->addWidget(ComboTesisatNerede, 1, 1);

    E_N_TESISAT = digitsField(entry, "E_N_TESISAT", 30); // the column's width
    E_N_TESISAT->setToolTip(QStringLiteral("Tesisat Numarası"));
    entryLayout->addWidget(new QLabel(QStringLiteral("Tesisat Numarası"), entry), 2, 0);
    entryLayout->addWidget(E_N_TESISAT, 2, 1);

    BtnTesisatKaydet = new QPushButton(QStringLiteral("Kaydet"), entry);
    BtnTesisatKaydet->setObjectName(QStringLiteral("BtnTesisatKaydet"));
    BtnTesisatKaydet->setMinimumHeight(32);
    entryLayout->addWidget(BtnTesisatKaydet, 3, 1, Qt::AlignRight);
    entryLayout->setColumnStretch(1, 1);
    layout->addWidget(entry);

    auto *list = new QGroupBox(QStringLiteral("Tanımlı Tesisatlar"), this);
    list->setObjectName(QStringLiteral("GroupTanimliTesisatlar"));
    auto *listLayout = new QVBoxLayout(list);
    GridTesisatListesi = listGrid(list, "GridTesisatListesi");
    auto *rowColours = new RowColourDelegate(GridTesisatListesi);
    // A row is drawn as passive when its hidden AKTIF_MI cell reads kPassive, whichever of its
    // columns is being painted.
    rowColours->setPassiveRow(
        [](const QModelIndex &index) { return index.siblingAtColumn(AKTIF_MI).data(Qt::EditRole).toString() == kPassive; });
    GridTesisatListesi->setItemDelegate(rowColours);
    m_rows = new QStandardItemModel(0, ColumnCount, this);
    // Watched so that eventFilter sees the viewport's resizes.
    GridTesisatListesi->viewport()->installEventFilter(this);
    listLayout->addWidget(GridTesisatListesi, 1);
    // Covers the grid with the no-installation text; reload passes it the row count after each
    // load.
    m_empty = new EmptyResultCover(GridTesisatListesi, QStringLiteral("Sistemde tanımlı tesisatınız yoktur..."),
                                   QStringLiteral("LblTesisatYok"));
    layout->addWidget(list, 1);

    PopupTesisat = new QMenu(GridTesisatListesi);
    PopupTesisat->setObjectName(QStringLiteral("PopupTesisat"));
    BtnTesisatSil = PopupTesisat->addAction(QStringLiteral("Tesisatı Sil"));
    BtnTesisatSil->setObjectName(QStringLiteral("BtnTesisatSil"));
    BtnTesisatPasifEt = PopupTesisat->addAction(QStringLiteral("Tesisatı Pasif Et"));
    BtnTesisatPasifEt->setObjectName(QStringLiteral("BtnTesisatPasifEt"));
    BtnTesisatAktifEt = PopupTesisat->addAction(QStringLiteral("Tesisatı Aktif Et"));
    BtnTesisatAktifEt->setObjectName(QStringLiteral("BtnTesisatAktifEt"));

    // Tab goes from the location to the number and on to the save button.
    setTabOrder(ComboTesisatNerede, E_N_TESISAT);
    setTabOrder(E_N_TESISAT, BtnTesisatKaydet);
    enterMovesNext(E_N_TESISAT);

    connect(BtnTesisatKaydet, &QPushButton::clicked, this, &TFrmTesisat::BtnTesisatKaydetClick);
    connect(BtnTesisatSil, &QAction::triggered, this, &TFrmTesisat::BtnTesisatSilClick);
    connect(BtnTesisatPasifEt, &QAction::triggered, this, &TFrmTesisat::BtnTesisatPasifEtClick);
    connect(BtnTesisatAktifEt, &QAction::triggered, this, &TFrmTesisat::BtnTesisatAktifEtClick);
    // The menu opens at the clicked point over the grid, and its actions work on the grid's
    // current row.
    connect(GridTesisatListesi, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupOver(GridTesisatListesi, PopupTesisat, at); });
}

void TFrmTesisat::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only a show the program causes reloads the screen.
    if (!event->spontaneous())
        FormShow();
}

void TFrmTesisat::hideEvent(QHideEvent *event)
{
    WorkingScreen::hideEvent(event);
    // Likewise, only a hide the program causes counts as closing and runs the closed hook.
    if (!event->spontaneous())
        FormClose();
}

bool TFrmTesisat::eventFilter(QObject *watched, QEvent *event)
{
    // The widths follow the list's own size, which the layout settles after the screen's.
    if (event->type() == QEvent::Resize && GridTesisatListesi && watched == GridTesisatListesi->viewport())
        applyWidths();
    return WorkingScreen::eventFilter(watched, event);
}

void TFrmTesisat::FormShow()
{
    BtnTesisatGetirClick();
}

void TFrmTesisat::FormClose()
{
    // The hook may be unset; when set, it runs through runHandler like every slot here.
    if (closed)
        runHandler(m_ctx.ui, [this] { closed(); });
}

void TFrmTesisat::BtnTesisatGetirClick()
{
    runHandler(m_ctx.ui, [this] { reload(); });
}

void TFrmTesisat::reload()
{
    // Locations and installations both come from the building in pelkoranBilgi.
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    // The chosen or typed location stays as it was.
    const QString location = ComboTesisatNerede->currentText();
    ComboTesisatNerede->clear();
    for (const InstallationStore::Location &l : InstallationStore::locations(m_ctx.db.handle(), apartId))
        ComboTesisatNerede->addItem(l.text, l.id);
    // findText gives -1 when the text is no longer a listed location, which leaves no item chosen.
    // setEditText then puts the typed text back, so these two calls must stay in this order.
    ComboTesisatNerede->setCurrentIndex(ComboTesisatNerede->findText(location));
    ComboTesisatNerede->setEditText(location);

    // The old rows are removed before the new load; the rows keep the order the store returns.
    m_rows->removeRows(0, m_rows->rowCount());
    for (const InstallationStore::Row &r : InstallationStore::installations(m_ctx.db.handle(), apartId))
        m_rows->appendRow({cell(r.location), cell(r.kind), cell(r.number), cell(r.active ? kActive : kPassive)});
    m_empty->showForRowCount(m_rows->rowCount());
    applyWidths();
    // Row 0 becomes current so the context-menu actions have a row to act on. An empty list leaves
    // no current index, and currentValue then returns empty strings.
    if (m_rows->rowCount() > 0)
        GridTesisatListesi->setCurrentIndex(GridTesisatListesi->model()->index(0, NEREDE));
}

void TFrmTesisat::applyWidths()
{
    if (!m_rows)
        return;
    // The grid's width beyond the base widths is shared out over the shown columns.
    const int extra = qMax(0, (GridTesisatListesi->viewport()->width() - 525) / (ColumnCount - 1));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Width 0 and the hidden flag keep AKTIF_MI out of sight, while its text stays readable by the
    // delegate and by currentValue.
    applyColumns(GridTesisatListesi, m_rows,
                 {{QStringLiteral("Nerede"), 200 + extra, left, false, QString()},
                  {QStringLiteral("Tesisat Türü"), 150 + extra, left, false, QString()},
                  {QStringLiteral("Tesisat No"), 175 + extra, left, false, QString()},
                  {QStringLiteral("AKTIF_MI"), 0, left, true, QString()}});
}

QString TFrmTesisat::currentValue(int column) const
{
    // Reads from the current row. With no current row, every column reads as an empty string,
    // which the callers treat as nothing chosen.
    const QModelIndex current = GridTesisatListesi->currentIndex();
    if (!current.isValid())
        return QString();
    return current.siblingAtColumn(column).data(Qt::EditRole).toString();
}

void TFrmTesisat::BtnTesisatKaydetClick()
{
    runHandler(m_ctx.ui, [this] { save(); });
}

void TFrmTesisat::save()
{
    // currentText is the edit text, so a typed location that is not in the list passes this check;
    // the store's outcome then decides it.
    const QString location = ComboTesisatNerede->currentText();
    if (location.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Tesisat Nerede?"), QStringLiteral("Tesisatın olduğu yeri seçiniz... "));
        return;
    }
    if (RadioTesisat->checkedId() < 0) {
        m_ctx.ui.message(QStringLiteral("Hata: 14"), QStringLiteral("Tesiat Türünü Seçiniz.(Elektik,Su,Telefon,Doğalgaz) "));
        return;
    }
    const QString number = E_N_TESISAT->text();
    if (number.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Hata: 13"), QStringLiteral("Tanımlamak istediğiniz Tesisat No Girmelisiniz. "));
        E_N_TESISAT->setFocus();
        return;
    }
    // The kind is the button index plus one, and the user id from the login is saved with the new
    // row.
    switch (InstallationStore::add(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, location,
                                   RadioTesisat->checkedId() + 1, number, m_ctx.session.girisBilgileri.USERID)) {
    case InstallationStore::Outcome::Added:
        break;
    // A duplicate number keeps all the entered fields, so only the number needs correcting.
    case InstallationStore::Outcome::NumberTaken:
        m_ctx.ui.message(QStringLiteral("Hata: 12"), QStringLiteral("Tanımlamak istediğiniz Tesisat No Daha Önceden "
                                                                     "Kaydedilmiş.Farklı Tesisat No Tanımlayınız. "));
        E_N_TESISAT->setFocus();
        return;
    case InstallationStore::Outcome::NoSuchLocation:
        m_ctx.ui.message(QStringLiteral("Hata oluştu ve işlem geri alındı"),
                         QStringLiteral("Bir hata oluştu ve Tesisat Kaydedilmedi. Tesisat Nerede? Kısmını kontol ediniz. "));
        return;
    }
    // The list reloads only after a successful add. The number field is cleared after the notice,
    // while the location and kind stay set for the next entry.
    reload();
    m_ctx.ui.notify(QStringLiteral("Kayıt Ekleme Başarılı "), QString(), QStringLiteral(" Tesisat Numarası Eklendi"),
                    QStringLiteral("No:") + number, QString());
    E_N_TESISAT->clear();
}

void TFrmTesisat::BtnTesisatSilClick()
{
    runHandler(m_ctx.ui, [this] { deleteCurrent(); });
}

void TFrmTesisat::deleteCurrent()
{
    const QString number = currentValue(TESISAT_NO);
    // An empty number skips the store lookup. found carries the installation's invoice count and
    // creation time.
    const auto found = number.isEmpty() ? std::nullopt
                                        : InstallationStore::find(m_ctx.db.handle(), m_ctx.session.girisBilgileri.APART_ID, number);
    if (!found) {
        m_ctx.ui.message(kNoInstallation, QStringLiteral("Silinecek tesisat bilgisi bulunamadı "));
        return;
    }
    // An installation with invoices is refused before the confirmation screen. The DeletionStore
    // result is built only to borrow TFrmSil's refusal caption and text, so the wording matches
    // other refused deletions.
    if (found->invoices > 0) {
        DeletionStore::Result refused;
        refused.outcome = DeletionStore::Outcome::HasInvoices;
        refused.invoices = found->invoices;
        const TFrmSil::Refusal why = TFrmSil::refusal(refused);
        m_ctx.ui.message(why.caption, why.text);
        return;
    }

    // confirm is owned here and is destroyed when this method returns, after showModal.
    auto confirm = std::make_unique<TFrmSil>(m_ctx, this);
    confirm->setSingleRecord({QStringLiteral("Tesisatın Konumu"), QStringLiteral("Tesisat Türü"), QStringLiteral("Tesisat No"),
                              QStringLiteral("Durumu"), QStringLiteral("Ekleme Tarihi")},
                             {currentValue(NEREDE), currentValue(TESISAT_TUR), number, currentValue(AKTIF_MI),
                              found->created.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))});
    confirm->resize(confirm->width(), 320);
    // The deletion parameters travel in the shared session SIL record. It is reset first so
    // nothing from an earlier deletion is left, then filled with this installation's number.
    SIL &sil = m_ctx.session.sil;
    sil = SIL{};
    sil.HAREKETID = 1;
    sil.TESISAT = number;
    sil.TEK_KAYITMI = 0;
    sil.UY_AP = QStringLiteral("Tesisat");
    TFrmSil::RefreshHooks hooks;
    // After a deletion, the confirmation screen calls back to reload this list.
    hooks.installationList = [this] { reload(); };
    confirm->setRefreshHooks(hooks);
    m_ctx.showModal(confirm.get());
}

void TFrmTesisat::BtnTesisatAktifEtClick()
{
    runHandler(m_ctx.ui, [this] { switchCurrent(true); });
}

void TFrmTesisat::BtnTesisatPasifEtClick()
{
    runHandler(m_ctx.ui, [this] { switchCurrent(false); });
}

void TFrmTesisat::switchCurrent(bool active)
{
    const QString shown = currentValue(AKTIF_MI);
    // The check uses the shown status, so a row already in the wanted state is answered without
    // touching the store.
    if (active && shown == kActive) {
        m_ctx.ui.message(QStringLiteral("Tesisat Aktif Durumda"), QStringLiteral("Tesisat Zaten Aktif durumda "));
        return;
    }
    if (!active && shown == kPassive) {
        m_ctx.ui.message(QStringLiteral("Tesisat Pasif Durumda"), QStringLiteral("Tesisat Zaten Pasif durumda "));
        return;
    }
    const QString number = currentValue(TESISAT_NO);
    const int apartId = m_ctx.session.girisBilgileri.APART_ID;
    // The number must still exist in the store; a row removed since the last reload is reported as
    // not found.
    if (number.isEmpty() || !InstallationStore::find(m_ctx.db.handle(), apartId, number)) {
        m_ctx.ui.message(kNoInstallation, active ? QStringLiteral("Aktif edilecek tesisat bilgisi bulunamadı ")
                                                : QStringLiteral("Pasife alınacak tesisat bilgisi bulunamadı "));
        return;
    }
    // reload makes row 0 current, so the row acted on is then found again by its exact number.
    InstallationStore::setActive(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, number, active);
    reload();
    // The row acted on stays the current one.
    const QList<QStandardItem *> same = m_rows->findItems(number, Qt::MatchExactly, TESISAT_NO);
    // If the number is not in the list after the reload, row 0 stays current.
    if (!same.isEmpty())
        GridTesisatListesi->setCurrentIndex(GridTesisatListesi->model()->index(same.first()->row(), NEREDE));
}
