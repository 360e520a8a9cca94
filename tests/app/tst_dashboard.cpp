// The dashboard of the signed-in main window against a real database: the strip's figures,
// the invoices falling due, the personal note and the system message.
#include "app/AppVersion.h"
#include "app/FrmAnaform.h"
#include "app/dashboard/Dashboard.h"
#include "app/dashboard/DashboardStore.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"
#include "support/Widgets.h"
#include "support/Typing.h"
#include "tests/reports/ReportCapture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTabWidget>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtTest>

namespace {

// Every user these tests make shares this password, so the harness signs in with the e-mail alone.
const QString kPassword = QStringLiteral("Şifre 1");

// The main window of one user, signed in through its own sign-in group.
struct Harness : MainWindowHarness {
    using MainWindowHarness::MainWindowHarness;
    bool signIn(const QString &email) { return MainWindowHarness::signIn(email, kPassword); }
};

// Reads the horizontal header texts from the grid's model; a grid without a model yields an empty
// list because the model check is part of the loop condition.
QStringList headerTitles(const QTableView *grid)
{
    QStringList titles;
    const QAbstractItemModel *m = grid->model();
    for (int c = 0; m && c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// Formats a date relative to today as the grids show it, day.month.year; day(-20) is twenty days
// ago.
QString day(int fromToday)
{
    return QDate::currentDate().addDays(fromToday).toString(QStringLiteral("dd.MM.yyyy"));
}

// Writes the note straight to the user row, around the window, with bound values, so apostrophes
// and line breaks reach the database as given.
void setNote(const QSqlDatabase &db, int user, const QString &note)
{
    SqlQuery(db, QStringLiteral("UPDATE A_KULLANICILAR SET T_NOT = :N WHERE T_USERID = :U"))
        .bind(QStringLiteral("N"), note)
        .bind(QStringLiteral("U"), user)
        .exec();
}

// NVL turns a never-written note into an empty string, so a user without a note compares equal to
// an empty QString.
QString storedNote(const QSqlDatabase &db, int user)
{
    return sqlScalar(db, QStringLiteral("SELECT NVL(T_NOT, '') FROM A_KULLANICILAR WHERE T_USERID = :U"),
                     QStringLiteral("U"), user)
        .toString();
}

// Makes an invoice whose due day is dueFromToday days from today and whose invoice day is fifteen
// days before that; paid is passed through, so it can also make a paid one. The detail text is T
// followed by the building id, and the returned id can be used as a movement's reference, as the
// strip test does.
int unpaidInvoice(Fixture &f, int b, int kind, Money amount, int dueFromToday, bool paid = false)
{
    const QDate due = QDate::currentDate().addDays(dueFromToday);
    return f.invoice(b, QStringLiteral("T%1").arg(b), kind, amount, due.addDays(-15), due, paid);
}

// The dashboard's kept figures of every building, and the same counted from the rows.
const QString kKeptFigures = QStringLiteral(
    "SELECT NVL(GROUP_CONCAT(CONCAT_WS('/', T_APARTID, T_DAIRE, T_ISYERI, T_BOS, T_EVSAHIBI, T_KIRACI, T_ODEME_BEK_FAT)"
    " ORDER BY T_APARTID SEPARATOR ' '), '') FROM A_PELKORAN_OZET");
// Counts from the rows, per building, the same seven fields in the same order as the kept figures:
// flats (usage 1), workplaces (usage 2), units whose occupant is 0 or NULL, active
// owner-occupiers, other active residents and the sum of unpaid invoices cast to two decimals.
// Joined in building order into one string, so one comparison checks every building at once.
const QString kCountedFigures = QStringLiteral(
    "SELECT NVL(GROUP_CONCAT(CONCAT_WS('/', T.T_ID,"
    " (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 1),"
    " (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND D.T_KULLANIMTURU = 2),"
    " (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = T.T_ID AND NVL(D.T_OTURAN_UYEID, 0) = 0),"
    " (SELECT COUNT(*) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1 AND U.T_MULKIYET_SAHIBI_OTURUYOR = 1),"
    " (SELECT COUNT(*) FROM A_UYE U WHERE U.T_APARTID = T.T_ID AND U.T_AKTIF = 1 AND U.T_MULKIYET_SAHIBI_OTURUYOR = 0),"
    " (SELECT CAST(NVL(SUM(F.T_FATURA_TUTAR), 0) AS DECIMAL(14,2)) FROM A_FATURA F WHERE F.T_APARTID = T.T_ID AND F.T_ODENDIMI = 0))"
    " ORDER BY T.T_ID SEPARATOR ' '), '') FROM A_PELKORAN_TANIM T");
// Months with cash movements, kept and summed from the movements.
const QString kKeptMonths = QStringLiteral(
    "SELECT NVL(GROUP_CONCAT(CONCAT_WS('/', T_APARTID, T_AY, T_UYE_GELIR, T_APART_GELIR, T_APART_GIDER)"
    " ORDER BY T_APARTID, T_AY SEPARATOR ' '), '') FROM A_PELKORAN_AYLIK"
    " WHERE T_UYE_GELIR <> 0 OR T_APART_GELIR <> 0 OR T_APART_GIDER <> 0");
// Sums per building and month: member movements of type 1 count as member income by T_TARIH,
// building movements of type 0 as income and any other type as expense by T_ODEMETAR. Months whose
// three sums are all zero are dropped, matching the filter on the kept months, and each total is
// cast to two decimals.
const QString kSummedMonths = QStringLiteral(
    "SELECT NVL(GROUP_CONCAT(CONCAT_WS('/', B, AY, CAST(UYE AS DECIMAL(14,2)), CAST(GELIR AS DECIMAL(14,2)),"
    " CAST(GIDER AS DECIMAL(14,2))) ORDER BY B, AY SEPARATOR ' '), '') FROM ("
    " SELECT B, AY, SUM(UYE) UYE, SUM(GELIR) GELIR, SUM(GIDER) GIDER FROM ("
    "  SELECT T_APARTID B, DATE_FORMAT(T_TARIH, '%Y-%m-01') AY, T_TUTAR UYE, 0 GELIR, 0 GIDER FROM A_UYE_HAREKET WHERE T_TUR = 1"
    "  UNION ALL SELECT T_APARTID, DATE_FORMAT(T_ODEMETAR, '%Y-%m-01'), 0, IF(T_TUR = 0, T_TUTAR, 0), IF(T_TUR = 0, 0, T_TUTAR)"
    "  FROM A_APART_HAREKET) X GROUP BY B, AY HAVING SUM(UYE) <> 0 OR SUM(GELIR) <> 0 OR SUM(GIDER) <> 0) Y");

// Months as "yyyy-MM income/expense/cash" in lira, for compact tables.
QStringList monthTexts(const QList<chartmonths::Month> &months)
{
    // Whole lira by integer division of kurus: 13050 kurus shows as 130, and -2000 as -20.
    QStringList r;
    for (const chartmonths::Month &m : months)
        r << QStringLiteral("%1 %2/%3/%4")
                 .arg(m.month.toString(QStringLiteral("yyyy-MM")))
                 .arg(m.income.kurus() / 100)
                 .arg(m.expense.kurus() / 100)
                 .arg(m.cash.kurus() / 100);
    return r;
}

// Builds a kept month from whole lira, dated on the first of the month.
chartmonths::Month kept(int y, int m, int income, int expense, int cash)
{
    return {QDate(y, m, 1), Money::fromLira(income), Money::fromLira(expense), Money::fromLira(cash)};
}

// The values of a chart's bar set, as whole lira.
QStringList barValues(const QBarSet *set)
{
    // QString::number writes the dot as decimal separator whatever the locale, so 300 becomes
    // 300.00.
    QStringList r;
    for (int i = 0; i < set->count(); ++i)
        r << QString::number(set->at(i), 'f', 2);
    return r;
}

// Kills the client's connection from the server's side, as a server restart or a dropped
// network would end it.
void killConnection(TestDatabase &t, Database &client)
{
    // The id is read through the client's own connection, so it names that server session; the
    // kill goes through the test's connection, and the client's handle is left holding a
    // connection it does not yet know is dead.
    const qint64 id = sqlScalar(client.handle(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    SqlQuery(t.handle(), QStringLiteral("KILL CONNECTION :ID")).bind(QStringLiteral("ID"), id).exec();
}

// A click as the user makes it: through the window, which sees it before the widget.
void clickThroughWindow(QWidget *w)
{
    // The point is mapped into window coordinates and sent to the window handle, so filters
    // installed on the window see the click before the widget does.
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

// A busy building next door, so that a missing building filter shows in every figure.
void neighbour(Fixture &f)
{
    // Three units with one workplace, large debts and payments, a big income, an expense and one
    // overdue and one upcoming invoice; its amounts differ from every test's own, so a figure that
    // ignored the building would show them.
    const int b = f.building({.name = QStringLiteral("Komşu Site")});
    const int blk = f.block(b, QStringLiteral("A"));
    for (int i = 1; i <= 3; ++i) {
        const int flat = f.flat(b, blk, QString::number(i), {.usage = i == 3 ? 2 : 1});
        const int r = f.resident(b, flat, QStringLiteral("Komşu %1").arg(i), {.ownerLivesHere = i == 1});
        f.debt(b, flat, r, Money::fromLira(7777));
        f.payment(b, flat, r, Money::fromLira(111));
    }
    f.buildingMovement(b, 0, 1, Money::fromLira(50000));
    f.buildingMovement(b, 1, 1, Money::fromLira(333));
    unpaidInvoice(f, b, 1, Money::fromLira(4444), -3);
    unpaidInvoice(f, b, 2, Money::fromLira(5555), 7);
}

} // namespace

// users only grows, so each managed building made during the run gets a manager with a new e-mail.
class TestDashboard : public SignInTestCase {
    Q_OBJECT

    int users = 0;

    // A building with its manager; returns the building, sets *user.
    int managedBuilding(Fixture &f, int *user, const QString &name = QStringLiteral("Çınar Apartmanı"))
    {
        // The neighbour is made before the building under test, so every dashboard figure is read
        // with another busy building in the database.
        neighbour(f);
        const int b = f.building({.name = name});
        *user = f.user(b, QStringLiteral("yonetici%1@ornek.com").arg(++users), kPassword);
        return b;
    }
    // Reads the login e-mail of a user id from the user table.
    QString emailOf(int user) const
    {
        return sqlScalar(t->handle(), QStringLiteral("SELECT T_KULLANICIKODU FROM A_KULLANICILAR WHERE T_USERID = :U"),
                         QStringLiteral("U"), user)
            .toString();
    }

    // A fresh building whose manager is signed in on a main window of its own; null (after
    // a warning with the message shown) when the sign-in did not go through.
    std::unique_ptr<Harness> signInManager(int *user, int *building = nullptr)
    {
        // Returns null rather than failing, so the calling slot must check the pointer before
        // using it.
        Fixture f(t->handle());
        const int b = managedBuilding(f, user);
        if (building)
            *building = b;
        auto h = std::make_unique<Harness>(*t);
        if (!h->signIn(emailOf(*user))) {
            qWarning("sign-in failed: %s", qPrintable(h->ui.lastMessage().text));
            return nullptr;
        }
        return h;
    }

private Q_SLOTS:
    // Six units: flats 1, 2, 3 and 6 and workplaces 4 and 5. Flat 3's tenant moved out, unit 5 was
    // never occupied and flat 6's occupant is set to NULL, so three units count as empty whichever
    // way the empty occupant is stored.
    void stripFigures()
    {
        Fixture f(t->handle());
        int user = 0;
        const int b = managedBuilding(f, &user);
        const int blk = f.block(b, QStringLiteral("A"));
        const int f1 = f.flat(b, blk, QStringLiteral("1"));
        const int r1 = f.resident(b, f1, QStringLiteral("Ayşe Yılmaz"), {.ownerLivesHere = true});
        const int f2 = f.flat(b, blk, QStringLiteral("2"));
        const int r2 = f.resident(b, f2, QStringLiteral("Çağrı Öztürk"));
        // A tenant who left: not a tenant any more, the flat is vacant, the debt still counts.
        const int f3 = f.flat(b, blk, QStringLiteral("3"));
        const int r3 = f.resident(b, f3, QStringLiteral("Eski Kiracı"));
        f.moveOut(b, r3);
        const int f4 = f.flat(b, blk, QStringLiteral("4"), {.usage = 2});
        f.resident(b, f4, QStringLiteral("Berber Ümit"));
        // A workplace nobody occupies (occupant 0) though it has an owner.
        const int f5 = f.flat(b, blk, QStringLiteral("5"), {.usage = 2, .owner = QStringLiteral("Dükkan Sahibi")});
        // An owner-occupier who left; the flat's occupant is NULL rather than 0.
        const int f6 = f.flat(b, blk, QStringLiteral("6"));
        f.moveOut(b, f.resident(b, f6, QStringLiteral("Gitmiş Sahip"), {.ownerLivesHere = true}));
        // Replaces what moveOut left with NULL so the empty-unit count meets a NULL occupant as
        // well as 0.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_TANIM_DAIRE SET T_OTURAN_UYEID = NULL WHERE T_APARTID = :B AND T_SIRA = :F"))
            .bind(QStringLiteral("B"), b)
            .bind(QStringLiteral("F"), f6)
            .exec();

        f.debt(b, f1, r1, Money::fromLira(10000));
        f.payment(b, f1, r1, Money::fromLira(400));
        f.debt(b, f2, r2, Money::fromKurus(25050));
        f.payment(b, f2, r2, Money::fromLira(300)); // a credit of 49,50: not netted
        f.debt(b, f3, r3, Money::fromLira(50));
        // A debt on member 0 is booked to the unit with no resident and still counts as owed.
        f.debt(b, f5, 0, Money::fromKurus(12345)); // the absent owner's account
        f.buildingMovement(b, 0, 1, Money::fromLira(12000));
        f.buildingMovement(b, 1, 4, Money::fromKurus(35025));
        const int paidInvoice = unpaidInvoice(f, b, 1, Money::fromLira(480), -5, true);
        // The paid invoice's payment is a movement of type 2 referring to the invoice id; its 480
        // lira leave the cash, while the invoice itself no longer counts as awaiting payment.
        f.buildingMovement(b, 2, paidInvoice, Money::fromLira(480));
        unpaidInvoice(f, b, 1, Money::fromKurus(84530), 10);
        unpaidInvoice(f, b, 2, Money::fromKurus(123456), -20);

        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));

        const QList<QPair<const char *, QString>> expected = {
            {"lblDaire", QStringLiteral("4")},
            {"lblIsyeri", QStringLiteral("2")},
            {"lblToplamMulkiyet", QStringLiteral("Toplam Mülkiyet : 6")},
            {"lblEvSahibi", QStringLiteral("1")},
            {"lblKiraci", QStringLiteral("2")},
            {"LblBos", QStringLiteral("3")},
            // 12.000 + 400 + 300 member payments - 350,25 - 480 invoice payment
            {"B_TurkLirasi", QStringLiteral("11.869,75")},
            // 9.600 + 50 + 123,45; the credit of 49,50 is left out
            {"B_UyelerdenGelecek", QStringLiteral("9.773,45")},
            {"B_OdemeBekleyenFatura", QStringLiteral("2.079,86")},
            {"B_Dolar", QStringLiteral("0,00")},
            {"B_TaksitTutar", QStringLiteral("0,00")},
        };
        for (const auto &[label, text] : expected)
            QCOMPARE(h.text(label), text);

        // The strip reads the account totals, not the views, yet shows the views' figures.
        const DashboardStore::Figures figures = DashboardStore::figures(t->handle(), b);
        // Reads one money figure from a view for this building, to check the store's totals
        // against the views they must agree with.
        const auto viewFigure = [&](const QString &sql) { return Money::fromVariant(sqlScalar(t->handle(), sql, QStringLiteral("B"), b)); };
        QCOMPARE(figures.owedByMembers,
                 viewFigure(QStringLiteral("SELECT NVL(SUM(KALAN), 0) FROM UYE_BORCODEME WHERE T_APARTID = :B AND KALAN > 0")));
        QCOMPARE(figures.cash, viewFigure(QStringLiteral("SELECT KALAN FROM A_GENEL_GELIRGIDER WHERE T_ID = :B")));

        // BtnBilgi refreshes from the database: a large expense makes the cash negative.
        f.buildingMovement(b, 1, 4, Money::fromLira(20000));
        f.payment(b, f1, r1, Money::fromKurus(9773));
        h.window->BtnBilgiClick();
        QCOMPARE(h.text("B_TurkLirasi"), QStringLiteral("-8.032,52"));
        QCOMPARE(h.text("B_UyelerdenGelecek"), QStringLiteral("9.675,72"));
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
    }

    // The kept figures follow every kind of change to the rows they count, in the changed
    // building only; an edit that changes no figure leaves them as they are.
    void keptFiguresFollowTheRows_data()
    {
        // Each change is SQL with :B bound to the changed building. The NULL-to-0 swap, an area
        // change and a debt's amount move no kept figure, because empty units count both ways,
        // area is not kept and debts enter neither the figures nor the months.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("movesAFigure");
        QTest::newRow("a flat becomes a workplace") << "UPDATE A_TANIM_DAIRE SET T_KULLANIMTURU = 2 WHERE T_APARTID = :B AND T_KAPINO = '1'" << true;
        QTest::newRow("an occupied unit stands empty (0)") << "UPDATE A_TANIM_DAIRE SET T_OTURAN_UYEID = 0 WHERE T_APARTID = :B AND T_KAPINO = '1'" << true;
        QTest::newRow("an empty unit's occupant turns between NULL and 0")
            << "UPDATE A_TANIM_DAIRE SET T_OTURAN_UYEID = IF(T_OTURAN_UYEID IS NULL, 0, NULL) WHERE T_APARTID = :B AND T_KAPINO = '3'" << false;
        QTest::newRow("a unit without movements is deleted") << "DELETE FROM A_TANIM_DAIRE WHERE T_APARTID = :B AND T_KAPINO = '3'" << true;
        QTest::newRow("only a unit's area changes") << "UPDATE A_TANIM_DAIRE SET T_M2 = T_M2 + 5 WHERE T_APARTID = :B" << false;
        QTest::newRow("a resident is set passive") << "UPDATE A_UYE SET T_AKTIF = 0 WHERE T_APARTID = :B AND T_ADISOYADI = 'Ayşe Yılmaz'" << true;
        QTest::newRow("an owner-occupier rents out") << "UPDATE A_UYE SET T_MULKIYET_SAHIBI_OTURUYOR = 0 WHERE T_APARTID = :B AND T_ADISOYADI = 'Ayşe Yılmaz'" << true;
        QTest::newRow("a former tenant comes back") << "UPDATE A_UYE SET T_AKTIF = 1 WHERE T_APARTID = :B AND T_ADISOYADI = 'Eski Kiracı'" << true;
        QTest::newRow("a resident without movements is deleted") << "DELETE FROM A_UYE WHERE T_APARTID = :B AND T_ADISOYADI = 'Boş Üye'" << true;
        QTest::newRow("an invoice is paid") << "UPDATE A_FATURA SET T_ODENDIMI = 1 WHERE T_APARTID = :B AND T_FATURA_TUR = 1" << true;
        QTest::newRow("an unpaid invoice's amount changes") << "UPDATE A_FATURA SET T_FATURA_TUTAR = T_FATURA_TUTAR + 10 WHERE T_APARTID = :B" << true;
        QTest::newRow("an unpaid invoice is deleted") << "DELETE FROM A_FATURA WHERE T_APARTID = :B AND T_FATURA_TUR = 2" << true;
        QTest::newRow("a payment is deleted") << "DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :B AND T_TUR = 1 ORDER BY T_HAREKETID LIMIT 1" << true;
        QTest::newRow("a payment moves to an earlier month") << "UPDATE A_UYE_HAREKET SET T_TARIH = T_TARIH - INTERVAL 2 MONTH WHERE T_APARTID = :B AND T_TUR = 1" << true;
        QTest::newRow("a debt becomes a payment") << "UPDATE A_UYE_HAREKET SET T_TUR = 1 WHERE T_APARTID = :B AND T_TUR = 0 AND T_TUTAR = 50" << true;
        QTest::newRow("a debt's amount changes") << "UPDATE A_UYE_HAREKET SET T_TUTAR = T_TUTAR + 1 WHERE T_APARTID = :B AND T_TUR = 0" << false;
        QTest::newRow("an expense's amount changes") << "UPDATE A_APART_HAREKET SET T_TUTAR = T_TUTAR + 7 WHERE T_APARTID = :B AND T_TUR = 1" << true;
        QTest::newRow("an income moves to next month") << "UPDATE A_APART_HAREKET SET T_ODEMETAR = T_ODEMETAR + INTERVAL 1 MONTH WHERE T_APARTID = :B AND T_TUR = 0" << true;
        QTest::newRow("an expense becomes an income") << "UPDATE A_APART_HAREKET SET T_TUR = 0 WHERE T_APARTID = :B AND T_TUR = 1" << true;
        QTest::newRow("every building movement is deleted") << "DELETE FROM A_APART_HAREKET WHERE T_APARTID = :B" << true;
    }

    void keptFiguresFollowTheRows()
    {
        QFETCH(QString, change);
        QFETCH(bool, movesAFigure);
        Fixture f(t->handle());
        // Builds one identical building per call; with two made, a change bound to the first must
        // leave the second's part of the kept strings equal to its counted part.
        const auto building = [&f](const QString &name) {
            const int b = f.building({.name = name});
            const int blk = f.block(b, QStringLiteral("A"));
            const int f1 = f.flat(b, blk, QStringLiteral("1"));
            const int r1 = f.resident(b, f1, QStringLiteral("Ayşe Yılmaz"), {.ownerLivesHere = true});
            const int f2 = f.flat(b, blk, QStringLiteral("2"), {.usage = 2});
            const int r2 = f.resident(b, f2, QStringLiteral("Berber Ümit"));
            f.flat(b, blk, QStringLiteral("3"));
            const int f4 = f.flat(b, blk, QStringLiteral("4"));
            f.moveOut(b, f.resident(b, f4, QStringLiteral("Eski Kiracı")));
            f.resident(b, f4, QStringLiteral("Boş Üye"));
            const QDate today = QDate::currentDate();
            f.debt(b, f1, r1, Money::fromLira(50), today.addMonths(-1));
            f.payment(b, f1, r1, Money::fromLira(40), today.addMonths(-1));
            f.payment(b, f2, r2, Money::fromKurus(1234), today);
            f.buildingMovement(b, 0, 1, Money::fromLira(300), today.addMonths(-3));
            f.buildingMovement(b, 1, 4, Money::fromKurus(7525), today.addMonths(-1));
            unpaidInvoice(f, b, 1, Money::fromLira(480), 5);
            unpaidInvoice(f, b, 2, Money::fromKurus(12345), -5);
            return b;
        };
        const int b = building(QStringLiteral("Değişen"));
        building(QStringLiteral("Komşu"));

        const auto kept = [&] { return sqlScalar(t->handle(), kKeptFigures).toString(); };
        const auto months = [&] { return sqlScalar(t->handle(), kKeptMonths).toString(); };
        // Before the change, kept and counted agree for every building, so any later difference
        // comes from the change.
        QCOMPARE(kept(), sqlScalar(t->handle(), kCountedFigures).toString());
        QCOMPARE(months(), sqlScalar(t->handle(), kSummedMonths).toString());
        const QString keptBefore = kept(), monthsBefore = months();

        SqlQuery q(t->handle(), change);
        q.bind(QStringLiteral("B"), b).exec();
        // Requires the statement to touch at least one row; a change matching nothing would leave
        // the figures unmoved and pass a false row vacuously.
        QVERIFY(q.raw().numRowsAffected() > 0);

        QCOMPARE(kept(), sqlScalar(t->handle(), kCountedFigures).toString());
        QCOMPARE(months(), sqlScalar(t->handle(), kSummedMonths).toString());
        // Whether any kept figure or month moved must match the row's expectation.
        QCOMPARE(kept() != keptBefore || months() != monthsBefore, movesAFigure);
    }

    // The chart's twelve months from the kept ones: gaps carry the cash of the month before,
    // the opening cash comes from the last month before the window, later months are left out.
    void chartMonths_data()
    {
        // In the carried-gap row the window has no kept row for its first month, so it takes 100
        // from the row years before; its middle month is kept with 130 and its last month repeats
        // 130.
        QTest::addColumn<QList<chartmonths::Month>>("keptMonths");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing kept") << QList<chartmonths::Month>{} << 3
                                      << QStringList{"2026-10 0/0/0", "2026-11 0/0/0", "2026-12 0/0/0"};
        QTest::newRow("opening cash from before, a gap carried")
            << QList<chartmonths::Month>{kept(2020, 1, 500, 400, 100), kept(2026, 11, 50, 20, 130)} << 3
            << QStringList{"2026-10 0/0/100", "2026-11 50/20/130", "2026-12 0/0/130"};
        QTest::newRow("a later month left out")
            << QList<chartmonths::Month>{kept(2026, 10, 10, 0, 10), kept(2026, 12, 0, 30, -20), kept(2027, 1, 999, 0, 979)} << 3
            << QStringList{"2026-10 10/0/10", "2026-11 0/0/10", "2026-12 0/30/-20"};
        QTest::newRow("every month kept, the window's first month is the first kept")
            << QList<chartmonths::Month>{kept(2026, 11, 5, 1, 4), kept(2026, 12, 6, 2, 8)} << 2
            << QStringList{"2026-11 5/1/4", "2026-12 6/2/8"};
    }

    void chartMonths()
    {
        QFETCH(QList<chartmonths::Month>, keptMonths);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        // Takes count months ending with the month of the given day; kept months after that month
        // are left out.
        QCOMPARE(monthTexts(chartmonths::lastMonths(keptMonths, QDate(2026, 12, 17), count)), expected);
    }

    // The charts as a signed-in manager sees them: the last twelve months of income and
    // expense with the cash, and the ten largest debts, whose bars open the statement.
    // A name too long for the debt chart's axis is cut where the reader sees it was.
    void longNamesAreCutVisibly()
    {
        Fixture f(t->handle());
        int user = 0;
        const int b = managedBuilding(f, &user);
        const int blk = f.block(b, QStringLiteral("A"));
        const int flat = f.flat(b, blk, QStringLiteral("7"));
        const int longName = f.resident(b, flat, QStringLiteral("Ayşegül Karaosmanoğlu Büyükdere"));
        f.debt(b, flat, longName, Money::fromLira(250), QDate::currentDate().addMonths(-2));
        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));
        // Showing the charts tab is what makes them read their data.
        h.get<QTabWidget>("Page")->setCurrentWidget(h.get<QWidget>("TabGrafikler"));
        auto *debts = h.get<QChartView>("ChartBorclar")->chart();
        auto *names = qobject_cast<QBarCategoryAxis *>(debts->axes(Qt::Vertical).at(0));
        QVERIFY(names);
        // The name is cut after its first nineteen characters and ends with an ellipsis, between
        // the block, door number and the amount.
        QCOMPARE(names->categories(), QStringList{QStringLiteral("A 7 Ayşegül Karaosmanoğ…: 250,00")});
    }

    // Debts are dated fourteen months back, before the chart window, so they show only in the debt
    // chart; the window's monthly bars come from the payment and building movements alone.
    void charts()
    {
        Fixture f(t->handle());
        int user = 0;
        const int b = managedBuilding(f, &user);
        const int blk = f.block(b, QStringLiteral("A"));
        const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        QList<int> flats, residents;
        for (int i = 1; i <= 12; ++i) {
            flats << f.flat(b, blk, QString::number(i));
            residents << f.resident(b, flats.last(), QStringLiteral("Sakin %1").arg(i));
            // Debts of 100 to 1.200 lira; flat 12 also has a payment of 50.
            f.debt(b, flats.last(), residents.last(), Money::fromLira(100 * i), thisMonth.addMonths(-14));
        }
        f.payment(b, flats.at(11), residents.at(11), Money::fromLira(50), thisMonth.addMonths(-1));
        f.buildingMovement(b, 0, 1, Money::fromLira(1000), thisMonth.addMonths(-13)); // before the window: cash only
        f.buildingMovement(b, 1, 4, Money::fromLira(300), thisMonth.addMonths(-11));
        f.buildingMovement(b, 0, 1, Money::fromLira(200), thisMonth);
        f.buildingMovement(b, 1, 4, Money::fromLira(70), thisMonth.addMonths(1)); // dated ahead: not charted

        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));
        ShownReports reports;
        h.ctx.showModal = reports.hook();

