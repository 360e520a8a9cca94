// Phone text and the phone field: what counts as empty, complete or partial, and what
// typing does.
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/PhoneField.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// Checks phone text state and the phone field. The state rows call PhoneText::stateOf directly on
// raw strings. The other tests turn a QLineEdit into a phone field, drive it with simulated keys
// and check the shown text, the refusal property and where the focus ends up.
class TestPhoneField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void state_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        using S = PhoneText::State;
        // Only the blank mask itself reads as Empty. Rows 535 and 536 show that an empty or
        // half-typed area code is still Complete, while any gap, letter or wrong literal in the
        // digits after it makes the text Partial.
        QTest::newRow("untouched") << "(   )   -  -  " << int(S::Empty);
        QTest::newRow("full") << "(532)111-22-33" << int(S::Complete);
        QTest::newRow("no area code") << "(   )111-22-33" << int(S::Complete);
        QTest::newRow("part of the area code") << "(53 )111-22-33" << int(S::Complete);
        QTest::newRow("area code only") << "(532)   -  -  " << int(S::Partial);
        QTest::newRow("last digit missing") << "(532)111-22-3 " << int(S::Partial);
        QTest::newRow("gap inside") << "(532)1 1-22-33" << int(S::Partial);
        QTest::newRow("a letter") << "(532)111-22-3a" << int(S::Partial);
        QTest::newRow("literal wrong") << "(532)111/22-33" << int(S::Partial);
        // A string one character short of the mask, and the empty string below, are Partial rather
        // than Empty, because emptiness is judged against the blank mask shape.
        QTest::newRow("too short") << "(532)111-22-3" << int(S::Partial);
        QTest::newRow("empty string") << "" << int(S::Partial);
    }
    void state()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        // The state is compared as an int because the data column holds the enum cast to int.
        QCOMPARE(int(PhoneText::stateOf(text)), state);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ten digits") << "5321112233" << "(532)111-22-33";
        // Letters and signs are dropped, and each digit fills the next slot, so these keys show
        // the same text as the ten plain digits.
        QTest::newRow("letters and signs dropped") << "5a3+2 1.11-22/33" << "(532)111-22-33";
        QTest::newRow("nothing") << "" << "(   )   -  -  ";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QLineEdit edit;
        makePhoneField(&edit);
        // A new phone field starts out showing the blank mask.
        QCOMPARE(phoneFieldText(&edit), PhoneText::empty());
        // The caret is put on the first slot so the typed digits fill the mask from the area code
        // on.
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, keys);
        QCOMPARE(phoneFieldText(&edit), shown);
        // The shown text keeps the mask's fixed length whatever was typed, including nothing.
        QCOMPARE(phoneFieldText(&edit).size(), PhoneText::Length);
        // Backspace blanks the last digit slot with a space and does not shorten the text. Both
        // rows with keys end on the same full number, so one expected value covers them.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        if (!keys.isEmpty())
            QCOMPARE(phoneFieldText(&edit), QStringLiteral("(532)111-22-3 "));
    }

    // Leaving: a complete or an untouched number goes on, a partial one keeps the focus.
    void leaving()
    {
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        auto *phone = new QLineEdit(&window);
        auto *next = new QLineEdit(&window);
        layout->addWidget(phone);
        layout->addWidget(next);
        makePhoneField(phone);
        window.show();
        // The dialog is made active so that the setFocus calls below actually move the
        // application's focus widget.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        phone->setFocus();
        // The untouched mask is Empty, so Enter moves on.
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);

        phone->setFocus();
        phone->setCursorPosition(0);
        // "5321" fills the area code and one more digit, which leaves the number Partial.
        QTest::keyClicks(phone, QStringLiteral("5321"));
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), phone);
        // Not only a beep: the field says what is missing.
        QVERIFY2(phone->property("refusal").toString().startsWith(QStringLiteral("Telefon numarası eksik")),
                 qPrintable(phone->property("refusal").toString()));
        // The property is cleared so the next check sees only the refusal that typing "x" sets.
        phone->setProperty("refusal", QVariant());
        QTest::keyClicks(phone, QStringLiteral("x"));
        QCOMPARE(phone->property("refusal").toString(), QStringLiteral("Telefon numarasına yalnızca rakam yazılır."));
        // On a partial number, Tab keeps the focus, and even a mouse move to the next field is
        // pulled back. QTRY waits because that return can happen after later events.
        QTest::keyClick(phone, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), phone);
        next->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), phone);

        // These six digits fill the slots left after "5321", which completes the number.
        QTest::keyClicks(phone, QStringLiteral("112233"));
        QCOMPARE(phoneFieldText(phone), QStringLiteral("(532)111-22-33"));
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // Tab and Shift+Tab move on from a complete or empty number and stay on a partial one.
    void tabbing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("focused");
        QTest::newRow("complete, Tab") << "5551112233" << false << "next";
        QTest::newRow("complete, Shift+Tab") << "5551112233" << true << "previous";
        QTest::newRow("empty, Tab") << "" << false << "next";
        QTest::newRow("empty, Shift+Tab") << "" << true << "previous";
        QTest::newRow("partial, Tab") << "5551" << false << "phone";
        QTest::newRow("partial, Shift+Tab") << "5551" << true << "phone";
    }
    void tabbing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, backwards);
        QFETCH(QString, focused);
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        auto *previous = new QLineEdit(&window);
        auto *phone = new QLineEdit(&window);
        auto *next = new QLineEdit(&window);
        previous->setObjectName(QStringLiteral("previous"));
        phone->setObjectName(QStringLiteral("phone"));
        next->setObjectName(QStringLiteral("next"));
        for (QLineEdit *e : {previous, phone, next})
            layout->addWidget(e);
        makePhoneField(phone);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        phone->setFocus();
        phone->setCursorPosition(0);
        QTest::keyClicks(phone, typed);
        if (backwards)
            QTest::keyClick(phone, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(phone, Qt::Key_Tab);
        // The focus is compared by object name so each data row can name the expected widget as a
        // string.
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }
};

QTEST_MAIN(TestPhoneField)
#include "tst_phonefield.moc"
