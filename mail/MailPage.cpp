/*
 * Builds and drives the mail page: the Kime radio group picks which MailStore query fills the
 * grid, and the subject and body, filled per recipient with the MailTexts fields, feed a live
 * preview of the current row. The send buttons sort the rows through StatementMail into messages
 * and those left out, ask for confirmation, check the day's quota and queue one campaign.
 * m_campaign holds the followed campaign's id (0 for none) and m_state its last read state. A 500
 * ms timer polls SmsStore until the campaign is finished, then reports totals and problem
 * messages.
 */
#include "mail/MailPage.h"

#include "db/Database.h"
#include "domain/MailAddress.h"
#include "domain/MailText.h"
#include "domain/OutboxState.h"
#include "mail/MailTexts.h"
#include "mail/StatementMail.h"
#include "ui/AppContext.h"
#include "ui/Handler.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Text shown in the address column and in the preview when a recipient's address is empty.
const QString NoAddress = QStringLiteral("— adres yok —");

// Display value of grid column `column` for one recipient, in the order applyColumns heads them
// (Blok, K.No, name, balance, address, opt-out); any other column gives an empty QVariant.
QVariant cell(const MailRecipient &r, int column)
{
    switch (column) {
    case 0: return r.block;
    case 1: return r.door;
    case 2: return r.name;
    case 3: return moneyCell(r.balance);
    case 4: return r.address.isEmpty() ? NoAddress : r.address;
    case 5: return r.optedOut ? QStringLiteral("İstemiyor") : QString();
    }
    return QVariant();
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Joins names one per line, at most `most` of them: with 35 names and most = 30 the first 30 are
// listed and a last line says 5 more.
QString lines(const QStringList &names, int most = 30)
{
    QStringList shown = names.mid(0, most);
    if (names.size() > most)
        shown << QStringLiteral("... ve %1 kişi daha").arg(names.size() - most);
    return shown.join(QLatin1Char('\n'));
}

} // namespace

// build() makes all widgets and loads the Debtors texts; the list itself is first read on a
// programmatic show, since the page is not visible yet.
MailPage::MailPage(AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TabMail"));
    build();
}