        // Read when their tab comes on screen, not with every refresh of the figures.
        auto *months = h.get<QChartView>("ChartAylar")->chart();
        // No series before the tab is shown, so the charts are not read at sign-in.
        QVERIFY(months->series().isEmpty());
        auto *page = h.get<QTabWidget>("Page");
        auto *chartsTab = h.get<QWidget>("TabGrafikler");
        page->setCurrentWidget(chartsTab);
        auto *bars = qobject_cast<QBarSeries *>(months->series().at(0));
        auto *cash = qobject_cast<QLineSeries *>(months->series().at(1));
        QVERIFY(bars && cash);
        // Twelve months with the current one last: the 300 expense of eleven months ago lands at
        // index 0, the 50 payment of last month at index 10 and this month's 200 income at index
        // 11.
        QStringList income(12, QStringLiteral("0.00")), expense(12, QStringLiteral("0.00"));
        income[10] = QStringLiteral("50.00");
        income[11] = QStringLiteral("200.00");
        expense[0] = QStringLiteral("300.00");
        QCOMPARE(barValues(bars->barSets().at(0)), income);
        QCOMPARE(barValues(bars->barSets().at(1)), expense);
        QStringList cashAtEnd;
        for (const QPointF &p : cash->points())
            cashAtEnd << QString::number(p.y(), 'f', 2);
        // Cash opens at 1000 from before the window, is 700 after index 0's expense, 750 after the
        // payment and 950 after this month's income; the 70 dated next month never enters.
        QStringList expectedCash(10, QStringLiteral("700.00"));
        expectedCash << QStringLiteral("750.00") << QStringLiteral("950.00");
        QCOMPARE(cashAtEnd, expectedCash);
        auto *monthNames = qobject_cast<QBarCategoryAxis *>(months->axes(Qt::Horizontal).at(0));
        QCOMPARE(monthNames->categories().last(), QLocale(QLocale::Turkish).toString(thisMonth, QStringLiteral("MMM yy")));

