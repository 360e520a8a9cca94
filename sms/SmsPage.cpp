/*
 * Builds the texting page: the user picks a debt or meeting message, sees its recipients and a
 * sample text, and sends to all, to selected debtors or to owners. sendAll checks each message
 * against the building's rules and quota, queues the accepted ones as a campaign through SmsStore,
 * then follow polls that campaign on a 500 ms timer under a window-modal progress dialog. When the
 * stored state reads finished, statistics and then problems report the outcome and may queue a
 * retry of the failed messages. m_campaign is nonzero only while a campaign is followed; m_state
 * holds its last read counts, which the stop question, statistics and problems all use.
 */
#include "sms/SmsPage.h"

#include "ui/conventions/DateField.h"
#include "ui/AppContext.h"
#include "ui/Handler.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/RowTableModel.h"
#include "db/Database.h"
#include "sms/SmsParts.h"
#include "domain/OutboxState.h"
#include "sms/SmsTexts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Esc in the progress window runs `ask` instead of closing it.
class EscAsks : public QObject {
public:
    // Parented to the progress dialog, so it is deleted together with it when the dialog closes.
    EscAsks(QObject *parent, std::function<void()> ask) : QObject(parent), m_ask(std::move(ask)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true swallows the key press, so the dialog's own Esc handling never runs;
        // every other event goes on to the base filter.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_ask();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_ask;
};

// Bounds both the typed length and the upper-cased text, since upper-casing can change a string's
// length.
const int MeetingFieldLength = 20;

QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    // The object name lets the widget be looked up by name; the other small builders below do the
    // same.
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    // Word wrap lets the long hints beside the send buttons break onto several lines inside the
    // grid layout.
    l->setWordWrap(true);
    return l;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    // A sample to read, not a place to type: Tab goes on to the send buttons.
    m->setTabChangesFocus(true);
    return m;
}

// Place and subject are typed in upper case by Turkish rules ("i" is "İ").
QLineEdit *upperField(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(MeetingFieldLength);
    edit->setToolTip(hint);
    // textEdited fires only for the user's own edits, not for setText, so replacing the text here
    // does not call this lambda again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        // The result is cut to MeetingFieldLength again because upper-casing may have made it
        // longer than setMaxLength allows.
        const QString upper = QLocale(QLocale::Turkish).toUpper(text).left(MeetingFieldLength);
        // Nothing to replace: already upper case, so the caret and the text stay as they are.
        if (upper == text)
            return;
        // setText moves the caret to the end; keeping it lets the user type in the middle. Typing
        // "i" after "BOD" in "BODRUM" gives "BODiRUM" with the caret at 4, which becomes "BODİRUM"
        // with the caret still at 4.
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
    });
    return edit;
}

GridColumn centred(const QString &title, int width)
{
    return {title, width, Qt::AlignCenter, false, QString()};
}
GridColumn left(const QString &title, int width)
{
    return {title, width, Qt::AlignLeft | Qt::AlignVCenter, false, QString()};
}
GridColumn hidden()
{
    // The only column with its hidden flag set and width -1; openDebtList uses it for the two
    // phone fields not shown.
    return {QString(), -1, Qt::AlignLeft | Qt::AlignVCenter, true, QString()};
}

// Column order must match the eight columns given in openDebtList: block, door, name, balance, two
// hidden phones, the phone used, then "Engelli" for a recipient with optedOut above zero. Any
// other column yields an empty QVariant.
QVariant debtCell(const DebtRecipient &r, int column)
{
    switch (column) {
    case 0: return r.block;
    case 1: return r.door;
    case 2: return r.name;
    case 3: return moneyCell(r.balance);
    case 4: return r.memberPhone;
    case 5: return r.ownerPhone;
    case 6: return r.phone;
    case 7: return r.optedOut > 0 ? QStringLiteral("Engelli") : QString();
    }
    return QVariant();
}

// Six columns in the order openMeetingList gives them; the last shows "Engelli" when optedOut is
// above zero.
QVariant meetingCell(const MeetingRecipient &r, int column)
{
    switch (column) {
    case 0: return r.block;
    case 1: return r.door;
    case 2: return r.owner;
    case 3: return r.phone;
    case 4: return r.tenant;
    case 5: return r.optedOut > 0 ? QStringLiteral("Engelli") : QString();
    }
    return QVariant();
}

} // namespace

SmsPage::SmsPage(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    // Tab2Show runs once the widgets exist, so the page opens with no kind chosen and every box
    // but the kind box hidden.
    setObjectName(QStringLiteral("Tab2"));
    build();
    Tab2Show();
}

SmsPage::~SmsPage() = default;

