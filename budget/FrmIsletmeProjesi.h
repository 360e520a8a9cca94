/*
 * Declares the yearly budget screen as a WorkingScreen over an AppContext that it keeps by
 * reference. The budget, lines, flats, items, categories, computed shares and posted months of the
 * year in m_year are held in the private fields. The lines, the shares and the months each get a
 * RowTableModel grid. All widget pointers start as nullptr, and the slots below are the entry
 * points for the year spin, the rule combo and each button or menu action.
 */
#pragma once

#include "budget/BudgetStore.h"
#include "ui/AppContext.h"
#include "ui/conventions/RowTableModel.h"
#include "ui/conventions/WorkingScreen.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class ReportDocument;

// The yearly operating budget (işletme projesi): its lines and how each is shared, the
// flats' yearly and monthly shares, the assembly's approval, the posting of each month's
// advances as dues, and the project and the year's account as reports.
class TFrmIsletmeProjesi : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmIsletmeProjesi(AppContext &ctx, QWidget *parent = nullptr);

    // Hands out the tab widget that holds the screen's pages, so a caller can place or inspect it.
    QTabWidget *page() const { return Page; }

public Q_SLOTS:
    void SpinYilChange();
    void Combo_KuralChange();
    void BtnKalemEkleClick();
    void BtnKalemSilClick();
    void BtnAyarKaydetClick();
    void BtnKopyalaClick();
    void BtnOnaylaClick();
    void BtnOnayKaldirClick();
    void BtnAyBorclandirClick();
    void BtnProjeYazdirClick();
    void BtnHesapYazdirClick();

protected:
    // Overrides WorkingScreen's key preview hook, which lets the screen act on a key before the
    // focused widget does.
    bool previewKey(QKeyEvent *event) override;

private:
    void buildLayout();
    void load();
    void showShares();
    void showMonths();
    void showState();
    BudgetRules::Settings settings() const;
    int category() const;
    void showReport(ReportDocument document);
    int apartId() const;

    AppContext &m_ctx;
    // Stays 0 until a year has been chosen.
    int m_year = 0;
    BudgetStore::Budget m_budget;
    QList<BudgetStore::LineRow> m_lines;
    QList<BudgetStore::FlatRow> m_flats;
    QList<BudgetStore::Item> m_items;
    QList<QPair<int, QString>> m_categories;
    BudgetRules::BudgetShares m_shares;
    QMap<int, BudgetStore::PostedMonth> m_posted;

    QSpinBox *SpinYil = nullptr;
    QLabel *LblDurum = nullptr;
    QPushButton *BtnKopyala = nullptr;
    QPushButton *BtnProjeYazdir = nullptr;
    QPushButton *BtnHesapYazdir = nullptr;
    QTabWidget *Page = nullptr;

    QComboBox *Combo_Kalem = nullptr;
    QLineEdit *E_Tutar = nullptr;
    QComboBox *Combo_Kural = nullptr;
    QListWidget *ListDaireler = nullptr;
    QPushButton *BtnKalemEkle = nullptr;
    QTableView *GridKalemler = nullptr;
    RowTableModel<BudgetStore::LineRow> *m_lineModel = nullptr;
    QMenu *PopupKalem = nullptr;
    QAction *BtnKalemSil = nullptr;
    QComboBox *Combo_FarkDaire = nullptr;
    QCheckBox *CheckYoneticiMuaf = nullptr;
    QCheckBox *CheckKapiciMuaf = nullptr;
    QPushButton *BtnAyarKaydet = nullptr;
    QLabel *LblKalemToplam = nullptr;

    // Pairs a flat with its computed share, so a single GridPaylar row can show both through one
    // RowTableModel.
    struct ShareRow {
        BudgetStore::FlatRow flat;
        BudgetRules::FlatShare share;
    };
    QTableView *GridPaylar = nullptr;
    RowTableModel<ShareRow> *m_shareModel = nullptr;
    QLabel *LblToplam = nullptr;

    QDateEdit *DateOnay = nullptr;
    QPushButton *BtnOnayla = nullptr;
    QPushButton *BtnOnayKaldir = nullptr;
    QComboBox *Combo_Kategori = nullptr;
    QComboBox *Combo_Borclu = nullptr;
    // One row of GridAylar: the month's number and name, its total and a text describing its
    // state.
    struct MonthRow {
        int month = 0;
        QString name;
        Money total;
        QString state;
    };
    QTableView *GridAylar = nullptr;
    RowTableModel<MonthRow> *m_monthModel = nullptr;
    QPushButton *BtnAyBorclandir = nullptr;
};
