#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/WorkingScreen.h"
#include "common/DeletionStore.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

class QAbstractItemModel;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The confirmation screen that deletes one record chosen elsewhere, or one group of member
// movements, after a reason is given: the rows go to their log table with the user, the
// computer and the reason, and leave their own table, in one transaction.
//
// A caller fills ctx.session.sil, then calls setSingleRecord() or setGroup(), sets the refresh
// hooks it has, and shows the screen modally. The screen closes itself after a deletion; the
// caller owns it and frees it afterwards.
class TFrmSil : public WorkingScreen {
    Q_OBJECT
public:
    using Texts = std::array<QString, 5>;

    // What the calling windows reload after a deletion; each case calls only its own ones
    // and an unset hook is skipped.
    struct RefreshHooks {
        std::function<void()> upcomingPayments; // main window: member movements, building movements, invoices
        std::function<void()> movementHistory;  // main window: member movements, building movements
        std::function<void()> dashboard;        // main window: member movements, building movements, invoices
        std::function<void()> invoiceList;      // invoice screen: invoices
        std::function<void()> installationList; // installation screen: installations
    };

    explicit TFrmSil(AppContext &ctx, QWidget *parent = nullptr);

    // One record: the five caption labels T_1..T_5 and value labels D_1..D_5.
    void setSingleRecord(const Texts &captions, const Texts &values);
    // Where the group's rows carry the movement id and the description.
    struct GroupColumns {
        int movementId = 0;
        int description = 0;
    };
    // A group: GridSil shows `rows` (not taken over: it must outlive the screen or be its
    // child) through `columns`, the first row current; `values` fill D_1..D_5 for the
    // confirmation only. The row current when "Sil" is pressed gives the description that
    // picks the group's rows.
    void setGroup(QAbstractItemModel *rows, const Texts &values, GroupColumns key, const QList<GridColumn> &columns = {});
    void setRefreshHooks(RefreshHooks hooks) { m_hooks = std::move(hooks); }

    // What the user is told when a deletion took nothing.
    struct Refusal {
        QString caption;
        QString text;
    };
    static Refusal refusal(const DeletionStore::Result &result);

public Q_SLOTS:
    void BtnSilClick();

protected:
    bool previewKey(QKeyEvent *event) override;

private:
    void deleteChosen();
    void suggestionClicked(const QLabel *suggestion);
    QLabel *addSuggestion(const char *name, const QString &text);

    AppContext &m_ctx;
    RefreshHooks m_hooks;
    GroupColumns m_groupColumns;

    QGroupBox *G_tek = nullptr;
    QGroupBox *G_Cift = nullptr;
    QTableView *GridSil = nullptr;
    std::array<QLabel *, 5> T_{};
    std::array<QLabel *, 5> D_{};
    QLineEdit *L_Aciklama = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *BtnSil = nullptr;
};
