/*
 * Computes late charges for the date in the date field, lists them with a check box each, and
 * posts the checked ones as debts. The first show reads the building's settings into m_settings
 * and describes the rate. Hesapla asks LateChargeStore::compute for a preview, keeps it in
 * m_preview and fills the model with every box checked. Each box change re-totals through
 * dataChanged. The post button sends that same preview with the checked accounts' keys to
 * LateChargeStore::post. Changing the date, a stale result or a finished posting empties the rows,
 * so a posting always needs a fresh computation.
 */
#include "ledger/FrmGecikmeTazminati.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/DateField.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/RowTableModel.h"
#include "db/Database.h"
#include "ledger/LateChargeRules.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Dahil is the check column and has no text; the order here must match the seven entries given to
// applyColumns and fitColumnsToWidth in the constructor.
enum Column { Dahil, Blok, KapiNo, Adi, Borc, Gun, Tazminat, ColumnCount };

using Account = LateChargeStore::Account;

// Cell text for one account, used by RowTableModel for every column except the check box.
QVariant cellOf(const Account &a, int column)
{
    switch (column) {
    case Blok: return a.block;
    case KapiNo: return a.door;
    // An account whose memberId is 0 gets the "(Mülkiyet Sahibi)" suffix after its name; any other
    // memberId shows the name alone.
    case Adi: return a.memberId == 0 ? a.name + QStringLiteral(" (Mülkiyet Sahibi)") : a.name;
    case Borc: return moneyCell(a.overdue);
    case Gun: return a.days;
    case Tazminat: return moneyCell(a.charge);
    }
    // Dahil and any column outside the switch get an empty value, so the check column shows only
    // its box.
    return QVariant();
}

} // namespace

// The accounts with a box each: a cleared box leaves the account out of the posting.
class LateChargeModel : public RowTableModel<Account> {
public:
    explicit LateChargeModel(QObject *parent) : RowTableModel<Account>(ColumnCount, cellOf, parent) {}

    // The check state comes from m_included, which runs parallel to the rows by index; all other
    // roles and columns go to the base model.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role == Qt::CheckStateRole && index.isValid() && index.column() == Dahil)
            return m_included.at(index.row()) ? Qt::Checked : Qt::Unchecked;
        return RowTableModel<Account>::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags f = RowTableModel<Account>::flags(index);
        // Only the Dahil column is user-checkable; every other cell keeps the base flags.
        return index.isValid() && index.column() == Dahil ? f | Qt::ItemIsUserCheckable : f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        // Anything but a check-state change on the Dahil column is refused with false, so no other
        // cell can be edited.
        if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Dahil)
            return false;
        // Only Qt::Checked counts as included; any other state value leaves the account out.
        m_included[index.row()] = value.toInt() == Qt::Checked;
        // The screen listens for this signal to redraw the total, so a toggle updates LblToplam at
        // once.
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    void setAccounts(const QList<Account> &accounts)
    {
        // m_included is sized before setRows because data() reads it by row index for every new
        // row. Every account starts included, so earlier unchecks are lost on each computation.
        m_included = QList<bool>(accounts.size(), true);
        setRows(accounts);
    }

    // Keys of the included rows in row order, as (flatId, memberId) pairs, for
    // LateChargeStore::post.
    QList<LateChargeStore::AccountKey> chosen() const
    {
        QList<LateChargeStore::AccountKey> keys;
        for (int i = 0; i < rowCount(); ++i)
            if (m_included[i])
                keys.append({row(i).flatId, row(i).memberId});
        return keys;
    }

    // Sums the charge of the included rows and writes their number to *count, which must not be
    // null. With charges 10, 20 and 5 and the middle one unchecked, this returns 15 and sets count
    // to 2.
    Money chosenTotal(int *count) const
    {
        Money total;
        *count = 0;
        for (int i = 0; i < rowCount(); ++i)
            if (m_included[i]) {
                total += row(i).charge;
                ++*count;
            }
        return total;
    }

private:
    QList<bool> m_included;
};