void SmsPage::build()
{
    m_kindBox = group(this, "RadioMesajTuru", QStringLiteral("Mesaj Türü"));
    m_debtKind = new QRadioButton(QStringLiteral("Borç Mesajı"), m_kindBox);
    m_debtKind->setObjectName(QStringLiteral("RadioMesajTuruBorc"));
    m_meetingKind = new QRadioButton(QStringLiteral("Toplantı Mesajı"), m_kindBox);
    m_meetingKind->setObjectName(QStringLiteral("RadioMesajTuruToplanti"));
    auto *kinds = new QButtonGroup(m_kindBox);
    // The button ids are the Kind values, though the click handler reads the choice back through
    // kind() rather than the id.
    kinds->addButton(m_debtKind, Debt);
    kinds->addButton(m_meetingKind, Meeting);
    auto *kindLayout = new QHBoxLayout(m_kindBox);
    kindLayout->addWidget(m_debtKind);
    kindLayout->addWidget(m_meetingKind);
    kindLayout->addStretch();
    // Every user action below runs through runHandler with the context's ui, as do the timer
    // ticks.
    connect(kinds, &QButtonGroup::idClicked, this, [this] { runHandler(m_ctx.ui, [this] { RadioMesajTuruClick(); }); });

    m_listBox = group(this, "G_UyeListesi", QString());
    m_grid = listGrid(m_listBox, "DBGridSmsUyeListesi");
    // Extended selection lets Ctrl and Shift pick several debtors for the selected-members send.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The column counts 8 and 6 match the cases in debtCell and meetingCell.
    m_debtModel = new RowTableModel<DebtRecipient>(8, debtCell, this);
    m_meetingModel = new RowTableModel<MeetingRecipient>(6, meetingCell, this);
    m_grid->setModel(m_debtModel);
    auto *listLayout = new QVBoxLayout(m_listBox);
    listLayout->addWidget(m_grid);
    // Each click recounts the selected rows shown on the selected-members button.
    connect(m_grid, &QTableView::clicked, this, [this] { DBGridSmsUyeListesiCellClick(); });

    m_debtBox = group(this, "G_BORC", QStringLiteral("Örnek Borç SMS Bilgisi"));
    m_debtSample = memo(m_debtBox, "MemoOrnekBorc");
    (new QVBoxLayout(m_debtBox))->addWidget(m_debtSample);

    m_meetingBox = group(this, "G_TOPLANTI", QStringLiteral("Örnek Toplantı SMS Bilgisi"));
    m_meetingSample = memo(m_meetingBox, "MemoOrnekToplanti");
    m_place = upperField(m_meetingBox, "E_ToplantiYeri", QStringLiteral("ToplantI Yeri(Eşanjör,Bodrum,ÇatIkat)"));
    m_subject = upperField(m_meetingBox, "E_ToplantiKonusu", QStringLiteral("ToplantInIN Konusu"));
    // The date starts at today; Tab2Show does not reset it, only the place, subject and time.
    m_date = dateField(m_meetingBox, "E_ToplantiDate");
    m_date->setDate(QDate::currentDate());
    m_time = new QLineEdit(m_meetingBox);
    m_time->setObjectName(QStringLiteral("E_ToplantiTime"));
    // With this mask the first digit is required and the others optional; the ':' stays in the
    // text even when nothing was typed.
    m_time->setInputMask(QStringLiteral("09:99"));
    m_time->setMaxLength(5);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setMaximumWidth(60);
    // Kept hidden; its handler, which rebuilds the meeting sample, also runs on every change
    // below.
    m_meetingRebuild = button(m_meetingBox, "BtnToplantiMesaj", QString());
    m_meetingRebuild->hide();
    auto *meetingLayout = new QGridLayout(m_meetingBox);
    meetingLayout->addWidget(new QLabel(QStringLiteral("Toplantı Yeri"), m_meetingBox), 0, 0);
    meetingLayout->addWidget(m_place, 0, 1);
    meetingLayout->addWidget(new QLabel(QStringLiteral("Toplantı Konusu"), m_meetingBox), 1, 0);
    meetingLayout->addWidget(m_subject, 1, 1);
    meetingLayout->addWidget(new QLabel(QStringLiteral("Toplantı Tarihi"), m_meetingBox), 2, 0);
    auto *when = new QHBoxLayout;
    when->addWidget(m_date);
    when->addWidget(m_time);
    when->addStretch();
    meetingLayout->addLayout(when, 2, 1);
    meetingLayout->addWidget(m_meetingSample, 3, 0, 1, 2);
    // Enter moves on from place, subject and date; the time field is left out of that chain.
    for (QWidget *field : {static_cast<QWidget *>(m_place), static_cast<QWidget *>(m_subject),
                           static_cast<QWidget *>(m_date)})
        enterMovesNext(field);
    connect(m_meetingRebuild, &QPushButton::clicked, this, [this] { BtnToplantiMesajClick(); });
    // Each of the four meeting fields rebuilds the sample as it changes, so the sample always
    // matches what will be sent.
    connect(m_place, &QLineEdit::textChanged, this, [this] { E_ToplantiYeriChange(); });
    connect(m_subject, &QLineEdit::textChanged, this, [this] { E_ToplantiYeriChange(); });
    connect(m_date, &QDateEdit::dateChanged, this, [this] { E_ToplantiYeriChange(); });
    connect(m_time, &QLineEdit::textChanged, this, [this] { E_ToplantiYeriChange(); });

    m_sendBox = group(this, "G_SMSGONDER", QStringLiteral("SMS Gönder"));
    m_allDebtors = button(m_sendBox, "BtnSMSGonderYumUye", QStringLiteral("Borcu Olan Üyelere Mesaj At"));
    m_label1 = label(m_sendBox, "Label1",
                     QStringLiteral("Borcu olan üyelere mesaj atar. (Sol listede bulunanlara SMS gönderir)"));
    m_owners = button(m_sendBox, "BtnSMSGonderMulkiyetSahibi", QStringLiteral("Mülkiyet Sahiplerine Mesaj At"));
    m_label3 = label(m_sendBox, "Label3", QStringLiteral("Mülkiyet sahiplerine mesaj atar. "));
    m_selected = button(m_sendBox, "BtnSMSGonderSeciliUyelere", QStringLiteral("Seçili __ Üyeye Mesaj At"));
    m_label7 = label(m_sendBox, "Label7",
                     QStringLiteral("Sol listede işaretlediğiniz üyelere mesaj atar.  Çoklu Seçim İçin Ctrl tuşuna "
                                    "basmanız gerekmektedir."));
    m_progressLabel = label(m_sendBox, "LblSmsIlerleme", QString());
    m_quotaLabel = label(m_sendBox, "LblSmsKota", QString());
    auto *sendLayout = new QGridLayout(m_sendBox);
    sendLayout->setColumnStretch(1, 1);
    sendLayout->addWidget(m_allDebtors, 0, 0);
    sendLayout->addWidget(m_label1, 0, 1);
    sendLayout->addWidget(m_owners, 1, 0);
    sendLayout->addWidget(m_label3, 1, 1);
    sendLayout->addWidget(m_selected, 2, 0);
    sendLayout->addWidget(m_label7, 2, 1);
    sendLayout->addWidget(m_quotaLabel, 3, 0, 1, 2);
    sendLayout->addWidget(m_progressLabel, 4, 0, 1, 2);
    // Wraps a member handler into a click connection; the member pointer is captured by value so
    // each button keeps its own.
    auto handle = [this](QPushButton *b, void (SmsPage::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { runHandler(m_ctx.ui, [this, h] { (this->*h)(); }); });
    };
    handle(m_allDebtors, &SmsPage::BtnSMSGonderYumUyeClick);
    handle(m_owners, &SmsPage::BtnSMSGonderMulkiyetSahibiClick);
    handle(m_selected, &SmsPage::BtnSMSGonderSeciliUyelereClick);

    // The page stands in the reports screen or on its own: Enter on a focused send button
    // sends either way.
    enterConventions(this);

    // Polls the followed campaign every half second; follow starts it and followCampaign stops it
    // once the campaign reads finished.
    m_followTimer = new QTimer(this);
    m_followTimer->setInterval(500);
    connect(m_followTimer, &QTimer::timeout, this, [this] { runHandler(m_ctx.ui, [this] { followOrLetGo(); }); });

    // The kind box keeps its height whether or not the list below it is shown.
    m_kindBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *leftSide = new QVBoxLayout;
    leftSide->addWidget(m_kindBox);
    leftSide->addWidget(m_listBox, 1);
    leftSide->addStretch(0);
    auto *rightSide = new QVBoxLayout;
    rightSide->addWidget(m_debtBox);
    rightSide->addWidget(m_meetingBox);
    rightSide->addWidget(m_sendBox);
    rightSide->addStretch();
    auto *page = new QHBoxLayout(this);
    // The list side takes three parts of the width and the samples and send buttons two.
    page->addLayout(leftSide, 3);
    page->addLayout(rightSide, 2);
}

void SmsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar shows its pages spontaneously: nothing the user
    // chose is lost then, only when the page itself is shown again.
    if (!isSending() && !event->spontaneous())
        Tab2Show();
}

// NoKind is the state after Tab2Show unchecks both buttons.
SmsPage::Kind SmsPage::kind() const
{
    if (m_debtKind->isChecked())
        return Debt;
    if (m_meetingKind->isChecked())
        return Meeting;
    return NoKind;
}

void SmsPage::Tab2Show()
{
    // Both models and both recipient lists are emptied, so no send can use rows from a previous
    // visit.
    m_debtModel->clear();
    m_meetingModel->clear();
    m_debts.clear();
    m_ownerRows.clear();
    m_listBox->hide();
    m_meetingBox->hide();
    m_sendBox->hide();
    m_debtBox->hide();
    m_place->clear();
    m_subject->clear();
    m_time->clear();
    // An exclusive group keeps one button checked; lift that for a moment to clear it.
    auto *kinds = m_debtKind->group();
    // With exclusivity lifted both buttons can be unchecked; it is set back at once so later
    // clicks still pick only one.
    kinds->setExclusive(false);
    m_debtKind->setChecked(false);
    m_meetingKind->setChecked(false);
    kinds->setExclusive(true);
    m_progressLabel->clear();
    // A campaign still going (also one queued before the program was last closed) is shown
    // and followed again.
    if (const qint64 running = SmsStore::unfinishedCampaign(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID)) {
        m_sendBox->show();
        // How this campaign was started is known only in memory, and the count of unsendable
        // people was never passed to queueCampaign, so the defaults (no per-row list, total shown,
        // none unsendable) are used when following it again.
        m_perRowErrors = false;
        m_showTotal = true;
        m_unsendable = 0;
        follow(running);
    }
}

