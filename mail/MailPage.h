#pragma once

#include "mail/MailStore.h"
#include "ui/conventions/RowTableModel.h"

#include <QWidget>

struct AppContext;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

// The mail page of the reports screen, beside the SMS page: notices to every debtor, to the
// chosen residents or to every owner, with a subject and a text holding the same fields as
// the texts, a preview of one message, and the residents' running statements as PDF
// attachments. A run is one campaign in the server's mail outbox; the sender service sends
// it. Whoever has no address, or asked for no more mail, is named and left out. The page
// follows the campaign (sent, refused, waiting) and can stop it, also after a restart.
class MailPage : public QWidget {
    Q_OBJECT
public:
    enum Kind { Debtors = 0, Residents = 1, Owners = 2 };

    explicit MailPage(AppContext &ctx, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    const QList<MailRecipient> &rows() const { return m_model->rows(); }
    qint64 followed() const { return m_campaign; }
    const CampaignState &lastRun() const { return m_state; }

    // Handlers, named after their controls.
    void RadioMailListeClick(Kind kind);
    void PreviewChange();
    void BtnMailHepsineClick();
    void BtnMailSeciliClick();
    void BtnHesapEkstresiGonderClick();
    void BtnMailDurdurClick();
    // Reads the followed campaign's state (the timer calls it); when nothing is left to go,
    // shows the statistics and what did not go.
    void followCampaign();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void openList();
    QList<MailRecipient> chosenRows() const;
    // Names those who cannot be sent to, asks with the count and queues the rest.
    void send(const QList<MailRecipient> &chosen, const QString &screen);
    bool queue(const QList<OutgoingMail> &messages, int leftOut, const QString &screen);
    void follow(qint64 campaign);
    void showQuota();

    AppContext &m_ctx;
    Kind m_kind = Debtors;
    QRadioButton *m_debtors = nullptr;
    QRadioButton *m_residents = nullptr;
    QRadioButton *m_owners = nullptr;
    QTableView *m_grid = nullptr;
    RowTableModel<MailRecipient> *m_model = nullptr;
    QLabel *m_missing = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_body = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_selected = nullptr;
    QPushButton *m_statements = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_quota = nullptr;
    QLabel *m_progress = nullptr;
    QTimer *m_timer = nullptr;
    qint64 m_campaign = 0;
    CampaignState m_state;
};
