#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"
#include "domain/ItemKind.h"

#include <array>

class QAction;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The building's income items, expense items and debt categories: adding a new one and
// switching one off or on again. Items are never deleted or renamed.
//
// The income, expense and dues screens open it preset to their kind and reload their own
// item list when it closes.
class TFrmGelirGiderTanimlama : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmGelirGiderTanimlama(AppContext &ctx, ItemKind kind = ItemKind::Income, QWidget *parent = nullptr);

    // Chooses the kind of the next item and the name field's hint, as the opener does.
    void setKind(ItemKind kind);
    ItemKind kind() const;

    // Which list the mouse last moved over: 1 expenses, 2 income, 3 categories (0: none yet).
    int mouseArea() const { return MOUSEHANGIALANDA; }

public Q_SLOTS:
    void FormActivate();
    void BtnGelirGiderClick();
    void RadioGroup1Click();
    void BtnGGKaydetClick();
    void Aktif1Click();
    void PasifEt1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct List {
        ItemKind kind;
        int area; // the MOUSEHANGIALANDA value of the list
        QTableView *grid = nullptr;
        QStandardItemModel *model = nullptr;
    };
    QTableView *makeList(List &list, const char *groupName, const QString &groupTitle, const char *gridName,
                         const QString &columnTitle);
    void reload();
    void fill(List &list);
    void addItem();
    void switchItem(bool activate);

    AppContext &m_ctx;
    int MOUSEHANGIALANDA = 0;

    QButtonGroup *RadioGroup1 = nullptr;
    QLineEdit *ETanimlama = nullptr;
    QPushButton *BtnGGKaydet = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Aktif1 = nullptr;
    QAction *PasifEt1 = nullptr;
    std::array<List, 3> m_lists;
};
