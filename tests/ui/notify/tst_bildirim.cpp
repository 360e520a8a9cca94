// The notification pop-up: its window, the slide from the bottom-right corner of the work
// area, the confirmation and the welcome built on it, and when it makes a sound.
#include "ui/notify/Bildirim.h"

#include "PopupWatcher.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The available geometry of the primary screen, which leaves out space reserved for panels and
// taskbars; every expected position below is measured from it, so the tests follow whatever screen
// they run on.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where the pop-up's bottom-right pixel belongs: 19 px in from the right edge of the work
// area, on its bottom row.
QPoint corner()
{
    // QRect::bottomRight is the last pixel inside, at x+width-1 and y+height-1, so on a 1366x768
    // area at the origin this is (1365, 767) minus 19, giving (1346, 767), the corner the
    // geometryForHeight rows expect.
    return workArea().bottomRight() - QPoint(19, 0);
}

// Stepping 381 and 100 back from the corner and taking 382x101 makes this rectangle's bottomRight
// land exactly on corner(); on a 1366x768 area it is QRect(965, 667, 382, 101).
QRect fullyIn()
{
    return QRect(corner() - QPoint(381, 100), QSize(382, 101));
}

// The title keeps its trailing space and the first of the four lines is empty; the tests compare
// these strings exactly with what the pop-up received.
const QString Title = QStringLiteral("Borç Ekleme Başarılı ");
const QStringList Lines = {QString(), QStringLiteral("01.02.2026 Tarihli "),
                           QStringLiteral("3 Üyeye 1.250,50 TL Tutarında"), QStringLiteral("Borç Eklendi")};

// A path inside a temporary folder the tests never create, so pop-ups given it have no sound file
// to play.
QString missingSound()
{
    return QDir::temp().filePath(QStringLiteral("pelkoran-no-such-folder/Data/bildirim2.mp3"));
}

// Tests the reversed list for ascending order, so each value must be no greater than the one
// before; {101, 60, 60, 0} passes because equal neighbours are allowed, while {0, 101} fails.
bool nonIncreasing(const QList<int> &values)
{
    return std::is_sorted(values.rbegin(), values.rend());
}

} // namespace

