// Rules of the settings screen that need no database: the salary's forms and the colour text.
#include "ui/conventions/ColourText.h"
#include "definitions/SettingsRules.h"

#include <QtTest>

class TestSettingsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void salary_data()
    {
        // Each row gives the salary as stored, the amount it reads as in hundredths, the text the
        // screen shows and the text written to the session.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("kurus");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("session");
        // The decimal mark may be a point or a comma, so "12500.00" and "12500,00" both give
        // 1250000, shown with a point grouping the thousands.
        QTest::newRow("column form") << "12500.00" << qint64(1250000) << "12.500,00" << "12500,00";
        QTest::newRow("session form") << "12500,00" << qint64(1250000) << "12.500,00" << "12500,00";
        QTest::newRow("session form with points") << "1.234,5" << qint64(123450) << "1.234,50" << "1234,50";
        QTest::newRow("whole lira") << "17002" << qint64(1700200) << "17.002,00" << "17002,00";
        // Empty text reads as zero but shows as empty, while unreadable text reads as zero and
        // shows as "0,00"; the session form is "0,00" in both.
        QTest::newRow("empty") << "" << qint64(0) << "" << "0,00";
        QTest::newRow("unreadable") << "abc" << qint64(0) << "0,00" << "0,00";
    }

    void salary()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, kurus);
        QFETCH(QString, shown);
        QFETCH(QString, session);
        // Both the shown text and the session text come from the stored text, so each row ties all
        // three forms to one amount.
        const Money m = SettingsRules::salaryFromStored(stored);
        QCOMPARE(m.kurus(), kurus);
        QCOMPARE(SettingsRules::salaryShown(stored), shown);
        QCOMPARE(SettingsRules::salaryForSession(m), session);
        // What the session holds after a save reads back as the same amount.
        QCOMPARE(SettingsRules::salaryFromStored(session).kurus(), kurus);
    }

    void colourText_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        // Named colours give their name; any other colour is "$00" followed by blue, green and red
        // in two hex digits each, so (0x12, 0x34, 0x56) gives "$00563412".
        QTest::newRow("lime") << QColor(0, 255, 0) << "clLime";
        QTest::newRow("red") << QColor(255, 0, 0) << "clRed";
        QTest::newRow("silver, not its alias") << QColor(0xC0, 0xC0, 0xC0) << "clSilver";
        QTest::newRow("money green") << QColor(0xC0, 0xDC, 0xC0) << "clMoneyGreen";
        QTest::newRow("own colour: blue, green, red") << QColor(0x12, 0x34, 0x56) << "$00563412";
        // One step away from white is not rounded to a name; it takes the hex form.
        QTest::newRow("almost white") << QColor(0xFF, 0xFF, 0xFE) << "$00FEFFFF";
    }

    void colourText()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        QCOMPARE(colourToText(colour), text);
        // Each row is checked both ways, so a text must read back as exactly the colour it came
        // from.
        QCOMPARE(colourFromText(text), colour);
    }
};

QTEST_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
