// The bank statement import driven as a manager drives it, signed in as the building's
// identity, with small exports in the shapes of three banks (written for these tests): a
// UTF-8 CSV under a title block, a Windows-1254 CSV with debit, credit and reference
// columns, an .xlsx of numeric cells and the .xls of the second bank's layout.

#include "common/DeletionStore.h"
#include "db/SqlQuery.h"
#include "domain/ItemKind.h"
#include "ledger/BankImportStore.h"
#include "ledger/FrmBankaEkstre.h"
#include "ledger/StatementFile.h"
#include "support/ScreenHarness.h"
#include "support/Typing.h"
#include "support/Widgets.h"
#include "support/ZipMaker.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace {

TestDatabase *t = nullptr;
const QString kApart = QStringLiteral("APARTID");

QString fixture(const char *name) { return QStringLiteral(PELKORAN_SOURCE_DIR "/tests/ledger/statements/") + QLatin1String(name); }

Money tl(double lira) { return Money::fromKurus(std::llround(lira * 100)); }

// Block A: 1 Ayşe Kılıç owing 500, 2 Mehmet Kılıç owing 750, 3 Zeynep Şahin (the owner Hasan
// Demir lives elsewhere); block B: 4 Can Öztürk. One expense item, "Asansör Bakımı".
struct Building {
    int id = 0;
    QList<int> flats;
    int ayse = 0, mehmet = 0, zeynep = 0, can = 0;
};

Building makeBuilding(ScreenHarness &h)
{
    Building b;
    b.id = h.f.building();
    const int a = h.f.block(b.id, QStringLiteral("A"));
    const int bb = h.f.block(b.id, QStringLiteral("B"));
    const QStringList owners = {QStringLiteral("Sahip Bir"), QStringLiteral("Sahip İki"), QStringLiteral("Hasan Demir"),
                                QStringLiteral("Sahip Dört")};
    for (int i = 0; i < 4; ++i) {
        Fixture::FlatOptions fo;
        fo.owner = owners[i];
        b.flats << h.f.flat(b.id, i < 3 ? a : bb, QString::number(i + 1), fo);
    }
    b.ayse = h.f.resident(b.id, b.flats[0], QStringLiteral("Ayşe Kılıç"));
    b.mehmet = h.f.resident(b.id, b.flats[1], QStringLiteral("Mehmet Kılıç"));
    b.zeynep = h.f.resident(b.id, b.flats[2], QStringLiteral("Zeynep Şahin"));
    b.can = h.f.resident(b.id, b.flats[3], QStringLiteral("Can Öztürk"));
    h.f.debt(b.id, b.flats[0], b.ayse, tl(500), QDate(2026, 11, 1));
    h.f.debt(b.id, b.flats[1], b.mehmet, tl(750), QDate(2026, 11, 1));
    h.f.item(b.id, ItemKind::Expense, 1, QStringLiteral("Asansör Bakımı"));
    h.signIn(b.id);
    return b;
}

struct Screen {
    explicit Screen(ScreenHarness &h) : frm(h.ctx)
    {
        frm.show();
        in = child<QTableView>(&frm, "GridGelen");
        out = child<QTableView>(&frm, "GridGiden");
    }
    void read(const QString &bank, const char *file)
    {
        child<QComboBox>(&frm, "ComboBanka")->setCurrentText(bank);
        frm.openFile(fixture(file));
        child<QPushButton>(&frm, "BtnEslestir")->click();
    }
    QString cell(QTableView *g, int row, int column) const { return g->model()->index(row, column).data().toString(); }
    void tick(QTableView *g, int row, bool on)
    {
        QVERIFY(g->model()->setData(g->model()->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    void account(int row, const QString &startsWith)
    {
        in->setCurrentIndex(in->model()->index(row, 1));
        auto *combo = child<QComboBox>(&frm, "ComboHesap");
        int at = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).contains(startsWith))
                at = i;
        QVERIFY2(at >= 0, qPrintable(startsWith));
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
    }
    void post(ScreenHarness &h)
    {
        h.ui.answerYes();
        child<QPushButton>(&frm, "BtnAktar")->click();
    }
    QString summary() const { return child<QLabel>(&frm, "LblOzet")->text(); }

    TFrmBankaEkstre frm;
    QTableView *in = nullptr;
    QTableView *out = nullptr;
};

QString payments(ScreenHarness &h, int apartId)
{
    SqlQuery q(h.f.handle(), QStringLiteral("SELECT CONCAT_WS('|', T_UYEID, T_DAIREID, T_TUTAR, T_TARIH, T_ACIKLAMA) FROM A_UYE_HAREKET"
                                            " WHERE T_APARTID = :APARTID AND T_TUR = 1 AND T_TUR_DETAY = 4 ORDER BY T_HAREKETID"));
    q.bind(kApart, apartId).exec();
    QStringList rows;
    while (q.next())
        rows << q.raw().value(0).toString();
    return rows.join(u'\n');
}

int count(ScreenHarness &h, const QString &sql, int apartId) { return h.f.value(sql, kApart, apartId).toInt(); }

} // namespace

