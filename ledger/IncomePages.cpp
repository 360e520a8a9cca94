/*
 * Builds the two tabs of the income screen as Qt widgets backed by IncomeStore. The member
 * payments tab reads accounts into a row model. Clicking a row copies that account into m_selected
 * and the read-only fields, splits its balance into normal debt and late charges, and fills two
 * three-month movement grids. Saving a payment checks the form, builds an IncomeStore::Payment
 * with the period text kept in donem, reloads the list and runs afterPosting. The other income tab
 * records a categorised income and reloads its recent list in the same way. Each click handler
 * runs its work through runHandler, and shown() is called each time a tab comes on screen.
 */
#include "ledger/IncomePages.h"

#include "ledger/FrmBankaEkstre.h"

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
#include "ui/conventions/RowColourDelegate.h"
#include "db/Database.h"
#include "common/FrmGelirGiderTanimlama.h"
#include "ledger/ChargeRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// The account list's columns, as UYE_BORCODEME gives them.
enum AccountColumn { A_APARTID, A_BLOKID, A_BLOKADI, A_DAIREID, A_KAPINO, A_UYEID, A_ADISOYADI, A_UYEAKTIF, A_BORC,
                     A_ODEME, A_KALAN, AccountColumns };
// The three-month views' columns; the flat view adds the member's name.
enum MovementColumn { M_DURUM, M_TUR, M_ACIKLAMA, M_TARIH, M_TUTAR, M_DONEM, M_UYE };

// The movement state text: the colour delegate compares the M_DURUM column's text with these two
// strings to choose a row's flow.
const QString kDebtState = QStringLiteral("Borç");
const QString kPaymentState = QStringLiteral("Ödeme");
// How far back from today the movement views reach: the "three months" named in their captions.
constexpr int kViewDays = 90;

// "Mart 2026": the Turkish month name of the date and its year. Kept here until the
// charge screen's copy of this rule and this one are folded together.
QStandardItem *cell(const QVariant &value)
{
    // A read-only item holding the value in the display role. The model it is appended to takes
    // ownership of it.
    auto *item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);
    item->setEditable(false);
    return item;
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    // The date starts at today. Pages that reset it later set it again themselves.
    QDateEdit *date = dateField(parent, name);
    date->setDate(QDate::currentDate());
    return date;
}

// The hint serves as both placeholder and tooltip. Read-only edits show an account's details,
// which are filled only from the list.
QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &hint, bool readOnly = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    edit->setReadOnly(readOnly);
    return edit;
}

QLabel *amountLabel(QWidget *parent, const char *name)
{
    // Starts at the zero text that clearAccountFields also writes, right-aligned like the grid's
    // amount columns.
    auto *label = new QLabel(QStringLiteral("0,00"), parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

// Base widths, each widened by an equal share of the grid's width beyond `design` while the
// window is maximised. A short column still fits its text (a date in this font), up to half
// as wide again.
void setWidths(QTableView *grid, const QList<int> &widths, int design, bool widen)
{
    // Example: member grid base widths sum to 580 with design 627. A maximised viewport 927 wide
    // gives (927-627)/6 = 50 more per column. Integer division drops the remainder, and the
    // stretched last section takes up what is left.
    int share = 0;
    if (widen && !widths.isEmpty())
        share = std::max(0, grid->viewport()->width() - design) / int(widths.size());
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, std::max(widths[c] + share, std::min(static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c), widths[c] * 3 / 2)));
}

