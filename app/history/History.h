#pragma once

#include "app/history/HistoryStore.h"
#include "ui/AppContext.h"
#include "ui/conventions/RowTableModel.h"

#include <QObject>
#include <functional>

class EmptyResultCover;
class MovementPages;
class QCheckBox;
class QDateEdit;
class QDialog;
class QLabel;
class QMenu;
class QTableView;
class RowColourDelegate;

// The movement history tab: every money movement of the building between two dates,
// coloured by direction, and the start of a deletion.
class History : public QObject {
    Q_OBJECT
public:
    History(AppContext &ctx, QWidget *tab);

    QDateEdit *dateBas() const { return DateBas; }
    QDateEdit *dateBit() const { return DateBit; }

    // Shows the deletion screen modally (owned and freed by the caller).
    std::function<void(QDialog *)> showDeletion;
    // What a deletion refreshes besides this list.
    std::function<void()> refreshUpcoming;
    std::function<void()> refreshDashboard;

    // Whether the main window is maximised (the columns then share the extra width).
    std::function<bool()> mainMaximised;

    // Until the first query the list stays hidden.
    void hideList();

    // Rows read when the list is queried; more come a page at a time as it is scrolled down,
    // each page twice the one before, so an export that reads them all takes a few pages.
    int firstPageRows = 1000;

public Q_SLOTS:
    void BtnSonHareketlerClick();
    void Sil1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void query(bool keepPlace = false);
    void requestDeletion();
    int extraWidth(int columnCount) const;

    AppContext &m_ctx;
    QDateEdit *DateBas = nullptr;
    QDateEdit *DateBit = nullptr;
    QCheckBox *CheckRenkli = nullptr;
    QTableView *GridSonHareketler = nullptr;
    using MovementModel = RowTableModel<HistoryStore::Movement>;
    MovementPages *m_model = nullptr;
    HistoryStore::NameCache m_names; // kept between queries while the building's names stand
    RowColourDelegate *m_colours = nullptr;
    EmptyResultCover *m_empty = nullptr;
    QMenu *P_Har_Sil = nullptr;
};
