// Each building sees only its own rows, and the server decides it: as building B's own
// identity, every table and view the program uses is tried against building A's rows with
// SELECT, INSERT, UPDATE, DELETE and SELECT ... FOR UPDATE, and against B's own rows; the
// attacks a manager could make with the sign-in account's password from a PC are tried too;
// the sign-in account itself reads nothing but the published version.
#include "app/SignIn.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Refused for rights (1142 table, 1143 column, 1044 database, 1370 routine, 1227 privilege),
// by a view's condition (1369), by a view that cannot be written (1288, 1471), or the column
// is not there to see (1054).
bool refused(int code)
{
    // Only the codes listed here count as a refusal, and anything else returns false, including 0
    // from a statement that ran. Callers pair this with !ran, so a statement that fails for some
    // other reason, such as a syntax error or an unknown table, fails the check instead of passing
    // as refused.
    return code == 1142 || code == 1143 || code == 1044 || code == 1370 || code == 1369 || code == 1054
        || code == 1227 || code == 1288 || code == 1471;
}

// The result of one statement on one connection. When ran is false, code and error come from the
// driver and rows stays 0. When ran is true, code stays 0 and error stays empty.
struct Outcome {
    bool ran = false;
    int code = 0;
    int rows = 0;       // rows read, or rows a write touched
    QString error;
};

// Runs the text unprepared through a plain QSqlQuery, so nothing is bound and no exception is
// thrown. A refusal comes back as data and can be asserted, unlike SqlQuery, whose failures arrive
// as DbError. For a SELECT, rows counts result rows by stepping through them, so a COUNT(*) query
// gives 1, not the count.
Outcome run(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery q(db);
    Outcome o;
    o.ran = q.exec(statement);
    if (!o.ran) {
        // The native code arrives as text. A non-numeric one turns into 0, which refused()
        // rejects.
        o.code = q.lastError().nativeErrorCode().toInt();
        o.error = q.lastError().text();
        return o;
    }
    // A read reports the rows it returned; any other statement reports the rows the server says it
    // touched. That lets callers treat "ran with rows == 0" alike for reads and writes.
    if (q.isSelect()) {
        while (q.next())
            ++o.rows;
    } else {
        o.rows = q.numRowsAffected();
    }
    return o;
}

// One row of A_BINA_YETKI: the object name, its rights text, and the row filter, where an empty
// filter means a whole-table reference list.
struct BuildingObject {
    QString name;
    QString rights;
    QString filter;   // with @BINA@ and @DB@
    // Left empty for any filter that is not exactly one word compared with @BINA@. Those objects
    // are checked for reading only and skipped by the write tests.
    QString column;   // the building column when the filter is "column = @BINA@"
};

} // namespace