void SmsPage::RadioMesajTuruClick()
{
    chooseKind(kind());
}

// Enables only the send buttons that fit the kind: debt allows all debtors and selected debtors,
// meeting only owners. NoKind changes nothing but the quota line.
void SmsPage::chooseKind(Kind k)
{
    const auto &building = m_ctx.session.pelkoranBilgi;
    const QString manager = m_ctx.session.girisBilgileri.KULLANICIADI;
    // While a campaign runs, its progress line stays; switching the kind must not hide it.
    if (!isSending())
        m_progressLabel->clear();
    showQuota();
    if (k == Debt) {
        m_owners->setEnabled(false);
        m_label3->setEnabled(false);
        m_selected->setEnabled(true);
        m_label7->setEnabled(true);
        m_allDebtors->setEnabled(true);
        m_label1->setEnabled(true);
        m_listBox->show();
        m_debtBox->show();
        m_sendBox->show();
        m_meetingBox->hide();
        // The sample uses today's date, the building's bank name and number, and the logged-in
        // KULLANICIADI.
        m_debtSample->setPlainText(SmsTexts::debtSample(QDate::currentDate(),
                                                        {building.APART_IBAN_BANKA, building.APART_IBAN_NO}, manager));
        openDebtList();
        m_listBox->setTitle(QStringLiteral("Borcu Bulunan Üyeler"));
    } else if (k == Meeting) {
        openMeetingList();
        m_selected->setText(QStringLiteral("Seçili __ Üyeye Mesaj At"));
        m_owners->setEnabled(true);
        m_label3->setEnabled(true);
        m_selected->setEnabled(false);
        m_label7->setEnabled(false);
        m_allDebtors->setEnabled(false);
        m_label1->setEnabled(false);
        m_listBox->show();
        m_meetingBox->show();
        m_sendBox->show();
        m_debtBox->hide();
        // Clearing a field that changed fires textChanged and rebuilds the sample; the explicit
        // call below covers fields that were already empty and so emitted nothing.
        m_subject->clear();
        m_place->clear();
        m_time->clear();
        BtnToplantiMesajClick();
        m_listBox->setTitle(QStringLiteral("Tüm Üye Listesi"));
    }
}

