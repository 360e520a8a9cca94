// Keyboard conventions of working screens: key preview, Esc, Enter to the next field,
// pick-only combo boxes.
#include "ui/conventions/DateField.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/WorkingScreen.h"

#include <QComboBox>
#include <QKeyEvent>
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
