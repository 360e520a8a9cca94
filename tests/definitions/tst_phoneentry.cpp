// The phone text of the residents screen: what counts as empty, partial and complete, and
// what the field lets the user type and leave.
#include "definitions/PhoneEntry.h"
#include "support/Typing.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TestPhoneEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void states_data()
    {
        // Each row pairs a field text with the state stateOf must return; the state is compared as
        // an int so the data column is a plain int.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        using S = PhoneEntry::State;
        // The bare mask, with blanks where digits go, counts as empty, the same as a text with
        // nothing in it.
        QTest::newRow("untouched") << "(   )   -  -  " << int(S::Empty);
        QTest::newRow("nothing at all") << "" << int(S::Empty);
        QTest::newRow("with area code") << "(532)111-22-33" << int(S::Complete);
        // A blank area code does not make the number partial: the seven digits after it are enough
        // for complete.
        QTest::newRow("without area code") << "(   )111-22-33" << int(S::Complete);
        QTest::newRow("area code only") << "(532)   -  -  " << int(S::Partial);
        QTest::newRow("one digit short") << "(532)111-22-3 " << int(S::Partial);
        // Digits alone are not enough: other bracket characters, a letter in a digit place, or a
        // fifteenth character each make the text partial.
        QTest::newRow("wrong literals") << "[532]111-22-33" << int(S::Partial);
        QTest::newRow("letter in place of a digit") << "(532)11a-22-33" << int(S::Partial);
        QTest::newRow("too long") << "(532)111-22-334" << int(S::Partial);
    }

    void states()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        QCOMPARE(int(PhoneEntry::stateOf(text)), state);
    }

    void typingKeepsOnlyDigits()
    {
        QLineEdit edit;
        // No Enter action is given here; the freshly attached field already holds the empty mask.
        PhoneEntry::attach(&edit, {});
        QCOMPARE(PhoneEntry::value(&edit), PhoneEntry::emptyText());
        edit.show();
        edit.setFocus();
        edit.home(false);
        // The ten digits in this text fill the mask in order; the letters, the Turkish ş, the
        // hyphen, the spaces and the slash are all dropped.
        typeText(&edit, QStringLiteral("5a3ş2-1 112/2 33"));
        QCOMPARE(PhoneEntry::value(&edit), QStringLiteral("(532)111-22-33"));
        // The filled value is exactly PhoneEntry::Length characters long.
        QCOMPARE(PhoneEntry::value(&edit).size(), PhoneEntry::Length);
        // Backspace removes only the last digit and leaves a blank in its place, so the mask keeps
        // its length.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(PhoneEntry::value(&edit), QStringLiteral("(532)111-22-3 "));
    }

    // A half-typed number keeps the focus; a whole one lets Enter run the field's action.
    void partialNumberCannotBeLeft()
    {
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        auto *phone = new QLineEdit(&window);
        auto *next = new QLineEdit(&window);
        layout->addWidget(phone);
        layout->addWidget(next);
        int entered = 0;
        PhoneEntry::attach(phone, [&] {
            ++entered;
            next->setFocus();
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        phone->setFocus();
        phone->home(false);
        // Six digits fill the area code and the first three digits of the number, which makes it
        // partial.
        typeText(phone, QStringLiteral("532111"));
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(entered, 0);
        QTest::keyClick(phone, Qt::Key_Tab);
        QVERIFY(phone->hasFocus());
        // The mouse focus change is pulled back to the phone field; QTRY_VERIFY polls, because the
        // focus may return later than the call itself.
        next->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(phone->hasFocus());

        // Four more digits complete the number, so Return now runs the action once, and the action
        // moves the focus to the next field.
        typeText(phone, QStringLiteral("2233"));
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(entered, 1);
        QVERIFY(next->hasFocus());

        // An emptied field may be left again.
        phone->setFocus();
        phone->clear();
        // A cleared field counts as empty, so Tab moves the focus away.
        QTest::keyClick(phone, Qt::Key_Tab);
        QVERIFY(!phone->hasFocus());
    }
};

QTEST_MAIN(TestPhoneEntry)
#include "tst_phoneentry.moc"