// m_debts must stay in the grid's row order, since the selected-members send indexes it by the
// grid's row numbers. The meeting list is cleared so only one kind's rows are held.
void SmsPage::openDebtList()
{
    m_ownerRows.clear();
    m_debts = SmsStore::debtRecipients(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_meetingModel->clear();
    m_debtModel->setRows(m_debts);
    applyColumns(m_grid, m_debtModel,
                 {centred(QStringLiteral("Blok"), 40), centred(QStringLiteral("K.No"), 45),
                  left(QStringLiteral("Adı Soyadı"), 165),
                  {QStringLiteral("Kalan"), 80, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount},
                  hidden(), hidden(), left(QStringLiteral("Tel"), 110), centred(QStringLiteral("SMS"), 55)});
    // A fresh list starts with the count at 0.
    m_selected->setText(QStringLiteral("Seçili 0 Üyeye Mesaj At"));
}

void SmsPage::openMeetingList()
{
    m_debts.clear();
    m_ownerRows = SmsStore::meetingRecipients(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_debtModel->clear();
    m_meetingModel->setRows(m_ownerRows);
    applyColumns(m_grid, m_meetingModel,
                 {centred(QStringLiteral("Blok"), 40), centred(QStringLiteral("K.No"), 45),
                  left(QStringLiteral("Mülkiyet Sahibi"), 135), left(QStringLiteral("Tel"), 110),
                  left(QStringLiteral("Kiracısı"), 125), centred(QStringLiteral("SMS"), 55)});
}

// Only the debt list supports selecting for a send; the meeting kind shows the "__" placeholder.
void SmsPage::DBGridSmsUyeListesiCellClick()
{
    if (kind() == Debt)
        m_selected->setText(QStringLiteral("Seçili %1 Üyeye Mesaj At")
                                .arg(m_grid->selectionModel()->selectedRows().size()));
    else
        m_selected->setText(QStringLiteral("Seçili __ Üyeye Mesaj At"));
}

void SmsPage::E_ToplantiYeriChange()
{
    BtnToplantiMesajClick();
}

void SmsPage::BtnToplantiMesajClick()
{
    m_meetingSample->setPlainText(SmsTexts::meetingSample(m_place->text(), m_subject->text(), m_date->date(),
                                                          m_time->text(), m_ctx.session.girisBilgileri.KULLANICIADI));
}

// A name or number that is blank after trimming counts as missing; the caller stops, as debt texts
// carry both.
bool SmsPage::bankMissing()
{
    const auto &building = m_ctx.session.pelkoranBilgi;
    if (building.APART_IBAN_BANKA.trimmed().isEmpty() || building.APART_IBAN_NO.trimmed().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Banka bilgisi eksik..."),
                         QStringLiteral("Ayarlar Ekranından Banka Bilgisi kısmını doldurunuz"));
        return true;
    }
    return false;
}

void SmsPage::BtnSMSGonderYumUyeClick()
{
    // An empty list means no debtors were found for this building; nothing is measured or queued.
    if (m_debts.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Borclu üyeniz yok..."), QStringLiteral("Borcu olan üyeniz yoktur. SMS atılamaz"));
        return;
    }
    if (bankMissing())
        return;
    const auto &building = m_ctx.session.pelkoranBilgi;
    const QDate today = QDate::currentDate();
    QList<Outgoing> messages;
    // Every debtor is passed on, opted-out ones included; sendAll counts and skips them.
    for (const DebtRecipient &r : std::as_const(m_debts))
        messages.append({r.phone, SmsTexts::debtReminder(r.name, r.block, r.door, today, r.balance,
                                                         {building.APART_IBAN_BANKA, building.APART_IBAN_NO},
                                                         m_ctx.session.girisBilgileri.KULLANICIADI),
                         r.optedOut > 0, r.name});
    // Screen "BORC"; failures are counted in the totals rather than listed per person, and the
    // total is shown.
    sendAll(messages, QStringLiteral("BORC"), false, true);
}

void SmsPage::BtnSMSGonderSeciliUyelereClick()
{
    // Rows are taken from the grid's selection, which indexes m_debts one to one.
    QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    if (chosen.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Listeden Üye Seçiniz..."), QStringLiteral("Listeden Üye Seçmeniz Gerekmektedir."));
        return;
    }
    if (bankMissing())
        return;
    const auto &building = m_ctx.session.pelkoranBilgi;
    const QDate today = QDate::currentDate();
    QList<Outgoing> messages;
    for (const QModelIndex &index : std::as_const(chosen)) {
        // A row that is no longer in the list is sent nowhere; the run reports it in turn.
        const int row = index.row();
        if (row < 0 || row >= m_debts.size()) {
            messages.append(Outgoing{});
            continue;
        }
        const DebtRecipient &r = m_debts.at(row);
        messages.append({r.phone, SmsTexts::debtReminder(r.name, r.block, r.door, today, r.balance,
                                                         {building.APART_IBAN_BANKA, building.APART_IBAN_NO},
                                                         m_ctx.session.girisBilgileri.KULLANICIADI),
                         r.optedOut > 0, r.name});
    }
    // Screen "BORCSECILI": failed messages are listed by person afterwards instead of counted, and
    // no total line is shown.
    sendAll(messages, QStringLiteral("BORCSECILI"), true, false);
}

void SmsPage::BtnSMSGonderMulkiyetSahibiClick()
{
    // Place, subject and time are checked in that order, and focus goes to the first one missing.
    if (m_place->text().trimmed().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Toplantı Yeri Boş Olamaz..."), QStringLiteral("Toplantı nerede yapılacak?"));
        m_place->setFocus();
        return;
    }
    if (m_subject->text().trimmed().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Toplantı konusu boş Olamaz..."), QStringLiteral("Toplantı konusu ne olacak?"));
        m_subject->setFocus();
        return;
    }
    const QString time = m_time->text();
    // The mask leaves ':' in an untouched field, so emptiness is judged by the absence of any
    // digit.
    if (std::none_of(time.cbegin(), time.cend(), [](QChar c) { return c.isDigit(); })) {
        m_ctx.ui.message(QStringLiteral("Toplantı saati boş Olamaz..."), QStringLiteral("Toplantı saati?"));
        m_time->setFocus();
        return;
    }
    QList<Outgoing> messages;
    // Every owner row goes to sendAll, opted-out ones included, each with its own name in the
    // text.
    for (const MeetingRecipient &r : std::as_const(m_ownerRows))
        messages.append({r.phone, SmsTexts::meetingNotice(r.owner, m_place->text(), m_subject->text(), m_date->date(),
                                                          time, m_ctx.session.girisBilgileri.KULLANICIADI),
                         r.optedOut > 0, r.owner});
    sendAll(messages, QStringLiteral("TOPLANTI"), false, true);
}

void SmsPage::askToStop()
{
    if (!m_campaign)
        return;
    // Refreshes m_state so the question shows current counts; if the campaign finished meanwhile,
    // followCampaign has already closed the window and cleared m_campaign.
    followCampaign(); // the counts as they are now
    if (!m_campaign)
        return; // finished meanwhile
    const bool stop = m_ctx.ui.question(
        QStringLiteral("Gönderimi Durdur"),
        QStringLiteral("SMS gönderimi durdurulsun mu?\nHenüz gönderilmemiş %1 mesaj gönderilmeyecek; "
                       "gönderilmiş %2 mesaj geri alınamaz.")
            .arg(m_state.waiting)
            .arg(m_state.sent + m_state.refused + m_state.failed + m_state.unknown));
    if (stop) {
        cancelSending();
        return;
    }
    // Closed by its window button: shown again while the campaign goes on.
    if (!m_progress)
        follow(m_campaign);
    else if (!m_progress->isVisible())
        m_progress->open();
}

void SmsPage::cancelSending()
{
    if (!m_campaign)
        return;
    // The stop is recorded in the database; the immediate follow-up refresh shows the new counts
    // and, once the state reads finished, closes the window and reports.
    SmsStore::cancelCampaign(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, m_campaign);
    followCampaign();
}

void SmsPage::showQuota()
{
    // The count comes from the database each time, so it reflects sends from any machine.
    m_quotaLabel->setText(QStringLiteral("Bugün kalan SMS hakkınız: %1 parça")
                              .arg(SmsStore::quotaLeft(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID)));
}

void SmsPage::sendAll(const QList<Outgoing> &messages, const QString &screen, bool perRowErrors, bool showTotal)
{
    // Only one campaign is followed at a time; a second send is refused outright, not queued.
    if (isSending()) {
        m_ctx.ui.message(QStringLiteral("SMS Gönderiliyor"),
                         QStringLiteral("Önceki SMS gönderimi sürüyor. Bitmesini bekleyin ya da durdurun."));
        return;
    }
    const QSqlDatabase db = m_ctx.db.handle();
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    // Rules come from the database per building: the part limit, whether numbers other than
    // mobiles are allowed, and the quota left.
    const SmsRules rules = SmsStore::rules(db, apartId);
    // What the server would refuse is said here first, by whom it was for: the rest goes.
    QList<OutgoingSms> queued;
    QStringList unsendable;
    int optedOut = 0;
    int parts = 0;
    // Opted-out recipients are counted but not checked. For the rest, the first failing check
    // gives the reason, in order: number, characters, part count. A three-part text with maxParts
    // 2 reads "mesaj 3 parça, en çok 2 parça".
    for (const Outgoing &m : messages) {
        if (m.optedOut) {
            ++optedOut;
            continue;
        }
        const SmsParts::Measure measure = SmsParts::measure(m.text);
        QString why;
        if (!SmsParts::numberAllowed(m.phone, rules.othersAllowed))
            why = m.phone.trimmed().isEmpty() ? QStringLiteral("telefon numarası yok")
                                              : QStringLiteral("%1 bir cep telefonu numarası değil").arg(m.phone);
        else if (measure.parts == 0)
            why = QStringLiteral("mesajda SMS ile gönderilemeyen karakter var: %1").arg(measure.refused);
        else if (measure.parts > rules.maxParts)
            why = QStringLiteral("mesaj %1 parça, en çok %2 parça gönderilebilir").arg(measure.parts).arg(rules.maxParts);
        if (!why.isEmpty()) {
            unsendable << (m.name.isEmpty() ? why : m.name + QStringLiteral(": ") + why);
            continue;
        }
        // Parts are summed over the accepted messages only; the quota check below compares that
        // sum.
        parts += measure.parts;
        queued.append({m.phone, m.text, m.name});
    }
    if (!unsendable.isEmpty())
        m_ctx.ui.message(QStringLiteral("SMS Gönderilemeyecek Kişiler"),
                         QStringLiteral("Şu kişilere SMS gönderilemez, gönderimden çıkarıldılar:\n") +
                             unsendable.join(QLatin1Char('\n')));
    if (queued.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("SMS Gönderilemez"),
                         QStringLiteral("Listede SMS gönderilebilecek kimse yoktur."));
        return;
    }
    // The whole send is refused, not cut down: 40 messages of 2 parts make 80, which with a quota
    // of 50 queues nothing.
    if (parts > rules.quotaLeft) {
        m_ctx.ui.message(QStringLiteral("SMS Kotası"),
                         QStringLiteral("Bugün en çok %1 SMS parçası daha gönderebilirsiniz; bu gönderim %2 parça.")
                             .arg(rules.quotaLeft)
                             .arg(parts));
        return;
    }
    QString question = QStringLiteral("%1 SMS (%2 parça) atılacak.").arg(queued.size()).arg(parts);
    if (optedOut > 0)
        question += QStringLiteral(" (SMS almak istemeyen %1 kişi hariç)").arg(optedOut);
    if (!unsendable.isEmpty())
        question += QStringLiteral(" (SMS gönderilemeyen %1 kişi hariç)").arg(unsendable.size());
    if (!m_ctx.ui.question(QStringLiteral("Son SMS Onay"), question + QStringLiteral("\nSMS Gönderilsin mi?")))
        return;
    // Set only after the user confirms, so a declined send leaves the previous campaign's count
    // untouched.
    m_unsendable = int(unsendable.size());
    // The opted-out count goes with the campaign, so its state can report them; the unsendable
    // count stays in memory only.
    const qint64 campaign = SmsStore::queueCampaign(db, apartId, screen, queued, optedOut,
                                                    m_ctx.session.girisBilgileri.PC_NAME,
                                                    m_ctx.session.girisBilgileri.PC_IP);
    // Kept for statistics, which reads them when the campaign finishes.
    m_perRowErrors = perRowErrors;
    m_showTotal = showTotal;
    showQuota();
    follow(campaign);
}

