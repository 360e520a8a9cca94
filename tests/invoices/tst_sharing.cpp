// Sharing an invoice over the flats on the invoice screen, against a real database: the
// options offered, the previews, the reading and typed-amount pages, and what a save posts.
#include "FaturaScreen.h"

#include "db/SqlQuery.h"
#include "ledger/ChargeRules.h"
#include "support/FailingTrigger.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

const QString kYes = QStringLiteral("Evet");
const QDate today = QDate::currentDate();

// The building's member debts in movement order: "flat door|amount|kind|invoice|description|period|due".
QStringList debts(Fixture &f, int b)
{
    SqlQuery q(f.handle(), QStringLiteral("SELECT D.T_KAPINO, H.T_TUTAR, H.T_TUR, H.T_TUR_DETAY, H.T_TUR_DETAY_SIRA, H.T_ACIKLAMA,"
                                          " H.T_DONEM, H.T_SK_TARIH, H.T_UYEID = NVL(D.T_OTURAN_UYEID, 0)"
                                          " FROM A_UYE_HAREKET H JOIN A_TANIM_DAIRE D ON D.T_APARTID = H.T_APARTID AND D.T_SIRA = H.T_DAIREID"
                                          " WHERE H.T_APARTID = :B ORDER BY H.T_HAREKETID"));
    q.bind(QStringLiteral("B"), b).exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 9; ++i)
            cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

int count(Fixture &f, const QString &table, int b)
{
    return f.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE T_APARTID = :B").arg(table), QStringLiteral("B"), b).toInt();
}

struct Sharing : Screen {
    using Screen::Screen;
    QCheckBox *box(const char *name) { return get<QCheckBox>(name); }
    void tick(const char *name) { QTest::mouseClick(box(name), Qt::LeftButton, {}, QPoint(6, box(name)->height() / 2)); }
    QTabWidget *pages() { return get<QTabWidget>("Page"); }
    bool tabShown(const char *name) { return pages()->isTabVisible(pages()->indexOf(get(name))); }
    QStringList preview(const char *grid) { return gridRows(get<QTableView>(grid)); }
    void enter(const char *name, const QString &digits)
    {
        QLineEdit *e = edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, digits);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QString period() const { return ChargeRules::periodText(today); }
    // The part every posted gas debt of the newest invoice shares: kind 3 under the invoice,
    // its serial, the period and the members' due date.
    QString gasDebtTail(ScreenHarness &h, const QString &serial)
    {
        const int invoice = h.f.value(QStringLiteral("SELECT MAX(T_ID) FROM A_FATURA")).toInt();
        return QStringLiteral("|0|3|%1|Fatura No: %2|%3|%4|1")
            .arg(invoice)
            .arg(serial, period(), today.addDays(h.session.pelkoranBilgi.APART_SONODEME_GUN).toString(Qt::ISODate));
    }
};

} // namespace