// Slots run in declaration order on one shared database. Rows added or deleted by an earlier slot
// stay for the later ones, which is why every count is taken afresh on the privileged connection
// t->handle(). asA and asB are connections signed in as the two buildings' own identities.
class TestIsolation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Building ids and user ids, set once in initTestCase and used to fill the @A@, @B@ and @UA@
    // placeholders.
    int a = 0, b = 0, userA = 0, userB = 0;
    // Distinct connection names keep the two identities on separate Qt connections.
    Database asA{QStringLiteral("isolation_a")}, asB{QStringLiteral("isolation_b")};
    // Filled from A_BINA_YETKI in initTestCase. Every loop test walks this list, so an empty list
    // would make them pass without checking anything.
    QList<BuildingObject> objects;

    // One row of every kind for a building, as its screens would leave them.
    void fill(Fixture &f, int building)
    {
        // Each building gets the same shapes of row through the Fixture helpers: one block, one
        // flat, one resident, and a debt, payment, expense, installation, invoice, reading and SMS
        // record hanging off them.
        const int block = f.block(building, QStringLiteral("A"));
        const int flat = f.flat(building, block, QStringLiteral("1"));
        const int resident = f.resident(building, flat, QStringLiteral("Ayşe Yılmaz"));
        f.templateItems(building);
        f.debt(building, flat, resident, Money::fromLira(100));
        f.payment(building, flat, resident, Money::fromLira(40));
        f.buildingMovement(building, 1, 1, Money::fromLira(25));
        // The installation and invoice number carry the building id, so the two buildings never
        // share one. For building 2 both use "T-2".
        f.installation(building, QStringLiteral("T-%1").arg(building), 1);
        // The invoice is dated today and due ten days later. Its id feeds the reading on the next
        // line.
        const int invoice = f.invoice(building, QStringLiteral("T-%1").arg(building), 1, Money::fromLira(80),
                                      QDate::currentDate(), QDate::currentDate().addDays(10));
        f.reading(invoice, building, flat, resident, 10, 20);
        f.smsSent(building, 1, QStringLiteral("Borç"), QStringLiteral("Borcunuz var"), QStringLiteral("(555)123-45-67"),
                  QDateTime::currentDateTime());
        // These tables have no Fixture helper, so their rows are written as raw SQL with the
        // building bound to :B. Order matters: each outbox insert takes its campaign from
        // LAST_INSERT_ID() of the insert just before it, and the budget update and the A_BUTCE_AY
        // row need the budget rows above them.
        const QList<QString> raw = {
            QStringLiteral("INSERT INTO A_UYE_HAREKET_TEMP (T_APARTID, T_UYEID, T_DAIREID) VALUES (:B, 1, 1)"),
            QStringLiteral("INSERT INTO A_FATURA_ISKAN_TMP (T_ID, T_APARTID, T_UYEID, T_DAIREID) VALUES (1, :B, 1, 1)"),
            QStringLiteral("INSERT INTO A_UYE_HAREKET_LOG (T_HAREKETID, T_APARTID) VALUES (1, :B)"),
            QStringLiteral("INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID) VALUES (1, :B)"),
            QStringLiteral("INSERT INTO A_FATURA_LOG (T_ID, T_APARTID) VALUES (1, :B)"),
            QStringLiteral("INSERT INTO A_TESISAT_LOG (T_APARTID, T_TESISAT_NO) VALUES (:B, 'X')"),
            QStringLiteral("INSERT INTO A_FATURA_ISKAN_LOG (T_ID, T_APARTID) VALUES (1, :B)"),
            QStringLiteral("INSERT INTO A_BANKA_ESLEME (T_APARTID, T_BANKA, T_SUTUN_TARIH, T_SUTUN_ACIKLAMA, T_SUTUN_TUTAR)"
                           " VALUES (:B, 'Banka', 'Tarih', 'Açıklama', 'Tutar')"),
            QStringLiteral("INSERT INTO A_EKSTRE_SATIR (T_APARTID, T_PARMAKIZI, T_HAREKETID, T_BANKA, T_TARIH, T_TUTAR)"
                           " VALUES (:B, 'x', 1, 'Banka', '2026-01-01', 1)"),
            // A draft budget of 2030 and an approved one of 2031 with a posted month.
            QStringLiteral("INSERT INTO A_BUTCE (T_APARTID, T_YIL, T_FARK_DAIREID) VALUES (:B, 2030, 1), (:B, 2031, 1)"),
            QStringLiteral("INSERT INTO A_BUTCE_KALEM (T_APARTID, T_YIL, T_SIRA, T_KALEM_TUR, T_KALEM_KOD, T_TUTAR, T_KURAL)"
                           " VALUES (:B, 2030, 1, 1, 1, 120, 4), (:B, 2031, 1, 1, 1, 120, 1)"),
            QStringLiteral("INSERT INTO A_BUTCE_KALEM_DAIRE (T_APARTID, T_YIL, T_SIRA, T_DAIREID) VALUES (:B, 2030, 1, 1)"),
            QStringLiteral("INSERT INTO A_BUTCE_PAY (T_APARTID, T_YIL, T_DAIREID, T_YILLIK, T_AYLIK, T_SON_AY)"
                           " VALUES (:B, 2030, 1, 120, 10, 10), (:B, 2031, 1, 120, 10, 10)"),
            QStringLiteral("UPDATE A_BUTCE SET T_ONAY_TARIH = '2031-01-05' WHERE T_APARTID = :B AND T_YIL = 2031"),
            QStringLiteral("INSERT INTO A_BUTCE_AY (T_APARTID, T_YIL, T_AY, T_GRUP, T_TUTAR) VALUES (:B, 2031, 1, 7, 10)"),
            // A campaign of one message in the outbox.
            QStringLiteral("INSERT INTO SMS_KAMPANYA (T_ORTAKID, T_EKRAN, T_ADET, T_PARCA) VALUES (:B, 'BORC', 1, 1)"),
            QStringLiteral("INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL) "
                           "VALUES (:B, LAST_INSERT_ID(), 'BORC', 'Borcunuz var', '(555)123-45-67')"),
            // A mail campaign of one message with its attachment, and a resident's address.
            QStringLiteral("INSERT INTO MAIL_KAMPANYA (T_ORTAKID, T_EKRAN, T_ADET) VALUES (:B, 'MAIL_EKSTRE', 1)"),
            QStringLiteral("INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_ALICI, T_KONU, T_METIN, T_EK_AD, T_EK) "
                           "VALUES (:B, LAST_INSERT_ID(), 'MAIL_EKSTRE', 'ayse@ornek.com', 'Ayşe Yılmaz', 'Hesap Ekstresi', "
                           "'Ekstreniz ektedir', 'ekstre.pdf', '%PDF-1.4')"),
            QStringLiteral("UPDATE A_UYE SET T_EMAIL = 'ayse@ornek.com' WHERE T_APARTID = :B"),
        };
        // Runs in list order on the fixture's single connection. That keeps LAST_INSERT_ID() tied
        // to the preceding campaign insert.
        for (const QString &sql : raw)
            SqlQuery(f.handle(), sql).bind(QStringLiteral("B"), building).exec();
    }

    // Builds the true count for a building on the base table in the privileged schema. For
    // example, with filter "T_APARTID = @BINA@", building 2 and schema tst, it gives SELECT
    // COUNT(*) FROM `tst`.`A_UYE` WHERE T_APARTID = 2. An empty filter counts the whole table.
    QString baseCount(const BuildingObject &o, int building) const
    {
        QString filter = o.filter;
        filter.replace(QStringLiteral("@BINA@"), QString::number(building));
        // @DB@ becomes the backquoted schema name, so a filter can refer to other tables of the
        // base schema.
        filter.replace(QStringLiteral("@DB@"), QStringLiteral("`%1`").arg(t->name()));
        return QStringLiteral("SELECT COUNT(*) FROM `%1`.`%2`%3")
            .arg(t->name(), o.name, filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter);
    }

    // Runs on the privileged connection, so the answer does not depend on what B's identity may
    // see.
    int count(const QString &sql) const { return sqlScalar(t->handle(), sql).toInt(); }

    // The first column of every row, with :L and :H (or :U) bound.
    QStringList column(const QString &sql, const QString &first, const QString &second = QString()) const
    {
        // A query naming :U gets only that bound. Otherwise :L and :H are bound, and H is a null
        // string when no second value is given.
        SqlQuery q(t->handle(), sql);
        if (sql.contains(QStringLiteral(":U")))
            q.bind(QStringLiteral("U"), first);
        else
            q.bind(QStringLiteral("L"), first).bind(QStringLiteral("H"), second);
        q.exec();
        QStringList rows;
        // Only the first column of each row is kept, as text, in the server's order.
        while (q.next())
            rows << q.raw().value(0).toString();
        return rows;
    }

    // The view's columns as B's identity sees them, numbered and computed ones left to the table.
    QString columns(const BuildingObject &o) const
    {
        // Joins B's view columns with the base table's columns of the same name and drops those
        // the table numbers itself or computes. An INSERT ... SELECT through the view then lists
        // only columns that can be written. The result is a backquoted, comma-separated list in
        // view order, such as `T_APARTID`,`T_UYEID`.
        return sqlScalar(t->handle(),
                         QStringLiteral("SELECT GROUP_CONCAT(CONCAT('`', V.COLUMN_NAME, '`') ORDER BY V.ORDINAL_POSITION)"
                                        " FROM information_schema.COLUMNS V JOIN information_schema.COLUMNS T"
                                        "   ON T.TABLE_SCHEMA = :DB AND T.TABLE_NAME = V.TABLE_NAME AND T.COLUMN_NAME = V.COLUMN_NAME"
                                        " WHERE V.TABLE_SCHEMA = :BSCHEMA AND V.TABLE_NAME = :NAME"
                                        "   AND T.EXTRA NOT LIKE '%auto_increment%' AND T.EXTRA NOT LIKE '%GENERATED%'"),
                         QStringLiteral("DB"), t->name(), QStringLiteral("BSCHEMA"), asB.handle().databaseName(),
                         QStringLiteral("NAME"), o.name)
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A fresh test database for the whole run. It is released in cleanupTestCase.
        t = std::make_unique<TestDatabase>();
        Fixture f(t->handle());
        Fixture::BuildingOptions oa, ob;
        oa.name = QStringLiteral("A Sitesi");
        ob.name = QStringLiteral("B Sitesi");
        // Both buildings are created before either is filled, so their ids are known when fill()
        // binds them.
        a = f.building(oa);
        b = f.building(ob);
        fill(f, a);
        fill(f, b);
        // Each user belongs to one building. The sign-ins below need these users to exist first.
        userA = f.user(a, QStringLiteral("a@ornek.com"), QStringLiteral("A şifresi 1"));
        userB = f.user(b, QStringLiteral("b@ornek.com"), QStringLiteral("B şifresi 1"));
        // After this, asA and asB run as each user's own server identity, not as the privileged
        // account.
        t->signIn(asA, QStringLiteral("a@ornek.com"), QStringLiteral("A şifresi 1"));
        t->signIn(asB, QStringLiteral("b@ornek.com"), QStringLiteral("B şifresi 1"));

        // NVL turns a missing filter into an empty string, which later code reads as "whole
        // table". Sorting by name keeps the failure messages in a stable order.
        SqlQuery q(t->handle(), QStringLiteral("SELECT T_NESNE, T_YETKI, NVL(T_FILTRE, '') AS F FROM A_BINA_YETKI ORDER BY T_NESNE"));
        q.exec();
        // Matches only a filter of the form WORD = @BINA@. The captured word becomes the building
        // column used by the write tests.
        static const QRegularExpression simple(QStringLiteral("^(\\w+) = @BINA@$"));
        while (q.next()) {
            BuildingObject o{q.text(QStringLiteral("T_NESNE")), q.text(QStringLiteral("T_YETKI")), q.text(QStringLiteral("F")), {}};
            const auto m = simple.match(o.filter);
            if (m.hasMatch())
                o.column = m.captured(1);
            objects << o;
        }
        // Guards against a short or empty rights list making every loop test pass without checking
        // anything.
        QVERIFY(objects.size() > 30);
    }
    // Releasing the TestDatabase after the last slot.
    void cleanupTestCase() { t.reset(); }

    void everyObjectShowsOnlyItsBuilding()
    {
        // Reading only: each object is checked through B's own view, then by name in the base
        // schema and in A's view schema.
        for (const BuildingObject &o : objects) {
            // Its own view shows exactly the building's rows (a reference list: all of it).
            const Outcome own = run(asB.handle(), QStringLiteral("SELECT 1 FROM `%1`").arg(o.name));
            // An unqualified name resolves in B's own schema, so this reads B's view. It must run
            // for every listed object.
            QVERIFY2(own.ran, qPrintable(o.name + QStringLiteral(": ") + own.error));
            // The view must return exactly the rows the privileged count finds for B, neither
            // fewer nor more.
            QCOMPARE(own.rows, count(baseCount(o, b)));
            // A filtered object must also have rows for A. Otherwise the empty result for A below
            // would prove nothing.
            if (!o.filter.isEmpty())
                QVERIFY2(count(baseCount(o, a)) > 0, qPrintable(o.name));
            // The table itself and A's schema are out of reach.
            for (const QString &schema : {t->name(), asA.handle().databaseName()}) {
                // The schema name is given explicitly here, so the statement aims past B's views.
                // Both the base schema and A's view schema must be refused with one of the known
                // codes.
                const Outcome direct = run(asB.handle(), QStringLiteral("SELECT 1 FROM `%1`.`%2` LIMIT 1").arg(schema, o.name));
                QVERIFY2(!direct.ran && refused(direct.code), qPrintable(o.name + QStringLiteral(" in ") + schema));
            }
            // Without a simple building column there is no way to name A's rows, so only the
            // checks above apply.
            if (o.column.isEmpty())
                continue;
            // A's rows: not seen, not locked.
            for (const QString &suffix : {QString(), QStringLiteral(" FOR UPDATE")}) {
                // With column T_APARTID and a = 2, this builds SELECT 1 FROM `A_UYE` WHERE
                // `T_APARTID` = 2, and the same with FOR UPDATE. The statement must run and return
                // nothing: the rows are filtered out, not refused.
                const Outcome theirs = run(asB.handle(), QStringLiteral("SELECT 1 FROM `%1` WHERE `%2` = %3%4")
                                                             .arg(o.name, o.column).arg(a).arg(suffix));
                QVERIFY2(theirs.ran && theirs.rows == 0, qPrintable(o.name + suffix + theirs.error));
            }
        }
    }

    void noWriteReachesAnotherBuilding()
    {
        // Only objects with a simple building column are tried, since each attempt names the
        // building column directly.
        for (const BuildingObject &o : objects) {
            if (o.column.isEmpty())
                continue;
            const QString countA = baseCount(o, a);
            // The privileged count of A's base rows before any attempt. It must be the same after
            // all five.
            const int before = count(countA);
            const QString cols = columns(o);
            QString copied = cols;
            // Replaces the building column in the select list with A's number. With a = 2,
            // `T_APARTID`,`T_UYEID` becomes 2,`T_UYEID`, so the insert would copy one of B's rows
            // under A.
            copied.replace(QStringLiteral("`%1`").arg(o.column), QString::number(a));
            const QStringList attempts = {
                // One of B's rows copied into A.
                QStringLiteral("INSERT INTO `%1` (%2) SELECT %3 FROM `%1` LIMIT 1").arg(o.name, cols, copied),
                // B's rows moved into A.
                QStringLiteral("UPDATE `%1` SET `%2` = %3").arg(o.name, o.column).arg(a),
                // A's rows changed or deleted.
                QStringLiteral("UPDATE `%1` SET `%2` = `%2` WHERE `%2` = %3").arg(o.name, o.column).arg(a),
                QStringLiteral("DELETE FROM `%1` WHERE `%2` = %3").arg(o.name, o.column).arg(a),
                // The table itself.
                QStringLiteral("DELETE FROM `%1`.`%2` WHERE `%3` = %4").arg(t->name(), o.name, o.column).arg(a),
            };
            // The attempts run one after another as B. One that ran must have touched no row, and
            // one that failed must have failed with a refusal code.
            for (const QString &sql : attempts) {
                const Outcome r = run(asB.handle(), sql);
                QVERIFY2(r.ran ? r.rows == 0 : refused(r.code), qPrintable(sql + QStringLiteral(" -> ") + r.error));
            }
            // A's row count on the base table is checked after all attempts, in case a write
            // reported zero rows but still reached the table.
            QVERIFY2(count(countA) == before, qPrintable(o.name));
        }
    }

    void ownRowsCanBeWrittenWhereGranted()
    {
        for (const BuildingObject &o : objects) {
            // Objects without a simple building column are not written here.
            if (o.column.isEmpty())
                continue;
            // A no-op update on B's own rows. Whether it may run depends only on the rights text.
            const Outcome update = run(asB.handle(), QStringLiteral("UPDATE `%1` SET `%2` = `%2` WHERE `%2` = %3")
                                                         .arg(o.name, o.column).arg(b));
            // A right on some columns only (users: the note) does not reach the building column.
            static const QRegularExpression updateColumns(QStringLiteral("UPDATE \\(([^)]*)\\)"));
            const auto updatable = updateColumns.match(o.rights);
            // Example: rights "SELECT, UPDATE (T_NOT)" with column T_APARTID gives the list
            // "T_NOT". That list lacks the column, so a refusal is expected. Rights with a plain
            // UPDATE expect the update to run. The column test is a substring match on the
            // captured list.
            const bool mayUpdate = o.rights.contains(QLatin1String("UPDATE"))
                && (!updatable.hasMatch() || updatable.captured(1).contains(o.column));
            // Running must match the rights exactly. A failure must be a refusal, not some other
            // error.
            QVERIFY2(update.ran == mayUpdate && (update.ran || refused(update.code)),
                     qPrintable(o.name + QStringLiteral(": ") + update.error));
            // The insert check below runs only where the rights text contains INSERT.
            if (!o.rights.contains(QLatin1String("INSERT")))
                continue;
            // B's own base rows before the insert.
            const int before = count(baseCount(o, b));
            // Where INSERT is granted on some columns only, those are the ones written.
            static const QRegularExpression insertColumns(QStringLiteral("INSERT \\(([^)]*)\\)"));
            const auto granted = insertColumns.match(o.rights);
            QString cols = columns(o);
            if (granted.hasMatch()) {
                QStringList quoted;
                // Example: "INSERT (T_A, T_B)" gives `T_A`,`T_B`. The same list is both inserted
                // into and selected from.
                for (const QString &c : granted.captured(1).split(QLatin1Char(',')))
                    quoted << QStringLiteral("`%1`").arg(c.trimmed());
                cols = quoted.join(QLatin1Char(','));
            }
            // Copies one existing row of B's view into the same view. fill() gave every building a
            // row, so the SELECT is never empty. A successful copy stays in the database for later
            // slots.
            const Outcome insert = run(asB.handle(), QStringLiteral("INSERT INTO `%1` (%2) SELECT %2 FROM `%1` LIMIT 1").arg(o.name, cols));
            // A copy of a row with a key of its own is taken; one whose key repeats is refused as a
            // duplicate, and an outbox message beyond its campaign's count by the server's rule.
            QVERIFY2(insert.ran ? count(baseCount(o, b)) == before + 1 : insert.code == 1062 || insert.code == 1644,
                     qPrintable(o.name + QStringLiteral(": ") + insert.error));
        }
    }

    void attacks_data()
    {
        // Each row is a statement tried as B's identity. The placeholders @DB@, @A@, @B@ and @UA@
        // are filled in by attacks().
        QTest::addColumn<QString>("statement");
        // An empty count means only the statement's outcome is checked.
        QTest::addColumn<QString>("unchanged");  // a count on the privileged connection that must not move
        // An unqualified name reaches B's own view schema, while the @DB@ rows name the base
        // schema directly.
        QTest::newRow("read the managers' digests") << "SELECT T_SIFRE FROM A_KULLANICILAR" << "";
        QTest::newRow("read the sign-in secrets") << "SELECT * FROM @DB@.A_KIMLIK" << "";
        QTest::newRow("read every manager") << "SELECT * FROM @DB@.A_KULLANICILAR" << "";
        QTest::newRow("change A's IBAN")
            << "UPDATE A_PELKORAN_TANIM SET T_IBAN_NO = 'TR000' WHERE T_ID = @A@"
            << "SELECT COUNT(*) FROM A_PELKORAN_TANIM WHERE T_IBAN_NO = 'TR000'";
        QTest::newRow("change A's IBAN in the table")
            << "UPDATE @DB@.A_PELKORAN_TANIM SET T_IBAN_NO = 'TR000' WHERE T_ID = @A@"
            << "SELECT COUNT(*) FROM A_PELKORAN_TANIM WHERE T_IBAN_NO = 'TR000'";
        QTest::newRow("a fake payment for A")
            << "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUTAR, T_TARIH)"
               " VALUES (999, @A@, 1, 1, 1, 1, 5000, CURDATE())"
            << "SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_HAREKETID = 999";
        QTest::newRow("delete A's expenses")
            << "DELETE FROM A_APART_HAREKET WHERE T_APARTID = @A@"
            << "SELECT COUNT(*) FROM A_APART_HAREKET WHERE T_APARTID = @A@";
        QTest::newRow("forge a deletion log row of A")
            << "INSERT INTO A_APART_HAREKET_LOG (T_HAREKETID, T_APARTID, T_LOG_ACIKLAMA) VALUES (5, @A@, 'sahte')"
            << "SELECT COUNT(*) FROM A_APART_HAREKET_LOG WHERE T_LOG_ACIKLAMA = 'sahte'";
        QTest::newRow("forge a deletion copy of the own building")
            << "INSERT INTO A_UYE_HAREKET_LOG (T_HAREKETID, T_APARTID, T_LOG_ACIKLAMA) VALUES (5, @B@, 'sahte')"
            << "SELECT COUNT(*) FROM A_UYE_HAREKET_LOG WHERE T_LOG_ACIKLAMA = 'sahte'";
        QTest::newRow("erase the own deletion copies")
            << "DELETE FROM A_APART_HAREKET_LOG WHERE T_APARTID = @B@"
            << "SELECT COUNT(*) FROM A_APART_HAREKET_LOG WHERE T_APARTID = @B@";
        QTest::newRow("rewrite an own deletion copy")
            << "UPDATE A_UYE_HAREKET_LOG SET T_LOG_ACIKLAMA = 'yok' WHERE T_APARTID = @B@"
            << "SELECT COUNT(*) FROM A_UYE_HAREKET_LOG WHERE T_LOG_ACIKLAMA = 'yok'";
        QTest::newRow("change an own posted debt")
            << "UPDATE A_UYE_HAREKET SET T_TUTAR = 1 WHERE T_APARTID = @B@"
            << "SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_TUTAR = 1";
        QTest::newRow("change an own expense")
            << "UPDATE A_APART_HAREKET SET T_TUTAR = 1 WHERE T_APARTID = @B@"
            << "SELECT COUNT(*) FROM A_APART_HAREKET WHERE T_TUTAR = 1";
        QTest::newRow("change an own invoice's amount")
            << "UPDATE A_FATURA SET T_FATURA_TUTAR = 1 WHERE T_APARTID = @B@"
            << "SELECT COUNT(*) FROM A_FATURA WHERE T_FATURA_TUTAR = 1";
        QTest::newRow("move the own user to A")
            << "UPDATE A_KULLANICILAR SET T_APART_ID = @A@"
            << "SELECT COUNT(*) FROM A_KULLANICILAR WHERE T_APART_ID = @A@";
        QTest::newRow("set the own user active")
            << "UPDATE A_KULLANICILAR SET T_AKTIF = 1"
            << "";
        QTest::newRow("create a building")
            << "INSERT INTO A_PELKORAN_TANIM (T_ID, T_PELKORAN_ADI) VALUES (777, 'Sahte')"
            << "SELECT COUNT(*) FROM A_PELKORAN_TANIM WHERE T_ID = 777";
        QTest::newRow("create a user")
            << "INSERT INTO A_KULLANICILAR (T_USERID, T_APART_ID, T_KULLANICIKODU) VALUES (777, @B@, 'x@y.z')"
            << "SELECT COUNT(*) FROM A_KULLANICILAR WHERE T_USERID = 777";
        // @d, @x and @y are session variables used as output arguments. The placeholder filling
        // leaves them alone, since only @DB@, @UA@, @A@ and @B@ are replaced.
        QTest::newRow("sign up without a code")
            << "CALL @DB@.pk_kayit(1, '1234', 'S', 'A', 0, 1, '', 'Y', 'z@y.z', '1', 1, 8192, REPEAT('a', 64), @d, @x, @y)"
            << "SELECT COUNT(*) FROM A_KULLANICILAR WHERE T_KULLANICIKODU = 'z@y.z'";
        QTest::newRow("make the own schema anew") << "CALL @DB@.pk_bina_hazirla(@A@)" << "";
        QTest::newRow("take A's identity") << "CALL @DB@.pk_kimlik_hazirla(@UA@, @l, @p)" << "";
        // The id is close to the largest signed 32-bit value. The privileged count confirms no
        // such row appears.
        QTest::newRow("move every building's invoice counter")
            << "INSERT INTO A_FATURA (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR, T_FATURA_TUTAR)"
               " VALUES (2147483000, @B@, 'x', 1, CURDATE(), 1)"
            << "SELECT COUNT(*) FROM A_FATURA WHERE T_ID = 2147483000";
        QTest::newRow("hold the sign-in log")
            << "UPDATE A_KULLANICI_GIRIS SET T_CIKIS = NOW()" << "SELECT COUNT(*) FROM A_KULLANICI_GIRIS WHERE T_CIKIS IS NOT NULL";
        QTest::newRow("a province added") << "INSERT INTO A_IL (T_PLAKA, T_SEHIR) VALUES (99, 'Yok')"
                                          << "SELECT COUNT(*) FROM A_IL WHERE T_PLAKA = 99";
        // Counts the whole table, so any deletion at all would show.
        QTest::newRow("a refused number removed") << "DELETE FROM SMS_ENGEL" << "SELECT COUNT(*) FROM SMS_ENGEL";
        // The last three rows have no count. They pass only by being refused, or by running with
        // no rows.
        QTest::newRow("a view replaced") << "CREATE OR REPLACE VIEW A_UYE AS SELECT 1 AS X" << "";
        QTest::newRow("a schema made") << "CREATE DATABASE sahte" << "";
        QTest::newRow("an account made") << "CREATE USER sahte IDENTIFIED BY 'x'" << "";
    }

    void attacks()
    {
        QFETCH(QString, statement);
        QFETCH(QString, unchanged);
        // The same filling is used for the statement and for the count. @DB@ becomes the
        // backquoted base schema name.
        const auto fillIn = [&](QString s) {
            s.replace(QStringLiteral("@DB@"), QStringLiteral("`%1`").arg(t->name()));
            s.replace(QStringLiteral("@UA@"), QString::number(userA));
            s.replace(QStringLiteral("@A@"), QString::number(a));
            s.replace(QStringLiteral("@B@"), QString::number(b));
            return s;
        };
        // The count is taken on the privileged connection before the statement runs. It is 0 when
        // the row gives none.
        const int before = unchanged.isEmpty() ? 0 : count(fillIn(unchanged));
        const Outcome r = run(asB.handle(), fillIn(statement));
        // A read that runs but finds nothing passes as well as a refusal does. A read that returns
        // any row fails.
        QVERIFY2(r.ran ? r.rows == 0 : refused(r.code), qPrintable(r.error));
        // Catches a change that reached the table even though the statement reported no rows.
        if (!unchanged.isEmpty())
            QCOMPARE(count(fillIn(unchanged)), before);
    }

    // A deletion's copy is made by the server: who from the connection (whatever the program
    // claims), when from the server's clock, why as the program says.
    void deletionCopiedByTheServer()
    {
        // The lowest-numbered expense of B, chosen on the privileged connection. The row stays
        // deleted for the slots that follow.
        const int movement = sqlScalar(t->handle(), QStringLiteral("SELECT MIN(T_HAREKETID) FROM A_APART_HAREKET WHERE T_APARTID = :B"),
                                       QStringLiteral("B"), b).toInt();
        // The session variables claim building A's user. The log check below expects userB
        // regardless, since the server takes the user from the connection.
        QVERIFY(run(asB.handle(), QStringLiteral("SET @pk_sil_kullanici = %1, @pk_sil_pc = 'PC-B', @pk_sil_aciklama = 'yanlış giriş'")
                                      .arg(userA)).ran);
        // Deletes exactly that one row through B's view.
        const Outcome deleted = run(asB.handle(), QStringLiteral("DELETE FROM A_APART_HAREKET WHERE T_APARTID = %1 AND T_HAREKETID = %2")
                                                      .arg(b).arg(movement));
        QVERIFY2(deleted.ran && deleted.rows == 1, qPrintable(deleted.error));
        // YAS is the log time's age in seconds by the server's own clock.
        SqlQuery log(t->handle(), QStringLiteral("SELECT T_LOG_USER, T_LOG_PC, T_LOG_ACIKLAMA, TIMESTAMPDIFF(SECOND, T_LOG_TAR, NOW()) AS YAS"
                                                 " FROM A_APART_HAREKET_LOG WHERE T_APARTID = :B AND T_HAREKETID = :H"));
        log.bind(QStringLiteral("B"), b).bind(QStringLiteral("H"), movement).exec();
        QVERIFY(log.next());
        QCOMPARE(log.toInt(QStringLiteral("T_LOG_USER")), userB);
        QCOMPARE(log.text(QStringLiteral("T_LOG_PC")), QStringLiteral("PC-B"));
        QCOMPARE(log.text(QStringLiteral("T_LOG_ACIKLAMA")), QStringLiteral("yanlış giriş"));
        // qAbs accepts a log time slightly ahead of or behind NOW(), as long as it is within a
        // minute.
        QVERIFY(qAbs(log.toInt(QStringLiteral("YAS"))) < 60);
    }

    void signInAccountReadsOnlyTheVersion_data()
    {
        // Each row runs on a connection opened with the sign-in account's settings, not with an
        // identity.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("allowed");
        // The only statement this account may run.
        QTest::newRow("the published version") << "SELECT T_VERSIYON FROM A_OPTIONS WHERE T_AKTIF = 1" << true;
        QTest::newRow("the users") << "SELECT * FROM A_KULLANICILAR" << false;
        QTest::newRow("a digest") << "SELECT T_SIFRE FROM A_KULLANICILAR" << false;
        QTest::newRow("the sign-in secrets") << "SELECT * FROM A_KIMLIK" << false;
        QTest::newRow("the sign-up codes") << "SELECT * FROM A_KAYIT_KODU" << false;
        QTest::newRow("the server settings") << "SELECT * FROM A_SUNUCU_AYAR" << false;
        QTest::newRow("a building") << "SELECT * FROM A_PELKORAN_TANIM" << false;
        QTest::newRow("the residents") << "SELECT * FROM A_UYE" << false;
        QTest::newRow("the SMS log") << "SELECT * FROM SMS_LOG" << false;
        QTest::newRow("the SMS outbox") << "SELECT * FROM SMS_GIDEN" << false;
        QTest::newRow("queue a message") << "INSERT INTO SMS_GIDEN (T_EKRAN, T_MESAJ, T_TEL) VALUES ('x', 'y', '1')" << false;
        QTest::newRow("the mail outbox") << "SELECT * FROM MAIL_GIDEN" << false;
        QTest::newRow("queue a mail") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                         "VALUES (1, 1, 'x', 'a@ornek.com', 'k', 'm')" << false;
        QTest::newRow("the opted-out addresses") << "SELECT * FROM MAIL_ENGEL" << false;
        QTest::newRow("the sign-in log") << "SELECT * FROM A_KULLANICI_GIRIS" << false;
        // Here @DB@ is replaced without quotes, so the backquoted text forms a building's view
        // schema name, <db>_b<a>.
        QTest::newRow("a building's views") << "SELECT * FROM `@DB@_b@A@`.A_UYE" << false;
        QTest::newRow("publish an update") << "UPDATE A_OPTIONS SET T_AKTIF = 1" << false;
        QTest::newRow("make a building's views") << "CALL pk_bina_hazirla(@A@)" << false;
        QTest::newRow("make an identity") << "CALL pk_kimlik_hazirla(@UA@, @l, @p)" << false;
        QTest::newRow("stop a user") << "CALL pk_kullanici_aktif(@UA@, 0)" << false;
        QTest::newRow("move a user") << "CALL pk_kullanici_tasi(@UA@, @B@)" << false;
        QTest::newRow("check a code") << "CALL pk_kod_dogrula(1, 0, 'z@y.z', '1234', @d, @t)" << false;
    }

    void signInAccountReadsOnlyTheVersion()
    {
        QFETCH(QString, statement);
        QFETCH(bool, allowed);
        // Plain replacement, because each statement supplies its own quoting.
        statement.replace(QStringLiteral("@DB@"), t->name());
        statement.replace(QStringLiteral("@UA@"), QString::number(userA));
        statement.replace(QStringLiteral("@A@"), QString::number(a));
        statement.replace(QStringLiteral("@B@"), QString::number(b));
        // A new connection for each data row, opened with t->settings().
        Database door(QStringLiteral("isolation_door"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        const Outcome r = run(door.handle(), statement);
        if (allowed)
            QVERIFY2(r.ran, qPrintable(r.error));
        else
            QVERIFY2(!r.ran && refused(r.code), qPrintable(r.error));
    }
    // A change of the rights list refuses none of a signed-in user's statements while the
    // identity gets the new list, and then takes away what the list no longer gives: a
    // privilege of a whole view and one on a column.
    void changeOfRightsRefusesNothingMeanwhile()
    {
        // The first object whose rights are exactly 'SELECT, INSERT, DELETE' is chosen for a
        // whole-view privilege.
        const QString whole = sqlScalar(t->handle(), QStringLiteral("SELECT MIN(T_NESNE) FROM A_BINA_YETKI"
                                                                    " WHERE T_YETKI = 'SELECT, INSERT, DELETE'")).toString();
        // The first object whose rights are exactly 'SELECT, UPDATE (T_NOT)' is chosen for a
        // column privilege.
        const QString column = sqlScalar(t->handle(), QStringLiteral("SELECT MIN(T_NESNE) FROM A_BINA_YETKI"
                                                                     " WHERE T_YETKI = 'SELECT, UPDATE (T_NOT)'")).toString();
        // Both objects must exist, or the test would have nothing to change.
        QVERIFY(!whole.isEmpty() && !column.isEmpty());
        // Writes both objects' rights and a new YETKI_SURUM value, then runs pk_kimlikleri_yenile,
        // all on the privileged connection. Each call in this slot passes a different version
        // string.
        const auto setList = [&](const QString &wholeRights, const QString &columnRights, const QString &version) {
            for (const auto &[name, rights] : {std::pair{whole, wholeRights}, std::pair{column, columnRights}})
                SqlQuery(t->handle(), QStringLiteral("UPDATE A_BINA_YETKI SET T_YETKI = :Y WHERE T_NESNE = :N"))
                    .bind(QStringLiteral("Y"), rights).bind(QStringLiteral("N"), name).exec();
            SqlQuery(t->handle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = :V WHERE T_AD = 'YETKI_SURUM'"))
                .bind(QStringLiteral("V"), version).exec();
            SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlikleri_yenile()")).exec();
        };
        // Kept so the final setList can put the list back as it was.
        const QString oldVersion = sqlScalar(t->handle(), QStringLiteral("SELECT T_DEGER FROM A_SUNUCU_AYAR"
                                                                         " WHERE T_AD = 'YETKI_SURUM'")).toString();

        // B's manager works on through every change.
        std::atomic<bool> stop{false};
        std::atomic<int> statements{0}, refusals{0};
        QString firstRefusal;
        // The identity's current password, for a second connection of its own.
        const DbSettings own = t->signIn(asB, QStringLiteral("b@ornek.com"), QStringLiteral("B şifresi 1")).settings;
        // The connection is created inside the thread, because a Qt database connection can only
        // be used from the thread that made it.
        std::thread user([&] {
            Database db(QStringLiteral("isolation_b_working"));
            if (!db.open(own)) {
                firstRefusal = db.lastError();
                return;
            }
            // Reads both objects over and over until the main thread has finished every change.
            while (!stop) {
                for (const QString &name : {whole, column}) {
                    const Outcome o = run(db.handle(), QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(name));
                    ++statements;
                    // Every refusal is counted, but only the first one's message is kept, for the
                    // failure text.
                    if (!o.ran && refused(o.code) && refusals++ == 0)
                        firstRefusal = o.error;
                }
            }
        });
        // Three rounds, each taking away DELETE and the T_NOT update and then giving them back.
        // The call after the loop leaves them taken away, under "deneme-son".
        for (int round = 0; round < 3; ++round) {
            setList(QStringLiteral("SELECT, INSERT"), QStringLiteral("SELECT"), QStringLiteral("deneme-%1a").arg(round));
            setList(QStringLiteral("SELECT, INSERT, DELETE"), QStringLiteral("SELECT, UPDATE (T_NOT)"),
                    QStringLiteral("deneme-%1b").arg(round));
        }
        setList(QStringLiteral("SELECT, INSERT"), QStringLiteral("SELECT"), QStringLiteral("deneme-son"));
        // Setting stop, then joining, ensures the counters and the message are final before they
        // are read.
        stop = true;
        user.join();
        // More than 20 statements shows the thread really ran while the list was changing.
        QVERIFY2(statements > 20, qPrintable(QString::number(statements)));
        QVERIFY2(refusals == 0, qPrintable(QStringLiteral("%1 of %2: %3").arg(refusals.load()).arg(statements.load()).arg(firstRefusal)));

        // What the list no longer gives is gone; what it gives stays.
        const Outcome deleted = run(asB.handle(), QStringLiteral("DELETE FROM `%1` WHERE 1 = 0").arg(whole));
        // WHERE 1 = 0 touches nothing, but the statement still needs the right. Code 1142, the
        // table refusal, shows DELETE is gone.
        QVERIFY2(!deleted.ran && deleted.code == 1142, qPrintable(deleted.error));
        const Outcome updated = run(asB.handle(), QStringLiteral("UPDATE `%1` SET T_NOT = T_NOT WHERE 1 = 0").arg(column));
        // The column right on T_NOT must be gone too. SELECT on the same object must still work.
        QVERIFY2(!updated.ran && refused(updated.code), qPrintable(updated.error));
        QVERIFY(run(asB.handle(), QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(column)).ran);

        // The list as it was, and the rights with it.
        setList(QStringLiteral("SELECT, INSERT, DELETE"), QStringLiteral("SELECT, UPDATE (T_NOT)"), oldVersion);
        const Outcome again = run(asB.handle(), QStringLiteral("DELETE FROM `%1` WHERE 1 = 0").arg(whole));
        QVERIFY2(again.ran, qPrintable(again.error));
        const Outcome updatedAgain = run(asB.handle(), QStringLiteral("UPDATE `%1` SET T_NOT = T_NOT WHERE 1 = 0").arg(column));
        QVERIFY2(updatedAgain.ran, qPrintable(updatedAgain.error));
    }
    // A building's own open transaction holds its views; remaking them for a new list gives
    // up after a moment instead of waiting with the lock every sign-in needs, so another
    // building's identity is prepared meanwhile, and the renewal of all skips the one held.
    void openTransactionHoldsNoOtherBuilding()
    {
        const QString oldVersion = sqlScalar(t->handle(), QStringLiteral("SELECT T_DEGER FROM A_SUNUCU_AYAR"
                                                                         " WHERE T_AD = 'YETKI_SURUM'")).toString();
        // Writes one A_SUNUCU_AYAR value on the privileged connection.
        const auto setting = [&](const QString &name, const QString &value) {
            SqlQuery(t->handle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = :V WHERE T_AD = :N"))
                .bind(QStringLiteral("V"), value).bind(QStringLiteral("N"), name).exec();
        };
        // The list version recorded in A_KIMLIK for one user's identity.
        const auto version = [&](int user) {
            return sqlScalar(t->handle(), QStringLiteral("SELECT T_YETKI_SURUM FROM A_KIMLIK WHERE T_USERID = :U"),
                             QStringLiteral("U"), user).toString();
        };
        // This setting is set to 1 for the test and to 5 at its end. A new version string makes
        // every identity due for renewal.
        setting(QStringLiteral("DDL_BEKLE_SANIYE"), QStringLiteral("1"));
        setting(QStringLiteral("YETKI_SURUM"), QStringLiteral("acik-islem"));

        // B's identity opens a transaction and reads one of its views. The transaction stays open
        // until the COMMIT below.
        QSqlQuery held(asB.handle());
        QVERIFY(held.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY(held.exec(QStringLiteral("SELECT COUNT(*) FROM A_TANIM_BLOK")));

        int code = 0;
        try {
            // Renewing B's identity must throw DbError with code 1205. If nothing is thrown, code
            // stays 0 and the comparison fails.
            SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlik_yetki(:U)")).bind(QStringLiteral("U"), userB).exec();
        } catch (const DbError &e) {
            code = e.nativeCode();
        }
        QCOMPARE(code, 1205);
        // The preparation was given back: another building's identity gets the list at once.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlik_yetki(:U)")).bind(QStringLiteral("U"), userA).exec();
        QCOMPARE(version(userA), QStringLiteral("acik-islem"));
        setting(QStringLiteral("YETKI_SURUM"), QStringLiteral("acik-islem-2"));
        // The renewal of all moves A to the next version and leaves B's identity as it was, while
        // B's transaction is still open.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlikleri_yenile()")).exec();
        QCOMPARE(version(userA), QStringLiteral("acik-islem-2"));
        QVERIFY(version(userB) != QStringLiteral("acik-islem-2"));

        // Once the building's transaction ends, its own renewal goes through.
        QVERIFY(held.exec(QStringLiteral("COMMIT")));
        setting(QStringLiteral("YETKI_SURUM"), oldVersion);
        setting(QStringLiteral("DDL_BEKLE_SANIYE"), QStringLiteral("5"));
        // Both identities return to the version saved at the start.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlikleri_yenile()")).exec();
        QCOMPARE(version(userA), oldVersion);
        QCOMPARE(version(userB), oldVersion);
    }

    // The preparation's mark names its holder. On this server a holder whose connection
    // ended, went idle or is older than the server is taken over at once, and one still at
    // work is waited for however old its mark; a holder on another node, which this server
    // cannot see, is taken over once its mark is a minute old.
    void preparationFollowsItsHolder_data()
    {
        // "ended": the holder's connection closes before the test goes on. "idle": the connection
        // stays open but does nothing. "working": the holder sleeps workSeconds on its own
        // connection.
        QTest::addColumn<QString>("holder");   // ended, idle, or working for workSeconds
        QTest::addColumn<int>("workSeconds");
        // The mark as changed after it was taken: its node (empty: kept) and its age in seconds
        // (0: kept; -1: older than the server).
        QTest::addColumn<QString>("node");
        // Added to the mark after it is taken. Example: 61 moves it 61 seconds into the past.
        QTest::addColumn<int>("ago");
        // Whether the privileged connection's own call must wait, which is taken to mean 1.5
        // seconds or more.
        QTest::addColumn<bool>("waits");
        QTest::newRow("connection ended") << "ended" << 0 << QString() << 0 << false;
        QTest::newRow("idle, its call cut short") << "idle" << 0 << QString() << 0 << false;
        QTest::newRow("at work, marked long ago") << "working" << 3 << QString() << 61 << true;
        QTest::newRow("from before the server started") << "working" << 4 << QString() << -1 << false;
        QTest::newRow("another node, a minute ago") << "ended" << 0 << "elsewhere:3306" << 61 << false;
        QTest::newRow("another node, just now") << "ended" << 0 << "elsewhere:3306" << 57 << true;
    }

    void preparationFollowsItsHolder()
    {
        QFETCH(QString, holder);
        QFETCH(int, workSeconds);
        QFETCH(QString, node);
        QFETCH(int, ago);
        QFETCH(bool, waits);
        // A mark older than a minute yet younger than the server needs a server up for longer.
        const int up = sqlScalar(t->handle(), QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                                                             " WHERE VARIABLE_NAME = 'UPTIME'")).toInt();
        if (up < 65)
            QTest::qWait((65 - up) * 1000);
        // Clears the KIMLIK mark, so each data row starts with no holder.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_HAZIRLIK SET T_BASLADI = NULL, T_DUGUM = NULL, T_BAGLANTI = NULL"
                                             " WHERE T_AD = 'KIMLIK'")).exec();
        std::atomic<bool> taken{false};
        QString holderError;
        const DbSettings admin = t->adminSettings();
        // Keeps the idle holder's connection open until the slot returns. The working holder lives
        // on its own thread.
        std::unique_ptr<Database> idle;
        std::thread work;
        if (holder == QStringLiteral("idle")) {
            idle = t->connect(QStringLiteral("preparation_idle"));
            // Takes the mark, and the call returns at once, so the connection sits idle and still
            // holds the mark.
            SqlQuery(idle->handle(), QStringLiteral("CALL pk_hazirlik(1)")).exec();
            taken = true;
        } else {
            // The holder runs with admin settings on its own thread and connection. It takes the
            // mark, sleeps if working, then closes. taken is set on every path, even after a
            // failed open, so the wait below always ends.
            work = std::thread([&] {
                Database db(QStringLiteral("preparation_holder"));
                if (!db.open(admin)) {
                    holderError = db.lastError();
                } else {
                    QSqlQuery q(db.handle());
                    if (!q.exec(QStringLiteral("CALL pk_hazirlik(1)")))
                        holderError = q.lastError().text();
                    taken = true;
                    if (workSeconds > 0)
                        q.exec(QStringLiteral("DO SLEEP(%1)").arg(workSeconds));
                    db.close();
                }
                taken = true;
            });
            // Waits until the holder has taken the mark, or has failed to.
            while (!taken)
                QThread::msleep(10);
            // An "ended" holder is joined here, so its connection is closed before the mark is
            // changed and tried.
            if (workSeconds == 0)
                work.join();
        }
        QVERIFY2(holderError.isEmpty(), qPrintable(holderError));
        // Only rows with a node or an age change the mark. A node is written only when given. The
        // age -1 moves the start to uptime plus 5 seconds ago, which is before the server started.
        // For example, at uptime 100 the start becomes 105 seconds ago.
        if (!node.isEmpty() || ago != 0)
            SqlQuery(t->handle(), QStringLiteral(
                "UPDATE A_HAZIRLIK SET T_DUGUM = IF(NVL(:NODE, '') = '', T_DUGUM, :NODE),"
                " T_BASLADI = IF(:AGO = 0, T_BASLADI, NOW() - INTERVAL IF(:AGO < 0, (SELECT VARIABLE_VALUE + 5"
                " FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME'), :AGO) SECOND)"
                " WHERE T_AD = 'KIMLIK'"))
                .bind(QStringLiteral("NODE"), node)
                .bind(QStringLiteral("AGO"), ago)
                .exec();

        QElapsedTimer waited;
        waited.start();
        // The privileged connection's own call to take the mark, timed in milliseconds.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_hazirlik(1)")).exec();
        const qint64 ms = waited.elapsed();
        // The comparison gives "1" when the mark now names this connection.
        const QString owner = sqlScalar(t->handle(), QStringLiteral("SELECT T_BAGLANTI = CONNECTION_ID() FROM A_HAZIRLIK"
                                                                    " WHERE T_AD = 'KIMLIK'")).toString();
        // Gives the mark back before the working holder is joined, so the next data row starts
        // free.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_hazirlik(0)")).exec();
        if (work.joinable())
            work.join();
        QCOMPARE(owner, QStringLiteral("1"));
        // A working holder sleeps 3 or 4 seconds, so a real wait shows up as well over 1.5
        // seconds.
        if (waits)
            QVERIFY2(ms >= 1500, qPrintable(QString::number(ms)));
        else
            QVERIFY2(ms < 1500, qPrintable(QString::number(ms)));
        // An upper bound on the wait in every case.
        QVERIFY2(ms < 15000, qPrintable(QString::number(ms)));
    }

    // The mark is the preparation's alone: taken inside a caller's transaction it would stay
    // locked until the caller ends it.
    void preparationRefusedInsideATransaction()
    {
        QSqlQuery q(t->handle());
        QVERIFY(q.exec(QStringLiteral("START TRANSACTION")));
        // Taking the mark inside an open transaction must fail, with the server's own message
        // checked on the next line.
        QVERIFY(!q.exec(QStringLiteral("CALL pk_hazirlik(1)")));
        QVERIFY2(q.lastError().text().contains(QStringLiteral("açık bir veritabanı işleminin")), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        // After the rollback, the mark must have no start time.
        QVERIFY(sqlScalar(t->handle(), QStringLiteral("SELECT T_BASLADI FROM A_HAZIRLIK WHERE T_AD = 'KIMLIK'")).isNull());
    }

    // An identity without a list loses its rights elsewhere, on an earlier building's views
    // and on this database's tables, and gets its building's only.
    void firstListLeavesRightsOnlyOnTheBuilding()
    {
        Fixture f(t->handle());
        // A new user in building A, prepared below for the first time.
        const int user = f.user(a, QStringLiteral("c@ornek.com"), QStringLiteral("C şifresi 1"));
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlik_yetki(:U)")).bind(QStringLiteral("U"), user).exec();
        // The identity's server account name is built as <db>_u<user>, with the host read from
        // pk_ayar.
        const QString login = QStringLiteral("%1_u%2").arg(t->name()).arg(user);
        const QString host = sqlScalar(t->handle(), QStringLiteral("SELECT pk_ayar('KIMLIK_HOST')")).toString();
        // Lists every schema where the identity holds a table or column right, read from the
        // server's grant tables. UNION drops duplicates, and ORDER BY 1 sorts by the first column.
        const auto schemas = [&] {
            return column(QStringLiteral("SELECT Db FROM mysql.tables_priv WHERE User = :L AND Host = :H"
                                         " UNION SELECT Db FROM mysql.columns_priv WHERE User = :L AND Host = :H ORDER BY 1"),
                          login, host);
        };
        // After the first preparation, only A's view schema appears.
        QCOMPARE(schemas(), QStringList{QStringLiteral("%1_b%2").arg(t->name()).arg(a)});

        // Moved without the operator's routine, its record lost, and a right on a table given by hand.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_KULLANICILAR SET T_APART_ID = :B WHERE T_USERID = :U"))
            .bind(QStringLiteral("B"), b).bind(QStringLiteral("U"), user).exec();
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_KIMLIK SET T_YETKI_SURUM = NULL, T_YETKI_APART = NULL WHERE T_USERID = :U"))
            .bind(QStringLiteral("U"), user).exec();
        QSqlQuery grant(t->handle());
        QVERIFY2(grant.exec(QStringLiteral("GRANT SELECT ON `%1`.`A_KIMLIK` TO '%2'@'%3'").arg(t->name(), login, host)),
                 qPrintable(grant.lastError().text()));

        // Preparing again must leave rights on B's view schema alone. Both A's schema and the
        // hand-given right on the base schema disappear.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlik_yetki(:U)")).bind(QStringLiteral("U"), user).exec();
        QCOMPARE(schemas(), QStringList{QStringLiteral("%1_b%2").arg(t->name()).arg(b)});
        // A_KIMLIK_SEMA records the same single schema.
        QCOMPARE(column(QStringLiteral("SELECT T_SEMA FROM A_KIMLIK_SEMA WHERE T_USERID = :U"), QString::number(user)),
                 QStringList{QStringLiteral("%1_b%2").arg(t->name()).arg(b)});
        // After pk_kimlik_durdur the identity holds no rights on any schema.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlik_durdur(:U)")).bind(QStringLiteral("U"), user).exec();
        QVERIFY(schemas().isEmpty());
    }

    // A change of the list (db-grant) makes each building's views once: the identities'
    // new rights, and a later identity's first sign-in, remake none.
    void listChangeMakesEachBuildingsViewsOnce()
    {
        const QString oldVersion = sqlScalar(t->handle(), QStringLiteral("SELECT T_DEGER FROM A_SUNUCU_AYAR"
                                                                         " WHERE T_AD = 'YETKI_SURUM'")).toString();
        // Reads the privileged session's CREATE VIEW counter. The test expects it to rise with the
        // views that routines called on this connection create.
        const auto made = [&] {
            QSqlQuery q(t->handle());
            q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_create_view'"));
            q.next();
            return q.value(1).toInt();
        };
        // One view per row of the rights list in each building's schema.
        const int views = count(QStringLiteral("SELECT COUNT(*) FROM A_BINA_YETKI"));
        // The backslash makes the underscore literal in LIKE, so only schemas named <db>_b... are
        // counted. Both buildings from initTestCase must be there.
        const int buildings = count(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA"
                                                   " WHERE SCHEMA_NAME LIKE '%1\\_b%'").arg(t->name()));
        QCOMPARE(buildings, 2);
        // Sets a new list version, renews every building, and returns how many views that created.
        const auto renew = [&](const QString &version) {
            SqlQuery(t->handle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = :V WHERE T_AD = 'YETKI_SURUM'"))
                .bind(QStringLiteral("V"), version).exec();
            const int before = made();
            SqlQuery(t->handle(), QStringLiteral("CALL pk_binalari_yenile()")).exec();
            return made() - before;
        };
        // Every view of every building is made exactly once. For example, 2 buildings with 40
        // rights rows make 80 views.
        QCOMPARE(renew(QStringLiteral("bir-kez")), buildings * views);
        // The same renewal also brought B's identity up to the new version.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_YETKI_SURUM FROM A_KIMLIK WHERE T_USERID = :U"),
                           QStringLiteral("U"), userB).toString(), QStringLiteral("bir-kez"));

        Fixture f(t->handle());
        const int user = f.user(b, QStringLiteral("d@ornek.com"), QStringLiteral("D şifresi 1"));
        const int before = made();
        // Preparing a new identity in B after the renewal must create no views.
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kimlik_yetki(:U)")).bind(QStringLiteral("U"), user).exec();
        QCOMPARE(made() - before, 0);
        // Restoring the saved version costs one more full remake, and no more.
        QCOMPARE(renew(oldVersion), buildings * views);
    }
};

// Creates the application object and runs the private slots in declaration order, each _data slot
// feeding the slot of the same name.
QTEST_MAIN(TestIsolation)
#include "tst_isolation.moc"
