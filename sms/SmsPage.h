#pragma once

#include "ui/conventions/RowTableModel.h"
#include "sms/SmsStore.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

struct AppContext;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

// The SMS page of the report screen: debt reminders to every debtor or to the chosen ones,
// and the meeting call to every flat owner. A run is written into the server's outbox as one
// campaign; the sender service posts it. Numbers that asked not to receive messages are
// marked in the list and left out. The progress window follows the outbox without holding
// the screen; stopping cancels whatever has not gone. A campaign outlives the program: the
// page shows its state again when it is opened.
class SmsPage : public QWidget {
    Q_OBJECT
public:
    enum Kind { NoKind = -1, Debt = 0, Meeting = 1 };

    explicit SmsPage(AppContext &ctx, QWidget *parent = nullptr);
    ~SmsPage() override;

    Kind kind() const;

    // Handlers, named after their controls.
    void Tab2Show();
    void RadioMesajTuruClick();
    void DBGridSmsUyeListesiCellClick();
    void E_ToplantiYeriChange();
    void BtnToplantiMesajClick();
    void BtnSMSGonderYumUyeClick();
    void BtnSMSGonderSeciliUyelereClick();
    void BtnSMSGonderMulkiyetSahibiClick();

    // Stops the campaign being followed: nothing of it that has not gone goes any more.
    // Stops the campaign after the manager agreed (Esc or "Gönderimi Durdur" in the progress
    // window), with the counts of what will not go and what already went.
    void askToStop();
    void cancelSending();
    bool isSending() const { return m_campaign != 0; }
    // Reads the followed campaign's state from the outbox (the timer calls it); when nothing
    // is left to go, closes the progress window and shows the statistics.
    void followCampaign();
    void followOrLetGo();

    const CampaignState &lastRun() const { return m_state; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Outgoing {
        QString phone;
        QString text;
        bool optedOut = false;
        QString name;
    };
    void build();
    void chooseKind(Kind kind);
    void openDebtList();
    void openMeetingList();
    bool bankMissing();
    // Queues the messages that are not opted out as one campaign and follows it. perRowErrors:
    // the failed messages are reported by their place in the selection. total: the statistics'
    // first line (empty for the selection).
    void sendAll(const QList<Outgoing> &messages, const QString &screen, bool perRowErrors, bool showTotal);
    void follow(qint64 campaign);
    void showQuota();
    void statistics();
    // The campaign's messages that did not go or whose outcome is unknown, by member; the
    // failed ones may be queued again.
    void problems();

    AppContext &m_ctx;
    QRadioButton *m_debtKind = nullptr;
    QRadioButton *m_meetingKind = nullptr;
    QGroupBox *m_kindBox = nullptr;
    QGroupBox *m_debtBox = nullptr;
    QGroupBox *m_meetingBox = nullptr;
    QGroupBox *m_listBox = nullptr;
    QGroupBox *m_sendBox = nullptr;
    QPlainTextEdit *m_debtSample = nullptr;
    QPlainTextEdit *m_meetingSample = nullptr;
    QLineEdit *m_place = nullptr;
    QLineEdit *m_subject = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_time = nullptr;
    QTableView *m_grid = nullptr;
    RowTableModel<DebtRecipient> *m_debtModel = nullptr;
    RowTableModel<MeetingRecipient> *m_meetingModel = nullptr;
    QPushButton *m_allDebtors = nullptr;
    QPushButton *m_owners = nullptr;
    QPushButton *m_selected = nullptr;
    QPushButton *m_meetingRebuild = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_progressLabel = nullptr;
    QLabel *m_quotaLabel = nullptr;
    QPointer<QProgressDialog> m_progress;
    QTimer *m_followTimer = nullptr;

    QList<DebtRecipient> m_debts;
    QList<MeetingRecipient> m_ownerRows;
    CampaignState m_state;
    qint64 m_campaign = 0;
    bool m_perRowErrors = false;
    bool m_showTotal = true;
    int m_unsendable = 0;   // left out of the run being followed: number or text cannot go
};