void SmsPage::follow(qint64 campaign)
{
    m_campaign = campaign;
    // Cleared so no counts of an earlier campaign are shown before the first read.
    m_state = {};
    // The progress window leaves the screen alive: it follows the outbox on a timer, and
    // every message box waits until it has closed.
    if (!m_progress) {
        // Made once and reused while it lives; the range 0 to 1 is a placeholder until
        // followCampaign sets the real one.
        auto *progress = new QProgressDialog(QString(), QStringLiteral("Gönderimi Durdur"), 0, 1, this);
        progress->setObjectName(QStringLiteral("SmsIlerleme"));
        progress->setWindowTitle(QStringLiteral("SMS Gönderiliyor"));
        progress->setWindowModality(Qt::WindowModal);
        // Without these, reaching the maximum would hide or reset the dialog; only followCampaign
        // closes it, when the state reads finished.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setMinimumDuration(0);
        // The dialog deletes itself when closed, so a closed one is created anew on the next
        // follow.
        progress->setAttribute(Qt::WA_DeleteOnClose);
        // The window's own cancel would close it at once; stopping is ours to do.
        disconnect(progress, &QProgressDialog::canceled, progress, &QProgressDialog::cancel);
        connect(progress, &QProgressDialog::canceled, this, [this] { runHandler(m_ctx.ui, [this] { askToStop(); }); });
        // Esc would stop the whole campaign at a touch: it asks, like the button.
        progress->installEventFilter(new EscAsks(progress, [this] { runHandler(m_ctx.ui, [this] { askToStop(); }); }));
        m_progress = progress;
    }
    m_progress->open();
    m_followTimer->start();
    // Reads the state at once instead of waiting for the first tick.
    followCampaign();
}

