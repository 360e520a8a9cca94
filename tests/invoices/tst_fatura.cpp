// The invoice screen driven as a manager drives it, against a real database: the
// installations offered, the recent invoices, what a save stores, every refusal, and the
// deletion of a recent invoice through the confirmation screen.
#include "FaturaScreen.h"

#include "db/SqlQuery.h"
#include "definitions/FrmTesisat.h"
#include "invoices/FrmFatura.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// Read once when the binary starts; every expected date below is this value shifted with addDays.
const QDate today = QDate::currentDate();

// One invoice row as "installation/kind/serial/date/due/amount/first/last/used/paid/manager/doorman/user".
QString storedInvoice(Fixture &f, int id)
{
    // The first field is the building id, and fifteen columns follow in this order. A serial that
    // itself contains '/' adds a separator inside its value, as "ÇK-2026/77" does in
    // savingAnInvoice. CONCAT_WS skips NULL columns, so a NULL would shift the later fields
    // instead of leaving an empty one.
    return f.value(QStringLiteral("SELECT CONCAT_WS('/', T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_NO, T_FATURA_TAR,"
                                  " T_FATURA_STAR, T_FATURA_TUTAR, T_FATURA_ILKENDEKS, T_FATURA_SONENDEKS, T_FATURA_TUKETIM,"
                                  " T_ODENDIMI, T_ODENDIMI_HAREKETID, T_YONETICI, T_KAPICI, T_CREATE_USERID)"
                                  " FROM A_FATURA WHERE T_ID = :ID"),
                   QStringLiteral("ID"), id)
        .toString();
}

// Counts only one building's rows, so invoices left in the shared database by other slots do not
// change the result.
int invoiceCount(Fixture &f, int b)
{
    return f.value(QStringLiteral("SELECT COUNT(*) FROM A_FATURA WHERE T_APARTID = :B"), QStringLiteral("B"), b).toInt();
}

int lastInvoiceId(Fixture &f)
{
    // Taken straight after a save in the same slot, so it names the row that save inserted as long
    // as ids grow.
    return f.value(QStringLiteral("SELECT MAX(T_ID) FROM A_FATURA")).toInt();
}

// yyyy-MM-dd, the form the date columns take inside the CONCAT_WS text.
QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

} // namespace

