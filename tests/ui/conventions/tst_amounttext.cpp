// Reading typed amounts and writing amounts and dates in Turkish form.
#include "ui/conventions/AmountText.h"

#include <QtTest>

// Runs without a QApplication, since these functions only turn text into money and money or dates
// into text.
class TestAmountText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void strToNum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("kurus");
        // StrToNum keeps ASCII digits and one comma and drops everything else, so points, spaces,
        // signs and letters vanish: "1a2b,3c" reads as 12,3, that is 1230 kuruş.
        QTest::newRow("Turkish form") << QStringLiteral("1.234,56") << 123456LL;
        QTest::newRow("minus sign dropped") << QStringLiteral("-5") << 500LL;
        QTest::newRow("empty") << QString() << 0LL;
        QTest::newRow("letters only") << QStringLiteral("abc") << 0LL;
        // A second comma makes the text unreadable and gives zero, not a partial value.
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << 0LL;
        // A comma with no digit on one side reads that side as zero: ",5" is 50 kuruş and "7," is
        // 700.
        QTest::newRow("leading comma") << QStringLiteral(",5") << 50LL;
        QTest::newRow("comma alone") << QStringLiteral(",") << 0LL;
        QTest::newRow("trailing comma") << QStringLiteral("7,") << 700LL;
        QTest::newRow("whole only") << QStringLiteral("12") << 1200LL;
        QTest::newRow("points are thousands") << QStringLiteral("1.5") << 1500LL;
        QTest::newRow("points only") << QStringLiteral("...") << 0LL;
        QTest::newRow("currency and spaces") << QStringLiteral(" 1.250,50 ₺") << 125050LL;
        QTest::newRow("letters between digits") << QStringLiteral("1a2b,3c") << 1230LL;
        QTest::newRow("leading zeros") << QStringLiteral("000,07") << 7LL;
        // Decimals past the second round half up on the third: 0,125 becomes 13 kuruş, 0,1249
        // becomes 12, and 9,995 carries to 10,00, that is 1000 kuruş.
        QTest::newRow("third decimal rounds up") << QStringLiteral("0,125") << 13LL;
        QTest::newRow("third decimal rounds down") << QStringLiteral("0,1249") << 12LL;
        QTest::newRow("rounding carries") << QStringLiteral("9,995") << 1000LL;
        // Only the ASCII 5 survives, so the result is 5 lira.
        QTest::newRow("non-ASCII digits dropped") << QStringLiteral("٣5") << 500LL;
        // Sixteen whole digits are still read; a seventeenth digit makes the whole text give zero.
        QTest::newRow("sixteen whole digits") << QStringLiteral("9999999999999999") << 999999999999999900LL;
        QTest::newRow("seventeen whole digits") << QStringLiteral("10000000000000000") << 0LL;
    }

    void strToNum()
    {
        QFETCH(QString, text);
        QFETCH(qlonglong, kurus);
        QCOMPARE(StrToNum(text).kurus(), kurus);
    }

    void formatAmount_data()
    {
        QTest::addColumn<qlonglong>("kurus");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("whole");
        QTest::newRow("zero") << 0LL << QStringLiteral("0,00") << QStringLiteral("0");
        QTest::newRow("kuruş only") << 7LL << QStringLiteral("0,07") << QStringLiteral("0");
        // formatWhole rounds half away from zero, so 1,50 shows as 2 and -1.234,50 as -1.235,
        // while -0,05 rounds to 0 with no sign.
        QTest::newRow("half rounds away") << 150LL << QStringLiteral("1,50") << QStringLiteral("2");
        QTest::newRow("below thousand") << 99999LL << QStringLiteral("999,99") << QStringLiteral("1.000");
        QTest::newRow("thousand") << 123456LL << QStringLiteral("1.234,56") << QStringLiteral("1.235");
        QTest::newRow("million") << 123456789LL << QStringLiteral("1.234.567,89") << QStringLiteral("1.234.568");
        QTest::newRow("negative") << -123450LL << QStringLiteral("-1.234,50") << QStringLiteral("-1.235");
        QTest::newRow("negative kuruş") << -5LL << QStringLiteral("-0,05") << QStringLiteral("0");
        // The extreme qlonglong values check grouping and sign across the whole range, including
        // the minimum, whose magnitude no positive qlonglong can hold.
        QTest::newRow("largest") << std::numeric_limits<qlonglong>::max() << QStringLiteral("92.233.720.368.547.758,07")
                                 << QStringLiteral("92.233.720.368.547.758");
        QTest::newRow("smallest") << std::numeric_limits<qlonglong>::min() << QStringLiteral("-92.233.720.368.547.758,08")
                                  << QStringLiteral("-92.233.720.368.547.758");
    }

    void formatAmount()
    {
        QFETCH(qlonglong, kurus);
        QFETCH(QString, amount);
        QFETCH(QString, whole);
        QCOMPARE(::formatAmount(Money::fromKurus(kurus)), amount);
        QCOMPARE(formatWhole(Money::fromKurus(kurus)), whole);
    }

    void formattedAmountsReadBack()
    {
        // Only non-negative values are used, since StrToNum drops the minus sign and a negative
        // amount would not read back.
        for (const qlonglong kurus : {0LL, 1LL, 99LL, 100LL, 123456LL, 100000000LL, 999999999999LL})
            QCOMPARE(StrToNum(::formatAmount(Money::fromKurus(kurus))).kurus(), kurus);
    }

    void formatDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // Day and month are padded to two digits; an invalid date gives an empty string.
        QTest::newRow("padded") << QDate(2026, 3, 5) << QStringLiteral("05.03.2026");
        QTest::newRow("placeholder") << QDate(1999, 1, 1) << QStringLiteral("01.01.1999");
        QTest::newRow("year end") << QDate(2025, 12, 31) << QStringLiteral("31.12.2025");
        QTest::newRow("invalid") << QDate() << QString();
    }

    void formatDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(::formatDate(date), text);
    }

    void moneyFromDecimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("kurus");
        // moneyFromDecimalText reads the point-decimal form and returns no value for anything
        // else, including the Turkish comma form.
        QTest::newRow("server decimal") << QStringLiteral("1234.50") << true << 123450LL;
        // "12.345000" is 12,345 lira, whose third decimal rounds up to 1235 kuruş; "-0.125" rounds
        // away from zero to -13.
        QTest::newRow("six places") << QStringLiteral("12.345000") << true << 1235LL;
        QTest::newRow("negative rounds away") << QStringLiteral("-0.125") << true << -13LL;
        QTest::newRow("whole") << QStringLiteral("42") << true << 4200LL;
        QTest::newRow("no whole part") << QStringLiteral(".5") << true << 50LL;
        QTest::newRow("Turkish form") << QStringLiteral("1.234,50") << false << 0LL;
        QTest::newRow("point alone") << QStringLiteral(".") << false << 0LL;
        QTest::newRow("empty") << QString() << false << 0LL;
        QTest::newRow("letters") << QStringLiteral("12a") << false << 0LL;
    }

    void moneyFromDecimalText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qlonglong, kurus);
        const auto money = ::moneyFromDecimalText(text);
        // The kuruş count is compared only when a value is expected, since an empty optional has
        // none to read.
        QCOMPARE(money.has_value(), valid);
        if (valid)
            QCOMPARE(money->kurus(), kurus);
    }
};

QTEST_APPLESS_MAIN(TestAmountText)
#include "tst_amounttext.moc"
