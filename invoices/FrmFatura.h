#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"
#include "invoices/ShareStore.h"

#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

// Utility invoices of the building's active installations: choosing the kind and the
// installation, seeing its invoices of the last 180 days, entering a new one and deleting
// a recent one that is neither paid nor shared over the units; sharing the amount over the
// flats by area, equally, by meter readings or by typed heat-allocator amounts.
class TFrmFatura : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmFatura(AppContext &ctx, QWidget *parent = nullptr);

    // The main window's refreshes, run after a save or a deletion.
    std::function<void()> refreshDashboard;
    std::function<void()> refreshUpcomingPayments;

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void FormCreate();
    // The kind buttons.
    void BtnElektirikClick();
    void BtnSuClick();
    void BtnTelefonClick();
    void BtnDogalgazClick();
    // Two commands without a button of their own: other handlers run them.
    void BtnAktifTesisatlariGetirClick();
    void BtnSonAltiAyClick();
    void I_YeniTesisatClick();
    void DateFaturaChange();
    void BtnYeniFaturaKaydetClick();
    void BtnFaturaSilClick();
    void EY_TutarChange();
    // The four ways of sharing, ticked or unticked.
    void CheckFaturayiBolusturClick();
    void CheckManuelBorcGirClick();
    void CheckIskanBolusturClick();
    void CheckEsitBolusturClick();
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
    void buildLayout();
    void buildSharingPages();
    void chooseKind(int kind);
    void loadInstallations();
    void takeOver();
    void loadRecent();
    void applyInstallationWidths();
    void applyRecentWidths();
    void resetDates();
    void save();
    void deleteRecent();
    void openInstallations();
    int currentInstallationRow() const;
    QString installationValue(int column) const;
    void refuse(const QString &caption, const QString &text, QWidget *focus = nullptr);

    // Sharing.
    enum class Option { None, Area, Manual, Index, Equal };
    Option tickedOption() const;
    void offerOptions();
    void untickOptions();
    void hideOptionPages();
    void showOptionPage(QWidget *page);
    void closePreview();
    bool refuseWithoutAmount(QCheckBox *box);
    void tickArea();
    void tickEqual();
    void showPreview(int amountColumnWidth);
    void tickIndex();
    void loadReadings();
    void loadReadingIntoEditor();
    void saveReading();
    void computeIndexShares();
    void tickManual();
    void loadTypedAmounts();
    void loadTypedIntoEditor(bool withTotal);
    void saveTypedAmount();
    bool confirmOption(Option option);
    void postShares(Transaction &tx, Option option, int invoiceId);
    int currentRow(QTableView *grid, int rows) const;
    void moveToNextRow(QTableView *grid, int rows, int from);
    int locationBlock() const;

    AppContext &m_ctx;
    bool m_listsSharing = false;

    QPushButton *BtnElektirik = nullptr;
    QPushButton *BtnSu = nullptr;
    QPushButton *BtnTelefon = nullptr;
    QPushButton *BtnDogalgaz = nullptr;
    QLabel *I_YeniTesisat = nullptr;
    QLabel *Label1 = nullptr;

    QTableView *GridTesisat = nullptr;
    QStandardItemModel *m_installations = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QTableView *DBSonAltiAy = nullptr;
    QStandardItemModel *m_recent = nullptr;
    QMenu *P_Fat_Sil = nullptr;
    QAction *BtnFaturaSil = nullptr;

    QLineEdit *ESTTuruID = nullptr;
    QLineEdit *ESTTuru = nullptr;
    QLineEdit *ESTNo = nullptr;
    QLineEdit *ESTBagliBolumID = nullptr;
    QLineEdit *ESTBagliBolum = nullptr;

    QTabWidget *Page = nullptr;
    QWidget *TabYeni = nullptr;
    QLineEdit *EY_SeriSiraNo = nullptr;
    QDateEdit *DateFatura = nullptr;
    QDateEdit *DateSonOdeme = nullptr;
    QLineEdit *EY_Tutar = nullptr;
    QLabel *LEY_IlkEndeks = nullptr;
    QLineEdit *EY_IlkEndeks = nullptr;
    QLabel *LEY_SonEndeks = nullptr;
    QLineEdit *EY_SonEndeks = nullptr;
    QLabel *LEY_Tuketim = nullptr;
    QLineEdit *EY_Tuketim = nullptr;
    QGroupBox *GUyelerePaylastir = nullptr;
    QDateEdit *DateUyeSonOdeme = nullptr;
    QPushButton *BtnYeniFaturaKaydet = nullptr;
    QPushButton *BtnYeniFaturaKaydetTelefon = nullptr;
    QGroupBox *GBilgilendirme = nullptr;
    QLabel *LLPG = nullptr;
    QLabel *Label6 = nullptr;

    QCheckBox *CheckFaturayiBolustur = nullptr;
    QCheckBox *CheckManuelBorcGir = nullptr;
    QCheckBox *CheckIskanBolustur = nullptr;
    QCheckBox *CheckEsitBolustur = nullptr;

    QWidget *TabSimulasyon = nullptr;
    QTableView *DBSimulasyon = nullptr;
    QStandardItemModel *m_simulation = nullptr;
    struct PreviewRow {
        ShareStore::Member member;
        std::optional<Money> share;
    };
    QList<PreviewRow> m_preview; // the area or equal shares as shown

    QWidget *TabIskan = nullptr;
    QTableView *DBGridIskan = nullptr;
    QStandardItemModel *m_readingModel = nullptr;
    QList<ShareStore::ReadingRow> m_readings;
    QLabel *IL_BlokDaireNo = nullptr;
    QLabel *IL_AdiSoyadi = nullptr;
    QLineEdit *I_IlkEndeks = nullptr;
    QLineEdit *I_SonEndeks = nullptr;
    QPushButton *BtnIskanHesapla = nullptr;
    QPushButton *BtnIskanKaydet = nullptr;

    QWidget *TabPayOlcer = nullptr;
    QTableView *DBOrnek = nullptr;
    QStandardItemModel *m_typedModel = nullptr;
    QList<ShareStore::TypedRow> m_typed;
    QGroupBox *GManuelTutarGir = nullptr;
    QLabel *M_Blok = nullptr;
    QLabel *M_Adi = nullptr;
    QLabel *M_Uyari = nullptr;
    QLabel *M_GENELTOPLAM = nullptr;
    QLineEdit *M_Tutar = nullptr;
    QPushButton *Kaydet = nullptr;
};
