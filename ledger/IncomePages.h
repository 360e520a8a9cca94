#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/RowTableModel.h"
#include "ledger/IncomeStore.h"

#include <QList>
#include <QWidget>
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

// The income screen's first tab: a member's or an owner's payment into their account. A
// payment is a credit on the account and is matched against no debt; a payment above the
// balance leaves the account in credit after the user confirms it.
class MemberPaymentsPage : public QWidget {
    Q_OBJECT
public:
    MemberPaymentsPage(AppContext &ctx, QWidget *parent = nullptr);

    // Run after each payment (and bank import): the screen tells the main window.
    std::function<void()> afterPosting;

    // The tab came on screen: the charge screen's basket is emptied and the list read.
    void shown();
    // The lists' widths follow the window.
    void applyMovementWidths();

public Q_SLOTS:
    void BtnUyeListeClick();
    void BtnSonUcAyClick();
    void BtnOdemeKaydetClick();
    // Opens the bank statement import.
    void BtnBankaEkstreClick();

private:
    void clearAccountFields();
    void selectAccount(int row);
    void showBalance();
    void searchColumn(int column);
    void recordPayment();

    AppContext &m_ctx;
    // The period text of the payment date.
    QString donem;
    QList<IncomeStore::Account> m_accounts;
    std::optional<IncomeStore::Account> m_selected;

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
};

// The income screen's second tab: the building's other income (scrap sold, a common area let).
class OtherIncomePage : public QWidget {
    Q_OBJECT
public:
    OtherIncomePage(AppContext &ctx, QWidget *parent = nullptr);

    // Run after each income: the screen tells the main window.
    std::function<void()> afterPosting;

    // The tab came on screen: today's date, the income kinds and the last three months read.
    void shown();
    void applyIncomeWidths();

public Q_SLOTS:
    void BTNCOMBOGUNCELLEClick();
    void BtnGelirKaydetClick();
    // The last three months' income (the name is the screen's handler's).
    void BtnSon6ayClick();
    void Label17Click();

private:
    void recordIncome();

    AppContext &m_ctx;
    QComboBox *ComboApartGelir = nullptr;
    QDateEdit *DateApartOdeme = nullptr;
    QLineEdit *EApartOdemeTutar = nullptr;
    QLineEdit *EApartAciklama = nullptr;
    QPushButton *BtnGelirKaydet = nullptr;
    QTableView *DBSon3AyGelirler = nullptr;
    QStandardItemModel *m_incomeModel = nullptr;
};
