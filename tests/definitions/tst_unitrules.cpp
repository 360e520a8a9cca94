// The blocks-and-flats rules that need no screen: block names, list labels, column widths
// and the deletion messages.
#include "definitions/UnitRules.h"

#include <QtTest>

class TestUnitRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blockName_data()
    {
        // A typed block name becomes upper case by Turkish rules, trimmed of blanks and limited to
        // three UTF-16 code units.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("latin") << "a" << "A";
        // Turkish casing: dotted i becomes İ and dotless ı becomes I, unlike the plain Latin
        // mapping.
        QTest::newRow("dotted i") << "i" << "İ";
        QTest::newRow("dotless ı") << "ı" << "I";
        QTest::newRow("Turkish letters") << "şğü" << "ŞĞÜ";
        QTest::newRow("cut to three") << "abcd" << "ABC";
        QTest::newRow("digits and signs") << "1/a" << "1/A";
        // "a🏠" is three code units, so it fits whole.
        QTest::newRow("no half emoji") << "a🏠" << "A🏠";
        // "🏠💰" is four code units; cutting at three would split 💰, so the whole emoji is dropped.
        QTest::newRow("an emoji cut in half is dropped") << "🏠💰" << "🏠";
        // A lone high surrogate left by the field is dropped as well.
        QTest::newRow("half an emoji left by the field") << QStringLiteral("🏠") + QChar(0xD83D) << "🏠";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("blanks around") << " b " << "B";
    }
    void blockName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QCOMPARE(UnitRules::blockName(typed), name);
    }

    void floorLabel_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("label");
        QTest::newRow("entrance") << "Giriş Kat" << "G.Kat";
        // Matching ignores case by Turkish rules and trailing blanks, so both forms of each floor
        // name give the short label.
        QTest::newRow("entrance, upper case") << "GİRİŞ KAT" << "G.Kat";
        QTest::newRow("basement as listed") << "Bodrum kat" << "B.Kat";
        QTest::newRow("basement, capital K") << "Bodrum Kat" << "B.Kat";
        QTest::newRow("trailing blank") << "Bodrum kat " << "B.Kat";
        QTest::newRow("a numbered floor") << "14" << "14";
        // Anything other than the two named floors is returned unchanged.
        QTest::newRow("anything else as stored") << "Çatı Katı" << "Çatı Katı";
        QTest::newRow("empty") << "" << "";
    }
    void floorLabel()
    {
        QFETCH(QString, stored);
        QFETCH(QString, label);
        QCOMPARE(UnitRules::floorLabel(stored), label);
    }

    void usageText()
    {
        QCOMPARE(UnitRules::usageText(1), QStringLiteral("Daire"));
        QCOMPARE(UnitRules::usageText(2), QStringLiteral("İş Yeri"));
        // Only codes 1 and 2 have a text; every other code gives an empty string.
        QCOMPARE(UnitRules::usageText(0), QString());
        QCOMPARE(UnitRules::usageText(3), QString());
    }

    void lists()
    {
        // Bodrum, Giriş and floors 1 to 22 make 24 entries.
        QCOMPARE(UnitRules::floors().size(), 24);
        QCOMPARE(UnitRules::floors().mid(0, 3), (QStringList{QStringLiteral("Bodrum kat"), QStringLiteral("Giriş Kat"), QStringLiteral("1")}));
        QCOMPARE(UnitRules::floors().last(), QStringLiteral("22"));
        QCOMPARE(UnitRules::rooms(), (QStringList{QStringLiteral("1+0"), QStringLiteral("1+1"), QStringLiteral("2+1"), QStringLiteral("3+1"),
                                                  QStringLiteral("3+2"), QStringLiteral("4+1"), QStringLiteral("4+2"), QStringLiteral("5+1"),
                                                  QStringLiteral("5+2"), QStringLiteral("6+1"), QStringLiteral("6+2")}));
    }

    void unitColumnWidths_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QList<int>>("widths");
        // At 992 the base widths apply; column 3 is always 0 and takes no share of any change.
        QTest::newRow("exactly 992") << 992 << QList<int>{115, 150, 115, 0, 115, 115, 115, 225};
        // The difference is split evenly among the seven visible columns: 70 / 7 = 10 each.
        QTest::newRow("70 more") << 1062 << QList<int>{125, 160, 125, 0, 125, 125, 125, 235};
        // 13 / 7 = 1 each; the remaining 6 pixels are not used.
        QTest::newRow("remainder dropped") << 1005 << QList<int>{116, 151, 116, 0, 116, 116, 116, 226};
        QTest::newRow("narrower shrinks") << 922 << QList<int>{105, 140, 105, 0, 105, 105, 105, 215};
        // (100 − 992) / 7 truncates to −127, so 150 becomes 23 and 225 becomes 98, while the 115
        // columns would go negative and are held at 20.
        QTest::newRow("never below 20") << 100 << QList<int>{20, 23, 20, 0, 20, 20, 20, 98};
    }
    void unitColumnWidths()
    {
        QFETCH(int, gridWidth);
        QFETCH(QList<int>, widths);
        QCOMPARE(UnitRules::unitColumnWidths(gridWidth), widths);
    }

    void deletionMessages()
    {
        // No occupant, no movements and no former residents: nothing blocks deletion, so there are
        // no messages.
        UnitRules::UnitInUse use{QStringLiteral("B"), QStringLiteral("12"), QString(), 0, false};
        QVERIFY(!use.blocked());
        QCOMPARE(UnitRules::unitDeletionMessages(use), QStringList());
        use.formerResidents = true;
        use.movements = 4;
        use.occupant = QStringLiteral("Şükrü Öz");
        QVERIFY(use.blocked());
        // With every reason set there is one message per reason, in the order occupant, movements,
        // former residents.
        QCOMPARE(UnitRules::unitDeletionMessages(use),
                 (QStringList{QStringLiteral("B Blok 12 nolu dairede Şükrü Öz oturduğundan silinemez."),
                              QStringLiteral("B Blok 12 nolu daireye borç girildiğinden silinemez."),
                              QStringLiteral("Daireye oturmuş ve ayrılış yapan üyeler olduğundan silinemez")}));
        // The block message puts in the block name and the count of its flats.
        QCOMPARE(UnitRules::blockDeletionMessage(QStringLiteral("C1"), 3),
                 QStringLiteral("C1 Bloğa Tanımlı 3 adet daire tanımlı olduğundan silinemez."));
    }
};

QTEST_APPLESS_MAIN(TestUnitRules)
#include "tst_unitrules.moc"
