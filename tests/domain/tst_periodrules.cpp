// Filing the building's money movements under the accounting periods, their order and the
// totals per period.
#include "domain/PeriodRules.h"

#include <QtTest>

using namespace periods;

namespace {

QDate d(const char *text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy")); }
Money lira(int l) { return Money::fromLira(l); }

Movement income(const char *date, const char *category, int amount, const QString &source = QStringLiteral("Pelkoran"))
{
    return Movement{source, 0, QStringLiteral("Gelir"), QString::fromUtf8(category), lira(amount), Money(), QString(),
                    d(date)};
}
Movement expense(const char *date, const char *category, int amount)
{
    return Movement{QStringLiteral("Pelkoran"), 1, QStringLiteral("Gider"), QString::fromUtf8(category), Money(),
                    lira(amount), QString(), d(date)};
}

const QList<Period> kPeriods{{QStringLiteral("Ocak 2026"), d("01.01.2026"), d("31.01.2026")},
                             {QStringLiteral("Şubat 2026"), d("01.02.2026"), d("28.02.2026")}};

} // namespace

class TestPeriodRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both the first and the last day belong to a period; days outside every period have none.
    void periodOfDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("period");
        QTest::newRow("first day") << d("01.01.2026") << QStringLiteral("Ocak 2026");
        QTest::newRow("last day") << d("31.01.2026") << QStringLiteral("Ocak 2026");
        QTest::newRow("next period's first day") << d("01.02.2026") << QStringLiteral("Şubat 2026");
        QTest::newRow("before every period") << d("31.12.2025") << QString();
        QTest::newRow("after every period") << d("01.03.2026") << QString();
    }
    void periodOfDay()
    {
        QFETCH(QDate, day);
        QFETCH(QString, period);
        const auto p = periodOf(kPeriods, day);
        QCOMPARE(p ? p->name : QString(), period);
    }

    // Two periods covering one day cannot file it; a day only one of them covers still can.
    void overlappingPeriods()
    {
        QList<Period> list = kPeriods;
        list.append({QStringLiteral("Yarıyıl"), d("25.01.2026"), d("05.02.2026")});
        QCOMPARE(periodOf(list, d("10.01.2026"))->name, QStringLiteral("Ocak 2026"));
        try {
            periodOf(list, d("30.01.2026"));
            QFAIL("filed under two periods");
        } catch (const OverlappingPeriods &e) {
            QVERIFY(e.text.contains(QStringLiteral("30.01.2026")));
            QVERIFY(e.text.contains(QStringLiteral("Yarıyıl")));
        }
    }

    // Detailed order: movements outside every period first, then by period, date, category
    // and type; the cash book puts each period's expenses before its income, by date.
    void order()
    {
        const QList<Movement> m{income("10.02.2026", "Kira", 5), expense("03.02.2026", "Temizlik", 7),
                                income("03.02.2026", "Bağış", 1), income("15.12.2025", "Eski", 2),
                                expense("20.01.2026", "Bakım", 3), income("05.01.2026", "Kira", 4)};
        const auto names = [](const QList<Filed> &f) {
            QStringList r;
            for (const Filed &x : f)
                r << x.donem + QLatin1Char('/') + x.m.kodAdi;
            return r.join(QLatin1Char(','));
        };
        QCOMPARE(names(file(m, kPeriods, false)),
                 QStringLiteral("/Eski,Ocak 2026/Kira,Ocak 2026/Bakım,Şubat 2026/Bağış,Şubat 2026/Temizlik,Şubat 2026/Kira"));
        QCOMPARE(names(file(m, kPeriods, true)),
                 QStringLiteral("/Eski,Ocak 2026/Bakım,Ocak 2026/Kira,Şubat 2026/Temizlik,Şubat 2026/Bağış,Şubat 2026/Kira"));
    }

    // Member payments of a period make one line whatever their payers; building income
    // and expenses one line per category and period.
    void totalsPerPeriod()
    {
        const QList<Movement> m{income("05.01.2026", "Kiraci - Ali", 100, QStringLiteral("Üye")),
                                income("06.01.2026", "Mülkiyet Sahibi - Ayşe", 250, QStringLiteral("Üye")),
                                income("07.02.2026", "Kiraci - Ali", 100, QStringLiteral("Üye")),
                                expense("08.01.2026", "Temizlik", 40), expense("09.01.2026", "Temizlik", 60),
                                income("10.01.2026", "Kira", 500)};
        QStringList lines;
        for (const Total &t : totals(file(m, kPeriods, false)))
            lines << QStringLiteral("%1|%2|%3|%4|%5").arg(t.donem, t.turAdi, t.turDetay, t.gelir.toDecimalText(),
                                                          t.gider.toDecimalText());
        QCOMPARE(lines, (QStringList{QStringLiteral("Ocak 2026|Gelir|Kira|500.00|0.00"),
                                     QStringLiteral("Ocak 2026|Gelir|Üyelerden Gelen Ödemeler|350.00|0.00"),
                                     QStringLiteral("Ocak 2026|Gider|Temizlik|0.00|100.00"),
                                     QStringLiteral("Şubat 2026|Gelir|Üyelerden Gelen Ödemeler|100.00|0.00")}));
    }
};

QTEST_MAIN(TestPeriodRules)
#include "tst_periodrules.moc"
