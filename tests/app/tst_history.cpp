// The movement history tab of the signed-in main window against a real database: the date
// range, the list and its colours, and the deletion requests it starts.
#include "app/AppVersion.h"
#include "app/FrmAnaform.h"
#include "app/history/History.h"
#include "app/history/HistoryStore.h"
#include "db/SqlQuery.h"
#include "common/FrmSil.h"
#include "profile/FrmYardim.h"
#include "support/Fixture.h"
#include "ui/conventions/Sheet.h"
#include "ui/conventions/SheetExport.h"
#include "support/MainWindowHarness.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QtTest>
#include <tuple>

namespace {

// Every user the tests create gets this password, and Harness::signIn always passes it, so a
// sign-in differs only by the email.
const QString kPassword = QStringLiteral("Şifre 1");

// The list's hidden column with the movement id.
constexpr int T_HAREKETID = 1;

// The main window of one user, signed in, with the history tab in front. Deletion screens
// come to onDeletion instead of a modal loop.
struct Harness : MainWindowHarness {
    // The modal hook is replaced so that each dialog the window opens modally reaches this lambda
    // instead of running its own loop; a test sees the deletion screen through onDeletion and
    // decides what to press.
    explicit Harness(TestDatabase &t) : MainWindowHarness(t)
    {
        // The help screen returns before anything is counted, so deletionsShown counts only
        // deletion screens; any other dialog stops the whole run through qFatal.
        ctx.showModal = [this](QDialog *d) {
            // The welcome help a sign-in may open is not this test's business.
            if (qobject_cast<TFrmYardim *>(d))
                return;
            // The count rises before the type check, but a screen of the wrong type never returns
            // from qFatal, so in practice the count stays equal to the number of TFrmSil screens
            // shown.
            ++deletionsShown;
            // The request is recorded when the screen opens and before onDeletion presses
            // anything, so silShown reflects what the window asked to delete, whatever the
            // deletion does to the session afterwards.
            silShown = session.sil;
            auto *screen = qobject_cast<TFrmSil *>(d);
            if (!screen)
                qFatal("not the deletion screen");
            // When a test sets no onDeletion, the screen is left as shown and nothing is pressed
            // on it.
            if (onDeletion)
                onDeletion(screen);
        };
    }
    // The history tab is brought to the front even when the sign-in failed; tests check the
    // returned flag with the last message as the failure text.
    bool signIn(const QString &email)
    {
        const bool ok = MainWindowHarness::signIn(email, kPassword);
        // Widgets are looked up by object name, so the tab must exist under this name whether or
        // not the sign-in succeeded.
        get<QTabWidget>("Page")->setCurrentWidget(get<QWidget>("TabHareketSorgulama"));
        return ok;
    }
    // Each accessor looks its widget up again on every call instead of caching it, so it always
    // finds the widget the window currently holds.
    QTableView *grid() const { return child<QTableView>(window.get(), "GridSonHareketler"); }
    QDateEdit *bas() const { return child<QDateEdit>(window.get(), "DateBas"); }
    QDateEdit *bit() const { return child<QDateEdit>(window.get(), "DateBit"); }
    QLabel *empty() const { return child<QLabel>(window.get(), "LblSonucYok"); }
    // A helper for the summary figures on the main window, for example B_TurkLirasi, returning the
    // text exactly as the label shows it.
    QString text(const char *label) const { return child<QLabel>(window.get(), label)->text(); }
    // Presses the query button with whatever dates the editors hold at that moment. Tests use this
    // after a refusal has moved DateBas, or to requery with the window's default range.
    void query() { QTest::mouseClick(child<QPushButton>(window.get(), "BtnSonHareketler"), Qt::LeftButton); }
    // Sets both editors before pressing, so the query always uses exactly the given range.
    void query(const QDate &from, const QDate &to)
    {
        bas()->setDate(from);
        bit()->setDate(to);
        query();
    }
    // Reads the movement id from the hidden column of every row the model currently holds. When
    // the grid is hidden (an empty result shows LblSonucYok instead) or has no model, the result
    // is an empty list.
    QList<int> shownIds() const
    {
        QList<int> ids;
        const QAbstractItemModel *m = grid()->model();
        // The hidden and model checks sit in the loop condition, so they also act as a guard
        // before the first row is read.
        for (int r = 0; !grid()->isHidden() && m && r < m->rowCount(); ++r)
            ids << m->index(r, T_HAREKETID).data().toInt();
        return ids;
    }
    // Returns -1 when the movement is not listed, so the same call serves as an "is it shown" test
    // (< 0) and as a row index.
    int rowOf(int movementId) const { return shownIds().indexOf(movementId); }
    // Makes the movement's row current, which is what the delete action acts on. It returns false
    // when the id is not listed, so tests wrap it in QVERIFY.
    bool select(int movementId)
    {
        const int row = rowOf(movementId);
        if (row < 0)
            return false;
        // Column 2 is used because columns 0 and 1 are hidden (listsBothLedgersNewestFirst checks
        // this), so the current index lands on a visible cell.
        grid()->setCurrentIndex(grid()->model()->index(row, 2));
        return true;
    }
    // Triggers the action directly. This skips the keys and the context menu, whose routes to the
    // same action are checked in triggers().
    void triggerSil1() { child<QAction>(window.get(), "Sil1")->trigger(); }

