// Which sharing options an installation offers, and the arithmetic of the shares.
#include "invoices/SharePlan.h"
#include "invoices/ShareRules.h"

#include <QtTest>

// Registers AreaFlat with the meta-type system so it can serve as a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(ShareRules::AreaFlat)

namespace {

// Turns a missing share into the word "empty". Rows can then expect "no share" and an amount in
// the same string column.
QString shown(const std::optional<Money> &m) { return m ? m->toDecimalText() : QStringLiteral("empty"); }

} // namespace

class TestShareRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the installation kind, its location ("0" for the whole building, "7" for a
    // block) and the heating type. It then gives the permit and whether the manager and the
    // doorman pay gas. The expected offer is encoded as five 0/1 flags.
    void offers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("heating");
        QTest::addColumn<bool>("permit");  // the kind's occupancy permit
        QTest::addColumn<bool>("manager"); // manager pays gas
        QTest::addColumn<bool>("doorman");
        QTest::addColumn<QString>("offered"); // group, area, manual, index, equal as 0/1
        QTest::addColumn<QString>("caption"); // of the offered option
        QTest::addColumn<QString>("info");    // "-" when the panel is hidden
        const QString electricityInfo = QStringLiteral(
            "Elektrik iskanı alınmadığından fatura tutarını Endeks bilgilerini girerek üyeleri borçlandırabilirsiniz. Ayrıca "
            "Ortak kullanımları kasadan değilde üyelere pay edebilirsiniz.");
        const QString permitInfo = QStringLiteral("Ortak kullanım fatura tutarını kasadan değilde üyelere pay edebilirsiniz.");
        // Electricity without a permit offers group, index and equal. Once the permit is on, the
        // index option disappears (10001) and the information text changes.
        QTest::newRow("electricity, no permit") << 1 << "0" << 0 << false << true << true << "10011"
            << "Faturayı Üyelere Eşit Bölüştür.(Asansör,ortak kullanım, ışıklandırma vb.)" << electricityInfo;
        // A block location puts the block's name ("B Blok") into the caption.
        QTest::newRow("electricity, permit, block") << 1 << "7" << 0 << true << true << true << "10001"
            << "Faturayı B Blok Üyelerine Eşit Bölüştür.(Asansör,ortak kullanım, ışıklandırma vb.)" << permitInfo;
        QTest::newRow("water, no permit") << 2 << "0" << 2 << false << true << true << "10011"
            << "Faturayı Üyelere Eşit Bölüştür.(Bahçe sulaması,ortak kullanım, temizlik vb.)"
            << QStringLiteral("Su iskanı alınmadığından fatura tutarını Endeks bilgilerini girerek üyeleri borçlandırabilirsiniz. "
                              "Ayrıca Ortak kullanımları kasadan değilde üyelere pay edebilirsiniz.");
        // Telephone offers nothing and has an empty caption, so every flag is 0 and the panel is
        // hidden.
        QTest::newRow("telephone") << 3 << "0" << 2 << false << false << false << "00000" << "" << "-";
        QTest::newRow("gas, individual") << 4 << "0" << 0 << false << false << false << "10000" << "" << "-";
        // Allocator heating (1) offers the manual option only; central heating (2) offers the area
        // option instead. Individual heating (0) keeps just the group flag.
        QTest::newRow("gas, allocators") << 4 << "0" << 1 << false << false << false << "10100"
            << "Üyelere Manuel Borçlandırma Gir (Isı Pay Ölçer)" << "-";
        QTest::newRow("gas, allocators, block") << 4 << "7" << 1 << false << false << false << "10100"
            << "Faturayı B Blok Üyelerine Manuel Borçlandırma Gir (Isı Pay Ölçer)" << "-";
        QTest::newRow("gas, central, both pay") << 4 << "0" << 2 << false << true << true << "11000"
            << "Faturayı üyelere M2 olarak bölüştür. (Merkezi)" << "-";
        // The information panel for central gas depends on who pays. When both pay it stays
        // hidden. When neither pays, the text names both; when one pays, it names only the other.
        QTest::newRow("gas, central, nobody pays") << 4 << "0" << 2 << false << false << false << "11000"
            << "Faturayı üyelere M2 olarak bölüştür. (Merkezi)"
            << "Yönetici ve Kapıcı Doğalgaz Ödemesi Yapmıyor. Paylarına düşen tutarı üyelere bölüştürülecektir.";
        QTest::newRow("gas, central, manager pays") << 4 << "0" << 2 << false << true << false << "11000"
            << "Faturayı üyelere M2 olarak bölüştür. (Merkezi)"
            << "Kapıcı Doğalgaz Ödemesi Yapmıyor. Payına düşen tutarı üyelere bölüştürülecektir.";
        QTest::newRow("gas, central, doorman pays") << 4 << "0" << 2 << false << false << true << "11000"
            << "Faturayı üyelere M2 olarak bölüştür. (Merkezi)"
            << "Yönetici Doğalgaz Ödemesi Yapmıyor. Payına düşen tutarı üyelere bölüştürülecektir.";
        // For a block installation the panel stays hidden even though nobody pays, because
        // exemptions apply to the whole building only.
        QTest::newRow("gas, central, block") << 4 << "7" << 2 << false << false << false << "11000"
            << "Faturayı B Blok üyelerine M2 olarak bölüştür.  (Merkezi)" << "-";
    }
    void offers()
    {
        QFETCH(int, kind);
        QFETCH(QString, location);
        QFETCH(int, heating);
        QFETCH(bool, permit);
        QFETCH(bool, manager);
        QFETCH(bool, doorman);
        // The fields are, in order: heating, the permit twice, manager pays, doorman pays. The
        // permit column fills both permit fields, so the kind under test sees its permit whichever
        // field it reads. The land-share field is left at its default.
        const ShareRules::Offer o =
            ShareRules::offerFor(kind, location, QStringLiteral("B Blok"), {heating, permit, permit, manager, doorman});
        // Packs the five offer flags into a string such as "10011", in the order of the expected
        // column.
        auto bit = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
        QTEST(QString() + bit(o.group) + bit(o.area) + bit(o.manual) + bit(o.index) + bit(o.equal), "offered");
        // Checks the visible caption, choosing area first, then manual, then equal.
        QTEST(o.area ? o.areaCaption : o.manual ? o.manualCaption : o.equalCaption, "caption");
        QTEST(o.info ? o.infoText : QStringLiteral("-"), "info");
        // Central heating disables the manual option of natural gas.
        QCOMPARE(o.manualEnabled, !(kind == 4 && heating == 2));
    }

    // The land-share option comes with the area or equal option, only for a building whose
    // flats carry land shares.
    void landShareOffered()
    {
        ShareRules::Building withShares{2, false, false, true, true, true};
        QCOMPARE(ShareRules::offerFor(4, QStringLiteral("0"), QString(), withShares).landCaption,
                 QStringLiteral("Faturayı Üyelere Arsa Payına Göre Bölüştür."));
        QCOMPARE(ShareRules::offerFor(1, QStringLiteral("7"), QStringLiteral("B Blok"), withShares).landCaption,
                 QStringLiteral("Faturayı B Blok Üyelerine Arsa Payına Göre Bölüştür."));
        // Telephone never gets the land option, even in a building with land shares.
        QVERIFY(!ShareRules::offerFor(3, QStringLiteral("0"), QString(), withShares).land);
        withShares.landShares = false;
        QVERIFY(!ShareRules::offerFor(4, QStringLiteral("0"), QString(), withShares).land);
        QVERIFY(!ShareRules::offerFor(1, QStringLiteral("0"), QString(), withShares).land);
    }

    // Weights written "24" or "24x" (exempt), shares as decimal texts.
    void landShares_data()
    {
        // Amounts are in kuruş. Each flat's share is amount × weight / (sum of the non-exempt
        // weights), rounded to the kuruş on its own. As a result, shares need not add up to the
        // amount.
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("weights");
        QTest::addColumn<QString>("shares");
        // 480000 kuruş is 4800.00. The weights sum to 24+48+408 = 480, so the first flat gets 4800
        // × 24/480 = 240.00.
        QTest::newRow("deed shares") << qint64(480000) << "24 48 408" << "240.00 480.00 4080.00";
        QTest::newRow("rounded each on its own") << qint64(100000) << "1 1 1" << "333.33 333.33 333.33";
        // 10.04 is split over weights 1 and 7, a total of 8: 1.255 rounds to 1.26 and 8.785 rounds
        // to 8.79. Together they come to 10.05, one kuruş over.
        QTest::newRow("half a kuruş rounds up") << qint64(1004) << "1 7" << "1.26 8.79"; // 1.255 and 8.785
        // The exempt 20 leaves the divisor: 1000 × 30/80 = 375.00 and 1000 × 50/80 = 625.00.
        QTest::newRow("exempt flat pays nothing, others share all")
            << qint64(100000) << "20x 30 50" << "0.00 375.00 625.00";
        QTest::newRow("a flat without a share pays nothing") << qint64(9000) << "0 30 60" << "0.00 30.00 60.00";
        // With no paying weight the divisor is 0. The unexempt flat then gets no share at all,
        // while the exempt flat still gets 0.00.
        QTest::newRow("nobody weighs anything") << qint64(9000) << "0 5x" << "empty 0.00";
        // Rounding is symmetric for a refund: -10.00 × 1/3 = -3.333 gives -3.33, and × 2/3 =
        // -6.667 gives -6.67.
        QTest::newRow("a negative amount (a refund)") << qint64(-1000) << "1 2" << "-3.33 -6.67";
    }
    void landShares()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, weights);
        QList<ShareRules::WeightedFlat> flats;
        // Builds a weight from the text with "x" removed, plus an exempt flag for a trailing "x".
        for (const QString &w : weights.split(QLatin1Char(' ')))
            flats.append({QString(w).remove(QLatin1Char('x')).toLongLong(), w.endsWith(QLatin1Char('x'))});
        QStringList shares;
        for (const auto &share : ShareRules::weightedShares(Money::fromKurus(amount), flats))
            shares << shown(share);
        QTEST(shares.join(QLatin1Char(' ')), "shares");
    }

    // The land share's exemptions are the area share's: a building's gas invoice only.
    void landShareExemptions()
    {
        // The AreaFlat fields are m2, blockM2, buildingM2, excludedM2, manager, doorman,
        // managerPaysGas and doormanPaysGas. Here the manager pays no gas, so the flat is exempt
        // on the building's gas invoice.
        ShareRules::AreaFlat manager{80, 0, 0, 0, true, false, false, true};
        QVERIFY(ShareRules::landShareExempt(4, false, manager));
        QVERIFY(!ShareRules::landShareExempt(4, true, manager));  // a block installation
        QVERIFY(!ShareRules::landShareExempt(1, false, manager)); // electricity
        manager.managerPaysGas = true;
        QVERIFY(!ShareRules::landShareExempt(4, false, manager));
        // This flat's doorman pays no gas while the manager does, so it is exempt just like the
        // manager's flat above.
        ShareRules::AreaFlat doorman{80, 0, 0, 0, false, true, true, false};
        QVERIFY(ShareRules::landShareExempt(4, false, doorman));
    }

    // Each installation kind maps to the kind its member debts are posted under; telephone maps to
    // 0.
    void debtKinds()
    {
        QCOMPARE(ShareRules::debtKind(1), 6);
        QCOMPARE(ShareRules::debtKind(2), 7);
        QCOMPARE(ShareRules::debtKind(3), 0);
        QCOMPARE(ShareRules::debtKind(4), 3);
    }

    // Any way of writing zero counts as no amount: empty, "0", "0,00" or "0.00". A single kuruş
    // counts as an amount.
    void amountPresent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("0,00") << "0,00" << false;
        QTest::newRow("0.00") << "0.00" << false;
        QTest::newRow("amount") << "1.000,00" << true;
        QTest::newRow("cents") << "0,01" << true;
    }
    void amountPresent()
    {
        QFETCH(QString, text);
        QTEST(ShareRules::amountPresent(text), "present");
    }

    void area_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<ShareRules::AreaFlat>("flat");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("share");
        // Building of 100 + 120 + 80 m2; the manager lives in the 80 m2 flat.
        const ShareRules::AreaFlat plain{100, 180, 300, 80, false, false, false, true};
        ShareRules::AreaFlat managers = plain;
        managers.m2 = 80;
        managers.manager = true;
        QTest::newRow("over the paying area") << qint64(100000) << plain << false << "454.55"; // 1000 × 100 / 220
        // The manager's flat with managerPaysGas false gets 0.00 instead of a share.
        QTest::newRow("manager exempt") << qint64(100000) << managers << false << "0.00";
        ShareRules::AreaFlat paying = managers;
        paying.managerPaysGas = true;
        paying.excludedM2 = 0;
        QTest::newRow("manager pays") << qint64(100000) << paying << false << "266.67"; // 1000 × 80 / 300
        ShareRules::AreaFlat doorman = plain;
        doorman.doorman = true;
        doorman.excludedM2 = 0;
        // The doorman pays (the eighth field is true), nothing is excluded, and so the share is
        // 1000 × 100/300 = 333.33. Once the doorman stops paying, the flat gets 0.00.
        QTest::newRow("doorman pays") << qint64(100000) << doorman << false << "333.33";
        doorman.doormanPaysGas = false;
        QTest::newRow("doorman exempt") << qint64(100000) << doorman << false << "0.00";
        // A block installation divides by blockM2 (180) and exempts nobody, so even the non-paying
        // manager pays 1000 × 80/180 = 444.44.
        QTest::newRow("block, nobody exempt") << qint64(100000) << managers << true << "444.44"; // 1000 × 80 / 180
        ShareRules::AreaFlat noArea = plain;
        noArea.buildingM2 = 80;
        // 80 m2 minus the 80 m2 excluded leaves a zero divisor, which gives no share instead of a
        // division by zero.
        QTest::newRow("zero divisor") << qint64(100000) << noArea << false << "empty";
        ShareRules::AreaFlat half{1, 0, 8, 0, false, false, true, true};
        QTest::newRow("half a kuruş rounds up") << qint64(1004) << half << false << "1.26"; // 10.04 / 8 = 1.255
    }
    void area()
    {
        QFETCH(qint64, amount);
        QFETCH(ShareRules::AreaFlat, flat);
        QFETCH(bool, block);
        QTEST(shown(ShareRules::areaShare(Money::fromKurus(amount), flat, block)), "share");
    }

    // The sums the area view would give: per block, the building, and the area of the flats
    // whose manager or doorman pays no gas.
    void totals()
    {
        // The ninth field groups flats for the blockM2 sum. Flats 1 and 2 give 100+120 = 220, and
        // flats 3 and 4 give 80+50 = 130. The three totals start at 0 and are filled in place.
        QList<ShareRules::AreaFlat> flats{{100, 0, 0, 0, false, false, false, true, 1},
                                          {120, 0, 0, 0, true, false, false, true, 1},
                                          {80, 0, 0, 0, false, true, false, true, 2},
                                          {50, 0, 0, 0, true, true, false, false, 2}};
        // The building total is 350. The excluded total, 170, is made of the non-paying manager's
        // 120 and the 50 m2 flat whose manager and doorman both pay nothing.
        ShareRules::addTotals(flats);
        QStringList got;
        for (const ShareRules::AreaFlat &f : flats)
            got << QStringLiteral("%1/%2/%3").arg(f.blockM2).arg(f.buildingM2).arg(f.excludedM2);
        // The manager's 120 and the one who is both (counted once); the paying doorman not.
        QCOMPARE(got, (QStringList{QStringLiteral("220/350/170"), QStringLiteral("220/350/170"), QStringLiteral("130/350/170"),
                                   QStringLiteral("130/350/170")}));
    }

    // An equal share is the amount divided by the flat count, rounded, so three shares of 33.33
    // lose a kuruş. A count of 0 gives no share.
    void equalAndIndex()
    {
        // 100,00 over three flats: 33.33 each, the cent not corrected.
        QCOMPARE(shown(ShareRules::equalShare(Money::fromLira(100), 3)), QStringLiteral("33.33"));
        QCOMPARE(shown(ShareRules::equalShare(Money::fromLira(100), 0)), QStringLiteral("empty"));
        // Readings of 100 and 300 on a 200,00 invoice: unit price 0.5, shares 50 and 150.
        const Money amount = Money::fromLira(200);
        // The unit price is kept in millionths: 200 / 400 = 0.5, printed with six decimals. With
        // zero consumption there is no price at all.
        QCOMPARE(ShareRules::microsText(*ShareRules::unitPriceMicros(amount, 400)), QStringLiteral("0.500000"));
        QCOMPARE(shown(ShareRules::proportion(amount, 100, 400)), QStringLiteral("50.00"));
        QCOMPARE(shown(ShareRules::proportion(amount, 300, 400)), QStringLiteral("150.00"));
        QVERIFY(!ShareRules::unitPriceMicros(amount, 0));
        QCOMPARE(ShareRules::microsText(*ShareRules::unitPriceMicros(Money::fromLira(100), 3)), QStringLiteral("33.333333"));
        // A large amount over a large area stays exact.
        QCOMPARE(shown(ShareRules::proportion(Money::fromKurus(999999999999), 99999, 100000)), QStringLiteral("9999899999.99"));
    }

    // The line under a preview: a rounding kuruş shows as a difference before saving.
    void previewLines_data()
    {
        // Amounts are in kuruş, and lines use dot thousands and comma decimals. "Fark", the
        // difference, appears only when the shares differ from the invoice, and equals shares
        // minus invoice.
        QTest::addColumn<qint64>("shares");
        QTest::addColumn<qint64>("invoice");
        QTest::addColumn<qint64>("consumption"); // -1: an area or equal preview
        QTest::addColumn<QString>("line");
        QTest::newRow("equal, a kuruş over") << qint64(654322) << qint64(654321) << qint64(-1)
                                             << "Toplam: 6.543,22 TL     Fatura Tutarı: 6.543,21 TL     Fark: 0,01 TL";
        QTest::newRow("area, a kuruş short") << qint64(99999) << qint64(100000) << qint64(-1)
                                             << "Toplam: 999,99 TL     Fatura Tutarı: 1.000,00 TL     Fark: -0,01 TL";
        QTest::newRow("even") << qint64(20000) << qint64(20000) << qint64(-1) << "Toplam: 200,00 TL     Fatura Tutarı: 200,00 TL";
        QTest::newRow("readings") << qint64(20000) << qint64(20000) << qint64(400)
                                  << "Toplam Tüketim: 400     Birim Fiyat: 0,500000 TL     Toplam: 200,00 TL     Fatura Tutarı: 200,00 TL";
        // 12345.67 / 3 = 4115.223333 per unit, printed with six decimals.
        QTest::newRow("readings, large") << qint64(1234567) << qint64(1234567) << qint64(3)
                                         << "Toplam Tüketim: 3     Birim Fiyat: 4.115,223333 TL     Toplam: 12.345,67 TL     Fatura Tutarı: 12.345,67 TL";
        // A consumption of 0 has no unit price, which shows as "-". The whole invoice then appears
        // as a difference of -200,00.
        QTest::newRow("readings missing") << qint64(0) << qint64(20000) << qint64(0)
                                          << "Toplam Tüketim: 0     Birim Fiyat: -     Toplam: 0,00 TL     Fatura Tutarı: 200,00 TL     Fark: -200,00 TL";
    }
    void previewLines()
    {
        QFETCH(qint64, shares);
        QFETCH(qint64, invoice);
        QFETCH(qint64, consumption);
        const Money s = Money::fromKurus(shares), i = Money::fromKurus(invoice);
        QTEST(consumption < 0 ? ShareRules::totalsLine(s, i)
                              : ShareRules::readingsLine(consumption, ShareRules::unitPriceMicros(i, consumption), s, i),
              "line");
    }

    // A final reading equal to the first is accepted. A last reading of "0" counts as empty even
    // when the first is also 0. A last reading below the first is refused.
    void readings_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << "100" << "250" << int(ShareRules::Reading::Ok);
        QTest::newRow("equal") << "100" << "100" << int(ShareRules::Reading::Ok);
        QTest::newRow("first empty") << "" << "100" << int(ShareRules::Reading::FirstEmpty);
        QTest::newRow("last empty") << "100" << "" << int(ShareRules::Reading::LastEmpty);
        QTest::newRow("last zero") << "0" << "0" << int(ShareRules::Reading::LastEmpty);
        QTest::newRow("below") << "100" << "99" << int(ShareRules::Reading::LastBelowFirst);
    }
    void readings()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QTEST(int(ShareRules::checkReading(first, last)), "result");
    }

    // The plan an invoice's sharing posts, from what the screen showed: one debt per flat in
    // the order shown, an empty share posted as 0, the reading option shared afresh with the
    // invoice's amount, the typed amounts as typed; the posting's words from the invoice.
    void plan_data()
    {
        // The area, equal and land methods all post the preview's amounts, with the empty middle
        // share posted as 0.00.
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("debts"); // "member/flat=amount" per flat
        const auto m = [](SharePlan::Method x) { return int(x); };
        QTest::newRow("none") << m(SharePlan::Method::None) << "";
        QTest::newRow("by area, an empty share is 0") << m(SharePlan::Method::Area) << "11/1=600.50 0/2=0.00 13/3=399.50";
        QTest::newRow("equal") << m(SharePlan::Method::Equal) << "11/1=600.50 0/2=0.00 13/3=399.50";
        QTest::newRow("by land share") << m(SharePlan::Method::Land) << "11/1=600.50 0/2=0.00 13/3=399.50";
        // 1.000,00 over 30 + 0 + 15 units: 666,67 and 333,33.
        QTest::newRow("by readings") << m(SharePlan::Method::Index) << "11/1=666.67 0/2=0.00 13/3=333.33";
        // Typed amounts are posted as typed: 10 + 20 + 970, however they compare with the invoice.
        QTest::newRow("typed") << m(SharePlan::Method::Manual) << "11/1=10.00 0/2=20.00 13/3=970.00";
    }
    void plan()
    {
        QFETCH(int, method);
        QFETCH(QString, debts);
        // The fourth and fifth fields are what the debt carries as member id and flat id. The
        // second flat has no resident and member id 0.
        const QList<ShareStore::Member> flats{{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Ali"), 11, 1},
                                              {QStringLiteral("A"), QStringLiteral("2"), QString(), 0, 2},
                                              {QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Can"), 13, 3}};
        SharePlan::Shown shown;
        shown.preview = {{flats[0], Money::fromKurus(60050)}, {flats[1], std::nullopt}, {flats[2], Money::fromKurus(39950)}};
        // Each reading row has a flat, a first reading and a last reading, then two empty fields.
        // For the Index method the plan fills these fields in its copy.
        shown.readings = {{flats[0], 100, 130, {}, {}}, {flats[1], 50, 50, {}, {}}, {flats[2], 7, 22, {}, {}}};
        shown.typed = {{flats[0], Money::fromKurus(1000)}, {flats[1], Money::fromKurus(2000)}, {flats[2], Money::fromKurus(97000)}};
        // The invoice's first field goes through debtKind to give the posting's kind. It also
        // carries the serial, date, due date and 1000.00 in kuruş.
        const SharePlan::Invoice invoice{6, QStringLiteral("EL-2026/12"), QDate(2026, 12, 3), QDate(2026, 12, 20),
                                         Money::fromKurus(100000)};
        // The last two arguments become the posting's building id (42) and user id (7).
        const SharePlan::Plan plan = SharePlan::make(SharePlan::Method(method), invoice, shown, 42, 7);
        QStringList got;
        for (const ShareStore::Debt &d : plan.debts)
            got << QStringLiteral("%1/%2=%3").arg(d.memberId).arg(d.flatId).arg(d.amount.toDecimalText());
        QCOMPARE(got.join(u' '), debts);
        // With the None method there are no debts, so the posting is not checked.
        if (SharePlan::Method(method) == SharePlan::Method::None)
            return;
        QCOMPARE(plan.posting.apartId, 42);
        QCOMPARE(plan.posting.userId, 7);
        QCOMPARE(plan.posting.debtKind, ShareRules::debtKind(6));
        QCOMPARE(plan.posting.description, QStringLiteral("Fatura No: EL-2026/12"));
        QCOMPARE(plan.posting.date, QDate(2026, 12, 3));
        QCOMPARE(plan.posting.due, QDate(2026, 12, 20));
        QVERIFY(!plan.posting.period.isEmpty());
        // The reading option keeps its rows with unit price and share, for the check and the archive.
        QCOMPARE(plan.readings.size(), SharePlan::Method(method) == SharePlan::Method::Index ? 3 : 0);
        QCOMPARE(plan.typed.size(), SharePlan::Method(method) == SharePlan::Method::Manual ? 3 : 0);
        if (!plan.readings.isEmpty())
            QCOMPARE(plan.readings[0].share, std::optional<Money>(Money::fromKurus(66667)));
    }
};

// Runs without any application object, since the share rules need no event loop.
QTEST_APPLESS_MAIN(TestShareRules)
#include "tst_sharerules.moc"
