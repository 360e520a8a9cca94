// The invoice screen's pure rules, case by case.
#include "invoices/InvoiceRules.h"

#include <QtTest>

class TestInvoiceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Kinds 1 to 4 are tried. Of these rows, telephone (3) is the one with no meter and no unit in
    // its label, and its own save button. It is also the one that cannot be shared. Every other
    // kind shows its unit both in the label and as the hint.
    void kindLook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("meters");
        QTest::addColumn<bool>("ownSave");
        QTest::addColumn<bool>("shared");
        QTest::newRow("electricity") << 1 << "Tüketim(kWh)" << "kWh" << true << false << true;
        QTest::newRow("water") << 2 << "Tüketim(m3)" << "m3" << true << false << true;
        QTest::newRow("telephone") << 3 << "Tüketim" << "" << false << true << false;
        QTest::newRow("natural gas") << 4 << "Tüketim(kWh)" << "kWh" << true << false << true;
    }
    void kindLook()
    {
        QFETCH(int, kind);
        const auto look = InvoiceRules::lookOf(kind);
        QTEST(look.consumptionLabel, "label");
        QTEST(look.consumptionHint, "hint");
        QTEST(look.meters, "meters");
        QTEST(look.ownSaveButton, "ownSave");
        QTEST(look.canBeShared, "shared");
    }

    // The heating type matters here for natural gas (4) alone: heat-cost allocators (1) drop the
    // sharing column, while individual (0) and central (2) heating keep it. Electricity and water
    // list it, and telephone never does.
    void sharingColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("heating");
        QTest::addColumn<bool>("listed");
        QTest::newRow("electricity, allocators") << 1 << 1 << true;
        QTest::newRow("water, individual") << 2 << 0 << true;
        QTest::newRow("telephone") << 3 << 0 << false;
        QTest::newRow("gas, individual") << 4 << 0 << true;
        QTest::newRow("gas, allocators") << 4 << 1 << false;
        QTest::newRow("gas, central") << 4 << 2 << true;
    }
    void sharingColumn()
    {
        QFETCH(int, kind);
        QFETCH(int, heating);
        QTEST(InvoiceRules::listsSharing(kind, heating), "listed");
    }

    // Reading a typed whole number: empty text reads as 0 rather than failing, and leading zeros
    // are accepted. A sign, a letter or any value above 2147483647 (the int maximum) gives no
    // value.
    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("value");
        QTest::newRow("empty is zero") << "" << true << 0;
        QTest::newRow("digits") << "004512" << true << 4512;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("past the column") << "2147483648" << false << 0;
        QTest::newRow("twenty digits") << "12345678901234567890" << false << 0;
        QTest::newRow("sign") << "-5" << false << 0;
        QTest::newRow("letters") << "12a" << false << 0;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        const auto value = InvoiceRules::wholeNumber(text);
        QCOMPARE(value.has_value(), readable);
        // The value is read only when a result exists, because dereferencing an empty optional is
        // undefined.
        if (readable)
            QTEST(*value, "value");
    }

    // The due date is always the invoice date plus 12 days. The members' due date adds the
    // building's day count to the invoice date.
    void dates_data()
    {
        QTest::addColumn<QDate>("invoice");
        QTest::addColumn<int>("buildingDays");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("membersDue");
        // 10 March plus 12 gives 22 March, and plus 20 gives 30 March. 25 December plus 12 crosses
        // into 6 January, and plus 15 gives 9 January.
        QTest::newRow("mid month") << QDate(2026, 3, 10) << 20 << QDate(2026, 3, 22) << QDate(2026, 3, 30);
        QTest::newRow("over the year end") << QDate(2026, 12, 25) << 15 << QDate(2027, 1, 6) << QDate(2027, 1, 9);
        // 2028 is a leap year: 20 February plus 9 days reaches 29 February, and 3 more days give 3
        // March. With 0 building days, the members' due date is the invoice date itself.
        QTest::newRow("leap february, no days") << QDate(2028, 2, 20) << 0 << QDate(2028, 3, 3) << QDate(2028, 2, 20);
    }
    void dates()
    {
        QFETCH(QDate, invoice);
        QFETCH(int, buildingDays);
        QTEST(InvoiceRules::dueDate(invoice), "due");
        QTEST(InvoiceRules::membersDueDate(invoice, buildingDays), "membersDue");
    }
};

// Runs under a QCoreApplication without widgets, since the rules touch no GUI.
QTEST_GUILESS_MAIN(TestInvoiceRules)
#include "tst_invoicerules.moc"
