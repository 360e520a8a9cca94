// The charge screen driven as a manager drives it, against a real database: the basket, the
// questions, the checks in order, the rows a posting writes, its group and movement ids, and
// a posting that fails or runs beside another one.

#include "db/Counters.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "common/FrmGelirGiderTanimlama.h"
#include "common/ItemStore.h"
#include "support/ScreenHarness.h"
#include "ledger/ChargeRules.h"
#include "ledger/ChargeStore.h"
#include "ledger/FrmAidatFatura.h"
#include "support/FailingTrigger.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The one database every test shares: initTestCase creates it and cleanupTestCase deletes it. Each
// test builds its own harness and building on it, and the threaded test opens extra connections
// through it.
TestDatabase *t = nullptr;
// The bind name for the building id in every helper query below. The SQL texts spell the parameter
// as :APARTID, so this string and those queries must change together.
const QString kApart = QStringLiteral("APARTID");

using Target = ChargeRules::Target;

// A building of flats in block "A", doors 1.., each with the resident described by one letter:
// 't' tenant, 'o' owner living there, 'm' manager (tenant), 'd' doorman (tenant), '-' vacant.
struct Building {
    int id = 0;
    // Flat ids in door order, so flats[i] is the flat with door i + 1.
    QList<int> flats;
    QList<int> residents; // 0 for a vacant flat
};

// Creates one flat per character of kinds, with door numbers counting from 1 and the owner "Sahip
// n" for door n. Resident names cycle through six entries, so a seventh flat (index 6) gets "Ayşe
// Kılıç" again. For "to-" the residents list is {resident, resident, 0}.
Building makeBuilding(ScreenHarness &h, const QString &kinds)
{
    Building b;
    b.id = h.f.building();
    h.f.templateItems(b.id);
    const int block = h.f.block(b.id, QStringLiteral("A"));
    const QStringList names = {QStringLiteral("Ayşe Kılıç"), QStringLiteral("Bülent Öztürk"), QStringLiteral("Cemil Şahin"),
                               QStringLiteral("Derya Ünal"), QStringLiteral("Emre Çelik"), QStringLiteral("Fatma Güneş")};
    for (int i = 0; i < kinds.size(); ++i) {
        Fixture::FlatOptions fo;
        fo.owner = QStringLiteral("Sahip %1").arg(i + 1);
        const int flat = h.f.flat(b.id, block, QString::number(i + 1), fo);
        b.flats << flat;
        const QChar k = kinds[i];
        // A vacant flat still takes a slot in residents, as 0, so residents stays index-aligned
        // with flats.
        if (k == u'-') {
            b.residents << 0;
            continue;
        }
        Fixture::ResidentOptions ro;
        // Only 'o', 'm' and 'd' set a flag. 't', or any other character except '-', leaves all
        // three false and makes a plain tenant.
        ro.ownerLivesHere = k == u'o';
        ro.manager = k == u'm';
        ro.doorman = k == u'd';
        b.residents << h.f.resident(b.id, flat, names[i % names.size()], ro);
    }
    // Sign-in comes after all rows exist, so a screen opened afterwards sees the whole building.
    h.signIn(b.id);
    return b;
}

// Overwrites both counters on the building row. The posting tests rely on new movement ids
// starting one above the stored value: with movement 40, the first row gets 41 and the counter
// ends at 40 plus the number of rows.
void setCounters(ScreenHarness &h, int building, int movement, int group)
{
    SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_HAREKETID = :H, T_AIDAT_HARID = :G WHERE T_ID = :APARTID"))
        .bind(QStringLiteral("H"), movement)
        .bind(QStringLiteral("G"), group)
        .bind(kApart, building)
        .exec();
}

// The column name is spliced into the SQL text rather than bound, so callers pass only fixed
// column names.
int counter(ScreenHarness &h, int building, const char *column)
{
    return h.f.value(QStringLiteral("SELECT %1 FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID").arg(QLatin1String(column)),
                     kApart, building)
        .toInt();
}

// The same building filter works on the basket table A_UYE_HAREKET_TEMP, which is how the tests
// count the basket rows of one building.
int rowCount(ScreenHarness &h, int building, const char *table = "A_UYE_HAREKET")
{
    return h.f.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE T_APARTID = :APARTID").arg(QLatin1String(table)), kApart,
                     building)
        .toInt();
}

// One line per posted row, in id order: "id|member|flat|amount|group".
QStringList postedRows(ScreenHarness &h, int building)
{
    // Ordering by T_HAREKETID makes a comparison with an expected list check that ids follow the
    // posting's list order. The amount comes back as database text, which the tests expect as
    // "1250.50".
    SqlQuery q(h.f.handle(), QStringLiteral("SELECT T_HAREKETID, T_UYEID, T_DAIREID, T_TUTAR, T_TUR_DETAY_SIRA"
                                            " FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID ORDER BY T_HAREKETID"));
    q.bind(kApart, building).exec();
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString());
    return rows;
}

