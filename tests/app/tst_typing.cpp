// The shared typing helper the screen tests rely on.
#include "support/Typing.h"

#include <QLineEdit>
#include <QtTest>

class TestTyping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row below runs typesTurkishText once, with its string fetched as text.
    void typesTurkishText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("Blok A 12");
        // Dotted and dotless i in both cases, plus other non-ASCII letters, none of which a plain
        // ASCII key covers.
        QTest::newRow("turkish") << QStringLiteral("Çağrı İşçi ığüşöç ĞÜŞİÖÇ");
        QTest::newRow("symbols") << QStringLiteral("1.234,56 ₺ O'Neil");
    }

    void typesTurkishText()
    {
        QFETCH(QString, text);
        QLineEdit edit;
        edit.show();
        typeText(&edit, text);
        // The edit must end holding exactly the row's text.
        QCOMPARE(edit.text(), text);
    }
};

QTEST_MAIN(TestTyping)
#include "tst_typing.moc"
