/*
 * A heading above two tabs, each page its own class: members' payments first and other income
 * second. The constructor points each page's afterPosting at this screen's refreshDashboard. The
 * page on show is loaded through its shown() on the first show and on each tab change. A resize
 * re-applies only the pages' column widths.
 */
#include "ledger/FrmGelir.h"

#include "ledger/IncomePages.h"
#include "ui/Handler.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmGelir::TFrmGelir(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmGelir"));
    setWindowTitle(QStringLiteral("Gelir Ekranı"));
    resize(1180, 640);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Gelir Ekranı (Kasaya Para Girşi)"), this);
    heading->setObjectName(QStringLiteral("LblBaslik"));
    QFont big = heading->font();
    big.setPointSize(14);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);

    m_payments = new MemberPaymentsPage(ctx);
    m_income = new OtherIncomePage(ctx);
    // Read when called: the main window sets its refresh after making the screen.
    const auto posted = [this] {
        if (refreshDashboard)
            refreshDashboard();
    };
    m_payments->afterPosting = posted;
    m_income->afterPosting = posted;
    PageGelir = new QTabWidget(this);
    PageGelir->setObjectName(QStringLiteral("PageGelir"));
    PageGelir->addTab(m_payments, QStringLiteral("Üyelerden Gelen Ödemeler"));
    PageGelir->addTab(m_income, QStringLiteral("Diğer Gelirler"));
    layout->addWidget(PageGelir, 1);
    connect(PageGelir, &QTabWidget::currentChanged, this, [this](int page) { pageChanged(page); });
}

void TFrmGelir::showEvent(QShowEvent *event)
{
    WorkingScreen::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Adding the tabs does not go through pageChanged, so the first show loads the current page
    // itself.
    pageChanged(PageGelir->currentIndex());
}

void TFrmGelir::resizeEvent(QResizeEvent *event)
{
    WorkingScreen::resizeEvent(event);
    // Only the widths follow the window; the rows on show stay as they are.
    m_payments->applyMovementWidths();
    m_income->applyIncomeWidths();
}

void TFrmGelir::pageChanged(int page)
{
    runHandler(m_ctx.ui, [&] {
        // Tab 0 is the payments page because it was added first; any other index is treated as the
        // income page.
        if (page == 0)
            m_payments->shown();
        else
            m_income->shown();
    });
}
