#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"
#include "reports/ReportEngine.h"
#include "reports/ReportStore.h"

#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class ClickableLabel;

// The report screen: its first page runs the member reports, the building's income and
// expense report and the list of sent messages, each in a modal preview; its second page is
// the SMS page.
class TFrmRaporlama : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmRaporlama(AppContext &ctx, QWidget *parent = nullptr);

    QTabWidget *page() const { return PageControl1; }
    // Makes smsPage the second page ("SMS"), replacing the one it had.
    void setSmsPage(QWidget *smsPage);
    // The report page's "SMS Gönderim Listesi" group.
    QGroupBox *smsListGroup() const { return GroupBox2; }
    // Shows a laid-out report in the modal preview; the preview is gone when this returns.
    void showReport(ReportDocument document);

public Q_SLOTS:
    void R_UyeListesiClick();
    void R_BorcAlacakListesiClick();
    void R_ToplantiListesiClick();
    void R_UyeGelirGiderClick();
    void R_UyeGelirGider2Click();
    void R_PelkoranGelirGiderClick();
    void R_SmsGonderimClick();
    void BtnBireyselGGSorgulaClick();
    void CheckBireyselAyrilisYapanlariGosterClick();
    void CheckAGG_KasaDefteriClick();
    void CheckAGG_DetayliClick();
    void CheckAGG_TarihliMiClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildReportPage(QWidget *tab);
    // The member chosen for a statement, looked up again by its list text; refuses an
    // empty or outdated choice.
    std::optional<ReportStore::Member> chosenMember();
    void incomeExpenseReport();

    AppContext &m_ctx;

    QTabWidget *PageControl1 = nullptr;
    QWidget *Tab1 = nullptr;
    QWidget *Tab2 = nullptr;
    QWidget *TabMail = nullptr;
    QCheckBox *CheckBlok = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QGroupBox *GroupBox5 = nullptr;
    QGroupBox *GroupBox6 = nullptr;
    QGroupBox *GroupBox7 = nullptr;
    QCheckBox *CheckAyrilanUyeleriGosterme = nullptr;
    QDateEdit *DateToplanti = nullptr;
    QCheckBox *CheckBireyselAyrilisYapanlariGoster = nullptr;
    QComboBox *ComboBireyselGelirGider = nullptr;
    QPushButton *BtnBireyselGGSorgula = nullptr;
    QCheckBox *CheckAGG_KasaDefteri = nullptr;
    QCheckBox *CheckAGG_Detayli = nullptr;
    QCheckBox *CheckAGG_TarihliMi = nullptr;
    QLabel *LblGGBas = nullptr;
    QLabel *LblGGBit = nullptr;
    QDateEdit *DateGGBas = nullptr;
    QDateEdit *DateGGBit = nullptr;
    QDateEdit *DateSMSBas = nullptr;
    QDateEdit *DateSMSBit = nullptr;
};