    // Set by each test before it triggers a deletion. The test's lambda shows the screen, checks
    // its labels and then either presses Sil or closes the screen.
    std::function<void(TFrmSil *)> onDeletion;
    // Zero after a trigger means the window refused before it opened any deletion screen.
    int deletionsShown = 0;
    // Holds the session's deletion request from when the last deletion screen opened; tests
    // compare its fields with the expected ledger, ids and group.
    SIL silShown;
};

// Types a reason into the shown deletion screen and presses "Sil".
void deleteWithReason(TFrmSil *screen, const QString &reason)
{
    // The reason typed here is what tests later look up in T_LOG_ACIKLAMA of the _LOG tables. That
    // is why each test uses its own reason text.
    typeText(child<QLineEdit>(screen, "L_Aciklama"), reason);
    QTest::mouseClick(child<QPushButton>(screen, "BtnSil"), Qt::LeftButton);
}

// Builds the names prefix_1 to prefix_5 and returns their texts in that order. For example, 'T'
// reads T_1..T_5, the captions, and 'D' reads D_1..D_5, the values shown.
QStringList labelTexts(const TFrmSil *screen, char prefix)
{
    QStringList texts;
    for (int i = 1; i <= 5; ++i)
        texts << child<QLabel>(screen, QByteArray(1, prefix).append("_").append(QByteArray::number(i)).constData())->text();
    return texts;
}

// Inserts one active code row for building b. The value of kind picks the T_EKRAN text from the
// three names, so it must be 0, 1 or 2; QStringList::at asserts on anything else.
void itemCode(Fixture &f, int b, int kind, int code, const QString &name)
{
    static const QStringList screens = {QStringLiteral("Gelir"), QStringLiteral("Gider"), QStringLiteral("Kategori")};
    // The row is written straight to the table through the fixture's handle, outside the program's
    // own code screens.
    SqlQuery(f.handle(), QStringLiteral("INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI, T_AKTIF)"
                                        " VALUES (:B, :TUR, :EKRAN, :KOD, :ADI, 1)"))
        .bind(QStringLiteral("B"), b)
        .bind(QStringLiteral("TUR"), kind)
        .bind(QStringLiteral("EKRAN"), screens.at(kind))
        .bind(QStringLiteral("KOD"), code)
        .bind(QStringLiteral("ADI"), name)
        .exec();
}

// Sets the description of one member movement. The fixture's debt call takes no description, and
// the postings in recent need a shared one, because the whole-group deletion matches rows by type
// and description.
void describe(Fixture &f, int b, int movement, const QString &description)
{
    SqlQuery(f.handle(), QStringLiteral("UPDATE A_UYE_HAREKET SET T_ACIKLAMA = :A WHERE T_APARTID = :B AND T_HAREKETID = :ID"))
        .bind(QStringLiteral("A"), description)
        .bind(QStringLiteral("B"), b)
        .bind(QStringLiteral("ID"), movement)
        .exec();
}

// Gives a date relative to today in the dd.MM.yyyy form the list and the deletion screen show. For
// example, day(-5) is the date five days ago, the date of the group 7 rows in the shown range.
QString day(int fromToday)
{
    return QDate::currentDate().addDays(fromToday).toString(QStringLiteral("dd.MM.yyyy"));
}

// One prepared building. The email is filled only for the building that gets a user; the
// neighbour's scene keeps its default building and an empty email.
struct Scene {
    int building = 0;
    QString email;
    // Maps the names chosen by the builders to movement or invoice ids. value() returns 0 for a
    // name that was never set.
    QMap<QString, int> id;
};

// Every kind of movement in March 2026, one of each kind just outside the month, and a
// neighbour with the same ids, flats, residents and item codes under other names.
void ledger(Fixture &f, int b, Scene &s, const QString &prefix)
{
    // The prefix makes the neighbour's names start with "Komşu ", so any neighbour row that
    // reached the list would show up in the compared text.
    itemCode(f, b, 0, 1, prefix + QStringLiteral("Kira Geliri"));
    itemCode(f, b, 1, 4, prefix + QStringLiteral("Asansör Bakımı"));
    itemCode(f, b, 2, 1, prefix + QStringLiteral("Aidat"));
    itemCode(f, b, 2, 3, prefix + QStringLiteral("Bakım Onarım"));
    const int blk = f.block(b, QStringLiteral("A"));
    const int f1 = f.flat(b, blk, QStringLiteral("1"), {.owner = prefix + QStringLiteral("Hasan Mülk")});
    // ownerLivesHere makes flat 1's rows read "Mülkiyet Sahibi - Ayşe Yılmaz", while flat 2's
    // tenant reads "Kiraci - Çağrı Öztürk".
    const int r1 = f.resident(b, f1, prefix + QStringLiteral("Ayşe Yılmaz"), {.ownerLivesHere = true});
    const int f2 = f.flat(b, blk, QStringLiteral("2"), {.owner = prefix + QStringLiteral("Mehmet Ev Sahibi")});
    const int r2 = f.resident(b, f2, prefix + QStringLiteral("Çağrı Öztürk"));
    // Invoice kind 2 is the kind that invoicePaymentsNamedByKind shows as "Su", which is why the
    // March invoice payment lists "Su" as its item name.
    const int water = f.invoice(b, QStringLiteral("W%1").arg(b), 2, Money::fromLira(480), QDate(2026, 2, 20),
                                QDate(2026, 3, 10), true);
    auto &id = s.id;
    // gelirOnce (28 February), odemeSonra and giderSonra (1 April) each sit one day outside March,
    // so a March query checks both ends of the range against both ledgers.
    id[QStringLiteral("gelirOnce")] = f.buildingMovement(b, 0, 1, Money::fromLira(500), QDate(2026, 2, 28), QStringLiteral("Önce"));
    id[QStringLiteral("gelir")] = f.buildingMovement(b, 0, 1, Money::fromLira(1500), QDate(2026, 3, 1), QStringLiteral("Otopark"));
    // In the expected March list this debt shows "Bakım Onarım", which is item code 3 of kind 2
    // created above.
    id[QStringLiteral("sahipBorc")] = f.debt(b, f1, r1, Money::fromLira(200), QDate(2026, 3, 2), 3);
    // 35025 kuruş is shown as 350,25: the list prints kuruş amounts with a comma and two decimals.
    id[QStringLiteral("gider")] = f.buildingMovement(b, 1, 4, Money::fromKurus(35025), QDate(2026, 3, 5), QStringLiteral("Bakım"));
    id[QStringLiteral("fatura")] = f.buildingMovement(b, 2, water, Money::fromLira(480), QDate(2026, 3, 10),
                                                      QStringLiteral("Su faturası"));
    id[QStringLiteral("kiraciOdeme")] = f.payment(b, f2, r2, Money::fromLira(90), QDate(2026, 3, 15));
    // These four debts differ only in their last number (2, 3, 6, 7), and the expected list shows
    // a different item name for each: TAKSİT, DOĞALGAZ, Elektirik and Su.
    id[QStringLiteral("taksit")] = f.debt(b, f2, r2, Money::fromLira(60), QDate(2026, 3, 20), 1, 2);
    id[QStringLiteral("dogalgaz")] = f.debt(b, f2, r2, Money::fromLira(70), QDate(2026, 3, 21), 1, 3);
    id[QStringLiteral("elektrik")] = f.debt(b, f2, r2, Money::fromLira(80), QDate(2026, 3, 22), 1, 6);
    id[QStringLiteral("su")] = f.debt(b, f2, r2, Money::fromKurus(9010), QDate(2026, 3, 23), 1, 7);
    // Resident 0 means no resident, so the row names the flat's owner from the flat record, with
    // the owner label.
    id[QStringLiteral("devir")] = f.debt(b, f2, 0, Money::fromLira(75), QDate(2026, 3, 31), 1, 5);
    id[QStringLiteral("odemeSonra")] = f.payment(b, f1, r1, Money::fromLira(10), QDate(2026, 4, 1));
    id[QStringLiteral("giderSonra")] = f.buildingMovement(b, 1, 4, Money::fromLira(20), QDate(2026, 4, 1), QStringLiteral("Sonra"));
}

// Today's ledger of four flats for the deletions: single rows of every kind, an invoice paid
// by one of them, and a posting (group 7) to several flats.
void recent(Fixture &f, int b, Scene &s)
{
    // These codes are unprefixed, because only the deletion tests use this builder and they check
    // the displayed names of the signed-in building.
    itemCode(f, b, 0, 1, QStringLiteral("Kira Geliri"));
    itemCode(f, b, 1, 4, QStringLiteral("Asansör Bakımı"));
    itemCode(f, b, 2, 1, QStringLiteral("Aidat"));
    const int blk = f.block(b, QStringLiteral("A"));
    const QStringList names = {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Çağrı Öztürk"), QStringLiteral("İlker Şahin"),
                               QStringLiteral("Ümit Ağar")};
    QList<int> flats, residents;
    // Only flat 1 (index 0) has its owner living there, so in the posting grid its row reads as
    // the owner and the others read as tenants.
    for (int i = 0; i < 4; ++i) {
        flats << f.flat(b, blk, QString::number(i + 1));
        residents << f.resident(b, flats.last(), names[i], {.ownerLivesHere = i == 0});
    }
    const QDate today = QDate::currentDate();
    auto &id = s.id;
    // 84530 kuruş is 845,30, due five days ahead. Once its payment is deleted, it reappears among
    // the upcoming payments dated day(5).
    const int paidInvoice = f.invoice(b, QStringLiteral("E%1").arg(b), 1, Money::fromKurus(84530), today.addDays(-10),
                                      today.addDays(5), true);
    id[QStringLiteral("elektrikFaturasi")] = paidInvoice;
    // This unpaid invoice of 120,00 is the "unpaid invoices" figure before any deletion, and it is
    // the row every deletion leaves in the upcoming list.
    f.invoice(b, QStringLiteral("S%1").arg(b), 2, Money::fromLira(120), today.addDays(-5), today.addDays(20));
    // The group's rows: three in the shown range, one long before it; and another posting.
    const std::tuple<const char *, int, int> posting[] = {{"g7a", 0, 5}, {"g7b", 1, 5}, {"g7c", 2, 5}, {"g7eski", 3, 40}};
    for (const auto &[name, flat, daysAgo] : posting) {
        // The last argument 7 is the group the deletion screen reports as T_TUR_DETAY_SIRA. The
        // four rows share the amount, the description and group 7.
        id[QLatin1String(name)] = f.debt(b, flats[flat], residents[flat], Money::fromLira(500), today.addDays(-daysAgo), 1, 1, 7);
        describe(f, b, id[QLatin1String(name)], QStringLiteral("Şubat Aidatı"));
    }
    // Same flat, amount, day and description as g7a, but in group 8. The whole-group deletion of
    // group 7 must leave it in place.
    id[QStringLiteral("g8")] = f.debt(b, flats[0], residents[0], Money::fromLira(500), today.addDays(-5), 1, 1, 8);
    describe(f, b, id[QStringLiteral("g8")], QStringLiteral("Şubat Aidatı"));
    id[QStringLiteral("kira")] = f.buildingMovement(b, 0, 1, Money::fromLira(5000), today.addDays(-3), QStringLiteral("Kira"));
    id[QStringLiteral("bakim")] = f.buildingMovement(b, 1, 4, Money::fromLira(250), today.addDays(-2), QStringLiteral("Bakım"));
    id[QStringLiteral("fatura")] = f.buildingMovement(b, 2, paidInvoice, Money::fromKurus(84530), today.addDays(-1),
                                                      QStringLiteral("Fatura"));
    // Links the invoice to the payment movement. Deleting that movement then makes the invoice
    // unpaid again: the unpaid figure goes from 120,00 to 965,30, and the invoice returns to the
    // upcoming list.
    SqlQuery(f.handle(), QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI_HAREKETID = :M WHERE T_ID = :ID"))
        .bind(QStringLiteral("M"), id[QStringLiteral("fatura")])
        .bind(QStringLiteral("ID"), paidInvoice)
        .exec();
    id[QStringLiteral("borc")] = f.debt(b, flats[1], residents[1], Money::fromLira(300), today.addDays(-4));
    // Dated today, so it is the newest row in the default range.
    id[QStringLiteral("odeme")] = f.payment(b, flats[1], residents[1], Money::fromLira(100), today);
}

// The result is 1 while the movement is in the member ledger and 0 once it is deleted; ids are
// matched together with the building.
int memberRows(const QSqlDatabase &db, int b, int movement)
{
    return sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :B AND T_HAREKETID = :ID"),
                     QStringLiteral("B"), b, QStringLiteral("ID"), movement)
        .toInt();
}

} // namespace