void MailPage::build()
{
    auto *kindBox = group(this, "RadioMailListe", QStringLiteral("Kime"));
    m_debtors = new QRadioButton(QStringLiteral("Borcu Olan Üyeler"), kindBox);
    m_debtors->setObjectName(QStringLiteral("RadioMailBorclu"));
    m_residents = new QRadioButton(QStringLiteral("Tüm Üyeler"), kindBox);
    m_residents->setObjectName(QStringLiteral("RadioMailUyeler"));
    m_owners = new QRadioButton(QStringLiteral("Mülkiyet Sahipleri"), kindBox);
    m_owners->setObjectName(QStringLiteral("RadioMailMulkiyet"));
    // Button ids are the Kind values, so idClicked's id converts straight to Kind.
    auto *kinds = new QButtonGroup(kindBox);
    kinds->addButton(m_debtors, Debtors);
    kinds->addButton(m_residents, Residents);
    kinds->addButton(m_owners, Owners);
    // Checking a button in code does not emit idClicked, so build calls
    // RadioMailListeClick(Debtors) itself at its end.
    m_debtors->setChecked(true);
    auto *kindLayout = new QHBoxLayout(kindBox);
    kindLayout->addWidget(m_debtors);
    kindLayout->addWidget(m_residents);
    kindLayout->addWidget(m_owners);
    kindLayout->addStretch();
    connect(kinds, &QButtonGroup::idClicked, this,
            [this](int id) { runHandler(m_ctx.ui, [this, id] { RadioMailListeClick(Kind(id)); }); });

    auto *listBox = group(this, "G_MailListesi", QString());
    m_grid = listGrid(listBox, "DBGridMailListesi");
    // Several rows may be selected, for the selected-send and statement buttons; chosenRows reads
    // them.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_model = new RowTableModel<MailRecipient>(6, cell, this);
    applyColumns(m_grid, m_model,
                 {{QStringLiteral("Blok"), 40, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("K.No"), 45, Qt::AlignCenter, false, QString()},
                  {QStringLiteral("Adı Soyadı"), 160, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
                  {QStringLiteral("Kalan"), 80, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount},
                  {QStringLiteral("E-posta"), 170, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
                  {QStringLiteral("Durum"), 65, Qt::AlignCenter, false, QString()}});
    m_missing = new QLabel(listBox);
    m_missing->setObjectName(QStringLiteral("LblAdresiOlmayan"));
    m_missing->setWordWrap(true);
    auto *listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(m_grid);
    listLayout->addWidget(m_missing);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { PreviewChange(); });
    // The selected-send button shows how many rows are selected; openList puts its text back to 0.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_selected->setText(QStringLiteral("Seçili %1 Kişiye E-posta Gönder").arg(m_grid->selectionModel()->selectedRows().size()));
    });

    auto *textBox = group(this, "G_MailMetni", QStringLiteral("E-posta"));
    m_subject = new QLineEdit(textBox);
    m_subject->setObjectName(QStringLiteral("E_MailKonu"));
    // The typed subject is limited to 250 characters; send cuts the filled subject to 250 again,
    // as filled fields can lengthen it.
    m_subject->setMaxLength(250);
    m_body = new QPlainTextEdit(textBox);
    m_body->setObjectName(QStringLiteral("MemoMailMetin"));
    m_body->setTabChangesFocus(true);
    auto *fields = new QLabel(QStringLiteral("Alanlar: %1 %2 %3 %4")
                                  .arg(MailTexts::NameField, MailTexts::BlockField, MailTexts::DoorField,
                                       MailTexts::BalanceField),
                              textBox);
    m_preview = new QPlainTextEdit(textBox);
    m_preview->setObjectName(QStringLiteral("MemoMailOnizleme"));
    m_preview->setReadOnly(true);
    m_preview->setTabChangesFocus(true);
    auto *subjectLabel = new QLabel(QStringLiteral("&Konu"), textBox);
    subjectLabel->setBuddy(m_subject);
    auto *bodyLabel = new QLabel(QStringLiteral("&Metin"), textBox);
    bodyLabel->setBuddy(m_body);
    auto *textLayout = new QGridLayout(textBox);
    textLayout->addWidget(subjectLabel, 0, 0);
    textLayout->addWidget(m_subject, 0, 1);
    textLayout->addWidget(bodyLabel, 1, 0, Qt::AlignTop);
    textLayout->addWidget(m_body, 1, 1);
    textLayout->addWidget(fields, 2, 1);
    textLayout->addWidget(new QLabel(QStringLiteral("Önizleme"), textBox), 3, 0, Qt::AlignTop);
    textLayout->addWidget(m_preview, 3, 1);
    enterMovesNext(m_subject);
    // Every edit of subject or body re-renders the preview, including the stock texts
    // RadioMailListeClick sets.
    connect(m_subject, &QLineEdit::textChanged, this, [this] { PreviewChange(); });
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] { PreviewChange(); });

    auto *sendBox = group(this, "G_MailGonder", QStringLiteral("Gönder"));
    m_all = button(sendBox, "BtnMailHepsine", QStringLiteral("&Listedeki Herkese E-posta Gönder"));
    m_selected = button(sendBox, "BtnMailSecili", QStringLiteral("Seçili 0 Kişiye E-posta Gönder"));
    m_statements = button(sendBox, "BtnHesapEkstresiGonder", QStringLiteral("&Hesap ekstresi gönder"));
    m_statements->setToolTip(QStringLiteral("Seçili üyelere hesap ekstrelerini PDF eki olarak gönderir."));
    m_stop = button(sendBox, "BtnMailDurdur", QStringLiteral("Gönderimi &Durdur"));
    // Stop is enabled only while a campaign is followed: follow enables it and followCampaign
    // disables it once the campaign is finished.
    m_stop->setEnabled(false);
    m_quota = new QLabel(sendBox);
    m_quota->setObjectName(QStringLiteral("LblMailKota"));
    m_progress = new QLabel(sendBox);
    m_progress->setObjectName(QStringLiteral("LblMailIlerleme"));
    m_progress->setWordWrap(true);
    auto *sendLayout = new QGridLayout(sendBox);
    sendLayout->addWidget(m_all, 0, 0);
    sendLayout->addWidget(m_selected, 0, 1);
    sendLayout->addWidget(m_statements, 1, 0);
    sendLayout->addWidget(m_stop, 1, 1);
    sendLayout->addWidget(m_quota, 2, 0, 1, 2);
    sendLayout->addWidget(m_progress, 3, 0, 1, 2);
    auto handle = [this](QPushButton *b, void (MailPage::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { runHandler(m_ctx.ui, [this, h] { (this->*h)(); }); });
    };
    handle(m_all, &MailPage::BtnMailHepsineClick);
    handle(m_selected, &MailPage::BtnMailSeciliClick);
    handle(m_statements, &MailPage::BtnHesapEkstresiGonderClick);
    handle(m_stop, &MailPage::BtnMailDurdurClick);
    enterConventions(this);

    m_timer = new QTimer(this);
    // Polls the followed campaign twice a second; follow starts the timer and followCampaign stops
    // it when the campaign is finished.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!runHandler(m_ctx.ui, [this] { followCampaign(); }))
            m_timer->stop(); // a lost connection is said once; showing the page follows again
    });

    auto *left = new QVBoxLayout;
    left->addWidget(kindBox);
    left->addWidget(listBox, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(textBox, 1);
    right->addWidget(sendBox);
    auto *page = new QHBoxLayout(this);
    page->addLayout(left, 3);
    page->addLayout(right, 2);
    RadioMailListeClick(Debtors);
}

void MailPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program makes, such as a tab change, reloads; a spontaneous show, such as
    // restoring the window, leaves list and campaign as they are.
    if (event->spontaneous())
        return;
    // openList re-reads the recipients, the quota and the preview on every such show.
    runHandler(m_ctx.ui, [this] {
        openList();
        // A campaign still going (also one queued before the program was last closed).
        if (!m_campaign)
            if (const qint64 running = SmsStore::unfinishedCampaign(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID,
                                                                     SmsStore::Mail))
                follow(running);
    });
}

void MailPage::RadioMailListeClick(Kind kind)
{
    m_kind = kind;
    const auto &building = m_ctx.session.pelkoranBilgi;
    const QString manager = m_ctx.session.girisBilgileri.KULLANICIADI;
    // Switching kind replaces subject and body with the kind's stock texts, dropping what was
    // typed: meeting texts for owners, debt texts with the building's IBAN otherwise.
    if (kind == Owners) {
        m_subject->setText(MailTexts::meetingSubject(building.APART_ADI));
        m_body->setPlainText(MailTexts::meetingBody(manager));
    } else {
        m_subject->setText(MailTexts::debtSubject(building.APART_ADI));
        m_body->setPlainText(MailTexts::debtBody(building.APART_IBAN_BANKA, building.APART_IBAN_NO, manager));
    }
    // Statements are offered only for debtors and residents.
    m_statements->setEnabled(kind != Owners);
    // While hidden the list is not read; the next programmatic show reads it through showEvent.
    if (isVisible())
        openList();
}