        // The largest on top (the last category of a horizontal bar list); flat 1's 100 lira
        // and flat 2's 200 are not among the ten.
        auto *debts = h.get<QChartView>("ChartBorclar")->chart();
        auto *debtBars = qobject_cast<QHorizontalBarSeries *>(debts->series().at(0));
        QVERIFY(debtBars);
        QBarSet *owed = debtBars->barSets().at(0);
        // Flats 3 to 12 in ascending order; flat 12's 1.200 debt less its 50 payment gives 1.150.
        QCOMPARE(barValues(owed), (QStringList{"300.00", "400.00", "500.00", "600.00", "700.00", "800.00", "900.00",
                                               "1000.00", "1100.00", "1150.00"}));
        auto *names = qobject_cast<QBarCategoryAxis *>(debts->axes(Qt::Vertical).at(0));
        QCOMPARE(names->categories().last(), QStringLiteral("A 12 Sakin 12: 1.150,00"));
        QCOMPARE(names->categories().first(), QStringLiteral("A 3 Sakin 3: 300,00"));

        // A click on the top bar opens that account's running statement.
        Q_EMIT owed->clicked(owed->count() - 1);
        QCOMPARE(reports.shown.size(), 1);
        QCOMPARE(reports.last().layout, QStringLiteral("R_Bireysel2"));
        QVERIFY2(reports.all().contains(QStringLiteral("Sakin 12")), qPrintable(reports.all()));
        QVERIFY2(reports.all().contains(QStringLiteral("1.150,00")), qPrintable(reports.all()));