class TestHistory : public SignInTestCase {
    Q_OBJECT

    int users = 0;

    // Runs the same builder for a neighbour first, then for the building that gets the user, so
    // every test reads its own building's data with the neighbour's data present beside it. The
    // neighbour has no user.
    Scene prepare(void (*build)(Fixture &, int, Scene &))
    {
        Fixture f(t->handle());
        Scene neighbour;
        build(f, f.building({.name = QStringLiteral("Komşu Site")}), neighbour);
        Scene s;
        s.building = f.building();
        // users keeps counting across test functions and data rows, so each prepared scene gets an
        // email that no earlier scene used.
        s.email = QStringLiteral("yonetici%1@ornek.com").arg(++users);
        f.user(s.building, s.email, kPassword);
        build(f, s.building, s);
        return s;
    }
    // A separate path from prepare, because ledger needs the name prefix that prepare's builder
    // signature cannot pass: the neighbour's names get "Komşu " and the own building's get none.
    Scene prepareLedger()
    {
        Fixture f(t->handle());
        Scene neighbour;
        ledger(f, f.building({.name = QStringLiteral("Komşu Site")}), neighbour, QStringLiteral("Komşu "));
        Scene s;
        s.building = f.building();
        s.email = QStringLiteral("yonetici%1@ornek.com").arg(++users);
        f.user(s.building, s.email, kPassword);
        ledger(f, s.building, s, QString());
        return s;
    }

private Q_SLOTS:
    // An invoice payment is named after its invoice's kind, Turkish letters included.
    void invoicePaymentsNamedByKind()
    {
        Fixture f(t->handle());
        const int b = f.building({.name = QStringLiteral("Fatura Sitesi")});
        const QDate day(2026, 5, 10);
        QStringList expected;
        const QStringList names = {QStringLiteral("Elektrik"), QStringLiteral("Su"), QStringLiteral("Telefon"),
                                   QStringLiteral("Doğalgaz")};
        // Each kind gets its own invoice and a building movement of type 2 pointing at it, all on
        // the same day, so only the entry order separates them.
        for (int kind = 1; kind <= 4; ++kind) {
            const int invoice = f.invoice(b, QStringLiteral("T%1").arg(kind), kind, Money::fromLira(kind), day, day);
            f.buildingMovement(b, 2, invoice, Money::fromLira(kind), day);
            // Prepending gives the expected order newest entry first: Doğalgaz, Telefon, Su,
            // Elektrik.
            expected.prepend(names.at(kind - 1));
        }
        QStringList shown;
        // Calls the store directly, without the window, so the naming is checked apart from the
        // grid.
        for (const auto &m : HistoryStore::movements(t->handle(), b, day, day))
            shown << m.itemName;
        QCOMPARE(shown, expected);
    }


