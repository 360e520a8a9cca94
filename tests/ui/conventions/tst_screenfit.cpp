// Windows fit the screen they open on, frame and a desktop panel included.
#include "ui/conventions/ScreenFit.h"

#include <QtTest>

class TestScreenFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the size a window asks for, the screen's available rectangle and the size
    // expected back. Across the rows, each side is capped at 16 less than the available width and
    // 80 less than the available height. So 1280x760 on 1366x768 keeps its width (1280 ≤ 1350) and
    // drops to 688 tall.
    void fitted_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        const QRect wide(0, 0, 1366, 768);
        const QRect small(0, 0, 1280, 720);
        QTest::newRow("main window, 1366x768") << QSize(1280, 760) << wide << QSize(1280, 688);
        QTest::newRow("main window, 1280x720") << QSize(1280, 760) << small << QSize(1264, 640);
        QTest::newRow("report preview, 1366x768") << QSize(960, 900) << wide << QSize(960, 688);
        QTest::newRow("a screen that fits stays") << QSize(1040, 640) << wide << QSize(1040, 640);
        // The rectangle starts at y 32, but only its height counts: 736 - 80 gives 656.
        QTest::newRow("panel already taken off") << QSize(1100, 720) << QRect(0, 32, 1366, 736) << QSize(1100, 656);
    }
    void fitted()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QCOMPARE(ScreenFit::fitted(wanted, available), size);
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
