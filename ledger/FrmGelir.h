#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

#include <functional>

class MemberPaymentsPage;
class OtherIncomePage;
class QTabWidget;

// Money coming into the building's cash, on two tabs of their own classes: members' and
// owners' payments (MemberPaymentsPage) and the building's other income (OtherIncomePage).
// The screen holds the heading and the tabs and reads a tab when it comes on screen.
class TFrmGelir : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmGelir(AppContext &ctx, QWidget *parent = nullptr);

    // Run after each payment and income: the main window refreshes its dashboard.
    std::function<void()> refreshDashboard;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pageChanged(int page);

    AppContext &m_ctx;
    bool m_shownOnce = false;
    QTabWidget *PageGelir = nullptr;
    MemberPaymentsPage *m_payments = nullptr;
    OtherIncomePage *m_income = nullptr;
};
