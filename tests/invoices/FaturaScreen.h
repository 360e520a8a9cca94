/*
 * Drives the invoice form for the tests: it builds TFrmFatura from the harness context, swaps the
 * form's two refresh callbacks for counters, shows the window and waits for it to become active.
 * Widgets are reached only by object name through child<T>, so a renamed widget fails at lookup
 * time rather than at compile time. The helpers mimic input: they click the kind buttons, click a
 * row in the installation grid, type into line edits and trigger the delete action. Tests build
 * one Screen per harness, then choose a kind, pick an installation, fill and save.
 */
#pragma once

// The invoice screen as the tests drive it: shown, active, its widgets by name, and the
// typing a manager does.
#include "support/ScreenHarness.h"

#include "invoices/FrmFatura.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

struct Screen {
    explicit Screen(ScreenHarness &h) : w(h.ctx)
    {
        // The callbacks are replaced before show(), so the counters catch every refresh that
        // happens after construction.
        w.refreshDashboard = [this] { ++dashboard; };
        w.refreshUpcomingPayments = [this] { ++upcoming; };
        w.show();
        QApplication::setActiveWindow(&w);
        // A failed activation only warns; the test goes on, and focus checks may then fail further
        // on.
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the screen did not become active");
    }

    template <typename T = QWidget>
    T *get(const char *name) { return child<T>(&w, name); }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    QDateEdit *date(const char *name) { return get<QDateEdit>(name); }
    QTableView *installations() { return get<QTableView>("GridTesisat"); }
    QTableView *recent() { return get<QTableView>("DBSonAltiAy"); }
    void click(const char *name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Clicks the installation row with the number.
    void pick(const QString &number)
    {
        QTableView *g = installations();
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            // Column 4 of the installation grid holds the installation number, which is compared
            // as text.
            const QModelIndex index = g->model()->index(r, 4);
            if (index.data().toString() == number) {
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
                return;
            }
        }
        // qFatal aborts the whole test run, not only the current slot.
        qFatal("no installation %s in the list", qPrintable(number));
    }
    void type(const char *name, const QString &text)
    {
        QLineEdit *e = edit(name);
        e->setFocus();
        e->clear();
        typeText(e, text);
    }
    // Types an amount key by key through the amount filter: "1234,5" gives 1.234,50.
    void amount(const QString &keys)
    {
        QLineEdit *e = edit("EY_Tutar");
        e->setFocus();
        // One Delete key is sent instead of clear(), so even the removal goes through the field's
        // own key handling.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, keys);
    }
    void fill(const QString &serial, const QString &amountKeys, const QString &first = QString(),
              const QString &last = QString(), const QString &used = QString())
    {
        type("EY_SeriSiraNo", serial);
        amount(amountKeys);
        // Telephone installations disable the meter fields, so for them only the serial and the
        // amount are typed.
        if (edit("EY_IlkEndeks")->isEnabled()) {
            type("EY_IlkEndeks", first);
            type("EY_SonEndeks", last);
            type("EY_Tuketim", used);
        }
    }
    void deleteRecent(int row)
    {
        // A negative row leaves the selection untouched, which lets tests delete with no invoice
        // chosen.
        if (row >= 0)
            recent()->setCurrentIndex(recent()->model()->index(row, 0));
        child<QAction>(&w, "BtnFaturaSil")->trigger();
    }

    TFrmFatura w;
    int dashboard = 0;
    int upcoming = 0;
};