void MailPage::openList()
{
    const QSqlDatabase db = m_ctx.db.handle();
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    m_model->setRows(m_kind == Debtors     ? MailStore::debtors(db, apartId)
                     : m_kind == Residents ? MailStore::residents(db, apartId)
                                           : MailStore::owners(db, apartId));
    // Those without an address stay in the list; the label counts them and names the first 8,
    // adding ", ..." when there are more (10 missing: 8 names, then ", ...").
    QStringList without;
    for (const MailRecipient &r : m_model->rows())
        if (r.address.isEmpty())
            without << StatementMail::who(r);
    m_missing->setText(without.isEmpty() ? QString()
                                         : QStringLiteral("E-posta adresi olmayan %1 kişi: %2")
                                               .arg(without.size())
                                               .arg(without.mid(0, 8).join(QStringLiteral(", ")) +
                                                    (without.size() > 8 ? QStringLiteral(", ...") : QString())));
    // The selected-send label starts again at 0 for the newly loaded rows.
    m_selected->setText(QStringLiteral("Seçili 0 Kişiye E-posta Gönder"));
    showQuota();
    PreviewChange();
}

void MailPage::showQuota()
{
    // The rules are read from the store on each call, not kept, so the label shows the store's
    // current quotaLeft.
    const MailRules r = MailStore::rules(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    m_quota->setText(QStringLiteral("Bugün kalan e-posta hakkınız: %1").arg(r.quotaLeft));
}

QList<MailRecipient> MailPage::chosenRows() const
{
    // selectedRows comes in selection order; sorting puts the recipients in list order, and rows
    // outside the model are dropped.
    QList<int> at;
    for (const QModelIndex &i : m_grid->selectionModel()->selectedRows())
        at << i.row();
    std::sort(at.begin(), at.end());
    QList<MailRecipient> chosen;
    for (const int row : at)
        if (row >= 0 && row < m_model->rowCount())
            chosen << m_model->row(row);
    return chosen;
}

void MailPage::PreviewChange()
{
    // Without a current row the first row is previewed; with an empty list, row 0 equals rowCount
    // 0 and the no-one text is shown.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    if (row >= m_model->rowCount()) {
        m_preview->setPlainText(QStringLiteral("Listede kimse yok."));
        return;
    }
    const MailRecipient &r = m_model->row(row);
    const MailTexts::Fields f{MailText::oneLine(r.name), r.block, r.door, r.balance};
    // The preview joins the recipient, the filled subject flattened to one line, the filled body
    // and MailTexts::optOutNote().
    m_preview->setPlainText(QStringLiteral("Kime: %1 <%2>\nKonu: %3\n\n%4\n\n%5")
                                .arg(MailText::oneLine(r.name), r.address.isEmpty() ? NoAddress : r.address,
                                     MailText::oneLine(MailTexts::fill(m_subject->text(), f)),
                                     MailTexts::fill(m_body->toPlainText(), f), MailTexts::optOutNote()));
}

void MailPage::BtnMailHepsineClick()
{
    // The whole list goes out; the screen tag passed on to the campaign is MAIL_TOPLANTI for
    // owners, MAIL_BORC otherwise.
    send(m_model->rows(), m_kind == Owners ? QStringLiteral("MAIL_TOPLANTI") : QStringLiteral("MAIL_BORC"));
}

void MailPage::BtnMailSeciliClick()
{
    const QList<MailRecipient> chosen = chosenRows();
    if (chosen.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Listeden Üye Seçiniz..."), QStringLiteral("Listeden Üye Seçmeniz Gerekmektedir."));
        return;
    }
    send(chosen, QStringLiteral("MAIL_SECILI"));
}