// Drives the real charge screen. It shows the screen and waits until it is exposed, because clicks
// at visualRect centres need a laid-out visible view. It replaces refreshDashboard with a counter
// so tests can see how often a posting refreshes.
struct Screen {
    explicit Screen(ScreenHarness &h) : w(std::make_unique<TFrmAidatFatura>(h.ctx))
    {
        // The lambda captures this, so a Screen must stay where it was built; a moved one would
        // leave the counter in the old object.
        w->refreshDashboard = [this] { ++dashboardRefreshes; };
        w->show();
        // qFatal ends the whole test run, not just the current test.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("the charge screen was not shown");
    }
    template <typename T>
    T *get(const char *name) const { return child<T>(w.get(), name); }
    QTableView *flats() const { return get<QTableView>("DBGridTumUye"); }
    QTableView *basket() const { return get<QTableView>("DBGridSeciliUye"); }

    // Double-clicks the row of the flats list (or the basket) showing this door.
    void doubleClick(QTableView *grid, const QString &door)
    {
        // Scrolling first puts the row inside the viewport, so a click at the centre of its cell
        // lands on that row.
        const QModelIndex row = rowOf(grid, door);
        grid->scrollTo(row);
        const QRect cell = grid->visualRect(row);
        // As a mouse sends it: a click, then the second press as a double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void rightClick(QTableView *grid, const QString &door)
    {
        const QModelIndex row = rowOf(grid, door);
        grid->scrollTo(row);
        const QRect cell = grid->visualRect(row);
        // A right-click takes the same path to a row; the tests show it moves a flat between the
        // lists just as a double-click does.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    }
    static QModelIndex rowOf(QTableView *grid, const QString &door)
    {
        // Column 3 holds the door. The first matching row wins, and its column-0 index is
        // returned.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 3).data().toString() == door)
                return grid->model()->index(r, 0);
        // A missing door aborts the whole run, so every caller passes a door that must be in that
        // grid.
        qFatal("no row with door %s", qPrintable(door));
    }
    // Doors are listed in model row order, so comparisons against this list also check the order.
    static QStringList doors(QTableView *grid)
    {
        QStringList d;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            d << grid->model()->index(r, 3).data().toString();
        return d;
    }
    // Clicking "add all" may ask about a manager or a doorman; the answers come from those queued
    // on h.ui beforehand.
    void addAll() { QTest::mouseClick(get<QToolButton>("BtnTumunuEkle"), Qt::LeftButton); }
    // Focus goes to the field before typing so the key events reach it. The screen reformats the
    // text, for example "1250,50" shows as "1.250,50".
    void amount(const QString &typed)
    {
        auto *e = get<QLineEdit>("E_AIDATTUTAR");
        e->setFocus();
        typeText(e, typed);
    }
    void category(const QString &name) { choose(get<QComboBox>("Combo_Kategori"), name); }
    // Setting the date fires the screen's date handling, which moves the due date and rewrites the
    // description.
    void date(const QDate &d) { get<QDateEdit>("DateAidat")->setDate(d); }
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    void postResidents() { click("BtnUyelereBorcEkle"); }
    void postOwners() { click("BtnMulkiyetShiplereBorcEkle"); }
    // Everything a posting needs, for the given flats (all when empty).
    void prepare(const QString &typedAmount = QStringLiteral("1250,50"), const QString &category = QStringLiteral("Aidat"))
    {
        // Order matters: basket, amount, then category. Choosing the category last fills the
        // description from it and the current date. The defaults give 1250,50 and "Aidat".
        addAll();
        amount(typedAmount);
        this->category(category);
    }

    std::unique_ptr<TFrmAidatFatura> w;
    // Counts calls of refreshDashboard: one after a successful posting, none after a refused or
    // failed one.
    int dashboardRefreshes = 0;
};

} // namespace

// Each slot builds its own harness and building, so tests do not see each other's rows even though
// they share the database t.
class TestAidatFatura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Created once for the whole run under the name "aidatfatura".
    void initTestCase() { t = new TestDatabase(QStringLiteral("aidatfatura")); }
    void cleanupTestCase() { delete t; }