QTableView *makeGrid(QWidget *parent, const char *name)
{
    // Every grid on these pages is read-only, with fixed 22-pixel rows and the last column filling
    // the spare width.
    auto *grid = rowGrid(parent, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The page's window is maximised: the lists' columns share the spare width.
bool maximised(const QWidget *page) { return page->window()->windowState() & Qt::WindowMaximized; }

} // namespace


// The page splits into the account list on the left (stretch 2) and the account, the payment form
// and the movements on the right (stretch 3).
MemberPaymentsPage::MemberPaymentsPage(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    auto *page = this;
    setObjectName(QStringLiteral("TabUyeOdemeleri"));
    auto *row = new QHBoxLayout(page);

    // Left: the accounts.
    auto *left = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("Borcu Olan Üye Listesi   "), page);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    left->addWidget(Label1);
    auto *searchRow = new QHBoxLayout;
    E_ARA = lineEdit(page, "E_ARA", QStringLiteral("Aramak istediğiniz kelimeyi yazdıktan sonra ENTER'a basın"));
    searchRow->addWidget(E_ARA, 1);
    CheckTumUyeleriGetir = new QCheckBox(QStringLiteral("Tüm Üyeleri Getir  "), page);
    CheckTumUyeleriGetir->setObjectName(QStringLiteral("CheckTumUyeleriGetir"));
    searchRow->addWidget(CheckTumUyeleriGetir);
    left->addLayout(searchRow);
    DBGridTumUye = makeGrid(page, "DBGridTumUye");
    // Maps an Account to the AccountColumn order. A_APARTID comes from the session, not the
    // account. The active flag becomes 1 or 0 so the passive-row test can compare it with 0, and
    // money goes through moneyCell.
    m_accountModel = new AccountModel(AccountColumns, [this](const IncomeStore::Account &a, int column) -> QVariant {
        switch (column) {
        case A_APARTID: return m_ctx.session.pelkoranBilgi.APART_ID;
        case A_BLOKID: return a.blockId;
        case A_BLOKADI: return a.blockName;
        case A_DAIREID: return a.flatId;
        case A_KAPINO: return a.door;
        case A_UYEID: return a.memberId;
        case A_ADISOYADI: return a.name;
        case A_UYEAKTIF: return a.active ? 1 : 0;
        case A_BORC: return moneyCell(a.debt);
        case A_ODEME: return moneyCell(a.paid);
        case A_KALAN: return moneyCell(a.balance);
        }
        return QVariant();
    }, DBGridTumUye);
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
    // The column list below follows AccountColumn's eleven entries. Only Blok, K.No, the name and
    // the amount show, and the "Borcu" header sits on A_KALAN, the remaining balance, not on
    // A_BORC.
    const GridColumn hidden{QString(), -1, leftAligned, true, QString()};
    applyColumns(DBGridTumUye, m_accountModel,
                 {hidden, hidden, GridColumn{QStringLiteral("Blok"), 35, centre, false, QString()}, hidden,
                  GridColumn{QStringLiteral("K.No"), 35, centre, false, QString()}, hidden,
                  GridColumn{QStringLiteral("Üye Adı Soyadı"), 165, leftAligned, false, QString()}, hidden, hidden, hidden,
                  GridColumn{QStringLiteral("Borcu"), 75, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount}});
    // Owner accounts carry a long prefix before the name: the name takes the spare width.
    fitColumnsToWidth(DBGridTumUye, {0, 0, 35, 0, 35, 0, 165, 0, 0, 0, 75}, A_ADISOYADI);
    // Rows whose active column reads 0 are painted as passive (grey, as Label6 explains).
    auto *accountColours = new RowColourDelegate(DBGridTumUye);
    accountColours->setPassiveRow(
        [](const QModelIndex &index) { return index.siblingAtColumn(A_UYEAKTIF).data(Qt::EditRole).toInt() == 0; });
    DBGridTumUye->setItemDelegate(accountColours);
    DBGridTumUye->setMinimumWidth(430);
    left->addWidget(DBGridTumUye, 1);
    auto *Label6 = new QLabel(QStringLiteral("Ayrılış Yapıp (Ayrılan) borcu olan üyeler gri renkle gösterilmiştir."), page);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    left->addWidget(Label6);
    BtnBankaEkstre = new QPushButton(QStringLiteral("Banka Ekstresinden Ödeme Aktar..."), page);
    BtnBankaEkstre->setObjectName(QStringLiteral("BtnBankaEkstre"));
    BtnBankaEkstre->setAutoDefault(false);
    left->addWidget(BtnBankaEkstre);
    row->addLayout(left, 2);

    // Right: the account, the payment and the recent movements.
    auto *right = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    auto *member = new QGroupBox(QStringLiteral("Üyenin; "), page);
    member->setObjectName(QStringLiteral("GroupUye"));
    auto *memberForm = new QFormLayout(member);
    E_Blok = lineEdit(member, "E_Blok", QStringLiteral("Blok"), true);
    E_DaireNo = lineEdit(member, "E_DaireNo", QStringLiteral("Kapı No"), true);
    E_UyeID = lineEdit(member, "E_UyeID", QStringLiteral("Üye No"), true);
    memberForm->addRow(QStringLiteral("Blok"), E_Blok);
    memberForm->addRow(QStringLiteral("Kapı No"), E_DaireNo);
    memberForm->addRow(QStringLiteral("Üye No"), E_UyeID);
    E_UyeAdi = lineEdit(member, "E_UyeAdi", QStringLiteral("Sol listeden Üye Seçiniz."), true);
    memberForm->addRow(QStringLiteral("Adı Soyadı"), E_UyeAdi);
    LblTaksitHaricBorcu = amountLabel(member, "LblTaksitHaricBorcu");
    memberForm->addRow(QStringLiteral("Normal Borç"), LblTaksitHaricBorcu);
    LblTaksitBorcu = amountLabel(member, "LblTaksitBorcu");
    memberForm->addRow(QStringLiteral("Gecikme Tazminatı"), LblTaksitBorcu);
    LblToplamBorcu = amountLabel(member, "LblToplamBorcu");
    memberForm->addRow(QStringLiteral("Toplam Borç"), LblToplamBorcu);
    top->addWidget(member, 1);

    auto *payment = new QGroupBox(QStringLiteral("Ödemenin; "), page);
    payment->setObjectName(QStringLiteral("GroupOdeme"));
    auto *paymentForm = new QFormLayout(payment);
    DateUyeOdeme = dateEdit(payment, "DateUyeOdeme");
    enterMovesNext(DateUyeOdeme);
    paymentForm->addRow(QStringLiteral("Tarihi"), DateUyeOdeme);
    E_OdemeTutari = lineEdit(payment, "E_OdemeTutari", QStringLiteral("0,00 ₺"));
    E_OdemeTutari->setAlignment(Qt::AlignRight);
    AmountFilter::attach(E_OdemeTutari);
    paymentForm->addRow(QStringLiteral("Tutarı"), E_OdemeTutari);
    E_Aciklama = lineEdit(payment, "E_Aciklama", QStringLiteral("Varsa açıklama giriniz."));
    E_Aciklama->setMaxLength(500); // the description column's width
    enterMovesNext(E_Aciklama);
    paymentForm->addRow(QStringLiteral("Açıklama"), E_Aciklama);
    // Stays hidden until showBalance finds a negative normal debt, and clearAccountFields hides it
    // again.
    LblAlacak = new QLabel(payment);
    LblAlacak->setObjectName(QStringLiteral("LblAlacak"));
    LblAlacak->setStyleSheet(QStringLiteral("color: #c62828; font-weight: bold;"));
    LblAlacak->hide();
    paymentForm->addRow(LblAlacak);
    BtnOdemeKaydet = new QPushButton(QStringLiteral("Ödemeyi Kaydet"), payment);
    BtnOdemeKaydet->setObjectName(QStringLiteral("BtnOdemeKaydet"));
    paymentForm->addRow(BtnOdemeKaydet);
    top->addWidget(payment, 1);
    right->addLayout(top);

    // The movements frame is hidden at the end of the constructor and on every list reload. It is
    // shown only from selectAccount, so it never shows movements of an account that is no longer
    // chosen.
    PSonUcAy = new QFrame(page);
    PSonUcAy->setObjectName(QStringLiteral("PSonUcAy"));
    auto *recent = new QVBoxLayout(PSonUcAy);
    recent->setContentsMargins(0, 0, 0, 0);
    PageSonUcAy = new QTabWidget(PSonUcAy);
    PageSonUcAy->setObjectName(QStringLiteral("PageSonUcAy"));
    PageSonUcAy->setDocumentMode(true);
    // Builds one movement tab and hands its grid, model and colour delegate back through the
    // out-parameters into the page's members. The model and delegate are parented to the grid.
    auto makeView = [this](const char *pageName, const QString &note, const char *gridName, QTableView **grid,
                           QStandardItemModel **model, RowColourDelegate **colours, int columns) {
        auto *tab = new QWidget;
        tab->setObjectName(QLatin1String(pageName));
        auto *v = new QVBoxLayout(tab);
        v->addWidget(new QLabel(note, tab));
        *grid = makeGrid(tab, gridName);
        *model = new QStandardItemModel(0, columns, *grid);
        *colours = new RowColourDelegate(*grid);
        (*colours)->setFlowOfRow([](const QModelIndex &index) {
            // Reads the state column of the painted row: a payment flows in, a debt flows out, and
            // any other text stays uncoloured.
            const QString state = index.siblingAtColumn(M_DURUM).data(Qt::EditRole).toString();
            if (state == kPaymentState)
                return RowColourDelegate::Flow::In;
            if (state == kDebtState)
                return RowColourDelegate::Flow::Out;
            return RowColourDelegate::Flow::Neither;
        });
        // Read at every paint, so a settings change shows at once.
        (*colours)->setColourTextSource([this] { return m_ctx.session.pelkoranBilgi.APART_GELIRRENK; },
                                        [this] { return m_ctx.session.pelkoranBilgi.APART_GIDERRENK; });
        (*grid)->setItemDelegate(*colours);
        v->addWidget(*grid, 1);
        return tab;
    };
    // M_UYE columns (six) for the member view; the flat view below takes one more for the member's
    // name.
    TabUye = makeView("TabUye", QStringLiteral("Üyenin son 3 ay içerisindeki Gelir/Gider Hareketleri"), "DBGridUyeUcAy",
                      &DBGridUyeUcAy, &m_memberModel, &m_memberColours, M_UYE);
    TabDaire = makeView("TabDaire", QStringLiteral("Dairenin son 3 ay içerisindeki Gelir/Gider Hareketleri"),
                        "DBGridDaireUcAy", &DBGridDaireUcAy, &m_flatModel, &m_flatColours, M_UYE + 1);
    PageSonUcAy->addTab(TabUye, QStringLiteral("Üyenin Son 3 Ay Hareketleri İçin Tıklayınız"));
    PageSonUcAy->addTab(TabDaire, QStringLiteral("Dairenin Son 3 Ay Hareketleri İçin Tıklayınız"));
    recent->addWidget(PageSonUcAy, 1);
    CheckRenkli = new QCheckBox(QStringLiteral("Renkli Göster (Yeşil : Üye Ödemesi, Kırmızı : Borçlandırma)"), PSonUcAy);
    CheckRenkli->setObjectName(QStringLiteral("CheckRenkli"));
    // Colouring starts on, and BtnSonUcAyClick passes the box's state to both delegates.
    CheckRenkli->setChecked(true);
    recent->addWidget(CheckRenkli);
    right->addWidget(PSonUcAy, 1);
    right->addStretch(0);
    row->addLayout(right, 3);

    // Every keystroke reloads the list, and each reload also empties the chosen account and the
    // typed amount. Enter reloads once more and moves focus to the list.
    connect(E_ARA, &QLineEdit::textChanged, this, &MemberPaymentsPage::BtnUyeListeClick);
    enterRuns(E_ARA, [this] {
        BtnUyeListeClick();
        DBGridTumUye->setFocus();
    });
    // clicked, not toggled, so only a user's click switches the caption and reloads.
    connect(CheckTumUyeleriGetir, &QCheckBox::clicked, this, [this] {
        Label1->setText(CheckTumUyeleriGetir->isChecked() ? QStringLiteral("Tüm Üye Listesi   ")
                                                          : QStringLiteral("Borcu Olan Üye Listesi   "));
        BtnUyeListeClick();
    });
    // Only a mouse click selects an account. Moving the current row by keyboard or by searchColumn
    // leaves the form as it is.
    connect(DBGridTumUye, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            runHandler(m_ctx.ui, [&] { selectAccount(index.row()); });
    });
    DBGridTumUye->horizontalHeader()->setSectionsClickable(true);
    // A header click asks for a value to look for in that column instead of sorting.
    connect(DBGridTumUye->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { searchColumn(c); });
    // The colour box reruns the whole movement load, refetching both grids, not only a repaint.
    connect(CheckRenkli, &QCheckBox::clicked, this, &MemberPaymentsPage::BtnSonUcAyClick);
    // Keeps the period text in step with the payment date whenever the date changes.
    connect(DateUyeOdeme, &QDateEdit::dateChanged, this, [this](const QDate &d) { donem = ChargeRules::periodText(d); });
    connect(BtnOdemeKaydet, &QPushButton::clicked, this, &MemberPaymentsPage::BtnOdemeKaydetClick);
    connect(BtnBankaEkstre, &QPushButton::clicked, this, &MemberPaymentsPage::BtnBankaEkstreClick);
    PSonUcAy->hide();
}

