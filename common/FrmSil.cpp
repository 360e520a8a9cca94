/*
 * Builds a confirmation screen with two modes: five caption/value label pairs for one record, or a
 * grid of a group's rows, plus a required reason field with three clickable suggested reasons.
 * "Sil" runs deleteChosen, which picks a DeletionStore call from the copied session.sil record,
 * stamps it with the building, the user, the computer and the reason, then shows a success notice
 * or a refusal. It then calls only that case's refresh hooks and closes the screen.
 * setSingleRecord or setGroup must run before the button is pressed, because deleteChosen reads
 * the D_ labels and the grid's current row.
 */
#include "common/FrmSil.h"

#include "ui/Handler.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/GoneRecord.h"
#include "ui/Ui.h"
#include "db/Database.h"
#include "common/DeletionStore.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <vector>

namespace {

// A label that acts on a left click, on release like a button.
class ClickFilter : public QObject {
public:
    // The filter is parented to the label, so it is destroyed with the label and its callback
    // never outlives it.
    ClickFilter(QLabel *label, std::function<void()> onClick) : QObject(label), m_onClick(std::move(onClick)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            auto *label = static_cast<QWidget *>(watched);
            // The click counts only on a left release inside the label's rect, so pressing and
            // dragging off the label cancels it; returning true stops the label seeing the
            // release.
            if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
                m_onClick();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

QLabel *separator(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// deleteChosen compares session.sil.UY_AP against these four texts; a value matching none of them
// makes it return without deleting anything.
const QString kMember = QStringLiteral("Üye");
const QString kBuilding = QStringLiteral("Pelkoran");
const QString kInvoice = QStringLiteral("Fatura");
const QString kInstallation = QStringLiteral("Tesisat");

} // namespace

TFrmSil::TFrmSil(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSil"));
    setWindowTitle(QStringLiteral("Onay Ekranı"));
    resize(620, 320);

    auto *layout = new QVBoxLayout(this);

    G_tek = new QGroupBox(QStringLiteral("Silinecek Kaydın Bilgileri"), this);
    G_tek->setObjectName(QStringLiteral("G_tek"));
    auto *single = new QHBoxLayout(G_tek);
    auto *picture = new QLabel(G_tek);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    single->addWidget(picture);
    auto *pairs = new QGridLayout;
    pairs->setColumnStretch(2, 1);
    // Row i holds caption T_[i], a ":" separator and value D_[i]; object names count from 1, so
    // array slot 0 is T_1/D_1.
    for (int i = 0; i < 5; ++i) {
        T_[i] = new QLabel(G_tek);
        T_[i]->setObjectName(QStringLiteral("T_%1").arg(i + 1));
        QFont bold = T_[i]->font();
        bold.setBold(true);
        T_[i]->setFont(bold);
        D_[i] = new QLabel(G_tek);
        D_[i]->setObjectName(QStringLiteral("D_%1").arg(i + 1));
        pairs->addWidget(T_[i], i, 0);
        pairs->addWidget(separator(QStringLiteral(":"), G_tek), i, 1);
        pairs->addWidget(D_[i], i, 2);
    }
    single->addLayout(pairs, 1);
    layout->addWidget(G_tek, 1);

    G_Cift = new QGroupBox(QStringLiteral("Silinecek Kayıtların Bilgileri"), this);
    G_Cift->setObjectName(QStringLiteral("G_Cift"));
    auto *group = new QVBoxLayout(G_Cift);
    GridSil = rowGrid(G_Cift, "GridSil");
    GridSil->setEditTriggers(QAbstractItemView::NoEditTriggers);
    group->addWidget(GridSil);
    layout->addWidget(G_Cift, 1);
    // Hidden until setGroup shows it and hides the single-record box.
    G_Cift->hide();

    auto *reasonBox = new QGroupBox(QStringLiteral("Silme Nedeni?"), this);
    reasonBox->setObjectName(QStringLiteral("GroupNeden"));
    auto *reasonLayout = new QHBoxLayout(reasonBox);
    L_Aciklama = new QLineEdit(reasonBox);
    L_Aciklama->setObjectName(QStringLiteral("L_Aciklama"));
    L_Aciklama->setToolTip(QStringLiteral("Açıklama Zorunludur..."));
    L_Aciklama->setMaxLength(500); // the log column's width
    reasonLayout->addWidget(L_Aciklama);
    layout->addWidget(reasonBox);

    auto *bottom = new QHBoxLayout;
    auto *suggestionBox = new QGroupBox(QStringLiteral("Önerilen Açıklama"), this);
    suggestionBox->setObjectName(QStringLiteral("GroupOneri"));
    auto *suggestions = new QHBoxLayout(suggestionBox);
    Label3 = addSuggestion("Label3", QStringLiteral("Hatalı İşlem"));
    Label7 = addSuggestion("Label7", QStringLiteral("Mükerrer Giriş"));
    Label5 = addSuggestion("Label5", QStringLiteral("İşlemden Vazgeçildi"));
    suggestions->addWidget(Label3);
    suggestions->addWidget(separator(QStringLiteral("|"), suggestionBox));
    suggestions->addWidget(Label7);
    suggestions->addWidget(separator(QStringLiteral("|"), suggestionBox));
    suggestions->addWidget(Label5);
    suggestions->addStretch(1);
    bottom->addWidget(suggestionBox, 1);

    BtnSil = new QPushButton(QStringLiteral("Sil"), this);
    BtnSil->setObjectName(QStringLiteral("BtnSil"));
    BtnSil->setMinimumHeight(40);
    bottom->addWidget(BtnSil, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    connect(BtnSil, &QPushButton::clicked, this, &TFrmSil::BtnSilClick);

    setTabOrder(L_Aciklama, BtnSil);
    // Focus starts in the reason field, since the reason is the one input the user must give.
    L_Aciklama->setFocus();
}

QLabel *TFrmSil::addSuggestion(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setCursor(Qt::PointingHandCursor);
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    // Clicking a suggestion copies its text into the reason field, replacing whatever was typed.
    label->installEventFilter(new ClickFilter(label, [this, label] { suggestionClicked(label); }));
    return label;
}

void TFrmSil::setSingleRecord(const Texts &captions, const Texts &values)
{
    // Slot i of captions and values fills T_(i+1) and D_(i+1); the same box is reused if the
    // screen switches from group mode.
    for (int i = 0; i < 5; ++i) {
        T_[i]->setText(captions[i]);
        D_[i]->setText(values[i]);
    }
    G_Cift->hide();
    G_tek->show();
}

void TFrmSil::setGroup(QAbstractItemModel *rows, const Texts &values, GroupColumns key, const QList<GridColumn> &columns)
{
    for (int i = 0; i < 5; ++i) {
        // In group mode the captions are cleared but the values stay, because deleteChosen builds
        // its success lines from D_1, D_2 and D_4.
        T_[i]->clear();
        D_[i]->setText(values[i]);
    }
    m_groupColumns = key;
    applyColumns(GridSil, rows, columns);
    // Making the first row current means pressing "Sil" without choosing a row acts on row 0.
    GridSil->setCurrentIndex(GridSil->model()->index(0, 0));
    G_tek->hide();
    G_Cift->show();
}

void TFrmSil::suggestionClicked(const QLabel *suggestion)
{
    L_Aciklama->setText(suggestion->text());
}

bool TFrmSil::previewKey(QKeyEvent *event)
{
    // Enter in the reason field only moves focus to "Sil" and is consumed, so finishing the reason
    // does not start a deletion; other keys go to WorkingScreen.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == L_Aciklama) {
        BtnSil->setFocus();
        return true;
    }
    return WorkingScreen::previewKey(event);
}

void TFrmSil::BtnSilClick()
{
    runHandler(m_ctx.ui, [this] { deleteChosen(); });
}

// A Deleted outcome leaves the switch and yields an empty Refusal. For HasInvoices the count fills
// %1, so result.invoices = 3 puts "3" into the text.
TFrmSil::Refusal TFrmSil::refusal(const DeletionStore::Result &result)
{
    using Outcome = DeletionStore::Outcome;
    switch (result.outcome) {
    case Outcome::Deleted:
        break;
    case Outcome::Gone:
        return {GoneRecord::caption(), GoneRecord::text()};
    case Outcome::InvoicePaid:
        return {QStringLiteral("Faturanın Ödemesi Yapılmış"),
                QStringLiteral("Silinecek Faturanın Ödemesi Yapıldığından Silinemez. Öncelikle Ana ekrandaki \"İki Tarih"
                               " Arası Hareket Sorgulama\" panelinden ödemeyi silmeniz gerekmektedir. ")};
    case Outcome::InvoiceShared:
        return {QStringLiteral("Fatura Üyelere Bölüştürülmüş"),
                QStringLiteral("Silinecek Faturanın tutarı Üyelere Bölüştürülmüş. Öncelikle Ana ekrandaki \"İki Tarih Arası"
                               " Hareket Sorgulama\" panelinden Üyelerin borçlarını silmeniz gerekmektedir. ")};
    case Outcome::HasInvoices:
        return {QStringLiteral("Tesisata ait fatura girişi bulundu."),
                QStringLiteral("Silmek İstediğiniz Tesisata ait %1 Fatura girişi Bulundu. İşleme devam etmek için Öncelikle"
                               " bu faturaları silmeniz gerekmektedir.")
                    .arg(result.invoices)};
    }
    return {};
}

void TFrmSil::deleteChosen()
{
    if (L_Aciklama->text().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Eksik Bilgi"), QStringLiteral("Neden siliyorsunuz. Lütfen Açıklama Giriniz. "));
        L_Aciklama->setFocus();
        return;
    }

    // The session record is copied, so its values stay fixed while later message boxes run events.
    const SIL sil = m_ctx.session.sil;
    const DeletionStamp stamp{
        .apartId = m_ctx.session.pelkoranBilgi.APART_ID,
        .userId = m_ctx.session.girisBilgileri.USERID,
        .pcName = m_ctx.session.girisBilgileri.PC_NAME,
        .reason = L_Aciklama->text(),
    };
    DeletionStore store(m_ctx.db.handle());
    // d counts from 1 to match D_1..D_5: d(4) reads D_[3].
    auto d = [this](int i) { return D_[i - 1]->text(); };
    const QString done = QStringLiteral("Başarıyla Silindi");

    QString title = QStringLiteral("Silme Başarılı ");
    QStringList lines;
    std::vector<std::function<void()>> refresh;
    DeletionStore::Result result;
    bool group = false;
    // TEK_KAYITMI selects the member case: 0 deletes one movement by HAREKETID, 1 deletes a group
    // picked by the grid's current row.
    if (sil.UY_AP == kMember && sil.TEK_KAYITMI == 0) {
        result = store.memberMovement(stamp, sil.HAREKETID, sil.TUR, sil.TUR_DETAY);
        // These four strings become the four lines of the success notice.
        lines = {d(1) + QStringLiteral(" Üyenin"), d(4) + QStringLiteral("  Tutarındaki"), d(2) + QStringLiteral("  kaydı"), done};
        refresh = {m_hooks.upcomingPayments, m_hooks.movementHistory, m_hooks.dashboard};
    } else if (sil.UY_AP == kMember && sil.TEK_KAYITMI == 1) {
        // The group's row current now, not when the screen opened.
        const QAbstractItemModel *rows = GridSil->model();
        // With no current row, currentIndex().row() is -1 and qMax makes it 0. Without a model,
        // cell returns an empty QVariant, so the movement id becomes 0 and the description empty.
        const int row = qMax(GridSil->currentIndex().row(), 0);
        auto cell = [&](int column) { return rows ? rows->index(row, column).data(Qt::EditRole) : QVariant(); };
        result = store.memberGroup(stamp, sil.T_TUR_DETAY_SIRA, sil.TUR, cell(m_groupColumns.movementId).toInt(),
                                   cell(m_groupColumns.description).toString());
        title = QStringLiteral("Toplu Silme Başarılı ");
        lines = {d(1) + QStringLiteral(" Üyenin"), d(4) + QStringLiteral("  Tutarındaki"), d(2) + QStringLiteral("  kaydı"), done};
        refresh = {m_hooks.upcomingPayments, m_hooks.movementHistory, m_hooks.dashboard};
        group = true;
    } else if (sil.UY_AP == kBuilding) {
        result = store.buildingMovement(stamp, sil.HAREKETID, sil.TUR, sil.TUR_DETAY);
        lines = {d(3) + QStringLiteral(" Tarihindeki"), d(4) + QStringLiteral("  Tutarında"), d(2) + QStringLiteral("  kaydı"), done};
        refresh = {m_hooks.upcomingPayments, m_hooks.movementHistory, m_hooks.dashboard};
    } else if (sil.UY_AP == kInvoice) {
        result = store.invoice(stamp, sil.HAREKETID);
        lines = {d(1) + QStringLiteral("da Bulunan"), d(4) + QStringLiteral("  Tutarındaki"), d(2) + QStringLiteral("  kaydı"), done};
        refresh = {m_hooks.upcomingPayments, m_hooks.dashboard, m_hooks.invoiceList};
    } else if (sil.UY_AP == kInstallation) {
        result = store.installation(stamp, sil.TESISAT);
        lines = {d(1) + QStringLiteral("da Bulunan"), d(3) + QStringLiteral("  Tesisat Nolu "), d(2) + QStringLiteral("  kaydı"), done};
        refresh = {m_hooks.installationList};
    } else {
        return;
    }

    // Disabling the button before any event runs keeps a second click from starting another
    // deletion while the notice or refusal is open.
    BtnSil->setEnabled(false);
    // The pop-up, the message and the callers' reloads run events, and a caller may free the
    // screen meanwhile: from here on only what is held locally is touched unless it still lives.
    const QPointer<TFrmSil> alive(this);
    // The Ui reference is taken now, so showing the notice or refusal never goes back through the
    // screen's members after it may be gone.
    Ui &ui = m_ctx.ui;
    if (result.done()) {
        ui.notify(title, lines[0], lines[1], lines[2], lines[3]);
        // After a group deletion the button is hidden and the values cleared, but only while the
        // screen still exists.
        if (alive && group) {
            BtnSil->hide();
            for (QLabel *value : D_)
                value->clear();
        }
    } else {
        // Nothing went: say so, and show the callers' lists as they are now.
        const Refusal why = refusal(result);
        ui.message(why.caption, why.text);
    }
    // refresh is a local copy of the hooks, so they can still run if the screen was freed; unset
    // hooks are skipped.
    for (const auto &hook : refresh) {
        if (hook)
            hook();
    }
    // The screen closes itself after a refusal as well as after a deletion, and only if it still
    // exists.
    if (alive)
        close();
}
