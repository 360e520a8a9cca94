// Keyboard conventions of working screens: key preview, Esc, Enter to the next field,
// pick-only combo boxes.
#include "ui/conventions/DateField.h"
#include "ui/conventions/FocusFrame.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/WorkingScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A control that swallows every key, as an amount field does with most of them.
class SwallowKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::KeyPress; }
};

class RecordingScreen : public WorkingScreen {
public:
    using WorkingScreen::WorkingScreen;
    QList<int> previewed;

protected:
    bool previewKey(QKeyEvent *event) override
    {
        previewed.append(event->key());
        if (event->key() == Qt::Key_F2)
            return true;
        return WorkingScreen::previewKey(event);
    }
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escClosesTheScreenBeforeAnyControl()
    {
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *field = new QLineEdit(&screen);
        layout->addWidget(field);
        screen.show();
        // Installed after the screen's preview, so it would win over an ordinary filter.
        field->installEventFilter(new SwallowKeys(field));
        QSignalSpy rejected(&screen, &QDialog::rejected);
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
        QCOMPARE(rejected.count(), 1);
    }

    void previewSeesEachKeyOnceAndFirst()
    {
        RecordingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *field = new QLineEdit(&screen);
        layout->addWidget(field);
        screen.show();
        // F2 is swallowed by the screen, so the field never gets it; "x" is not swallowed,
        // goes to the field and, typed there, is seen by the screen only once.
        QTest::keyClick(field, Qt::Key_F2);
        QTest::keyClick(field, Qt::Key_F5); // ignored by the field, travels up to the screen
        QTest::keyClick(field, 'x');
        QCOMPARE(screen.previewed, (QList<int>{Qt::Key_F2, Qt::Key_F5, Qt::Key_X}));
        QCOMPARE(field->text(), QStringLiteral("x"));
        QVERIFY(screen.isVisible());
    }

    void keysOfOtherWindowsAreNotPreviewed()
    {
        RecordingScreen screen;
        screen.show();
        QLineEdit elsewhere;
        elsewhere.show();
        QTest::keyClick(&elsewhere, Qt::Key_Escape);
        QVERIFY(screen.previewed.isEmpty());
        QVERIFY(screen.isVisible());
    }

