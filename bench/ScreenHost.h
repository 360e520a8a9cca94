#pragma once

#include "app/dashboard/Dashboard.h"
#include "bench/BenchSupport.h"
#include "ui/AppContext.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace bench {

// What a working screen has around it in the signed-in program: the building's session, a Ui
// that confirms every question, and the dashboard a saving screen refreshes afterwards.
struct ScreenHost {
    ScreenHost(Database &database, const Building &b, const char *program) : ui(program), ctx(database, ui, session)
    {
        session.pelkoranBilgi.APART_ID = b.apartId;
        session.pelkoranBilgi.APART_SONODEME_GUN = 10;
        session.girisBilgileri.USERID = b.userId;
    }

    // The screen at the program's smallest size, shown and painted once.
    static void show(QWidget &screen)
    {
        screen.resize(1280, 720);
        screen.show();
        QApplication::processEvents();
    }

    AgreeingUi ui;
    Session session;
    AppContext ctx;
    QWidget strip, tab, charts;
    Dashboard dashboard{ctx, &strip, &tab, &charts};
};

// A saving screen's rounds, click to repaint, each beside its floor: one multi-row INSERT of
// the same rows.
struct ScreenRounds {
    std::vector<double> screen, floor;
    qsizetype rows = 0;

    // Prints both lines (`title` names what the screen did) and returns screen / floor by medians.
    double print(const QString &title, int width) const
    {
        const double sc = median(screen), sf = median(floor);
        std::printf("%s %10.1f %10.1f\n", qUtf8Printable(title.leftJustified(width)), sc, fastest(screen));
        std::printf("%s %10.1f %10.1f\n", qUtf8Printable(QStringLiteral("  tabanı: aynı satırlar, tek INSERT").leftJustified(width)),
                    sf, fastest(floor));
        return sc / sf;
    }
};

} // namespace bench