void SmsPage::followCampaign()
{
    if (!m_campaign)
        return;
    // Always read from the database, so counts written by the sender on the server show up here.
    m_state = SmsStore::campaignState(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, m_campaign);
    const CampaignState &s = m_state;
    // Only what was handed to the gateway counts as sent; a stopped message never went.
    const int gone = s.sent + s.refused + s.failed + s.unknown;
    // Done also counts cancelled messages: with total 10, sent 4 and 6 cancelled, the line says 4
    // of 10 sent while the bar stands full at 10.
    const int done = s.total - s.waiting;
    QString text = QStringLiteral("Gönderilen: %1 / %2   Başarılı: %3   Başarısız: %4   Bekleyen: %5   "
                                  "Engelli (atlandı): %6")
                       .arg(gone)
                       .arg(s.total)
                       .arg(s.sent)
                       .arg(s.refused + s.failed)
                       .arg(s.waiting)
                       .arg(s.optedOut + s.optedOutLeftOut);
    if (s.unknown > 0)
        text += QStringLiteral("   Sonucu bilinmiyor: %1").arg(s.unknown);
    if (s.cancelled > 0)
        text += QStringLiteral("   Durduruldu, gönderilmedi: %1").arg(s.cancelled);
    // Warned only while messages still wait; senderIdle judges whether the server-side sender has
    // taken any.
    if (s.waiting > 0 && SmsStore::senderIdle(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID))
        text += QStringLiteral("\nSMS gönderici bir dakikadır hiçbir mesajı almadı: sunucudaki SMS gönderici "
                               "çalışmıyor olabilir. Sunucu yöneticinize haber veriniz.");
    m_progressLabel->setText(text);
    if (m_progress) {
        // A maximum of 0 would turn the bar into a busy indicator, so it is kept at least 1 and
        // the value clamped to it.
        m_progress->setMaximum(qMax(1, s.total));
        m_progress->setValue(qMin(done, qMax(1, s.total)));
        m_progress->setLabelText(text);
    }
    if (!s.finished())
        return;
    m_followTimer->stop();
    // Cleared before statistics runs, so a late tick or askToStop finds nothing to follow.
    m_campaign = 0;
    if (m_progress)
        m_progress->close();
    statistics();
}

