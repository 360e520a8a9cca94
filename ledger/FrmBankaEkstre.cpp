/*
 * Turns a bank statement file into incoming payments and outgoing expenses through three user
 * steps. openFile reads the rows into m_rows and offers their header-like texts in the column
 * combos; it then either applies the bank's saved mapping and matches at once, or guesses the
 * columns for the manager to check. BtnEslestirClick parses the rows, saves the mapping, drops
 * lines posted before and fills m_credits, m_debits and m_accounts. The two StatementLineModels
 * hold only indexes into those lists, so check boxes and ComboHesap edit them in place.
 * BtnAktarClick posts the chosen lines and then matches again.
 */
#include "ledger/FrmBankaEkstre.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/RowTableModel.h"
#include "db/Database.h"
#include "ledger/BankImportStore.h"
#include "ledger/ExpenseStore.h"
#include "ledger/StatementFile.h"
#include "ledger/StatementMatch.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Always the first item, index 0, of every column combo; chosenColumns reads index 0 as no column,
// so this text is never taken as a header name.
const QString kNone = QStringLiteral("(yok)");
// Shown in the account column of an unmatched credit, and used as ComboHesap's first item with
// data -1, the value Credit::account holds when no account is matched.
const QString kNoAccount = QStringLiteral("— Eşleştirilmedi —");

// The name an account is matched by: an owner account's list text carries a prefix.
QString matchName(const IncomeStore::Account &a)
{
    // Only an account with memberId 0 is cut, and only after its first " - ": "A - B" gives "B"
    // (dash at 1, mid(4)). A member's name is used whole, as is a name without the separator.
    const qsizetype dash = a.name.indexOf(QStringLiteral(" - "));
    return a.memberId == 0 && dash >= 0 ? a.name.mid(dash + 3) : a.name;
}

QString accountText(const IncomeStore::Account &a)
{
    // Gives "block / door - name"; the same text fills the grid's account column and ComboHesap,
    // so a row and its combo item read alike.
    return QStringLiteral("%1 / %2 - %3").arg(a.blockName, a.door, a.name);
}

} // namespace

// Statement lines with a box each in the first column; the rows are indexes into the
// screen's own lists, so a changed match shows by repainting its row.
class StatementLineModel : public RowTableModel<int> {
public:
    // The check state is read and written through the screen's callbacks, so it lives in the
    // Credit or Debit entry, not in the model, and survives a repaint or a new row list.
    StatementLineModel(int columns, Cell cell, std::function<bool(int)> checked, std::function<void(int, bool)> setChecked,
                       QObject *parent)
        : RowTableModel<int>(columns, std::move(cell), parent), m_checked(std::move(checked)), m_setChecked(std::move(setChecked))
    {
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // Only column 0 answers the check-state role; the row's stored value is the index into the
        // screen's list.
        if (role == Qt::CheckStateRole && index.isValid() && index.column() == 0)
            return m_checked(row(index.row())) ? Qt::Checked : Qt::Unchecked;
        return RowTableModel<int>::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags f = RowTableModel<int>::flags(index);
        // Only column 0 is made user-checkable; the other columns keep the base flags.
        return index.isValid() && index.column() == 0 ? f | Qt::ItemIsUserCheckable : f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        // Anything but a check-box edit in column 0 is refused and changes nothing.
        if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
            return false;
        // The setter may store a different value from the click: the credit setter keeps an
        // unmatched line unchosen, and repainting then shows the stored state.
        m_setChecked(row(index.row()), value.toInt() == Qt::Checked);
        // Besides repainting, the dataChanged this emits is what the constructor connects to
        // showSummary, so the totals follow every tick.
        rowChanged(index.row());
        return true;
    }
    // The whole row is repainted, not just the box, because a new account also changes the account
    // and confidence columns.
    void rowChanged(int at) { Q_EMIT dataChanged(index(at, 0), index(at, columnCount() - 1)); }

private:
    std::function<bool(int)> m_checked;
    std::function<void(int, bool)> m_setChecked;
};