void MemberPaymentsPage::shown()
{
    // The charge screen's basket is emptied whenever payments are taken, before the list
    // is read: it leaves out accounts in the basket.
    IncomeStore::emptyBasket(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    BtnUyeListeClick();
    // Set here as well as by dateChanged, because BtnUyeListeClick may set the date it already
    // holds, which emits no change.
    donem = ChargeRules::periodText(DateUyeOdeme->date());
    PSonUcAy->hide();
}

void MemberPaymentsPage::BtnUyeListeClick()
{
    runHandler(m_ctx.ui, [this] {
        // The form is emptied before the list is read: a list that fails to load must not
        // leave an account chosen and an amount typed, ready to be paid a second time.
        DateUyeOdeme->setDate(QDate::currentDate());
        clearAccountFields();
        E_OdemeTutari->clear();
        E_Aciklama->clear();
        PSonUcAy->hide();
        // selectAccount reads m_accounts by the grid's row number, so the model's rows must stay
        // in this list's order.
        m_accounts = IncomeStore::accounts(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                           CheckTumUyeleriGetir->isChecked(), E_ARA->text());
        m_accountModel->setRows(m_accounts);
    });
}

void MemberPaymentsPage::clearAccountFields()
{
    // Dropping the selection first makes showBalance show zeros and recordPayment refuse until a
    // row is clicked again.
    m_selected.reset();
    E_UyeID->clear();
    E_UyeAdi->clear();
    E_Blok->clear();
    E_DaireNo->clear();
    const QString zero = formatAmount(Money());
    LblTaksitHaricBorcu->setText(zero);
    LblTaksitBorcu->setText(zero);
    LblToplamBorcu->setText(zero);
    LblAlacak->hide();
}

void MemberPaymentsPage::selectAccount(int row)
{
    // A row outside the kept list is ignored and the form keeps its previous contents.
    if (row < 0 || row >= m_accounts.size())
        return;
    // A copy: the balance shown and checked at payment is the one read when the list was last
    // loaded.
    m_selected = m_accounts[row];
    PSonUcAy->show();
    E_DaireNo->setText(m_selected->door);
    E_Blok->setText(m_selected->blockName);
    E_UyeID->setText(QString::number(m_selected->memberId));
    E_UyeAdi->setText(m_selected->name);
    // The balance labels are filled first, then the movements, which read the block, door and
    // member fields just set.
    showBalance();
    BtnSonUcAyClick();
}

void MemberPaymentsPage::showBalance()
{
    // The store splits the balance into late charges and the rest. Example: balance 1500 with 200
    // late gives normal 1300. Balance 100 with 300 late gives normal -200, so the credit label
    // shows.
    const Money balance = m_selected ? m_selected->balance : Money();
    const Money late = m_selected ? IncomeStore::lateChargesOwed(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                                                 m_selected->flatId, m_selected->memberId, balance)
                                  : Money();
    const Money normal = balance - late;
    LblTaksitBorcu->setText(formatAmount(late));
    LblTaksitHaricBorcu->setText(formatAmount(normal));
    LblToplamBorcu->setText(formatAmount(balance));
    LblAlacak->setVisible(normal < Money());
    if (normal < Money())
        LblAlacak->setText(QStringLiteral("Üye ") + LblTaksitHaricBorcu->text() + QStringLiteral(" TL alacaklı"));
}

// Refills both movement grids for the chosen account and does nothing while no account is chosen.
void MemberPaymentsPage::BtnSonUcAyClick()
{
    runHandler(m_ctx.ui, [this] {
        if (!m_selected)
            return;
        const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
        const QDate since = QDate::currentDate().addDays(-kViewDays);
        const bool colouring = CheckRenkli->isChecked();
        m_memberColours->setColouring(colouring);
        m_flatColours->setColouring(colouring);

        // Empties the model, then appends one row per movement in M_DURUM..M_DONEM order.
        // withMember adds the member's name as the seventh cell.
        auto fill = [](QStandardItemModel *model, const QList<IncomeStore::Movement> &rows, bool withMember) {
            model->removeRows(0, model->rowCount());
            for (const IncomeStore::Movement &m : rows) {
                QList<QStandardItem *> cells{cell(m.state), cell(m.kind), cell(m.description), cell(m.date),
                                             cell(moneyCell(m.amount)), cell(m.period)};
                if (withMember)
                    cells << cell(m.memberName);
                model->appendRow(cells);
            }
        };
        const Qt::Alignment leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
        // Six headers for the member grid. The flat grid's seventh is appended only after the
        // member grid has used this list.
        QList<GridColumn> columns{GridColumn{QStringLiteral("Durum"), -1, leftAligned, false, QString()},
                                  GridColumn{QStringLiteral("Tür"), -1, leftAligned, false, QString()},
                                  GridColumn{QStringLiteral("Açıklama"), -1, leftAligned, false, QString()},
                                  GridColumn{QStringLiteral("Tarih"), -1, leftAligned, false, QString()},
                                  GridColumn{QStringLiteral("Tutar"), -1, Qt::AlignRight | Qt::AlignVCenter, false,
                                             DisplayFormat::Amount},
                                  GridColumn{QStringLiteral("Dönem"), -1, leftAligned, false, QString()}};

        const QString flatCaption =
            E_Blok->text() + QStringLiteral(" Blok ") + E_DaireNo->text() + QStringLiteral(" Nolu Dairenin Son 3 Ayın Hareketleri");
        const int memberPage = PageSonUcAy->indexOf(TabUye), flatPage = PageSonUcAy->indexOf(TabDaire);
        // An account with no member shows "0" in the member field. Its member tab is hidden and
        // emptied, and the flat tab is shown instead.
        const bool member = !E_UyeID->text().isEmpty() && E_UyeID->text() != QLatin1String("0");
        if (member) {
            PageSonUcAy->setTabText(memberPage, E_UyeAdi->text() + QStringLiteral("  Son 3 Ayın Hareketleri"));
            PageSonUcAy->setTabVisible(memberPage, true);
            fill(m_memberModel, IncomeStore::memberMovements(m_ctx.db.handle(), apartId, m_selected->memberId, since), false);
            applyColumns(DBGridUyeUcAy, m_memberModel, columns);
        } else {
            PageSonUcAy->setTabText(memberPage, QStringLiteral(" "));
            PageSonUcAy->setTabVisible(memberPage, false);
            m_memberModel->removeRows(0, m_memberModel->rowCount());
        }
        PageSonUcAy->setTabText(flatPage, flatCaption);
        PageSonUcAy->setTabVisible(flatPage, true);
        // The member tab is preferred when there is one; otherwise the flat tab comes forward.
        PageSonUcAy->setCurrentIndex(member ? memberPage : flatPage);

        fill(m_flatModel, IncomeStore::flatMovements(m_ctx.db.handle(), apartId, m_selected->flatId, since), true);
        columns << GridColumn{QStringLiteral("Üye Adı Soyadı"), -1, leftAligned, false, QString()};
        applyColumns(DBGridDaireUcAy, m_flatModel, columns);
        // Widths are set after applyColumns, so they are not undone by it, and the viewports
        // repaint with the new colouring flag.
        applyMovementWidths();
        DBGridUyeUcAy->viewport()->update();
        DBGridDaireUcAy->viewport()->update();
    });
}

void MemberPaymentsPage::applyMovementWidths()
{
    const bool widen = maximised(this);
    // Base widths sum to 580 and 585 against the same design width of 627, so both grids widen by
    // their own equal shares.
    setWidths(DBGridUyeUcAy, {60, 100, 190, 75, 65, 90}, 627, widen);
    setWidths(DBGridDaireUcAy, {55, 80, 120, 75, 65, 90, 100}, 627, widen);
}

void MemberPaymentsPage::searchColumn(int column)
{
    runHandler(m_ctx.ui, [&] {
        // The prompt names the clicked column by its header text.
        const QString title = DBGridTumUye->model()->headerData(column, Qt::Horizontal).toString();
        const auto wanted = m_ctx.ui.inputBox(QStringLiteral("Değer Arama"), QStringLiteral("Arancak %1 değeri").arg(title));
        // A cancelled prompt searches nothing.
        if (!wanted)
            return;
        const QAbstractItemModel *model = DBGridTumUye->model();
        // Selects and scrolls to the first row whose text starts with the value, ignoring case. An
        // empty value matches the first row. No match leaves the list as it was.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, column);
            if (index.data().toString().startsWith(*wanted, Qt::CaseInsensitive)) {
                DBGridTumUye->setCurrentIndex(index);
                DBGridTumUye->scrollTo(index);
                return;
            }
        }
    });
}

