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

// The SMS page of the report screen: debt reminders to every debtor or to the chosen ones,
// and the meeting call to every flat owner, through the gateway. Numbers that asked not to
// receive messages are skipped and counted apart. A run shows its progress and can be
// stopped between messages; whatever was sent stays logged.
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

    // Stops a run before its next message.
    void cancelSending();
    bool isSending() const { return m_sending; }

    // Called after each recipient of a run with the counts so far (tests stop a run here).
    std::function<void()> afterEachRecipient;

    struct Counts {
        int accepted = 0;
        int refused = 0;
        int skipped = 0; // opted-out numbers
        int failed = 0;  // rows of the selected run that raised an error
        int pending = 0; // not reached when the run was stopped
    };
    const Counts &lastRun() const { return m_counts; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Outgoing {
        QString phone;
        QString text;
    };
    void build();
    void chooseKind(Kind kind);
    void openDebtList();
    void openMeetingList();
    bool bankMissing();
    bool confirm(int count);
    // Sends one after the other; errors stop the run unless perRowErrors.
    void sendAll(const QList<Outgoing> &messages, const QString &screen, bool perRowErrors);
    void statistics(const QString &total);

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
    QPointer<QProgressDialog> m_progress;

    QList<DebtRecipient> m_debts;
    QList<MeetingRecipient> m_ownerRows;
    Counts m_counts;
    bool m_sending = false;
    bool m_cancel = false;
};
