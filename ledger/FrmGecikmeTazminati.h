#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"
#include "ledger/LateChargeStore.h"

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class LateChargeModel;

// Computes every account's late charge for a chosen day from the building's monthly rate,
// lets the manager leave accounts out and posts the rest as one posting group.
class TFrmGecikmeTazminati : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmGecikmeTazminati(AppContext &ctx, QWidget *parent = nullptr);

    // The main window's dashboard refresh, run after a posting.
    std::function<void()> refreshDashboard;

public Q_SLOTS:
    void BtnHesaplaClick();
    void BtnTazminatIsleClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showTotal();

    AppContext &m_ctx;
    bool m_shownOnce = false;
    LateChargeStore::Settings m_settings;
    LateChargeStore::Preview m_preview;
    QLabel *LblOran = nullptr;
    QDateEdit *DateHesap = nullptr;
    QPushButton *BtnHesapla = nullptr;
    QTableView *GridGecikme = nullptr;
    LateChargeModel *m_model = nullptr;
    QLabel *LblToplam = nullptr;
    QPushButton *BtnTazminatIsle = nullptr;
};
