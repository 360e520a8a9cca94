// The budget's arithmetic: each line shared by its rule with exemptions and chosen flats, the
// rounding difference given to the stated flat, and the monthly advances that add up to the
// yearly share to the kuruş.
#include "budget/BudgetRules.h"

#include <QtTest>

namespace {

// Four flats: A-1 (manager), A-2, A-3, A-4 (doorman), with land shares 10, 20, 30, 40 over
// 100 and areas 100, 120, 80, 60 m2.
QList<BudgetRules::Flat> flats()
{
    return {{1, 10, 100, true, false}, {2, 20, 120, false, false}, {3, 30, 80, false, false}, {4, 40, 60, false, true}};
}

QString texts(const QList<Money> &shares)
{
    QStringList t;
    for (const Money &m : shares)
        t << m.toDecimalText();
    return t.join(QLatin1Char(' '));
}

} // namespace

class TestBudgetRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("chosen");    // flat ids
        QTest::addColumn<bool>("managerExempt");
        QTest::addColumn<bool>("doormanExempt");
        QTest::addColumn<int>("differenceFlat");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<qint64>("difference");
        QTest::addColumn<QString>("problem");
        QTest::newRow("land share, exact") << qint64(1200000) << 1 << "" << false << false << 1
                                           << "1200.00 2400.00 3600.00 4800.00" << qint64(0) << "";
        // 1.000,00 over 10/20/30/40 of 90 (the manager exempt): 222.22 333.33 444.44, one kuruş short.
        QTest::newRow("land share, manager exempt, kuruş to the stated flat")
            << qint64(100000) << 1 << "" << true << false << 2 << "0.00 222.23 333.33 444.44" << qint64(1) << "";
        // 100,00 over 3 flats: 33.33 each, one kuruş left; the stated flat (the doorman) is exempt,
        // so the first flat taking part takes it.
        QTest::newRow("equal, doorman exempt and stated: first taking part takes the kuruş")
            << qint64(10000) << 3 << "" << false << true << 4 << "33.34 33.33 33.33 0.00" << qint64(1) << "";
        // Area 100+120+80+60 = 360: 1000 × 100/360 = 277.78, 333.33, 222.22, 166.67 = 1000.00.
        QTest::newRow("area") << qint64(100000) << 2 << "" << false << false << 1 << "277.78 333.33 222.22 166.67"
                              << qint64(0) << "";
        // The lift for the upper floors: flats 3 and 4 share 1.000,01 equally, 500.005 rounding up to
        // 500.01 each; the stated flat has no part, so the first flat taking part gives the kuruş back.
        QTest::newRow("chosen flats, stated flat outside") << qint64(100001) << 4 << "3 4" << false << false << 1
                                                           << "0.00 0.00 500.00 500.01" << qint64(-1) << "";
        // 0,05 equally over 3: 0.02 each (0.017 rounds up), one kuruş too many off the stated flat.
        QTest::newRow("rounding up gives a negative difference") << qint64(5) << 3 << "" << true << false << 3
                                                                  << "0.00 0.02 0.01 0.02" << qint64(-1) << "";
        QTest::newRow("chosen flats, none chosen") << qint64(10000) << 4 << "" << false << false << 1 << "" << qint64(0)
                                                   << "paylaşılacak daire seçilmemiş";
        QTest::newRow("no difference flat") << qint64(10000) << 3 << "" << false << false << 0 << "" << qint64(0)
                                            << "yuvarlama farkının ekleneceği daire seçilmemiş";
    }
    void lines()
    {
        QFETCH(qint64, amount);
        QFETCH(int, rule);
        QFETCH(QString, chosen);
        QFETCH(bool, managerExempt);
        QFETCH(bool, doormanExempt);
        QFETCH(int, differenceFlat);
        BudgetRules::Line line;
        line.amount = Money::fromKurus(amount);
        line.rule = rule;
        for (const QString &id : chosen.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            line.chosen << id.toInt();
        const BudgetRules::LineShares s =
            BudgetRules::shareLine(line, flats(), {managerExempt, doormanExempt, differenceFlat});
        QTEST(s.problem, "problem");
        QTEST(texts(s.shares), "shares");
        QTEST(qint64(s.difference.kurus()), "difference");
        if (s.problem.isEmpty()) {
            Money sum;
            for (const Money &m : s.shares)
                sum += m;
            QCOMPARE(sum, line.amount);
        }
    }

    void landSharesMissing()
    {
        QList<BudgetRules::Flat> none = flats();
        for (BudgetRules::Flat &f : none)
            f.landShare = 0;
        BudgetRules::Line line{Money::fromLira(100), int(BudgetRules::Rule::LandShare), {}};
        QCOMPARE(BudgetRules::shareLine(line, none, {false, false, 1}).problem, QStringLiteral("arsa payı girilmiş daire yok"));
    }

    void months_data()
    {
        QTest::addColumn<qint64>("yearly");
        QTest::addColumn<qint64>("monthly");
        QTest::addColumn<qint64>("last");
        QTest::newRow("even") << qint64(120000) << qint64(10000) << qint64(10000);
        QTest::newRow("rest in the last month") << qint64(100000) << qint64(8333) << qint64(8337);
        QTest::newRow("less than a kuruş a month") << qint64(5) << qint64(0) << qint64(5);
        QTest::newRow("one kuruş short of even") << qint64(119999) << qint64(9999) << qint64(10010);
        QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0);
    }
    void months()
    {
        QFETCH(qint64, yearly);
        const Money y = Money::fromKurus(yearly);
        QTEST(qint64(BudgetRules::monthlyAdvance(y).kurus()), "monthly");
        QTEST(qint64(BudgetRules::lastMonthAdvance(y).kurus()), "last");
        QCOMPARE(BudgetRules::monthlyAdvance(y).kurus() * 11 + BudgetRules::lastMonthAdvance(y).kurus(), yearly);
        QVERIFY(BudgetRules::lastMonthAdvance(y) >= BudgetRules::monthlyAdvance(y));
    }

    // A whole budget: the flats' yearly shares add up to the lines, and a line that cannot be
    // shared is named while the others still are.
    void wholeBudget()
    {
        const QList<BudgetRules::Line> lines = {{Money::fromKurus(1000000), 1, {}},
                                                {Money::fromKurus(10000), 3, {}},
                                                {Money::fromKurus(30000), 4, {3, 4}}};
        const BudgetRules::BudgetShares b = BudgetRules::shareBudget(lines, flats(), {true, false, 2});
        QCOMPARE(b.problem, QString());
        QCOMPARE(b.total, Money::fromKurus(1040000));
        Money sum;
        QStringList yearly;
        for (const BudgetRules::FlatShare &f : b.flats) {
            sum += f.yearly;
            yearly << f.yearly.toDecimalText();
            QCOMPARE(f.monthly.kurus() * 11 + f.lastMonth.kurus(), f.yearly.kurus());
        }
        QCOMPARE(sum, b.total);
        // Land share over 90: 2222.22 + 1 kuruş, 3333.33, 4444.44; equal over 3: 33.33 + 1 kuruş, 33.33, 33.33;
        // flats 3 and 4: 150.00 each.
        QCOMPARE(yearly.join(QLatin1Char(' ')), QStringLiteral("0.00 2255.57 3516.66 4627.77"));

        const BudgetRules::BudgetShares broken =
            BudgetRules::shareBudget({lines[0], {Money::fromLira(50), 4, {}}}, flats(), {false, false, 1});
        QCOMPARE(broken.problemLine, 1);
        QCOMPARE(broken.problem, QStringLiteral("paylaşılacak daire seçilmemiş"));
    }

    void wording()
    {
        QCOMPARE(BudgetRules::totalsLine(Money::fromKurus(123456), Money::fromKurus(123456)),
                 QStringLiteral("Payların Toplamı: 1.234,56 TL     Bütçe: 1.234,56 TL"));
        QCOMPARE(BudgetRules::totalsLine(Money::fromKurus(123455), Money::fromKurus(123456)),
                 QStringLiteral("Payların Toplamı: 1.234,55 TL     Bütçe: 1.234,56 TL     Fark: -0,01 TL"));
        QCOMPARE(BudgetRules::ruleText(1), QStringLiteral("Arsa Payı"));
        QCOMPARE(BudgetRules::monthNames().size(), BudgetRules::Months);
    }
};

QTEST_GUILESS_MAIN(TestBudgetRules)
#include "tst_budgetrules.moc"
