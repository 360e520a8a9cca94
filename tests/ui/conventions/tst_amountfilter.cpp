// The key filter of amount fields, driven by key presses on a real line edit.
#include "ui/conventions/AmountFilter.h"
#include "support/Typing.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestAmountFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        // Each row sets the text and caret directly, sends the keys, then expects an exact text
        // and caret, so the rows pin down where the filter leaves the caret as well as the text.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret"); // -1: the whole text selected
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");

        // clicks turns a Latin-1 string into one key click per character, so only Latin-1
        // characters can be given this way; key gives a single key with optional modifiers.
        auto clicks = [](const char *text) {
            QTestEventList keys;
            keys.addKeyClicks(QString::fromLatin1(text));
            return keys;
        };
        auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTestEventList keys;
            keys.addKeyClick(k, modifiers);
            return keys;
        };

        // Typed digits go to the whole part and the caret waits just left of the comma: from
        // empty, 1234 gives "1.234,00" with the caret at 5.
        QTest::newRow("digits build the whole part") << QString() << 0 << clicks("1234") << QStringLiteral("1.234,00") << 5;
        QTest::newRow("comma then decimals") << QStringLiteral("1.234,00") << 5 << clicks(",50") << QStringLiteral("1.234,50") << 8;
        QTest::newRow("a whole entry") << QString() << 0 << clicks("1234,50") << QStringLiteral("1.234,50") << 8;
        // In a text with no thousands point the digit goes to the end of the whole part wherever
        // the caret is, and the decimals reset: "12,50" plus 3 gives "123,00" for carets 0, 1 and
        // 2 alike.
        QTest::newRow("no point: decimals restart, caret at start") << QStringLiteral("12,50") << 0 << clicks("3") << QStringLiteral("123,00") << 3;
        QTest::newRow("no point: decimals restart, caret inside") << QStringLiteral("12,50") << 1 << clicks("3") << QStringLiteral("123,00") << 3;
        QTest::newRow("no point: decimals restart, caret before comma") << QStringLiteral("12,50") << 2 << clicks("3") << QStringLiteral("123,00") << 3;
        // With a point the decimals are kept and the digit still joins the end of the whole part:
        // caret 2 in "1.234,50" plus 5 gives "12.345,50", caret 6 before the comma.
        QTest::newRow("point: decimals kept") << QStringLiteral("1.234,50") << 2 << clicks("5") << QStringLiteral("12.345,50") << 6;
        QTest::newRow("point: caret before comma") << QStringLiteral("1.234,50") << 5 << clicks("5") << QStringLiteral("12.345,50") << 6;
        QTest::newRow("whole text selected") << QStringLiteral("12,50") << -1 << clicks("3") << QStringLiteral("123,00") << 3;
        // Right of the comma each digit overwrites the decimal after the caret and moves the caret
        // on by one; at 8 no decimal is left, so the key is dropped.
        QTest::newRow("first decimal overwritten") << QStringLiteral("1.234,50") << 6 << clicks("7") << QStringLiteral("1.234,70") << 7;
        QTest::newRow("second decimal overwritten") << QStringLiteral("1.234,50") << 7 << clicks("9") << QStringLiteral("1.234,59") << 8;
        QTest::newRow("after the last decimal ignored") << QStringLiteral("1.234,50") << 8 << clicks("7") << QStringLiteral("1.234,50") << 8;
        // A leading zero is not doubled: "0" then "5" on "0,00" leaves the single whole digit 5
        // and the caret before the comma.
        QTest::newRow("zero replaces zero") << QStringLiteral("0,00") << 1 << clicks("05") << QStringLiteral("5,00") << 1;
        QTest::newRow("comma on an empty field") << QString() << 0 << clicks(",5") << QStringLiteral("5,00") << 1;
        // Ten whole digits is the limit, so an eleventh 9 changes neither text nor caret.
        QTest::newRow("whole part limit") << QStringLiteral("9.999.999.999,00") << 13 << clicks("9") << QStringLiteral("9.999.999.999,00") << 13;
        QTest::newRow("letters and signs swallowed") << QStringLiteral("1.234,50") << 3 << clicks("aZ.-+ e") << QStringLiteral("1.234,50") << 3;
        // Backspace, Ctrl+Backspace and Delete clear the whole field rather than one character,
        // wherever the caret is.
        QTest::newRow("Backspace empties") << QStringLiteral("1.234,50") << 3 << key(Qt::Key_Backspace) << QString() << 0;
        QTest::newRow("Ctrl+Backspace empties") << QStringLiteral("1.234,50") << 8 << key(Qt::Key_Backspace, Qt::ControlModifier) << QString() << 0;
        QTest::newRow("Delete empties") << QStringLiteral("1.234,50") << 0 << key(Qt::Key_Delete) << QString() << 0;
        QTest::newRow("Enter without action swallowed") << QStringLiteral("12,00") << 1 << key(Qt::Key_Return) << QStringLiteral("12,00") << 1;
        QTest::newRow("paste key swallowed") << QStringLiteral("12,00") << 1 << key(Qt::Key_V, Qt::ControlModifier) << QStringLiteral("12,00") << 1;
        QTest::newRow("caret keys pass") << QStringLiteral("1.234,50") << 8 << key(Qt::Key_Home) << QStringLiteral("1.234,50") << 0;
        // These rows start from text not in the filter's own form, set directly; the expected
        // results show how a typed digit treats such text.
        QTest::newRow("pasted text: caret on its comma") << QStringLiteral("12,5") << 2 << clicks("7") << QStringLiteral("12,5") << 2;
        QTest::newRow("pasted text: whole part") << QStringLiteral("abc") << 0 << clicks("4") << QStringLiteral("4,00") << 1;
        QTest::newRow("pasted text: odd ending") << QStringLiteral("1.2") << 0 << clicks("3") << QStringLiteral("3,00") << 1;
    }

    void keys()
    {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);

        QLineEdit edit;
        AmountFilter::attach(&edit);
        edit.show();
        // setText does not pass through the key filter, so before may hold any text.
        edit.setText(before);
        // -1 selects the whole text so the typed digit replaces the selection.
        if (caret < 0)
            edit.selectAll();
        else
            edit.setCursorPosition(caret);
        // simulate delivers the events in order to the edit, where the attached filter sees each
        // one.
        keys.simulate(&edit);
        QCOMPARE(edit.text(), after);
        QCOMPARE(edit.cursorPosition(), caretAfter);
    }

    void turkishLettersSwallowed()
    {
        QLineEdit edit;
        AmountFilter::attach(&edit);
        edit.show();
        edit.setText(QStringLiteral("1.234,50"));
        edit.setCursorPosition(3);
        // These letters and the lira sign fall outside Latin-1, so they go through typeText
        // instead of addKeyClicks on a Latin-1 string.
        typeText(&edit, QStringLiteral("şğüİı₺"));
        QCOMPARE(edit.text(), QStringLiteral("1.234,50"));
    }

    void enterRunsTheActionOnlyWhereGiven_data()
    {
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<int>("key");
        QTest::newRow("action, Return") << true << int(Qt::Key_Return);
        QTest::newRow("action, keypad Enter") << true << int(Qt::Key_Enter);
        QTest::newRow("no action, Return") << false << int(Qt::Key_Return);
    }

    void enterRunsTheActionOnlyWhereGiven()
    {
        QFETCH(bool, withAction);
        QFETCH(int, key);
        QLineEdit edit;
        int runs = 0;
        // An empty std::function stands for "no action"; the lambda counts how often Enter runs
        // it.
        AmountFilter::attach(&edit, withAction ? std::function<void()>([&runs] { ++runs; }) : std::function<void()>());
        edit.show();
        edit.setText(QStringLiteral("1.234,50"));
        // returnPressed is watched to show that the filter keeps Enter from the line edit even
        // when it runs the action.
        QSignalSpy returnPressed(&edit, &QLineEdit::returnPressed);
        QTest::keyClick(&edit, Qt::Key(key));
        QCOMPARE(runs, withAction ? 1 : 0);
        QCOMPARE(returnPressed.count(), 0); // swallowed either way
        QCOMPARE(edit.text(), QStringLiteral("1.234,50"));
    }

    void changesArriveAsEdits()
    {
        QLineEdit edit;
        AmountFilter::attach(&edit);
        edit.show();
        // textEdited is emitted for user edits but not for setText, so one signal carrying "7,00"
        // shows the reformatted text reaches listeners as an edit.
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        QTest::keyClick(&edit, '7');
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("7,00"));
    }
};

QTEST_MAIN(TestAmountFilter)
#include "tst_amountfilter.moc"
