#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/RowTableModel.h"
#include "ui/conventions/WorkingScreen.h"
#include "ledger/IncomeStore.h"

#include <QList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class RowColourDelegate;

// Money coming into the building's cash: on the first page a member's or an owner's
// payment into their account, on the second the building's other income. A payment is a
// credit on the account and is matched against no debt; a payment above the balance
// leaves the account in credit after the user confirms it.
class TFrmGelir : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmGelir(AppContext &ctx, QWidget *parent = nullptr);

    // Run after each payment and income: the main window refreshes its dashboard.
    std::function<void()> refreshDashboard;

public Q_SLOTS:
    void BtnUyeListeClick();
    void BtnSonUcAyClick();
    void BtnSon6ayClick();
    void BTNCOMBOGUNCELLEClick();
    void BtnOdemeKaydetClick();
    void BtnGelirKaydetClick();
    // Opens the bank statement import.
    void BtnBankaEkstreClick();
    void Label17Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildPaymentsPage();
    QWidget *buildIncomePage();
    QTableView *makeGrid(QWidget *parent, const char *name);
    void pageChanged(int page);
    void firstPageShown();
    void secondPageShown();
    void clearAccountFields();
    void selectAccount(int row);
    void showBalance();
    void searchColumn(int column);
    void recordPayment();
    void recordIncome();
    void applyMovementWidths();
    void applyIncomeWidths();

    AppContext &m_ctx;
    // The period text of the payment date.
    QString donem;
    QList<IncomeStore::Account> m_accounts;
    std::optional<IncomeStore::Account> m_selected;
    bool m_shownOnce = false;

    QTabWidget *PageGelir = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *E_ARA = nullptr;
    QCheckBox *CheckTumUyeleriGetir = nullptr;
    QTableView *DBGridTumUye = nullptr;
    using AccountModel = RowTableModel<IncomeStore::Account>;
    AccountModel *m_accountModel = nullptr;
    QLineEdit *E_Blok = nullptr;
    QLineEdit *E_DaireNo = nullptr;
    QLineEdit *E_UyeID = nullptr;
    QLineEdit *E_UyeAdi = nullptr;
    QLabel *LblTaksitHaricBorcu = nullptr;
    QLabel *LblTaksitBorcu = nullptr;
    QLabel *LblToplamBorcu = nullptr;
    QDateEdit *DateUyeOdeme = nullptr;
    QLineEdit *E_OdemeTutari = nullptr;
    QLineEdit *E_Aciklama = nullptr;
    QLabel *LblAlacak = nullptr;
    QPushButton *BtnOdemeKaydet = nullptr;
    QPushButton *BtnBankaEkstre = nullptr;
    QFrame *PSonUcAy = nullptr;
    QTabWidget *PageSonUcAy = nullptr;
    QWidget *TabUye = nullptr;
    QWidget *TabDaire = nullptr;
    QTableView *DBGridUyeUcAy = nullptr;
    QTableView *DBGridDaireUcAy = nullptr;
    QStandardItemModel *m_memberModel = nullptr;
    QStandardItemModel *m_flatModel = nullptr;
    RowColourDelegate *m_memberColours = nullptr;
    RowColourDelegate *m_flatColours = nullptr;
    QCheckBox *CheckRenkli = nullptr;

    QComboBox *ComboApartGelir = nullptr;
    QDateEdit *DateApartOdeme = nullptr;
    QLineEdit *EApartOdemeTutar = nullptr;
    QLineEdit *EApartAciklama = nullptr;
    QPushButton *BtnGelirKaydet = nullptr;
    QTableView *DBSon3AyGelirler = nullptr;
    QStandardItemModel *m_incomeModel = nullptr;
};