void MemberPaymentsPage::BtnOdemeKaydetClick()
{
    runHandler(m_ctx.ui, [this] { recordPayment(); });
}

void MemberPaymentsPage::recordPayment()
{
    // Both the door text and the kept selection are checked before anything is read from
    // m_selected.
    if (E_DaireNo->text().isEmpty() || E_DaireNo->text() == QLatin1String("0") || !m_selected) {
        m_ctx.ui.message(QStringLiteral("Kayıt Seçilmemiş..."), QStringLiteral(" Sol listeden Kayıt Seçiniz."));
        return;
    }
    const Money amount = StrToNum(E_OdemeTutari->text());
    // A zero amount is refused, and focus goes back to the amount field.
    if (amount == Money()) {
        m_ctx.ui.message(QStringLiteral("Tutar Zorunludur..."), QStringLiteral(" Tutar Boş Bırakılamaz."));
        E_OdemeTutari->setFocus();
        return;
    }
    // The balance itself, not its text: a credit balance reads negative.
    const Money total = m_selected->balance;
    // Example: balance 500 and a payment of 700 asks first. With a credit balance of -50, any
    // positive payment asks. Declining keeps the form so the amount can be changed.
    if (amount > total
        && !m_ctx.ui.question(QStringLiteral("Üye alacağa geçecek..."),
                              QStringLiteral(" Fazla ödeme giriyorsunuz. Üyenin Borcu: ") + LblToplamBorcu->text()
                                  + QStringLiteral(" TL. Devam etmek istiyormusunuz?"))) {
        E_OdemeTutari->setFocus();
        return;
    }

    // The period comes from donem, which tracks the date field, and the user from the session's
    // login.
    IncomeStore::Payment p;
    p.apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    p.memberId = m_selected->memberId;
    p.flatId = m_selected->flatId;
    p.amount = amount;
    p.description = E_Aciklama->text();
    p.date = DateUyeOdeme->date();
    p.period = donem;
    p.userId = m_ctx.session.girisBilgileri.USERID;
    IncomeStore::recordPayment(m_ctx.db.handle(), p);

    // The message repeats the amount as typed, not as parsed.
    m_ctx.ui.notify(QStringLiteral("Ödeme Başarılı "), QString(), formatDate(p.date) + QStringLiteral(" Tarihli "),
                    E_UyeAdi->text() + QStringLiteral(" Üyeye ") + E_OdemeTutari->text() + QStringLiteral(" TL Tutarında"),
                    QStringLiteral("Ödemesi Eklendi"));
    // The reload clears the form and hides the movements before the main window is told through
    // afterPosting.
    BtnUyeListeClick();
    if (afterPosting)
        afterPosting();
}