        // The keyboard does the same: Tab reaches the chart, the arrows choose a bar (shown
        // chosen), Enter opens its statement.
        auto *debtView = h.get<QChartView>("ChartBorclar");
        QVERIFY(debtView->focusPolicy() & Qt::TabFocus);
        debtView->setFocus(Qt::TabFocusReason);
        QTest::keyClick(debtView, Qt::Key_Down);
        QTest::keyClick(debtView, Qt::Key_Down);
        QTest::keyClick(debtView, Qt::Key_Up);
        QTest::keyClick(debtView, Qt::Key_Down);
        // After these four keys the chosen bar is count-3, flat 10's 1.000,00, which Return then
        // opens.
        QCOMPARE(owed->selectedBars(), QList<int>{owed->count() - 3});
        QTest::keyClick(debtView, Qt::Key_Return);
        QCOMPARE(reports.shown.size(), 2);
        QVERIFY2(reports.all().contains(QStringLiteral("Sakin 10")), qPrintable(reports.all()));
        QVERIFY2(reports.all().contains(QStringLiteral("1.000,00")), qPrintable(reports.all()));

        // A refresh while another tab is shown leaves the charts as they were until their tab
        // shows again; one while they are shown reads them at once.
        const auto topDebt = [&] {
            auto *axis = qobject_cast<QBarCategoryAxis *>(debts->axes(Qt::Vertical).at(0));
            return axis ? axis->categories().last() : QString();
        };
        // Flat 1 reaches 5.100 while another tab is shown: the refresh leaves flat 12 on top, and
        // showing the tab again reads flat 1's new total.
        f.debt(b, flats.at(0), residents.at(0), Money::fromLira(5000), thisMonth.addMonths(-14));
        page->setCurrentIndex(0);
        h.window->BtnBilgiClick();
        QCOMPARE(topDebt(), QStringLiteral("A 12 Sakin 12: 1.150,00"));
        page->setCurrentWidget(chartsTab);
        QCOMPARE(topDebt(), QStringLiteral("A 1 Sakin 1: 5.100,00"));
        // Flat 2 reaches 9.200 while the tab is shown, so the refresh alone updates the chart.
        f.debt(b, flats.at(1), residents.at(1), Money::fromLira(9000), thisMonth.addMonths(-14));
        h.window->BtnBilgiClick();
        QCOMPARE(topDebt(), QStringLiteral("A 2 Sakin 2: 9.200,00"));
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));

        // In the smallest window of a 1280x720 screen, with ten names in the chart, the tabs
        // give up height and the figures' strip none.
        h.window->resize(1264, 640);
        for (const char *figure : {"lblDaire", "B_TurkLirasi"}) {
            auto *label = h.get<QLabel>(figure);
            // QTRY lets the resize be laid out before the figure labels' heights are compared with
            // their size hints.
            QTRY_VERIFY2(label->height() >= label->sizeHint().height(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(QLatin1String(figure)).arg(label->height()).arg(label->sizeHint().height())));
        }
    }

    // Invoice kinds map as the rows show: 1 Elektrik, 2 Su, 3 Telefon, 4 Doğalgaz. The totals add
    // up: 1.234,56 + 845,30 = 2.079,86, then +10, +500 and +70,10 for the longer periods.
    void upcomingPeriods_data()
    {
        QTest::addColumn<bool>("withInvoices");
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        // Overdue unpaid invoices show in every period; paid ones and those beyond it never.
        const QString overdue = QStringLiteral("Fatura|Su|1.234,56|") + day(-20);
        const QString soon = QStringLiteral("Fatura|Elektrik|845,30|") + day(10);
        const QString day30 = QStringLiteral("Fatura|Telefon|10,00|") + day(30);
        const QString day40 = QStringLiteral("Fatura|Doğalgaz|500,00|") + day(40);
        const QString day60 = QStringLiteral("Fatura|Elektrik|70,10|") + day(60);
        QTest::newRow("15 days") << true << 15 << QStringList{overdue, soon} << "2.079,86";
        QTest::newRow("30 days, last day included") << true << 30 << QStringList{overdue, soon, day30} << "2.089,86";
        QTest::newRow("45 days") << true << 45 << QStringList{overdue, soon, day30, day40} << "2.589,86";
        QTest::newRow("60 days, last day included") << true << 60 << QStringList{overdue, soon, day30, day40, day60}
                                                    << "2.659,96";
        // The rows without invoices still hold the paid invoice and the one due on day 61, so the
        // empty case is shown even when both exist.
        for (int period : {15, 30, 45, 60})
            QTest::addRow("nothing due in %d days", period) << false << period << QStringList() << QString();
    }

    void upcomingPeriods()
    {
        QFETCH(bool, withInvoices);
        QFETCH(int, period);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        Fixture f(t->handle());
        int user = 0;
        const int b = managedBuilding(f, &user);
        unpaidInvoice(f, b, 3, Money::fromLira(999), -5, true);
        // Due on day 61, one past the longest period, so no row ever shows it.
        unpaidInvoice(f, b, 2, Money::fromLira(100), 61);
        if (withInvoices) {
            unpaidInvoice(f, b, 4, Money::fromLira(500), 40);
            unpaidInvoice(f, b, 1, Money::fromKurus(7010), 60);
            unpaidInvoice(f, b, 3, Money::fromLira(10), 30);
            unpaidInvoice(f, b, 1, Money::fromKurus(84530), 10);
            unpaidInvoice(f, b, 2, Money::fromKurus(123456), -20);
        }
        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));
        auto *combo = h.get<QComboBox>("ComboYaklasanOdemeGun");
        QCOMPARE(combo->currentText(), QStringLiteral("30 Günün Ödemeleri"));
        // Chooses the period by its text; findText returns the index of the matching entry.
        combo->setCurrentIndex(combo->findText(QStringLiteral("%1 Günün Ödemeleri").arg(period)));
        QCOMPARE(combo->currentText(), QStringLiteral("%1 Günün Ödemeleri").arg(period));

        auto *grid = h.get<QTableView>("GridYaklasanOdemeler");
        auto *empty = h.get<QLabel>("L_Yaklasan_uyari");
        auto *totalLine = h.get<QLabel>("Label9");
        // With no rows the grid and total line hide and the warning names the chosen period.
        if (rows.isEmpty()) {
            QVERIFY(grid->isHidden());
            QVERIFY(!empty->isHidden());
            QCOMPARE(empty->text(), QStringLiteral("%1 gün içerisinde Elektrik, Su, Telefon, Yakıt Faturası ve Pelkoranın"
                                                   " Taksit Borcu Ödemesi bulunmuyor.").arg(period));
            QVERIFY(totalLine->isHidden());
        } else {
            QVERIFY(!grid->isHidden());
            QVERIFY(empty->isHidden());
            QCOMPARE(gridRows(grid), rows);
            QCOMPARE(headerTitles(grid),
                     (QStringList{QStringLiteral("Tur"), QStringLiteral("Detay"), QStringLiteral("Tutar"), QStringLiteral("Tarih")}));
            QVERIFY(!totalLine->isHidden());
            QCOMPARE(totalLine->text(), QStringLiteral("Ödemeler için gereken tutar : %1 TL").arg(total));
        }
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
    }

    // A change of period refreshes at once; offline the list keeps what it showed.
    void periodChangeRefreshesUnlessOffline()
    {
        // A 200 lira invoice due in 20 days shows under the default 30 days and vanishes under 15.
        Fixture f(t->handle());
        int user = 0;
        const int b = managedBuilding(f, &user);
        unpaidInvoice(f, b, 1, Money::fromLira(200), 20);
        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));
        auto *combo = h.get<QComboBox>("ComboYaklasanOdemeGun");
        auto *grid = h.get<QTableView>("GridYaklasanOdemeler");
        auto *empty = h.get<QLabel>("L_Yaklasan_uyari");
        auto *totalLine = h.get<QLabel>("Label9");
        const QString in20 = QStringLiteral("Fatura|Elektrik|200,00|") + day(20);
        QCOMPARE(gridRows(grid), QStringList{in20});

        combo->setCurrentIndex(0); // 15 days
        QVERIFY(grid->isHidden());
        QCOMPARE(empty->text().left(18), QStringLiteral("15 gün içerisinde "));
        QVERIFY(totalLine->isHidden());

        // The 1.234,56 invoice due in 50 days shows only once the period widens to 60, giving 200
        // + 1.234,56 = 1.434,56.
        unpaidInvoice(f, b, 4, Money::fromKurus(123456), 50);
        combo->setCurrentIndex(3); // 60 days
        QVERIFY(!grid->isHidden());
        QVERIFY(empty->isHidden());
        const QStringList in60 = {in20, QStringLiteral("Fatura|Doğalgaz|1.234,56|") + day(50)};
        QCOMPARE(gridRows(grid), in60);
        QCOMPARE(totalLine->text(), QStringLiteral("Ödemeler için gereken tutar : 1.434,56 TL"));

        // Offline: neither a period change nor the figures refresh touch the list; the figures do refresh.
        h.online = false;
        // While offline a 30 lira invoice due in 3 days is added: the period change does not
        // refresh the list, but the figures refresh reads 1.434,56 + 30 = 1.464,56.
        unpaidInvoice(f, b, 2, Money::fromLira(30), 3);
        combo->setCurrentIndex(0);
        QCOMPARE(gridRows(grid), in60);
        QCOMPARE(totalLine->text(), QStringLiteral("Ödemeler için gereken tutar : 1.434,56 TL"));
        h.window->BtnBilgiClick();
        QCOMPARE(h.text("B_OdemeBekleyenFatura"), QStringLiteral("1.464,56"));
        QCOMPARE(gridRows(grid), in60);

        h.online = true;
        // Back online, 45 days lists the 3-day invoice first and the 20-day one next, 230,00 in
        // all, while the 50-day one falls outside.
        combo->setCurrentIndex(2); // 45 days
        QCOMPARE(gridRows(grid), (QStringList{QStringLiteral("Fatura|Su|30,00|") + day(3), in20}));
        QCOMPARE(totalLine->text(), QStringLiteral("Ödemeler için gereken tutar : 230,00 TL"));
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
    }

    // The limit is 250 characters: the first note is 21 characters long and leaves 229, as does
    // the 21-character note typed later, its line break included.
    void personalNote()
    {
        Fixture f(t->handle());
        int user = 0;
        const int b = managedBuilding(f, &user);
        // A colleague in the same building holds a note of their own, which must be unchanged at
        // the end, so saving touches only the signed-in user's row.
        const int colleague = f.user(b, QStringLiteral("yonetici%1@ornek.com").arg(++users), kPassword);
        setNote(t->handle(), user, QStringLiteral("Asansör bakımı 'cuma'"));
        setNote(t->handle(), colleague, QStringLiteral("Başkasının notu"));
        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));
        auto *memo = h.get<QPlainTextEdit>("MemoNot");
        auto *hint = h.get<QLabel>("L_NotBossaUyari");
        QCOMPARE(memo->toPlainText(), QStringLiteral("Asansör bakımı 'cuma'"));
        QCOMPARE(h.text("Label15"), QStringLiteral("Kalan Karakter Sayısı: 229"));
        QVERIFY(hint->isHidden());

        // Emptying saves the empty note.
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(storedNote(t->handle(), user), QString());
        QCOMPARE(h.text("Label15"), QStringLiteral("Kalan Karakter Sayısı: 250"));
        QVERIFY(!hint->isHidden());

        // Every keystroke is saved; apostrophes and line breaks as typed.
        typeText(memo, QStringLiteral("Kapıcı 'Ali'"));
        QCOMPARE(storedNote(t->handle(), user), QStringLiteral("Kapıcı 'Ali'"));
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(storedNote(t->handle(), user), QStringLiteral("Kapıcı 'Ali'\n"));
        typeText(memo, QStringLiteral("Çarşamba"));
        QCOMPARE(storedNote(t->handle(), user), QStringLiteral("Kapıcı 'Ali'\nÇarşamba"));
        QCOMPARE(h.session.kisiselAyar.T_KISISEL_NOTU, QStringLiteral("Kapıcı 'Ali'\nÇarşamba"));
        QCOMPARE(h.text("Label15"), QStringLiteral("Kalan Karakter Sayısı: 229"));
        QVERIFY(hint->isHidden());
        QVERIFY(h.ui.messages().isEmpty());

        // 250 characters fit; typing stops there without a word, and the note stays saved.
        const QString full = QString(125, QLatin1Char('n')) + QString(125, QLatin1Char('m'));
        memo->setPlainText(full);
        QCOMPARE(storedNote(t->handle(), user), full);
        QCOMPARE(h.text("Label15"), QStringLiteral("Kalan Karakter Sayısı: 0"));
        QTextCursor middle = memo->textCursor();
        middle.setPosition(125);
        memo->setTextCursor(middle);
        typeText(memo, QStringLiteral("xy"));
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), full);
        QCOMPARE(memo->textCursor().position(), 125);
        QCOMPARE(h.text("Label15"), QStringLiteral("Kalan Karakter Sayısı: 0"));
        QCOMPARE(storedNote(t->handle(), user), full);
        QCOMPARE(h.session.kisiselAyar.T_KISISEL_NOTU, full);
        QVERIFY(h.ui.messages().isEmpty());

        QCOMPARE(storedNote(t->handle(), colleague), QStringLiteral("Başkasının notu"));
    }

    // A paste that does not fit is cut to the limit where it was put, with one message;
    // what is left is saved, and one undo takes the whole paste back.
    void pasteIsCutToTheLimit_data()
    {
        // Room left decides the cut: 300 characters into an empty note keep the first 250, 20 into
        // a 240-character note keep the first 10, exactly 10 fit with no message, and six
        // line-broken digits keep only the first ten characters, line breaks included.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("told");
        const QString digits = QStringLiteral("0123456789");
        const QString a120(120, QLatin1Char('a')), b120(120, QLatin1Char('b'));
        QTest::newRow("long note into an empty one") << QString() << 0 << digits.repeated(30) << digits.repeated(25) << true;
        QTest::newRow("into the middle, the text around it stays")
            << a120 + b120 << 120 << QStringLiteral("0123456789ABCDEFGHIJ") << a120 + digits + b120 << true;
        QTest::newRow("just fits") << a120 + b120 << 240 << digits << a120 + b120 + digits << false;
        QTest::newRow("line breaks count") << a120 + b120 << 0 << QStringLiteral("1\n2\n3\n4\n5\n6\n")
                                           << QStringLiteral("1\n2\n3\n4\n5\n") + a120 + b120 << true;
    }
    void pasteIsCutToTheLimit()
    {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(bool, told);
        Fixture f(t->handle());
        int user = 0;
        managedBuilding(f, &user);
        setNote(t->handle(), user, before);
        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));
        auto *memo = h.get<QPlainTextEdit>("MemoNot");
        QTextCursor at = memo->textCursor();
        at.setPosition(caret);
        memo->setTextCursor(at);
        QApplication::clipboard()->setText(pasted);
        memo->paste();

        QCOMPARE(memo->toPlainText(), after);
        QCOMPARE(storedNote(t->handle(), user), after);
        // Remaining characters are 250 less the note's length after the paste.
        QCOMPARE(h.text("Label15"), QStringLiteral("Kalan Karakter Sayısı: %1").arg(250 - after.size()));
        QCOMPARE(h.ui.messages().size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Bilgi"));
            QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Karakter sayısı sınırını doldurdunuz. (Maksimum 250 karakter)"));
        }
        // One undo restores the text from before the paste, and that change is saved as well.
        memo->undo();
        QCOMPARE(memo->toPlainText(), before);
        QCOMPARE(storedNote(t->handle(), user), before);
    }

    // A note the database did not take is never dropped in silence: one message (not one a
    // key), and it is saved when the focus leaves once the server is back, or at the end.
    void unsavedNoteIsSavedLater_data()
    {
        QTest::addColumn<bool>("atClose");
        QTest::newRow("focus leaves after the keep-alive reconnected") << false;
        QTest::newRow("the program closes") << true;
    }
    // Ten characters typed on a killed connection produce one error message, not ten, and nothing
    // is stored until the later save.
    void unsavedNoteIsSavedLater()
    {
        QFETCH(bool, atClose);
        int user = 0;
        const auto h = signInManager(&user);
        QVERIFY(h);
        // Focus changes are only delivered to an active window, and the save here depends on the
        // focus leaving the note.
        h->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h->window.get()));
        auto *memo = h->get<QPlainTextEdit>("MemoNot");
        memo->setFocus();
        killConnection(*t, h->own);
        typeText(memo, QStringLiteral("Acil: çatı"));
        QCOMPARE(h->ui.messages().size(), 1);
        QCOMPARE(h->ui.lastMessage().icon, Ui::Icon::Error);
        QCOMPARE(storedNote(t->handle(), user), QString());
        if (atClose) {
            h->window->close();
        } else {
            // Ten ticks include one probe, which reconnects before the focus moves to the combo
            // box.
            for (int second = 0; second < 10; ++second)
                h->window->connection().TimPingTimer();
            h->get<QComboBox>("ComboYaklasanOdemeGun")->setFocus();
        }
        QCOMPARE(storedNote(t->handle(), user), QStringLiteral("Acil: çatı"));
        QCOMPARE(h->ui.messages().size(), 1);
    }

    // One click on a debt box, on its picture or on its figure opens its screen once; a
    // press dragged off the picture or the figure opens nothing.
    void debtBoxesOpenOnce_data()
    {
        // Image13, B_UyelerdenGelecek and GUyelerdenGelecekTutar open income; Image12,
        // B_OdemeBekleyenFatura and GOdemeBekleyenFatura open expense.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("incomeOpens");
        QTest::addColumn<int>("expenseOpens");
        QTest::newRow("members' picture") << "Image13" << "click" << 1 << 0;
        QTest::newRow("members' figure") << "B_UyelerdenGelecek" << "click" << 1 << 0;
        QTest::newRow("members' box") << "GUyelerdenGelecekTutar" << "click" << 1 << 0;
        QTest::newRow("invoices' picture") << "Image12" << "click" << 0 << 1;
        QTest::newRow("invoices' figure") << "B_OdemeBekleyenFatura" << "click" << 0 << 1;
        QTest::newRow("invoices' box") << "GOdemeBekleyenFatura" << "click" << 0 << 1;
        QTest::newRow("picture, dragged off") << "Image13" << "dragged off" << 0 << 0;
        QTest::newRow("figure, dragged off") << "B_OdemeBekleyenFatura" << "dragged off" << 0 << 0;
        // A press taken by a window that has closed since: only its release arrives here.
        QTest::newRow("picture, release only") << "Image13" << "release only" << 0 << 0;
        QTest::newRow("figure, release only") << "B_UyelerdenGelecek" << "release only" << 0 << 0;
        QTest::newRow("box, release only") << "GOdemeBekleyenFatura" << "release only" << 0 << 0;
    }
    void debtBoxesOpenOnce()
    {
        QFETCH(QString, target);
        QFETCH(QString, gesture);
        QFETCH(int, incomeOpens);
        QFETCH(int, expenseOpens);
        int user = 0;
        const auto h = signInManager(&user);
        QVERIFY(h);
        // Counted where the main window wires the screens.
        auto *dashboard = h->get<Dashboard>("Dashboard");
        int income = 0, expense = 0;
        // Counters replace the dashboard's openers, so the test sees how many opens each gesture
        // caused without showing any screen.
        dashboard->openIncome = [&] { ++income; };
        dashboard->openExpense = [&] { ++expense; };
        auto *w = h->get<QWidget>(target.toLatin1().constData());
        // A box is clicked on its own margin, beside the labels inside it.
        const QPoint at = w->inherits("QLabel") ? w->rect().center() : QPoint(2, w->height() / 2);
        if (gesture == QLatin1String("dragged off")) {
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            // The release falls 40 pixels beyond the widget's bottom-right corner, off the target.
            QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() + 40, w->height() + 40));
        } else if (gesture == QLatin1String("release only")) {
            QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(w, Qt::LeftButton, {}, at);
        }
        QCOMPARE(income, incomeOpens);
        QCOMPARE(expense, expenseOpens);
    }

    // A failed figures refresh stops there with one message; the upcoming payments are
    // not tried on the same broken connection.
    void failedRefreshSaysSoOnce()
    {
        // Exactly one message: a second would mean the upcoming payments were still read on the
        // broken connection.
        int user = 0;
        const auto h = signInManager(&user);
        QVERIFY(h);
        killConnection(*t, h->own);
        h->window->BtnBilgiClick();
        QCOMPARE(h->ui.messages().size(), 1);
        QCOMPARE(h->ui.lastMessage().icon, Ui::Icon::Error);
    }

    // The keep-alive finds a connection the server ended and opens a new one without a word.
    void keepAliveReconnectsQuietly()
    {
        // Ten ticks give one probe, which opens a new connection; the refresh then shows a 50,25
        // invoice added afterwards, with no message.
        int user = 0, b = 0;
        const auto h = signInManager(&user, &b);
        QVERIFY(h);
        killConnection(*t, h->own);
        for (int second = 0; second < 10; ++second)
            h->window->connection().TimPingTimer();
        Fixture f(t->handle());
        unpaidInvoice(f, b, 2, Money::fromKurus(5025), 3);
        h->window->BtnBilgiClick();
        QCOMPARE(h->text("B_OdemeBekleyenFatura"), QStringLiteral("50,25"));
        QCOMPARE(gridRows(h->get<QTableView>("GridYaklasanOdemeler")),
                 QStringList{QStringLiteral("Fatura|Su|50,25|") + day(3)});
        QVERIFY2(h->ui.messages().isEmpty(), qPrintable(h->ui.lastMessage().text));
    }

    // Between two probes, the next action finds the connection gone and reopens it first.
    void nextActionReconnects()
    {
        int user = 0;
        const auto h = signInManager(&user);
        QVERIFY(h);
        killConnection(*t, h->own);
        // Waits ConnectionKeeper::kRecheckAfterMs plus 200 ms, so the next click through the
        // window starts a check of the connection.
        QTest::qWait(ConnectionKeeper::kRecheckAfterMs + 200);
        auto *memo = h->get<QPlainTextEdit>("MemoNot");
        clickThroughWindow(memo->viewport());
        typeText(memo, QStringLiteral("Yeni"));
        QCOMPARE(storedNote(t->handle(), user), QStringLiteral("Yeni"));
        QVERIFY2(h->ui.messages().isEmpty(), qPrintable(h->ui.lastMessage().text));
    }

    // A server that cannot be reached is reported once, not at every probe; the next action
    // tries again and goes through once the server takes connections again.
    void unreachableServerToldOnce()
    {
        // Both passwords are spoiled, so no reconnect can succeed; 35 ticks hold three probes, yet
        // one message is shown.
        int user = 0;
        const auto h = signInManager(&user);
        QVERIFY(h);
        // Neither the identity's password nor the sign-in account's, which would get it a new one, works.
        const DbSettings reachable = h->ctx.config.db;
        h->ctx.config.db.password += QStringLiteral("-artık-değil");
        h->ctx.identity.settings.password += QStringLiteral("-artık-değil");
        killConnection(*t, h->own);
        for (int second = 0; second < 35; ++second)
            h->window->connection().TimPingTimer();
        QCOMPARE(h->ui.messages().size(), 1);
        QCOMPARE(h->ui.lastMessage().caption, QStringLiteral("Bağlantı"));
        QCOMPARE(h->ui.lastMessage().text, QStringLiteral("Veritabanı sunucusuyla bağlantı koptu ve yeniden kurulamadı. "
                                                         "Bir sonraki işleminizde bağlantı yeniden denenecek."));
        // Only the database settings get their working password back; the next action reconnects
        // with them and the note is saved without a second message.
        h->ctx.config.db = reachable;
        auto *memo = h->get<QPlainTextEdit>("MemoNot");
        clickThroughWindow(memo->viewport());
        typeText(memo, QStringLiteral("Geri geldi"));
        QCOMPARE(storedNote(t->handle(), user), QStringLiteral("Geri geldi"));
        QCOMPARE(h->ui.messages().size(), 1);
    }

    // A two-line notice is written to the building row before sign-in; the box starts hidden with
    // the picture shown, and its read-only text is already filled.
    void systemMessageToggles()
    {
        Fixture f(t->handle());
        int user = 0;
        const int b = managedBuilding(f, &user);
        const QString notice = QStringLiteral("Aidatlar ayın 10'una kadar ödenmelidir.\nAsansör bakımda.");
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_DUYURU = :D WHERE T_ID = :B"))
            .bind(QStringLiteral("D"), notice)
            .bind(QStringLiteral("B"), b)
            .exec();
        Harness h(*t);
        QVERIFY2(h.signIn(emailOf(user)), qPrintable(h.ui.lastMessage().text));
        auto *box = h.get<QWidget>("G_Sistemmesaj");
        auto *picture = h.get<QLabel>("I_sistemmesaj");
        auto *close = h.get<QLabel>("Label10");
        auto *text = h.get<QPlainTextEdit>("MemoSistemMesaj");
        QVERIFY(box->isHidden());
        QVERIFY(picture->isVisible());
        QCOMPARE(text->toPlainText(), notice);
        QVERIFY(text->isReadOnly());

        // Clicking the picture shows the box and hides the picture; clicking the close label turns
        // them back.
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(box->isVisible());
        QVERIFY(picture->isHidden());
        QCOMPARE(close->text(), QStringLiteral("X    "));

        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(box->isHidden());
        QVERIFY(picture->isVisible());
    }
};

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
