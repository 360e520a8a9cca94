// The five server views on a small building whose figures are worked out by hand.
#include "db/SqlQuery.h"
#include "ledger/IncomeStore.h"
#include "sms/SmsStore.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QSqlRecord>
#include <QtTest>

namespace {

// Placeholder name shared by every query here: rows binds the building id under it, and the
// sqlScalar calls pass it as the name before the value. Each SQL text must therefore say :APARTID.
const QString kApart = QStringLiteral("APARTID");

// Runs sql with apartId bound and turns each result row into one string, its cells joined by '|',
// each cell through QVariant::toString. Tests therefore compare the server's own text (1000.00,
// not 1000), and a NULL cell shows as an empty field. Row order is whatever the SQL orders by;
// callers without ORDER BY sort the list themselves.
QStringList rows(QSqlDatabase db, const QString &sql, const QVariant &apartId)
{
    SqlQuery q(db, sql);
    q.bind(kApart, apartId).exec();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        // The column count comes from the row's record, so any SELECT works, including SELECT *.
        for (int i = 0; i < q.raw().record().count(); ++i)
            cells << q.raw().value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Reads a view's column names in the server's order. WHERE 1 = 0 returns no rows, but the executed
// query's record still describes every column, so tests can pin both the names and their
// positions.
QStringList columnNames(QSqlDatabase db, const QString &view)
{
    // The view name is one of the fixed names below, never input.
    SqlQuery q(db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(view));
    q.exec();
    QStringList names;
    const QSqlRecord r = q.raw().record();
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

} // namespace

// Every slot shares one database and the building built in initTestCase. Slots run in declaration
// order and some of them write to it, so a slot's expected figures hold only for the state the
// earlier slots leave.
class TestViews : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // b is the building under test; other is a second building whose debt and income must never
    // reach b's figures.
    int b = 0, other = 0;
    int blockA = 0, blockB = 0;
    // Flat ids. The expected rows and the DAIRE_ID = 3 and IN (1, 3) filters assume these five
    // flats got ids 1 to 5 in creation order.
    int a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0;
    // Resident ids, put into expected rows with arg; an owner's own account uses member id 0
    // instead.
    int tenant = 0, ownerManager = 0, leaver = 0, doorman = 0, shop = 0;

private Q_SLOTS:
    // Block A: A1 let to a tenant (owner away), A2 lived in by its owner who manages the
    // building, A3 vacant. Block B: B1 whose tenant left and a doorman moved in, B2 a
    // workplace.
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        Fixture f(t->handle());
        b = f.building();
        blockA = f.block(b, QStringLiteral("A"));
        blockB = f.block(b, QStringLiteral("B"));
        // Areas: block A is 100 + 120 + 90 = 310, block B is 80 + 60 = 140, and the building is
        // 450. The area and gas checks below derive their figures from these.
        a1 = f.flat(b, blockA, QStringLiteral("1"), {.m2 = 100, .owner = QStringLiteral("Ayşe Yılmaz")});
        a2 = f.flat(b, blockA, QStringLiteral("2"), {.m2 = 120, .owner = QStringLiteral("Mehmet Öz")});
        a3 = f.flat(b, blockA, QStringLiteral("3"), {.m2 = 90, .owner = QStringLiteral("Zeynep Kaya")});
        b1 = f.flat(b, blockB, QStringLiteral("1"), {.m2 = 80, .owner = QStringLiteral("Can Demir")});
        b2 = f.flat(b, blockB, QStringLiteral("2"), {.m2 = 60, .usage = 2, .owner = QStringLiteral("Şule Çelik")});
        tenant = f.resident(b, a1, QStringLiteral("Ali Veli"));
        // Because the owner lives here, this flat has no separate owner-account row in
        // UYE_BORCODEME. The manager flag makes its 120 m² the part excluded when the manager does
        // not pay gas.
        ownerManager = f.resident(b, a2, QStringLiteral("Mehmet Öz"), {.ownerLivesHere = true, .manager = true});
        leaver = f.resident(b, b1, QStringLiteral("Eski Kiracı"));
        // Moving out before the doorman moves in keeps the leaver as an inactive account (UYEAKTIF
        // 0) that still carries his debt, while TUM_UYELER names the doorman for B1.
        f.moveOut(b, leaver);
        doorman = f.resident(b, b1, QStringLiteral("Kapıcı Hasan"), {.doorman = true});
        shop = f.resident(b, b2, QStringLiteral("Bakkal İsmail"));

        // Tenant: 300.00 + 200.00 owed against 600.00 paid, so KALAN is -100.00, a credit.
        f.debt(b, a1, tenant, Money::fromKurus(30000));
        f.debt(b, a1, tenant, Money::fromKurus(20000));
        f.payment(b, a1, tenant, Money::fromKurus(60000));        // paid more than owed
        // Member 0 is the owner's account of A1: 1000.00 owed, and with the 250.50 paid below,
        // KALAN is 749.50.
        f.debt(b, a1, 0, Money::fromKurus(100000), QDate::currentDate(), 2);  // owner's account
        // Member payments total 600.00 + 250.50 = 850.50, the U_GELIR figure cashOnHand expects.
        f.payment(b, a1, 0, Money::fromKurus(25050));
        f.debt(b, a2, ownerManager, Money::fromKurus(15025));
        // The leaver's 80.00 stays owed after the move-out and still counts among the debts.
        f.debt(b, b1, leaver, Money::fromKurus(8000));

        f.buildingMovement(b, 0, 1, Money::fromKurus(50000));    // other income
        // A_GIDER in cashOnHand adds the expense and the invoice payment: 120.40 + 79.60 = 200.00.
        f.buildingMovement(b, 1, 1, Money::fromKurus(12040));    // expense
        f.buildingMovement(b, 2, 1, Money::fromKurus(7960));     // invoice payment

        // Another building's rows must never show up in this one's figures.
        other = f.building({.name = QStringLiteral("Komşu Site")});
        // The neighbour gets its own block, flat, resident, a 999 lira debt and 777 lira of
        // income. Any of these leaking into b would change the totals checked below.
        const int ob = f.block(other, QStringLiteral("A"));
        const int of = f.flat(other, ob, QStringLiteral("1"));
        const int ou = f.resident(other, of, QStringLiteral("Komşu"));
        f.debt(other, of, ou, Money::fromLira(999));
        f.buildingMovement(other, 0, 1, Money::fromLira(777));
    }
    void cleanupTestCase() { t.reset(); }