TFrmBankaEkstre::TFrmBankaEkstre(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmBankaEkstre"));
    setWindowTitle(QStringLiteral("Banka Ekstresinden Ödeme Aktar"));
    resize(1100, 660);
    auto *layout = new QVBoxLayout(this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Banka:"), this));
    ComboBanka = new QComboBox(this);
    ComboBanka->setObjectName(QStringLiteral("ComboBanka"));
    ComboBanka->setEditable(true);
    ComboBanka->setMinimumWidth(200);
    ComboBanka->setToolTip(QStringLiteral("Bankanın adını seçiniz ya da yazınız; sütun eşleştirmesi bankaya göre saklanır."));
    fileRow->addWidget(ComboBanka);
    BtnDosyaSec = new QPushButton(QStringLiteral("Ekstre Dosyası Seç..."), this);
    BtnDosyaSec->setObjectName(QStringLiteral("BtnDosyaSec"));
    fileRow->addWidget(BtnDosyaSec);
    LblDosya = new QLabel(QStringLiteral("CSV, Excel (.xls, .xlsx) ekstre dosyası seçiniz."), this);
    LblDosya->setObjectName(QStringLiteral("LblDosya"));
    fileRow->addWidget(LblDosya, 1);
    layout->addLayout(fileRow);

    auto *columns = new QGroupBox(QStringLiteral("Sütunlar (bu banka için bir kez eşleştirilir)"), this);
    columns->setObjectName(QStringLiteral("GroupSutunlar"));
    auto *grid = new QGridLayout(columns);
    // Every column combo is parented to the group box and starts empty; fillColumnChoices fills
    // them once a file is read.
    const auto combo = [columns](const char *name) {
        auto *c = new QComboBox(columns);
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(140);
        return c;
    };
    ComboTarih = combo("ComboTarih");
    ComboAciklama = combo("ComboAciklama");
    ComboTutar = combo("ComboTutar");
    ComboAlacak = combo("ComboAlacak");
    ComboBorc = combo("ComboBorc");
    ComboReferans = combo("ComboReferans");
    grid->addWidget(new QLabel(QStringLiteral("Tarih"), columns), 0, 0);
    grid->addWidget(ComboTarih, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Açıklama"), columns), 0, 2);
    grid->addWidget(ComboAciklama, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Referans"), columns), 0, 4);
    grid->addWidget(ComboReferans, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Tutar (+/-)"), columns), 1, 0);
    grid->addWidget(ComboTutar, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ya da Alacak"), columns), 1, 2);
    grid->addWidget(ComboAlacak, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ve Borç"), columns), 1, 4);
    grid->addWidget(ComboBorc, 1, 5);
    BtnEslestir = new QPushButton(QStringLiteral("Sütunları Kaydet ve Eşleştir"), columns);
    BtnEslestir->setObjectName(QStringLiteral("BtnEslestir"));
    // The match button spans both rows of column combos, and the empty column 7 takes the spare
    // width.
    grid->addWidget(BtnEslestir, 0, 6, 2, 1);
    grid->setColumnStretch(7, 1);
    layout->addWidget(columns);

    TabEkstre = new QTabWidget(this);
    TabEkstre->setObjectName(QStringLiteral("TabEkstre"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // A grid with a fixed row height of 22 for both tabs.
    const auto makeGrid = [](QWidget *page, const char *name) {
        auto *g = rowGrid(page, name);
        g->verticalHeader()->setDefaultSectionSize(22);
        return g;
    };

    auto *incoming = new QWidget;
    incoming->setObjectName(QStringLiteral("TabGelen"));
    auto *inLayout = new QVBoxLayout(incoming);
    GridGelen = makeGrid(incoming, "GridGelen");
    // Six columns: column 0 carries only the check box, so the cell function returns nothing for
    // it; the others read m_credits by the row's index. Confidence appears with a percent sign
    // before it, e.g. 87 gives "%87", and is blank for an unmatched line.
    m_creditModel = new StatementLineModel(
        6,
        [this](const int &i, int column) -> QVariant {
            const Credit &c = m_credits.at(i);
            switch (column) {
            case 1: return c.line.date;
            case 2: return c.line.description;
            case 3: return moneyCell(c.line.amount);
            case 4: return c.account >= 0 ? accountText(m_accounts.at(c.account)) : kNoAccount;
            case 5: return c.account >= 0 ? QStringLiteral("%%1").arg(c.confidence) : QString();
            }
            return QVariant();
        },
        [this](int i) { return m_credits.at(i).chosen; },
        [this](int i, bool on) { m_credits[i].chosen = on && m_credits[i].account >= 0; }, GridGelen);
    applyColumns(GridGelen, m_creditModel,
                 {{QStringLiteral("Aktar"), 50, centre, false, QString()},
                  {QStringLiteral("Tarih"), 85, centre, false, QString()},
                  {QStringLiteral("Açıklama"), 380, left, false, QString()},
                  {QStringLiteral("Tutar"), 95, right, false, DisplayFormat::Amount},
                  {QStringLiteral("Eşleşen Hesap"), 250, left, false, QString()},
                  {QStringLiteral("Güven"), 55, right, false, QString()}});
    fitColumnsToWidth(GridGelen, {50, 85, 380, 95, 250, 55}, 2);
    inLayout->addWidget(GridGelen, 1);
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(new QLabel(QStringLiteral("Seçili satırın hesabı:"), incoming));
    ComboHesap = new QComboBox(incoming);
    ComboHesap->setObjectName(QStringLiteral("ComboHesap"));
    ComboHesap->setMinimumWidth(380);
    accountRow->addWidget(ComboHesap);
    accountRow->addStretch(1);
    inLayout->addLayout(accountRow);
    TabEkstre->addTab(incoming, QStringLiteral("Gelen Ödemeler"));

    auto *outgoing = new QWidget;
    outgoing->setObjectName(QStringLiteral("TabGiden"));
    auto *outLayout = new QVBoxLayout(outgoing);
    GridGiden = makeGrid(outgoing, "GridGiden");
    // Four columns with no account. The amount is shown negated, as showSummary totals it, so a
    // line stored as -250 shows 250.
    m_debitModel = new StatementLineModel(
        4,
        [this](const int &i, int column) -> QVariant {
            const Debit &d = m_debits.at(i);
            switch (column) {
            case 1: return d.line.date;
            case 2: return d.line.description;
            case 3: return moneyCell(-d.line.amount);
            }
            return QVariant();
        },
        [this](int i) { return m_debits.at(i).chosen; }, [this](int i, bool on) { m_debits[i].chosen = on; }, GridGiden);
    applyColumns(GridGiden, m_debitModel,
                 {{QStringLiteral("Aktar"), 50, centre, false, QString()},
                  {QStringLiteral("Tarih"), 85, centre, false, QString()},
                  {QStringLiteral("Açıklama"), 480, left, false, QString()},
                  {QStringLiteral("Tutar"), 95, right, false, DisplayFormat::Amount}});
    fitColumnsToWidth(GridGiden, {50, 85, 480, 95}, 2);
    outLayout->addWidget(GridGiden, 1);
    auto *itemRow = new QHBoxLayout;
    itemRow->addWidget(new QLabel(QStringLiteral("İşaretli giderlerin kalemi:"), outgoing));
    ComboGiderKalemi = new QComboBox(outgoing);
    ComboGiderKalemi->setObjectName(QStringLiteral("ComboGiderKalemi"));
    ComboGiderKalemi->setMinimumWidth(240);
    itemRow->addWidget(ComboGiderKalemi);
    itemRow->addStretch(1);
    outLayout->addLayout(itemRow);
    TabEkstre->addTab(outgoing, QStringLiteral("Giden (Gider)"));
    layout->addWidget(TabEkstre, 1);

    auto *bottom = new QHBoxLayout;
    LblOzet = new QLabel(this);
    LblOzet->setObjectName(QStringLiteral("LblOzet"));
    LblOzet->setWordWrap(true);
    bottom->addWidget(LblOzet, 1);
    BtnAktar = new QPushButton(QStringLiteral("Seçilenleri Aktar"), this);
    BtnAktar->setObjectName(QStringLiteral("BtnAktar"));
    BtnAktar->setMinimumHeight(34);
    bottom->addWidget(BtnAktar);
    layout->addLayout(bottom);

    // Enter walks the screen as Tab does, the column choices as they are read (row by row),
    // and presses a button that has the focus.
    for (QPushButton *b : {BtnDosyaSec, BtnEslestir, BtnAktar}) {
        // Auto-default is turned off so Enter pressed in another widget does not press a button; a
        // button takes Enter only while it has the focus.
        b->setAutoDefault(false);
        enterPresses(b);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBanka, ComboTarih, ComboAciklama, ComboReferans, ComboTutar,
                                                       ComboAlacak, ComboBorc, GridGelen, ComboHesap, GridGiden,
                                                       ComboGiderKalemi})
        enterMovesNext(w);
    // The tab order follows the column combos as the grid shows them, row by row (date,
    // description, reference, then amount, credit, debit), not the order they were created in.
    setTabOrder(ComboTarih, ComboAciklama);
    setTabOrder(ComboAciklama, ComboReferans);
    setTabOrder(ComboReferans, ComboTutar);
    setTabOrder(ComboTutar, ComboAlacak);
    setTabOrder(ComboAlacak, ComboBorc);
    setTabOrder(ComboBorc, BtnEslestir);

    connect(BtnDosyaSec, &QPushButton::clicked, this, &TFrmBankaEkstre::BtnDosyaSecClick);
    connect(BtnEslestir, &QPushButton::clicked, this, &TFrmBankaEkstre::BtnEslestirClick);
    connect(BtnAktar, &QPushButton::clicked, this, &TFrmBankaEkstre::BtnAktarClick);
    // Choosing or typing a bank name shows the columns saved for it (name trimmed); a bank with no
    // saved mapping leaves the current choices as they are.
    connect(ComboBanka, &QComboBox::currentTextChanged, this, [this] {
        runHandler(m_ctx.ui, [this] {
            if (const auto saved = BankImportStore::mapping(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                                            ComboBanka->currentText().trimmed()))
                showColumns(*saved);
        });
    });
    // Moving the current payment row shows that row's account in ComboHesap.
    connect(GridGelen->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { onCreditRowChanged(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so syncing the combo to a
    // row never writes back into the row.
    connect(ComboHesap, &QComboBox::activated, this, &TFrmBankaEkstre::onAccountChosen);
    // Every repaint of either grid recounts the totals shown below them.
    connect(m_creditModel, &QAbstractItemModel::dataChanged, this, [this] { showSummary(); });
    connect(m_debitModel, &QAbstractItemModel::dataChanged, this, [this] { showSummary(); });
    // The empty screen starts with zero counts and totals.
    showSummary();
}

void TFrmBankaEkstre::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    // The banks and expense items load on the first show only; later shows keep the manager's
    // work.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    runHandler(m_ctx.ui, [this] {
        reloadBanks();
        const QStringList items = ExpenseStore::choices(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
        ComboGiderKalemi->clear();
        for (const QString &item : items)
            if (!item.contains(QStringLiteral("(Id:"))) // unpaid invoices are paid on the expense screen
                ComboGiderKalemi->addItem(item);
        // No item is chosen at first; BtnAktarClick refuses ticked expenses until one is.
        ComboGiderKalemi->setCurrentIndex(-1);
    });
}

// The tabs count their lines once a statement is matched; a newly read file has none yet.
void TFrmBankaEkstre::titleTabs(bool matched)
{
    const auto title = [matched](const QString &name, qsizetype lines) {
        // E.g. 12 credit lines after matching give "Gelen Ödemeler (12)"; before matching the
        // plain name is shown.
        return matched ? QStringLiteral("%1 (%2)").arg(name).arg(lines) : name;
    };
    TabEkstre->setTabText(0, title(QStringLiteral("Gelen Ödemeler"), m_credits.size()));
    TabEkstre->setTabText(1, title(QStringLiteral("Giden (Gider)"), m_debits.size()));
}

void TFrmBankaEkstre::reloadBanks()
{
    // The blocker keeps clear and addItems from firing currentTextChanged, which would reapply a
    // mapping; the typed text is put back after the list is rebuilt.
    const QSignalBlocker quiet(ComboBanka);
    const QString typed = ComboBanka->currentText();
    ComboBanka->clear();
    ComboBanka->addItems(BankImportStore::banks(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID));
    ComboBanka->setCurrentText(typed);
}

void TFrmBankaEkstre::BtnDosyaSecClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Banka Ekstresi Seçiniz"), QString(),
                                                      QStringLiteral("Ekstre dosyaları (*.csv *.txt *.xls *.xlsx);;Tüm dosyalar (*)"));
    // A cancelled dialog gives an empty path and leaves the screen as it was.
    if (!path.isEmpty())
        openFile(path);
}

void TFrmBankaEkstre::openFile(const QString &path)
{
    runHandler(m_ctx.ui, [&] {
        const StatementFile::Read read = StatementFile::read(path);
        // On a read error the earlier file, rows and matches stay in place.
        if (!read.error.isEmpty()) {
            m_ctx.ui.message(QStringLiteral("Ekstre Okunamadı"), read.error);
            return;
        }
        m_path = path;
        m_rows = read.rows;
        // E.g. "ekstre.csv (240 satır)": the file name without its folder and the number of rows
        // read.
        LblDosya->setText(QStringLiteral("%1 (%2 satır)").arg(QFileInfo(path).fileName()).arg(m_rows.size()));
        m_credits.clear();
        m_debits.clear();
        // The last file's counts say nothing of this one.
        m_skipped = 0;
        m_unreadable = 0;
        // The models' rows are indexes into the cleared lists, so they must be emptied too, or
        // they would read past the lists' ends.
        m_creditModel->clear();
        m_debitModel->clear();
        titleTabs(false);
        // The choices are filled before any showColumns, since pick searches these combos for the
        // header texts.
        fillColumnChoices();
        const auto saved = BankImportStore::mapping(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                                    ComboBanka->currentText().trimmed());
        // A bank whose columns were mapped before is matched at once, with no second asking
        // for its columns; a new one's guessed columns are to be checked first.
        if (saved) {
            showColumns(*saved);
            // Matching can still stop here, e.g. when the saved headers are not found together in
            // this file; the columns then stay shown for correcting.
            BtnEslestirClick();
        } else {
            ComboTarih->setFocus();
            // A first file of this bank: the first row that reads like a header is guessed.
            for (const QStringList &row : std::as_const(m_rows)) {
                const StatementRules::Columns guess = StatementRules::guessColumns(row);
                if (!guess.date.isEmpty() && !guess.description.isEmpty()) {
                    showColumns(guess);
                    break;
                }
            }
        }
        showSummary();
    });
}

void TFrmBankaEkstre::fillColumnChoices()
{
    // Every text of the file's first rows is offered: the header may be any of them.
    QStringList texts;
    // At most the first 30 rows are searched. A cell is offered once if it is not empty, is at
    // most 100 characters long and reads neither as an amount nor as a date, since only such texts
    // can be headers.
    for (int r = 0; r < std::min<qsizetype>(m_rows.size(), 30); ++r)
        for (const QString &cell : m_rows[r])
            if (!cell.isEmpty() && cell.size() <= 100 && !texts.contains(cell) && !StatementRules::parseAmount(cell)
                && !StatementRules::parseDate(cell).isValid())
                texts << cell;
    for (QComboBox *c : {ComboTarih, ComboAciklama, ComboTutar, ComboAlacak, ComboBorc, ComboReferans}) {
        // Blocked so refilling sends no change signals.
        const QSignalBlocker quiet(c);
        c->clear();
        // The none item always sits at index 0, before the file's texts.
        c->addItem(kNone);
        c->addItems(texts);
    }
}

void TFrmBankaEkstre::showColumns(const StatementRules::Columns &columns)
{
    const auto pick = [](QComboBox *c, const QString &text) {
        // An empty column name selects the none item.
        if (text.isEmpty()) {
            c->setCurrentIndex(0);
            return;
        }
        int i = c->findText(text);
        // A name missing from the list is added at the end so a saved mapping still shows; parsing
        // will then report that the headers were not found.
        if (i < 0) {
            c->addItem(text);
            i = c->count() - 1;
        }
        c->setCurrentIndex(i);
    };
    pick(ComboTarih, columns.date);
    pick(ComboAciklama, columns.description);
    pick(ComboTutar, columns.amount);
    pick(ComboAlacak, columns.credit);
    pick(ComboBorc, columns.debit);
    pick(ComboReferans, columns.reference);
}

StatementRules::Columns TFrmBankaEkstre::chosenColumns() const
{
    // Index 0 (none) and -1 (nothing chosen) both give an empty name.
    const auto text = [](const QComboBox *c) { return c->currentIndex() <= 0 ? QString() : c->currentText(); };
    return {text(ComboTarih), text(ComboAciklama), text(ComboTutar), text(ComboAlacak), text(ComboBorc), text(ComboReferans)};
}

void TFrmBankaEkstre::BtnEslestirClick()
{
    runHandler(m_ctx.ui, [this] {
        const QString caption = QStringLiteral("Banka Ekstresi");
        const QString bank = ComboBanka->currentText().trimmed();
        // The checks run in order: bank name, file, rows, columns; the first one failing stops
        // with its message.
        if (bank.isEmpty()) {
            m_ctx.ui.message(caption, QStringLiteral(" Bankanın adını seçiniz ya da yazınız."));
            ComboBanka->setFocus();
            return;
        }
        if (m_path.isEmpty()) {
            m_ctx.ui.message(caption, QStringLiteral(" Önce ekstre dosyasını seçiniz."));
            return;
        }
        if (m_rows.isEmpty()) {
            m_ctx.ui.message(caption, QStringLiteral(" Seçilen dosyada (%1) okunacak satır yok.").arg(QFileInfo(m_path).fileName()));
            return;
        }
        const StatementRules::Columns columns = chosenColumns();
        // Date and description are required, and at least one of amount, credit or debit; e.g.
        // credit and debit without amount pass.
        if (columns.date.isEmpty() || columns.description.isEmpty()
            || (columns.amount.isEmpty() && columns.credit.isEmpty() && columns.debit.isEmpty())) {
            m_ctx.ui.message(caption, QStringLiteral(" Tarih, açıklama ve tutar (ya da alacak/borç) sütunlarını seçiniz."));
            return;
        }
        const StatementRules::Parsed parsed = StatementRules::parse(m_rows, columns, bank);
        // A negative header row means the chosen texts were not found together in one row; nothing
        // is saved then.
        if (parsed.headerRow < 0) {
            m_ctx.ui.message(caption, QStringLiteral(" Seçtiğiniz sütun başlıkları dosyada bir arada bulunamadı."));
            return;
        }
        const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
        // The mapping is saved only after parsing found its header row; the bank list is then
        // reloaded so a new bank name appears in it.
        BankImportStore::saveMapping(m_ctx.db.handle(), apartId, bank, columns, m_ctx.session.girisBilgileri.USERID);
        reloadBanks();

        // Fingerprints of lines posted before; the offer leaves these out and counts them in its
        // skipped total.
        const QSet<QString> known =
            BankImportStore::known(m_ctx.db.handle(), apartId, StatementStep::fingerprints(parsed.lines));
        // Accounts are reloaded before the credits are replaced, since each credit's account is an
        // index into this list.
        m_accounts = IncomeStore::payingAccounts(m_ctx.db.handle(), apartId);
        QList<StatementMatch::Account> forMatching;
        forMatching.reserve(m_accounts.size());
        for (const IncomeStore::Account &a : std::as_const(m_accounts))
            forMatching.append({a.blockName, a.door, matchName(a), a.balance});
        StatementStep::Offer offer = StatementStep::offer(parsed.lines, known, forMatching);
        m_credits = std::move(offer.credits);
        m_debits = std::move(offer.debits);
        m_skipped = offer.skipped;
        m_unreadable = parsed.unreadable;
        // Each model row is the index of its line, 0 to size - 1.
        QList<int> in, out;
        for (int i = 0; i < m_credits.size(); ++i)
            in << i;
        for (int i = 0; i < m_debits.size(); ++i)
            out << i;
        m_creditModel->setRows(in);
        m_debitModel->setRows(out);

        // The account combo is rebuilt without signals; each item's data is its index into
        // m_accounts, or -1 for none, which findData relies on.
        const QSignalBlocker quiet(ComboHesap);
        ComboHesap->clear();
        ComboHesap->addItem(kNoAccount, -1);
        for (int i = 0; i < m_accounts.size(); ++i)
            ComboHesap->addItem(accountText(m_accounts[i]), i);
        titleTabs(true);
        // The first payment row is made current and focused; with no payments the expense tab gets
        // the focus instead; with neither, focus stays where it is.
        if (!in.isEmpty()) {
            GridGelen->setCurrentIndex(GridGelen->model()->index(0, 0));
            TabEkstre->setCurrentIndex(0);
            GridGelen->setFocus();
        } else if (!out.isEmpty()) {
            GridGiden->setCurrentIndex(GridGiden->model()->index(0, 0));
            TabEkstre->setCurrentIndex(1);
            GridGiden->setFocus();
        }
        showSummary();
    });
}

void TFrmBankaEkstre::onCreditRowChanged()
{
    const QModelIndex current = GridGelen->currentIndex();
    const QSignalBlocker quiet(ComboHesap);
    // With no valid current row the combo shows no choice.
    if (!current.isValid() || current.row() >= m_credits.size()) {
        ComboHesap->setCurrentIndex(-1);
        return;
    }
    // findData looks up the row's account index; -1 finds the none item.
    ComboHesap->setCurrentIndex(ComboHesap->findData(m_credits[current.row()].account));
}

void TFrmBankaEkstre::onAccountChosen(int comboIndex)
{
    const QModelIndex current = GridGelen->currentIndex();
    // A choice is ignored when no payment row is current.
    if (!current.isValid() || current.row() >= m_credits.size() || comboIndex < 0)
        return;
    Credit &c = m_credits[current.row()];
    c.account = ComboHesap->itemData(comboIndex).toInt();
    // The manager's own choice is certain; dropping the match drops the line.
    c.confidence = 100;
    c.chosen = c.account >= 0;
    // Repainting the row also refreshes the summary through dataChanged.
    m_creditModel->rowChanged(current.row());
}

void TFrmBankaEkstre::showSummary()
{
    // Unmatched credits are counted whether ticked or not; only ticked lines enter the counts and
    // totals.
    int in = 0, out = 0, unmatched = 0;
    Money inTotal, outTotal;
    for (const Credit &c : std::as_const(m_credits)) {
        unmatched += c.account < 0;
        if (c.chosen) {
            ++in;
            inTotal += c.line.amount;
        }
    }
    for (const Debit &d : std::as_const(m_debits))
        if (d.chosen) {
            ++out;
            // Subtracting turns the stored outgoing amounts into a positive total.
            outTotal -= d.line.amount;
        }
    QString text = QStringLiteral("Aktarılacak: %1 ödeme (%2 ₺), %3 gider (%4 ₺).")
                       .arg(in)
                       .arg(formatAmount(inTotal))
                       .arg(out)
                       .arg(formatAmount(outTotal));
    // The unmatched and skipped notes are added only when their counts are above zero.
    if (unmatched > 0)
        text += QStringLiteral(" Eşleşmeyen ödeme: %1.").arg(unmatched);
    if (m_skipped > 0)
        text += QStringLiteral(" Daha önce aktarılmış %1 satır atlandı.").arg(m_skipped);
    LblOzet->setText(text);
}

void TFrmBankaEkstre::BtnAktarClick()
{
    runHandler(m_ctx.ui, [this] {
        const QString caption = QStringLiteral("Banka Ekstresi");
        const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
        QList<BankImportStore::Credit> credits;
        // Only ticked credits with an account are posted, each with that account's flat and
        // member.
        for (const Credit &c : std::as_const(m_credits))
            if (c.chosen && c.account >= 0)
                credits.append({c.line, m_accounts[c.account].flatId, m_accounts[c.account].memberId});
        QList<BankImportStore::Debit> debits;
        int expenseCode = 0;
        for (const Debit &d : std::as_const(m_debits))
            if (d.chosen)
                debits.append({d.line, 0});
        if (!debits.isEmpty()) {
            // The code is looked up by the item's text; no choice, or an item not active, gives 0.
            expenseCode = ComboGiderKalemi->currentIndex() < 0
                ? 0
                : ExpenseStore::activeExpenseCode(m_ctx.db.handle(), apartId, ComboGiderKalemi->currentText());
            // One missing expense item stops the whole posting, payments included, and shows the
            // expense tab.
            if (expenseCode == 0) {
                m_ctx.ui.message(caption, QStringLiteral(" İşaretli giderler için bir gider kalemi seçiniz."));
                TabEkstre->setCurrentIndex(1);
                return;
            }
            for (BankImportStore::Debit &d : debits)
                d.expenseCode = expenseCode;
        }
        // Checked after the expense item, so ticked expenses with no item report that first.
        if (credits.isEmpty() && debits.isEmpty()) {
            m_ctx.ui.message(caption, QStringLiteral(" Aktarılacak satır seçmediniz."));
            return;
        }
        // Nothing is written until the manager confirms the counts.
        if (!m_ctx.ui.question(QStringLiteral("Ekstre Aktarılsın mı?."),
                               QStringLiteral("%1 ödeme ve %2 gider ekstredeki tarih ve açıklamalarıyla kaydedilecektir."
                                              " Devam Etmek İstiyor musunuz?")
                                   .arg(credits.size())
                                   .arg(debits.size())))
            return;
        // When the cash falls short for an expense, the outcome names its date and the cash held,
        // and no line is posted.
        const BankImportStore::Outcome out = BankImportStore::post(m_ctx.db.handle(), apartId, ComboBanka->currentText().trimmed(),
                                                                   credits, debits, m_ctx.session.girisBilgileri.USERID);
        if (out.shortOfCash) {
            m_ctx.ui.message(QStringLiteral("Kasa Yetersiz"),
                             QStringLiteral(" %1 tarihli gider kasadaki paradan (%2 TL) fazla; hiçbir satır aktarılmadı.")
                                 .arg(formatDate(out.refusedDate), formatAmount(out.cash)));
            return;
        }
        // An expense item dropped meanwhile also posts nothing.
        if (out.itemGone) {
            m_ctx.ui.message(caption, QStringLiteral(" Seçtiğiniz gider kalemi artık kullanılmıyor; hiçbir satır aktarılmadı."));
            return;
        }
        // The skipped note appears only when some lines had been posted before.
        m_ctx.ui.notify(QStringLiteral("Ekstre Aktarıldı"), QString(), QStringLiteral("%1 ödeme").arg(out.payments),
                        QStringLiteral("%1 gider").arg(out.expenses),
                        out.skipped > 0 ? QStringLiteral("%1 satır daha önce aktarılmıştı").arg(out.skipped) : QString());
        // The dashboard callback is optional and runs only when set.
        if (refreshDashboard)
            refreshDashboard();
        // What was posted is known now: matching again leaves only the rest.
        BtnEslestirClick();
    });
}