    void enterPressesNoImplicitDefaultButton()
    {
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *field = new QLineEdit(&screen);
        auto *save = new QPushButton(QStringLiteral("Kaydet"), &screen);
        layout->addWidget(field);
        layout->addWidget(save);
        screen.show();
        QSignalSpy clicked(save, &QPushButton::clicked);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(screen.isVisible());
        // A button that has the focus still takes Enter.
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // Enter on a focused button clicks it, as Space does, also where the button is no dialog's
    // default candidate ("Sorgula" with autoDefault off) and outside a working screen (the
    // main window's "Şifremi Unuttum").
    void enterClicksTheFocusedButton_data()
    {
        QTest::addColumn<bool>("workingScreen");
        QTest::newRow("working screen") << true;
        QTest::newRow("main window") << false;
    }
    void enterClicksTheFocusedButton()
    {
        QFETCH(bool, workingScreen);
        std::unique_ptr<QWidget> window = workingScreen ? std::make_unique<WorkingScreen>() : std::make_unique<QWidget>();
        if (!workingScreen)
            enterConventions(window.get());
        auto *layout = new QVBoxLayout(window.get());
        auto *field = new QLineEdit(window.get());
        auto *query = new QPushButton(QStringLiteral("Sorgula"), window.get());
        query->setAutoDefault(false);
        layout->addWidget(field);
        layout->addWidget(query);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy clicked(query, &QPushButton::clicked);
        query->setFocus(Qt::TabFocusReason);
        QTest::keyClick(query, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QTest::keyClick(query, Qt::Key_Enter);
        QCOMPARE(clicked.count(), 2);
        query->setEnabled(false);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 2);
    }

    // Enter walks a form, a drop-down and a tick box included, and ends on its save button,
    // which the next Enter presses.
    void enterWalksTheFormToItsSaveButton()
    {
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *name = new QLineEdit(&screen);
        auto *kind = new QComboBox(&screen);
        kind->addItems({QStringLiteral("Aidat"), QStringLiteral("Kira")});
        auto *tick = new QCheckBox(QStringLiteral("Yönetici"), &screen);
        QDateEdit *day = dateField(&screen, "Day");
        auto *save = new QPushButton(QStringLiteral("Kaydet"), &screen);
        for (QWidget *w : std::initializer_list<QWidget *>{name, kind, tick, day, save})
            layout->addWidget(w);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QSignalSpy saved(save, &QPushButton::clicked);
        name->setFocus(Qt::TabFocusReason);
        for (QWidget *expected : std::initializer_list<QWidget *>{kind, tick, day, save}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QCOMPARE(saved.count(), 0);
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(saved.count(), 1);
        QVERIFY(screen.isVisible());
    }

    // The focus can be seen on a drop-down and a tick box: focusing one changes at least a
    // two-pixel ring around it, not Fusion's one-pixel tint.
    void focusIsVisible_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("drop-down") << "combo";
        QTest::newRow("tick box") << "check";
        QTest::newRow("button") << "button";
    }
    void focusIsVisible()
    {
        QFETCH(QString, kind);
        QApplication::setStyle(programStyle());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        QWidget *control = nullptr;
        if (kind == QLatin1String("combo")) {
            auto *combo = new QComboBox(&window);
            combo->addItem(QStringLiteral("Aidat"));
            control = combo;
        } else if (kind == QLatin1String("check")) {
            control = new QCheckBox(QStringLiteral("Yönetici"), &window);
        } else {
            control = new QPushButton(QStringLiteral("Kaydet"), &window);
        }
        layout->addWidget(other);
        layout->addWidget(control);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus by a click, which Fusion does not mark.
        other->setFocus(Qt::MouseFocusReason);
        const QImage unfocused = control->grab().toImage();
        control->setFocus(Qt::MouseFocusReason);
        QVERIFY(control->hasFocus());
        const QImage focused = control->grab().toImage();
        QCOMPARE(focused.size(), unfocused.size());
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixel(x, y) != unfocused.pixel(x, y))
                    ++changed;
        const int ring = 2 * (2 * control->width() + 2 * control->height());
        QVERIFY2(changed * 10 >= ring * 9, qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(ring)));
    }

    // However the focus comes into a date field, the day is selected and a typed date lands.
    void dateFieldTakesATypedDate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click past the text") << "click right";
        QTest::newRow("click on the year") << "click year";
        QTest::newRow("Tab") << "tab";
        QTest::newRow("Shift+Tab") << "backtab";
    }
    void dateFieldTakesATypedDate()
    {
        QFETCH(QString, how);
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *before = new QLineEdit(&screen);
        QDateEdit *date = dateField(&screen, "Date");
        auto *after = new QLineEdit(&screen);
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(date), static_cast<QWidget *>(after)})
            layout->addWidget(w);
        date->setDate(QDate(2025, 12, 31));
        date->setMinimumWidth(200);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        if (how == QLatin1String("tab")) {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        } else if (how == QLatin1String("backtab")) {
            after->setFocus();
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            before->setFocus();
            const int x = how == QLatin1String("click year") ? date->fontMetrics().horizontalAdvance(QStringLiteral("31.12.20"))
                                                             : date->width() - 40;
            // Where a user's click lands: the field's text.
            auto *text = date->findChild<QLineEdit *>();
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(qMin(x, text->width() - 4), text->height() / 2));
        }
        QTRY_COMPARE(date->currentSection(), QDateTimeEdit::DaySection);
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClicks(date, QStringLiteral("05032026"));
        QCOMPARE(date->date(), QDate(2026, 3, 5));
    }

    // The focus came back to the field (from a dialog or another program) with the caret
    // left mid-number; the typed date is still taken whole, in each of its written forms.
    void dateFieldTakesTheWholeTypedDate_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        const int back = Qt::ActiveWindowFocusReason, other = Qt::OtherFocusReason;
        QTest::newRow("back from another program, digits") << back << "05012027" << QDate(2027, 1, 5);
        QTest::newRow("back from another program, dotted") << back << "05.12.2026" << QDate(2026, 12, 5);
        QTest::newRow("set by the program, short dotted") << other << "5.1.2027" << QDate(2027, 1, 5);
        QTest::newRow("slashes") << other << "05/12/2026" << QDate(2026, 12, 5);
    }
    void dateFieldTakesTheWholeTypedDate()
    {
        QFETCH(int, reason);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *date = static_cast<DateField *>(dateField(&screen, "Date"));
        auto *next = new QLineEdit(&screen);
        layout->addWidget(date);
        layout->addWidget(next);
        date->setDate(QDate(2025, 12, 31));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        date->setFocus(Qt::FocusReason(reason));
        // The caret mid-year, as a click of the returning user left it.
        auto *text = date->findChild<QLineEdit *>();
        text->setCursorPosition(8);
        text->deselect();
        QTest::keyClicks(date, typed);
        QCOMPARE(date->date(), expected);
        QVERIFY(date->refusal().isEmpty());
        QCOMPARE(text->text(), expected.toString(QStringLiteral("dd.MM.yyyy")));
        // Tab then leaves the field, not for its month section.
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // What a typed text means, while typing and once the user moves on.
    void typedDateReading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("state");
        QTest::addColumn<QDate>("expected");
        const int complete = int(TypedDate::State::Complete), partial = int(TypedDate::State::Partial),
                  refused = int(TypedDate::State::Refused);
        // The field shows 31.12.2025, which gives a missing month or year.
        QTest::newRow("eight digits") << "05012027" << false << complete << QDate(2027, 1, 5);
        QTest::newRow("six digits wait") << "050127" << false << partial << QDate();
        QTest::newRow("six digits on leaving") << "050127" << true << complete << QDate(2027, 1, 5);
        QTest::newRow("day only") << "7" << true << complete << QDate(2025, 12, 7);
        QTest::newRow("day and month") << "0703" << true << complete << QDate(2025, 3, 7);
        QTest::newRow("dotted two-digit year") << "7.3.26" << true << complete << QDate(2026, 3, 7);
        QTest::newRow("dotted whole at once") << "7.3.2026" << false << complete << QDate(2026, 3, 7);
        QTest::newRow("trailing dot") << "07." << true << complete << QDate(2025, 12, 7);
        QTest::newRow("30 February") << "30022027" << false << refused << QDate();
        QTest::newRow("month 13") << "01.13.2027" << false << refused << QDate();
        QTest::newRow("seven digits on leaving") << "0501202" << true << refused << QDate();
        QTest::newRow("three-digit year on leaving") << "5.1.202" << true << refused << QDate();
        QTest::newRow("nine digits") << "050120271" << false << refused << QDate();
        QTest::newRow("two dots together") << "5..1" << true << refused << QDate();
        QTest::newRow("nothing on leaving") << "" << true << refused << QDate();
        QTest::newRow("before the field's range") << "01011999" << false << refused << QDate();
    }
    void typedDateReading()
    {
        QFETCH(QString, typed);
        QFETCH(bool, finished);
        QFETCH(int, state);
        QFETCH(QDate, expected);
        const TypedDate read = readTypedDate(typed, QDate(2025, 12, 31), finished, QDate(2000, 1, 1), QDate(2099, 12, 31));
        QCOMPARE(int(read.state), state);
        QCOMPARE(read.date, expected);
        QCOMPARE(read.problem.isEmpty(), state != int(TypedDate::State::Refused));
    }

    // A text that is no date is not taken silently: the date stays, the field says why and
    // Enter leaves the focus there for a correction.
    void dateFieldRefusesVisibly()
    {
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *date = static_cast<DateField *>(dateField(&screen, "Date"));
        auto *next = new QLineEdit(&screen);
        layout->addWidget(date);
        layout->addWidget(next);
        enterMovesNext(next);
        date->setDate(QDate(2025, 12, 31));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        date->setFocus(Qt::TabFocusReason);
        QSignalSpy refused(date, &DateField::refused);
        QTest::keyClicks(date, QStringLiteral("3102"));
        QTest::keyClicks(date, QStringLiteral("2027"));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(date->date(), QDate(2025, 12, 31));
        QVERIFY(date->refusal().contains(QStringLiteral("31022027")));
        QCOMPARE(date->findChild<QLineEdit *>()->text(), QStringLiteral("31.12.2025"));
        // Half a date and Enter: refused, the focus stays.
        QTest::keyClicks(date, QStringLiteral("0501202"));
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(refused.count(), 2);
        QCOMPARE(QApplication::focusWidget(), date);
        QCOMPARE(date->date(), QDate(2025, 12, 31));
        // Half a date and Tab: refused as the focus leaves, and the reason stays in sight
        // under the field while the next one has the focus.
        QTest::keyClicks(date, QStringLiteral("0501202"));
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(refused.count(), 3);
        QCOMPARE(date->date(), QDate(2025, 12, 31));
        QCOMPARE(QApplication::focusWidget(), next);
        QApplication::processEvents();
        auto *note = screen.findChild<QLabel *>(QStringLiteral("RefusalNote"));
        QVERIFY(note && note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("0501202")), qPrintable(note->text()));
        // A good date clears the refusal.
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, QStringLiteral("050127"));
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->date(), QDate(2027, 1, 5));
        QVERIFY(date->refusal().isEmpty());
    }

    void enterMovesToTheNextControl_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        // Fields 0..3; field 1 is disabled and field 2 hidden, so they are passed over.
        QTest::newRow("skips disabled and hidden") << 0 << 3;
        QTest::newRow("wraps to the first") << 3 << 0;
    }

    void enterMovesToTheNextControl()
    {
        QFETCH(int, from);
        QFETCH(int, expected);
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        QList<QLineEdit *> fields;
        for (int i = 0; i < 4; ++i) {
            fields.append(new QLineEdit(&screen));
            layout->addWidget(fields.last());
            enterMovesNext(fields.last());
        }
        fields[1]->setEnabled(false);
        fields[2]->hide();
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        fields[from]->setFocus();
        QSignalSpy returnPressed(fields[from], &QLineEdit::returnPressed);
        QTest::keyClick(fields[from], Qt::Key_Enter);
        QCOMPARE(screen.focusWidget(), fields[expected]);
        QCOMPARE(returnPressed.count(), 0);
    }

    void pickOnlyComboIgnoresTypedLetters_data()
    {
        QTest::addColumn<bool>("pickOnly");
        QTest::addColumn<int>("expectedIndex");
        // Without the filter typing "k" searches the list: shows the check can fail.
        QTest::newRow("ordinary combo searches") << false << 2;
        QTest::newRow("pick-only combo ignores") << true << 0;
    }

    void pickOnlyComboIgnoresTypedLetters()
    {
        QFETCH(bool, pickOnly);
        QFETCH(int, expectedIndex);
        QComboBox combo;
        combo.addItems({QStringLiteral("Aidat"), QStringLiteral("Bağış"), QStringLiteral("Kira")});
        if (pickOnly)
            pickOnlyCombo(&combo);
        combo.show();
        QTest::keyClicks(&combo, QStringLiteral("k"));
        QCOMPARE(combo.currentIndex(), expectedIndex);
        // Arrow keys still choose.
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(combo.currentIndex(), std::min(expectedIndex + 1, 2));
    }

    void pickOnlyEditableComboKeepsItsText()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({QStringLiteral("Aidat"), QStringLiteral("Kira")});
        pickOnlyCombo(&combo);
        combo.show();
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("xy"));
        QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
        QCOMPARE(combo.currentText(), QStringLiteral("Aidat"));
    }

    void pickOnlyComboEnter_data()
    {
        QTest::addColumn<bool>("letEnterThrough");
        QTest::newRow("Enter swallowed") << false;
        QTest::newRow("Enter moves on") << true;
    }

    void pickOnlyComboEnter()
    {
        QFETCH(bool, letEnterThrough);
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *combo = new QComboBox(&screen);
        combo->addItems({QStringLiteral("Aidat"), QStringLiteral("Kira")});
        auto *next = new QLineEdit(&screen);
        layout->addWidget(combo);
        layout->addWidget(next);
        pickOnlyCombo(combo, letEnterThrough);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(screen.focusWidget(), letEnterThrough ? static_cast<QWidget *>(next) : combo);
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(screen.isVisible());
    }

    // Tab leaves a list for the next control, whichever cell is current; the arrows move within.
    void tabLeavesAList()
    {
        WorkingScreen screen;
        auto *layout = new QVBoxLayout(&screen);
        QTableView *grid = listGrid(&screen, "Grid");
        auto *model = new QStandardItemModel(3, 2, grid);
        grid->setModel(model);
        auto *next = new QLineEdit(&screen);
        layout->addWidget(grid);
        layout->addWidget(next);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        grid->setFocus();
        grid->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(screen.focusWidget(), static_cast<QWidget *>(next));
        QCOMPARE(grid->currentIndex(), model->index(1, 0));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