void MailPage::send(const QList<MailRecipient> &chosen, const QString &screen)
{
    const QString subject = m_subject->text().trimmed();
    // A blank subject or body stops the send and puts focus on the empty field, the subject first.
    if (subject.isEmpty() || m_body->toPlainText().trimmed().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("E-posta Boş Olamaz..."), QStringLiteral("Konu ve metin yazınız."));
        (subject.isEmpty() ? static_cast<QWidget *>(m_subject) : m_body)->setFocus();
        return;
    }
    // sort splits the recipients into prepared messages and the names of those without an address
    // or opted out; the loop below only fills subject and body.
    StatementMail::Batch b = StatementMail::sort(chosen);
    for (qsizetype i = 0, k = 0; k < chosen.size(); ++k) {
        const MailRecipient &r = chosen.at(k);
        // i advances only for rows passing this test, so messages[i] is paired with the i-th
        // sendable row; this holds only while sort makes its messages in chosen's order under the
        // same test.
        if (!MailAddress::valid(r.address) || r.optedOut)
            continue;
        const MailTexts::Fields f{MailText::oneLine(r.name), r.block, r.door, r.balance};
        OutgoingMail &m = b.messages[i++];
        // The filled subject is flattened to one line and cut to 250 characters, since fields can
        // lengthen it past the edit's limit.
        m.subject = MailText::oneLine(MailTexts::fill(subject, f)).left(250);
        m.body = MailTexts::fill(m_body->toPlainText(), f);
    }
    if (!b.noAddress.isEmpty())
        m_ctx.ui.message(QStringLiteral("E-posta Gönderilemeyecek Kişiler"),
                         QStringLiteral("Şu kişilere e-posta gönderilemez, gönderimden çıkarıldılar:\n") + lines(b.noAddress));
    if (b.messages.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("E-posta Gönderilemez"), QStringLiteral("Seçilenlerde e-posta gönderilebilecek kimse yoktur."));
        return;
    }
    // With 12 messages, 2 opted out and 1 without an address, the question says 12 mails go, with
    // 2 and 1 people excluded.
    QString question = QStringLiteral("%1 e-posta gönderilecek.").arg(b.messages.size());
    if (!b.optedOut.isEmpty())
        question += QStringLiteral(" (e-posta almak istemeyen %1 kişi hariç)").arg(b.optedOut.size());
    if (!b.noAddress.isEmpty())
        question += QStringLiteral(" (adresi olmayan %1 kişi hariç)").arg(b.noAddress.size());
    if (!m_ctx.ui.question(QStringLiteral("Son E-posta Onay"), question + QStringLiteral("\nE-posta Gönderilsin mi?")))
        return;
    // Those left out (no address plus opted out) are counted into the campaign.
    queue(b.messages, int(b.noAddress.size() + b.optedOut.size()), screen);
}

void MailPage::BtnHesapEkstresiGonderClick()
{
    const QList<MailRecipient> chosen = chosenRows();
    if (chosen.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Listeden Üye Seçiniz..."),
                         QStringLiteral("Hesap ekstresi gönderilecek üyeleri listeden seçiniz (hepsi için Ctrl+A)."));
        return;
    }
    const QSqlDatabase db = m_ctx.db.handle();
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    // sort here only names and counts who is left out; the messages with the PDF statements come
    // from make below.
    const StatementMail::Batch sorted = StatementMail::sort(chosen);
    if (!sorted.noAddress.isEmpty())
        m_ctx.ui.message(QStringLiteral("E-posta Gönderilemeyecek Kişiler"),
                         QStringLiteral("Şu kişilere hesap ekstresi gönderilemez, gönderimden çıkarıldılar:\n") +
                             lines(sorted.noAddress));
    if (sorted.messages.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("E-posta Gönderilemez"), QStringLiteral("Seçilenlerde e-posta gönderilebilecek kimse yoktur."));
        return;
    }
    const QDate period = QDate::currentDate();
    QString question = QStringLiteral("%1 kişiye hesap ekstresi PDF eki ile gönderilecek.\nKonu: %2")
                           .arg(sorted.messages.size())
                           .arg(MailTexts::statementSubject(m_ctx.session.pelkoranBilgi.APART_ADI, period));
    if (!sorted.optedOut.isEmpty())
        question += QStringLiteral("\n(e-posta almak istemeyen %1 kişi hariç)").arg(sorted.optedOut.size());
    if (!sorted.noAddress.isEmpty())
        question += QStringLiteral("\n(adresi olmayan %1 kişi hariç)").arg(sorted.noAddress.size());
    if (!m_ctx.ui.question(QStringLiteral("Hesap Ekstresi Gönder"), question + QStringLiteral("\nGönderilsin mi?")))
        return;
    // The wait cursor covers building the PDFs; it is restored before an exception is passed on
    // and after make returns normally.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatementMail::Batch made;
    try {
        // make receives the whole selection and the building's attachment limit; those whose
        // statement goes past it come back in tooLarge.
        made = StatementMail::make(db, apartId, chosen, m_ctx.session.pelkoranBilgi.APART_ADI,
                                   m_ctx.session.girisBilgileri.KULLANICIADI, period,
                                   MailStore::rules(db, apartId).attachmentLimit);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!made.tooLarge.isEmpty())
        m_ctx.ui.message(QStringLiteral("Ekstre Çok Büyük"),
                         QStringLiteral("Şu kişilerin ekstresi e-posta eki sınırını aşıyor, gönderilmedi:\n") +
                             lines(made.tooLarge));
    if (made.messages.isEmpty())
        return;
    // The left-out count sums all three groups: no address, opted out and too large.
    queue(made.messages, int(sorted.noAddress.size() + sorted.optedOut.size() + made.tooLarge.size()),
          QStringLiteral("MAIL_EKSTRE"));
}

