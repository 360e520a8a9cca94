#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"
#include "ledger/IncomeStore.h"
#include "ledger/StatementStep.h"

#include <QList>
#include <QSet>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTabWidget;
class StatementLineModel;

// Turns a bank's statement export into payments and expenses: the manager picks the file and
// the bank, maps its columns once, checks the account each incoming payment was matched to
// (or changes or drops it), picks expense items for the outgoing lines and posts the chosen
// lines in one go. Lines posted before are skipped.
class TFrmBankaEkstre : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmBankaEkstre(AppContext &ctx, QWidget *parent = nullptr);

    // The main window's dashboard refresh, run after a posting.
    std::function<void()> refreshDashboard;

    // Reads the file as the file dialog's choice would.
    void openFile(const QString &path);

    using Credit = StatementStep::Credit;
    using Debit = StatementStep::Debit;

public Q_SLOTS:
    void BtnDosyaSecClick();
    void BtnEslestirClick();
    void BtnAktarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillColumnChoices();
    StatementRules::Columns chosenColumns() const;
    void showColumns(const StatementRules::Columns &columns);
    void onCreditRowChanged();
    void onAccountChosen(int comboIndex);
    void showSummary();
    void titleTabs(bool matched);
    void reloadBanks();

    AppContext &m_ctx;
    bool m_shownOnce = false;
    QString m_path;
    QList<QStringList> m_rows;
    QList<IncomeStore::Account> m_accounts;
    QList<Credit> m_credits;
    QList<Debit> m_debits;
    int m_skipped = 0;
    int m_unreadable = 0;

    QComboBox *ComboBanka = nullptr;
    QPushButton *BtnDosyaSec = nullptr;
    QLabel *LblDosya = nullptr;
    QComboBox *ComboTarih = nullptr;
    QComboBox *ComboAciklama = nullptr;
    QComboBox *ComboTutar = nullptr;
    QComboBox *ComboAlacak = nullptr;
    QComboBox *ComboBorc = nullptr;
    QComboBox *ComboReferans = nullptr;
    QPushButton *BtnEslestir = nullptr;
    QTabWidget *TabEkstre = nullptr;
    QTableView *GridGelen = nullptr;
    StatementLineModel *m_creditModel = nullptr;
    QComboBox *ComboHesap = nullptr;
    QTableView *GridGiden = nullptr;
    StatementLineModel *m_debitModel = nullptr;
    QComboBox *ComboGiderKalemi = nullptr;
    QLabel *LblOzet = nullptr;
    QPushButton *BtnAktar = nullptr;
};
