// The late-charge screen against a real database, signed in as the building's identity: the
// preview, leaving an account out, the posting, a second posting for days already charged,
// a building that does not charge them, and the charges on the member statement.

#include "db/SqlQuery.h"
#include "ledger/FrmGecikmeTazminati.h"
#include "ledger/LateChargeStore.h"
#include "reports/ReportStore.h"
#include "support/ScreenHarness.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace {

TestDatabase *t = nullptr;
const QString kApart = QStringLiteral("APARTID");

Money tl(double lira) { return Money::fromKurus(std::llround(lira * 100)); }

// Flat 1: a tenant owing 1.000 from 1 January (due the 11th), 400 paid on the 21st.
// Flat 2: its absent owner owing 600 from 1 January. Flat 3: a resident who paid on time.
struct Building {
    int id = 0;
    QList<int> flats;
    int tenant = 0;
    int punctual = 0;
};

Building makeBuilding(ScreenHarness &h, int charges, int rate)
{
    Building b;
    b.id = h.f.building();
    h.f.templateItems(b.id);
    const int block = h.f.block(b.id, QStringLiteral("A"));
    for (int i = 1; i <= 3; ++i) {
        Fixture::FlatOptions fo;
        fo.owner = QStringLiteral("Sahip %1").arg(i);
        b.flats << h.f.flat(b.id, block, QString::number(i), fo);
    }
    b.tenant = h.f.resident(b.id, b.flats[0], QStringLiteral("Ayşe Kılıç"));
    b.punctual = h.f.resident(b.id, b.flats[2], QStringLiteral("Cemil Şahin"));
    h.f.debt(b.id, b.flats[0], b.tenant, tl(1000), QDate(2026, 1, 1));
    h.f.payment(b.id, b.flats[0], b.tenant, tl(400), QDate(2026, 1, 21));
    h.f.debt(b.id, b.flats[1], 0, tl(600), QDate(2026, 1, 1));
    h.f.debt(b.id, b.flats[2], b.punctual, tl(800), QDate(2026, 1, 1));
    h.f.payment(b.id, b.flats[2], b.punctual, tl(800), QDate(2026, 1, 5));
    SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_FAIZ = :F, T_FAIZORAN = :O WHERE T_ID = :APARTID"))
        .bind(QStringLiteral("F"), charges)
        .bind(QStringLiteral("O"), rate)
        .bind(kApart, b.id)
        .exec();
    h.signIn(b.id);
    return b;
}

struct Screen {
    explicit Screen(ScreenHarness &h) : frm(h.ctx)
    {
        frm.show();
        grid = child<QTableView>(&frm, "GridGecikme");
    }
    void compute(const QDate &day)
    {
        child<QDateEdit>(&frm, "DateHesap")->setDate(day);
        child<QPushButton>(&frm, "BtnHesapla")->click();
    }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    QString total() const { return child<QLabel>(&frm, "LblToplam")->text(); }

    TFrmGecikmeTazminati frm;
    QTableView *grid = nullptr;
};

int lateRows(ScreenHarness &h, int apartId)
{
    return h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET H JOIN A_GENELKOD K ON K.T_APARTID = H.T_APARTID"
                                    " AND K.T_TUR = 2 AND K.T_KOD = H.T_KATEGORI"
                                    " WHERE H.T_APARTID = :APARTID AND K.T_KODADI = 'Gecikme Tazminatı'"),
                     kApart, apartId)
        .toInt();
}

} // namespace