class TestSharing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

    // Three flats of 100, 120 and 80 m2 in block A: a tenant, the manager and the doorman.
    struct Building {
        int id = 0;
        int block = 0;
        QList<int> flats;
    };
    Building threeFlats(ScreenHarness &h, const Fixture::BuildingOptions &options)
    {
        Building b;
        b.id = h.signIn(h.f.building(options));
        b.block = h.f.block(b.id, QStringLiteral("A"));
        const int sizes[] = {100, 120, 80};
        for (int i = 0; i < 3; ++i) {
            Fixture::FlatOptions o;
            o.m2 = sizes[i];
            b.flats << h.f.flat(b.id, b.block, QString::number(i + 1), o);
        }
        h.f.resident(b.id, b.flats[0], QStringLiteral("Ayşe Kiracı"));
        Fixture::ResidentOptions manager;
        manager.manager = true;
        h.f.resident(b.id, b.flats[1], QStringLiteral("Mehmet Yönetici"), manager);
        Fixture::ResidentOptions doorman;
        doorman.doorman = true;
        h.f.resident(b.id, b.flats[2], QStringLiteral("Ali Kapıcı"), doorman);
        return b;
    }

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    // Central heating, the manager pays no gas, the doorman does: the manager's flat gets 0,
    // the others share over 180 m2; one debt per flat, kind 3, pointing at the invoice.
    void areaSharesWithTheManagerExempt()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        options.heatingType = 2;
        options.managerPaysGas = false;
        options.doormanPaysGas = true;
        const Building b = threeFlats(h, options);
        h.f.installation(b.id, QStringLiteral("G1"), 4, 0);
        const int movementsBefore = h.f.value(QStringLiteral("SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                                              QStringLiteral("B"), b.id).toInt();
        Sharing s(h);
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("G1"));
        QVERIFY(s.box("CheckFaturayiBolustur")->isVisible());
        QVERIFY(!s.box("CheckManuelBorcGir")->isVisible());
        QCOMPARE(s.box("CheckFaturayiBolustur")->text(), QStringLiteral("Faturayı üyelere M2 olarak bölüştür. (Merkezi)"));
        QCOMPARE(s.get<QLabel>("LLPG")->text(),
                 QStringLiteral("Yönetici Doğalgaz Ödemesi Yapmıyor. Payına düşen tutarı üyelere bölüştürülecektir."));

        // Without an amount the option does not stay ticked.
        s.tick("CheckFaturayiBolustur");
        QVERIFY(!s.box("CheckFaturayiBolustur")->isChecked());
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Öncelikle Fatura Tutarını giriniz."));
        QCOMPARE(QApplication::focusWidget(), s.get("EY_Tutar"));

        s.fill(QStringLiteral("DG-7"), QStringLiteral("1000"));
        s.tick("CheckFaturayiBolustur");
        QVERIFY(s.tabShown("TabSimulasyon"));
        QVERIFY(!s.tabShown("TabIskan"));
        QCOMPARE(s.preview("DBSimulasyon"), (QStringList{QStringLiteral("A|1|Ayşe Kiracı|555,56"),
                                                         QStringLiteral("A|2|Mehmet Yönetici|0,00"),
                                                         QStringLiteral("A|3|Ali Kapıcı|444,44")}));
        h.ui.answerYes();
        s.click("BtnYeniFaturaKaydet");
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Tutarı bölüştür."));
        const QString tail = s.gasDebtTail(h, QStringLiteral("DG-7"));
        QCOMPARE(debts(h.f, b.id), (QStringList{QStringLiteral("1|555.56") + tail, QStringLiteral("2|0.00") + tail,
                                                 QStringLiteral("3|444.44") + tail}));
        // Consecutive ids from the building's counter, which ends at the last one.
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT(MIN(T_HAREKETID), '-', MAX(T_HAREKETID)) FROM A_UYE_HAREKET WHERE T_APARTID = :B"),
                           QStringLiteral("B"), b.id).toString(),
                 QStringLiteral("%1-%2").arg(movementsBefore + 1).arg(movementsBefore + 3));
        QCOMPARE(h.f.value(QStringLiteral("SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = :B"), QStringLiteral("B"), b.id).toInt(),
                 movementsBefore + 3);
        // The options are unticked and the list says the invoice was shared.
        QVERIFY(!s.box("CheckFaturayiBolustur")->isChecked());
        QVERIFY(!s.tabShown("TabSimulasyon"));
        QVERIFY(gridRows(s.recent()).first().endsWith(QStringLiteral("|") + kYes));
    }

    // By land share, the fifth way: offered once flats carry land shares, the manager who pays
    // no gas exempt as in the area share, the others over their shares 30 and 90 (of 240 with
    // the manager's 120), reached and ticked from the keyboard.
    void landSharesWithTheManagerExempt()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        options.heatingType = 2;
        options.managerPaysGas = false;
        options.doormanPaysGas = true;
        const Building b = threeFlats(h, options);
        h.f.installation(b.id, QStringLiteral("G1"), 4, 0);
        {
            Sharing before(h);
            before.click("BtnDogalgaz");
            before.pick(QStringLiteral("G1"));
            // Without land shares the building works as before.
            QVERIFY(!before.box("CheckArsaPayiBolustur")->isVisible());
        }
        const int shares[] = {30, 120, 90};
        for (int i = 0; i < 3; ++i)
            SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_TANIM_DAIRE SET T_ARSA_PAYI = :P WHERE T_APARTID = :B AND T_SIRA = :D"))
                .bind(QStringLiteral("P"), shares[i])
                .bind(QStringLiteral("B"), b.id)
                .bind(QStringLiteral("D"), b.flats[i])
                .exec();
        Sharing s(h);
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("G1"));
        QVERIFY(s.box("CheckArsaPayiBolustur")->isVisible());
        QCOMPARE(s.box("CheckArsaPayiBolustur")->text(), QStringLiteral("Faturayı Üyelere Arsa Payına Göre Bölüştür."));
        s.fill(QStringLiteral("DG-8"), QStringLiteral("1000"));
        // Tab from the consumption field reaches the options in order.
        s.get("EY_Tuketim")->setFocus();
        QTest::keyClick(s.get("EY_Tuketim"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.box("CheckFaturayiBolustur")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.box("CheckArsaPayiBolustur")));
        QTest::keyClick(s.box("CheckArsaPayiBolustur"), Qt::Key_Space);
        QVERIFY(s.box("CheckArsaPayiBolustur")->isChecked());
        // 1000 × 30/120 and × 90/120.
        QCOMPARE(s.preview("DBSimulasyon"), (QStringList{QStringLiteral("A|1|Ayşe Kiracı|250,00"),
                                                         QStringLiteral("A|2|Mehmet Yönetici|0,00"),
                                                         QStringLiteral("A|3|Ali Kapıcı|750,00")}));
        h.ui.answerYes();
        s.click("BtnYeniFaturaKaydet");
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Arsa Payına Göre Borçlandırma."));
        const QString tail = s.gasDebtTail(h, QStringLiteral("DG-8"));
        QCOMPARE(debts(h.f, b.id), (QStringList{QStringLiteral("1|250.00") + tail, QStringLiteral("2|0.00") + tail,
                                                 QStringLiteral("3|750.00") + tail}));
        QVERIFY(!s.box("CheckArsaPayiBolustur")->isChecked());
    }

    // A block's installation is shared over the block's area only, with nobody exempt; the
    // equal option over the block's flats.
    void blockInstallations()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        options.heatingType = 2;
        options.managerPaysGas = false;
        options.doormanPaysGas = false;
        const Building b = threeFlats(h, options);
        const int other = h.f.block(b.id, QStringLiteral("B"));
        h.f.flat(b.id, other, QStringLiteral("9"));
        h.f.installation(b.id, QStringLiteral("GB"), 4, b.block);
        h.f.installation(b.id, QStringLiteral("EB"), 1, b.block);
        Sharing s(h);
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("GB"));
        QCOMPARE(s.box("CheckFaturayiBolustur")->text(), QStringLiteral("Faturayı A Blok üyelerine M2 olarak bölüştür.  (Merkezi)"));
        QVERIFY(!s.get("GBilgilendirme")->isVisible());
        s.fill(QStringLiteral("X"), QStringLiteral("1000"));
        s.tick("CheckFaturayiBolustur");
        QCOMPARE(s.preview("DBSimulasyon"), (QStringList{QStringLiteral("A|1|Ayşe Kiracı|333,33"),
                                                         QStringLiteral("A|2|Mehmet Yönetici|400,00"),
                                                         QStringLiteral("A|3|Ali Kapıcı|266,67")}));

        s.click("BtnElektirik");
        s.pick(QStringLiteral("EB"));
        QVERIFY(s.box("CheckEsitBolustur")->isVisible());
        QCOMPARE(s.box("CheckEsitBolustur")->text(),
                 QStringLiteral("Faturayı A Blok Üyelerine Eşit Bölüştür.(Asansör,ortak kullanım, ışıklandırma vb.)"));
        // At the screen's opening size the longest caption and the information text show whole.
        QCheckBox *equal = s.box("CheckEsitBolustur");
        QTRY_VERIFY2(equal->width() >= equal->sizeHint().width(), qPrintable(QString::number(equal->width())));
        QLabel *info = s.get<QLabel>("LLPG");
        QVERIFY(info->heightForWidth(info->width()) <= info->height());
        QVERIFY2(info->width() >= 230, qPrintable(QString::number(info->width())));
        s.fill(QStringLiteral("E-1"), QStringLiteral("100"));
        s.tick("CheckEsitBolustur");
        QCOMPARE(s.preview("DBSimulasyon"), (QStringList{QStringLiteral("A|1|Ayşe Kiracı|33,33"),
                                                         QStringLiteral("A|2|Mehmet Yönetici|33,33"),
                                                         QStringLiteral("A|3|Ali Kapıcı|33,33")}));
        // The kuruş the equal split loses shows before saving.
        QCOMPARE(s.get<QLabel>("LSimulasyonToplam")->text(),
                 QStringLiteral("Toplam: 99,99 TL     Fatura Tutarı: 100,00 TL     Fark: -0,01 TL"));
        h.ui.answerYes();
        s.click("BtnYeniFaturaKaydet");
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Eşit Borçlandırma."));
        const QStringList posted = debts(h.f, b.id);
        QCOMPARE(posted.size(), 3);
        for (const QString &row : posted)
            QVERIFY2(row.section(QLatin1Char('|'), 1, 3) == QStringLiteral("33.33|0|6"), qPrintable(row));
    }

    // Readings of 100 and 300 on a 200,00 electricity invoice: unit price 0.5, shares 50 and
    // 150; the calculation waits for every reading; a reading below the first is refused.
    void sharingByReadings()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.session.pelkoranBilgi.APART_ISKAN_ELEKTRIK = 0;
        const int block = h.f.block(b, QStringLiteral("A"));
        const int f1 = h.f.flat(b, block, QStringLiteral("1"));
        const int f2 = h.f.flat(b, block, QStringLiteral("2"));
        const int r1 = h.f.resident(b, f1, QStringLiteral("Birinci"));
        h.f.resident(b, f2, QStringLiteral("İkinci"));
        h.f.installation(b, QStringLiteral("E1"), 1, 0);
        // The first flat's last archived reading starts its new one.
        const int old = h.f.invoice(b, QStringLiteral("E1"), 1, Money::fromLira(10), today.addDays(-40), today.addDays(-30));
        h.f.reading(old, b, f1, r1, 0, 1000);
        Sharing s(h);
        s.click("BtnElektirik");
        s.pick(QStringLiteral("E1"));
        QVERIFY(s.box("CheckIskanBolustur")->isVisible());
        QVERIFY(s.box("CheckEsitBolustur")->isVisible());
        s.fill(QStringLiteral("EL-5"), QStringLiteral("200"));
        s.tick("CheckIskanBolustur");
        QVERIFY(s.tabShown("TabIskan"));
        QVERIFY(!s.get("BtnYeniFaturaKaydet")->isEnabled());
        QVERIFY(!s.get("BtnIskanHesapla")->isEnabled());
        QCOMPARE(s.preview("DBGridIskan"), (QStringList{QStringLiteral("A|1|Birinci|1000||0|0,00"),
                                                        QStringLiteral("A|2|İkinci|0||0|0,00")}));
        QCOMPARE(s.get<QLabel>("IL_BlokDaireNo")->text(), QStringLiteral("Blok: A  K.No: 1"));
        QCOMPARE(s.edit("I_IlkEndeks")->text(), QStringLiteral("1000"));

        // Below the first index: refused and cleared, nothing stored.
        s.enter("I_SonEndeks", QStringLiteral("999"));
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Endeks Bilgisinde Tutarsızlık"));
        QCOMPARE(s.edit("I_SonEndeks")->text(), QString());
        s.enter("I_SonEndeks", QStringLiteral("1100"));
        // One flat still has no reading: no calculation yet.
        QVERIFY(!s.get("BtnIskanHesapla")->isEnabled());
        QCOMPARE(s.get<QLabel>("IL_AdiSoyadi")->text(), QStringLiteral("İkinci"));
        s.enter("I_SonEndeks", QStringLiteral("300"));
        // The last reading computes the shares at once.
        QVERIFY(s.get("BtnIskanHesapla")->isEnabled());
        QVERIFY(s.get("BtnYeniFaturaKaydet")->isEnabled());
        QCOMPARE(s.preview("DBGridIskan"), (QStringList{QStringLiteral("A|1|Birinci|1000|1100|100|50,00"),
                                                        QStringLiteral("A|2|İkinci|0|300|300|150,00")}));
        QCOMPARE(s.get<QLabel>("LIskanToplam")->text(),
                 QStringLiteral("Toplam Tüketim: 400     Birim Fiyat: 0,500000 TL     Toplam: 200,00 TL     Fatura Tutarı: 200,00 TL"));
        // A reading equal to the first is accepted (no consumption) and recomputes.
        s.enter("I_SonEndeks", QStringLiteral("1000"));
        QCOMPARE(s.preview("DBGridIskan").first(), QStringLiteral("A|1|Birinci|1000|1000|0|0,00"));
        QCOMPARE(s.preview("DBGridIskan").last(), QStringLiteral("A|2|İkinci|0|300|300|200,00"));
        // Back to the first flat by a click in the list.
        QTableView *grid = s.get<QTableView>("DBGridIskan");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
        QCOMPARE(s.edit("I_IlkEndeks")->text(), QStringLiteral("1000"));
        s.enter("I_SonEndeks", QStringLiteral("1100"));

        h.ui.answerYes();
        s.click("BtnYeniFaturaKaydet");
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Endeks Bazlı Manuel Borçlandırma."));
        const int invoice = h.f.value(QStringLiteral("SELECT MAX(T_ID) FROM A_FATURA")).toInt();
        QCOMPARE(h.f.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', T_ILK_ENDEKS, T_SON_ENDEKS, T_HESAPLANAN_ENDEKS,"
                                          " T_HESAPLANAN_BIRIMF, T_HESAPLANAN_GTOPLAM) ORDER BY T_DAIREID)"
                                          " FROM A_FATURA_ISKAN WHERE T_ID = :F"),
                           QStringLiteral("F"), invoice).toString(),
                 QStringLiteral("1000/1100/100/0.500000/50.00,0/300/300/0.500000/150.00"));
        const QStringList posted = debts(h.f, b);
        QCOMPARE(posted.size(), 2);
        QVERIFY(posted[0].startsWith(QStringLiteral("1|50.00|0|6|%1|Fatura No: EL-5").arg(invoice)));
        QVERIFY(posted[1].startsWith(QStringLiteral("2|150.00|0|6|%1|").arg(invoice)));
        // The scratch rows stay; ticking again starts from the readings just archived.
        QCOMPARE(count(h.f, QStringLiteral("A_FATURA_ISKAN_TMP"), b), 2);
        s.fill(QStringLiteral("EL-6"), QStringLiteral("10"));
        s.tick("CheckIskanBolustur");
        QCOMPARE(s.preview("DBGridIskan"), (QStringList{QStringLiteral("A|1|Birinci|1100||0|0,00"),
                                                        QStringLiteral("A|2|İkinci|300||0|0,00")}));
    }

    // Heat-cost allocators: the save button shows only once every flat has an amount; a 0
    // leaves the amount as it was; the amounts need not add up to the invoice.
    void typedAmounts()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        options.heatingType = 1;
        const Building b = threeFlats(h, options);
        h.f.installation(b.id, QStringLiteral("G2"), 4, 0);
        Sharing s(h);
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("G2"));
        QVERIFY(!s.box("CheckFaturayiBolustur")->isVisible());
        QCOMPARE(s.box("CheckManuelBorcGir")->text(), QStringLiteral("Üyelere Manuel Borçlandırma Gir (Isı Pay Ölçer)"));
        s.fill(QStringLiteral("PO-1"), QStringLiteral("500"));
        s.tick("CheckManuelBorcGir");
        QVERIFY(s.tabShown("TabPayOlcer"));
        QVERIFY(s.get("BtnYeniFaturaKaydet")->isHidden());
        QCOMPARE(s.get<QLabel>("M_Uyari")->text(), QStringLiteral("Tutarı girilmemiş 3 adet üye vardır."));
        QCOMPARE(s.get<QLabel>("M_GENELTOPLAM")->text(), QString());

        s.enter("M_Tutar", QStringLiteral("100"));
        s.enter("M_Tutar", QStringLiteral("250,5"));
        QCOMPARE(s.get<QLabel>("M_Uyari")->text(), QStringLiteral("Tutarı girilmemiş 1 adet üye vardır."));
        QCOMPARE(s.get<QLabel>("M_GENELTOPLAM")->text(), QStringLiteral("Genel Toplam: 350,50 TL"));
        // Zero on the third flat changes nothing; the editor goes round to the first.
        s.enter("M_Tutar", QStringLiteral("0"));
        QCOMPARE(s.get<QLabel>("M_Blok")->text(), QStringLiteral("Blok: A  K.No: 1"));
        QVERIFY(s.get("BtnYeniFaturaKaydet")->isHidden());
        // Zero over an entered amount leaves it.
        s.enter("M_Tutar", QStringLiteral("0"));
        s.enter("M_Tutar", QStringLiteral("0"));
        s.enter("M_Tutar", QStringLiteral("10"));
        QCOMPARE(s.preview("DBOrnek"), (QStringList{QStringLiteral("A|1|Ayşe Kiracı|100,00"),
                                                    QStringLiteral("A|2|Mehmet Yönetici|250,50"),
                                                    QStringLiteral("A|3|Ali Kapıcı|10,00")}));
        QVERIFY(!s.get("BtnYeniFaturaKaydet")->isHidden());
        QVERIFY(s.get<QLabel>("M_Uyari")->text().startsWith(QStringLiteral("Tüm Üyelere Borçlandırma girdiniz.")));

        h.ui.answerYes();
        s.click("BtnYeniFaturaKaydet");
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Manuel bölüştür."));
        const QStringList posted = debts(h.f, b.id);
        QCOMPARE(posted.size(), 3);
        QVERIFY(posted[0].startsWith(QStringLiteral("1|100.00|0|3|")));
        QVERIFY(posted[1].startsWith(QStringLiteral("2|250.50|0|3|")));
        QVERIFY(posted[2].startsWith(QStringLiteral("3|10.00|0|3|")));
    }

    // A changed amount unticks every option and closes the preview.
    void amountChangeUnticks()
    {
        ScreenHarness h(*t);
        const Building b = threeFlats(h, {});
        h.f.installation(b.id, QStringLiteral("E3"), 1, 0);
        Sharing s(h);
        s.click("BtnElektirik");
        s.pick(QStringLiteral("E3"));
        s.fill(QStringLiteral("A"), QStringLiteral("90"));
        s.tick("CheckEsitBolustur");
        QVERIFY(s.tabShown("TabSimulasyon"));
        s.amount(QStringLiteral("91"));
        QVERIFY(!s.box("CheckEsitBolustur")->isChecked());
        QVERIFY(s.preview("DBSimulasyon").isEmpty());
        // Saved now, the invoice posts nothing.
        s.click("BtnYeniFaturaKaydet");
        QVERIFY(h.ui.questions().isEmpty());
        QCOMPARE(count(h.f, QStringLiteral("A_FATURA"), b.id), 1);
        QCOMPARE(count(h.f, QStringLiteral("A_UYE_HAREKET"), b.id), 0);
    }

    // A "No", a failing debt insert or scratch rows changed by someone else: neither the
    // invoice nor any debt is written, and the counter stays.
    void nothingHalfWritten()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        options.heatingType = 1;
        const Building b = threeFlats(h, options);
        h.f.installation(b.id, QStringLiteral("G3"), 4, 0);
        const QString counter = QStringLiteral("SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = :B");
        const int before = h.f.value(counter, QStringLiteral("B"), b.id).toInt();
        Sharing s(h);
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("G3"));
        s.fill(QStringLiteral("N"), QStringLiteral("30"));
        s.tick("CheckManuelBorcGir");
        for (int i = 0; i < 3; ++i)
            s.enter("M_Tutar", QStringLiteral("10"));

        h.ui.answerNo();
        s.click("BtnYeniFaturaKaydet");
        QCOMPARE(count(h.f, QStringLiteral("A_FATURA"), b.id), 0);

        {
            FailingTrigger fail(*t, QStringLiteral("BEFORE INSERT"), QStringLiteral("A_UYE_HAREKET"));
            h.ui.answerYes();
            s.click("BtnYeniFaturaKaydet");
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata"));
            QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("islem engellendi")));
        }
        QCOMPARE(count(h.f, QStringLiteral("A_FATURA"), b.id), 0);
        QCOMPARE(count(h.f, QStringLiteral("A_UYE_HAREKET"), b.id), 0);
        QCOMPARE(h.f.value(counter, QStringLiteral("B"), b.id).toInt(), before);

        // Another manager's amount for the same building lands in the scratch rows.
        SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_UYE_HAREKET_TEMP SET T_TUTAR = 99 WHERE T_APARTID = :B AND T_DAIREID = :D"))
            .bind(QStringLiteral("B"), b.id)
            .bind(QStringLiteral("D"), b.flats[1])
            .exec();
        h.ui.answerYes();
        s.click("BtnYeniFaturaKaydet");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Paylaştırma Değişmiş"));
        QCOMPARE(count(h.f, QStringLiteral("A_FATURA"), b.id), 0);
        QCOMPARE(count(h.f, QStringLiteral("A_UYE_HAREKET"), b.id), 0);
        QVERIFY(!s.box("CheckManuelBorcGir")->isChecked());
    }
};

QTEST_MAIN(TestSharing)
#include "tst_sharing.moc"
