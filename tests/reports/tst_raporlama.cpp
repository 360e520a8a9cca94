// The report screen against a real database: each report's rows and totals read back
// from its PDF, the member choice of the statements, the building's income and expense
// report with its periods, and the way the main window opens the screen.
#include "support/ScreenHarness.h"

#include "db/SqlQuery.h"
#include "domain/ItemKind.h"
#include "reports/FrmRaporlama.h"
#include "reports/ReportStore.h"
#include "mail/MailPage.h"
#include "sms/SmsPage.h"
#include "support/MainWindowHarness.h"
#include "support/Widgets.h"
#include "tests/reports/ReportCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Whole lira only. Fractions use Money::fromKurus instead; for example, fromKurus(1250) prints as
// 12,50.
Money lira(int l) { return Money::fromLira(l); }
QDate day(int y, int m, int d) { return QDate(y, m, d); }
// Parses the send times given to smsSent. A string that does not parse as ISO gives an invalid
// QDateTime.
QDateTime at(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Bundles the report form with a ShownReports capture. reports is declared before w, so it exists
// before the form is built, and the hook keeps a pointer to it. A Screen must therefore outlive
// every click made through it.
struct Screen {
    explicit Screen(ScreenHarness &h) : w(h.ctx)
    {
        // Installed before the form is shown, so every preview the form opens is written to PDF,
        // saved as a workbook and appended to reports.shown.
        h.ctx.showModal = reports.hook();
        w.show();
    }
    void click(const char *picture)
    {
        auto *p = child<QLabel>(&w, picture);
        // Clicks the label's centre, the same point the other tests in this file click.
        QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
    }
    // A mouse click toggles the box, so a second tick on the same box unticks it, as checkBoxChain
    // relies on.
    void tick(const char *box) { QTest::mouseClick(child<QCheckBox>(&w, box), Qt::LeftButton); }
    QCheckBox *box(const char *name) { return child<QCheckBox>(&w, name); }
    QComboBox *members() { return child<QComboBox>(&w, "ComboBireyselGelirGider"); }
    // Reads every item text without changing the current index, so tests can check the list before
    // anything is chosen.
    QStringList choices()
    {
        QStringList r;
        for (int i = 0; i < members()->count(); ++i)
            r << members()->itemText(i);
        return r;
    }

    // Joins the last report's pages with form feeds, the separator pdftotext put between them.
    QString all() const { return reports.all(); }

    ShownReports reports;
    TFrmRaporlama w;
};

// pdftotext lays columns out with runs of spaces and can wrap a heading over lines. Joining the
// lines and squeezing blanks lets a phrase such as the column header "Kat K.No Tür M2 ..." be
// matched as one string.
QString oneLine(const QString &page) { return page.split(QLatin1Char('\n')).join(QLatin1Char(' ')).simplified(); }

} // namespace