bool MailPage::queue(const QList<OutgoingMail> &messages, int leftOut, const QString &screen)
{
    // A campaign still followed blocks a new one; it must finish or be stopped first.
    if (m_campaign) {
        m_ctx.ui.message(QStringLiteral("E-posta Gönderiliyor"),
                         QStringLiteral("Önceki e-posta gönderimi sürüyor. Bitmesini bekleyin ya da durdurun."));
        return false;
    }
    const QSqlDatabase db = m_ctx.db.handle();
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    const MailRules rules = MailStore::rules(db, apartId);
    // The whole run must fit the day's quota: with 20 left and 25 messages, nothing is queued.
    if (messages.size() > rules.quotaLeft) {
        m_ctx.ui.message(QStringLiteral("E-posta Kotası"),
                         QStringLiteral("Bugün en çok %1 e-posta daha gönderebilirsiniz; bu gönderim %2 e-posta.")
                             .arg(rules.quotaLeft)
                             .arg(messages.size()));
        return false;
    }
    // Queues the campaign with the screen tag, the left-out count and the session's PC name and
    // IP, then re-reads the quota and starts following it.
    const qint64 campaign = MailStore::queueCampaign(db, apartId, screen, messages, leftOut,
                                                     m_ctx.session.girisBilgileri.PC_NAME,
                                                     m_ctx.session.girisBilgileri.PC_IP);
    showQuota();
    follow(campaign);
    return true;
}

void MailPage::follow(qint64 campaign)
{
    // Replaces whatever was followed; the state is cleared so that no counts from an earlier
    // campaign show before the first read.
    m_campaign = campaign;
    m_state = {};
    m_stop->setEnabled(true);
    m_timer->start();
    // Reads once straight away so the progress shows without waiting for the first 500 ms tick.
    followCampaign();
}

void MailPage::BtnMailDurdurClick()
{
    if (!m_campaign)
        return;
    // Re-reads the state first, so the question's counts are current and a campaign that finished
    // meanwhile is not asked about.
    followCampaign();
    if (!m_campaign)
        return; // finished meanwhile
    // Already gone counts sent, refused, failed and unknown together: with 3 waiting and 7 of
    // those, the question says 3 will not go and 7 cannot be taken back.
    if (!m_ctx.ui.question(QStringLiteral("Gönderimi Durdur"),
                           QStringLiteral("E-posta gönderimi durdurulsun mu?\nHenüz gönderilmemiş %1 e-posta gönderilmeyecek; "
                                          "gönderilmiş %2 e-posta geri alınamaz.")
                               .arg(m_state.waiting)
                               .arg(m_state.sent + m_state.refused + m_state.failed + m_state.unknown)))
        return;
    // After cancelling, a fresh read shows the cancelled count and, once finished, the final
    // report.
    SmsStore::cancelCampaign(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, m_campaign, SmsStore::Mail);
    followCampaign();
}