// Lays out, top to bottom: the rate label, the date with Hesapla, the grid, the total with the
// post button, and the fixed note.
TFrmGecikmeTazminati::TFrmGecikmeTazminati(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmGecikmeTazminati"));
    setWindowTitle(QStringLiteral("Gecikme Tazminatı Hesapla"));
    resize(900, 600);

    auto *layout = new QVBoxLayout(this);
    LblOran = new QLabel(this);
    LblOran->setObjectName(QStringLiteral("LblOran"));
    LblOran->setWordWrap(true);
    layout->addWidget(LblOran);

    auto *top = new QHBoxLayout;
    auto *lblTarih = new QLabel(QStringLiteral("Hesap Tarihi:"), this);
    lblTarih->setObjectName(QStringLiteral("LblHesapTarihi"));
    top->addWidget(lblTarih);
    DateHesap = dateField(this, "DateHesap");
    // The date starts at today; nothing is computed until Hesapla is pressed.
    DateHesap->setDate(QDate::currentDate());
    top->addWidget(DateHesap);
    BtnHesapla = new QPushButton(QStringLiteral("Hesapla"), this);
    BtnHesapla->setObjectName(QStringLiteral("BtnHesapla"));
    top->addWidget(BtnHesapla);
    top->addStretch(1);
    layout->addLayout(top);

    GridGecikme = rowGrid(this, "GridGecikme");
    GridGecikme->verticalHeader()->setDefaultSectionSize(22);
    m_model = new LateChargeModel(GridGecikme);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    applyColumns(GridGecikme, m_model,
                 {{QStringLiteral("Dahil"), 50, centre, false, QString()},
                  {QStringLiteral("Blok"), 60, centre, false, QString()},
                  {QStringLiteral("No"), 50, centre, false, QString()},
                  {QStringLiteral("Adı Soyadı"), 260, left, false, QString()},
                  {QStringLiteral("Gecikmiş Borç"), 120, right, false, DisplayFormat::Amount},
                  {QStringLiteral("Gün"), 60, right, false, QString()},
                  {QStringLiteral("Tazminat"), 110, right, false, DisplayFormat::Amount}});
    fitColumnsToWidth(GridGecikme, {50, 60, 50, 260, 120, 60, 110}, Adi);
    layout->addWidget(GridGecikme, 1);

    auto *bottom = new QHBoxLayout;
    LblToplam = new QLabel(this);
    LblToplam->setObjectName(QStringLiteral("LblToplam"));
    QFont bold = LblToplam->font();
    bold.setBold(true);
    LblToplam->setFont(bold);
    bottom->addWidget(LblToplam, 1);
    BtnTazminatIsle = new QPushButton(QStringLiteral("Seçili Tazminatları Borç Olarak İşle"), this);
    BtnTazminatIsle->setObjectName(QStringLiteral("BtnTazminatIsle"));
    BtnTazminatIsle->setMinimumHeight(34);
    bottom->addWidget(BtnTazminatIsle);
    layout->addLayout(bottom);

    auto *note = new QLabel(QStringLiteral("* Kat Mülkiyeti Kanunu md. 20: ödenmeyen borç için son ödeme tarihinden sonraki her gün"
                                           " için aylık oranın otuzda biri (en çok aylık %5) işlenir; ödemeler en eski borçtan"
                                           " düşülür, tazminata tazminat işlenmez. Aynı günler ikinci kez işlenmez."),
                            this);
    note->setObjectName(QStringLiteral("LblAciklama"));
    note->setWordWrap(true);
    layout->addWidget(note);

    // Enter walks the date, the computing, the accounts (Space leaves one out) and the posting.
    for (QPushButton *b : {BtnHesapla, BtnTazminatIsle}) {
        b->setAutoDefault(false);
        enterPresses(b);
    }
    enterMovesNext(DateHesap);
    enterMovesNext(GridGecikme);
    // With no rows yet, the total reads zero for zero accounts.
    showTotal();

    connect(BtnHesapla, &QPushButton::clicked, this, &TFrmGecikmeTazminati::BtnHesaplaClick);
    connect(BtnTazminatIsle, &QPushButton::clicked, this, &TFrmGecikmeTazminati::BtnTazminatIsleClick);
    // A new date throws away the preview and its rows, so charges computed for another day cannot
    // be posted under the date now on show.
    connect(DateHesap, &QDateEdit::dateChanged, this, [this] {
        m_preview = {};
        m_model->clear();
        showTotal();
    });
    // The model emits dataChanged only for box toggles, so the explicit showTotal calls after
    // setAccounts and clear are still needed.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { showTotal(); });
}

void TFrmGecikmeTazminati::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    // The settings and the rate text are read on the first show only; the post button reads the
    // settings again for itself.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    runHandler(m_ctx.ui, [this] {
        m_settings = LateChargeStore::settings(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
        // When the stored rate is above what appliedRate allows, the label gives both numbers and
        // kLegalCapPercent.
        const int applied = LateChargeRules::appliedRate(m_settings.storedRate);
        QString text = m_settings.enabled ? QStringLiteral("Sitenizde gecikme tazminatı uygulanıyor.")
                                          : QStringLiteral("Sitenizin ayarlarında gecikme tazminatı kapalı: hesaplayabilir,"
                                                           " ancak borç olarak işleyemezsiniz.");
        // Only %1 is replaced, so the first % stays as a literal sign: an applied rate of 5 reads
        // "Aylık oran: %5".
        text += QStringLiteral(" Aylık oran: %%1").arg(applied);
        if (m_settings.storedRate > applied)
            text += QStringLiteral(" (ayarlardaki %%1, kanuni sınır %%2)").arg(m_settings.storedRate).arg(LateChargeRules::kLegalCapPercent);
        LblOran->setText(text);
    });
}