void MemberPaymentsPage::BtnBankaEkstreClick()
{
    runHandler(m_ctx.ui, [this] {
        // The dialog gets the same afterPosting callback, so its imports notify the main window.
        // It is deleted after the modal returns and before the list is reloaded.
        std::unique_ptr<TFrmBankaEkstre> bank(new TFrmBankaEkstre(m_ctx, this));
        bank->refreshDashboard = afterPosting;
        m_ctx.showModal(bank.get());
        bank.reset();
        BtnUyeListeClick();
    });
}

// One form (kind, date, amount, note) over a grid of the last three months' other income.
OtherIncomePage::OtherIncomePage(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    auto *page = this;
    setObjectName(QStringLiteral("TabDigerGelirler"));
    auto *v = new QVBoxLayout(page);
    auto *note = new QLabel(QStringLiteral("Üye ödemeleri dışında kasaya giren gelirleri (hurda satışı, ortak alan kirası"
                                           " gibi) buradan kaydedebilirsiniz."),
                            page);
    note->setObjectName(QStringLiteral("LblGelirAciklama"));
    note->setWordWrap(true);
    v->addWidget(note);

    auto *group = new QGroupBox(QStringLiteral("Gelirin; "), page);
    group->setObjectName(QStringLiteral("GroupGelir"));
    auto *form = new QFormLayout(group);
    auto *kindRow = new QHBoxLayout;
    ComboApartGelir = new QComboBox(group);
    ComboApartGelir->setObjectName(QStringLiteral("ComboApartGelir"));
    ComboApartGelir->setMinimumWidth(220);
    // The kind can only be picked from the list, so currentText is one of the loaded kinds or
    // empty.
    pickOnlyCombo(ComboApartGelir, true);
    kindRow->addWidget(ComboApartGelir);
    auto *Label17 = new ClickableLabel(group, [this] { Label17Click(); }, QStringLiteral("Gelir Türü Tanımlamak İçin Tıklayınız"));
    Label17->setObjectName(QStringLiteral("Label17"));
    styleAsLink(Label17, QStringLiteral("#1565c0"));
    kindRow->addWidget(Label17);
    kindRow->addStretch(1);
    form->addRow(QStringLiteral("Türü"), kindRow);
    DateApartOdeme = dateEdit(group, "DateApartOdeme");
    form->addRow(QStringLiteral("Tarihi"), DateApartOdeme);
    EApartOdemeTutar = lineEdit(group, "EApartOdemeTutar", QStringLiteral("0,00 ₺"));
    EApartOdemeTutar->setAlignment(Qt::AlignRight);
    EApartOdemeTutar->setMaximumWidth(160);
    AmountFilter::attach(EApartOdemeTutar);
    form->addRow(QStringLiteral("Tutarı"), EApartOdemeTutar);
    EApartAciklama = lineEdit(group, "EApartAciklama", QStringLiteral("Varsa gelirle ilgili açıklama giriniz..."));
    EApartAciklama->setMaxLength(500);
    form->addRow(QStringLiteral("Açıklama"), EApartAciklama);
    BtnGelirKaydet = new QPushButton(QStringLiteral("Ödemeyi Kaydet"), group);
    BtnGelirKaydet->setObjectName(QStringLiteral("BtnGelirKaydet"));
    form->addRow(QString(), BtnGelirKaydet);
    group->setMaximumWidth(640);
    v->addWidget(group);

    auto *listTitle = new QLabel(QStringLiteral("Son 3 Ay içerisinde Girilen Diğer Gelirler"), page);
    listTitle->setObjectName(QStringLiteral("LblSon3AyGelirler"));
    v->addWidget(listTitle);
    DBSon3AyGelirler = makeGrid(page, "DBSon3AyGelirler");
    // Four columns: date, kind, amount and note, matching the cells BtnSon6ayClick appends.
    m_incomeModel = new QStandardItemModel(0, 4, DBSon3AyGelirler);
    const Qt::Alignment leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
    applyColumns(DBSon3AyGelirler, m_incomeModel,
                 {GridColumn{QStringLiteral("Tarih"), 95, leftAligned, false, QString()},
                  GridColumn{QStringLiteral("Gelir Adı"), 190, leftAligned, false, QString()},
                  GridColumn{QStringLiteral("Tutar"), 95, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount},
                  GridColumn{QStringLiteral("Açıklama "), 525, leftAligned, false, QString()}});
    v->addWidget(DBSon3AyGelirler, 1);

    connect(BtnGelirKaydet, &QPushButton::clicked, this, &OtherIncomePage::BtnGelirKaydetClick);
}