    // All twelve months on the 15th of 2021, both ends of a year, and an invalid date, which must
    // give an empty string.
    void periodText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("period");
        const QStringList months = {QStringLiteral("Ocak"),    QStringLiteral("Şubat"),  QStringLiteral("Mart"),
                                    QStringLiteral("Nisan"),   QStringLiteral("Mayıs"),  QStringLiteral("Haziran"),
                                    QStringLiteral("Temmuz"),  QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                                    QStringLiteral("Ekim"),    QStringLiteral("Kasım"),  QStringLiteral("Aralık")};
        for (int m = 1; m <= 12; ++m)
            QTest::newRow(qPrintable(months[m - 1])) << QDate(2021, m, 15)
                                                     << months[m - 1] + QStringLiteral(" 2021");
        QTest::newRow("first day") << QDate(2026, 1, 1) << QStringLiteral("Ocak 2026");
        QTest::newRow("last day") << QDate(1999, 12, 31) << QStringLiteral("Aralık 1999");
        QTest::newRow("invalid") << QDate() << QString();
    }
    void periodText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, period);
        // Calls the rule directly, without any screen.
        QCOMPARE(ChargeRules::periodText(date), period);
    }

    // The four built-in categories get codes 1 to 4, and the one the test adds gets 5. The
    // description is the period plus the category: "Aidat" gives "Mart 2021 Aidatı", while "Diğer
    // Borçlandırma" and the added category are appended unchanged.
    void categoryAndDescription_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("dues") << "Aidat" << 1 << "Mart 2021 Aidatı";
        QTest::newRow("fixtures") << "Demirbaş" << 2 << "Mart 2021 Demirbaşı";
        QTest::newRow("repairs") << "Bakım Onarım" << 3 << "Mart 2021 Bakım Onarımı";
        QTest::newRow("other") << "Diğer Borçlandırma" << 4 << "Mart 2021 Diğer Borçlandırma";
        QTest::newRow("own category") << "Asansör Yenileme" << 5 << "Mart 2021 Asansör Yenileme";
    }
    // The screen fills the description from the category and the transaction date.
    void categoryAndDescription()
    {
        // The category is added before the Screen is built, so the combo offers it when opened.
        // ItemStore::add must return code 5, right after the four built-ins.
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QString, description);
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("t"));
        QCOMPARE(ItemStore::add(h.f.handle(), b.id, ItemKind::Category, QStringLiteral("Asansör Yenileme"), 1), 5);
        Screen s(h);
        s.date(QDate(2021, 3, 15));
        s.category(name);
        QCOMPARE(s.w->category(), code);
        QCOMPARE(s.get<QLineEdit>("E_AidatAciklama")->text(), description);
    }

    // A new transaction date moves the due date and the period, and rewrites the description.
    void dateMovesDueDateAndPeriod()
    {
        // The due-day setting is changed before the screen opens, so the screen starts with
        // today's date and a due date ten days later.
        ScreenHarness h(*t);
        makeBuilding(h, QStringLiteral("t"));
        h.session.pelkoranBilgi.APART_SONODEME_GUN = 10;
        Screen s(h);
        QCOMPARE(s.get<QDateEdit>("DateAidat")->date(), QDate::currentDate());
        QCOMPARE(s.get<QDateEdit>("DateSonOdeme")->date(), QDate::currentDate().addDays(10));
        s.date(QDate(2021, 3, 15));
        // A date with no category chosen leaves the description empty.
        QCOMPARE(s.get<QLineEdit>("E_AidatAciklama")->text(), QString()); // no category yet
        s.category(QStringLiteral("Aidat"));
        QCOMPARE(s.get<QLineEdit>("E_AidatAciklama")->text(), QStringLiteral("Mart 2021 Aidatı"));
        // 2 April plus the ten due days gives 12 April. The period and the description follow the
        // new month.
        s.date(QDate(2021, 4, 2));
        QCOMPARE(s.get<QLineEdit>("E_AidatAciklama")->text(), QStringLiteral("Nisan 2021 Aidatı"));
        QCOMPARE(s.w->period(), QStringLiteral("Nisan 2021"));
        QCOMPARE(s.get<QDateEdit>("DateSonOdeme")->date(), QDate(2021, 4, 12));
    }

    // Start from a group counter of 7. One flat uses group 0 and leaves the counter at 7. Four
    // flats for residents use 7 and leave 8. Four flats for owners use 8 and leave 9, so an owners
    // posting takes the counter plus one and advances it by two.
    void posting_data()
    {
        QTest::addColumn<bool>("owners");
        QTest::addColumn<int>("flats");
        QTest::addColumn<int>("group");        // of the rows, with the stored counter at 7
        QTest::addColumn<int>("groupCounter"); // afterwards
        QTest::newRow("residents, one flat") << false << 1 << 0 << 7;
        QTest::newRow("residents, four flats") << false << 4 << 7 << 8;
        QTest::newRow("owners, one flat") << true << 1 << 0 << 7;
        QTest::newRow("owners, four flats") << true << 4 << 8 << 9;
    }
    // A whole posting: the estimate, the confirmation, the rows with their ids and group, the
    // counters, the pop-up, the dashboard and the screen made ready for the next one.
    void posting()
    {
        // Counters 40 and 7 are set before the screen opens. The rows get ids 41, 42, … and the
        // movement counter ends at 40 + flats.
        QFETCH(bool, owners);
        QFETCH(int, flats);
        QFETCH(int, group);
        QFETCH(int, groupCounter);
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("oooo"));
        setCounters(h, b.id, 40, 7);
        Screen s(h);
        s.date(QDate(2021, 3, 15));
        for (int i = 0; i < flats; ++i)
            s.doubleClick(s.flats(), QString::number(i + 1));
        QCOMPARE(Screen::doors(s.basket()).size(), flats);
        s.amount(QStringLiteral("1250,50"));
        QCOMPARE(s.get<QLineEdit>("E_AIDATTUTAR")->text(), QStringLiteral("1.250,50"));
        // The estimate is amount times basket size: 1.250,50 × 4 = 5.002,00.
        QCOMPARE(s.get<QLabel>("lbl_tahminitutar")->text(),
                 flats == 4 ? QStringLiteral("Tahmini Toplam Gelir: 5.002,00 TL") : QStringLiteral("Tahmini Toplam Gelir: 1.250,50 TL"));
        QCOMPARE(s.get<QPushButton>("BtnUyelereBorcEkle")->text(), QStringLiteral("Seçili %1 Üyeye Borç Ekle").arg(flats));
        QCOMPARE(s.get<QPushButton>("BtnMulkiyetShiplereBorcEkle")->text(),
                 QStringLiteral("Seçili %1 Dairenin Mülkiyet Sahiplerine Borç Ekle").arg(flats));
        s.category(QStringLiteral("Aidat"));

        // The answer is queued before the click, because the confirmation is asked during the
        // click.
        h.ui.answerYes();
        owners ? s.postOwners() : s.postResidents();

        QCOMPARE(h.ui.messages().size(), 0);
        const QString whom = owners ? QStringLiteral(" Mülkiyet Sahibine ") : QStringLiteral(" Üyeye ");
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Borç Eklensin mi?."));
        QCOMPARE(h.ui.questions().last().text,
                 QStringLiteral("15.03.2021 Tarihli %1%2").arg(flats).arg(whom)
                     + QStringLiteral("1.250,50 TL Tutarında Borç Eklenecektir. Devam Etmek İstiyor musunuz?"));
        QStringList expected;
        for (int i = 0; i < flats; ++i)
            expected << QStringLiteral("%1|%2|%3|1250.50|%4").arg(41 + i).arg(b.residents[i]).arg(b.flats[i]).arg(group);
        QCOMPARE(postedRows(h, b.id), expected);
        QCOMPARE(counter(h, b.id, "T_HAREKETID"), 40 + flats);
        QCOMPARE(counter(h, b.id, "T_AIDAT_HARID"), groupCounter);
        // Only the first row is read; the due date 25 March is ten days after the 15 March
        // transaction date set above.
        SqlQuery row(h.f.handle(), QStringLiteral(
            "SELECT T_TUR, T_TUR_DETAY, T_ACIKLAMA, T_SK_TARIH, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER"
            " FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID ORDER BY T_HAREKETID LIMIT 1"));
        row.bind(kApart, b.id).exec();
        QVERIFY(row.next());
        QCOMPARE(row.toInt(QStringLiteral("T_TUR")), 0);
        QCOMPARE(row.toInt(QStringLiteral("T_TUR_DETAY")), 1);
        QCOMPARE(row.text(QStringLiteral("T_ACIKLAMA")), QStringLiteral("Mart 2021 Aidatı"));
        QCOMPARE(row.date(QStringLiteral("T_TARIH")), QDate(2021, 3, 15));
        QCOMPARE(row.date(QStringLiteral("T_SK_TARIH")), QDate(2021, 3, 25));
        QCOMPARE(row.text(QStringLiteral("T_DONEM")), QStringLiteral("Mart 2021"));
        QCOMPARE(row.toInt(QStringLiteral("T_KATEGORI")), 1);
        QCOMPARE(row.toInt(QStringLiteral("T_CREATEUSER")), h.session.girisBilgileri.USERID);

        const RecordingUi::Notice n = h.ui.lastNotice();
        QCOMPARE(n.title, QStringLiteral("Borç Ekleme Başarılı "));
        // The notice lines are compared exactly, spaces included, and the owners line has its own
        // wording.
        QCOMPARE(n.lines, (QStringList{QString(), QStringLiteral("15.03.2021 Tarihli "),
                                       QString::number(flats) + (owners ? QStringLiteral(" Mülkiyet Sahibine  ") : whom)
                                           + QStringLiteral("1.250,50 TL Tutarında"),
                                       QStringLiteral("Borç Eklendi")}));
        QCOMPARE(s.dashboardRefreshes, 1);
        // Ready for the next posting: basket empty, fields cleared, every flat offered again.
        QCOMPARE(rowCount(h, b.id, "A_UYE_HAREKET_TEMP"), 0);
        QCOMPARE(Screen::doors(s.basket()), QStringList());
        QCOMPARE(Screen::doors(s.flats()).size(), 4);
        QCOMPARE(s.get<QLineEdit>("E_AIDATTUTAR")->text(), QString());
        QCOMPARE(s.get<QLineEdit>("E_AidatAciklama")->text(), QString());
        QCOMPARE(s.get<QComboBox>("Combo_Kategori")->currentIndex(), -1);
        QCOMPARE(s.w->category(), 0);
        QCOMPARE(s.get<QPushButton>("BtnUyelereBorcEkle")->text(), QStringLiteral("Seçili 0 Üyeye Borç Ekle"));
    }

    // The members are listed by flat: tenant, owner-occupier, vacant. Charging residents gives
    // each resident's id and 0 for the vacant flat. Charging owners gives a resident id only for
    // the owner-occupier.
    void chargedMember_data()
    {
        QTest::addColumn<bool>("owners");
        QTest::addColumn<QList<int>>("members"); // by flat: tenant, owner-occupier, vacant
        QTest::newRow("residents") << false << QList<int>{1, 2, 0};
        QTest::newRow("owners") << true << QList<int>{0, 2, 0};
    }
    // Owners are charged on the resident's id only where the resident owns the flat.
    void chargedMember()
    {
        QFETCH(bool, owners);
        QFETCH(QList<int>, members);
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("to-"));
        QCOMPARE(b.residents, (QList<int>{1, 2, 0}));
        Screen s(h);
        // "Add all" puts the vacant flat in the basket too, since three rows come back.
        s.prepare();
        h.ui.answerYes();
        owners ? s.postOwners() : s.postResidents();
        QList<int> charged;
        // Ordering by flat id matches the expected list only because the flats were created in
        // door order.
        SqlQuery q(h.f.handle(), QStringLiteral("SELECT T_UYEID FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID ORDER BY T_DAIREID"));
        q.bind(kApart, b.id).exec();
        while (q.next())
            charged << q.value(0).toInt();
        QCOMPARE(charged, members);
    }

    // missing names the step left out. "due0" and "due-1" set the due date to today plus that many
    // days. "confirmation" means the question is answered No, and an empty caption means no
    // message, only that one question.
    void checks_data()
    {
        QTest::addColumn<bool>("owners");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("amount") << false << "amount" << "Tutar Zorunludur..." << " Üyelere ne kadar borç gireceksiniz."
                                << "E_AIDATTUTAR";
        QTest::newRow("amount, owners") << true << "amount" << "Tutar Zorunludur..."
                                        << " Mülkiyet Sahiplerine ne kadar borç gireceksiniz." << "E_AIDATTUTAR";
        QTest::newRow("zero amount") << false << "zero" << "Tutar Zorunludur..." << " Üyelere ne kadar borç gireceksiniz."
                                     << "E_AIDATTUTAR";
        QTest::newRow("description") << false << "description" << "Açıklama Zorunludur..." << " Açıklama giriniz."
                                     << "E_AidatAciklama";
        QTest::newRow("due date equal") << false << "due0" << "Son Ödeme Tarihi Hatalı"
                                        << " Son Ödeme tarihi İşlem tarihine eşit olmaz yada işlem tarihinden geçmiş tarihli olamaz..."
                                        << "DateSonOdeme";
        QTest::newRow("due date before") << true << "due-1" << "Son Ödeme Tarihi Hatalı"
                                         << " Son Ödeme tarihi İşlem tarihine eşit olmaz yada işlem tarihinden geçmiş tarihli olamaz..."
                                         << "DateSonOdeme";
        QTest::newRow("category") << false << "category" << "Kategori Seçiniz" << " Lütfen Kategori seçiniz..." << "";
        QTest::newRow("basket") << false << "basket" << "Borç eklemek istediğiniz üyeleri seçiniz.."
                                << " Borç eklemek istediğiniz üyeleri seçiniz..." << "";
        QTest::newRow("basket, owners") << true << "basket" << "Borç eklemek istediğiniz üyeleri seçiniz.."
                                        << " Borç eklemek istediğiniz Mülkiyet Sahiplerini seçiniz..." << "";
        QTest::newRow("answered No") << false << "confirmation" << "" << "" << "";
    }
    // Each check, in its order, refuses the posting with its message and writes nothing.
    void checks()
    {
        // Every step except the one named in missing is done, so the check under test is the first
        // to fail.
        QFETCH(bool, owners);
        QFETCH(QString, missing);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("tt"));
        Screen s(h);
        if (missing != QLatin1String("basket"))
            s.addAll();
        if (missing != QLatin1String("amount"))
            s.amount(missing == QLatin1String("zero") ? QStringLiteral("0") : QStringLiteral("100"));
        if (missing != QLatin1String("category"))
            s.category(QStringLiteral("Aidat"));
        if (missing == QLatin1String("description"))
            s.get<QLineEdit>("E_AidatAciklama")->clear();
        // Without a category the description stays empty and the description check would speak
        // first. Filling it in lets the category check be the one reached.
        if (missing == QLatin1String("category"))
            s.get<QLineEdit>("E_AidatAciklama")->setText(QStringLiteral("Özel borç"));
        if (missing.startsWith(QLatin1String("due")))
            s.get<QDateEdit>("DateSonOdeme")->setDate(QDate::currentDate().addDays(missing.mid(3).toInt()));
        if (missing == QLatin1String("confirmation"))
            h.ui.answerNo();
        owners ? s.postOwners() : s.postResidents();

        if (caption.isEmpty()) {
            QCOMPARE(h.ui.messages().size(), 0);
            QCOMPARE(h.ui.questions().size(), 1);
        } else {
            QCOMPARE(h.ui.messages().size(), 1);
            QCOMPARE(h.ui.lastMessage().caption, caption);
            QCOMPARE(h.ui.lastMessage().text, text);
            QCOMPARE(h.ui.questions().size(), 0);
            // Only rows that name a field check focus; the category and basket refusals leave
            // focus unchecked.
            if (!focus.isEmpty())
                QCOMPARE(s.w->focusWidget() ? s.w->focusWidget()->objectName() : QString(), focus);
        }
        // Nothing written: no rows, and both counters still at 1, the value a new building starts
        // with here.
        QCOMPARE(rowCount(h, b.id), 0);
        QCOMPARE(counter(h, b.id, "T_HAREKETID"), 1);
        QCOMPARE(counter(h, b.id, "T_AIDAT_HARID"), 1);
        QCOMPARE(h.ui.notices().size(), 0);
        QCOMPARE(s.dashboardRefreshes, 0);
    }

    // The due date one day after the transaction date is the first one accepted.
    void dueDateOneDayLater()
    {
        // Compared with the "due0" row of checks, today plus one day is the first due date the
        // screen accepts.
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("t"));
        Screen s(h);
        s.prepare();
        s.get<QDateEdit>("DateSonOdeme")->setDate(QDate::currentDate().addDays(1));
        h.ui.answerYes();
        s.postResidents();
        QCOMPARE(h.ui.messages().size(), 0);
        QCOMPARE(h.f.value(QStringLiteral("SELECT T_SK_TARIH FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"), kApart, b.id).toDate(),
                 QDate::currentDate().addDays(1));
    }

    // "Add all" asks about the manager and the doorman; No leaves out exactly that flat.
    void addAllAsksAboutManagerAndDoorman()
    {
        // "tmdt" puts the manager at door 2 and the doorman at door 3. Answers are used in the
        // order the questions are asked, so No applies to the manager and Yes to the doorman.
        ScreenHarness h(*t);
        makeBuilding(h, QStringLiteral("tmdt"));
        Screen s(h);
        h.ui.answerNo();  // the manager in flat 2
        h.ui.answerYes(); // the doorman in flat 3
        s.addAll();
        // No queued answer is left over, so exactly the two questions were asked.
        QCOMPARE(h.ui.unanswered(), QStringList());
        const auto questions = h.ui.questions();
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions[0].caption, QStringLiteral("Borç eklemesine Yönetici Eklensin mi?."));
        QCOMPARE(questions[0].text, QStringLiteral(" Üye Borçlandırmasına Yöneticiyi ekliyorsunuz. Devam Etmek İstiyor musunuz? "));
        QCOMPARE(questions[1].caption, QStringLiteral("Borç eklemesine Kapıcı Eklensin mi?."));
        QCOMPARE(questions[1].text, QStringLiteral(" Üye Borçlandırmasına Kapıcıyı ekliyorsunuz. Devam Etmek İstiyor musunuz? "));
        QCOMPARE(Screen::doors(s.basket()), (QStringList{"1", "3", "4"}));
        QCOMPARE(Screen::doors(s.flats()), QStringList{"2"});
        QCOMPARE(s.get<QPushButton>("BtnUyelereBorcEkle")->text(), QStringLiteral("Seçili 3 Üyeye Borç Ekle"));

        // One flat: the same question; No keeps it out, Yes lets it in.
        h.ui.answerNo();
        // The double-click is answered No, so flat 2 stays in the flats list. The right-click is
        // then answered Yes and moves it, emptying the list.
        s.doubleClick(s.flats(), QStringLiteral("2"));
        QCOMPARE(Screen::doors(s.flats()), QStringList{"2"});
        h.ui.answerYes();
        s.rightClick(s.flats(), QStringLiteral("2"));
        QCOMPARE(Screen::doors(s.basket()), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(Screen::doors(s.flats()), QStringList());
    }

    // The search keeps residents whose name contains the text; vacant flats drop out; removing
    // brings flats back.
    void searchAndRemove()
    {
        // "tt-t" makes door 3 vacant; its grid row shows an empty name column.
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("tt-t"));
        Screen s(h);
        QCOMPARE(gridRows(s.flats()).first(), QStringLiteral("Daire|A|1|1|Ayşe Kılıç|3+1|100|Sahip 1"));
        QCOMPARE(gridRows(s.flats())[2], QStringLiteral("Daire|A|1|3||3+1|100|Sahip 3"));
        // Lowercase "öz" finds "Bülent Öztürk" at door 2 only, so the search ignores case for
        // Turkish letters.
        typeText(s.get<QLineEdit>("E_Ara"), QStringLiteral("öz"));
        QCOMPARE(Screen::doors(s.flats()), QStringList{"2"});
        // A lone "%" finds no flat, so it is not taken as matching everything.
        s.get<QLineEdit>("E_Ara")->setText(QStringLiteral("%"));
        QCOMPARE(Screen::doors(s.flats()), QStringList());
        s.get<QLineEdit>("E_Ara")->clear();
        // Clearing the search brings back all four flats, the vacant one included.
        QCOMPARE(Screen::doors(s.flats()).size(), 4);

        s.addAll();
        // "Add all" writes one basket row per flat, the vacant one too.
        QCOMPARE(rowCount(h, b.id, "A_UYE_HAREKET_TEMP"), 4);
        // Every column of the basket, the owner's last, lies within the grid: nothing to scroll to.
        QTableView *basket = s.basket();
        // The owner column, the last one (index 7), must end within the viewport and be wider than
        // "Sahip 1".
        QVERIFY(!basket->horizontalScrollBar()->isVisible());
        QVERIFY2(basket->columnViewportPosition(7) + basket->columnWidth(7) <= basket->viewport()->width(),
                 qPrintable(QStringLiteral("%1+%2 > %3").arg(basket->columnViewportPosition(7)).arg(basket->columnWidth(7))
                                .arg(basket->viewport()->width())));
        QVERIFY(basket->columnWidth(7) > basket->fontMetrics().horizontalAdvance(QStringLiteral("Sahip 1")));
        // Removing doors 3 and 1 from the basket returns them to the flats list in door order.
        s.doubleClick(s.basket(), QStringLiteral("3"));
        s.rightClick(s.basket(), QStringLiteral("1"));
        QCOMPARE(Screen::doors(s.basket()), (QStringList{"2", "4"}));
        QCOMPARE(Screen::doors(s.flats()), (QStringList{"1", "3"}));
        QTest::mouseClick(s.get<QToolButton>("BtnTumunuCikart"), Qt::LeftButton);
        QCOMPARE(rowCount(h, b.id, "A_UYE_HAREKET_TEMP"), 0);
        QCOMPARE(Screen::doors(s.flats()).size(), 4);
        QCOMPARE(s.get<QPushButton>("BtnMulkiyetShiplereBorcEkle")->text(),
                 QStringLiteral("Seçili 0 Dairenin Mülkiyet Sahiplerine Borç Ekle"));
        // No manager or doorman lives here, so no question or message is ever raised.
        QCOMPARE(h.ui.calls().size(), 0);
    }

    // The link opens the item screen on debt categories; a category added there is offered.
    void categoryLink()
    {
        // showModal is replaced, so the item screen is checked and not run. The lambda adds a
        // category as a user there would, and after it returns the combo holds five entries with
        // nothing chosen.
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("t"));
        QStringList opened;
        h.ctx.showModal = [&](QDialog *d) {
            auto *items = qobject_cast<TFrmGelirGiderTanimlama *>(d);
            QVERIFY(items);
            opened << d->windowTitle();
            QCOMPARE(items->kind(), ItemKind::Category);
            QCOMPARE(child<QLineEdit>(d, "ETanimlama")->placeholderText(), QStringLiteral("Yeni Kategorinin Adını Giriniz."));
            ItemStore::add(h.f.handle(), b.id, ItemKind::Category, QStringLiteral("Çatı Tamiri"), 1);
        };
        Screen s(h);
        s.category(QStringLiteral("Aidat"));
        // Clicking this label is what opens the item screen.
        QTest::mouseClick(s.get<QLabel>("Label17"), Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("Gelir / Gider Tanımlama Ekranı")});
        auto *combo = s.get<QComboBox>("Combo_Kategori");
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(s.w->category(), 0);
        QCOMPARE(combo->count(), 5);
        s.category(QStringLiteral("Çatı Tamiri"));
        QCOMPARE(s.w->category(), 5);
    }

    // One trigger refuses the first movement row. The other lets every row in and then refuses
    // emptying the basket. Both must undo the whole posting.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("timing");
        QTest::addColumn<QString>("table");
        QTest::newRow("a row refused") << "BEFORE INSERT" << "A_UYE_HAREKET";
        QTest::newRow("basket not emptied, all rows written") << "BEFORE DELETE" << "A_UYE_HAREKET_TEMP";
    }
    // A posting the database stops half-way leaves no row, both counters and the basket as
    // they were, and says what went wrong instead of reporting success.
    void failureLeavesNothing()
    {
        // Counters 20 and 5 with three tenants; after a failure they must be unchanged and the
        // three basket rows still present.
        QFETCH(QString, timing);
        QFETCH(QString, table);
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("ttt"));
        setCounters(h, b.id, 20, 5);
        Screen s(h);
        s.prepare();
        h.ui.answerYes();
        {
            // The trigger lives only inside this block, so the second posting below runs without
            // it.
            FailingTrigger fail(*t, timing, table);
            s.postResidents();
        }
        QCOMPARE(h.ui.messages().size(), 1);
        // The message must carry the text the trigger raises, not a generic failure.
        QVERIFY2(h.ui.lastMessage().text.contains(QStringLiteral("deneme: islem engellendi")), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(rowCount(h, b.id), 0);
        QCOMPARE(counter(h, b.id, "T_HAREKETID"), 20);
        QCOMPARE(counter(h, b.id, "T_AIDAT_HARID"), 5);
        QCOMPARE(rowCount(h, b.id, "A_UYE_HAREKET_TEMP"), 3);
        QCOMPARE(h.ui.notices().size(), 0);
        QCOMPARE(s.dashboardRefreshes, 0);

        // The same entries go through once the fault is gone.
        h.ui.answerYes();
        // A fresh Yes is queued because the first one was used up. The retry takes ids 21 to 23
        // and group 5, the values the failed posting would have used.
        s.postResidents();
        QCOMPARE(postedRows(h, b.id),
                 (QStringList{QStringLiteral("21|1|%1|1250.50|5").arg(b.flats[0]), QStringLiteral("22|2|%1|1250.50|5").arg(b.flats[1]),
                              QStringLiteral("23|3|%1|1250.50|5").arg(b.flats[2])}));
    }

    // Large postings go in several statements; still one posting, ids in list order.
    void postingInSeveralStatements()
    {
        // Calls ChargeStore::post directly. The first flat is passed twice, yet five rows come
        // back, one per distinct flat. From the fresh counters of 1, ids run 2 to 6 and the owners
        // group is 2.
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("tt-to"));
        ChargeStore::Charge c;
        // 9999 kuruş is stored as 99.99.
        c.amount = Money::fromKurus(9999);
        // The quote in the description must be stored as given; five rows carry this exact text.
        c.description = QStringLiteral("Ek ödeme 'özel'");
        c.date = QDate(2024, 2, 1);
        c.due = QDate(2024, 2, 11);
        c.period = ChargeRules::periodText(c.date);
        c.category = 4;
        // Owners: tenant and vacant flats are charged to member 0, and only the owner-occupier at
        // door 5 to its resident's id.
        c.target = Target::Owners;
        const QList<ChargeStore::Flat> flats = ChargeStore::flatsOutsideBasket(h.f.handle(), b.id);
        ChargeStore::Posted p = ChargeStore::post(h.f.handle(), b.id, flats + flats.mid(0, 1), c, 2);
        QCOMPARE(p.rows, 5);
        QCOMPARE(p.firstMovementId, 2);
        QCOMPARE(p.group, 2);
        QCOMPARE(postedRows(h, b.id),
                 (QStringList{QStringLiteral("2|0|%1|99.99|2").arg(b.flats[0]), QStringLiteral("3|0|%1|99.99|2").arg(b.flats[1]),
                              QStringLiteral("4|0|%1|99.99|2").arg(b.flats[2]), QStringLiteral("5|0|%1|99.99|2").arg(b.flats[3]),
                              QStringLiteral("6|4|%1|99.99|2").arg(b.flats[4])}));
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_ACIKLAMA = :A"),
                           kApart, b.id, QStringLiteral("A"), c.description).toInt(), 5);
    }

    // Two managers posting to the same building at once get disjoint movement ids and groups.
    void concurrentPostingsDisjoint()
    {
        // Two threads, each with its own connection, post 25 times over the same six flats: client
        // 0 charges residents 100 lira, client 1 charges owners 101 lira.
        ScreenHarness h(*t);
        const Building b = makeBuilding(h, QStringLiteral("ttttto"));
        const QList<ChargeStore::Flat> flats = ChargeStore::flatsOutsideBasket(h.f.handle(), b.id);
        constexpr int perClient = 25;
        // Atomic because both threads may add to it. Each thread appends only to its own
        // posted[n], so those lists need no lock.
        std::atomic<int> failures{0};
        QList<ChargeStore::Posted> posted[2];
        auto client = [&](int n) {
            auto db = t->connect(QStringLiteral("charge_client_%1").arg(n));
            ChargeStore::Charge c;
            c.target = n == 0 ? Target::Residents : Target::Owners;
            c.amount = Money::fromLira(100 + n);
            c.description = QStringLiteral("Aidat");
            c.date = QDate(2025, 1, 1);
            c.due = QDate(2025, 1, 11);
            c.period = ChargeRules::periodText(c.date);
            c.category = 1;
            try {
                for (int i = 0; i < perClient; ++i)
                    posted[n].append(ChargeStore::post(db->handle(), b.id, flats, c));
            } catch (const DbError &e) {
                // A database error ends that client's loop, and any failure fails the test.
                qWarning("client %d: %s", n, qPrintable(e.text()));
                ++failures;
            }
        };
        std::thread first(client, 0), second(client, 1);
        first.join();
        second.join();
        QCOMPARE(failures.load(), 0);
        QSet<int> groups;
        for (const auto &list : posted)
            for (const ChargeStore::Posted &p : list)
                groups.insert(p.group);
        // Fifty postings must give fifty distinct groups.
        QCOMPARE(groups.size(), 2 * perClient);
        // 2 × 25 × 6 = 300 rows. They need 300 distinct ids, and the movement counter ends at 1 +
        // 300.
        const int rows = 2 * perClient * int(flats.size());
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(DISTINCT T_HAREKETID) FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"),
                           kApart, b.id).toInt(), rows);
        QCOMPARE(counter(h, b.id, "T_HAREKETID"), 1 + rows);
        // Residents advance the group counter by one and owners by two: 1 + 25 + 50 = 76.
        QCOMPARE(counter(h, b.id, "T_AIDAT_HARID"), 1 + perClient * 1 + perClient * 2);
        // Every posting's rows carry its own group and nobody else's.
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(*) FROM (SELECT T_TUR_DETAY_SIRA FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                          " GROUP BY T_TUR_DETAY_SIRA HAVING COUNT(*) = 6 AND COUNT(DISTINCT T_TUTAR) = 1) G"),
                           kApart, b.id).toInt(), 2 * perClient);
    }
};

// QTEST_MAIN creates the QApplication the screens need and runs every private slot.
QTEST_MAIN(TestAidatFatura)
#include "tst_aidatfatura.moc"