// One TestDatabase serves every test in the class. Each test makes its own building through
// Fixture, so rows from different tests do not mix.
class TestRaporlama : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

    // Accounting periods are shared by every building and written outside the program.
    void period(int id, const QString &name, QDate from, QDate to)
    {
        // Written through the admin handle, like the update in initTestCase. T_TUR 1 and T_AKTIF 1
        // make the inserted period active and of the same kind as the monthly ones edited there.
        QSqlQuery q(t->adminHandle());
        q.prepare(QStringLiteral("INSERT INTO A_DONEM (T_SIRA, T_TUR, T_AKTIF, T_BASTAR, T_BITTAR, T_ADI)"
                                 " VALUES (?, 1, 1, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(from);
        q.addBindValue(to);
        q.addBindValue(name);
        // QVERIFY2 inside this void helper returns from the helper only. After a failed insert,
        // the calling test carries on.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    void dropPeriod(int id)
    {
        QSqlQuery q(t->adminHandle());
        // The id is formatted into the SQL text. overlappingPeriods drops 9001 right after its
        // click, so no later test sees the overlap.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM A_DONEM WHERE T_SIRA = %1").arg(id)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        MainWindowHarness::publishThisVersion(*t);
        // The schema brings monthly periods; December 2025 is switched off so that a
        // movement can fall outside every period.
        QSqlQuery q(t->adminHandle());
        // Only the monthly period starting 2025-12-01 is switched off. incomeExpense's movement of
        // 2025-12-15 then lies in no active period.
        QVERIFY(q.exec(QStringLiteral("UPDATE A_DONEM SET T_AKTIF = 0 WHERE T_TUR = 1 AND T_BASTAR = '2025-12-01'")));
    }
    void cleanupTestCase() { t.reset(); }

    // The owner and resident list: tenants with phone and move-in date, owners living in
    // their flat, empty flats, doors in number order, the active manager signing; with
    // "Blokları ayrı sayfada göster" each block on its own page.
    void memberList()
    {
        ScreenHarness h(*t);
        const int b = h.f.building();
        // A passive user with its own display name is added before sign-in. The checks below
        // require the report's signature to show the active manager and never this name.
        h.f.user(b, QStringLiteral("eski@ornek.com"), QStringLiteral("x"), false, QStringLiteral("Eski Yönetici"));
        h.signIn(b);
        const int a = h.f.block(b, QStringLiteral("A"));
        const int bb = h.f.block(b, QStringLiteral("B"));
        Fixture::FlatOptions o;
        o.owner = QStringLiteral("Hasan Sahip");
        const int a1 = h.f.flat(b, a, QStringLiteral("1"), o);
        const int a2 = h.f.flat(b, a, QStringLiteral("2"));
        // Flat 10 is created after flat 2. The order checks below pass only if doors sort by
        // number, giving 1, 2, 10, rather than by text, which would put "10" before "2".
        h.f.flat(b, a, QStringLiteral("10"));
        const int b1 = h.f.flat(b, bb, QStringLiteral("1"));
        h.f.resident(b, a1, QStringLiteral("Kenan Kiracı"));
        Fixture::ResidentOptions owner;
        owner.ownerLivesHere = true;
        h.f.resident(b, a2, QStringLiteral("Mülk Sahibi"), owner);
        h.f.resident(b, b1, QStringLiteral("Berk Kiracı"));

        Screen s(h);
        // The keyboard shows it as a click does: Tab reaches the picture, Enter shows it.
        auto *picture = child<QLabel>(&s.w, "R_UyeListesi");
        QVERIFY(picture->focusPolicy() & Qt::TabFocus);
        picture->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picture, Qt::Key_Return);
        // Enter on the focused picture opened exactly one report, with the same layout a click
        // opens.
        QCOMPARE(s.reports.shown.size(), 1);
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_UyeListesi"));
        s.click("R_UyeListesi");
        QCOMPARE(s.reports.shown.size(), 2);
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_UyeListesi"));
        // Without CheckBlok both blocks fit on a single page.
        QCOMPARE(s.reports.last().pages.size(), 1);
        const QString p = s.reports.last().pages[0];
        QVERIFY(p.contains(QStringLiteral("Deneme Sitesi")));
        QVERIFY(p.contains(QStringLiteral("Tarihli Mülkiyet - Üye Listesi")));
        // value(0) yields an empty string when no line matches. A missing row then fails the
        // startsWith checks, with the row printed, instead of crashing.
        const QStringList rows{linesWith(p, QStringLiteral("Kenan")).value(0), linesWith(p, QStringLiteral("oturuyor")).value(0),
                               linesWith(p, QStringLiteral("Boş")).value(0)};
        // The tenant's row reads floor, door, kind and 100 under the M2 column, and carries the
        // owner, a phone and a move-in date. The move-in date is today because the resident was
        // created during the test.
        QVERIFY2(rows[0].startsWith(QStringLiteral("1 1 Kiracı 100 ")) && rows[0].contains(QStringLiteral("Hasan Sahip"))
                     && rows[0].contains(QStringLiteral("(555)123-45-67"))
                     && rows[0].contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))),
                 qPrintable(rows[0]));
        QVERIFY2(rows[1].startsWith(QStringLiteral("1 2 Ev Sahibi")), qPrintable(rows[1]));
        QVERIFY2(rows[2].startsWith(QStringLiteral("1 10 Boş")) && rows[2].endsWith(QStringLiteral("Mülkiyet Boş")),
                 qPrintable(rows[2]));
        QVERIFY(p.indexOf(QStringLiteral("Kenan")) < p.indexOf(QStringLiteral("oturuyor")));
        QVERIFY(p.indexOf(QStringLiteral("oturuyor")) < p.indexOf(QStringLiteral("Mülkiyet Boş")));
        QVERIFY(p.contains(QStringLiteral("Yönetici Kullanıcı")));
        QVERIFY(!p.contains(QStringLiteral("Eski Yönetici")));
        // The tenant appears on one line only, so the row is not repeated per owner or per
        // movement.
        QCOMPARE(linesWith(p, QStringLiteral("Kenan")).size(), 1);

        s.tick("CheckBlok");
        s.click("R_UyeListesi");
        // Ticking CheckBlok switches to the R_UyeListesiA layout. Blocks A and B each get a page,
        // and each page has its own signature and "Sayfa : n / 2" counter.
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_UyeListesiA"));
        const QStringList pages = s.reports.last().pages;
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("A Blok")) && pages[1].contains(QStringLiteral("B Blok")));
        QVERIFY(pages[0].contains(QStringLiteral("Yönetici Kullanıcı")) && pages[1].contains(QStringLiteral("Yönetici Kullanıcı")));
        QVERIFY(pages[0].contains(QStringLiteral("Sayfa : 1 / 2")) && pages[1].contains(QStringLiteral("Sayfa : 2 / 2")));
        QVERIFY(h.ui.messages().isEmpty());
    }

    // A building with land shares: the member list and the meeting's list carry them as the
    // deeds write them, in the PDF and in the workbook; a flat without one shows nothing.
    void flatListsShowLandShares()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int a = h.f.block(b, QStringLiteral("A"));
        Fixture::FlatOptions o;
        o.owner = QStringLiteral("Selim Malik");
        const int f1 = h.f.flat(b, a, QStringLiteral("1"), o);
        o.owner = QStringLiteral("Derya Malik");
        h.f.flat(b, a, QStringLiteral("2"), o);
        // Only flat f1 gets a land share of 24, and the building's denominator is set to 480. The
        // report prints f1's share as 24/480 and prints nothing for flat 2.
        SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_TANIM_DAIRE SET T_ARSA_PAYI = 24 WHERE T_APARTID = :B AND T_SIRA = :D"))
            .bind(QStringLiteral("B"), b)
            .bind(QStringLiteral("D"), f1)
            .exec();
        SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_ARSA_PAYDA = 480 WHERE T_ID = :B"))
            .bind(QStringLiteral("B"), b)
            .exec();
        Screen s(h);
        s.click("R_UyeListesi");
        const QString members = s.all();
        QVERIFY(oneLine(members).contains(QStringLiteral("Kat K.No Tür M2 Oda Arsa Payı Mülkiyet Sahibi")));
        QVERIFY2(linesWith(members, QStringLiteral("Selim")).value(0).startsWith(QStringLiteral("1 1 Boş 100 3+1 24/480 Selim Malik")),
                 qPrintable(linesWith(members, QStringLiteral("Selim")).value(0)));
        QVERIFY(linesWith(members, QStringLiteral("Derya")).value(0).startsWith(QStringLiteral("1 2 Boş 100 3+1 Derya Malik")));
        const XlsxFile &sheet = s.reports.last().sheet;
        // Searches column G for the owner's name, then reads the share from column F of the same
        // row.
        const int row = sheet.rowOf(QStringLiteral("Selim Malik"), QStringLiteral("G"));
        QVERIFY(row > 0);
        QCOMPARE(sheet.text(QStringLiteral("F%1").arg(row)), QStringLiteral("24/480"));

        s.click("R_ToplantiListesi");
        const QString meeting = s.all();
        QVERIFY(oneLine(meeting).contains(QStringLiteral("Kat K.No Mülkiyet Sahibi Arsa Payı İmza Vekaletcisi İmza")));
        QCOMPARE(linesWith(meeting, QStringLiteral("Selim")), QStringList{QStringLiteral("1 1 Selim Malik 24/480")});
    }

    // Members with a balance: debts and credits per block with their sums, settled members
    // left out, members who moved out on a page of their own after the current ones; the
    // active account signs even when a passive one exists.
    // Late charges in the debt list: the column titled in full, and each block's and the
    // grand total carry theirs as the workbook does.
    void balancesWithLateCharges()
    {
        ScreenHarness h(*t);
        const int b = h.f.building();
        h.signIn(b);
        const int a = h.f.block(b, QStringLiteral("A"));
        const int f1 = h.f.flat(b, a, QStringLiteral("1")), f2 = h.f.flat(b, a, QStringLiteral("2"));
        const int gul = h.f.resident(b, f1, QStringLiteral("Gül Geciken"));
        const int can = h.f.resident(b, f2, QStringLiteral("Can Geciken"));
        h.f.item(b, ItemKind::Category, 40, QStringLiteral("Gecikme Tazminatı"));
        // Plain debts of 100 and 50, plus late charges posted with item 40: 12,50 for Gül and 3,25
        // for Can. Gül owes 100 + 12,50 = 112,50, of which 12,50 is late charge. Can owes 53,25.
        // Each total is then 112,50 + 53,25 = 165,75, with 12,50 + 3,25 = 15,75 in late charges.
        h.f.debt(b, f1, gul, lira(100));
        h.f.debt(b, f1, gul, Money::fromKurus(1250), QDate::currentDate(), 40, 1);
        h.f.debt(b, f2, can, lira(50));
        h.f.debt(b, f2, can, Money::fromKurus(325), QDate::currentDate(), 40, 1);

        Screen s(h);
        s.click("R_BorcAlacakListesi");
        const QString page = oneLine(s.reports.last().pages.value(0));
        QVERIFY2(page.contains(QStringLiteral("Borcu Gecikme Tazminatı")), qPrintable(page));
        QCOMPARE(linesWith(s.reports.last().pages.value(0), QStringLiteral("Gül Geciken")),
                 QStringList{QStringLiteral("A 1 1 Gül Geciken 112,50 TL 12,50 TL")});
        QVERIFY2(page.contains(QStringLiteral("Blok Toplam : 165,75 TL 15,75 TL")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Genel Toplam : 165,75 TL 15,75 TL")), qPrintable(page));
    }

    void balances()
    {
        ScreenHarness h(*t);
        const int b = h.f.building();
        // A passive account is created before sign-in. The footer must still carry the signed-in
        // manager's name and never "Pasif Hesap".
        h.f.user(b, QStringLiteral("pasif@ornek.com"), QStringLiteral("x"), false, QStringLiteral("Pasif Hesap"));
        h.signIn(b);
        const int a = h.f.block(b, QStringLiteral("A"));
        const int bb = h.f.block(b, QStringLiteral("B"));
        const int f1 = h.f.flat(b, a, QStringLiteral("1")), f2 = h.f.flat(b, a, QStringLiteral("2"));
        const int f3 = h.f.flat(b, a, QStringLiteral("3")), f4 = h.f.flat(b, a, QStringLiteral("4"));
        const int f5 = h.f.flat(b, bb, QStringLiteral("5"));
        Fixture::ResidentOptions owner;
        owner.ownerLivesHere = true;
        const int ali = h.f.resident(b, f1, QStringLiteral("Ali Borçlu"));
        const int ayse = h.f.resident(b, f2, QStringLiteral("Ayşe Alacaklı"), owner);
        const int zeki = h.f.resident(b, f3, QStringLiteral("Zeki Ödedi"));
        const int leaver = h.f.resident(b, f4, QStringLiteral("Oğuz Ayrılan"));
        const int berk = h.f.resident(b, f5, QStringLiteral("Berk Blokbe"));
        // Balances: Ali 100 − 40 = 60; Ayşe 50 − 80 = −30, shown as "Alacaklı"; Zeki 70 − 70 = 0,
        // so he is left out; Berk 10,50 in block B. Oğuz owes 200 and moves out, so he goes to the
        // second page.
        h.f.debt(b, f1, ali, lira(100));
        h.f.payment(b, f1, ali, lira(40));
        h.f.debt(b, f2, ayse, lira(50));
        h.f.payment(b, f2, ayse, lira(80));
        h.f.debt(b, f3, zeki, lira(70));
        h.f.payment(b, f3, zeki, lira(70));
        h.f.debt(b, f4, leaver, lira(200));
        h.f.moveOut(b, leaver);
        h.f.debt(b, f5, berk, Money::fromKurus(1050));

        Screen s(h);
        s.click("R_BorcAlacakListesi");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_UyeBorcAlacak"));
        QStringList pages = s.reports.last().pages;
        QCOMPARE(pages.size(), 2);
        const QString current = oneLine(pages[0]);
        QVERIFY(current.contains(QStringLiteral("Tarihli Borç / Alacak Listesi")));
        QCOMPARE(linesWith(pages[0], QStringLiteral("Ali Borçlu")), QStringList{QStringLiteral("A 1 1 Ali Borçlu 60,00 TL")});
        QCOMPARE(linesWith(pages[0], QStringLiteral("Ayşe")),
                 QStringList{QStringLiteral("A 1 2 Ayşe Alacaklı -30,00 TL Alacaklı")});
        QVERIFY(!current.contains(QStringLiteral("Zeki")));
        QVERIFY(!current.contains(QStringLiteral("Oğuz")));
        QVERIFY(!current.contains(QStringLiteral("Ayrıldığı Tarih")));
        // Block A totals 60 − 30 = 30,00, block B 10,50, and the grand total for current members
        // is 40,50. Oğuz's 200 is not counted here.
        QVERIFY(current.contains(QStringLiteral("Blok Toplam : 30,00 TL")));
        QVERIFY(current.contains(QStringLiteral("Blok Toplam : 10,50 TL")));
        QVERIFY(current.contains(QStringLiteral("Genel Toplam : 40,50 TL")));
        QVERIFY(current.contains(QStringLiteral("Yönetici Kullanıcı")));
        QVERIFY(!current.contains(QStringLiteral("Pasif Hesap")));
        const QString left = oneLine(pages[1]);
        QVERIFY(left.contains(QStringLiteral("Ayrılış Yapıp Borcu Olan Üyeler")));
        QVERIFY(left.contains(QStringLiteral("Ayrıldığı Tarih")));
        QVERIFY(left.contains(QStringLiteral("Oğuz Ayrılan 200,00 TL ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        QVERIFY(left.contains(QStringLiteral("Genel Toplam : 200,00 TL")));
        QVERIFY(!left.contains(QStringLiteral("Ali Borçlu")));

        // The same in Excel: one header row, a caption per group, the debts as numbers and
        // the totals as sums of their rows, the group totals skipped by the grand total.
        const XlsxFile &x = s.reports.last().sheet;
        // Sheet layout traced: rows 1–3 hold the title, the building name and the dated title; row
        // 5 holds the eight headers, frozen with the rows above. Row 6 is the "A Blok" caption,
        // rows 7–8 are Ali and Ayşe, row 9 is A's total, row 11 is Berk, row 12 is B's total and
        // row 13 is the grand total. Rows 14–17 repeat this for members who moved out.
        QCOMPARE(x.text(QStringLiteral("A1")), QStringLiteral("Borç - Alacak Listesi"));
        QCOMPARE(x.text(QStringLiteral("A2")), h.session.pelkoranBilgi.APART_ADI);
        QVERIFY(x.text(QStringLiteral("A3")).endsWith(QStringLiteral("Tarihli Borç / Alacak Listesi")));
        QCOMPARE(x.row(5, 8), (QStringList{QStringLiteral("Blok"), QStringLiteral("Kat"), QStringLiteral("K.No"),
                                           QStringLiteral("Adı Soyadı"), QStringLiteral("Borcu"), QStringLiteral("Gecikme Tazminatı"),
                                           QStringLiteral("Durum"), QStringLiteral("Ayrıldığı Tarih")}));
        QCOMPARE(x.frozenRows, 5);
        QCOMPARE(x.text(QStringLiteral("A6")), QStringLiteral("A Blok"));
        // row(7, 5) reads the first five cells of row 7 as text, so Ali's numeric debt of 60 reads
        // back as "60".
        QCOMPARE(x.row(7, 5), (QStringList{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"),
                                           QStringLiteral("Ali Borçlu"), QStringLiteral("60")}));
        QCOMPARE(x.cell(QStringLiteral("E8")).format, QStringLiteral("#,##0.00"));
        QCOMPARE(x.number(QStringLiteral("E8")), -30.0);
        // No late charge was ever posted: its column stays empty rather than showing zeros.
        QCOMPARE(x.text(QStringLiteral("F8")), QString());
        QCOMPARE(x.text(QStringLiteral("G8")), QStringLiteral("Alacaklı"));
        struct Total {
            const char *label, *cell, *formula;
            double value;
        };
        // SUBTOTAL(9, ...) skips other SUBTOTAL cells inside its range. E13 over E6:E12 therefore
        // adds 60, −30 and 10,5 once to give 40,5, without the block totals in E9 and E12.
        for (const Total &t : {Total{"Blok Toplam :", "E9", "SUBTOTAL(9,E7:E8)", 30},
                               Total{"Blok Toplam :", "E12", "SUBTOTAL(9,E11:E11)", 10.5},
                               Total{"Genel Toplam :", "E13", "SUBTOTAL(9,E6:E12)", 40.5},
                               Total{"Blok Toplam :", "E16", "SUBTOTAL(9,E15:E15)", 200},
                               Total{"Genel Toplam :", "E17", "SUBTOTAL(9,E14:E16)", 200}}) {
            // Takes the row digits of the total's cell to find its label in column A. For example,
            // "E9".mid(1) gives "9", so the label is read from A9.
            QCOMPARE(x.text(QStringLiteral("A") + QLatin1String(t.cell).mid(1)), QLatin1String(t.label));
            QCOMPARE(x.cell(QLatin1String(t.cell)).formula, QLatin1String(t.formula));
            QCOMPARE(x.number(QLatin1String(t.cell)), t.value);
        }
        QVERIFY(x.text(QStringLiteral("A14")).startsWith(QStringLiteral("Ayrılış Yapıp Borcu Olan Üyeler")));
        QCOMPARE(x.text(QStringLiteral("D15")), QStringLiteral("Oğuz Ayrılan"));
        QCOMPARE(x.cell(QStringLiteral("H15")).format, QStringLiteral("dd.mm.yyyy"));
        // The move-out date is stored as a serial number with a date format. dateOf turns it back
        // into a QDate for comparison.
        QCOMPARE(XlsxFile::dateOf(x.number(QStringLiteral("H15"))), QDate::currentDate());
        QCOMPARE(x.lastRow, 17);

        // Without those who moved out, and each block on its page, signed in its footer.
        s.tick("CheckAyrilanUyeleriGosterme");
        // Both boxes toggled before the click: members who moved out are dropped, each block gets
        // its own page, and the layout switches to R_UyeBorcAlacakA.
        s.tick("CheckBlok");
        s.click("R_BorcAlacakListesi");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_UyeBorcAlacakA"));
        pages = s.reports.last().pages;
        QCOMPARE(pages.size(), 2);
        QVERIFY(!s.all().contains(QStringLiteral("Oğuz")));
        QVERIFY(pages[0].contains(QStringLiteral("Ali Borçlu")) && !pages[0].contains(QStringLiteral("Berk")));
        // On block B's page, the block total's line also carries the signature, which shows the
        // manager's name is printed in that page's footer.
        QVERIFY(linesWith(pages[1], QStringLiteral("Blok Toplam : 10,50 TL")).value(0).contains(QStringLiteral("Yönetici")));
        QVERIFY(oneLine(pages[1]).contains(QStringLiteral("Genel Toplam : 40,50 TL")));
    }

    // The attendance list: every flat with its owner under the chosen meeting date.
    void meetingList()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int a = h.f.block(b, QStringLiteral("A"));
        Fixture::FlatOptions o;
        o.owner = QStringLiteral("Selim Malik");
        const int f1 = h.f.flat(b, a, QStringLiteral("1"), o);
        o.owner = QStringLiteral("Derya Malik");
        // This flat gets a named floor, "Giriş Kat", which takes the floor number's place at the
        // start of its row.
        o.floor = QStringLiteral("Giriş Kat");
        h.f.flat(b, a, QStringLiteral("2"), o);
        h.f.resident(b, f1, QStringLiteral("Kiracı Kemal"));

        Screen s(h);
        // The meeting date starts at today; it is then set to 05.03.2026, which must appear in the
        // title.
        QCOMPARE(child<QDateEdit>(&s.w, "DateToplanti")->date(), QDate::currentDate());
        child<QDateEdit>(&s.w, "DateToplanti")->setDate(day(2026, 3, 5));
        s.click("R_ToplantiListesi");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_Toplanti"));
        const QString p = s.all();
        QVERIFY(oneLine(p).contains(QStringLiteral("05.03.2026 Tarihinde Toplantıya Katılan Kat Maliklerin Hazirun Listesi")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Kat K.No Mülkiyet Sahibi İmza Vekaletcisi İmza")));
        QCOMPARE(linesWith(p, QStringLiteral("Selim")), QStringList{QStringLiteral("1 1 Selim Malik")});
        QCOMPARE(linesWith(p, QStringLiteral("Derya")), QStringList{QStringLiteral("Giriş Kat 2 Derya Malik")});
        // Only owners are listed, so the tenant Kiracı Kemal is absent.
        QVERIFY(!p.contains(QStringLiteral("Kemal")));
    }

    // The statements' member list, its refusals and the statement with its sums.
    void statement()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.templateItems(b);
        const int a = h.f.block(b, QStringLiteral("A"));
        const int f1 = h.f.flat(b, a, QStringLiteral("7")), f2 = h.f.flat(b, a, QStringLiteral("8"));
        const int ali = h.f.resident(b, f1, QStringLiteral("Ali Veli"));
        const int leaver = h.f.resident(b, f2, QStringLiteral("Oğuz Ayrılan"));
        // Ali's movements: debt 100 on 01.01, payment 40 on 01.05, and debt 25 on 01.03 posted
        // with 1 and 3. This gives a balance of 100 + 25 − 40 = 85, shown in his choice as "85,00
        // TL".
        h.f.debt(b, f1, ali, lira(100), day(2026, 1, 1));
        h.f.payment(b, f1, ali, lira(40), day(2026, 1, 5));
        h.f.debt(b, f1, ali, lira(25), day(2026, 1, 3), 1, 3);
        h.f.debt(b, f2, leaver, lira(10));
        h.f.moveOut(b, leaver);

        Screen s(h);
        QVERIFY(s.choices().contains(QStringLiteral("A | 7 | Ali Veli | 85,00 TL")));
        // The member who moved out is left out of the default list.
        QVERIFY(!s.choices().join(QString()).contains(QStringLiteral("Oğuz")));
        // The list starts with no choice made, so the first report click is refused.
        QCOMPARE(s.members()->currentIndex(), -1);

        s.click("R_UyeGelirGider");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Eksik Bilgi"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Raporlamak İstediğin Üyeyi Seçmelisin."));
        // A refused click opens no preview at all.
        QVERIFY(s.reports.shown.isEmpty());

        // Typed keys do not choose.
        s.members()->setFocus();
        // Every choice begins with "A", yet typing it leaves the index at −1.
        QTest::keyClicks(s.members(), QStringLiteral("A"));
        QCOMPARE(s.members()->currentIndex(), -1);

        choose(s.members(), QStringLiteral("A | 7 | Ali Veli | 85,00 TL"));
        s.click("R_UyeGelirGider");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_Bireysel"));
        const QString p = s.all();
        QVERIFY(oneLine(p).contains(QStringLiteral("A Blok 7 Nolu Daire - Ali Veli - Borç/Ödeme Bilgisi")));
        // Rows are newest first by date, regardless of the order in which they were posted.
        QCOMPARE(datedRows(p), (QStringList{QStringLiteral("05.01.2026 Ödeme Ödeme 40,00"),
                                            QStringLiteral("03.01.2026 Borç ( Doğalgaz ) Aidat 25,00"),
                                            QStringLiteral("01.01.2026 Borç ( Aidat ) Aidat 100,00")}));
        QVERIFY(oneLine(p).contains(QStringLiteral("Toplam BORÇ : 125,00 ₺")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Toplam ÖDEME : 40,00 ₺")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Fark : 85,00 ₺")));
        // In Excel the member is on top, a zero stays empty, the balance is a number.
        const XlsxFile &x = s.reports.last().sheet;
        QCOMPARE(x.text(QStringLiteral("A3")), QStringLiteral("A Blok 7 Nolu Daire - Ali Veli - Borç/Ödeme Bilgisi"));
        // Six rows are frozen here, so the movements start at row 7 in the same newest-first
        // order. Row 10 sums D7:D9 to 125 and E7:E9 to 40.
        QCOMPARE(x.frozenRows, 6);
        QCOMPARE(XlsxFile::dateOf(x.number(QStringLiteral("A7"))), day(2026, 1, 5));
        // mid(1) skips the date cell. The payment row has an empty debt cell and shows 40 in
        // column E.
        QCOMPARE(x.row(7, 5).mid(1), (QStringList{QStringLiteral("Ödeme"), QStringLiteral("Ödeme"), QString(),
                                                  QStringLiteral("40")}));
        QCOMPARE(x.text(QStringLiteral("B8")), QStringLiteral("Borç ( Doğalgaz )"));
        QCOMPARE(x.cell(QStringLiteral("D10")).formula, QStringLiteral("SUBTOTAL(9,D7:D9)"));
        QCOMPARE(x.number(QStringLiteral("D10")), 125.0);
        QCOMPARE(x.number(QStringLiteral("E10")), 40.0);
        QCOMPARE(x.text(QStringLiteral("A11")), QStringLiteral("Fark :"));
        QCOMPARE(x.number(QStringLiteral("E11")), 85.0);
        // The difference, 125 − 40 = 85, is a plain number, not a formula.
        QVERIFY(x.cell(QStringLiteral("E11")).formula.isEmpty());

        // A movement added after the list was loaded makes the choice outdated.
        h.f.payment(b, f1, ali, lira(5));
        s.click("R_UyeGelirGider2");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Üye bulunamadı"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Lütfen doğru üyeyi seçiniz."));
        QCOMPARE(s.reports.shown.size(), 1);

        // Those who moved out are reachable only with "Ayrılış Yapanları Göster".
        s.tick("CheckBireyselAyrilisYapanlariGoster");
        // With the box ticked, the list holds only the member who moved out, with his 10,00 debt.
        QCOMPARE(s.choices(), QStringList{QStringLiteral("A | 8 | Oğuz Ayrılan | 10,00 TL")});
        choose(s.members(), s.choices().first());
        s.click("R_UyeGelirGider");
        QVERIFY(oneLine(s.all()).contains(QStringLiteral("Fark : 10,00 ₺")));
    }

    // The running balance: two movements on one day show the balance after the first alone,
    // then after both; payments print bold, newest first.
    void runningBalance()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.templateItems(b);
        const int a = h.f.block(b, QStringLiteral("A"));
        const int f1 = h.f.flat(b, a, QStringLiteral("1"));
        const int ali = h.f.resident(b, f1, QStringLiteral("Ali Veli"));
        h.f.debt(b, f1, ali, lira(50), day(2026, 1, 1));
        h.f.debt(b, f1, ali, lira(100), day(2026, 1, 9));
        h.f.payment(b, f1, ali, lira(30), day(2026, 1, 9));
        // A 999 debt on the same day under resident 0. It appears neither in Ali's rows nor in his
        // balance of 120,00.
        h.f.debt(b, f1, 0, lira(999), day(2026, 1, 9)); // the absent owner's account is another member

        Screen s(h);
        choose(s.members(), QStringLiteral("A | 1 | Ali Veli | 120,00 TL"));
        s.click("R_UyeGelirGider2");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_Bireysel2"));
        // Running balance traced oldest first: 50 after 01.01, 150 after the 100 on 09.01, and 120
        // after the 30 payment that same day. The rows are then printed newest first.
        QCOMPARE(datedRows(s.all()), (QStringList{QStringLiteral("09.01.2026 Ödeme ( Ödeme ) Ödeme 30,00 120,00"),
                                                  QStringLiteral("09.01.2026 Borç ( Aidat ) Aidat 100,00 150,00"),
                                                  QStringLiteral("01.01.2026 Borç ( Aidat ) Aidat 50,00 50,00")}));
        QVERIFY(oneLine(s.all()).contains(QStringLiteral("Tarih Tür Açıklama Tutar Devreden")));
    }

    // The building's income and expense in its three forms.
    void incomeExpense()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        // Income item 1 and expense item 1 get names. The movements below use kind 0 for income, 1
        // for expense and 2 for invoices, as the expected lines show.
        h.f.item(b, ItemKind::Income, 1, QStringLiteral("Kira Geliri"));
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Temizlik"));
        const int a = h.f.block(b, QStringLiteral("A"));
        const int f1 = h.f.flat(b, a, QStringLiteral("1"));
        const int ali = h.f.resident(b, f1, QStringLiteral("Ali Veli"));
        h.f.installation(b, QStringLiteral("4001"), 1);
        const int inv = h.f.invoice(b, QStringLiteral("4001"), 1, lira(75), day(2026, 1, 2), day(2026, 1, 20), true);
        // This invoice's installation 4999 was never created, so its expense line has no
        // installation name.
        const int lost = h.f.invoice(b, QStringLiteral("4999"), 2, lira(25), day(2026, 1, 2), day(2026, 1, 20), true);
        h.f.buildingMovement(b, 0, 1, lira(500), day(2026, 1, 1), QStringLiteral("Ocak kirası"));
        h.f.buildingMovement(b, 1, 1, lira(100), day(2026, 1, 31), QStringLiteral("Merdiven"));
        h.f.buildingMovement(b, 2, inv, lira(75), day(2026, 1, 15), QStringLiteral("Fatura Seri No: E1"));
        h.f.buildingMovement(b, 2, lost, lira(25), day(2026, 1, 16), QStringLiteral("Fatura Seri No: S1"));
        // Totals traced: income is 500 + 40 + 60 + 7 = 607, and expenses are 100 + 75 + 25 + 3 =
        // 203. January alone has expenses 200 and income 600, February has expenses 3, and closing
        // cash is 607 − 203 = 404.
        h.f.buildingMovement(b, 0, 1, lira(7), day(2025, 12, 15), QStringLiteral("Dönemsiz"));
        h.f.buildingMovement(b, 1, 1, lira(3), day(2026, 2, 1), QStringLiteral("Şubat temizliği"));
        h.f.payment(b, f1, ali, lira(40), day(2026, 1, 10));
        h.f.payment(b, f1, ali, lira(60), day(2026, 1, 20));

        Screen s(h);
        // Without a date range, the range edits stay hidden.
        QVERIFY(!child<QDateEdit>(&s.w, "DateGGBas")->isVisible());
        const QDate today = QDate::currentDate();
        // Both edits default to the first and last day of the current month.
        QCOMPARE(child<QDateEdit>(&s.w, "DateGGBas")->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(child<QDateEdit>(&s.w, "DateGGBit")->date(), QDate(today.year(), today.month(), today.daysInMonth()));

        // Totals, no date range: member payments of a period make one line.
        s.click("R_PelkoranGelirGider");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_ApGelirGider"));
        QString p = s.all();
        QVERIFY(p.contains(QStringLiteral("Pelkoranın Tüm Gelir/Gider Listesi")));
        QCOMPARE(linesWith(p, QStringLiteral("Üyelerden Gelen Ödemeler")),
                 QStringList{QStringLiteral("Gelir Üyelerden Gelen Ödemeler 100,00")});
        QCOMPARE(linesWith(p, QStringLiteral("TesNo")), QStringList{QStringLiteral("Gider Fatura Elektirik - TesNo: 4001 75,00")});
        // Two invoice lines: the named 4001 line and the nameless 25,00 line for 4999.
        QCOMPARE(linesWith(p, QStringLiteral("Gider Fatura")).size(), 2); // the lost installation's line has no name
        QVERIFY(linesWith(p, QStringLiteral("Gider Fatura")).contains(QStringLiteral("Gider Fatura 25,00")));
        // The movement outside every period comes first, under an empty period.
        QVERIFY(p.indexOf(QStringLiteral("7,00")) < p.indexOf(QStringLiteral("Ocak 2026")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Ocak 2026 Dönem Toplam : 200,00 600,00")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Şubat 2026 Dönem Toplam : 3,00 0,00")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Toplam Gelir : 607,00 ₺")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Toplam Gider : 203,00 ₺")));
        // The cash at both ends: nothing before the first movement, what is left after the last.
        QVERIFY(oneLine(p).contains(QStringLiteral("Dönem Başı Kasa : 0,00 ₺")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Dönem Sonu Kasa : 404,00 ₺")));
        {
            // Excel: each period's rows with their sums, an income row's expense cell empty,
            // the grand totals and the cash at both ends under "Gelir".
            const XlsxFile &x = s.reports.last().sheet;
            QCOMPARE(x.text(QStringLiteral("A3")), QStringLiteral("Pelkoranın Tüm Gelir/Gider Listesi"));
            QCOMPARE(x.row(5, 4), (QStringList{QStringLiteral("Tür"), QStringLiteral("Grup Tür Adı"), QStringLiteral("Gider"),
                                               QStringLiteral("Gelir")}));
            // rowOf without a column finds the January total's label row. C holds its expenses and
            // D its income.
            const int january = x.rowOf(QStringLiteral("Ocak 2026 Dönem Toplam :"));
            QVERIFY(january > 0);
            QCOMPARE(x.number(QStringLiteral("C%1").arg(january)), 200.0);
            QCOMPARE(x.number(QStringLiteral("D%1").arg(january)), 600.0);
            QVERIFY(x.cell(QStringLiteral("D%1").arg(january)).formula.startsWith(QStringLiteral("SUBTOTAL(9,D")));
            const int total = x.rowOf(QStringLiteral("Genel Toplam :"));
            // The grand total sums every row from 6 to the row above it. The period totals are
            // SUBTOTAL cells, so the grand total skips them.
            QCOMPARE(x.cell(QStringLiteral("C%1").arg(total)).formula, QStringLiteral("SUBTOTAL(9,C6:C%1)").arg(total - 1));
            QCOMPARE(x.number(QStringLiteral("C%1").arg(total)), 203.0);
            QCOMPARE(x.number(QStringLiteral("D%1").arg(total)), 607.0);
            // The opening and closing cash rows sit directly under the grand total, in that order.
            QCOMPARE(x.rowOf(QStringLiteral("Dönem Başı Kasa :")), total + 1);
            QCOMPARE(x.number(QStringLiteral("D%1").arg(total + 1)), 0.0);
            QCOMPARE(x.number(QStringLiteral("D%1").arg(total + 2)), 404.0);
            int income = 0;
            for (int r = 6; r < total && !income; ++r)
                if (x.text(QStringLiteral("B%1").arg(r)) == QStringLiteral("Üyelerden Gelen Ödemeler"))
                    income = r;
            QVERIFY(income > 0);
            // The income row has no expense cell in the sheet at all, not a cell holding zero.
            QVERIFY(!x.cells.contains(QStringLiteral("C%1").arg(income)));
            QCOMPARE(x.number(QStringLiteral("D%1").arg(income)), 100.0);
        }

        // Detailed over January: both ends of the range count, each payment is its own line.
        s.tick("CheckAGG_Detayli");
        // Ticking the detailed form also ticks the date range and shows the date edits.
        QVERIFY(s.box("CheckAGG_TarihliMi")->isChecked());
        QVERIFY(child<QDateEdit>(&s.w, "DateGGBas")->isVisible());
        // A January range. Movements on 01.01 and 31.01 are both inside it, while 2025-12-15 and
        // 2026-02-01 fall outside.
        child<QDateEdit>(&s.w, "DateGGBas")->setDate(day(2026, 1, 1));
        child<QDateEdit>(&s.w, "DateGGBit")->setDate(day(2026, 1, 31));
        s.click("R_PelkoranGelirGider");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_ApGelirGiderDetay"));
        p = s.all();
        QVERIFY(p.contains(QStringLiteral("01.01.2026 - 31.01.2026 Tarihler arasındaki Pelkoran Gelir/Gider Listesi")));
        // Each member payment is its own dated line, not the single summed line of the totals
        // form.
        QCOMPARE(linesWith(p, QStringLiteral("Kiraci - Ali Veli")),
                 (QStringList{QStringLiteral("10.01.2026 Kiraci - Ali Veli Ödeme 40,00"),
                              QStringLiteral("20.01.2026 Kiraci - Ali Veli Ödeme 60,00")}));
        QCOMPARE(linesWith(p, QStringLiteral("Ocak kirası")),
                 QStringList{QStringLiteral("01.01.2026 Kira Geliri Ocak kirası 500,00")});
        QCOMPARE(linesWith(p, QStringLiteral("Merdiven")), QStringList{QStringLiteral("31.01.2026 Temizlik Merdiven 100,00")});
        QVERIFY(!p.contains(QStringLiteral("Dönemsiz")) && !p.contains(QStringLiteral("Şubat temizliği")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Toplam Gelir : 600,00 ₺")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Toplam Gider : 200,00 ₺")));
        // December's 7,00 is the cash January starts with.
        QVERIFY(oneLine(p).contains(QStringLiteral("Dönem Başı Kasa : 7,00 ₺")));
        QVERIFY(oneLine(p).contains(QStringLiteral("Dönem Sonu Kasa : 407,00 ₺")));

        // The date range stays while the detailed form needs it.
        s.tick("CheckAGG_TarihliMi");
        // Clicking the box while the detailed form is on leaves it ticked.
        QVERIFY(s.box("CheckAGG_TarihliMi")->isChecked());

        // The cash book: expenses, then income, each on its own page and numbered from 1.
        s.tick("CheckAGG_KasaDefteri");
        s.click("R_PelkoranGelirGider");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_ApGelirGiderDetayKasaDefteri"));
        const QStringList pages = s.reports.last().pages;
        QCOMPARE(pages.size(), 2);
        QVERIFY(oneLine(pages[0]).contains(QStringLiteral("Ocak 2026 Gider")));
        // Expenses are numbered in date order from 1: E1 on 15.01 is 1, S1 on 16.01 is 2, and
        // Merdiven on 31.01 is 3. The income page restarts at 1 with the rent.
        QCOMPARE(linesWith(pages[0], QStringLiteral("15.01.2026")),
                 QStringList{QStringLiteral("1 15.01.2026 Elektirik - TesNo: 4001 Fatura Seri No: E1 75,00")});
        QCOMPARE(linesWith(pages[0], QStringLiteral("31.01.2026")),
                 QStringList{QStringLiteral("3 31.01.2026 Temizlik Merdiven 100,00")});
        QVERIFY(oneLine(pages[0]).contains(QStringLiteral("Ocak 2026 Dönem Toplam : 200,00")));
        QVERIFY(oneLine(pages[1]).contains(QStringLiteral("Ocak 2026 Gelir")));
        QCOMPARE(linesWith(pages[1], QStringLiteral("01.01.2026")).value(0), QStringLiteral("1 01.01.2026 Kira Geliri Ocak kirası 500,00"));
        QVERIFY(oneLine(pages[1]).contains(QStringLiteral("Ocak 2026 Dönem Toplam : 600,00")));
        {
            // Excel: one table, each kind under its caption, numbered from 1, dates as dates.
            const XlsxFile &x = s.reports.last().sheet;
            QCOMPARE(x.row(5, 6), (QStringList{QStringLiteral("Sn"), QStringLiteral("Tarih"), QStringLiteral("Grup Tür Adı"),
                                               QStringLiteral("Açıklama"), QStringLiteral("Gider"), QStringLiteral("Gelir")}));
            // The workbook puts both kinds in one table. Row 6 is the January invoice caption, and
            // row 7 is the first numbered expense, with its date stored as a date.
            QCOMPARE(x.text(QStringLiteral("A6")), QStringLiteral("Ocak 2026 - Gider Fatura"));
            QCOMPARE(x.number(QStringLiteral("A7")), 1.0);
            QCOMPARE(x.cell(QStringLiteral("B7")).format, QStringLiteral("dd.mm.yyyy"));
            QCOMPARE(XlsxFile::dateOf(x.number(QStringLiteral("B7"))), day(2026, 1, 15));
            QCOMPARE(x.number(QStringLiteral("E7")), 75.0);
            const int rent = x.rowOf(QStringLiteral("Ocak kirası"), QStringLiteral("D"));
            QVERIFY(x.text(QStringLiteral("A%1").arg(rent - 1)).startsWith(QStringLiteral("Ocak 2026 - ")));
            // Numbering restarts at 1 under the income caption. The rent fills only the income
            // column F.
            QCOMPARE(x.number(QStringLiteral("A%1").arg(rent)), 1.0);
            QCOMPARE(x.number(QStringLiteral("F%1").arg(rent)), 500.0);
            QVERIFY(!x.cells.contains(QStringLiteral("E%1").arg(rent)));
            const int total = x.rowOf(QStringLiteral("Genel Toplam :"));
            QCOMPARE(x.number(QStringLiteral("E%1").arg(total)), 200.0);
            QCOMPARE(x.number(QStringLiteral("F%1").arg(total)), 600.0);
        }
        // Each page says whose book it is and which page of how many.
        const QString building = h.f.value(QStringLiteral("SELECT T_PELKORAN_ADI FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                                           QStringLiteral("B"), b).toString();
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY(oneLine(pages[i]).contains(building + QStringLiteral(" - Kasa Defteri")));
            QVERIFY(oneLine(pages[i]).contains(QStringLiteral("Sayfa : %1 / 2").arg(i + 1)));
        }
        QVERIFY(h.ui.messages().isEmpty());
    }

    // A workbook that cannot be written is one message, and the preview stays open.
    void excelSaveFails()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        TFrmRaporlama w(h.ctx);
        QTemporaryDir dir;
        bool shown = false;
        h.ctx.showModal = [&](QDialog *d) {
            auto *preview = qobject_cast<ReportPreview *>(d);
            QVERIFY(preview);
            shown = true;
            // The path points into a folder "yok" that is never created inside the temporary
            // directory, so the save fails.
            preview->askXlsxPath = [&dir] { return dir.filePath(QStringLiteral("yok/liste.xlsx")); };
            // The hook returns without closing the preview. The only thing checked afterwards is
            // the single message naming the failed path.
            preview->findChild<QToolButton *>(QStringLiteral("BtnExcel"))->click();
        };
        w.show();
        auto *p = child<QLabel>(&w, "R_UyeListesi");
        QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
        QVERIFY(shown);
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Excel"));
        QCOMPARE(h.ui.lastMessage().text,
                 QStringLiteral("Excel dosyası kaydedilemedi:\n%1\n\nKlasöre yazma izniniz olduğundan ve diskte yer "
                                "bulunduğundan emin olup tekrar deneyin.")
                     .arg(dir.filePath(QStringLiteral("yok/liste.xlsx"))));
    }

    // Ticking the cash book ticks the detailed form and the date range and shows the dates.
    void checkBoxChain()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        Screen s(h);
        // Ticking the cash book also ticks the detailed form and the date range, and shows the end
        // date.
        s.tick("CheckAGG_KasaDefteri");
        QVERIFY(s.box("CheckAGG_Detayli")->isChecked());
        QVERIFY(s.box("CheckAGG_TarihliMi")->isChecked());
        QVERIFY(child<QDateEdit>(&s.w, "DateGGBit")->isVisible());
        // With the cash book on, clicking the detailed box leaves it ticked.
        s.tick("CheckAGG_Detayli");
        QVERIFY(s.box("CheckAGG_Detayli")->isChecked());
        // Unticking in order (cash book, then detailed form, then date range) finally clears the
        // range and hides the dates again.
        s.tick("CheckAGG_KasaDefteri");
        s.tick("CheckAGG_Detayli");
        s.tick("CheckAGG_TarihliMi");
        QVERIFY(!s.box("CheckAGG_TarihliMi")->isChecked());
        QVERIFY(!child<QDateEdit>(&s.w, "DateGGBit")->isVisible());
    }

    // Two active periods over one day: the report is refused with the reason.
    void overlappingPeriods()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        // The 20.01 movement lies both in January's monthly period and in period 9001, which runs
        // from 15.01 to 15.02.
        h.f.buildingMovement(b, 0, 1, lira(5), day(2026, 1, 20));
        period(9001, QStringLiteral("Çakışan"), day(2026, 1, 15), day(2026, 2, 15));
        Screen s(h);
        s.click("R_PelkoranGelirGider");
        // The period is dropped before the checks. A failing QVERIFY returns early, so this order
        // keeps the overlap from reaching later tests either way.
        dropPeriod(9001);
        QVERIFY(s.reports.shown.isEmpty());
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("Çakışan")));
    }

    // The list of sent messages: this building's messages of this application within the
    // chosen days, newest first, each with its number, time and any blocking note; the
    // days default to the current month.
    void sentMessageReport()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int other = h.f.building();
        const QString blocked = QStringLiteral("(555)777-00-01");
        const QString plain = QStringLiteral("(555)777-00-02");
        // Six messages: one second before the range, the first and last seconds of March, one
        // second after, one with module 2 and one from another building. Only the two March
        // messages of this building and module 1 may appear.
        h.f.smsSent(b, 1, QStringLiteral("BORC"), QStringLiteral("Mesaj önce"), plain, at("2026-02-28T23:59:59"));
        h.f.smsSent(b, 1, QStringLiteral("BORC"), QStringLiteral("Mesaj ilk gün"), plain, at("2026-03-01T00:00:00"));
        h.f.smsSent(b, 1, QStringLiteral("BORC"), QStringLiteral("Mesaj son gün"), blocked, at("2026-03-31T23:59:59"));
        h.f.smsSent(b, 1, QStringLiteral("BORC"), QStringLiteral("Mesaj sonra"), plain, at("2026-04-01T00:00:00"));
        h.f.smsSent(b, 2, QStringLiteral("BORC"), QStringLiteral("Mesaj başka modül"), plain, at("2026-03-10T10:00:00"));
        h.f.smsSent(other, 1, QStringLiteral("BORC"), QStringLiteral("Mesaj başka bina"), plain, at("2026-03-10T10:00:00"));
        QSqlQuery q(t->adminHandle());
        // Blocks one number from 2026-03-05. That date is printed at the end of its message's
        // line, and "Engelledi" follows on a wrapped line of its own.
        q.prepare(QStringLiteral("INSERT INTO SMS_ENGEL (T_TEL, T_CREATETAR) VALUES (?, '2026-03-05 08:00:00')"));
        q.addBindValue(blocked);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

        Screen s(h);
        auto *from = child<QDateEdit>(&s.w, "DateSMSBas");
        auto *to = child<QDateEdit>(&s.w, "DateSMSBit");
        const QDate today = QDate::currentDate();
        QCOMPARE(from->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(to->date(), QDate(today.year(), today.month(), today.daysInMonth()));
        // The report's picture and its start date both sit in the group that smsListGroup returns.
        QCOMPARE(child<QLabel>(&s.w, "R_SmsGonderim")->parentWidget(), s.w.smsListGroup());
        QCOMPARE(from->parentWidget(), s.w.smsListGroup());

        from->setDate(day(2026, 3, 1));
        to->setDate(day(2026, 3, 31));
        s.click("R_SmsGonderim");
        QCOMPARE(s.reports.last().layout, QStringLiteral("R_SMS"));
        const QString all = s.all();
        QVERIFY(all.contains(QStringLiteral("Deneme Sitesi")));
        QCOMPARE(linesWith(all, QStringLiteral("Tarihler Arası SMS Gönderim Raporu")),
                 QStringList{QStringLiteral("01.03.2026 - 31.03.2026 Tarihler Arası SMS Gönderim Raporu")});
        for (const char *absent : {"önce", "sonra", "başka modül", "başka bina"})
            QVERIFY2(!all.contains(QStringLiteral("Mesaj ") + QString::fromUtf8(absent)), absent);
        QVERIFY(all.indexOf(QStringLiteral("Mesaj son gün")) >= 0);
        // The last day's message is listed before the first day's, so the list is newest first.
        QVERIFY(all.indexOf(QStringLiteral("Mesaj son gün")) < all.indexOf(QStringLiteral("Mesaj ilk gün")));
        QVERIFY2(linesWith(all, QStringLiteral("Mesaj son gün")).value(0).startsWith(blocked), qPrintable(all));
        QVERIFY2(linesWith(all, QStringLiteral("Mesaj ilk gün")).value(0).startsWith(plain), qPrintable(all));
        QCOMPARE(linesWith(all, QStringLiteral("31.03.2026 23:59:59")).size(), 1);
        QCOMPARE(linesWith(all, QStringLiteral("01.03.2026 00:00:00")).size(), 1);
        // The blocking note stands beside the blocked number's message only, wrapped in its
        // own column rather than cut off at the message's edge.
        QCOMPARE(oneLine(all).count(QStringLiteral("Engelledi")), 1);
        QVERIFY2(linesWith(all, QStringLiteral("Mesaj son gün")).value(0).endsWith(QStringLiteral("2026-03-05")),
                 qPrintable(all));
        QVERIFY(!linesWith(all, QStringLiteral("Mesaj son gün")).value(0).contains(QStringLiteral("Engelledi")));
        const QString afterLast = oneLine(all.mid(all.indexOf(QStringLiteral("Mesaj son gün"))));
        QVERIFY2(afterLast.indexOf(QStringLiteral("Engelledi")) < afterLast.indexOf(QStringLiteral("Mesaj ilk gün")),
                 qPrintable(all));
    }

    // Days without messages: the building's name and the title with the days, no rows.
    void sentMessageReportEmpty()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        // The only message falls on 02.05, one day before the chosen range.
        h.f.smsSent(b, 1, QStringLiteral("BORC"), QStringLiteral("Mesaj dışarıda"), QStringLiteral("(555)777-00-03"),
                    at("2026-05-02T09:00:00"));
        Screen s(h);
        child<QDateEdit>(&s.w, "DateSMSBas")->setDate(day(2026, 5, 3));
        child<QDateEdit>(&s.w, "DateSMSBit")->setDate(day(2026, 5, 9));
        s.click("R_SmsGonderim");
        QCOMPARE(s.reports.last().pages.size(), 1);
        const QString p = s.reports.last().pages[0];
        QVERIFY(p.contains(QStringLiteral("Deneme Sitesi")));
        QCOMPARE(linesWith(p, QStringLiteral("Tarihler Arası SMS Gönderim Raporu")),
                 QStringList{QStringLiteral("03.05.2026 - 09.05.2026 Tarihler Arası SMS Gönderim Raporu")});
        QVERIFY(!p.contains(QStringLiteral("Mesaj")));
        QVERIFY(!p.contains(QStringLiteral("(555)")));
        // Even with no rows, the report is one page with its page counter.
        QVERIFY(p.contains(QStringLiteral("Sayfa : 1 / 1")));
    }

    // The screen's pages: the second one is the SMS page, the only "Tab2", and one put in
    // its place takes it over.
    void pagesAndSmsSlot()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        Screen s(h);
        QCOMPARE(s.w.windowTitle(), QStringLiteral("Raporlama Ekranı"));
        // Three tabs. Widget 2 is a MailPage and widget 1 is the built SmsPage, which is the only
        // child named "Tab2".
        QCOMPARE(s.w.page()->count(), 3);
        QCOMPARE(s.w.page()->tabText(0), QStringLiteral("Raporlama"));
        QCOMPARE(s.w.page()->tabText(1), QStringLiteral("SMS"));
        QCOMPARE(s.w.page()->tabText(2), QStringLiteral("E-posta"));
        QVERIFY(qobject_cast<MailPage *>(s.w.page()->widget(2)));
        auto *built = qobject_cast<SmsPage *>(s.w.page()->widget(1));
        QVERIFY(built);
        QCOMPARE(s.w.findChildren<QWidget *>(QStringLiteral("Tab2")), QList<QWidget *>{built});
        // Coming back to the page resets it.
        s.w.page()->setCurrentIndex(1);
        QTest::mouseClick(child<QRadioButton>(built, "RadioMesajTuruBorc"), Qt::LeftButton);
        QCOMPARE(built->kind(), SmsPage::Debt);
        s.w.page()->setCurrentIndex(0);
        s.w.page()->setCurrentIndex(1);
        // Leaving the SMS tab and coming back resets the chosen kind from Debt to NoKind.
        QCOMPARE(built->kind(), SmsPage::NoKind);

        auto *sms = new QLabel(QStringLiteral("SMS sayfası"));
        // setSmsPage swaps tab 1 for the label: the tab keeps its text, the count stays 3 and the
        // label becomes current. The form no longer has an SmsPage child, while smsListGroup keeps
        // its title.
        s.w.setSmsPage(sms);
        QCOMPARE(s.w.page()->count(), 3);
        QCOMPARE(s.w.page()->widget(1), sms);
        QCOMPARE(s.w.page()->tabText(1), QStringLiteral("SMS"));
        QCOMPARE(s.w.page()->currentWidget(), sms);
        QVERIFY(s.w.findChildren<SmsPage *>().isEmpty());
        QCOMPARE(s.w.smsListGroup()->title(), QStringLiteral("SMS Gönderim Listesi"));
    }

    // The "Raporlama SMS" tile opens the screen on its first page.
    void openedFromMainWindow()
    {
        Fixture f(t->handle());
        const int b = f.building();
        f.user(b, QStringLiteral("rapor@ornek.com"), QStringLiteral("gizli"));
        MainWindowHarness m(*t);
        // Signs in through the main window with a user of a fresh building before the hook is set.
        QVERIFY(m.signIn(QStringLiteral("rapor@ornek.com"), QStringLiteral("gizli")));
        QStringList opened;
        m.ctx.showModal = [&](QDialog *d) {
            auto *screen = qobject_cast<TFrmRaporlama *>(d);
            QVERIFY(screen);
            QCOMPARE(screen->page()->currentIndex(), 0);
            QVERIFY(qobject_cast<SmsPage *>(screen->page()->widget(1)));
            opened << d->windowTitle();
        };
        auto *w = m.get<QWidget>("ImgRaporlama");
        // The click hands exactly one dialog to showModal: a TFrmRaporlama showing its first tab,
        // with its SmsPage in place.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCOMPARE(opened, QStringList{QStringLiteral("Raporlama Ekranı")});
    }
};

// QTEST_MAIN creates the application and runs the private slots: initTestCase first, each test in
// turn, then cleanupTestCase.
QTEST_MAIN(TestRaporlama)
#include "tst_raporlama.moc"