// The order matters: the kinds are loaded before the index is cleared, because loading makes the
// first kind current.
void OtherIncomePage::shown()
{
    DateApartOdeme->setDate(QDate::currentDate());
    BTNCOMBOGUNCELLEClick();
    BtnSon6ayClick();
    ComboApartGelir->setCurrentIndex(-1);
}

void OtherIncomePage::applyIncomeWidths()
{
    // Base widths sum to 905 against a design width of 986.
    setWidths(DBSon3AyGelirler, {95, 190, 95, 525}, 986, maximised(this));
}

void OtherIncomePage::BtnGelirKaydetClick()
{
    runHandler(m_ctx.ui, [this] { recordIncome(); });
}

void OtherIncomePage::recordIncome()
{
    // With the index at -1 the text is empty, so a kind must be picked after each save or reload.
    if (ComboApartGelir->currentText().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Hata: 36"), QStringLiteral("Gelir Türü Seçiniz. "));
        ComboApartGelir->setFocus();
        return;
    }
    const Money amount = StrToNum(EApartOdemeTutar->text());
    if (amount == Money()) {
        m_ctx.ui.message(QStringLiteral("Hata: 37"), QStringLiteral("Gelir tutarını giriniz. "));
        EApartOdemeTutar->setFocus();
        return;
    }
    IncomeStore::Income in;
    in.apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    in.category = ComboApartGelir->currentText();
    in.amount = amount;
    in.description = EApartAciklama->text();
    in.date = DateApartOdeme->date();
    in.userId = m_ctx.session.girisBilgileri.USERID;
    // The store refuses a kind it cannot find. The form keeps its values so the user can pick
    // again.
    if (!IncomeStore::recordIncome(m_ctx.db.handle(), in)) {
        m_ctx.ui.message(QStringLiteral("Hata: 39"), QStringLiteral("Hatalı Gelir Türü Yada Gelir Türü Bulunamadı."));
        return;
    }
    m_ctx.ui.notify(QStringLiteral("Gelir Başarılı "), EApartOdemeTutar->text() + QStringLiteral("TL tutarında"), in.category,
                    QStringLiteral("Gelir Olarak Eklendi."), QString());
    // Cleared only after a successful save; the date is kept for the next entry.
    ComboApartGelir->setCurrentIndex(-1);
    EApartOdemeTutar->clear();
    EApartAciklama->clear();
    BtnSon6ayClick();
    if (afterPosting)
        afterPosting();
}