    void range_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QDate>("pulledTo"); // refused: DateBas afterwards; invalid when the query runs
        QTest::addColumn<QStringList>("rows"); // what the (second, for a refusal) query shows, newest first
        QTest::addColumn<QString>("emptyText");
        const QString none;
        // 1 January to 30 June 2026 is 180 days apart by QDate::daysTo, the largest span accepted.
        // Both end movements (bas and son) are listed, and once (31 December) and sonra (1 July)
        // are not.
        QTest::newRow("180 days, both ends included") << QDate(2026, 1, 1) << QDate(2026, 6, 30) << QDate()
                                                      << QStringList{"son", "bas"} << none;
        QTest::newRow("a single day") << QDate(2026, 1, 1) << QDate(2026, 1, 1) << QDate() << QStringList{"bas"} << none;
        // 181 days apart, so the start is moved to 30 June minus 180 days, which is 1 January, and
        // the second query lists the same two rows as the accepted case.
        QTest::newRow("181 days refused") << QDate(2025, 12, 31) << QDate(2026, 6, 30) << QDate(2026, 1, 1)
                                          << QStringList{"son", "bas"} << none;
        // A reversed span of 181 days moves DateBas to 31 December 2025 minus 180 days, which is 4
        // July 2025. The second query covers 4 July to 31 December 2025 and finds only "once".
        QTest::newRow("181 days backwards refused") << QDate(2026, 6, 30) << QDate(2025, 12, 31) << QDate(2025, 7, 4)
                                                    << QStringList{"once"} << none;
        // Only 180 days apart, so nothing is refused. The query runs with the start after the end,
        // finds nothing, and the empty label shows the dates as they were typed.
        QTest::newRow("start after end") << QDate(2026, 6, 30) << QDate(2026, 1, 1) << QDate() << QStringList()
                                         << "30.06.2026 / 01.01.2026 Tarihler arasında bir sonuç bulunamadı.";
        QTest::newRow("nothing in range") << QDate(2026, 2, 1) << QDate(2026, 2, 28) << QDate() << QStringList()
                                          << "01.02.2026 / 28.02.2026 Tarihler arasında bir sonuç bulunamadı.";
    }

    // The scene places one movement on each side of each end, across both ledgers: 31 December and
    // 1 January, then 30 June and 1 July.
    void range()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QDate, pulledTo);
        QFETCH(QStringList, rows);
        QFETCH(QString, emptyText);
        const Scene s = prepare([](Fixture &f, int b, Scene &sc) {
            const int blk = f.block(b, QStringLiteral("A"));
            const int flat = f.flat(b, blk, QStringLiteral("1"));
            const int r = f.resident(b, flat, QStringLiteral("Ayşe Yılmaz"));
            sc.id[QStringLiteral("once")] = f.buildingMovement(b, 0, 1, Money::fromLira(1), QDate(2025, 12, 31));
            sc.id[QStringLiteral("bas")] = f.buildingMovement(b, 1, 1, Money::fromLira(2), QDate(2026, 1, 1));
            sc.id[QStringLiteral("son")] = f.debt(b, flat, r, Money::fromLira(3), QDate(2026, 6, 30));
            sc.id[QStringLiteral("sonra")] = f.payment(b, flat, r, Money::fromLira(4), QDate(2026, 7, 1));
        });
        QList<int> expected;
        for (const QString &name : rows)
            expected << s.id.value(name);
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        // A known first result (only son) lets a refused query be shown to leave the list
        // untouched.
        h.query(QDate(2026, 6, 30), QDate(2026, 6, 30));
        const QList<int> before = h.shownIds();
        QCOMPARE(before, QList<int>{s.id.value(QStringLiteral("son"))});

        h.query(from, to);
        // The refusal path: one message, DateBas moved, DateBit kept, and the list unchanged. Then
        // a plain query runs with the moved range and succeeds.
        if (pulledTo.isValid()) {
            QCOMPARE(h.ui.messages().size(), 1);
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 44"));
            QCOMPARE(h.ui.lastMessage().text, QStringLiteral("En fazla 6 Ay Sorgulatabilirsiniz."));
            QCOMPARE(h.bas()->date(), pulledTo);
            QCOMPARE(h.bit()->date(), to);
            QCOMPARE(h.shownIds(), before); // not queried
            h.query();                       // the pulled range is accepted
        }
        // Only a refusal adds a message; accepted queries, including empty ones, add none.
        QCOMPARE(h.ui.messages().size(), pulledTo.isValid() ? 1 : 0);
        QCOMPARE(h.shownIds(), expected);
        // The grid and the empty label take turns: exactly one of them is visible after a query.
        QCOMPARE(h.grid()->isHidden(), expected.isEmpty());
        QCOMPARE(h.empty()->isHidden(), !expected.isEmpty());
        if (expected.isEmpty())
            QCOMPARE(h.empty()->text(), emptyText);
    }

    // The list's workbook: named for the list, headed by the queried range, dates as dates.
    void excelSheetOfTheQueriedRange()
    {
        const Scene s = prepare([](Fixture &f, int b, Scene &sc) {
            sc.id[QStringLiteral("gelir")] = f.buildingMovement(b, 0, 1, Money::fromLira(25), QDate(2026, 3, 5));
        });
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        h.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(h.shownIds(), QList<int>{s.id.value(QStringLiteral("gelir"))});
        // The date passed to the heading is not what the expected range line shows; the range in
        // the heading comes from the query, 1 to 31 March.
        const Sheet sheet = sheetFromGrid(h.grid(), gridSheetTitle(h.grid()),
                                          gridSheetHeading(h.grid(), QStringLiteral("Site"), QDate(2026, 12, 13)));
        QCOMPARE(sheet.title, QStringLiteral("İki Tarih Arası Hareketler"));
        QCOMPARE(sheet.heading, (QStringList{QStringLiteral("Site"), QStringLiteral("Tarih Aralığı: 01.03.2026 - 31.03.2026")}));
        // Searches for the column titled "Tarih" instead of relying on a fixed position.
        int date = -1;
        for (int c = 0; c < sheet.columns.size(); ++c)
            if (sheet.columns[c].title == QStringLiteral("Tarih"))
                date = c;
        QVERIFY(date >= 0);
        QCOMPARE(sheet.columns[date].kind, SheetKind::Date);
        // The cell holds a QDate, not the dd.MM.yyyy text, so the workbook stores a real date.
        QCOMPARE(sheet.rows.at(0).cells.at(date).toDate(), QDate(2026, 3, 5));
        // On screen the day reads as before.
        QCOMPARE(h.grid()->model()->index(0, 10).data().toString(), QStringLiteral("05.03.2026"));
    }

    void listsBothLedgersNewestFirst()
    {
        const Scene s = prepareLedger();
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        // The expected list leaves out gelirOnce, odemeSonra, giderSonra and every neighbour row.
        h.query(QDate(2026, 3, 1), QDate(2026, 3, 31));

        const QStringList expected = {
            QStringLiteral("Üye|Borç Girme|Devir Borcu|Mülkiyet Saihibi - Mehmet Ev Sahibi|75,00|Aidat|31.03.2026"),
            QStringLiteral("Üye|Borç Girme|Su|Kiraci - Çağrı Öztürk|90,10|Aidat|23.03.2026"),
            QStringLiteral("Üye|Borç Girme|Elektirik|Kiraci - Çağrı Öztürk|80,00|Aidat|22.03.2026"),
            QStringLiteral("Üye|Borç Girme|DOĞALGAZ|Kiraci - Çağrı Öztürk|70,00|Aidat|21.03.2026"),
            QStringLiteral("Üye|Borç Girme|TAKSİT|Kiraci - Çağrı Öztürk|60,00|Aidat|20.03.2026"),
            QStringLiteral("Üye|Ödeme|Ödeme|Kiraci - Çağrı Öztürk|90,00|Ödeme|15.03.2026"),
            QStringLiteral("Pelkoran|Gider|Su||480,00|Su faturası|10.03.2026"),
            QStringLiteral("Pelkoran|Gider|Asansör Bakımı||350,25|Bakım|05.03.2026"),
            QStringLiteral("Üye|Borç Girme|Bakım Onarım|Mülkiyet Sahibi - Ayşe Yılmaz|200,00|Aidat|02.03.2026"),
            QStringLiteral("Pelkoran|Gelir|Kira Geliri||1.500,00|Otopark|01.03.2026"),
        };
        QCOMPARE(gridRows(h.grid()), expected);
        QList<int> ids;
        // The ledger entered its rows in date order, so here entry order and date order give the
        // same newest-first sequence.
        for (const char *name : {"devir", "su", "elektrik", "dogalgaz", "taksit", "kiraciOdeme", "fatura", "gider", "sahipBorc", "gelir"})
            ids << s.id.value(QLatin1String(name));
        QCOMPARE(h.shownIds(), ids);

        const QAbstractItemModel *m = h.grid()->model();
        QStringList titles;
        // Only visible columns are counted, matching the cells that gridRows joins with '|'.
        for (int c = 0; c < m->columnCount(); ++c)
            if (!h.grid()->isColumnHidden(c))
                titles << m->headerData(c, Qt::Horizontal).toString();
        // The account kind (Üye, Pelkoran, Fatura) under a Turkish title, not the column's code.
        QCOMPARE(titles, (QStringList{QStringLiteral("Hesap"), QStringLiteral("İşlem Türü"), QStringLiteral("İşlem Adı"),
                                      QStringLiteral("Adı Soyadı"), QStringLiteral("Tutar"), QStringLiteral("Açıklama"),
                                      QStringLiteral("Tarih")}));
        // Twelve columns minus the five hidden ones checked below leaves the seven titles above.
        QCOMPARE(m->columnCount(), 12);
        for (int hidden : {0, 1, 4, 6, 11})
            QVERIFY2(h.grid()->isColumnHidden(hidden), qPrintable(QString::number(hidden)));
        QVERIFY(h.empty()->isHidden());
        QVERIFY(h.ui.messages().isEmpty());
    }

    // A long list is read a page at a time, newest first across both ledgers, each page twice
    // the one before: scrolling on reads the rest of the queried range in order, and an
    // export writes the whole list.
    void longListReadInPages()
    {
        const Scene s = prepareLedger();
        QList<int> ids;
        for (const char *name : {"devir", "su", "elektrik", "dogalgaz", "taksit", "kiraciOdeme", "fatura", "gider", "sahipBorc", "gelir"})
            ids << s.id.value(QLatin1String(name));
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        auto *history = h.window->findChild<History *>(QStringLiteral("History"));
        QVERIFY(history);
        // Set before the query, so the first read returns 3 rows. The next page is twice as large
        // (6), giving 9, and the one after that finds only 1 of the 10 left.
        history->firstPageRows = 3;
        h.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(h.shownIds(), ids.mid(0, 3));
        QAbstractItemModel *m = h.grid()->model();
        QVERIFY(m->canFetchMore(QModelIndex()));
        m->fetchMore(QModelIndex());
        QCOMPARE(h.shownIds(), ids.mid(0, 9));
        // The start editor is changed between fetches, yet the last page still comes from the
        // original March range. Fetching more follows the range of the query, not the editors.
        h.bas()->setDate(QDate(2026, 3, 25));
        m->fetchMore(QModelIndex());
        QCOMPARE(h.shownIds(), ids);
        QVERIFY(!m->canFetchMore(QModelIndex()));

        // A new query starts again at a first page of 3 rows, which shows the export below has to
        // read the rest itself.
        h.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(h.shownIds(), ids.mid(0, 3));
        QTemporaryDir dir;
        // Answers the save dialog with a file in the temporary directory, so the export runs
        // without user input.
        h.ctx.askXlsxPath = [&dir](QWidget *, const QString &) { return dir.filePath(QStringLiteral("liste.xlsx")); };
        QVERIFY(exportGrid(h.grid()));
        // After the export, all ten rows are loaded in the grid.
        QCOMPARE(h.shownIds(), ids);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("liste.xlsx"))).size() > 0);
        QVERIFY(h.ui.messages().isEmpty());
    }

    // Entries typed with earlier dates than ones before them: the list still goes by entry,
    // the last entered first, both ledgers merged.
    void backDatedEntriesListedByEntry()
    {
        const Scene s = prepare([](Fixture &f, int b, Scene &sc) {
            itemCode(f, b, 0, 1, QStringLiteral("Kira Geliri"));
            itemCode(f, b, 1, 4, QStringLiteral("Asansör Bakımı"));
            itemCode(f, b, 2, 1, QStringLiteral("Aidat"));
            const int flat = f.flat(b, f.block(b, QStringLiteral("A")), QStringLiteral("1"));
            const int resident = f.resident(b, flat, QStringLiteral("Ayşe Yılmaz"));
            // The entries are listed in entry order with their days out of order. Ledger 0 is the
            // member ledger (a payment for names starting with "odeme", a debt otherwise), 1 is
            // building income and 2 is building expense.
            const struct { const char *name; int ledger; int day; } entries[] = {
                {"borc10", 0, 10}, {"gelir12", 1, 12}, {"odeme20", 0, 20}, {"borc5", 0, 5},
                {"gider2", 2, 2},  {"odeme25", 0, 25}, {"gelir28", 1, 28}, {"borc15", 0, 15},
            };
            for (const auto &e : entries) {
                const QDate date(2026, 3, e.day);
                const QString name = QLatin1String(e.name);
                // The amount in lira equals the day, so each row is easy to tell apart.
                sc.id[name] = e.ledger == 1 ? f.buildingMovement(b, 0, 1, Money::fromLira(e.day), date)
                    : e.ledger == 2         ? f.buildingMovement(b, 1, 4, Money::fromLira(e.day), date)
                    : name.startsWith(QLatin1String("odeme")) ? f.payment(b, flat, resident, Money::fromLira(e.day), date)
                                                              : f.debt(b, flat, resident, Money::fromLira(e.day), date);
            }
        });
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        h.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
        QList<int> entered;
        for (const char *name : {"borc10", "gelir12", "odeme20", "borc5", "gider2", "odeme25", "gelir28", "borc15"})
            entered.prepend(s.id.value(QLatin1String(name)));
        QCOMPARE(h.shownIds(), entered);
        QVERIFY(h.ui.messages().isEmpty());
    }

    // The names beside the rows follow every change to them, though the screen keeps them
    // between queries: each change to the building's residents, units or codes moves the
    // version the server keeps of them, and nothing else does.
    void namesFollowTheirChanges_data()
    {
        // An empty change means a new flat, resident and debt are added instead of running SQL. :B
        // is bound to the own building's id.
        QTest::addColumn<QString>("change"); // on this building (:B) after the first query
        QTest::addColumn<QString>("movement");
        QTest::addColumn<QString>("shown"); // the row's İşlem Adı or Adı Soyadı afterwards
        QTest::addColumn<bool>("moves");
        QTest::newRow("resident renamed")
            << "UPDATE A_UYE SET T_ADISOYADI = 'Çağrı Demir' WHERE T_APARTID = :B AND T_ADISOYADI = 'Çağrı Öztürk'"
            << "kiraciOdeme" << "Kiraci - Çağrı Demir" << true;
        QTest::newRow("owner comes to live there")
            << "UPDATE A_UYE SET T_MULKIYET_SAHIBI_OTURUYOR = 1 WHERE T_APARTID = :B AND T_ADISOYADI = 'Çağrı Öztürk'"
            << "kiraciOdeme" << "Mülkiyet Sahibi - Çağrı Öztürk" << true;
        QTest::newRow("unit's owner renamed")
            << "UPDATE A_TANIM_DAIRE SET T_M_ADI_SOYADI = 'Mehmet Yeni'"
               " WHERE T_APARTID = :B AND T_M_ADI_SOYADI = 'Mehmet Ev Sahibi'"
            << "devir" << "Mülkiyet Saihibi - Mehmet Yeni" << true;
        QTest::newRow("category renamed")
            << "UPDATE A_GENELKOD SET T_KODADI = 'Çatı Onarımı' WHERE T_APARTID = :B AND T_TUR = 2 AND T_KOD = 3"
            << "sahipBorc" << "Çatı Onarımı" << true;
        // With the resident gone, the row keeps the tenant label with nothing after it.
        QTest::newRow("resident removed")
            << "DELETE FROM A_UYE WHERE T_APARTID = :B AND T_ADISOYADI = 'Çağrı Öztürk'" << "kiraciOdeme" << "Kiraci - " << true;
        QTest::newRow("new resident") << QString() << "yeni" << "Kiraci - İlkay Şen" << true;
        // A phone change touches a field the list does not show, so the version must not move and
        // the list must not change.
        QTest::newRow("a phone")
            << "UPDATE A_UYE SET T_TEL = '(555)123-45-67' WHERE T_APARTID = :B AND T_ADISOYADI = 'Çağrı Öztürk'"
            << "kiraciOdeme" << "Kiraci - Çağrı Öztürk" << false;
        // Changes only the neighbour's rows through T_APARTID <> :B, so the own building's version
        // and list must both stay the same.
        QTest::newRow("the neighbour's resident")
            << "UPDATE A_UYE SET T_ADISOYADI = 'Komşu Başka' WHERE T_APARTID <> :B AND T_ADISOYADI = 'Komşu Çağrı Öztürk'"
            << "kiraciOdeme" << "Kiraci - Çağrı Öztürk" << false;
    }
    void namesFollowTheirChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, movement);
        QFETCH(QString, shown);
        QFETCH(bool, moves);
        // Not const, because the "new resident" row adds the key "yeni" to the scene's ids.
        Scene s = prepareLedger();
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        h.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QStringList before = gridRows(h.grid());
        // NVL(..., 0) makes a building without a summary row read as version 0. The version is
        // read before and after the change.
        const auto version = [&] {
            return sqlScalar(t->handle(),
                             QStringLiteral("SELECT NVL(MAX(T_AD_SURUM), 0) FROM A_PELKORAN_OZET WHERE T_APARTID = :B"),
                             QStringLiteral("B"), s.building)
                .toLongLong();
        };
        const qint64 was = version();
        Fixture f(t->handle());
        if (change.isEmpty()) {
            // A new block "B" keeps the added flat apart from block A's flat 1. The debt is dated
            // 31 March, inside the queried range.
            const int flat = f.flat(s.building, f.block(s.building, QStringLiteral("B")), QStringLiteral("1"));
            const int resident = f.resident(s.building, flat, QStringLiteral("İlkay Şen"));
            s.id[QStringLiteral("yeni")] = f.debt(s.building, flat, resident, Money::fromLira(5), QDate(2026, 3, 31));
        } else {
            SqlQuery(f.handle(), change).bind(QStringLiteral("B"), s.building).exec();
        }
        QCOMPARE(version() != was, moves);
        // Requeries with the March dates still in the editors.
        h.query();
        const QStringList rows = gridRows(h.grid());
        const int row = h.rowOf(s.id.value(movement));
        QVERIFY(row >= 0);
        // The row is split into its cells, so shown must match one whole cell, the İşlem Adı or
        // the Adı Soyadı.
        QVERIFY2(rows.at(row).split(QLatin1Char('|')).contains(shown), qPrintable(rows.at(row)));
        // When the version did not move, the whole list must come out identical, neighbour changes
        // included.
        if (!moves)
            QCOMPARE(rows, before);
        QVERIFY(h.ui.messages().isEmpty());
    }

    void rowColoursFollowDirection()
    {
        const Scene s = prepareLedger();
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        QTableView *grid = h.grid();
        QPalette palette = grid->palette();
        // An off-white base lets uncoloured rows be told apart from the white that the plain mode
        // paints.
        const QColor base(0xFAFAF0); // the normal look, told apart from white
        palette.setColor(QPalette::Base, base);
        grid->setPalette(palette);
        h.query(QDate(2026, 3, 1), QDate(2026, 3, 31));
        // Clears the selection before sampling, because selected rows would show selection colours
        // over their own.
        grid->selectionModel()->clear(); // selected rows keep the selection colours
        // The window must be on screen and its pending paints handled before the viewport is
        // grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        QCoreApplication::processEvents();

        // Samples the fill of a row in the description column, right of its short text.
        auto fillOf = [&](const char *name) {
            // Column 9 is the description column. The sample is taken 6 pixels inside the right
            // edge at the vertical centre, away from the text.
            const QModelIndex cell = grid->model()->index(h.rowOf(s.id.value(QLatin1String(name))), 9);
            // The row is scrolled into view first, because grab() captures only what the viewport
            // shows.
            grid->scrollTo(cell);
            const QRect rect = grid->visualRect(cell);
            const QImage image = grid->viewport()->grab().toImage();
            return QColor(image.pixel(rect.right() - 6, rect.center().y()));
        };
        const QColor lime(0x00FF00), red(0xFF0000), white(Qt::white);
        // Income and member payments are lime, expenses and invoice payments are red, and debts,
        // devir included, keep the base colour.
        const QList<QPair<const char *, QColor>> coloured = {
            {"gelir", lime}, {"kiraciOdeme", lime}, {"gider", red}, {"fatura", red}, {"sahipBorc", base}, {"devir", base}};
        for (const auto &[name, colour] : coloured)
            QVERIFY2(fillOf(name) == colour, name);

        // One click turns CheckRenkli off, which shows the colouring is on by default.
        QTest::mouseClick(child<QCheckBox>(h.window.get(), "CheckRenkli"), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(h.window.get(), "CheckRenkli")->isChecked());
        // With colouring off, the lime and red rows become white, while debts still use the base
        // colour.
        const QList<QPair<const char *, QColor>> plain = {
            {"gelir", white}, {"kiraciOdeme", white}, {"gider", white}, {"fatura", white}, {"sahipBorc", base}};
        for (const auto &[name, colour] : plain)
            QVERIFY2(fillOf(name) == colour, name);
    }

    void nothingToDelete_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("message");
        // Each situation names a step in nothingToDelete: no query, a query over an empty range, a
        // query then a cleared selection, or selecting the row whose group was set to -1.
        QTest::newRow("before any query") << "unqueried" << true;
        QTest::newRow("empty result") << "empty" << true;
        QTest::newRow("no current row") << "unselected" << true;
        QTest::newRow("negative group id") << "negative" << false;
    }

    void nothingToDelete()
    {
        QFETCH(QString, situation);
        QFETCH(bool, message);
        const Scene s = prepare(recent);
        // Every situation sets borc's group to -1, but only the "negative" situation selects that
        // row.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_UYE_HAREKET SET T_TUR_DETAY_SIRA = -1 WHERE T_APARTID = :B AND T_HAREKETID = :ID"))
            .bind(QStringLiteral("B"), s.building)
            .bind(QStringLiteral("ID"), s.id.value(QStringLiteral("borc")))
            .exec();
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        // January 2020 holds no movements of this scene, so the list comes back empty.
        if (situation == QLatin1String("empty"))
            h.query(QDate(2020, 1, 1), QDate(2020, 1, 31));
        else if (situation != QLatin1String("unqueried"))
            h.query();
        // clear() on the selection model also clears the current index, so no row is current.
        if (situation == QLatin1String("unselected"))
            h.grid()->selectionModel()->clear();
        if (situation == QLatin1String("negative"))
            QVERIFY(h.select(s.id.value(QStringLiteral("borc"))));

        // In every situation no deletion screen opens; the first three show the "select a record"
        // message and the negative group shows nothing.
        h.triggerSil1();
        QCOMPARE(h.deletionsShown, 0);
        QCOMPARE(h.ui.messages().size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Bilgi"));
            QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Silmek istediğiniz kaydı seçiniz."));
        }
    }

    void singleDeletion_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("uyAp");
        QTest::addColumn<int>("tur");
        // For the invoice payment, TUR_DETAY is the id of the paid invoice, so the column holds
        // the scene key instead of a number.
        QTest::addColumn<QString>("turDetay"); // a number, or the scene's name of an id
        QTest::addColumn<QStringList>("figures"); // cash, owed by members, unpaid invoices afterwards
        QTest::addColumn<QStringList>("upcoming");
        const QString tenant = QStringLiteral("Kiraci - Çağrı Öztürk");
        const QString water = QStringLiteral("Fatura|Su|120,00|") + day(20);
        // Before: cash 5.000 + 100 - 250 - 845,30; owed 1.000 + 700 + 500 + 500; unpaid 120.
        QTest::newRow("member debt") << "borc" << QStringList{tenant, "Aidat", day(-4), "300,00", "Aidat"} << "Üye" << 0 << "1"
                                     << QStringList{"4.004,70", "2.400,00", "120,00"} << QStringList{water};
        // Deleting the 100,00 payment takes cash from 4.004,70 to 3.904,70 and puts 100,00 back on
        // the owed figure: 2.800,00.
        QTest::newRow("member payment") << "odeme" << QStringList{tenant, "Ödeme", day(0), "100,00", "Ödeme"} << "Üye" << 1 << "4"
                                        << QStringList{"3.904,70", "2.800,00", "120,00"} << QStringList{water};
        // Removing 5.000,00 of income turns cash from 4.004,70 into -995,30.
        QTest::newRow("building income") << "kira" << QStringList{"Pelkoran", "Kira Geliri", day(-3), "5.000,00", "Kira"}
                                         << "Pelkoran" << 0 << "1" << QStringList{"-995,30", "2.700,00", "120,00"}
                                         << QStringList{water};
        // Removing the 250,00 expense raises cash to 4.254,70.
        QTest::newRow("building expense") << "bakim" << QStringList{"Pelkoran", "Asansör Bakımı", day(-2), "250,00", "Bakım"}
                                          << "Pelkoran" << 1 << "4" << QStringList{"4.254,70", "2.700,00", "120,00"}
                                          << QStringList{water};
        // The invoice it paid is unpaid again, so it returns to the upcoming payments.
        QTest::newRow("invoice payment") << "fatura" << QStringList{"Pelkoran", "Elektrik", day(-1), "845,30", "Fatura"}
                                         << "Pelkoran" << 2 << "elektrikFaturasi"
                                         << QStringList{"4.850,00", "2.700,00", "965,30"}
                                         << QStringList{QStringLiteral("Fatura|Elektrik|845,30|") + day(5), water};
    }

    void singleDeletion()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, values);
        QFETCH(QString, uyAp);
        QFETCH(int, tur);
        QFETCH(QString, turDetay);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, upcoming);
        const Scene s = prepare(recent);
        const int id = s.id.value(target);
        // The ledger decides the table. Its log copy is the same name with _LOG added.
        const bool member = uyAp == QStringLiteral("Üye");
        const QString table = member ? QStringLiteral("A_UYE_HAREKET") : QStringLiteral("A_APART_HAREKET");
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        // The figures are checked before deleting, so each row's figures afterwards show the
        // effect of one deletion only.
        QCOMPARE(h.text("B_TurkLirasi"), QStringLiteral("4.004,70"));
        QCOMPARE(h.text("B_UyelerdenGelecek"), QStringLiteral("2.700,00"));
        QCOMPARE(h.text("B_OdemeBekleyenFatura"), QStringLiteral("120,00"));
        h.query();
        const QList<int> shown = h.shownIds();
        QVERIFY(h.select(id));

        // The apostrophes must reach the log unchanged, or the lookup by T_LOG_ACIKLAMA below
        // would find nothing.
        const QString reason = QStringLiteral("Yanlış 'kayıt'");
        h.onDeletion = [&](TFrmSil *screen) {
            // The screen is shown first, because a child of a hidden widget never reports
            // isVisible as true.
            screen->show();
            QVERIFY(child<QGroupBox>(screen, "G_tek")->isVisible());
            QVERIFY(!child<QGroupBox>(screen, "G_Cift")->isVisible());
            // Only the first caption depends on the ledger: a person's name for member movements,
            // the movement type for building ones.
            QCOMPARE(labelTexts(screen, 'T'),
                     (QStringList{member ? QStringLiteral("Adı Soyadı") : QStringLiteral("Hareket Türü"), QStringLiteral("İşlem Türü"),
                                  QStringLiteral("Tarih"), QStringLiteral("Tutar"), QStringLiteral("Açıklama")}));
            QCOMPARE(labelTexts(screen, 'D'), values);
            deleteWithReason(screen, reason);
        };
        h.triggerSil1();
        QCOMPARE(h.deletionsShown, 1);
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.silShown.UY_AP, uyAp);
        QCOMPARE(h.silShown.TEK_KAYITMI, 0);
        QCOMPARE(h.silShown.HAREKETID, id);
        QCOMPARE(h.silShown.TUR, tur);
        // TUR_DETAY is compared with the scene id when turDetay names one, and with its number
        // otherwise.
        QCOMPARE(h.silShown.TUR_DETAY, s.id.contains(turDetay) ? s.id.value(turDetay) : turDetay.toInt());
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Silme Başarılı "));

        const QSqlDatabase db = t->handle();
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE T_APARTID = :B AND T_HAREKETID = :ID").arg(table),
                           QStringLiteral("B"), s.building, QStringLiteral("ID"), id)
                     .toInt(),
                 0);
        // GROUP_CONCAT returns just this id only when exactly one log row carries the reason, so
        // the check also rules out extra copies.
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT GROUP_CONCAT(T_HAREKETID) FROM %1_LOG WHERE T_APARTID = :B"
                                              " AND T_LOG_ACIKLAMA = :R").arg(table),
                           QStringLiteral("B"), s.building, QStringLiteral("R"), reason)
                     .toString(),
                 QString::number(id));

        // The history, the figures and the upcoming payments all show the deletion.
        QList<int> remaining = shown;
        remaining.removeOne(id);
        QCOMPARE(h.shownIds(), remaining);
        // The list keeps its place: the row after the deleted one is chosen, not the first.
        QCOMPARE(h.grid()->currentIndex().row(), qMin(int(shown.indexOf(id)), int(remaining.size()) - 1));
        QCOMPARE((QStringList{h.text("B_TurkLirasi"), h.text("B_UyelerdenGelecek"), h.text("B_OdemeBekleyenFatura")}), figures);
        // The upcoming-payments grid refreshes too, showing the electricity invoice again only in
        // the invoice-payment row.
        QCOMPARE(gridRows(child<QTableView>(h.window.get(), "GridYaklasanOdemeler")), upcoming);
    }

    void postingToSeveralFlats_data()
    {
        QTest::addColumn<bool>("wholeGroup");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QString>("owed");
        // Owed goes from 2.700,00 minus one 500,00 row to 2.200,00.
        QTest::newRow("No: this flat only") << false << QStringList{"g7b"} << "2.200,00";
        // The deletion picks the group's rows by type and description, the one long before the range too.
        QTest::newRow("Yes: the whole posting") << true << QStringList{"g7a", "g7b", "g7c", "g7eski"} << "700,00";
    }

    void postingToSeveralFlats()
    {
        QFETCH(bool, wholeGroup);
        QFETCH(QStringList, gone);
        QFETCH(QString, owed);
        const Scene s = prepare(recent);
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        h.query();
        QVERIFY(h.select(s.id.value(QStringLiteral("g7b"))));
        // The recorded UI answers the question in advance, and that answer decides between the
        // single and the group screen.
        if (wholeGroup)
            h.ui.answerYes();
        else
            h.ui.answerNo();

        const QString reason = QStringLiteral("Mükerrer Giriş");
        h.onDeletion = [&](TFrmSil *screen) {
            screen->show();
            QCOMPARE(child<QGroupBox>(screen, "G_tek")->isVisible(), !wholeGroup);
            QCOMPARE(child<QGroupBox>(screen, "G_Cift")->isVisible(), wholeGroup);
            if (wholeGroup) {
                // For the group, the first value label shows the count 3 instead of a name.
                // GridSil lists the three rows in the shown range, not g7eski.
                QCOMPARE(labelTexts(screen, 'D'),
                         (QStringList{QStringLiteral("3"), QStringLiteral("Aidat"), day(-5), QStringLiteral("500,00"),
                                      QStringLiteral("Şubat Aidatı")}));
                const QString tail = QStringLiteral("|500,00|Şubat Aidatı|") + day(-5);
                QCOMPARE(gridRows(child<QTableView>(screen, "GridSil")),
                         (QStringList{QStringLiteral("Aidat(Extra)|Kiraci - İlker Şahin") + tail,
                                      QStringLiteral("Aidat(Extra)|Kiraci - Çağrı Öztürk") + tail,
                                      QStringLiteral("Aidat(Extra)|Mülkiyet Saihibi - Ayşe Yılmaz") + tail}));
            } else {
                QCOMPARE(labelTexts(screen, 'D'),
                         (QStringList{QStringLiteral("Kiraci - Çağrı Öztürk"), QStringLiteral("Aidat"), day(-5),
                                      QStringLiteral("500,00"), QStringLiteral("Şubat Aidatı")}));
            }
            deleteWithReason(screen, reason);
        };
        h.triggerSil1();

        // The question counts the posting's rows inside the shown range only.
        QCOMPARE(h.ui.questions().size(), 1);
        QCOMPARE(h.ui.questions().first().caption, QStringLiteral("Aynı Kayıttan birden fazla üyede bulundu."));
        QCOMPARE(h.ui.questions().first().text,
                 QStringLiteral("İşlem Tarihi : ") + day(-5) + QStringLiteral("\r\nİşlem Türü   : Aidat\r\nİşlem Tutar  : 500,00\r\n"
                                                                             "Açıklaması   : Şubat Aidatı\r\n\r\n"
                                                                             "Yukarıdaki aynı kayıtları 3 Üyede Girmiştiniz.\r\n"
                                                                             "Diğer üyelerin kayıtlarıda silinmek üzere seçilsin mi?"));
        QCOMPARE(h.deletionsShown, 1);
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.silShown.UY_AP, QStringLiteral("Üye"));
        // The flag is 1 when the user chose the whole group and 0 for a single row; the test
        // relies on nothing beyond that.
        QCOMPARE(h.silShown.TEK_KAYITMI, wholeGroup ? 1 : 0);
        QCOMPARE(h.silShown.T_TUR_DETAY_SIRA, 7);
        QCOMPARE(h.silShown.TUR, 0);
        // The single-row request names its movement; the group request is checked only through its
        // group and ledger.
        if (!wholeGroup) {
            QCOMPARE(h.silShown.HAREKETID, s.id.value(QStringLiteral("g7b")));
            QCOMPARE(h.silShown.TUR_DETAY, 1);
        }

        const QSqlDatabase db = t->handle();
        QList<int> goneIds;
        for (const QString &name : gone)
            goneIds << s.id.value(name);
        // Sorted because the log query orders GROUP_CONCAT by T_HAREKETID, so the two lists
        // compare element by element.
        std::sort(goneIds.begin(), goneIds.end());
        QStringList logged = sqlScalar(db, QStringLiteral("SELECT GROUP_CONCAT(T_HAREKETID ORDER BY T_HAREKETID)"
                                                          " FROM A_UYE_HAREKET_LOG WHERE T_APARTID = :B AND T_LOG_ACIKLAMA = :R"),
                                       QStringLiteral("B"), s.building, QStringLiteral("R"), reason)
                                 .toString()
                                 .split(QLatin1Char(','));
        QStringList expectedLog;
        for (int id : goneIds)
            expectedLog << QString::number(id);
        QCOMPARE(logged, expectedLog);
        // Each deleted row must be gone from the table and from the list, each kept row must still
        // be in the table, and g8 and borc are never deleted.
        for (const char *name : {"g7a", "g7b", "g7c", "g7eski", "g8", "borc"}) {
            const bool deleted = gone.contains(QLatin1String(name));
            QVERIFY2(memberRows(db, s.building, s.id.value(QLatin1String(name))) == (deleted ? 0 : 1), name);
            QVERIFY2(h.rowOf(s.id.value(QLatin1String(name))) < 0 || !deleted, name);
        }
        QVERIFY(h.rowOf(s.id.value(QStringLiteral("g8"))) >= 0);
        QCOMPARE(h.text("B_UyelerdenGelecek"), owed);
    }

    // A posting without a description shows empty text; the whole posting still goes, and
    // the list and the user both see it gone.
    void postingWithoutDescription()
    {
        const Scene s = prepare(recent);
        const QSqlDatabase db = t->handle();
        // Only group 7 loses its description; g8 keeps "Şubat Aidatı" and so no longer matches the
        // group.
        SqlQuery(db, QStringLiteral("UPDATE A_UYE_HAREKET SET T_ACIKLAMA = NULL WHERE T_APARTID = :B AND T_TUR_DETAY_SIRA = 7"))
            .bind(QStringLiteral("B"), s.building)
            .exec();
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        h.query();
        QVERIFY(h.select(s.id.value(QStringLiteral("g7b"))));
        h.ui.answerYes();
        h.onDeletion = [&](TFrmSil *screen) {
            screen->show();
            // The description label shows an empty text, not a placeholder.
            QCOMPARE(labelTexts(screen, 'D').last(), QString());
            deleteWithReason(screen, QStringLiteral("Hatalı İşlem"));
        };
        h.triggerSil1();

        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Toplu Silme Başarılı "));
        for (const char *name : {"g7a", "g7b", "g7c", "g7eski"}) {
            QVERIFY2(memberRows(db, s.building, s.id.value(QLatin1String(name))) == 0, name);
            QVERIFY2(h.rowOf(s.id.value(QLatin1String(name))) < 0, name);
        }
        // Four log rows with a NULL description means all of group 7, g7eski included, was matched
        // and copied despite the missing text.
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET_LOG WHERE T_APARTID = :B AND T_ACIKLAMA IS NULL"),
                           QStringLiteral("B"), s.building)
                     .toInt(),
                 4);
        QCOMPARE(memberRows(db, s.building, s.id.value(QStringLiteral("g8"))), 1);
    }

    // Another client deleted the movement while the screen was open: the user is told that
    // nothing was deleted, and the list shows the row gone.
    void deletedMeanwhileIsSaidAndTheListRefreshed()
    {
        const Scene s = prepare(recent);
        const int id = s.id.value(QStringLiteral("borc"));
        // A separate handle from the one the window uses, so this deletion comes from outside the
        // program.
        const QSqlDatabase other = t->handle(); // not the program's connection
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        h.query();
        QVERIFY(h.select(id));
        h.onDeletion = [&](TFrmSil *screen) {
            screen->show();
            // The row is deleted while the screen is open and before Sil is pressed, so the
            // window's own deletion finds nothing to remove.
            SqlQuery(other, QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :B AND T_HAREKETID = :ID"))
                .bind(QStringLiteral("B"), s.building)
                .bind(QStringLiteral("ID"), id)
                .exec();
            deleteWithReason(screen, QStringLiteral("Hatalı İşlem"));
        };
        h.triggerSil1();

        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Kayıt Silinmedi"));
        QCOMPARE(h.ui.lastMessage().text,
                 QStringLiteral("Hiçbir kayıt silinmedi. Silinecek kayıt bu arada başka bir kullanıcı tarafından silinmiş"
                                " ya da değiştirilmiş. Liste yenilendi, lütfen kontrol ediniz."));
        // The only notices allowed are welcome ones; no success notice may appear.
        for (const auto &notice : h.ui.notices())
            QVERIFY2(notice.welcome, qPrintable(notice.title));
        QVERIFY(h.rowOf(id) < 0);
        QVERIFY(h.rowOf(s.id.value(QStringLiteral("odeme"))) >= 0);
        // The other user's deletion has its copy; this one's attempt left none.
        QCOMPARE(sqlScalar(other, QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET_LOG WHERE T_APARTID = :B"
                                                 " AND T_LOG_ACIKLAMA = 'Hatalı İşlem'"),
                           QStringLiteral("B"), s.building)
                     .toInt(),
                 0);
    }

    void triggers_data()
    {
        QTest::addColumn<QString>("how");
        // Each row names one route to the same deletion action: Delete, Backspace, a bare DEL
        // character, and the context menu's Sil.
        QTest::newRow("Delete key") << "delete";
        QTest::newRow("Backspace") << "backspace";
        QTest::newRow("DEL character") << "del";
        QTest::newRow("context menu Sil") << "menu";
    }

    void triggers()
    {
        QFETCH(QString, how);
        const Scene s = prepare(recent);
        const int id = s.id.value(QStringLiteral("bakim"));
        Harness h(*t);
        QVERIFY2(h.signIn(s.email), qPrintable(h.ui.lastMessage().text));
        h.query();
        QVERIFY(h.select(id));
        // The screen is closed without pressing Sil, so each route must open it exactly once and
        // delete nothing.
        h.onDeletion = [](TFrmSil *screen) { screen->close(); }; // looked at, closed without deleting

        QTableView *grid = h.grid();
        if (how == QLatin1String("delete")) {
            QTest::keyClick(grid, Qt::Key_Delete);
        } else if (how == QLatin1String("backspace")) {
            QTest::keyClick(grid, Qt::Key_Backspace);
        } else if (how == QLatin1String("del")) {
            // Key_unknown with the text 0x7f sends the DEL character on its own, with no key code,
            // so the character alone has to trigger the deletion.
            QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, QString(QChar(0x7f)), Qt::NoModifier);
        } else {
            // The context menu event is aimed at the centre of the current cell, in viewport and
            // global coordinates, as a right click would send it.
            const QPoint at = grid->visualRect(grid->currentIndex()).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &event);
            auto *menu = child<QMenu>(h.window.get(), "P_Har_Sil");
            // The popup opens asynchronously, so QTRY waits for it.
            QTRY_VERIFY(menu->isVisible());
            QAction *sil = child<QAction>(h.window.get(), "Sil1");
            QCOMPARE(sil->text(), QStringLiteral("Sil"));
            // Clicks the centre of the Sil entry inside the menu instead of triggering the action,
            // so the menu's own wiring is what gets tested.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(sil).center());
            QTRY_VERIFY(!menu->isVisible());
        }
        QCOMPARE(h.deletionsShown, 1);
        QCOMPARE(h.silShown.UY_AP, QStringLiteral("Pelkoran"));
        QCOMPARE(h.silShown.HAREKETID, id);
        QVERIFY(h.ui.messages().isEmpty());
        // The movement is still in the building ledger, because the screen was closed without
        // deleting.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_APART_HAREKET WHERE T_APARTID = :B AND T_HAREKETID = :ID"),
                           QStringLiteral("B"), s.building, QStringLiteral("ID"), id)
                     .toInt(),
                 1);
        // Exactly once: opening and closing the screen neither removed the row nor listed it
        // twice.
        QCOMPARE(h.shownIds().count(id), 1);
    }
};

// Builds the test program's main, which runs every private slot of TestHistory, with each _data
// slot's rows feeding the test of the same name.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
