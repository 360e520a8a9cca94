// While the server stalls, the window keeps painting, clicks and timers wait, a Turkish notice
// comes after a second, and Esc ends the waiting statement as a lost connection. The stalled
// server is a relay that stops passing bytes; the user is a second thread that posts repaints
// and input to the window's thread, as the window system would.
#include "db/Database.h"
#include "db/PasswordKey.h"
#include "db/SqlQuery.h"
#include "support/Relay.h"
#include "support/TestDatabase.h"
#include "ui/WindowWait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

class PaintClock : public QWidget {
public:
    explicit PaintClock(QWidget *parent, const QElapsedTimer &clock) : QWidget(parent), m_clock(clock) {}
    QList<qint64> paints;

protected:
    void paintEvent(QPaintEvent *) override { paints << m_clock.elapsed(); }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

class TestWindowWait : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        WindowWait::install();
    }
    void cleanupTestCase()
    {
        WindowWait::uninstall();
        t.reset();
    }

    void stalledServerKeepsTheWindowAndEscEndsTheWait()
    {
        const DbSettings server = t->adminSettings();
        Relay relay(server.host, server.port);
        QVERIFY(relay.port() > 0);
        DbSettings through = server;
        through.port = relay.port();
        through.readTimeoutSeconds = 60; // only the user's Esc can end the wait this soon
        Database db(QStringLiteral("stalled"));
        QVERIFY2(db.open(through), qPrintable(db.lastError()));
        QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT 1")).toInt(), 1);

        QElapsedTimer clock;
        QWidget window;
        window.resize(900, 600);
        auto *layout = new QVBoxLayout(&window);
        auto *painter = new PaintClock(&window, clock);
        painter->setMinimumHeight(200);
        layout->addWidget(painter);
        auto *tile = new QPushButton(QStringLiteral("Gelirler"), &window);
        layout->addWidget(tile);
        int opened = 0;
        connect(tile, &QPushButton::clicked, this, [&] { ++opened; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A timer that would send its own statement (the keep-alive) waits with the rest.
        std::atomic<bool> waiting{false};
        int ticksWhileWaiting = 0;
        QTimer keepAlive;
        connect(&keepAlive, &QTimer::timeout, this, [&] { ticksWhileWaiting += waiting ? 1 : 0; });
        keepAlive.start(50);
        // A clock, which never asks the server, keeps ticking.
        int clockTicksWhileWaiting = 0;
        QTimer wallClock;
        wallClock.setProperty(WindowWait::TicksThroughWait, true);
        connect(&wallClock, &QTimer::timeout, this, [&] { clockTicksWhileWaiting += waiting ? 1 : 0; });
        wallClock.start(50);

        QString noticeText;
        bool noticeShownEarly = false;
        bool cancelOffered = false;
        std::atomic<bool> userDone{false};
        std::thread user([&] {
            const auto at = [&](int ms) {
                while (clock.elapsed() < ms)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            };
            for (int ms = 100; ms < 1600; ms += 40) {
                at(ms);
                QMetaObject::invokeMethod(painter, [painter] { painter->update(); }, Qt::QueuedConnection);
                if (ms == 300) {
                    QMetaObject::invokeMethod(tile, [tile] {
                        QTest::mouseClick(tile, Qt::LeftButton);
                        tile->setFocus();
                        QTest::keyClick(tile, Qt::Key_Space);
                    }, Qt::QueuedConnection);
                }
                if (ms == 700) {
                    QMetaObject::invokeMethod(&window, [&] {
                        noticeShownEarly = window.findChild<QWidget *>(QString::fromLatin1(WindowWait::NoticeName)) != nullptr;
                    }, Qt::BlockingQueuedConnection);
                }
            }
            at(1700);
            QMetaObject::invokeMethod(&window, [&] {
                auto *notice = window.findChild<QWidget *>(QString::fromLatin1(WindowWait::NoticeName));
                if (notice && notice->isVisible()) {
                    if (auto *label = notice->findChild<QLabel *>())
                        noticeText = label->text();
                    cancelOffered = notice->findChild<QPushButton *>(QString::fromLatin1(WindowWait::CancelName)) != nullptr;
                }
                QTest::keyClick(&window, Qt::Key_Escape);
            }, Qt::BlockingQueuedConnection);
            userDone = true;
        });

        relay.freeze();
        clock.start();
        waiting = true;
        int code = 0;
        try {
            sqlScalar(db.handle(), QStringLiteral("SELECT 2"));
        } catch (const DbError &e) {
            code = e.nativeCode();
        }
        waiting = false;
        const qint64 ended = clock.elapsed();
        // Had the wait ended early, the user's last steps still need the window's thread.
        while (!userDone)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        user.join();
    
        // Ended by the Esc (at 1.7 s), not by the 60 s limit, as a lost connection.
        QVERIFY2(Database::isConnectionLost(code), qPrintable(QString::number(code)));
        QVERIFY2(ended >= 1700 && ended < 6000, qPrintable(QString::number(ended)));
        QVERIFY(db.wentAway());
        QVERIFY(!noticeShownEarly);
        QCOMPARE(noticeText, WindowWait::noticeText());
        QVERIFY(cancelOffered);
        QVERIFY(!window.findChild<QWidget *>(QString::fromLatin1(WindowWait::NoticeName)));

        // The window painted all through the stall: never a gap of half a second.
        QList<qint64> during;
        for (qint64 p : painter->paints) {
            if (p > 100 && p < 1600)
                during << p;
        }
        QVERIFY2(during.size() >= 10, qPrintable(QString::number(during.size())));
        qint64 gap = during.first() - 100;
        for (qsizetype i = 1; i < during.size(); ++i)
            gap = std::max(gap, during[i] - during[i - 1]);
        QVERIFY2(gap < 500, qPrintable(QString::number(gap)));

        // The click and the key on the tile were not kept for later either.
        QCoreApplication::processEvents();
        QCOMPARE(opened, 0);
        QCOMPARE(ticksWhileWaiting, 0);
        QVERIFY2(clockTicksWhileWaiting >= 10, qPrintable(QString::number(clockTicksWhileWaiting)));
        // The timer ticks again once the wait is over.
        QTRY_VERIFY(keepAlive.isActive());
        int after = 0;
        connect(&keepAlive, &QTimer::timeout, this, [&] { ++after; });
        QTRY_VERIFY(after > 0);

        // The next action makes the connection again.
        QVERIFY2(db.open(server), qPrintable(db.lastError()));
        QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT 3")).toInt(), 3);
    }

    // A statement the server answers at once runs as it did: within it, no event of the window
    // is handled, so a handler's steps keep their order.
    void quickStatementsHandleNoEvents()
    {
        Database db(QStringLiteral("quick"));
        QVERIFY2(db.open(t->adminSettings()), qPrintable(db.lastError()));
        QWidget window;
        bool handled = false;
        QMetaObject::invokeMethod(&window, [&] { handled = true; }, Qt::QueuedConnection);
        QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT 4")).toInt(), 4);
        QVERIFY(!handled);
        QCoreApplication::processEvents();
        QVERIFY(handled);
    }

    // Turning a password into its key takes a moment of the PC's own work; the window paints
    // meanwhile, and the key is the one the same work gives in place.
    void keyDerivationKeepsThePaint()
    {
        QElapsedTimer clock;
        QWidget window;
        window.resize(400, 300);
        auto *painter = new PaintClock(&window, clock);
        painter->resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const PasswordKey::Cost cost{4, 256 * 1024 * 1024};

        std::atomic<bool> done{false};
        std::thread user([&] {
            while (!done) {
                QMetaObject::invokeMethod(painter, [painter] { painter->update(); }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        });
        clock.start();
        const QString key = PasswordKey::derive(QStringLiteral("Gizli Şifre 1"), salt, cost);
        const qint64 took = clock.elapsed();
        done = true;
        user.join();
        QVERIFY(!key.isEmpty());
        const qsizetype paints = std::count_if(painter->paints.cbegin(), painter->paints.cend(),
                                               [took](qint64 p) { return p < took; });
        // Painted during the work, and at least once every 200 ms of it.
        QVERIFY2(paints >= 1 + took / 200, qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints).arg(took)));

        WindowWait::uninstall();
        const QString inPlace = PasswordKey::derive(QStringLiteral("Gizli Şifre 1"), salt, cost);
        WindowWait::install();
        QCOMPARE(key, inPlace);
    }

    // A long statement the server does answer comes back whole through the wait.
    void slowAnswerComesBackWhole()
    {
        Database db(QStringLiteral("slow"));
        QVERIFY2(db.open(t->adminSettings()), qPrintable(db.lastError()));
        QCOMPARE(sqlScalar(db.handle(), QStringLiteral("SELECT SLEEP(1.2) + 5")).toInt(), 5);
        QVERIFY(!db.wentAway());
    }
};

QTEST_MAIN(TestWindowWait)
#include "tst_windowwait.moc"