void OtherIncomePage::BTNCOMBOGUNCELLEClick()
{
    runHandler(m_ctx.ui, [this] {
        ComboApartGelir->clear();
        // Adding items to the empty combo makes the first kind current. Callers set the index back
        // to -1 afterwards.
        ComboApartGelir->addItems(IncomeStore::incomeCategories(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID));
    });
}

void OtherIncomePage::BtnSon6ayClick()
{
    runHandler(m_ctx.ui, [this] {
        m_incomeModel->removeRows(0, m_incomeModel->rowCount());
        // Replaces the grid's rows with the store's recent income, then refits widths to the
        // window state.
        for (const IncomeStore::RecentIncome &r :
             IncomeStore::recentIncome(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID))
            m_incomeModel->appendRow(
                {cell(r.date), cell(r.category), cell(moneyCell(r.amount)), cell(r.description)});
        applyIncomeWidths();
    });
}

void OtherIncomePage::Label17Click()
{
    runHandler(m_ctx.ui, [this] {
        // The definitions dialog is owned here and destroyed when the lambda ends.
        std::unique_ptr<TFrmGelirGiderTanimlama> items(new TFrmGelirGiderTanimlama(m_ctx, ItemKind::Income, this));
        m_ctx.showModal(items.get());
    });
    // Runs outside the handler, so the kinds are reloaded and the choice cleared even if the
    // dialog step failed.
    BTNCOMBOGUNCELLEClick();
    ComboApartGelir->setCurrentIndex(-1);
}