class TestBildirim : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows keep the right edge 19 px in from the area's right edge and the bottom on its last
    // row, so only the top moves with the height: for QRect(0, 0, 1366, 768) the left is 1366 - 19
    // - 382 = 965 and the top is 768 - height, giving 667 at 101, 718 at 50 and 768 at 0.
    void geometryForHeight_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("fully in") << QRect(0, 0, 1366, 768) << 101 << QRect(965, 667, 382, 101);
        QTest::newRow("half way") << QRect(0, 0, 1366, 768) << 50 << QRect(965, 718, 382, 50);
        QTest::newRow("not yet in") << QRect(0, 0, 1366, 768) << 0 << QRect(965, 768, 382, 0);
        // A panel at y 27 with height 1053 still ends at 1080, so the top is 1080 - 101 = 979.
        QTest::newRow("panel on top") << QRect(0, 27, 1920, 1053) << 101 << QRect(1519, 979, 382, 101);
        // The area's own x offset counts: 1366 + 1920 - 19 - 382 = 2885.
        QTest::newRow("screen on the right") << QRect(1366, 0, 1920, 1080) << 101 << QRect(2885, 979, 382, 101);
    }
    void geometryForHeight()
    {
        QFETCH(QRect, area);
        QFETCH(int, height);
        QFETCH(QRect, expected);
        QCOMPARE(popupGeometry(area, 382, height), expected);
    }

    // Built at its full 382x101 size as a frameless tool window kept above others, with a 95-px
    // picture label at the left that must hold a loaded pixmap.
    void window()
    {
        TFrmBildirim form;
        QCOMPARE(form.size(), QSize(382, 101));
        QCOMPARE(form.windowType(), Qt::Tool);
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto *image = form.findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(0, 0, 95, 101));
        QVERIFY(!image->pixmap().isNull());
    }

    void textControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("title") << "PanelBaslik" << QRect(95, 0, 287, 32) << 16;
        QTest::newRow("L1") << "L1" << QRect(95, 32, 287, 16) << 13;
        QTest::newRow("L2") << "L2" << QRect(95, 48, 287, 16) << 13;
        QTest::newRow("L3") << "L3" << QRect(95, 64, 287, 16) << 13;
        QTest::newRow("L4") << "L4" << QRect(95, 80, 287, 16) << 13;
    }
    void textControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(int, pixelSize);
        TFrmBildirim form;
        auto *label = form.findChild<QLabel *>(name);
        QVERIFY(label);
        // mapTo measures the label from the form itself, so the check holds even when the labels
        // sit inside a panel.
        QCOMPARE(QRect(label->mapTo(&form, QPoint(0, 0)), label->size()), place);
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    }

    // setTexts always fills exactly four line labels: missing lines show empty and anything past
    // the fourth is dropped.
    void texts_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("four lines") << Lines << Lines;
        QTest::newRow("unused lines empty") << QStringList{QString(), QStringLiteral("Hoşgeldin"), QStringLiteral("Ayşe Çelik")}
                                            << QStringList{QString(), QStringLiteral("Hoşgeldin"), QStringLiteral("Ayşe Çelik"), QString()};
        QTest::newRow("no lines") << QStringList{} << QStringList{QString(), QString(), QString(), QString()};
        // The parentheses keep the fifth line inside one list value; without them "fazla" would be
        // streamed as a separate column. The copy is needed because the constant cannot be
        // appended to.
        QTest::newRow("a fifth line is dropped") << (QStringList(Lines) << QStringLiteral("fazla")) << Lines;
    }
    void texts()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, shown);
        TFrmBildirim form;
        form.setTexts(Title, given);
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("PanelBaslik"))->text(), Title);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L%1").arg(i + 1))->text(), shown.at(i));
    }

    // Slides in from nothing to its full height with the bottom-right corner fixed, then out again.
    void slideInAndOut()
    {
        // Made before the form is shown, so the Show event opens the record that later resizes are
        // added to.
        PopupWatcher watch;
        TFrmBildirim form;
        form.show();
        QElapsedTimer clock;
        clock.start();
        // bildirim returns only once the slide has finished, so at least SlideMs has passed.
        bildirim(&form, true);
        QVERIFY(clock.elapsed() >= TFrmBildirim::SlideMs);
        QCOMPARE(form.geometry(), fullyIn());
        QVERIFY(form.isVisible());

        // One record covers both slides, because resizes go to the form's record until it is
        // hidden.
        QCOMPARE(watch.seen().size(), 1);
        const QList<int> in = PopupWatcher::heights(watch.seen().first());
        QCOMPARE(in.first(), 0);
        QCOMPARE(in.last(), 101);
        QVERIFY(std::is_sorted(in.begin(), in.end()));
        QVERIFY2(in.size() >= 4, "grows in steps, not at once");

        bildirim(&form, false);
        QCOMPARE(form.height(), 0);
        const PopupWatcher::Seen &seen = watch.seen().first();
        // Skipping the first in.size() geometries leaves only the resizes made by the slide out.
        const QList<int> out = PopupWatcher::heights(seen).mid(in.size());
        QVERIFY2(out.size() >= 3, "shrinks in steps, not at once");
        QVERIFY(nonIncreasing(out));
        QCOMPARE(out.last(), 0);

        // Only the top edge and height change: width and bottom-right stay put through both
        // slides.
        for (const QRect &r : seen.geometries) {
            QCOMPARE(r.width(), 382);
            QCOMPARE(r.bottomRight(), corner());
        }
    }

    void confirmation_data()
    {
        QTest::addColumn<int>("stayMs");
        QTest::newRow("no stay") << 0;
        QTest::newRow("stays 200 ms") << 200;
    }
    // Slides in, stays fully in for the stay, and is gone when the call returns.
    void confirmation()
    {
        QFETCH(int, stayMs);
        QWidget owner;
        owner.show();
        PopupWatcher watch;
        QElapsedTimer clock;
        clock.start();
        // Returns only after the slide in, the stay and the pop-up's removal; the missing sound
        // path keeps it silent.
        showNotification(&owner, Title, Lines, stayMs, missingSound());
        QVERIFY(clock.elapsed() >= stayMs + TFrmBildirim::SlideMs);

        QCOMPARE(watch.seen().size(), 1);
        const PopupWatcher::Seen &seen = watch.seen().first();
        // QPointer turns null when its object is deleted, so this proves the pop-up was freed, not
        // merely hidden.
        QVERIFY2(seen.window.isNull(), "freed before the call returns");
        QVERIFY(owner.findChildren<TFrmBildirim *>().isEmpty());
        QCOMPARE(seen.owner, &owner);
        QCOMPARE(seen.title, Title);
        QCOMPARE(seen.lines, Lines);
        QCOMPARE(seen.geometries.last(), fullyIn());
        // Both stamps start at -1, so this fails if full height or hiding never happened; their
        // difference is the time spent fully in, which must cover the stay.
        QVERIFY(seen.fullAt >= 0 && seen.hiddenAt >= 0);
        QVERIFY2(seen.hiddenAt - seen.fullAt >= stayMs,
                 qPrintable(QStringLiteral("stood fully in for %1 ms").arg(seen.hiddenAt - seen.fullAt)));
    }

    // Without an owner the pop-up belongs to the active window, and leaves it active.
    void ownerDefaultsToActiveWindow()
    {
        QWidget screen;
        screen.show();
        screen.activateWindow();
        // Activation arrives asynchronously; without waiting there may be no active window yet for
        // the pop-up to take as owner.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        PopupWatcher watch;
        showNotification(nullptr, Title, Lines, 0, missingSound());
        QCOMPARE(watch.seen().size(), 1);
        QCOMPARE(watch.seen().first().owner, &screen);
        QCOMPARE(QApplication::activeWindow(), &screen);
    }

    // The calling screen closing while the pop-up stays takes the pop-up with it, cleanly.
    void ownerClosedDuringStay()
    {
        // The owner is on the heap so the timer can delete it mid-stay: SlideMs + 50 falls inside
        // the 400 ms stay. The lambda takes the pointer by reference to clear the test's variable,
        // and with owner as context the call is dropped if owner is already gone.
        auto *owner = new QWidget;
        owner->show();
        QTimer::singleShot(TFrmBildirim::SlideMs + 50, owner, [&owner] {
            delete owner;
            owner = nullptr;
        });
        PopupWatcher watch;
        showNotification(owner, Title, Lines, 400, missingSound());
        // Null here means the timer fired inside showNotification's wait.
        QVERIFY(!owner);
        QCOMPARE(watch.seen().size(), 1);
        QVERIFY(watch.seen().first().window.isNull());
    }

    // The welcome slides in to its full height and straight out again.
    void welcome()
    {
        QWidget owner;
        owner.show();
        PopupWatcher watch;
        const QStringList lines = {QString(), QStringLiteral("Hoşgeldin"), QStringLiteral("Ayşe Çelik"), QString()};
        showWelcome(&owner, QStringLiteral("Sistem Açılışı"), lines, missingSound());

        QCOMPARE(watch.seen().size(), 1);
        const PopupWatcher::Seen &seen = watch.seen().first();
        QVERIFY(seen.window.isNull());
        QCOMPARE(seen.title, QStringLiteral("Sistem Açılışı"));
        QCOMPARE(seen.lines, lines);
        const QList<int> heights = PopupWatcher::heights(seen);
        // max_element returns the first highest value; before it heights must rise, from it on
        // they must fall. For {0, 40, 101, 101, 50, 0} the top is at index 2, {0, 40} is sorted
        // and {101, 101, 50, 0} does not increase.
        const auto top = std::max_element(heights.begin(), heights.end());
        QCOMPARE(*top, 101);
        QVERIFY(std::is_sorted(heights.begin(), top));
        QVERIFY(nonIncreasing(heights.mid(int(top - heights.begin()))));
        QCOMPARE(heights.last(), 0);
        for (const QRect &r : seen.geometries)
            QCOMPARE(r.bottomRight(), corner());
    }

    void defaultSoundIsBesideTheProgram()
    {
        QCOMPARE(TFrmBildirim::defaultSoundFile(),
                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data/bildirim2.mp3")));
    }

    // none leaves no Data folder, other writes only bildirim1.mp3, folder puts a directory at the
    // file's path, file writes bildirim2.mp3, and program uses the default path beside the test
    // binary.
    void sound_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("plays");
        QTest::newRow("no Data folder") << "none" << false;
        QTest::newRow("other sound only") << "other" << false;
        QTest::newRow("folder in its place") << "folder" << false;
        QTest::newRow("file present") << "file" << true;
        QTest::newRow("program folder (no file shipped)") << "program" << false;
    }
    // The sound is tried exactly when the file is there; a file that is no real mp3 and a
    // missing sound device (offscreen) do not disturb the pop-up.
    void sound()
    {
        QFETCH(QString, setup);
        QFETCH(bool, plays);
        // Only the row expecting a sound needs a backend; rows expecting silence run everywhere.
        if (plays && !TFrmBildirim::soundSupported())
            QSKIP("no sound backend in this build or on this machine");
        QTemporaryDir programFolder;
        QVERIFY(programFolder.isValid());
        QDir dir(programFolder.path());
        QString file = dir.filePath(QStringLiteral("Data/bildirim2.mp3"));
        if (setup == QLatin1String("other") || setup == QLatin1String("file")) {
            QVERIFY(dir.mkpath(QStringLiteral("Data")));
            // For "other" the file written is bildirim1.mp3, so the path handed to the pop-up
            // still names no file.
            QFile sound(setup == QLatin1String("file") ? file : dir.filePath(QStringLiteral("Data/bildirim1.mp3")));
            QVERIFY(sound.open(QIODevice::WriteOnly));
            // The content is not playable audio; per the test's comment such a file must not
            // disturb the pop-up.
            sound.write("ID3\x03\x00\x00\x00\x00\x00\x00 not really a sound");
        } else if (setup == QLatin1String("folder")) {
            QVERIFY(dir.mkpath(QStringLiteral("Data/bildirim2.mp3")));
        } else if (setup == QLatin1String("program")) {
            file = TFrmBildirim::defaultSoundFile();
            // Guards the row's premise: the default path must name no file.
            QVERIFY(!QFileInfo::exists(file));
        }

        PopupWatcher watch;
        showNotification(nullptr, Title, Lines, 0, file);
        QCOMPARE(watch.seen().size(), 1);
        // Read from the pop-up when it was hidden, so it tells whether playback was tried during
        // this call.
        QCOMPARE(watch.seen().first().soundStarted, plays);
        QVERIFY(watch.seen().first().window.isNull());
    }
};

// Builds the application object that PopupWatcher installs its filter on.
QTEST_MAIN(TestBildirim)
#include "tst_bildirim.moc"