void MailPage::followCampaign()
{
    if (!m_campaign)
        return;
    const QSqlDatabase db = m_ctx.db.handle();
    const int apartId = m_ctx.session.pelkoranBilgi.APART_ID;
    m_state = SmsStore::campaignState(db, apartId, m_campaign, SmsStore::Mail);
    const CampaignState &s = m_state;
    // Refused and failed show as one count; left-out, unknown and cancelled counts are appended
    // only when above zero.
    QString text = QStringLiteral("Gönderilen: %1 / %2   Reddedilen: %3   Bekleyen: %4   Almak istemeyen (atlandı): %5")
                       .arg(s.sent)
                       .arg(s.total)
                       .arg(s.refused + s.failed)
                       .arg(s.waiting)
                       .arg(s.optedOut);
    if (s.optedOutLeftOut > 0)
        text += QStringLiteral("   Gönderimden çıkarılan: %1").arg(s.optedOutLeftOut);
    if (s.unknown > 0)
        text += QStringLiteral("   Sonucu bilinmiyor: %1").arg(s.unknown);
    if (s.cancelled > 0)
        text += QStringLiteral("   Durduruldu, gönderilmedi: %1").arg(s.cancelled);
    // The idle-sender warning appears only while messages still wait and SmsStore reports the
    // sender idle.
    if (s.waiting > 0 && SmsStore::senderIdle(db, apartId, SmsStore::Mail))
        text += QStringLiteral("\nGönderici bir dakikadır hiçbir iletiyi almadı: sunucudaki gönderici çalışmıyor "
                               "olabilir. Sunucu yöneticinize haber veriniz.");
    m_progress->setText(text);
    // Until finished the timer keeps calling; the end steps below run once, because m_campaign is
    // cleared.
    if (!s.finished())
        return;
    m_timer->stop();
    // Clearing m_campaign lets a new campaign be queued and lets showEvent pick up another
    // unfinished one.
    m_campaign = 0;
    m_stop->setEnabled(false);
    // Total people adds those left out before queueing (optedOutLeftOut) to the campaign's total;
    // the unknown line appears only when some are unknown.
    m_ctx.ui.notify(QStringLiteral("E-POSTA ISTATISTIK"), QStringLiteral(" Toplam Kişi  : %1").arg(s.total + s.optedOutLeftOut),
                    QStringLiteral(" Gönderilen   : %1").arg(s.sent),
                    QStringLiteral(" Reddedilen   : %1").arg(s.refused + s.failed),
                    s.unknown > 0 ? QStringLiteral(" Sonucu bilinmiyor: %1").arg(s.unknown) : QString());
    QStringList problems;
    // Cancelled messages are skipped; each other problem shows the name, the record's phone field
    // in angle brackets, and the cause.
    for (const ProblemMessage &p : SmsStore::problemMessages(db, apartId, s.id, SmsStore::Mail)) {
        if (p.state == OutboxState::Cancelled)
            continue;
        QString line = p.name + QStringLiteral(" <") + p.phone + QStringLiteral(">: ");
        switch (p.state) {
        case OutboxState::OptedOut: line += QStringLiteral("e-posta almak istemiyor, gönderilmedi"); break;
        case OutboxState::Unknown:
            line += QStringLiteral("sonucu bilinmiyor, ulaşmış olabilir (yeniden gönderilmedi; kişiye sorunuz)");
            break;
        default: line += QStringLiteral("gönderilemedi: ") + p.reason;
        }
        problems << line;
    }
    if (!problems.isEmpty())
        m_ctx.ui.message(QStringLiteral("E-posta Sonuçları"), lines(problems));
}