// Every slot makes its own harness and signs into a fresh building, while all slots share one
// database.
class TestFatura : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    // The database lives from the first slot to the last and is released in cleanupTestCase.
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void startsEmpty()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        // Set before the screen is built, because the member due date is derived from it on
        // construction. The invoice due date stays at twelve days whatever this value is.
        h.session.pelkoranBilgi.APART_SONODEME_GUN = 20;
        Screen s(h);
        QCOMPARE(s.w.windowTitle(), QStringLiteral("Fatura Giriş Ekranı"));
        // Room for the sharing captions; never smaller than its first size, and it still fits
        // a 1280x720 screen with the frame and a panel (ScreenFit's room there is 1264x640).
        QCOMPARE(s.w.minimumSize(), QSize(996, 511));
        // The width must be strictly above the minimum, so the screen grows past 996 but stays
        // within the room ScreenFit leaves.
        QVERIFY(s.w.width() > 996 && s.w.width() <= 1264 && s.w.height() <= 640);
        // No kind is chosen yet, so no installation is listed.
        QCOMPARE(s.installations()->model()->rowCount(), 0);
        QCOMPARE(s.date("DateFatura")->date(), today);
        QCOMPARE(s.date("DateSonOdeme")->date(), today.addDays(12));
        QCOMPARE(s.date("DateUyeSonOdeme")->date(), today.addDays(20));
        QVERIFY(!s.get("GUyelerePaylastir")->isVisible());
        QVERIFY(!s.get("GBilgilendirme")->isVisible());
        QVERIFY(!s.get("BtnYeniFaturaKaydetTelefon")->isVisible());
        QCOMPARE(s.get<QLabel>("Label6")->text(),
                 QStringLiteral("Fatura bilgilerini girdikten sonra, Üyelere borç ekler. Faturanın ödemesini yaptıysanız \"Gider\" "
                                "Ekranına gideri yansıtın."));
        // Nothing can be saved before a kind is chosen.
        s.click("BtnYeniFaturaKaydetTelefon");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 14"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Tesiat Türünü Seçiniz.(Elektik,Su,Telefon,Doğalgaz) "));
        // Choosing the invoice date moves both due dates.
        s.date("DateFatura")->setDate(QDate(2026, 3, 10));
        // 10.03.2026 plus 12 days gives 22.03; plus the 20 set above gives 30.03.
        QCOMPARE(s.date("DateSonOdeme")->date(), QDate(2026, 3, 22));
        QCOMPARE(s.date("DateUyeSonOdeme")->date(), QDate(2026, 3, 30));
    }

    void activeInstallationsOfTheKind()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int block = h.f.block(b, QStringLiteral("A"));
        // Kind numbers as these tests use them: 1 is listed under BtnElektirik, 2 under BtnSu, 3
        // under BtnTelefon and 4 under BtnDogalgaz. A block id of 0 is listed as "Pelkoran Genel".
        h.f.installation(b, QStringLiteral("500"), 1, block);
        h.f.installation(b, QStringLiteral("100"), 1, 0);
        h.f.installation(b, QStringLiteral("200"), 2, 0);
        h.f.installation(b, QStringLiteral("300"), 1, 0);
        // Made passive directly in the table, so the screen sees it only through its own query.
        SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_TESISAT SET T_AKTIF = 0 WHERE T_APARTID = :B AND T_TESISAT_NO = '300'"))
            .bind(QStringLiteral("B"), b)
            .exec();
        Screen s(h);
        s.click("BtnElektirik");
        // A passive installation is not offered.
        QCOMPARE(gridRows(s.installations()), (QStringList{QStringLiteral("Pelkoran Genel|Elektirik|100"),
                                                           QStringLiteral("A Blok|Elektirik|500")}));
        QCOMPARE(s.get<QLabel>("LEY_Tuketim")->text(), QStringLiteral("Tüketim(kWh)"));
        QCOMPARE(s.edit("EY_Tuketim")->toolTip(), QStringLiteral("kWh"));
        s.pick(QStringLiteral("500"));
        QCOMPARE(s.edit("ESTTuru")->text(), QStringLiteral("Elektirik"));
        QCOMPARE(s.edit("ESTTuruID")->text(), QStringLiteral("1"));
        QCOMPARE(s.edit("ESTNo")->text(), QStringLiteral("500"));
        QCOMPARE(s.edit("ESTBagliBolum")->text(), QStringLiteral("A Blok"));
        // The hidden id field carries the block id that the fixture returned.
        QCOMPARE(s.edit("ESTBagliBolumID")->text(), QString::number(block));
        QVERIFY(s.get("GUyelerePaylastir")->isVisible());
        // Picking a row moves focus to the serial field so typing can start at once.
        QCOMPARE(QApplication::focusWidget(), s.get("EY_SeriSiraNo"));

        s.click("BtnSu");
        QCOMPARE(gridRows(s.installations()), QStringList{QStringLiteral("Pelkoran Genel|Su|200")});
        QCOMPARE(s.get<QLabel>("LEY_Tuketim")->text(), QStringLiteral("Tüketim(m3)"));
        // The kind resets the chosen installation.
        QCOMPARE(s.edit("ESTNo")->text(), QString());
        // The sharing group is tied to a chosen installation and hides again once the choice is
        // reset.
        QVERIFY(!s.get("GUyelerePaylastir")->isVisible());

        s.click("BtnTelefon");
        // This building has no kind-3 installation.
        QVERIFY(gridRows(s.installations()).isEmpty());
        QCOMPARE(s.get<QLabel>("LEY_Tuketim")->text(), QStringLiteral("Tüketim"));
        // These are the fields Screen::fill skips when the first-index field is disabled.
        for (const char *name : {"EY_IlkEndeks", "EY_SonEndeks", "EY_Tuketim", "LEY_IlkEndeks", "LEY_SonEndeks", "LEY_Tuketim"})
            QVERIFY2(!s.get(name)->isEnabled(), name);
        // Telephone invoices are saved through their own button, which only this kind shows.
        QVERIFY(s.get("BtnYeniFaturaKaydetTelefon")->isVisible());
        // With no installation there is nothing to save.
        s.click("BtnYeniFaturaKaydetTelefon");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Tesisat Seçiniz"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Listeden Tesisat Seçiniz. "));
    }

    // Saving stores every column, resets the entry and, once the installation is taken
    // again, starts the next invoice at the last index of the one saved.
    void savingAnInvoice()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        options.managerPaysGas = true;
        // These two options end up in T_YONETICI and T_KAPICI, as "/1/0/" near the end of the
        // stored row.
        options.doormanPaysGas = false;
        const int b = h.signIn(h.f.building(options));
        // With 15 here, the member due date becomes the invoice date plus 15 days, checked after
        // the save.
        h.session.pelkoranBilgi.APART_SONODEME_GUN = 15;
        h.f.installation(b, QStringLiteral("4400123"), 2, 0);
        Screen s(h);
        s.click("BtnSu");
        s.pick(QStringLiteral("4400123"));
        // The installation has no earlier invoice, so there is no first index to carry over.
        QCOMPARE(s.edit("EY_IlkEndeks")->text(), QString());
        // An invoice date other than today shows that the stored due date follows the invoice date
        // (dated+12), not today.
        const QDate dated = today.addDays(-3);
        s.date("DateFatura")->setDate(dated);
        s.fill(QStringLiteral("ÇK-2026/77"), QStringLiteral("1234,5"), QStringLiteral("1200"), QStringLiteral("1275"),
               QStringLiteral("75"));
        // The comma acts as the decimal key and the thousands dot is added: "1234,5" becomes
        // 1.234,50.
        QCOMPARE(s.edit("EY_Tutar")->text(), QStringLiteral("1.234,50"));
        s.click("BtnYeniFaturaKaydet");

        QVERIFY(h.ui.messages().isEmpty());
        const int id = lastInvoiceId(h.f);
        const QString user = QString::number(h.session.girisBilgileri.USERID);
        // Trace: the amount is stored with a dot, 1234.50; the serial's own slash splits it into
        // "ÇK-2026" and "77"; the paid flag and the payment movement are both 0; then come the gas
        // flags 1 and 0 and the user id.
        QCOMPARE(storedInvoice(h.f, id), QStringLiteral("%1/4400123/2/ÇK-2026/77/%2/%3/1234.50/1200/1275/75/0/0/1/0/%4")
                                             .arg(b)
                                             .arg(iso(dated), iso(dated.addDays(12)), user));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines, (QStringList{QStringLiteral("1.234,50 TL tutarında"), QStringLiteral("Su  Faturası"),
                                                      QStringLiteral("Sisteme Kaydedilmiştir."), QString()}));
        // One dashboard refresh per successful save; the upcoming-payments callback is not
        // required here.
        QCOMPARE(s.dashboard, 1);
        for (const char *name : {"EY_SeriSiraNo", "EY_Tutar", "EY_IlkEndeks", "EY_SonEndeks", "EY_Tuketim"})
            QVERIFY2(s.edit(name)->text().isEmpty(), name);
        QCOMPARE(s.date("DateFatura")->date(), today);
        QCOMPARE(s.date("DateSonOdeme")->date(), today.addDays(12));
        // The members' due date stays as the invoice date had set it.
        QCOMPARE(s.date("DateUyeSonOdeme")->date(), dated.addDays(15));
        // Columns: serial, date, amount, paid, an empty column and shared. A new invoice is
        // neither paid nor shared.
        QCOMPARE(gridRows(s.recent()), QStringList{QStringLiteral("ÇK-2026/77|%1|1.234,50|Hayır||Hayır")
                                                       .arg(dated.toString(QStringLiteral("dd.MM.yyyy")))});

        s.pick(QStringLiteral("4400123"));
        // Picking the installation again loads 1275, the last index just saved, as the next first
        // index.
        QCOMPARE(s.edit("EY_IlkEndeks")->text(), QStringLiteral("1275"));
    }

    void savingATelephoneInvoice()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        options.managerPaysGas = false;
        // The flags are the reverse of savingAnInvoice, so a swapped column would show up in the
        // stored row.
        options.doormanPaysGas = true;
        const int b = h.signIn(h.f.building(options));
        h.f.installation(b, QStringLiteral("2123334455"), 3, 0);
        Screen s(h);
        s.click("BtnTelefon");
        s.pick(QStringLiteral("2123334455"));
        QVERIFY(!s.get("GUyelerePaylastir")->isVisible());
        // The index arguments stay empty; fill skips them anyway because the fields are disabled.
        s.fill(QStringLiteral("TT1"), QStringLiteral("89,9"));
        s.click("BtnYeniFaturaKaydetTelefon");
        QVERIFY(h.ui.messages().isEmpty());
        // No meter fields: indexes and consumption are 0; the gas flags are stored all the same.
        QCOMPARE(storedInvoice(h.f, lastInvoiceId(h.f)),
                 QStringLiteral("%1/2123334455/3/TT1/%2/%3/89.90/0/0/0/0/0/0/1/%4")
                     .arg(b)
                     .arg(iso(today), iso(today.addDays(12)), QString::number(h.session.girisBilgileri.USERID)));
        // The kind name and "Faturası" are separated by two spaces in the notice.
        QCOMPARE(h.ui.lastNotice().lines.at(1), QStringLiteral("Telefon  Faturası"));
        // Telephone invoices are never shared: the list has no such column.
        QCOMPARE(gridRows(s.recent()), QStringList{QStringLiteral("TT1|%1|89,90|Hayır|").arg(today.toString(QStringLiteral("dd.MM.yyyy")))});
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("dueShift"); // due date relative to the invoice date
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // Each row gives the serial and the amount keys, the due date's shift from the invoice
        // date, the expected message, and the widget that should hold focus after the refusal. An
        // empty caption means the save must succeed.
        QTest::newRow("no serial") << "" << "100" << 12 << "Eksik Bilgi." << "Fatura Numarası(Seri/Sıra) Giriniz. "
                                   << "EY_SeriSiraNo";
        QTest::newRow("no amount") << "A1" << "" << 12 << "Eksik Bilgi." << "Fatura Tutarını Giriniz. " << "EY_Tutar";
        QTest::newRow("due on the invoice date") << "A1" << "100" << 0 << "Tarih Hatası"
                                                 << "Fatura Tarihi ile Son Ödeme Tarihi Aynı Olamaz. " << "DateSonOdeme";
        // A due date before the invoice date is accepted; only an equal date is refused.
        QTest::newRow("due before the invoice date is fine") << "A1" << "100" << -5 << "" << "" << "";
    }
    void saveRefusals()
    {
        QFETCH(QString, serial);
        QFETCH(QString, amount);
        QFETCH(int, dueShift);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        // Kind 4 installations are listed under BtnDogalgaz.
        h.f.installation(b, QStringLiteral("77"), 4, 0);
        Screen s(h);
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("77"));
        s.fill(serial, amount);
        // The shift is applied to the invoice date on screen, which is today, so the -5 row stores
        // today minus 5 days.
        s.date("DateSonOdeme")->setDate(s.date("DateFatura")->date().addDays(dueShift));
        s.click("BtnYeniFaturaKaydet");
        if (caption.isEmpty()) {
            QVERIFY(h.ui.messages().isEmpty());
            QCOMPARE(invoiceCount(h.f, b), 1);
            QCOMPARE(h.f.value(QStringLiteral("SELECT T_FATURA_STAR FROM A_FATURA WHERE T_APARTID = :B"), QStringLiteral("B"), b)
                         .toDate(),
                     today.addDays(-5));
            return;
        }
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        // Object names are plain ASCII, so the Latin-1 conversion gives the exact name to look up.
        QCOMPARE(QApplication::focusWidget(), s.get(focus.toLatin1().constData()));
        // A refusal stores nothing.
        QCOMPARE(invoiceCount(h.f, b), 0);
        // What was typed stays.
        QCOMPARE(s.edit("EY_SeriSiraNo")->text(), serial);
    }

    // The last 180 days by invoice date, newest first; the first index comes from the
    // installation's invoice with the highest id, whatever its date.
    void recentWindow()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.installation(b, QStringLiteral("61"), 1, 0);
        h.f.installation(b, QStringLiteral("62"), 1, 0);
        // The fixture's invoices carry no last index, so one is written straight into each row.
        auto lastIndex = [&](int id, int index) {
            SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_FATURA SET T_FATURA_SONENDEKS = :I WHERE T_ID = :ID"))
                .bind(QStringLiteral("I"), index)
                .bind(QStringLiteral("ID"), id)
                .exec();
        };
        // Arguments: building, installation, kind, amount, invoice date and due date, plus an
        // optional paid flag. Each amount equals the age in days, so a row can be told apart by
        // its amount. Exactly 180 days old is still listed.
        const int edge = h.f.invoice(b, QStringLiteral("61"), 1, Money::fromLira(180), today.addDays(-180), today);
        lastIndex(edge, 800);
        // One day older than the window, so it must not be listed.
        const int older = h.f.invoice(b, QStringLiteral("61"), 1, Money::fromLira(181), today.addDays(-181), today);
        lastIndex(older, 700);
        // Newest by date but not by id; its 950 must not become the first index.
        const int newestDate = h.f.invoice(b, QStringLiteral("61"), 1, Money::fromLira(10), today.addDays(-2), today);
        lastIndex(newestDate, 950);
        // Entered last, dated earlier: its last index starts the next invoice.
        const int highestId = h.f.invoice(b, QStringLiteral("61"), 1, Money::fromLira(30), today.addDays(-40), today, true);
        lastIndex(highestId, 900);
        // Another installation with only old invoices.
        lastIndex(h.f.invoice(b, QStringLiteral("62"), 1, Money::fromLira(5), today.addDays(-200), today), 55);

        Screen s(h);
        s.click("BtnElektirik");
        s.pick(QStringLiteral("61"));
        const QStringList rows = gridRows(s.recent());
        QCOMPARE(rows.size(), 3);
        // Fixture serials are "AB" plus the id zero-padded to six digits, so id 42 gives
        // "AB000042". The rows run by invoice date: -2, -40, then -180 days.
        QVERIFY(rows[0].startsWith(QStringLiteral("AB%1|%2|10,00|Hayır")
                                       .arg(newestDate, 6, 10, QLatin1Char('0'))
                                       .arg(today.addDays(-2).toString(QStringLiteral("dd.MM.yyyy")))));
        QVERIFY(rows[1].contains(QStringLiteral("|30,00|Evet|")));
        QVERIFY(rows[2].contains(QStringLiteral("|180,00|")));
        // 900 comes from the highest id, not the 950 of the newest date.
        QCOMPARE(s.edit("EY_IlkEndeks")->text(), QStringLiteral("900"));

        s.pick(QStringLiteral("62"));
        QVERIFY(gridRows(s.recent()).isEmpty());
        QCOMPARE(s.edit("EY_IlkEndeks")->text(), QString());
    }

    void sharingColumn()
    {
        ScreenHarness h(*t);
        Fixture::BuildingOptions options;
        // heatingType 1 is the setting under which the natural-gas list hides the sharing column.
        options.heatingType = 1;
        const int b = h.signIn(h.f.building(options));
        const int flat = h.f.flat(b, h.f.block(b, QStringLiteral("A")), QStringLiteral("1"));
        const int resident = h.f.resident(b, flat, QStringLiteral("Ali Veli"));
        h.f.installation(b, QStringLiteral("81"), 1, 0);
        h.f.installation(b, QStringLiteral("82"), 4, 0);
        // Dated today, so it is listed before yesterday's unshared invoice: first "Evet", then
        // "Hayır".
        const int shared = h.f.invoice(b, QStringLiteral("81"), 1, Money::fromLira(100), today, today.addDays(12));
        // The last argument links this debt to the invoice, and that link is what marks the
        // invoice as shared.
        h.f.debt(b, flat, resident, Money::fromLira(100), today, 1, 6, shared);
        h.f.invoice(b, QStringLiteral("81"), 1, Money::fromLira(50), today.addDays(-1), today.addDays(12));
        const int gas = h.f.invoice(b, QStringLiteral("82"), 4, Money::fromLira(70), today, today.addDays(12));
        h.f.debt(b, flat, resident, Money::fromLira(70), today, 1, 3, gas);
        Screen s(h);
        s.click("BtnElektirik");
        s.pick(QStringLiteral("81"));
        // Column 6 of the recent list is the sharing column.
        QVERIFY(!s.recent()->isColumnHidden(6));
        QCOMPARE(s.recent()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Bölüştürüldü Mü?"));
        QStringList shown;
        for (const QString &row : gridRows(s.recent()))
            shown << row.section(QLatin1Char('|'), -1);
        QCOMPARE(shown, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
        // Natural gas with heat cost allocators has no such column.
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("82"));
        QVERIFY(s.recent()->isColumnHidden(6));
    }

    void deletionRefusals_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Each row names the invoice state to set up and the message that must refuse the
        // deletion.
        QTest::newRow("paid") << "paid" << "Faturanın Ödemesi Yapılmış"
                              << "Silinecek Faturanın Ödemesi Yapıldığından Silinemez. Öncelikle Ana ekrandaki \"İki Tarih "
                                 "Arası Hareket Sorgulama\" panelinden ödemeyi silmeniz gerekmektedir. ";
        QTest::newRow("shared") << "shared" << "Fatura Üyelere Bölüştürülmüş"
                                << "Silinecek Faturanın tutarı Üyelere Bölüştürülmüş. Öncelikle Ana ekrandaki \"İki Tarih Arası "
                                   "Hareket Sorgulama\" panelinden Üyelerin borçlarını silmeniz gerekmektedir. ";
        QTest::newRow("none chosen") << "none" << "Kayıt Yok" << "Silinecek Fatura Kaydı Bulunamadı.";
        QTest::newRow("gone meanwhile") << "gone" << "Kayıt Yok" << "Silinecek Fatura Kaydı Bulunamadı.";
    }
    void deletionRefusals()
    {
        QFETCH(QString, state);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int flat = h.f.flat(b, h.f.block(b, QStringLiteral("A")), QStringLiteral("1"));
        const int resident = h.f.resident(b, flat, QStringLiteral("Ayşe Kaya"));
        h.f.installation(b, QStringLiteral("91"), 2, 0);
        // The last argument sets the paid flag only for the "paid" row.
        const int id = h.f.invoice(b, QStringLiteral("91"), 2, Money::fromLira(60), today, today.addDays(12), state == QLatin1String("paid"));
        if (state == QLatin1String("shared"))
            h.f.debt(b, flat, resident, Money::fromLira(60), today, 1, 7, id);
        int shown = 0;
        // Counts confirmation dialogs; a refusal must come before any dialog opens.
        h.ctx.showModal = [&](QDialog *) { ++shown; };
        Screen s(h);
        s.click("BtnSu");
        s.pick(QStringLiteral("91"));
        // Deleted after the grid was filled, so the screen still lists a row whose invoice no
        // longer exists.
        if (state == QLatin1String("gone"))
            SqlQuery(h.f.handle(), QStringLiteral("DELETE FROM A_FATURA WHERE T_ID = :ID")).bind(QStringLiteral("ID"), id).exec();
        // -1 keeps no current row, which is the "none chosen" case.
        s.deleteRecent(state == QLatin1String("none") ? -1 : 0);
        QCOMPARE(shown, 0);
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        // Only the "gone" row ends with no invoice, and that row was removed by the test itself.
        QCOMPARE(invoiceCount(h.f, b), state == QLatin1String("gone") ? 0 : 1);
    }

    void deletionWithoutInstallations()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        Screen s(h);
        s.click("BtnSu");
        // With no installation listed, the refusal asks for an installation instead of an invoice.
        s.deleteRecent(-1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Kayıt Yok"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Silinecek Tesisatı seçiniz."));
    }

    void deletionThroughTheConfirmation()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int block = h.f.block(b, QStringLiteral("K"));
        h.f.installation(b, QStringLiteral("93"), 4, block);
        // Kept 30 days back so that one row remains listed after the deletion.
        const int keep = h.f.invoice(b, QStringLiteral("93"), 4, Money::fromLira(10), today.addDays(-30), today);
        // 123456 kuruş is shown as 1.234,56.
        const int id = h.f.invoice(b, QStringLiteral("93"), 4, Money::fromKurus(123456), today.addDays(-1), today);
        QStringList values;
        // Stands in for the modal confirmation: it reads the five caption and value label pairs,
        // named T_1 to T_5 and D_1 to D_5, types a reason and clicks delete.
        h.ctx.showModal = [&](QDialog *d) {
            for (int i = 1; i <= 5; ++i) {
                const QByteArray caption = "T_" + QByteArray::number(i);
                const QByteArray value = "D_" + QByteArray::number(i);
                values << child<QLabel>(d, caption.constData())->text() + QStringLiteral("=") +
                              child<QLabel>(d, value.constData())->text();
            }
            typeText(child<QLineEdit>(d, "L_Aciklama"), QStringLiteral("Hatalı İşlem"));
            QTest::mouseClick(child<QPushButton>(d, "BtnSil"), Qt::LeftButton);
        };
        Screen s(h);
        s.click("BtnDogalgaz");
        s.pick(QStringLiteral("93"));
        s.deleteRecent(0);
        QCOMPARE(values, (QStringList{QStringLiteral("Tesisatın Konumu=K Blok"), QStringLiteral("Tesisat Türü=Doğalgaz"),
                                      QStringLiteral("Fatura Tarihi=") + today.addDays(-1).toString(QStringLiteral("dd.MM.yyyy")),
                                      QStringLiteral("Tutar=1.234,56"),
                                      QStringLiteral("Fatura Seri No=AB%1").arg(id, 6, 10, QLatin1Char('0'))}));
        // The deletion is recorded in the session's sil state with the kind "Fatura" and the
        // invoice's id.
        QCOMPARE(h.session.sil.UY_AP, QStringLiteral("Fatura"));
        QCOMPARE(h.session.sil.HAREKETID, id);
        QCOMPARE(invoiceCount(h.f, b), 1);
        // The deleted invoice is copied to A_FATURA_LOG under its own id.
        QCOMPARE(h.f.value(QStringLiteral("SELECT T_ID FROM A_FATURA_LOG WHERE T_APARTID = :B"), QStringLiteral("B"), b).toInt(), id);
        // The recent list and the main window were refreshed.
        QCOMPARE(gridRows(s.recent()).size(), 1);
        QVERIFY(gridRows(s.recent()).first().startsWith(QStringLiteral("AB%1|").arg(keep, 6, 10, QLatin1Char('0'))));
        // One refresh of each callback follows the deletion.
        QCOMPARE(s.dashboard, 1);
        QCOMPARE(s.upcoming, 1);
    }

    // The installation screen opens from the strip; what it adds is offered once it closes.
    void installationScreenFromTheStrip()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.installation(b, QStringLiteral("11"), 1, 0);
        QStringList opened;
        // The dialog is shown first so that the clicks and the keys reach its widgets. It then
        // picks a building-wide location and the first kind, types number 12, saves and closes.
        h.ctx.showModal = [&](QDialog *d) {
            opened << d->windowTitle();
            d->show();
            choose(child<QComboBox>(d, "ComboTesisatNerede"), QStringLiteral("Pelkoran Tesisatı"));
            auto *radio = child<QRadioButton>(d, "RadioTesisat_0");
            // The click lands at x=8, on the radio's indicator side, rather than in the middle of
            // its label.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
            auto *number = child<QLineEdit>(d, "E_N_TESISAT");
            number->setFocus();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(child<QPushButton>(d, "BtnTesisatKaydet"), Qt::LeftButton);
            d->close();
        };
        Screen s(h);
        s.click("BtnElektirik");
        s.pick(QStringLiteral("11"));
        s.type("EY_SeriSiraNo", QStringLiteral("X9"));
        // Label1 opens the installation dialog even with an entry half typed.
        QTest::mouseClick(s.get<QLabel>("Label1"), Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("Tesisat işlemleri")});
        QCOMPARE(gridRows(s.installations()), (QStringList{QStringLiteral("Pelkoran Genel|Elektirik|11"),
                                                           QStringLiteral("Pelkoran Genel|Elektirik|12")}));
        // The reload starts the entry afresh.
        QCOMPARE(s.edit("EY_SeriSiraNo")->text(), QString());
        QCOMPARE(s.edit("ESTNo")->text(), QString());
        // I_YeniTesisat opens the same dialog, so the count of dialogs opened grows to two.
        QTest::mouseClick(s.get<QLabel>("I_YeniTesisat"), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFatura)
#include "tst_fatura.moc"
