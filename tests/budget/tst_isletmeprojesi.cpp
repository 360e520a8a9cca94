// The yearly operating budget driven as a manager would, against a real database as the
// building's own identity: lines with their rules, the flats' shares, approval, each month's
// advances posted once (a second posting refused, by the screen and by the server), a month
// taken back through the deletion and posted again, and both reports read back from their
// PDF text and workbook. The figures are the ones worked by hand in the comments.
#include "budget/BudgetStore.h"
#include "budget/FrmIsletmeProjesi.h"
#include "common/DeletionStore.h"
#include "db/SqlQuery.h"
#include "support/ScreenHarness.h"
#include "support/Widgets.h"
#include "tests/reports/ReportCapture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

namespace {

TestDatabase *t = nullptr;
const QString kApart = QStringLiteral("APARTID");
constexpr int kYear = 2027;

// Block A, four flats with land shares 10, 20, 30, 40 over 100 and areas 100, 120, 80, 60:
// A-1 the manager's, A-2 and A-3 tenants, A-4 vacant.
struct Building {
    int id = 0;
    QList<int> flats;
    QList<int> residents;
};

Building makeBuilding(ScreenHarness &h)
{
    Building b;
    b.id = h.f.building();
    h.f.templateItems(b.id);
    const int block = h.f.block(b.id, QStringLiteral("A"));
    const int m2[] = {100, 120, 80, 60};
    for (int i = 0; i < 4; ++i) {
        Fixture::FlatOptions fo;
        fo.m2 = m2[i];
        fo.owner = QStringLiteral("Sahip %1").arg(i + 1);
        b.flats << h.f.flat(b.id, block, QString::number(i + 1), fo);
        SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_TANIM_DAIRE SET T_ARSA_PAYI = :P WHERE T_APARTID = :APARTID AND T_SIRA = :D"))
            .bind(QStringLiteral("P"), (i + 1) * 10)
            .bind(kApart, b.id)
            .bind(QStringLiteral("D"), b.flats.last())
            .exec();
    }
    Fixture::ResidentOptions manager;
    manager.manager = true;
    b.residents << h.f.resident(b.id, b.flats[0], QStringLiteral("Ali Yönetici"), manager)
                << h.f.resident(b.id, b.flats[1], QStringLiteral("Ayşe Kaya"))
                << h.f.resident(b.id, b.flats[2], QStringLiteral("Cemil Şahin"));
    SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_ARSA_PAYDA = 100, T_SONODEME_GUN = 10 WHERE T_ID = :APARTID"))
        .bind(kApart, b.id)
        .exec();
    h.signIn(b.id);
    return b;
}

struct Screen {
    explicit Screen(ScreenHarness &h) : frm(h.ctx)
    {
        frm.show();
        child<QSpinBox>(&frm, "SpinYil")->setValue(kYear);
    }
    void addLine(const QString &item, const QString &amount, int rule, const QList<int> &chosenRows = {})
    {
        choose(child<QComboBox>(&frm, "Combo_Kalem"), item);
        child<QLineEdit>(&frm, "E_Tutar")->setText(amount);
        child<QComboBox>(&frm, "Combo_Kural")->setCurrentIndex(rule - 1);
        auto *list = child<QListWidget>(&frm, "ListDaireler");
        for (int row : chosenRows)
            list->item(row)->setCheckState(Qt::Checked);
        child<QPushButton>(&frm, "BtnKalemEkle")->click();
    }
    QString share(int row, int column) const
    {
        auto *grid = child<QTableView>(&frm, "GridPaylar");
        return grid->model()->index(row, column).data().toString();
    }
    void click(const char *name) { child<QPushButton>(&frm, name)->click(); }
    void chooseMonth(int month)
    {
        auto *grid = child<QTableView>(&frm, "GridAylar");
        grid->setCurrentIndex(grid->model()->index(month - 1, 0));
    }
    TFrmIsletmeProjesi frm;
};

QString advances(ScreenHarness &h, int apartId, int month)
{
    return h.f.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', H.T_DAIREID, H.T_UYEID, H.T_TUTAR, H.T_KATEGORI,"
                                    " H.T_ACIKLAMA, H.T_TARIH, H.T_SK_TARIH, H.T_DONEM) ORDER BY H.T_DAIREID SEPARATOR ';')"
                                    " FROM A_UYE_HAREKET H JOIN A_BUTCE_AY M ON M.T_APARTID = H.T_APARTID"
                                    "  AND M.T_GRUP = H.T_TUR_DETAY_SIRA"
                                    " WHERE H.T_APARTID = :APARTID AND M.T_YIL = :YIL AND M.T_AY = :AY"),
                     kApart, apartId, QStringLiteral("YIL"), kYear, QStringLiteral("AY"), month)
        .toString();
}