class TestBankaEkstre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { t = new TestDatabase(QStringLiteral("bankaekstre")); }
    void cleanupTestCase() { delete t; }

    // Bank A: the header under a title block, one signed amount column.
    void matchChangeDropPostAndSkip()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        Screen s(h);
        s.read(QStringLiteral("Örnek Bank A"), "banka_a.csv");
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(s.in->model()->rowCount(), 5);
        QCOMPARE(s.out->model()->rowCount(), 1);
        QCOMPARE(s.cell(s.in, 0, 4), QStringLiteral("A / 1 - Ayşe Kılıç"));
        QCOMPARE(s.cell(s.in, 0, 5), QStringLiteral("%65"));
        QCOMPARE(s.cell(s.in, 1, 4), QStringLiteral("A / 2 - Mehmet Kılıç"));
        // Two residents named Kılıç: the amount against the open debt picks Ayşe, less surely.
        QCOMPARE(s.cell(s.in, 2, 4), QStringLiteral("A / 1 - Ayşe Kılıç"));
        QCOMPARE(s.cell(s.in, 2, 5), QStringLiteral("%40"));
        // A line that matches nothing is offered unticked.
        QCOMPARE(s.cell(s.in, 3, 4), QStringLiteral("— Eşleştirilmedi —"));
        QCOMPARE(s.in->model()->index(3, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(s.cell(s.in, 4, 4), QStringLiteral("A / 3 - Zeynep Şahin"));
        QCOMPARE(s.cell(s.out, 0, 3), QStringLiteral("1.250,00"));
        auto *tabs = child<QTabWidget>(&s.frm, "TabEkstre");
        QCOMPARE(tabs->tabText(0), QStringLiteral("Gelen Ödemeler (5)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Giden (Gider) (1)"));
        // The mapping is kept for the building.
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT_WS('|', T_SUTUN_TARIH, T_SUTUN_ACIKLAMA, T_SUTUN_TUTAR) FROM A_BANKA_ESLEME"
                                          " WHERE T_APARTID = :APARTID AND T_BANKA = 'Örnek Bank A'"), kApart, b.id).toString(),
                 QStringLiteral("Tarih|Açıklama|Tutar"));

        // The manager gives the unknown payment to Can and drops the unsure one.
        s.account(3, QStringLiteral("Can Öztürk"));
        QCOMPARE(s.cell(s.in, 3, 4), QStringLiteral("B / 4 - Can Öztürk"));
        s.tick(s.in, 2, false);
        QVERIFY(s.summary().startsWith(QStringLiteral("Aktarılacak: 4 ödeme (2.550,00 ₺), 0 gider (0,00 ₺).")));
        s.post(h);
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Ekstre Aktarıldı"));
        QCOMPARE(payments(h, b.id),
                 QStringLiteral("%1|%2|500.00|2026-12-01|EFT AYŞE KILIÇ ARALIK AİDAT\n"
                                "%3|%4|750.00|2026-12-02|HAVALE KILIC A BLOK D:2\n"
                                "%5|%6|300.00|2026-12-04|FAST GÖNDEREN BİLİNMEYEN KİŞİ\n"
                                "%7|%8|1000.00|2026-12-05|A3 ZEYNEP ŞAHİN")
                     .arg(b.ayse).arg(b.flats[0]).arg(b.mehmet).arg(b.flats[1]).arg(b.can).arg(b.flats[3]).arg(b.zeynep).arg(b.flats[2]));
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 4);
        // What is left on screen: the dropped line and the expense.
        QCOMPARE(s.in->model()->rowCount(), 1);
        QVERIFY(s.summary().contains(QStringLiteral("Daha önce aktarılmış 4 satır atlandı.")));

        // The same file again posts nothing twice.
        s.read(QStringLiteral("Örnek Bank A"), "banka_a.csv");
        QCOMPARE(s.in->model()->rowCount(), 1);
        QVERIFY(s.summary().contains(QStringLiteral("4 satır atlandı")));
        // The next week's export of a bank mapped before is matched as soon as it is read,
        // with this file's counts alone; it overlaps by two lines and the kept mapping finds
        // its longer header.
        s.frm.openFile(fixture("banka_a_sonraki.csv"));
        QCOMPARE(s.in->model()->rowCount(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Gelen Ödemeler (1)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Giden (Gider) (1)"));
        QVERIFY2(s.summary().contains(QStringLiteral("1 satır atlandı")), qPrintable(s.summary()));
        // Matching it again by the button gives the same.
        s.read(QStringLiteral("Örnek Bank A"), "banka_a_sonraki.csv");
        QCOMPARE(s.in->model()->rowCount(), 1);
        QCOMPARE(s.cell(s.in, 0, 4), QStringLiteral("B / 4 - Can Öztürk"));
        QVERIFY(s.summary().contains(QStringLiteral("1 satır atlandı")));
        // The electricity bill as an expense under the chosen item.
        s.tick(s.out, 0, true);
        child<QComboBox>(&s.frm, "ComboGiderKalemi")->setCurrentText(QStringLiteral("Asansör Bakımı"));
        s.post(h);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR = 1"), b.id), 5);
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT_WS('|', T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR, T_ACIKLAMA) FROM A_APART_HAREKET"
                                          " WHERE T_APARTID = :APARTID"), kApart, b.id).toString(),
                 QStringLiteral("1|1|1250.00|2026-12-05|ELEKTRİK FATURASI ÖDEMESİ"));
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 6);
    }

    // The bank's name is the manager's typing, not part of a line: the same file under another
    // name posts nothing twice, and a line kept under its bank's name before is known too.
    void anotherBankNamePostsNothingTwice()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        Screen s(h);
        s.read(QStringLiteral("Ziraat Bankası"), "banka_a.csv");
        QCOMPARE(s.in->model()->rowCount(), 5);
        s.post(h);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 4);

        s.read(QStringLiteral("TC Ziraat"), "banka_a.csv");
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(s.in->model()->rowCount(), 1);
        QCOMPARE(s.out->model()->rowCount(), 1);
        QVERIFY(s.summary().contains(QStringLiteral("Daha önce aktarılmış 4 satır atlandı.")));

        // The unmatched line, kept the way lines were kept before: by the bank's name.
        const StatementRules::Parsed parsed =
            StatementRules::parse(StatementFile::read(fixture("banka_a.csv")).rows,
                                  *BankImportStore::mapping(h.ctx.db.handle(), b.id, QStringLiteral("TC Ziraat")),
                                  QStringLiteral("TC Ziraat"));
        const StatementRules::Line unmatched = parsed.lines[3];
        QCOMPARE(unmatched.description, QStringLiteral("FAST GÖNDEREN BİLİNMEYEN KİŞİ"));
        h.f.value(QStringLiteral("INSERT INTO A_EKSTRE_SATIR (T_APARTID, T_PARMAKIZI, T_HAREKETID, T_BANKA, T_TARIH, T_TUTAR)"
                                 " SELECT :APARTID, :F, MIN(T_HAREKETID), 'TC Ziraat', '2026-12-04', 300"
                                 " FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"),
                  kApart, b.id, QStringLiteral("F"), unmatched.bankKeyed);
        s.read(QStringLiteral("TC Ziraat"), "banka_a.csv");
        QCOMPARE(s.in->model()->rowCount(), 0);
        QVERIFY(s.summary().contains(QStringLiteral("Daha önce aktarılmış 5 satır atlandı.")));
        const BankImportStore::Outcome again =
            BankImportStore::post(h.ctx.db.handle(), b.id, QStringLiteral("TC Ziraat"), {{unmatched, b.flats[3], b.can}}, {}, 1);
        QCOMPARE(again.payments, 0);
        QCOMPARE(again.skipped, 1);
    }

    // A payment deleted through the deletion screen's store frees its line: the file read
    // again offers it, and only it.
    void deletedPaymentFreesItsLine()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        Screen s(h);
        s.read(QStringLiteral("Örnek Bank A"), "banka_a.csv");
        s.post(h);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 4);
        const QString line = QStringLiteral("EFT AYŞE KILIÇ ARALIK AİDAT");
        const int ayse = h.f.value(QStringLiteral("SELECT T_HAREKETID FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR = 1"
                                                  " AND T_ACIKLAMA = :A"),
                                   kApart, b.id, QStringLiteral("A"), line)
                             .toInt();
        QVERIFY(DeletionStore(h.ctx.db.handle())
                    .memberMovement({b.id, 1, QStringLiteral("PC"), QStringLiteral("Yanlış hesaba işlendi")}, ayse, 1, 4)
                    .done());
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 3);

        s.read(QStringLiteral("Örnek Bank A"), "banka_a.csv");
        QCOMPARE(s.in->model()->rowCount(), 2);
        QCOMPARE(s.cell(s.in, 0, 2), line);
        QVERIFY(s.summary().contains(QStringLiteral("Daha önce aktarılmış 3 satır atlandı.")));
        s.tick(s.in, 1, false);
        s.post(h);
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR = 1"
                                          " AND T_ACIKLAMA = :A"),
                           kApart, b.id, QStringLiteral("A"), line)
                     .toInt(),
                 1);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 4);
    }

    // The accounts offered: every current member, and whoever owes though they moved out.
    void movedOutDebtorsAreOffered()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        h.f.moveOut(b.id, b.mehmet); // owes 750
        h.f.moveOut(b.id, b.zeynep); // owes nothing
        Screen s(h);
        s.read(QStringLiteral("Örnek Bank A"), "banka_a.csv");
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        auto *combo = child<QComboBox>(&s.frm, "ComboHesap");
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        QVERIFY2(offered.contains(QStringLiteral("A / 2 - Mehmet Kılıç")), qPrintable(offered.join(u'|')));
        QVERIFY2(offered.filter(QStringLiteral("Zeynep")).isEmpty(), qPrintable(offered.join(u'|')));
        QVERIFY(offered.contains(QStringLiteral("A / 1 - Ayşe Kılıç")));
        QVERIFY(offered.contains(QStringLiteral("B / 4 - Can Öztürk")));
        QCOMPARE(s.cell(s.in, 1, 4), QStringLiteral("A / 2 - Mehmet Kılıç"));
    }

    // A newly read file starts without the last file's skipped lines; an empty file says it
    // holds nothing rather than that none was chosen.
    void newFileForgetsTheLastCountsAndEmptyFileSaysSo()
    {
        ScreenHarness h(*t);
        makeBuilding(h);
        Screen s(h);
        child<QComboBox>(&s.frm, "ComboBanka")->setCurrentText(QStringLiteral("Örnek Bank A"));
        child<QPushButton>(&s.frm, "BtnEslestir")->click();
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral(" Önce ekstre dosyasını seçiniz."));
        s.read(QStringLiteral("Örnek Bank A"), "banka_a.csv");
        s.post(h);
        s.read(QStringLiteral("Örnek Bank A"), "banka_a.csv");
        QVERIFY(s.summary().contains(QStringLiteral("4 satır atlandı")));
        s.frm.openFile(fixture("banka_b.csv"));
        QVERIFY2(!s.summary().contains(QStringLiteral("atlandı")), qPrintable(s.summary()));

        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("bos.csv"));
        writeFileBytes(empty, QByteArray());
        h.ui.clear();
        s.frm.openFile(empty);
        child<QPushButton>(&s.frm, "BtnEslestir")->click();
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral(" Seçilen dosyada (bos.csv) okunacak satır yok."));
    }

    // The keyboard alone: the bank typed, Enter on to the file; then through the column
    // choices as they are read, row by row, to matching, the first payment's account and the
    // posting. A bank mapped before goes straight on to matching.
    void keyboardWalk()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        Screen s(h);
        QVERIFY(QTest::qWaitForWindowActive(&s.frm));
        const auto focused = [] { return QApplication::focusWidget()->objectName(); };
        QCOMPARE(focused(), QStringLiteral("ComboBanka"));
        typeText(QApplication::focusWidget(), QStringLiteral("Örnek Bank A"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("BtnDosyaSec"));
        QCOMPARE(child<QComboBox>(&s.frm, "ComboBanka")->currentText(), QStringLiteral("Örnek Bank A"));
        s.frm.openFile(fixture("banka_a.csv")); // as the file dialog's choice

        QCOMPARE(focused(), QStringLiteral("ComboTarih"));
        QStringList walked;
        while (walked.size() < 6) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << focused();
        }
        QCOMPARE(walked, (QStringList{QStringLiteral("ComboAciklama"), QStringLiteral("ComboReferans"),
                                      QStringLiteral("ComboTutar"), QStringLiteral("ComboAlacak"),
                                      QStringLiteral("ComboBorc"), QStringLiteral("BtnEslestir")}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(s.in->model()->rowCount(), 5);
        QCOMPARE(QApplication::focusWidget(), s.in);
        QCOMPARE(s.in->currentIndex().row(), 0);
        QTest::keyClick(s.in, Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("ComboHesap"));
        QCOMPARE(child<QComboBox>(&s.frm, "ComboHesap")->currentText(), QStringLiteral("A / 1 - Ayşe Kılıç"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("BtnAktar"));
        h.ui.answerYes();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h.ui.questions().size(), 1);
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Ekstre Aktarıldı"));
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 4);

        // The same bank's next file is matched at once: its columns are not asked for again.
        h.ui.clear();
        s.frm.openFile(fixture("banka_a_sonraki.csv"));
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(focused(), QStringLiteral("GridGelen"));
        QVERIFY2(s.summary().contains(QStringLiteral("atlandı")), qPrintable(s.summary()));
        const int offered = s.in->model()->rowCount();
        QVERIFY(offered > 0);
        QVERIFY2(s.cell(s.in, offered - 1, 4).contains(QStringLiteral("Can Öztürk")), qPrintable(s.cell(s.in, offered - 1, 4)));
    }

    // Bank B: Windows-1254, debit and credit columns, a reference; two identical lines are
    // two payments; an expense beyond the cash on hand refuses the whole import.
    void turkishCodePageAndCashRule()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        Screen s(h);
        s.read(QStringLiteral("Örnek Bank B"), "banka_b.csv");
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(s.in->model()->rowCount(), 3);
        QCOMPARE(s.cell(s.in, 0, 2), QStringLiteral("GELEN EFT MEHMET KILIÇ D-1001"));
        QCOMPARE(s.cell(s.in, 0, 4), QStringLiteral("A / 2 - Mehmet Kılıç"));
        // "A3" names the flat, but its resident and its owner both: the manager decides.
        QCOMPARE(s.cell(s.in, 1, 4), QStringLiteral("— Eşleştirilmedi —"));
        QCOMPARE(s.cell(s.out, 0, 2), QStringLiteral("ASANSÖR BAKIM D-1002"));

        // 750 in, 2.000 out: short of cash, nothing written.
        s.tick(s.out, 0, true);
        child<QComboBox>(&s.frm, "ComboGiderKalemi")->setCurrentText(QStringLiteral("Asansör Bakımı"));
        s.post(h);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Kasa Yetersiz"));
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR = 1"), b.id), 0);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 0);

        // Both identical transfers to Zeynep: 2.750 in, then the 2.000 fits.
        s.account(1, QStringLiteral("Zeynep Şahin"));
        s.account(2, QStringLiteral("Zeynep Şahin"));
        s.post(h);
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Ekstre Aktarıldı"));
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR = 1"
                                         " AND T_UYEID = (SELECT T_SIRA FROM A_UYE WHERE T_ADISOYADI = 'Zeynep Şahin' AND T_APARTID = :APARTID)"),
                       b.id), 2);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_APART_HAREKET WHERE T_APARTID = :APARTID AND T_TUR = 1"), b.id), 1);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_EKSTRE_SATIR WHERE T_APARTID = :APARTID"), b.id), 4);

        // The same file twice: every line skipped.
        s.read(QStringLiteral("Örnek Bank B"), "banka_b.csv");
        QCOMPARE(s.in->model()->rowCount(), 0);
        QCOMPARE(s.out->model()->rowCount(), 0);
        QVERIFY(s.summary().contains(QStringLiteral("4 satır atlandı")));
        // A stale screen posting the same lines again is refused line by line by the kept fingerprints.
        const BankImportStore::Outcome again = BankImportStore::post(
            h.ctx.db.handle(), b.id, QStringLiteral("Örnek Bank B"),
            {{StatementRules::parse(StatementFile::read(fixture("banka_b.csv")).rows,
                                    *BankImportStore::mapping(h.ctx.db.handle(), b.id, QStringLiteral("Örnek Bank B")),
                                    QStringLiteral("Örnek Bank B")).lines[0],
              b.flats[1], b.mehmet}},
            {}, 1);
        QCOMPARE(again.payments, 0);
        QCOMPARE(again.skipped, 1);
    }

    // Bank C's .xlsx: numeric amounts and day-number dates; bank B's .xls read the same way.
    void spreadsheets()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        Screen s(h);
        s.read(QStringLiteral("Örnek Katılım"), "banka_c.xlsx");
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(s.in->model()->rowCount(), 2);
        QCOMPARE(s.cell(s.in, 0, 1), QStringLiteral("01.12.2026"));
        QCOMPARE(s.cell(s.in, 0, 3), QStringLiteral("400,00"));
        QCOMPARE(s.cell(s.in, 0, 4), QStringLiteral("B / 4 - Can Öztürk"));
        QCOMPARE(s.cell(s.in, 1, 4), QStringLiteral("A / 3 - Zeynep Şahin"));
        QCOMPARE(s.cell(s.out, 0, 3), QStringLiteral("150,50"));
        s.post(h);
        QCOMPARE(count(h, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_TUR = 1"), b.id), 2);

        const StatementFile::Read xls = StatementFile::read(fixture("banka_b.xls"));
        QVERIFY2(xls.error.isEmpty(), qPrintable(xls.error));
        StatementRules::Columns c = StatementRules::guessColumns(xls.rows[2]);
        const StatementRules::Parsed p = StatementRules::parse(xls.rows, c, QStringLiteral("Örnek Bank B"));
        QCOMPARE(p.headerRow, 2);
        QCOMPARE(p.lines.size(), 2);
        QCOMPARE(p.lines[0].description, QStringLiteral("GELEN EFT MEHMET KILIÇ D-1001"));
        QCOMPARE(p.lines[0].amount.kurus(), 75000);
        QCOMPARE(p.lines[1].amount.kurus(), -200000);
        QCOMPARE(p.lines[1].date, QDate(2026, 12, 2));

        // A file that is none of these says so.
        s.read(QStringLiteral("Örnek Katılım"), "yok.xlsx");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Ekstre Okunamadı"));
    }
};

QTEST_MAIN(TestBankaEkstre)
#include "tst_bankaekstre.moc"
