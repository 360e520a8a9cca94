#pragma once

#include "app/dashboard/DashboardStore.h"
#include "ui/AppContext.h"

#include <QObject>
#include <functional>

class EmptyResultCover;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QGroupBox;
class QTableView;
class QStandardItemModel;
class QWidget;
class QChart;
class QChartView;
class QBarSet;

// The dashboard of the main window: the figures of the top strip and, on the first tab,
// the invoices falling due, the personal note and the building's system message.
class Dashboard : public QObject {
    Q_OBJECT
public:
    // Builds the strip's boxes into `strip`, the tab's groups into `tab` and the charts into
    // `charts`.
    Dashboard(AppContext &ctx, QWidget *strip, QWidget *tab, QWidget *charts);

    // What the strip's boxes open.
    std::function<void()> openIncome;
    std::function<void()> openExpense;
    std::function<void()> openHelp;
    std::function<void()> openProfile;

    // After sign-in: the note and the system message from the session records.
    void loadSessionTexts();
    // Saves the note when what the editor holds was not saved yet (a save failed); false
    // when this save fails too, after its message.
    bool saveNoteIfUnsaved();

public Q_SLOTS:
    // The figures, then the upcoming payments.
    void BtnBilgiClick();
    void BtnYaklasanOdenemeClick();
    void MemoNotChange();
    void I_sistemmesajClick();
    void Label10Click();
    // The last twelve months and the ten largest debts, each from one statement.
    void refreshCharts();
    // A bar of the debts chart: that account's statement.
    void DebtBarClick(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStrip(QWidget *strip);
    void buildTab(QWidget *tab);
    void buildCharts(QWidget *tab);
    void cutNoteToLimit();
    enum class NoteSave { Reported, Quiet };
    bool saveNote(const QString &note, NoteSave how);

    AppContext &m_ctx;
    QWidget *m_membersBox = nullptr;
    QWidget *m_invoicesBox = nullptr;
    QWidget *m_pressedOn = nullptr; // the debt box a left press landed on, until its release
    QLabel *B_TurkLirasi = nullptr;
    QLabel *B_Dolar = nullptr;
    QLabel *B_UyelerdenGelecek = nullptr;
    QLabel *B_OdemeBekleyenFatura = nullptr;
    QLabel *B_TaksitTutar = nullptr;
    QLabel *lblToplamMulkiyet = nullptr;
    QLabel *lblDaire = nullptr;
    QLabel *lblIsyeri = nullptr;
    QLabel *lblEvSahibi = nullptr;
    QLabel *lblKiraci = nullptr;
    QLabel *LblBos = nullptr;

    QComboBox *ComboYaklasanOdemeGun = nullptr;
    QLabel *Label9 = nullptr;
    QTableView *GridYaklasanOdemeler = nullptr;
    QStandardItemModel *m_upcoming = nullptr;
    EmptyResultCover *m_upcomingEmpty = nullptr;
    QLabel *Label15 = nullptr;
    QPlainTextEdit *MemoNot = nullptr;
    QLabel *L_NotBossaUyari = nullptr;
    QGroupBox *G_Sistemmesaj = nullptr;
    QPlainTextEdit *MemoSistemMesaj = nullptr;
    QLabel *I_sistemmesaj = nullptr;
    QChartView *ChartAylar = nullptr;
    QChartView *ChartBorclar = nullptr;
    QWidget *m_chartsTab = nullptr;
    // The figures were refreshed while the charts' tab was hidden: read them when it shows.
    bool m_chartsStale = true;
    QList<DashboardStore::Debt> m_debts;
    // The debt bar the keyboard chose (an index into m_debts), shown in the highlight colour.
    int m_chosenDebt = 0;
    QBarSet *m_owedBars = nullptr;
    void chooseDebt(int index, bool shown);
    bool m_loadingNote = false;
    bool m_trimmingNote = false;
    bool m_noteSaveFailed = false;
    bool m_savingNote = false;
    QString m_savedNote;
    // The note as the editor showed it before the edit under way, and as last saved.
    QString m_shownNote;
};