// Rewrites the total label from the checked rows, for example "Toplam Tazminat: 15,00 ₺ (2 hesap)"
// in the format formatAmount gives.
void TFrmGecikmeTazminati::showTotal()
{
    int count = 0;
    const Money total = m_model->chosenTotal(&count);
    LblToplam->setText(QStringLiteral("Toplam Tazminat: %1 ₺ (%2 hesap)").arg(formatAmount(total)).arg(count));
}

void TFrmGecikmeTazminati::BtnHesaplaClick()
{
    runHandler(m_ctx.ui, [this] {
        // The preview is kept whole: posting sends it back, together with its asOf date, rather
        // than computing again.
        m_preview = LateChargeStore::compute(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, DateHesap->date());
        m_model->setAccounts(m_preview.accounts);
        showTotal();
        if (m_model->rowCount() == 0) {
            m_ctx.ui.message(QStringLiteral("Gecikme Tazminatı"),
                             QStringLiteral(" Bu tarih için işlenecek gecikme tazminatı yok."));
            return;
        }
        // On the first account's box, so that Space leaves it out and Enter goes on to the posting.
        GridGecikme->setCurrentIndex(GridGecikme->model()->index(0, Dahil));
        GridGecikme->setFocus();
    });
}

void TFrmGecikmeTazminati::BtnTazminatIsleClick()
{
    runHandler(m_ctx.ui, [this] {
        const QString caption = QStringLiteral("Gecikme Tazminatı");
        const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
        // The settings are read again here, so a switch-off made since the screen opened stops the
        // posting before any question is asked.
        m_settings = LateChargeStore::settings(m_ctx.db.handle(), apartId);
        if (!m_settings.enabled) {
            m_ctx.ui.message(caption, QStringLiteral(" Sitenizin ayarlarında gecikme tazminatı kapalı;"
                                                     " tazminat borç olarak işlenemez."));
            return;
        }
        int count = 0;
        const Money total = m_model->chosenTotal(&count);
        // A count of zero means either nothing was computed for this date or every box was
        // cleared.
        if (count == 0) {
            m_ctx.ui.message(caption, QStringLiteral(" Önce hesaplayıp işlenecek hesapları seçiniz."));
            return;
        }
        // A date change empties both the preview and the rows, so with at least one checked row
        // the preview's asOf is the date that was computed.
        const QDate day = m_preview.asOf;
        if (!m_ctx.ui.question(QStringLiteral("Gecikme Tazminatı İşlensin mi?."),
                               QStringLiteral("%1 Tarihine kadar %2 hesaba toplam %3 TL gecikme tazminatı borç olarak"
                                              " işlenecektir. Devam Etmek İstiyor musunuz?")
                                   .arg(formatDate(day))
                                   .arg(count)
                                   .arg(formatAmount(total))))
            return;
        const LateChargeStore::Posted posted =
            LateChargeStore::post(m_ctx.db.handle(), apartId, m_preview, m_model->chosen(), m_ctx.session.girisBilgileri.USERID);
        // The store can also refuse for switched-off charges. Here, as in the category clash
        // below, the rows stay so the user can try again.
        if (posted.chargesOff) {
            m_ctx.ui.message(caption, QStringLiteral(" Sitenizin ayarlarında gecikme tazminatı kapalı;"
                                                     " tazminat borç olarak işlenemez."));
            return;
        }
        // Stale means another late-charge posting landed after this preview. The rows are dropped
        // so only a recomputation can post.
        if (posted.stale) {
            m_ctx.ui.message(caption, QStringLiteral(" Hesaplamadan sonra başka bir gecikme tazminatı işlendi;"
                                                     " lütfen yeniden hesaplayınız."));
            m_model->clear();
            showTotal();
            return;
        }
        if (posted.categoryTaken) {
            m_ctx.ui.message(caption, QStringLiteral(" \"%1\" adı bir gelir veya gider kaleminde kullanılıyor;"
                                                     " kalemin adını değiştirip tekrar deneyiniz.")
                                          .arg(LateChargeRules::categoryName()));
            return;
        }
        // Zero posted rows gives no notice and no dashboard refresh, but the rows are still
        // cleared.
        if (posted.rows > 0) {
            m_ctx.ui.notify(QStringLiteral("Gecikme Tazminatı İşlendi"), QString(), formatDate(day) + QStringLiteral(" Tarihli "),
                            QStringLiteral("%1 Hesaba %2 TL").arg(posted.rows).arg(formatAmount(posted.total)),
                            QStringLiteral("Borç Eklendi"));
            if (refreshDashboard)
                refreshDashboard();
        }
        // Clearing after a posting keeps the same preview from being posted a second time.
        m_model->clear();
        showTotal();
    });
}
