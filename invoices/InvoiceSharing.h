#pragma once

#include "invoices/SharePlan.h"
#include "invoices/ShareStore.h"
#include "ui/AppContext.h"
#include "ui/conventions/RowTableModel.h"

#include <QList>
#include <QObject>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class Transaction;

// Sharing an invoice's amount over the flats, for the invoice screen that holds it: the five
// options in the screen's sharing group (by area, by typed heat-allocator amounts, by meter
// readings, equally, by land share), the pages they open beside the invoice's own (the typed
// amounts, the readings, the area, equal or land-share preview) and the debts posted with the invoice. Its widgets
// live in the screen's widget tree under their own names.
class InvoiceSharing : public QObject {
    Q_OBJECT
public:
    // The invoice screen's controls the sharing reads, shows or hides.
    struct InvoiceFields {
        QLineEdit *ESTTuruID = nullptr;
        QLineEdit *ESTNo = nullptr;
        QLineEdit *ESTBagliBolumID = nullptr;
        QLineEdit *ESTBagliBolum = nullptr;
        QLineEdit *EY_SeriSiraNo = nullptr;
        QLineEdit *EY_Tutar = nullptr;
        QDateEdit *DateFatura = nullptr;
        QDateEdit *DateUyeSonOdeme = nullptr;
        QPushButton *BtnYeniFaturaKaydet = nullptr;
        QGroupBox *GUyelerePaylastir = nullptr;
        QGroupBox *GBilgilendirme = nullptr;
        QLabel *LLPG = nullptr;
    };

    enum class Option { None, Area, Manual, Index, Equal, Land };

    InvoiceSharing(AppContext &ctx, QObject *parent);

    // The five option boxes, on the first five rows of the sharing group's grid.
    void buildOptions(QGroupBox *group, QGridLayout *grid);
    // Puts the option boxes into the screen's Tab sequence between `after` and `before`, so
    // the keyboard reaches them (Space ticks one).
    void chainOptions(QWidget *after, QWidget *before);
    // The three pages, added hidden to the screen's tab control after the invoice's page.
    void buildPages(QTabWidget *page, const InvoiceFields &invoice);

    Option tickedOption() const;
    // Shows the options the chosen installation and the building allow.
    void offerOptions();
    void untickOptions();
    void hideOptions();
    void hideOptionPages();
    // The typed amounts page is offered, or is the page shown.
    bool typedPageOffered() const;
    bool typedPageCurrent() const;
    // The user's go-ahead for the ticked option; true when none is ticked.
    bool confirmOption(Option option);
    // What saving the invoice will post for `option`, read from the screen before the saving
    // transaction starts (SharePlan::post posts it inside).
    SharePlan::Plan plan(Option option) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // The four ways of sharing, ticked or unticked.
    void CheckFaturayiBolusturClick();
    void CheckManuelBorcGirClick();
    void CheckIskanBolusturClick();
    void CheckEsitBolusturClick();
    void CheckArsaPayiBolusturClick();
    // The readings page.
    void DBGridIskanCellClick();
    void BtnIskanBilgileriAktarClick();
    void BtnIskanKaydetClick();
    void BtnIskanHesaplaClick();
    // The typed amounts page.
    void DBOrnekCellClick();
    void BtnPayOlcerBilgileriAktarClick();
    void KaydetClick();

private:
    void refuse(const QString &caption, const QString &text, QWidget *focus = nullptr);
    void showOptionPage(QWidget *page);
    void closePreview();
    bool refuseWithoutAmount(QCheckBox *box);
    void tickArea();
    void tickEqual();
    void tickLand();
    void showPreview(int amountColumnWidth);
    Money invoiceAmount() const;
    void tickIndex();
    void loadReadings();
    void loadReadingIntoEditor();
    void saveReading();
    void computeIndexShares();
    void tickManual();
    void loadTypedAmounts();
    void loadTypedIntoEditor(bool withTotal);
    void saveTypedAmount();
    int currentRow(QTableView *grid, int rows) const;
    void moveToNextRow(QTableView *grid, int rows, int from);
    int locationBlock() const;

    AppContext &m_ctx;
    InvoiceFields m_invoice;
    QTabWidget *m_page = nullptr;

    QCheckBox *CheckFaturayiBolustur = nullptr;
    QCheckBox *CheckManuelBorcGir = nullptr;
    QCheckBox *CheckIskanBolustur = nullptr;
    QCheckBox *CheckEsitBolustur = nullptr;
    QCheckBox *CheckArsaPayiBolustur = nullptr;

    QWidget *TabSimulasyon = nullptr;
    QTableView *DBSimulasyon = nullptr;
    struct PreviewRow {
        ShareStore::Member member;
        std::optional<Money> share;
    };
    RowTableModel<PreviewRow> *m_simulation = nullptr;
    QList<PreviewRow> m_preview; // the area or equal shares as shown
    QLabel *LSimulasyonToplam = nullptr;

    QWidget *TabIskan = nullptr;
    QTableView *DBGridIskan = nullptr;
    RowTableModel<ShareStore::ReadingRow> *m_readingModel = nullptr;
    QList<ShareStore::ReadingRow> m_readings;
    QLabel *LIskanToplam = nullptr;
    QLabel *IL_BlokDaireNo = nullptr;
    QLabel *IL_AdiSoyadi = nullptr;
    QLineEdit *I_IlkEndeks = nullptr;
    QLineEdit *I_SonEndeks = nullptr;
    QPushButton *BtnIskanHesapla = nullptr;
    QPushButton *BtnIskanKaydet = nullptr;

    QWidget *TabPayOlcer = nullptr;
    QTableView *DBOrnek = nullptr;
    RowTableModel<ShareStore::TypedRow> *m_typedModel = nullptr;
    QList<ShareStore::TypedRow> m_typed;
    QLabel *LPayOlcerToplam = nullptr;
    QGroupBox *GManuelTutarGir = nullptr;
    QLabel *M_Blok = nullptr;
    QLabel *M_Adi = nullptr;
    QLabel *M_Uyari = nullptr;
    QLabel *M_GENELTOPLAM = nullptr;
    QLineEdit *M_Tutar = nullptr;
    QPushButton *Kaydet = nullptr;
};
