#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

#include <QString>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// Money going out of the building's cash: an expense under one of the building's expense
// items, or the payment of an unpaid utility invoice, both chosen from one list. Nothing is
// spent beyond the cash on hand. Below, the expenses of the last 90 days.
class TFrmGider : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmGider(AppContext &ctx, QWidget *parent = nullptr);

    // The main window's dashboard refresh, run after an expense is recorded.
    std::function<void()> refreshDashboard;

    QTabWidget *page() const { return PageGider; }

    // What the list choice resolved to: 0 nothing, 1 an invoice, 2 an expense item.
    int choiceKind() const { return fatura_mi; }

public Q_SLOTS:
    void Tab1Show();
    void ComboGiderAdiChange();
    void Label17Click();
    void BtnGiderKaydetClick();
    // The list of items and invoices, and the 90-day grid (hidden buttons that other handlers press).
    void BTNCOMBOGUNCELLEClick();
    void BtnSonAyGiderlerClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void loadChoices();
    void loadLast90Days();
    void applyColumnWidths();
    void resolveChoice();
    void record();
    void refuse(const QString &caption, const QString &text, QWidget *focus);

    AppContext &m_ctx;

    int fatura_mi = 0;
    int fatura_id = 0;
    int gider_id = 0;
    QString fatura_tutar;

    QTabWidget *PageGider = nullptr;
    QComboBox *ComboGiderAdi = nullptr;
    QLabel *Label17 = nullptr;
    QDateEdit *DateGiderTarih = nullptr;
    QLineEdit *EGiderTutar = nullptr;
    QLineEdit *EGiderAciklama = nullptr;
    QPushButton *BtnGiderKaydet = nullptr;
    QPushButton *BTNCOMBOGUNCELLE = nullptr;
    QPushButton *BtnSonAyGiderler = nullptr;
    QTableView *DBSon30GunGider = nullptr;
    QStandardItemModel *m_rows = nullptr;
};