    void balancesPerAccount()
    {
        // Pins the view's column order as well as its names, since the expected rows are
        // positional cells.
        QCOMPARE(columnNames(t->handle(), QStringLiteral("UYE_BORCODEME")),
                 (QStringList{QStringLiteral("T_APARTID"), QStringLiteral("T_BLOKID"), QStringLiteral("T_BLOKADI"),
                              QStringLiteral("T_DAIREID"), QStringLiteral("T_KAPINO"), QStringLiteral("T_UYEID"),
                              QStringLiteral("ADISOYADI"), QStringLiteral("UYEAKTIF"), QStringLiteral("BORC"),
                              QStringLiteral("ODEME"), QStringLiteral("KALAN")}));
        const QString B = QString::number(b);
        // One row per account. Every flat has an owner account (member 0, a fixed label followed
        // by the owner's name) except A2, whose owner lives there. Each resident, active or not,
        // adds one more row. Accounts without movements show 0.00 throughout.
        const QStringList expected = {
            B + QStringLiteral("|1|A|1|1|0|Ev Sahibinin Borcu - Ayşe Yılmaz|1|1000.00|250.50|749.50"),
            B + QStringLiteral("|1|A|1|1|%1|Ali Veli|1|500.00|600.00|-100.00").arg(tenant),
            B + QStringLiteral("|1|A|2|2|%1|Mehmet Öz|1|150.25|0.00|150.25").arg(ownerManager),
            B + QStringLiteral("|1|A|3|3|0|Ev Sahibinin Borcu - Zeynep Kaya|1|0.00|0.00|0.00"),
            B + QStringLiteral("|2|B|4|1|0|Ev Sahibinin Borcu - Can Demir|1|0.00|0.00|0.00"),
            B + QStringLiteral("|2|B|4|1|%1|Eski Kiracı|0|80.00|0.00|80.00").arg(leaver),
            B + QStringLiteral("|2|B|4|1|%1|Kapıcı Hasan|1|0.00|0.00|0.00").arg(doorman),
            B + QStringLiteral("|2|B|5|2|0|Ev Sahibinin Borcu - Şule Çelik|1|0.00|0.00|0.00"),
            B + QStringLiteral("|2|B|5|2|%1|Bakkal İsmail|1|0.00|0.00|0.00").arg(shop),
        };
        // Sorting by flat, then member, puts each flat's owner account (member 0) first, as in
        // expected. The dashboard sum counts only KALAN > 0: 749.50 + 150.25 + 80.00 = 979.75,
        // leaving out the tenant's -100.00.
        QCOMPARE(rows(t->handle(), QStringLiteral(
                     "SELECT * FROM UYE_BORCODEME WHERE T_APARTID = :APARTID ORDER BY T_DAIREID, T_UYEID"), b),
                 expected);
        // What the dashboard reads: only what is owed, credits not netted.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
                     "SELECT NVL(SUM(B.KALAN), 0) FROM UYE_BORCODEME B WHERE B.T_APARTID = :APARTID AND B.KALAN > 0"),
                     kApart, b).toString(),
                 QStringLiteral("979.75"));
    }

    // The payments screen reads the view's rows as the view's two halves joined: the same
    // rows in both of its lists, every field alike.
    void accountListReadsTheViewsRows_data()
    {
        QTest::addColumn<bool>("allCurrentMembers");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("count");
        // Three accounts owe: A1's owner account, the owner-manager and the leaver.
        QTest::newRow("accounts that owe") << false << QStringLiteral("B.KALAN > 0") << 3;
        // Eight of the nine view rows; only the leaver has UYEAKTIF 0.
        QTest::newRow("all current members") << true << QStringLiteral("B.UYEAKTIF = 1") << 8;
    }
    void accountListReadsTheViewsRows()
    {
        QFETCH(bool, allCurrentMembers);
        QFETCH(QString, filter);
        QFETCH(int, count);
        QStringList view = rows(t->handle(), QStringLiteral("SELECT B.* FROM UYE_BORCODEME B WHERE B.T_APARTID = :APARTID AND ")
                                                 + filter, b);
        // The same building id is bound to the statement's :APARTID, so the list and the view are
        // filtered alike. The second argument stays false in every call here.
        QStringList list = rows(t->handle(), IncomeStore::accountsStatement(allCurrentMembers, false), b);
        QCOMPARE(list.size(), count);
        // Both lists are sorted before comparing, so their row order may differ, but every row and
        // every field must match.
        view.sort();
        list.sort();
        QCOMPARE(list, view);
    }

    // A unit whose block row is gone is still an account: listed with no block name in the
    // payments screen's lists and among the SMS page's debtors, never left out.
    void accountWithoutItsBlockStaysListed()
    {
        // A separate building keeps this test's rows out of the main building's figures.
        Fixture f(t->handle());
        const int lone = f.building({.name = QStringLiteral("Bloksuz Site")});
        const int block = f.block(lone, QStringLiteral("Z"));
        const int flat = f.flat(lone, block, QStringLiteral("7"), {.owner = QStringLiteral("Nur Ak")});
        const int member = f.resident(lone, flat, QStringLiteral("Ece Tan"), {.ownerLivesHere = true});
        f.debt(lone, flat, member, Money::fromKurus(4250));
        // The block row is deleted through the admin handle, while the flat and its member stay.
        SqlQuery(t->adminHandle(), QStringLiteral("DELETE FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID AND T_BLOKID = :B"))
            .bind(kApart, lone).bind(QStringLiteral("B"), block).exec();

        // The empty third field is the block name, a NULL, which rows prints as empty. 4250 kuruş
        // is 42.50 owed with nothing paid.
        const QString row = QStringLiteral("%1|%2||%3|7|%4|Ece Tan|1|42.50|0.00|42.50").arg(lone).arg(block).arg(flat).arg(member);
        // Both payment lists must give exactly this one row, with or without inactive members
        // filtered.
        for (const bool allCurrentMembers : {false, true})
            QCOMPARE(rows(t->handle(), IncomeStore::accountsStatement(allCurrentMembers, false), lone), QStringList{row});
        const QList<DebtRecipient> debtors = SmsStore::debtRecipients(t->handle(), lone);
        QCOMPARE(debtors.size(), 1);
        QCOMPARE(debtors[0].name, QStringLiteral("Ece Tan"));
        // The SMS debtor also carries an empty block name, and its balance equals the 4250 kuruş
        // owed.
        QVERIFY(debtors[0].block.isEmpty());
        QCOMPARE(debtors[0].balance, Money::fromKurus(4250));
    }

    void cashOnHand()
    {
        // A_GENEL_GELIRGIDER has one row per building, keyed by T_ID rather than T_APARTID.
        QCOMPARE(columnNames(t->handle(), QStringLiteral("A_GENEL_GELIRGIDER")),
                 (QStringList{QStringLiteral("T_ID"), QStringLiteral("A_GELIR"), QStringLiteral("A_GIDER"),
                              QStringLiteral("U_GELIR"), QStringLiteral("KALAN")}));
        // 500.00 income + 850.50 member payments - (120.40 expense + 79.60 invoice payment)
        QCOMPARE(rows(t->handle(), QStringLiteral("SELECT * FROM A_GENEL_GELIRGIDER WHERE T_ID = :APARTID"), b),
                 QStringList{QStringLiteral("%1|500.00|200.00|850.50|1150.50").arg(b)});
        // A building without a single movement still has its row.
        Fixture f(t->handle());
        // A new building with no movements at all must still get its row, with every amount 0.00.
        const int empty = f.building({.name = QStringLiteral("Boş Site")});
        QCOMPARE(rows(t->handle(), QStringLiteral("SELECT * FROM A_GENEL_GELIRGIDER WHERE T_ID = :APARTID"), empty),
                 QStringList{QStringLiteral("%1|0.00|0.00|0.00|0.00").arg(empty)});
    }

    void unitsWithOwnerAndResident()
    {
        QCOMPARE(columnNames(t->handle(), QStringLiteral("TUM_UYELER")),
                 (QStringList{QStringLiteral("APARTID"), QStringLiteral("BLOK"), QStringLiteral("BLOKID"), QStringLiteral("KAT"),
                              QStringLiteral("KAPINO"), QStringLiteral("ODA"), QStringLiteral("M2"), QStringLiteral("MULKIYETDURUMU"),
                              QStringLiteral("MULKIYETSAHIBI_ADISOYADI"), QStringLiteral("MULKIYETSAHIBI_TEL"),
                              QStringLiteral("T_MULKIYET_SAHIBI_OTURUYOR"), QStringLiteral("UYE_ADISOYADI"), QStringLiteral("UYE_TEL"),
                              QStringLiteral("UYE_OTURDUGUTAR"), QStringLiteral("UYE_AKTIF"), QStringLiteral("T_PELKORAN_ADI")}));
        // NVL turns the vacant A3's null owner-lives-here flag into '-'. A vacant flat is thereby
        // told apart from one whose owner lives elsewhere (0).
        QCOMPARE(rows(t->handle(), QStringLiteral(
                     "SELECT BLOK, KAPINO, M2, MULKIYETDURUMU, MULKIYETSAHIBI_ADISOYADI, NVL(T_MULKIYET_SAHIBI_OTURUYOR, '-')"
                     " FROM TUM_UYELER WHERE APARTID = :APARTID ORDER BY BLOK, KAPINO"), b),
                 (QStringList{QStringLiteral("A|1|100|Kiracı|Ayşe Yılmaz|0"), QStringLiteral("A|2|120|Ev Sahibi|Mehmet Öz|1"),
                              QStringLiteral("A|3|90|Boş|Zeynep Kaya|-"), QStringLiteral("B|1|80|Kiracı|Can Demir|0"),
                              QStringLiteral("B|2|60|Kiracı|Şule Çelik|0")}));
        // B1 names the doorman, not the resident who moved out before him.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
                     "SELECT UYE_ADISOYADI FROM TUM_UYELER WHERE APARTID = :APARTID AND BLOK = 'B' AND KAPINO = '1'"), kApart, b)
                     .toString(),
                 QStringLiteral("Kapıcı Hasan"));
    }

    // The vacant A3 row expects DAIRE_M2 90, BLOK_M2 310 for block A (100 + 120 + 90), and
    // TOPLAM_M2 450 for the building (310 + 80 + 60).
    void areaViewColumnPositions()
    {
        // Sixteen columns. Only three positions are pinned; the twelve listed below must exist but
        // may sit anywhere.
        const QStringList names = columnNames(t->handle(), QStringLiteral("A_M2"));
        QCOMPARE(names.size(), 16);
        QCOMPARE(names.at(7), QStringLiteral("T_BLOKADI"));
        QCOMPARE(names.at(10), QStringLiteral("T_KAPINO"));
        QCOMPARE(names.at(12), QStringLiteral("ADI_SOYADI"));
        for (const char *needed : {"T_ID", "T_BLOKID", "T_UYEID", "DAIRE_ID", "DAIRE_M2", "BLOK_M2", "TOPLAM_M2", "EKSI_M2",
                                   "YONETICI_MI", "KAPICI_MI", "T_YON_DOGALGAZ", "T_KAPICI_DOGALGAZ"})
            QVERIFY2(names.contains(QLatin1String(needed)), needed);
        // A vacant flat is the absent owner's: member 0 under the owner's name.
        QCOMPARE(rows(t->handle(), QStringLiteral(
                     "SELECT T_UYEID, ADI_SOYADI, DAIRE_M2, BLOK_M2, TOPLAM_M2 FROM A_M2 WHERE T_ID = :APARTID AND DAIRE_ID = 3"), b),
                 QStringList{QStringLiteral("0|Zeynep Kaya|90|310|450")});
    }

    void excludedAreaFollowsGasRules_data()
    {
        QTest::addColumn<int>("managerPays");
        QTest::addColumn<int>("doormanPays");
        QTest::addColumn<int>("excluded");
        // A2, the manager's flat, has 120 m² and B1, the doorman's, has 80 m², so neither paying
        // excludes 200.
        QTest::newRow("both pay") << 1 << 1 << 0;
        QTest::newRow("manager does not pay") << 0 << 1 << 120;
        QTest::newRow("doorman does not pay") << 1 << 0 << 80;
        QTest::newRow("neither pays") << 0 << 0 << 200;
    }

    void excludedAreaFollowsGasRules()
    {
        QFETCH(int, managerPays);
        QFETCH(int, doormanPays);
        // For "manager does not pay", excluded is 120 and the flats still paying sum to 450 - 120
        // = 330.
        QFETCH(int, excluded);
        // The gas flags are set for the building before each check and are not restored; the last
        // data row leaves both at 0 for the slots that follow.
        SqlQuery(t->handle(), QStringLiteral(
            "UPDATE A_PELKORAN_TANIM SET T_YON_DOGALGAZ = :YON, T_KAPICI_DOGALGAZ = :KAPICI WHERE T_ID = :APARTID"))
            .bind(QStringLiteral("YON"), managerPays)
            .bind(QStringLiteral("KAPICI"), doormanPays)
            .bind(kApart, b)
            .exec();
        // GROUP_CONCAT(DISTINCT ...) folds the per-row EKSI_M2 into one value for toInt, so the
        // check expects every flat of the building to carry the same excluded area.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
                     "SELECT GROUP_CONCAT(DISTINCT EKSI_M2) FROM A_M2 WHERE T_ID = :APARTID"), kApart, b).toInt(),
                 excluded);
        // The flats that still pay share the whole amount: their area is total - excluded.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
                     "SELECT SUM(DAIRE_M2) FROM A_M2 WHERE T_ID = :APARTID"
                     " AND NOT ((T_YON_DOGALGAZ = 0 AND YONETICI_MI = 1) OR (T_KAPICI_DOGALGAZ = 0 AND KAPICI_MI = 1))"),
                     kApart, b).toInt(),
                 450 - excluded);
    }

    void lastMeterIndexPerUtility()
    {
        // Pins this view's column order, one index column per utility after the account columns.
        QCOMPARE(columnNames(t->handle(), QStringLiteral("A_TESISAT_SONENDEKS_UYE")),
                 (QStringList{QStringLiteral("T_ID"), QStringLiteral("T_BLOKID"), QStringLiteral("T_UYEID"), QStringLiteral("DAIRE_ID"),
                              QStringLiteral("T_BLOKADI"), QStringLiteral("T_KAPINO"), QStringLiteral("ADI_SOYADI"),
                              QStringLiteral("ELEKTRIK"), QStringLiteral("SU"), QStringLiteral("TELEFON"), QStringLiteral("DOGALGAZ")}));
        Fixture f(t->handle());
        // Invoices of kind 1 feed ELEKTRIK and those of kind 2 feed SU, as the expected rows show.
        const int jan = f.invoice(b, QStringLiteral("E1"), 1, Money::fromLira(300), QDate(2026, 1, 10), QDate(2026, 1, 25));
        const int feb = f.invoice(b, QStringLiteral("E1"), 1, Money::fromLira(320), QDate(2026, 2, 10), QDate(2026, 2, 25));
        const int water = f.invoice(b, QStringLiteral("S1"), 2, Money::fromLira(90), QDate(2026, 2, 1), QDate(2026, 2, 20));
        // Entered out of order: the latest invoice date wins, not the latest entry.
        f.reading(feb, b, a1, tenant, 150, 190);
        // reading takes an invoice, building, flat and member, then two index values, of which the
        // view shows the second. Here that is 190 from the later-dated electricity invoice and 9
        // from water.
        f.reading(jan, b, a1, tenant, 100, 150);
        f.reading(water, b, a1, tenant, 5, 9);
        const QString sql = QStringLiteral(
            "SELECT DAIRE_ID, T_UYEID, ELEKTRIK, SU, TELEFON, DOGALGAZ FROM A_TESISAT_SONENDEKS_UYE"
            " WHERE T_ID = :APARTID AND DAIRE_ID IN (1, 3) ORDER BY DAIRE_ID");
        // Flat 3 has no readings and no resident, yet it is listed with member 0 and zeros rather
        // than left out.
        QCOMPARE(rows(t->handle(), sql, b),
                 (QStringList{QStringLiteral("1|%1|190|9|0|0").arg(tenant), QStringLiteral("3|0|0|0|0|0")}));
        // A deleted invoice's readings no longer count.
        SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_FATURA WHERE T_ID = :ID")).bind(QStringLiteral("ID"), feb).exec();
        // With the later invoice gone, the earlier one's 150 becomes the last electricity index;
        // water keeps 9.
        QCOMPARE(rows(t->handle(), sql, b).first(), QStringLiteral("1|%1|150|9|0|0").arg(tenant));
        // A reading filed under the id of another building's newer invoice is not this building's.
        const int elsewhere = f.building({.name = QStringLiteral("Komşu Site")});
        const int foreign = f.invoice(elsewhere, QStringLiteral("E9"), 1, Money::fromLira(50), QDate(2026, 3, 10),
                                      QDate(2026, 3, 25));
        // Filed under b and A1 but against the neighbour's newer invoice, with 999; the view must
        // still show 150.
        f.reading(foreign, b, a1, tenant, 150, 999);
        QCOMPARE(rows(t->handle(), sql, b).first(), QStringLiteral("1|%1|150|9|0|0").arg(tenant));
    }

    // The running totals always equal the ledger they summarise, whatever is written to it.
    void accountTotalsFollowTheLedger()
    {
        Fixture f(t->handle());
        // 123.45 owed and 3.45 paid on the vacant A3's owner account, which had no movements
        // before.
        const int extra = f.debt(b, a3, 0, Money::fromKurus(12345));
        const int paid = f.payment(b, a3, 0, Money::fromKurus(345));
        // Counts accounts whose A_UYE_BAKIYE totals differ from sums over A_UYE_HAREKET, or that
        // have no totals row. T_TUR 0 is summed as debt and 1 as payment, and the movements are
        // counted too. Zero means every account matches.
        const QString compare = QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT T_APARTID, T_DAIREID, T_UYEID, SUM(CASE WHEN T_TUR = 0 THEN T_TUTAR ELSE 0 END) AS B,"
            " SUM(CASE WHEN T_TUR = 1 THEN T_TUTAR ELSE 0 END) AS O, COUNT(*) AS N FROM A_UYE_HAREKET"
            " GROUP BY T_APARTID, T_DAIREID, T_UYEID) L"
            " LEFT JOIN A_UYE_BAKIYE K ON K.T_APARTID = L.T_APARTID AND K.T_DAIREID = L.T_DAIREID AND K.T_UYEID = L.T_UYEID"
            " WHERE K.T_APARTID IS NULL OR K.T_BORC <> L.B OR K.T_ODEME <> L.O OR K.T_ADET <> L.N");
        // Counts totals rows whose account has no movement left.
        const QString orphans = QStringLiteral(
            "SELECT COUNT(*) FROM A_UYE_BAKIYE K WHERE NOT EXISTS (SELECT 1 FROM A_UYE_HAREKET H WHERE H.T_APARTID = K.T_APARTID"
            " AND H.T_DAIREID = K.T_DAIREID AND H.T_UYEID = K.T_UYEID)");
        QCOMPARE(sqlScalar(t->handle(), compare).toInt(), 0);
        // An amount corrected and a row moved to another account.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_UYE_HAREKET SET T_TUTAR = 100.01 WHERE T_APARTID = :APARTID AND T_HAREKETID = :ID"))
            .bind(kApart, b).bind(QStringLiteral("ID"), extra).exec();
        // Moving the payment shifts 3.45 from A3's owner account to the tenant's, so both
        // accounts' totals must change together.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_UYE_HAREKET SET T_UYEID = :UYE, T_DAIREID = :DAIRE"
                                             " WHERE T_APARTID = :APARTID AND T_HAREKETID = :ID"))
            .bind(QStringLiteral("UYE"), tenant).bind(QStringLiteral("DAIRE"), a1).bind(kApart, b)
            .bind(QStringLiteral("ID"), paid).exec();
        QCOMPARE(sqlScalar(t->handle(), compare).toInt(), 0);
        QCOMPARE(sqlScalar(t->handle(), orphans).toInt(), 0);
        // Once its last movement goes, the owner's account of the vacant flat has no totals
        // and owes nothing.
        SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_HAREKETID = :ID"))
            .bind(kApart, b).bind(QStringLiteral("ID"), extra).exec();
        QCOMPARE(sqlScalar(t->handle(), compare).toInt(), 0);
        QCOMPARE(sqlScalar(t->handle(), orphans).toInt(), 0);
        // The view still lists the emptied owner account, at 0.00.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT KALAN FROM UYE_BORCODEME WHERE T_APARTID = :APARTID AND T_DAIREID = 3"
                                                       " AND T_UYEID = 0"), kApart, b).toString(),
                 QStringLiteral("0.00"));
        // The moved payment now counts for the tenant.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT ODEME FROM UYE_BORCODEME WHERE T_APARTID = :APARTID"
                                                       " AND T_UYEID = :UYE"), kApart, b, QStringLiteral("UYE"), tenant).toString(),
                 QStringLiteral("603.45"));
        // Deleting the moved payment leaves the ledger as initTestCase wrote it, so later slots
        // read the original figures. The tenant's ODEME checked just above was 600.00 + 3.45 =
        // 603.45.
        SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_HAREKETID = :ID"))
            .bind(kApart, b).bind(QStringLiteral("ID"), paid).exec();
        QCOMPARE(sqlScalar(t->handle(), compare).toInt(), 0);
    }

    void buildingIdAsTextSelectsTheSameRows_data()
    {
        QTest::addColumn<QString>("sql");
        // One row per view plus the ledger table, each filtered by its own building-id column.
        QTest::newRow("UYE_BORCODEME") << QStringLiteral("SELECT * FROM UYE_BORCODEME WHERE T_APARTID = :APARTID ORDER BY T_DAIREID, T_UYEID");
        QTest::newRow("A_GENEL_GELIRGIDER") << QStringLiteral("SELECT * FROM A_GENEL_GELIRGIDER WHERE T_ID = :APARTID");
        QTest::newRow("TUM_UYELER") << QStringLiteral("SELECT * FROM TUM_UYELER WHERE APARTID = :APARTID ORDER BY BLOK, KAPINO");
        QTest::newRow("A_M2") << QStringLiteral("SELECT * FROM A_M2 WHERE T_ID = :APARTID ORDER BY DAIRE_ID");
        QTest::newRow("A_UYE_HAREKET") << QStringLiteral("SELECT * FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID ORDER BY T_HAREKETID");
    }

    void buildingIdAsTextSelectsTheSameRows()
    {
        QFETCH(QString, sql);
        // The id is bound first as a number, then as its digits in a string, and both must select
        // the same rows. The non-empty check keeps an empty result from passing both.
        const QStringList asNumber = rows(t->handle(), sql, b);
        QVERIFY(!asNumber.isEmpty());
        QCOMPARE(rows(t->handle(), sql, QString::number(b)), asNumber);
        // Quotes inside the bound value are data, not SQL, so the quoted id must match no row.
        QCOMPARE(rows(t->handle(), sql, QStringLiteral("'%1'").arg(b)), QStringList());
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestViews)
#include "tst_views.moc"