class TestGecikme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { t = new TestDatabase(QStringLiteral("gecikme")); }
    void cleanupTestCase() { delete t; }

    void previewLeaveOutPostAndPostAgain()
    {
        ScreenHarness h(*t);
        // 7 % in the settings: the law's 5 % is what is charged.
        const Building b = makeBuilding(h, 1, 7);
        Screen s(h);
        QVERIFY(child<QLabel>(&s.frm, "LblOran")->text().contains(QStringLiteral("Aylık oran: %5")));

        // Tenant: (400 × 10 + 600 × 30 days) × 5 % ÷ 30 = 36,67; owner: 600 × 30 days = 30,00.
        const LateChargeStore::Preview stalePreview = LateChargeStore::compute(h.ctx.db.handle(), b.id, QDate(2026, 2, 10));
        s.compute(QDate(2026, 2, 10));
        QCOMPARE(s.grid->model()->rowCount(), 2);
        QCOMPARE(s.cell(0, 3), QStringLiteral("Ayşe Kılıç"));
        QCOMPARE(s.cell(0, 4), QStringLiteral("600,00"));
        QCOMPARE(s.cell(0, 5), QStringLiteral("30"));
        QCOMPARE(s.cell(0, 6), QStringLiteral("36,67"));
        QCOMPARE(s.cell(1, 3), QStringLiteral("Sahip 2 (Mülkiyet Sahibi)"));
        QCOMPARE(s.cell(1, 6), QStringLiteral("30,00"));
        QCOMPARE(s.total(), QStringLiteral("Toplam Tazminat: 66,67 ₺ (2 hesap)"));

        // The owner is left out.
        QVERIFY(s.grid->model()->setData(s.grid->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(s.total(), QStringLiteral("Toplam Tazminat: 36,67 ₺ (1 hesap)"));
        h.ui.answerYes();
        child<QPushButton>(&s.frm, "BtnTazminatIsle")->click();
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Gecikme Tazminatı İşlendi"));
        QCOMPARE(lateRows(h, b.id), 1);
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT_WS('|', H.T_UYEID, H.T_DAIREID, H.T_TUR, H.T_TUR_DETAY, H.T_TUTAR,"
                                          " H.T_TARIH, H.T_ACIKLAMA, H.T_DONEM, H.T_TUR_DETAY_SIRA)"
                                          " FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID AND H.T_TUTAR = 36.67"),
                           kApart, b.id).toString(),
                 QStringLiteral("%1|%2|0|1|36.67|2026-02-10|Şubat 2026 Gecikme Tazminatı|Şubat 2026|0")
                     .arg(b.tenant).arg(b.flats[0]));

        // The same day again: only the owner's charge is left.
        s.compute(QDate(2026, 2, 10));
        QCOMPARE(s.grid->model()->rowCount(), 1);
        QCOMPARE(s.cell(0, 6), QStringLiteral("30,00"));
        h.ui.answerYes();
        child<QPushButton>(&s.frm, "BtnTazminatIsle")->click();
        QCOMPARE(lateRows(h, b.id), 2);
        // A preview made before these postings (another computer's, say) posts nothing.
        QVERIFY(stalePreview.accounts.size() == 2);
        const LateChargeStore::Posted again =
            LateChargeStore::post(h.ctx.db.handle(), b.id, stalePreview, {{b.flats[0], b.tenant}, {b.flats[1], 0}}, 1);
        QVERIFY(again.stale);
        QCOMPARE(again.rows, 0);
        QCOMPARE(lateRows(h, b.id), 2);
        // The screen says so when its own preview was overtaken.
        s.compute(QDate(2026, 2, 20));
        LateChargeStore::post(h.ctx.db.handle(), b.id, LateChargeStore::compute(h.ctx.db.handle(), b.id, QDate(2026, 2, 20)),
                              {{b.flats[0], b.tenant}}, 1);
        h.ui.answerYes();
        child<QPushButton>(&s.frm, "BtnTazminatIsle")->click();
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("yeniden hesaplayınız")));
        QCOMPARE(lateRows(h, b.id), 3);
        QCOMPARE(s.grid->model()->rowCount(), 0);

        // A month on, only the days since, none on the charges themselves: the tenant's 600 for
        // the 20 days since 20 February (20,00), the owner's 600 for 30 days (30,00).
        s.compute(QDate(2026, 3, 12));
        QCOMPARE(s.grid->model()->rowCount(), 2);
        QCOMPARE(s.cell(0, 5), QStringLiteral("20"));
        QCOMPARE(s.cell(0, 6), QStringLiteral("20,00"));
        QCOMPARE(s.cell(1, 6), QStringLiteral("30,00"));
        // Both in one posting group from the building's counter.
        const int counter = h.f.value(QStringLiteral("SELECT T_AIDAT_HARID FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"),
                                      kApart, b.id).toInt();
        h.ui.answerYes();
        child<QPushButton>(&s.frm, "BtnTazminatIsle")->click();
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                          " AND T_TARIH = '2026-03-12' AND T_TUR_DETAY_SIRA = :G"),
                           kApart, b.id, QStringLiteral("G"), counter).toInt(), 2);
        QCOMPARE(h.f.value(QStringLiteral("SELECT T_AIDAT_HARID FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"),
                           kApart, b.id).toInt(), counter + 1);

        // The member statement names them by their category.
        ReportStore::Member m;
        m.blockId = h.f.value(QStringLiteral("SELECT T_BLOKID FROM A_TANIM_DAIRE WHERE T_SIRA = :D"), QStringLiteral("D"),
                              b.flats[0]).toInt();
        m.flatId = b.flats[0];
        m.memberId = b.tenant;
        const ResultSet rs = ReportStore::statement(h.ctx.db.handle(), b.id, m);
        int late = 0;
        for (int i = 0; i < rs.size(); ++i)
            late += rs.text(i, QStringLiteral("TURDETAY")) == QStringLiteral("Gecikme Tazminatı");
        QCOMPARE(late, 3);

        // The debt list gives each account's late charges a column of their own.
        const ResultSet list = ReportStore::balances(h.ctx.db.handle(), b.id, true);
        QHash<QString, qint64> lateOf;
        for (int i = 0; i < list.size(); ++i)
            lateOf.insert(list.text(i, QStringLiteral("ADISOYADI")), list.money(i, QStringLiteral("GECIKME")).kurus());
        // 36,67 + 10 days of 600 (10,00) + 20,00.
        QCOMPARE(lateOf.value(QStringLiteral("Ayşe Kılıç")), 3667 + 1000 + 2000);
        QCOMPARE(lateOf.value(QStringLiteral("Ev Sahibinin Borcu - Sahip 2")), 3000 + 3000);
    }

    // A run dated before the last run's day charges none of the days that run charged, and
    // one dated after charges only the days since.
    void anEarlierDayAfterALaterRunChargesNothing()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, 1, 5);
        Screen s(h);
        s.compute(QDate(2026, 2, 10));
        QCOMPARE(s.grid->model()->rowCount(), 2);
        h.ui.answerYes();
        child<QPushButton>(&s.frm, "BtnTazminatIsle")->click();
        QCOMPARE(lateRows(h, b.id), 2);

        s.compute(QDate(2026, 2, 5));
        QCOMPARE(s.grid->model()->rowCount(), 0);
        QCOMPARE(LateChargeStore::compute(h.ctx.db.handle(), b.id, QDate(2026, 1, 31)).accounts.size(), 0);
        // 600 unpaid for the 10 days since 10 February: 10,00 each.
        s.compute(QDate(2026, 2, 20));
        QCOMPARE(s.grid->model()->rowCount(), 2);
        QCOMPARE(s.cell(0, 5), QStringLiteral("10"));
        QCOMPARE(s.cell(0, 6), QStringLiteral("10,00"));
        QCOMPARE(s.cell(1, 6), QStringLiteral("10,00"));
    }

    void buildingWithoutChargesCannotPost()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, 0, 5);
        Screen s(h);
        // It may look at the figures ...
        s.compute(QDate(2026, 2, 10));
        QCOMPARE(s.grid->model()->rowCount(), 2);
        // ... but not post them.
        child<QPushButton>(&s.frm, "BtnTazminatIsle")->click();
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Gecikme Tazminatı"));
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("kapalı")));
        QVERIFY(h.ui.questions().isEmpty());
        const LateChargeStore::Posted posted = LateChargeStore::post(
            h.ctx.db.handle(), b.id, LateChargeStore::compute(h.ctx.db.handle(), b.id, QDate(2026, 2, 10)),
            {{b.flats[0], b.tenant}}, 1);
        QVERIFY(posted.chargesOff);
        QCOMPARE(lateRows(h, b.id), 0);
    }

    void rateZeroChargesNothing()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, 1, 0);
        Screen s(h);
        s.compute(QDate(2026, 2, 10));
        QCOMPARE(s.grid->model()->rowCount(), 0);
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral(" Bu tarih için işlenecek gecikme tazminatı yok."));
        QCOMPARE(LateChargeStore::compute(h.ctx.db.handle(), b.id, QDate(2026, 2, 10)).accounts.size(), 0);
    }

    // The keyboard alone: Tab follows the eye; Enter goes from the typed day to computing, to
    // the first account's box (Space leaves it out) and on to the posting.
    void keyboardWalk()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, 1, 5);
        Screen s(h);
        QVERIFY(QTest::qWaitForWindowActive(&s.frm));
        auto *date = child<QDateEdit>(&s.frm, "DateHesap");
        QCOMPARE(QApplication::focusWidget(), date);
        const auto focused = [] { return QApplication::focusWidget()->objectName(); };
        // Tab leaves the date field at once (a date is typed whole, not section by section)
        // and leaves the grid for the posting button.
        QStringList tabbed;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << focused();
        }
        QCOMPARE(tabbed, (QStringList{QStringLiteral("BtnHesapla"), QStringLiteral("GridGecikme"),
                                      QStringLiteral("BtnTazminatIsle"), QStringLiteral("DateHesap"),
                                      QStringLiteral("BtnHesapla"), QStringLiteral("GridGecikme")}));

        QTest::keyClicks(date, QStringLiteral("10022026"));
        QCOMPARE(date->date(), QDate(2026, 2, 10));
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("BtnHesapla"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s.grid->model()->rowCount(), 2);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QCOMPARE(s.grid->currentIndex(), s.grid->model()->index(0, 0));
        QTest::keyClick(s.grid, Qt::Key_Space);
        QCOMPARE(s.total(), QStringLiteral("Toplam Tazminat: 30,00 ₺ (1 hesap)"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("BtnTazminatIsle"));
        h.ui.answerYes();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h.ui.questions().size(), 1);
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Gecikme Tazminatı İşlendi"));
        QCOMPARE(h.f.value(QStringLiteral("SELECT GROUP_CONCAT(T_TUTAR) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                          " AND T_TARIH = '2026-02-10'"),
                           kApart, b.id)
                     .toString(),
                 QStringLiteral("30.00"));
    }

    void answeringNoWritesNothing()
    {
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, 1, 5);
        Screen s(h);
        s.compute(QDate(2026, 2, 10));
        h.ui.answerNo();
        child<QPushButton>(&s.frm, "BtnTazminatIsle")->click();
        QCOMPARE(h.ui.questions().size(), 1);
        QCOMPARE(lateRows(h, b.id), 0);
        QCOMPARE(s.grid->model()->rowCount(), 2);
    }
};

QTEST_MAIN(TestGecikme)
#include "tst_gecikme.moc"
