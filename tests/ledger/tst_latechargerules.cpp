// The late charge worked by hand: at 5 % a month a kuruş late for one day costs 1/600 kuruş,
// so each expected figure below is Σ kuruş × days ÷ 600, rounded half up once.

#include "ledger/LateChargeRules.h"

#include <QTest>

#include <cmath>

using LateChargeRules::Debt;
using LateChargeRules::Payment;

Q_DECLARE_METATYPE(QList<Debt>)
Q_DECLARE_METATYPE(QList<Payment>)
Q_DECLARE_METATYPE(Money)

namespace {

Money tl(double lira) { return Money::fromKurus(std::llround(lira * 100)); }
QDate d(int y, int m, int day) { return QDate(y, m, day); }
Debt debt(const QDate &due, double lira, bool bears = true) { return Debt{due, tl(lira), bears}; }
Payment paid(const QDate &on, double lira) { return Payment{on, tl(lira)}; }

} // namespace

class TestLateChargeRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compute_data()
    {
        QTest::addColumn<QList<Debt>>("debts");
        QTest::addColumn<QList<Payment>>("payments");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QDate>("chargedThrough");
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<Money>("charge");
        QTest::addColumn<Money>("overdue");
        QTest::addColumn<int>("days");

        const QDate due = d(2026, 1, 10);
        // 100 000 kuruş × 30 days ÷ 600 = 5 000 kuruş.
        QTest::newRow("unpaid a month") << QList<Debt>{debt(due, 1000)} << QList<Payment>{} << 5 << QDate()
                                        << d(2026, 2, 9) << tl(50) << tl(1000) << 30;
        QTest::newRow("not yet due") << QList<Debt>{debt(due, 1000)} << QList<Payment>{} << 5 << QDate() << due
                                     << tl(0) << tl(0) << 0;
        // 400 paid before the due date: 60 000 × 30 ÷ 600 = 3 000.
        QTest::newRow("partial payment before due") << QList<Debt>{debt(due, 1000)} << QList<Payment>{paid(d(2026, 1, 5), 400)}
                                                    << 5 << QDate() << d(2026, 2, 9) << tl(30) << tl(600) << 30;
        QTest::newRow("paid in full before due") << QList<Debt>{debt(due, 1000)} << QList<Payment>{paid(d(2026, 1, 5), 1000)}
                                                 << 5 << QDate() << d(2026, 2, 9) << tl(0) << tl(0) << 0;
        // 400 ten days late, 600 still unpaid after 30: (40 000 × 10 + 60 000 × 30) ÷ 600 = 3 666,67.
        QTest::newRow("partial payment after due") << QList<Debt>{debt(due, 1000)} << QList<Payment>{paid(d(2026, 1, 20), 400)}
                                                   << 5 << QDate() << d(2026, 2, 9) << tl(36.67) << tl(600) << 30;
        // The same two parts, the second paid on day 30: nothing is left open, the days stay charged.
        QTest::newRow("paid late in two parts")
            << QList<Debt>{debt(due, 1000)} << QList<Payment>{paid(d(2026, 2, 9), 600), paid(d(2026, 1, 20), 400)} << 5
            << QDate() << d(2026, 3, 1) << tl(36.67) << tl(0) << 30;
        QTest::newRow("rate 0") << QList<Debt>{debt(due, 1000)} << QList<Payment>{} << 0 << QDate() << d(2026, 2, 9)
                                << tl(0) << tl(1000) << 0;
        QTest::newRow("7 % held to 5 %") << QList<Debt>{debt(due, 1000)} << QList<Payment>{} << 7 << QDate()
                                         << d(2026, 2, 9) << tl(50) << tl(1000) << 30;
        // 1 %: 100 000 × 30 × 1 ÷ 3 000 = 1 000.
        QTest::newRow("1 %") << QList<Debt>{debt(due, 1000)} << QList<Payment>{} << 1 << QDate() << d(2026, 2, 9)
                             << tl(10) << tl(1000) << 30;
        // 28 February to 1 March: two days in a leap year (50 000 × 2 ÷ 600 = 166,67), one otherwise (83,33).
        QTest::newRow("leap year") << QList<Debt>{debt(d(2024, 2, 28), 500)} << QList<Payment>{} << 5 << QDate()
                                   << d(2024, 3, 1) << tl(1.67) << tl(500) << 2;
        QTest::newRow("common year") << QList<Debt>{debt(d(2023, 2, 28), 500)} << QList<Payment>{} << 5 << QDate()
                                     << d(2023, 3, 1) << tl(0.83) << tl(500) << 1;
        // Charged through 9 February already: the same day again charges nothing ...
        QTest::newRow("second run, same day")
            << QList<Debt>{debt(due, 1000), debt(d(2026, 2, 9), 50, false)} << QList<Payment>{} << 5 << d(2026, 2, 9)
            << d(2026, 2, 9) << tl(0) << tl(1000) << 0;
        // ... thirty days later only those thirty, and never on the charge itself.
        QTest::newRow("second run, a month on")
            << QList<Debt>{debt(due, 1000), debt(d(2026, 2, 9), 50, false)} << QList<Payment>{} << 5 << d(2026, 2, 9)
            << d(2026, 3, 11) << tl(50) << tl(1000) << 30;
        // Paid ten days after the last charge: 100 000 × 10 ÷ 600 = 1 666,67; the 50 settles the charge.
        QTest::newRow("second run after payment")
            << QList<Debt>{debt(due, 1000), debt(d(2026, 2, 9), 50, false)} << QList<Payment>{paid(d(2026, 2, 19), 1050)}
            << 5 << d(2026, 2, 9) << d(2026, 3, 11) << tl(16.67) << tl(0) << 10;
        // The oldest debt is paid first: the first 36 days late, the second still open for 30:
        // (10 000 × 36 + 10 000 × 30) ÷ 600 = 1 100.
        QTest::newRow("oldest debt first")
            << QList<Debt>{debt(d(2026, 2, 10), 100), debt(due, 100)} << QList<Payment>{paid(d(2026, 2, 15), 100)} << 5
            << QDate() << d(2026, 3, 12) << tl(11) << tl(100) << 36;
        QTest::newRow("payment after the day left out")
            << QList<Debt>{debt(due, 1000)} << QList<Payment>{paid(d(2026, 3, 1), 1000)} << 5 << QDate() << d(2026, 2, 9)
            << tl(50) << tl(1000) << 30;
        // 300 kuruş for one day is half a kuruş: rounded up.
        QTest::newRow("half a kuruş") << QList<Debt>{debt(due, 3)} << QList<Payment>{} << 5 << QDate() << d(2026, 1, 11)
                                      << tl(0.01) << tl(3) << 1;
        QTest::newRow("credit only") << QList<Debt>{} << QList<Payment>{paid(due, 100)} << 5 << QDate() << d(2026, 2, 9)
                                     << tl(0) << tl(0) << 0;
    }

    void compute()
    {
        QFETCH(QList<Debt>, debts);
        QFETCH(QList<Payment>, payments);
        QFETCH(int, rate);
        QFETCH(QDate, chargedThrough);
        QFETCH(QDate, asOf);
        QFETCH(Money, charge);
        QFETCH(Money, overdue);
        QFETCH(int, days);
        const LateChargeRules::Result r = LateChargeRules::compute(debts, payments, rate, chargedThrough, asOf);
        QCOMPARE(r.charge.kurus(), charge.kurus());
        QCOMPARE(r.overdue.kurus(), overdue.kurus());
        QCOMPARE(r.days, days);
    }

    void appliedRate()
    {
        QCOMPARE(LateChargeRules::appliedRate(-1), 0);
        QCOMPARE(LateChargeRules::appliedRate(3), 3);
        QCOMPARE(LateChargeRules::appliedRate(5), 5);
        QCOMPARE(LateChargeRules::appliedRate(12), 5);
    }
};

QTEST_MAIN(TestLateChargeRules)
#include "tst_latechargerules.moc"
