/*
 * Checks Money's conversions and arithmetic. Decimal text in the form SQL returns is parsed into a
 * whole count of kuruş, and kuruş are written back as text with two decimals. Sums stay exact.
 * Each data table is paired with a test function that fetches its columns by name.
 */
#include "db/Money.h"

#include <QtTest>

class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromDecimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("kurus");
        // Fewer than two decimals are padded, so "3.5" is 3 lira 50 kuruş, which is 350.
        QTest::newRow("two decimals") << QStringLiteral("1234.56") << true << 123456LL;
        QTest::newRow("one decimal") << QStringLiteral("3.5") << true << 350LL;
        QTest::newRow("whole") << QStringLiteral("12") << true << 1200LL;
        QTest::newRow("trailing point") << QStringLiteral("7.") << true << 700LL;
        QTest::newRow("negative") << QStringLiteral("-0.05") << true << -5LL;
        QTest::newRow("spaces") << QStringLiteral(" 10.00 ") << true << 1000LL;
        QTest::newRow("large") << QStringLiteral("9999999999.99") << true << 999999999999LL;
        // A third decimal is refused, not rounded; the kurus column of a refused row is never
        // compared.
        QTest::newRow("three decimals") << QStringLiteral("1.234") << false << 0LL;
        QTest::newRow("Turkish form is not SQL form") << QStringLiteral("1.234,56") << false << 0LL;
        QTest::newRow("empty") << QString() << false << 0LL;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0LL;
    }

    void fromDecimalText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qlonglong, kurus);
        const auto m = Money::fromDecimalText(text);
        QCOMPARE(m.has_value(), valid);
        // The value is read only when the parse succeeded, since a refused text yields an empty
        // optional.
        if (valid)
            QCOMPARE(m->kurus(), kurus);
    }

    void toDecimalText_data()
    {
        QTest::addColumn<qlonglong>("kurus");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0LL << QStringLiteral("0.00");
        QTest::newRow("kurus only") << 7LL << QStringLiteral("0.07");
        QTest::newRow("negative kurus") << -7LL << QStringLiteral("-0.07");
        QTest::newRow("thousands") << 123456789LL << QStringLiteral("1234567.89");
    }

    // Both directions are checked, so each row is a round trip: 123456789 kuruş gives
    // "1234567.89", which parses back to 123456789.
    void toDecimalText()
    {
        QFETCH(qlonglong, kurus);
        QFETCH(QString, text);
        QCOMPARE(Money::fromKurus(kurus).toDecimalText(), text);
        QCOMPARE(Money::fromDecimalText(text)->kurus(), kurus);
    }

    void arithmeticIsExact()
    {
        Money sum;
        for (int i = 0; i < 10; ++i)
            sum += Money::fromKurus(10);
        // Ten additions of 10 kuruş must give exactly 100 kuruş, one lira.
        QCOMPARE(sum, Money::fromLira(1));
        QVERIFY(Money::fromKurus(-1) < Money());
        // A null variant becomes zero money, and an integer variant is read as whole lira, so 450
        // means 450 lira.
        QCOMPARE(Money::fromVariant(QVariant()), Money());
        QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("-100.00"))), Money::fromLira(-100));
        QCOMPARE(Money::fromVariant(QVariant(450)), Money::fromLira(450));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
