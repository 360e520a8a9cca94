/*
 * Builds a main window the way the program does and drives its sign-in from tests. The constructor
 * points the AppContext hooks at the harness's own fields and temporary folders, links the screens
 * and installs WindowWait. start() and signIn() then build new windows on that one context.
 * SignInTestCase runs publishThisVersion once per test program, through the administrator's
 * handle, before any harness signs in.
 */
#include "support/MainWindowHarness.h"

#include "ui/WindowWait.h"

#include "app/AppVersion.h"
#include "app/ScreenLinks.h"
#include "db/SqlQuery.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {
// Two harnesses may live at once (a second copy of the program), each with its connection.
QString nextConnectionName()
{
    // made is static, so names count up across the whole test process: two harnesses alive at once
    // get main_window_1 and main_window_2, never the same connection name.
    static int made = 0;
    return QStringLiteral("main_window_%1").arg(++made);
}
} // namespace

MainWindowHarness::MainWindowHarness(TestDatabase &t) : own(nextConnectionName()), ctx(own, ui, session)
{
    ctx.programDir = programDir.path();
    ctx.userConfigDir = userConfigDir.path();
    ctx.instanceLockDir = locks.path();
    // These hooks reach the harness through this, so a test sets online, or reads terminated and
    // shown, directly on the harness.
    ctx.online = [this] { return online; };
    ctx.terminate = [this] { ++terminated; };
    ctx.showModal = [this](QDialog *d) { shown << d->windowTitle(); };
    ctx.config.db = t.settings();
    linkScreens(ctx);
    // As in the program: the statements run off the window's thread.
    WindowWait::install();
}

void MainWindowHarness::publishThisVersion(TestDatabase &t)
{
    // The program's account may only read A_OPTIONS.
    SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_OPTIONS SET T_VERSIYON = :V, T_AKTIF = 1 WHERE T_ID = 1"))
        .bind(QStringLiteral("V"), appVersionText())
        .exec();
}

void SignInTestCase::initTestCase()
{
    t = std::make_unique<TestDatabase>();
    MainWindowHarness::publishThisVersion(*t);
}

void SignInTestCase::cleanupTestCase() { t.reset(); }

std::unique_ptr<TFrmAnaform> MainWindowHarness::start()
{
    auto w = std::make_unique<TFrmAnaform>(ctx);
    w->show();
    return w;
}

bool MainWindowHarness::signIn(const QString &email, const QString &password)
{
    // The old window is destroyed before the new one is built, so two windows never exist together
    // here.
    window.reset();
    window = start();
    type(window.get(), email, password);
    window->signInPanel().BtnDevamClick();
    // ui.messages() covers every message recorded since ui was last cleared, so a message left
    // over from an earlier call also makes this false.
    return session.signedIn() && ui.messages().isEmpty();
}

QLineEdit *MainWindowHarness::field(QWidget *window, const char *name)
{
    return child<QLineEdit>(window, name);
}

void MainWindowHarness::type(QWidget *window, const QString &email, const QString &password)
{
    // Each field is emptied first, so the typed text replaces what was there instead of being
    // added to it.
    field(window, "EKullaniciKodu")->clear();
    typeText(field(window, "EKullaniciKodu"), email);
    field(window, "ESifre")->clear();
    typeText(field(window, "ESifre"), password);
}

QString MainWindowHarness::text(const char *label) const
{
    return get<QLabel>(label)->text();
}