int refusal(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) ? 0 : q.lastError().nativeErrorCode().toInt();
}

} // namespace

class TestIsletmeProjesi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { t = new TestDatabase(QStringLiteral("isletme")); }
    void cleanupTestCase() { delete t; }

    void makeApprovePostAndAccount()
    {
        ScreenHarness h(*t);
        ShownReports reports;
        h.ctx.showModal = reports.hook();
        const Building b = makeBuilding(h);
        Screen s(h);
        // It fits what a 1280x720 screen leaves a dialog (ScreenFit's room there is 1264x640).
        QVERIFY2(s.frm.minimumSizeHint().width() <= 1264 && s.frm.minimumSizeHint().height() <= 640,
                 qPrintable(QStringLiteral("%1x%2").arg(s.frm.minimumSizeHint().width()).arg(s.frm.minimumSizeHint().height())));

        // Lines: the doorman's pay by land share, the lift for only, electricity equally.
        s.addLine(QStringLiteral("Kapıcı Maaşı"), QStringLiteral("10.000,00"), 1);
        s.addLine(QStringLiteral("Asansör Bakımı"), QStringLiteral("300,00"), 4, {2, 3});
        s.addLine(QStringLiteral("Elektirik Faturaları"), QStringLiteral("100,00"), 3);
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        // The same item twice in a year is refused.
        s.addLine(QStringLiteral("Kapıcı Maaşı"), QStringLiteral("5,00"), 1);
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("zaten var")));
        QCOMPARE(child<QTableView>(&s.frm, "GridKalemler")->model()->rowCount(), 3);

        // The manager's flat pays nothing; A-2 takes the rounding difference.
        child<QCheckBox>(&s.frm, "CheckYoneticiMuaf")->setChecked(true);
        child<QComboBox>(&s.frm, "Combo_FarkDaire")->setCurrentIndex(1);
        s.click("BtnAyarKaydet");
        // By hand: land share over 20+30+40 = 90 of 10.000,00: 2.222,22 (+0,01), 3.333,33,
        // 4.444,44; equal 100,00 over three: 33,33 (+0,01) each; the lift 150,00 for.
        QCOMPARE(s.share(0, 4), QStringLiteral("0,00"));
        QCOMPARE(s.share(1, 4), QStringLiteral("2.255,57"));
        QCOMPARE(s.share(2, 4), QStringLiteral("3.516,66"));
        QCOMPARE(s.share(3, 4), QStringLiteral("4.627,77"));
        // Months: 2.255,57 ÷ 12 = 187,96 (rounded down) eleven times and 188,01 in December.
        QCOMPARE(s.share(1, 5), QStringLiteral("187,96"));
        QCOMPARE(s.share(1, 6), QStringLiteral("188,01"));
        QCOMPARE(child<QLabel>(&s.frm, "LblToplam")->text(),
                 QStringLiteral("Payların Toplamı: 10.400,00 TL     Bütçe: 10.400,00 TL"));

        // Approval by the assembly of 10 January.
        child<QDateEdit>(&s.frm, "DateOnay")->setDate(QDate(kYear, 1, 10));
        h.ui.answerYes();
        s.click("BtnOnayla");
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Bütçe Onaylandı "));
        QCOMPARE(h.f.value(QStringLiteral("SELECT SUM(T_YILLIK) FROM A_BUTCE_PAY WHERE T_APARTID = :APARTID"), kApart, b.id)
                     .toString(),
                 QStringLiteral("10400.00"));
        // The server keeps the approved lines as they are, whatever the PC sends.
        const QSqlDatabase own = h.ctx.db.handle();
        QCOMPARE(refusal(own, QStringLiteral("DELETE FROM A_BUTCE_KALEM WHERE T_YIL = %1").arg(kYear)), 30070);
        QCOMPARE(refusal(own, QStringLiteral("INSERT INTO A_BUTCE_KALEM (T_APARTID, T_YIL, T_SIRA, T_KALEM_TUR, T_KALEM_KOD,"
                                             " T_TUTAR, T_KURAL) VALUES (%1, %2, 9, 1, 9, 1, 1)").arg(b.id).arg(kYear)),
                 30070);
        QCOMPARE(refusal(own, QStringLiteral("UPDATE A_BUTCE SET T_YONETICI_MUAF = 0 WHERE T_YIL = %1").arg(kYear)), 30070);

        // January: one posting group of three debts (the manager's 0,00 is left out), the vacant
        // flat's to its owner (member 0), due ten days on, under "Aidat".
        s.chooseMonth(1);
        h.ui.answerYes();
        s.click("BtnAyBorclandir");
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Borç Ekleme Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines[2], QStringLiteral("3 Daireye 866,65 TL"));
        const QString january = QStringLiteral("%1|%2|187.96|1|Ocak 2027 Aidatı|2027-01-01|2027-01-11|Ocak 2027;"
                                               "%3|%4|293.05|1|Ocak 2027 Aidatı|2027-01-01|2027-01-11|Ocak 2027;"
                                               "%5|0|385.64|1|Ocak 2027 Aidatı|2027-01-01|2027-01-11|Ocak 2027")
                                    .arg(b.flats[1]).arg(b.residents[1]).arg(b.flats[2]).arg(b.residents[2]).arg(b.flats[3]);
        QCOMPARE(advances(h, b.id, 1), january);
        // Again: refused by the screen, by the store another PC would call, and by the key.
        const int messages = int(h.ui.messages().size());
        h.ui.answerYes();
        s.click("BtnAyBorclandir");
        QCOMPARE(h.ui.messages().size(), messages + 1);
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("iki kez borçlandırılmaz")));
        BudgetStore::MonthPosting again;
        again.year = kYear;
        again.month = 1;
        again.category = 1;
        QCOMPARE(int(BudgetStore::postMonth(own, b.id, again).outcome), int(BudgetStore::Outcome::Posted));
        QCOMPARE(refusal(own, QStringLiteral("INSERT INTO A_BUTCE_AY (T_APARTID, T_YIL, T_AY, T_GRUP, T_TUTAR)"
                                             " VALUES (%1, %2, 1, 999, 1)").arg(b.id).arg(kYear)),
                 1062);
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"), kApart, b.id).toInt(), 3);
        // A posted month keeps the approval: the screen offers no withdrawal, the store refuses one.
        QVERIFY(!child<QPushButton>(&s.frm, "BtnOnayKaldir")->isEnabled());
        QCOMPARE(int(BudgetStore::withdrawApproval(own, b.id, kYear)), int(BudgetStore::Outcome::Posted));
        QVERIFY(BudgetStore::budget(own, b.id, kYear).approved.isValid());

        // The deletion screen takes January back whole; then it can be posted again.
        const int group = h.f.value(QStringLiteral("SELECT T_GRUP FROM A_BUTCE_AY WHERE T_APARTID = :APARTID AND T_AY = 1"), kApart,
                                    b.id).toInt();
        const int first = h.f.value(QStringLiteral("SELECT MIN(T_HAREKETID) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"), kApart,
                                    b.id).toInt();
        DeletionStore deletion(own);
        QVERIFY(deletion.memberGroup({b.id, h.session.girisBilgileri.USERID, QStringLiteral("PC"), QStringLiteral("yanlış ay")},
                                     group, 0, first, QStringLiteral("Ocak 2027 Aidatı")).done());
        QVERIFY(BudgetStore::postedMonths(own, b.id, kYear).isEmpty());
        s.frm.SpinYilChange();
        s.chooseMonth(1);
        h.ui.answerYes();
        s.click("BtnAyBorclandir");
        QCOMPARE(advances(h, b.id, 1).count(QStringLiteral("Ocak 2027 Aidatı")), 3);
        // December carries each flat's rest: 188,01 + 293,11 + 385,73.
        s.chooseMonth(12);
        h.ui.answerYes();
        s.click("BtnAyBorclandir");
        QCOMPARE(h.ui.lastNotice().lines[2], QStringLiteral("3 Daireye 866,85 TL"));

        // The year: 10.000,00 in the cash before it, 9.000,00 paid to the doorman, 500,00 paid by A-2.
        h.f.buildingMovement(b.id, 0, 1, Money::fromLira(10000), QDate(kYear - 1, 12, 31));
        h.f.buildingMovement(b.id, 1, 1, Money::fromLira(9000), QDate(kYear, 3, 1));
        h.f.payment(b.id, b.flats[1], b.residents[1], Money::fromLira(500), QDate(kYear, 2, 1));
        s.click("BtnHesapYazdir");
        QCOMPARE(reports.last().layout, QStringLiteral("R_IsletmeHesabi"));
        const QString account = reports.all();
        QCOMPARE(linesWith(account, QStringLiteral("Kapıcı Maaşı")),
                 QStringList{QStringLiteral("Kapıcı Maaşı Arsa Payı 10.000,00 9.000,00 1.000,00")});
        QCOMPARE(linesWith(account, QStringLiteral("Asansör Bakımı")),
                 QStringList{QStringLiteral("Asansör Bakımı Seçili Daireler (Eşit) 300,00 0,00 300,00")});
        // The difference 1.400,00 by each line's rule: A-2 222,23 + 33,34; A-3 333,33 + 150 + 33,33;
        // A-4 444,44 + 150 + 33,33. Advances January and December; A-2 paid 500,00.
        QCOMPARE(linesWith(account, QStringLiteral("A-2 ")),
                 QStringList{QStringLiteral("A-2 Ayşe Kaya 375,97 500,00 255,57")});
        QCOMPARE(linesWith(account, QStringLiteral("A-4 ")), QStringList{QStringLiteral("A-4 Sahip 4 771,37 0,00 627,77")});
        QCOMPARE(linesWith(account, QStringLiteral("Yıl Başı Kasa")),
                 QStringList{QStringLiteral("Yıl Başı Kasa (01.01.2027) 10.000,00")});
        QCOMPARE(linesWith(account, QStringLiteral("Yıl Sonu Kasa")),
                 QStringList{QStringLiteral("Yıl Sonu Kasa (31.12.2027) 1.500,00")});
        const XlsxFile &accountSheet = reports.last().sheet;
        const int a2 = accountSheet.rowOf(QStringLiteral("A-2"));
        QVERIFY(a2 > 0);
        QCOMPARE(accountSheet.number(QStringLiteral("C%1").arg(a2)), 375.97);
        QCOMPARE(accountSheet.number(QStringLiteral("E%1").arg(a2)), 255.57);

        // The project for the assembly.
        s.click("BtnProjeYazdir");
        QCOMPARE(reports.last().layout, QStringLiteral("R_IsletmeProjesi"));
        const QString project = reports.all();
        QVERIFY(project.contains(QStringLiteral("2027 Yılı İşletme Projesi")));
        QCOMPARE(linesWith(project, QStringLiteral("A-3 ")),
                 QStringList{QStringLiteral("A-3 Cemil Şahin 30 80 3.516,66 293,05 293,11")});
        QCOMPARE(linesWith(project, QStringLiteral("Ocak 2027")), QStringList{QStringLiteral("Ocak 2027 866,65")});
        QCOMPARE(linesWith(project, QStringLiteral("Aralık 2027")), QStringList{QStringLiteral("Aralık 2027 866,85")});
        QCOMPARE(linesWith(project, QStringLiteral("Yıllık Toplam")), QStringList{QStringLiteral("Yıllık Toplam 10.400,00")});
        QVERIFY(project.contains(QStringLiteral("Kat Malikleri Kurulunca 10.01.2027 tarihinde onaylanmıştır.")));
        QVERIFY(project.contains(QStringLiteral("Denetçi")));
        const XlsxFile &projectSheet = reports.last().sheet;
        const int a4 = projectSheet.rowOf(QStringLiteral("A-4"));
        QCOMPARE(projectSheet.number(QStringLiteral("E%1").arg(a4)), 4627.77);
        QCOMPARE(projectSheet.number(QStringLiteral("G%1").arg(a4)), 385.73);
    }

    // Next year starts from this one: the lines and settings come over, the draft is open.
    void copyFromLastYear()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        {
            Screen s(h);
            s.addLine(QStringLiteral("Kapıcı Maaşı"), QStringLiteral("1.200,00"), 1);
            s.addLine(QStringLiteral("Asansör Bakımı"), QStringLiteral("300,00"), 4, {2, 3});
        }
        Screen s(h);
        child<QSpinBox>(&s.frm, "SpinYil")->setValue(kYear + 1);
        s.click("BtnKopyala");
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kopyalama Başarılı "));
        const auto lines = BudgetStore::lines(h.ctx.db.handle(), b.id, kYear + 1);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].line.chosen, (QList<int>{b.flats[2], b.flats[3]}));
        // Once more: the year has lines now.
        s.click("BtnKopyala");
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("kalem var")));
        // A year with nothing before it.
        child<QSpinBox>(&s.frm, "SpinYil")->setValue(kYear - 5);
        s.click("BtnKopyala");
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("kalem yok")));
    }

    // A line nobody can carry (land shares by a rule where no flat has one) stops the approval.
    void unshareableLineIsNotApproved()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h);
        SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_TANIM_DAIRE SET T_ARSA_PAYI = NULL WHERE T_APARTID = :APARTID"))
            .bind(kApart, b.id)
            .exec();
        Screen s(h);
        s.addLine(QStringLiteral("Kapıcı Maaşı"), QStringLiteral("1.200,00"), 1);
        QVERIFY(child<QLabel>(&s.frm, "LblToplam")->text().contains(QStringLiteral("arsa payı girilmiş daire yok")));
        h.ui.answerYes();
        s.click("BtnOnayla");
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("paylaştırılamıyor")));
        QVERIFY(!BudgetStore::budget(h.ctx.db.handle(), b.id, kYear).approved.isValid());
        // The server refuses an approval whose shares do not add up, whatever the PC sends.
        QCOMPARE(int(BudgetStore::approve(h.ctx.db.handle(), b.id, kYear, QDate(kYear, 1, 5), {})),
                 int(BudgetStore::Outcome::Unbalanced));
    }
};

QTEST_MAIN(TestIsletmeProjesi)
#include "tst_isletmeprojesi.moc"
