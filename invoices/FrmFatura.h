#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

#include <functional>

class InvoiceSharing;
class QAction;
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
// a recent one that is neither paid nor shared over the units. Sharing the amount over the
// flats (by area, equally, by meter readings or by typed heat-allocator amounts) is the
// InvoiceSharing it holds, on this screen's pages.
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
    // Two commands without a button of their own: the kind buttons and the installation list run them.
    void BtnAktifTesisatlariGetirClick();
    void BtnSonAltiAyClick();
    void I_YeniTesisatClick();
    void DateFaturaChange();
    void BtnYeniFaturaKaydetClick();
    void BtnFaturaSilClick();
    // A changed amount unticks the sharing options.
    void EY_TutarChange();

private:
    void buildLayout();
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

    AppContext &m_ctx;
    InvoiceSharing *m_sharing = nullptr;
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
};