void SmsPage::followOrLetGo()
{
    try {
        followCampaign();
    } catch (...) {
        // A lost connection is said once, not every tick, and not under the progress window.
        // The campaign goes on on the server; showing the page again follows it again.
        m_followTimer->stop();
        m_campaign = 0;
        if (m_progress)
            m_progress->close();
        // Rethrown so runHandler receives the error once the timer has stopped and the window is
        // closed.
        throw;
    }
}

void SmsPage::statistics()
{
    // m_state is the last state read, the one that reported finished.
    const CampaignState &s = m_state;
    QStringList extra;
    if (s.optedOut + s.optedOutLeftOut > 0)
        extra << QStringLiteral(" Engelli (atlandı): %1").arg(s.optedOut + s.optedOutLeftOut);
    if (s.cancelled > 0)
        extra << QStringLiteral(" Durduruldu, gönderilmedi: %1").arg(s.cancelled);
    if (s.unknown > 0)
        extra << QStringLiteral(" Sonucu bilinmiyor: %1").arg(s.unknown);
    if (m_unsendable > 0)
        extra << QStringLiteral(" Gönderilemez (numara ya da metin): %1").arg(m_unsendable);
    // People left out count toward the total: 10 in the campaign, 2 opted-out left out and 1
    // unsendable give 13.
    const int total = s.total + s.optedOutLeftOut + m_unsendable;
    m_ctx.ui.notify(QStringLiteral("SMS ISTATISTIK"),
                    QStringLiteral(" Toplam Kişi  : ") + (m_showTotal ? QString::number(total) : QString()),
                    QStringLiteral(" Başarılı SMS : ") + QString::number(s.sent),
                    QStringLiteral(" Başarısız SMS: ") + QString::number(s.refused + (m_perRowErrors ? 0 : s.failed)),
                    extra.join(QLatin1Char(',')));
    // The selection's failures, by their place in it, once the progress window is gone.
    if (m_perRowErrors && !s.failures.isEmpty()) {
        QStringList lines;
        for (const SmsFailure &f : s.failures)
            lines << SmsTexts::failureLine(f.name, f.phone, f.reason, f.unknown);
        m_ctx.ui.message(QStringLiteral("SMS Sonuçları"), lines.join(QLatin1Char('\n')));
        // A selection's failures end here, without the retry offer that problems makes.
        return;
    }
    problems();
}

void SmsPage::problems()
{
    const QSqlDatabase db = m_ctx.db.handle();
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    // Reads the campaign's messages that did not end as sent, by the id of the campaign just
    // reported.
    const QList<ProblemMessage> rows = SmsStore::problemMessages(db, apartId, m_state.id);
    QStringList lines;
    QList<OutgoingSms> again;
    for (const ProblemMessage &p : rows) {
        // Opted-out and stopped messages are neither listed nor retried.
        if (p.state == OutboxState::OptedOut || p.state == OutboxState::Cancelled)
            continue;
        QString line = (p.name.isEmpty() ? p.phone : p.name + QStringLiteral(" ") + p.phone) + QStringLiteral(": ") +
                       SmsStore::outboxStateText(p.state);
        // A message with an unknown outcome is listed but never re-queued, so it cannot reach the
        // same person twice.
        if (p.state == OutboxState::Unknown)
            line += QStringLiteral(" (yeniden gönderilmedi; göndermeden önce kişiye mesajın ulaşıp ulaşmadığını sorunuz)");
        else
            again.append({p.phone, p.text, p.name});
        lines << line;
    }
    if (lines.isEmpty())
        return;
    m_ctx.ui.message(QStringLiteral("SMS Sonuçları"), lines.join(QLatin1Char('\n')));
    // The retry is offered only when something can be retried and no other campaign is being
    // followed.
    if (again.isEmpty() || isSending())
        return;
    if (!m_ctx.ui.question(QStringLiteral("Yeniden Dene"),
                           QStringLiteral("Gönderilemeyen %1 mesaj yeniden denensin mi?").arg(again.size())))
        return;
    // A new campaign with the same screen and stored texts; opted-out is 0 since only retried
    // messages go in, and m_perRowErrors and m_showTotal keep their values from the campaign
    // before.
    const qint64 campaign = SmsStore::queueCampaign(db, apartId, m_state.screen, again, 0,
                                                    m_ctx.session.girisBilgileri.PC_NAME,
                                                    m_ctx.session.girisBilgileri.PC_IP);
    m_unsendable = 0;
    showQuota();
    follow(campaign);
}
