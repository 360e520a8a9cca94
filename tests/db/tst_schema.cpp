// The schema: what it creates, the rules it enforces, the data it ships, and that the
// apply script is repeatable and upgrades an older database.
#include "app/AppVersion.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QDirIterator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a query that takes the schema name through the :SCHEMA placeholder and returns the first
// column of every row as text, in the query's order. The name is always bound, so queries that do
// not filter on the schema still mention it, as the ':SCHEMA <> ''' conditions further down do.
QStringList column(QSqlDatabase db, const QString &sql, const QString &schema)
{
    SqlQuery q(db, sql);
    q.bind(QStringLiteral("SCHEMA"), schema).exec();
    QStringList out;
    while (q.next())
        out << q.raw().value(0).toString();
    return out;
}

// Everything the schema defines, with the database's own name left out, so two
// databases can be compared. Read as the privileged account: the program's account may
// not see the views' definitions.
QString structure(TestDatabase &t)
{
    // Each catalogue query below filters on this name and sorts by object name, so equal
    // definitions always give equal text.
    const QString s = t.name();
    const QSqlDatabase db = t.adminHandle();
    QStringList parts;
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', TABLE_NAME, TABLE_TYPE, ENGINE, TABLE_COLLATION) FROM information_schema.TABLES"
        " WHERE TABLE_SCHEMA = :SCHEMA ORDER BY TABLE_NAME"), s);
    // CONCAT_WS skips NULL arguments, so NVL turns a missing default or collation into '-'.
    // Without it the later fields would shift, and a NULL default could not be told from a column
    // without one.
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE,"
        " NVL(COLUMN_DEFAULT, '-'), NVL(COLLATION_NAME, '-'), EXTRA) FROM information_schema.COLUMNS"
        " WHERE TABLE_SCHEMA = :SCHEMA ORDER BY TABLE_NAME, ORDINAL_POSITION"), s);
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME) FROM information_schema.STATISTICS"
        " WHERE TABLE_SCHEMA = :SCHEMA ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"), s);
    // Check constraints are listed with their clause, so a changed rule shows even when its name
    // stays the same.
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', CONSTRAINT_NAME, TABLE_NAME, CHECK_CLAUSE) FROM information_schema.CHECK_CONSTRAINTS"
        " WHERE CONSTRAINT_SCHEMA = :SCHEMA ORDER BY TABLE_NAME, CONSTRAINT_NAME"), s);
    // View definitions name their tables as `schema`.table; cutting that prefix out lets the views
    // of two databases with different names compare equal.
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', TABLE_NAME, REPLACE(VIEW_DEFINITION, CONCAT('`', :SCHEMA, '`.'), ''),"
        " CHECK_OPTION, SECURITY_TYPE, ALGORITHM)"
        " FROM information_schema.VIEWS WHERE TABLE_SCHEMA = :SCHEMA ORDER BY TABLE_NAME"), s);
    // The routine rows carry the body and return type, while the parameter rows below carry the
    // signature in order.
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', ROUTINE_TYPE, ROUTINE_NAME, NVL(DTD_IDENTIFIER, '-'), SECURITY_TYPE, SQL_DATA_ACCESS,"
        " ROUTINE_DEFINITION) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :SCHEMA ORDER BY ROUTINE_NAME"), s);
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', SPECIFIC_NAME, ORDINAL_POSITION, NVL(PARAMETER_MODE, '-'), NVL(PARAMETER_NAME, '-'),"
        " DTD_IDENTIFIER) FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = :SCHEMA"
        " ORDER BY SPECIFIC_NAME, ORDINAL_POSITION"), s);
    parts << column(db, QStringLiteral(
        "SELECT CONCAT_WS('|', EVENT_OBJECT_TABLE, TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER,"
        " ACTION_STATEMENT) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = :SCHEMA"
        " ORDER BY EVENT_OBJECT_TABLE, TRIGGER_NAME"), s);
    // One string per database: a QCOMPARE of two of them prints both, and the differing line shows
    // which object changed.
    return parts.join(QLatin1Char('\n'));
}

// The contents of every table but the version logs and the server's settings (whose secret
// each database makes for itself), as checksums.
QString contents(TestDatabase &t)
{
    // Reads through the program's account, unlike structure(), and only base tables, so views add
    // nothing here.
    const QStringList tables = column(t.handle(), QStringLiteral(
        "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :SCHEMA"
        " AND TABLE_TYPE = 'BASE TABLE' AND TABLE_NAME NOT IN ('A_SEMA_VERSIYON', 'A_SEMA_NESNE', 'A_SUNUCU_AYAR')"
        " ORDER BY TABLE_NAME"), t.name());
    QStringList sums;
    for (const QString &table : tables) {
        QSqlQuery q(t.handle());
        // Table names come from the server's own catalogue, not from input.
        if (!q.exec(QStringLiteral("CHECKSUM TABLE `%1`").arg(table)) || !q.next())
            return QStringLiteral("checksum failed for ") + table;
        // CHECKSUM TABLE answers with the table name and its checksum, and the second column is
        // kept. A failed checksum returns a message instead, which then differs from the other
        // side's text and names the table.
        sums << table + QLatin1Char('=') + q.value(1).toString();
    }
    return sums.join(QLatin1Char(','));
}

// Runs a statement without bound values. A failing statement comes out as a DbError, which
// uniquenessRules catches. The return value is always 0.
int exec(QSqlDatabase db, const QString &sql)
{
    SqlQuery(db, sql).exec();
    return 0;
}

// A copy of the shipped schema and routines that a case may change.
QString copyOfTheSchema(const QTemporaryDir &dir)
{
    // Copies every .sql file below the source tree's db/schema and db/routines into the temporary
    // directory, keeping the subfolders, and returns the copied schema folder. An empty string
    // means a copy failed.
    for (const QString &folder : {QStringLiteral("schema"), QStringLiteral("routines")}) {
        const QString from = QStringLiteral(PELKORAN_SOURCE_DIR "/db/") + folder;
        QDirIterator it(from, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = dir.filePath(folder + QLatin1Char('/') + QDir(from).relativeFilePath(file));
            // QFile::copy does not create folders, so each target's folder is made first; it also
            // refuses an existing target, which a fresh temporary directory rules out.
            QDir().mkpath(QFileInfo(to).path());
            if (!QFile::copy(file, to))
                return {};
        }
    }
    return dir.filePath(QStringLiteral("schema"));
}

// Replaces every occurrence of one text with another in a UTF-8 file. It returns false when the
// file cannot be read, the text is not in it, or nothing was written.
bool rewrite(const QString &path, const QString &from, const QString &to)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    // The search comes before the truncating open, so a text that is not there leaves the file as
    // it was.
    if (!text.contains(from) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(QString(text).replace(from, to).toUtf8()) > 0;
}

} // namespace

// One database is built for the whole class. Cases that must change files or start from an older
// version make their own named TestDatabase.
class TestSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void createsEveryTableAndView()
    {
        // Kept in the catalogue's ORDER BY order, where an underscore sorts after letters
        // (A_BANKALAR_YENI before A_BANKA_ESLEME). TABLES lists views too, so view names such as
        // TUM_UYELER belong here.
        const QStringList expected = {
            QStringLiteral("A_APART_HAREKET"), QStringLiteral("A_APART_HAREKET_LOG"), QStringLiteral("A_BANKALAR_YENI"),
            QStringLiteral("A_BANKA_ESLEME"), QStringLiteral("A_BINA_GORUNUM"), QStringLiteral("A_BINA_YETKI"),
            QStringLiteral("A_BUTCE"), QStringLiteral("A_BUTCE_AY"), QStringLiteral("A_BUTCE_KALEM"),
            QStringLiteral("A_BUTCE_KALEM_DAIRE"), QStringLiteral("A_BUTCE_PAY"),
            QStringLiteral("A_DONEM"), QStringLiteral("A_EKSTRE_SATIR"), QStringLiteral("A_FATURA"), QStringLiteral("A_FATURA_ISKAN"),
            QStringLiteral("A_FATURA_ISKAN_LOG"), QStringLiteral("A_FATURA_ISKAN_TMP"), QStringLiteral("A_FATURA_LOG"), QStringLiteral("A_GENELKOD"),
            QStringLiteral("A_GENEL_GELIRGIDER"), QStringLiteral("A_GIRIS_BILINEN"), QStringLiteral("A_GIRIS_DENEME"),
            QStringLiteral("A_HAZIRLIK"), QStringLiteral("A_IL"), QStringLiteral("A_ILCE"), QStringLiteral("A_KAYIT_KODU"),
            QStringLiteral("A_KIMLIK"), QStringLiteral("A_KIMLIK_SEMA"),
            QStringLiteral("A_KULLANICILAR"), QStringLiteral("A_KULLANICI_GIRIS"), QStringLiteral("A_M2"), QStringLiteral("A_MAIL_KOTA"),
            QStringLiteral("A_OPTIONS"), QStringLiteral("A_PELKORAN_AYLIK"), QStringLiteral("A_PELKORAN_OZET"),
            QStringLiteral("A_PELKORAN_TANIM"), QStringLiteral("A_SEMA_NESNE"), QStringLiteral("A_SEMA_VERSIYON"), QStringLiteral("A_SMS_KOTA"),
            QStringLiteral("A_SUNUCU_AYAR"), QStringLiteral("A_TANIM_BLOK"), QStringLiteral("A_TANIM_DAIRE"), QStringLiteral("A_TESISAT"),
            QStringLiteral("A_TESISAT_LOG"), QStringLiteral("A_TESISAT_SONENDEKS_UYE"), QStringLiteral("A_UYE"), QStringLiteral("A_UYE_BAKIYE"),
            QStringLiteral("A_UYE_HAREKET"), QStringLiteral("A_UYE_HAREKET_LOG"), QStringLiteral("A_UYE_HAREKET_TEMP"),
            QStringLiteral("MAIL_ENGEL"), QStringLiteral("MAIL_GIDEN"), QStringLiteral("MAIL_KAMPANYA"), QStringLiteral("MAIL_KOTA"),
            QStringLiteral("QKZ_GENELKOD"), QStringLiteral("SMS_ENGEL"), QStringLiteral("SMS_GIDEN"),
            QStringLiteral("SMS_KAMPANYA"), QStringLiteral("SMS_KAMPANYA_HAK"), QStringLiteral("SMS_KOTA"), QStringLiteral("SMS_LOG"),
            QStringLiteral("TUM_UYELER"), QStringLiteral("UYE_BORCODEME"), QStringLiteral("UYE_MAIL")};
        const QStringList actual = column(t->adminHandle(), QStringLiteral(
            "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :SCHEMA ORDER BY TABLE_NAME"), t->name());
        // An exact comparison: adding or dropping any table or view fails here until this list is
        // updated.
        QCOMPARE(actual, expected);
    }

    // The catalogue is read as the privileged account, which sees every definition.
    void everyTableHasPrimaryKeyInnoDbAndTurkishCollation()
    {
        // Lists base tables that have no PRIMARY KEY constraint; comparing with an empty list
        // makes a failure print their names.
        const QStringList withoutKey = column(t->adminHandle(), QStringLiteral(
            "SELECT T.TABLE_NAME FROM information_schema.TABLES T WHERE T.TABLE_SCHEMA = :SCHEMA"
            " AND T.TABLE_TYPE = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS C"
            " WHERE C.TABLE_SCHEMA = T.TABLE_SCHEMA AND C.TABLE_NAME = T.TABLE_NAME AND C.CONSTRAINT_TYPE = 'PRIMARY KEY')"),
            t->name());
        QCOMPARE(withoutKey, QStringList());
        // Any base table on another engine or with another collation is listed the same way.
        const QStringList otherKind = column(t->adminHandle(), QStringLiteral(
            "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :SCHEMA AND TABLE_TYPE = 'BASE TABLE'"
            " AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION <> 'utf8mb4_turkish_ci')"), t->name());
        QCOMPARE(otherKind, QStringList());
    }

    void amountsAreExactDecimals()
    {
        // Every amount column of the ledger, invoices and their logs.
        const QStringList notDecimal = column(t->adminHandle(), QStringLiteral(
            "SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS"
            " WHERE TABLE_SCHEMA = :SCHEMA AND COLUMN_NAME IN ('T_TUTAR', 'T_FATURA_TUTAR', 'T_HESAPLANAN_GTOPLAM')"
            " AND COLUMN_TYPE <> 'decimal(12,2)'"), t->name());
        QCOMPARE(notDecimal, QStringList());
        // Pins the number of matching amount columns outside the _TEMP tables at 9. This way the
        // check above cannot pass merely because renamed columns matched nothing.
        QCOMPARE(sqlScalar(t->adminHandle(), QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :SCHEMA"
            " AND COLUMN_NAME IN ('T_TUTAR', 'T_FATURA_TUTAR') AND TABLE_NAME NOT LIKE '%_TEMP'"),
            QStringLiteral("SCHEMA"), t->name()).toInt(), 9);
    }

    void secondApplyChangesNothing()
    {
        Fixture f(t->handle());
        const int b = f.building();
        // A building with one debt gives the content checksums rows to cover, not only empty
        // tables.
        f.debt(b, 1, 0, Money::fromLira(10));
        const QString before = structure(*t) + contents(*t);
        QString output;
        // The apply must exit with 0 and name no file after "uygulandı", since everything is
        // already in place.
        QCOMPARE(t->applySchema({}, &output), 0);
        QVERIFY2(!output.contains(QStringLiteral("uygulandı")), qPrintable(output));
        // Structure and contents after the second apply must equal the snapshot taken before it.
        QCOMPARE(structure(*t) + contents(*t), before);
    }

    // An applied numbered file that was edited afterwards stops the run before anything is
    // applied, a changed routine file among them included; once the numbered file is as it
    // was, the changed routine and a new one are applied, and nothing else.
    void changedFilesAreFoundByTheirChecksums()
    {
        // Its own database and a temporary copy of the schema files, so the shared database and
        // the shipped files stay untouched.
        TestDatabase db(QStringLiteral("sums"));
        QTemporaryDir dir;
        const QString schema = copyOfTheSchema(dir);
        QVERIFY(!schema.isEmpty());
        const QString ledger = schema + QStringLiteral("/0002_ledger.sql");
        const QString view = dir.filePath(QStringLiteral("routines/views/TUM_UYELER.sql"));
        // Adding a comment line changes the ledger file's checksum without changing what it
        // creates. The view edit changes a literal that kiraci() can find in the installed
        // definition.
        QVERIFY(rewrite(ledger, QStringLiteral("CREATE TABLE"), QStringLiteral("-- edited\nCREATE TABLE")));
        QVERIFY(rewrite(view, QStringLiteral("'Kiracı'"), QStringLiteral("'Kiracı (K)'")));
        // A routine file that no earlier apply has seen.
        QFile added(dir.filePath(QStringLiteral("routines/functions/pk_deneme.sql")));
        QVERIFY(added.open(QIODevice::WriteOnly));
        added.write("CREATE OR REPLACE FUNCTION pk_deneme() RETURNS INT DETERMINISTIC RETURN 7;\n");
        added.close();
        // PELKORAN_SCHEMA_DIR points the script at the copy instead of the source tree.
        const QMap<QString, QString> env{{QStringLiteral("PELKORAN_SCHEMA_DIR"), schema}};
        // Counts this database's views whose definition holds the edited literal: 0 while the old
        // view is in place, 1 once the changed file was applied.
        const auto kiraci = [&] {
            return sqlScalar(db.adminHandle(), QStringLiteral(
                "SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = :SCHEMA"
                " AND VIEW_DEFINITION LIKE '%Kiracı (K)%'"), QStringLiteral("SCHEMA"), db.name()).toInt();
        };

        QString output;
        // Even with --force the run ends with code 4 and names the edited numbered file. It
        // applies nothing, neither the changed view nor the new function.
        QCOMPARE(db.runScript(QStringLiteral("db-apply"), {QStringLiteral("--force")}, env, &output), 4);
        QVERIFY2(output.contains(QStringLiteral("0002_ledger.sql")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("uygulandı")), qPrintable(output));
        QCOMPARE(kiraci(), 0);

        // Taking the inserted line out restores the numbered file's original text, and with it its
        // recorded checksum.
        QVERIFY(rewrite(ledger, QStringLiteral("-- edited\n"), QString()));
        QCOMPARE(db.runScript(QStringLiteral("db-apply"), {QStringLiteral("--force")}, env, &output), 0);
        // The lines are sorted so the check does not depend on the order in which the two routines
        // are applied. Exactly these two lines mean nothing else was applied.
        QStringList applied = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        applied.sort();
        QCOMPARE(applied, (QStringList{QStringLiteral("uygulandı: functions/pk_deneme.sql"),
                                       QStringLiteral("uygulandı: views/TUM_UYELER.sql")}));
        QCOMPARE(kiraci(), 1);
        // The new function exists and returns the 7 its file defines.
        QCOMPARE(sqlScalar(db.adminHandle(), QStringLiteral("SELECT pk_deneme()")).toInt(), 7);
    }

    // A database whose versions were recorded before checksums were kept and whose routines
    // came from the numbered files: its checksums are taken from today's files, every
    // routine is applied once, and it ends as a fresh one.
    void databaseFromBeforeChecksumsIsTakenOver()
    {
        // Dropping the checksum column and the A_SEMA_NESNE table makes a current database look
        // like one from before checksums were recorded.
        TestDatabase old(QStringLiteral("unsummed"));
        exec(old.adminHandle(), QStringLiteral("ALTER TABLE A_SEMA_VERSIYON DROP COLUMN T_OZET"));
        exec(old.adminHandle(), QStringLiteral("DROP TABLE A_SEMA_NESNE"));
        QString output;
        QCOMPARE(old.applySchema({}, &output), 0);
        // Routine files such as procedures/pk_giris.sql are applied, while no _structure.sql file
        // appears in the output.
        QVERIFY2(output.contains(QStringLiteral("uygulandı: procedures/pk_giris.sql")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("_structure.sql")), qPrintable(output));
        // Every recorded version carries a checksum afterwards.
        QCOMPARE(sqlScalar(old.adminHandle(), QStringLiteral("SELECT COUNT(*) FROM A_SEMA_VERSIYON WHERE T_OZET IS NULL")).toInt(), 0);
        // Compared with the shared database, which was built fresh.
        QCOMPARE(structure(old), structure(*t));
        // A second apply finds nothing to do, so the takeover happens once.
        QCOMPARE(old.applySchema({}, &output), 0);
        QVERIFY2(!output.contains(QStringLiteral("uygulandı")), qPrintable(output));
    }

    void olderDatabaseIsBroughtUpToDate()
    {
        // Built only up to version 2, as the recorded versions and the absence of any view
        // confirm.
        TestDatabase old(QStringLiteral("old"), 2);
        QCOMPARE(sqlScalar(old.handle(), QStringLiteral("SELECT MAX(T_VERSIYON) FROM A_SEMA_VERSIYON")).toInt(), 2);
        QCOMPARE(sqlScalar(old.handle(), QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = :SCHEMA"),
            QStringLiteral("SCHEMA"), old.name()).toInt(), 0);

        // The upgrade must leave the same structure and contents as a database created at the
        // current version.
        QCOMPARE(old.applySchema(), 0);

        TestDatabase fresh(QStringLiteral("fresh"));
        QCOMPARE(structure(old), structure(fresh));
        QCOMPARE(contents(old), contents(fresh));
    }

    // Readings that deleted invoices left behind go to their log on the upgrade; those of
    // living invoices stay, and an invoice that gets a freed id again can archive its own.
    void upgradeMovesLeftoverReadingsToTheLog()
    {
        // Starts at version 20, and the fixture writes through the privileged handle.
        TestDatabase old(QStringLiteral("readings"), 20);
        QSqlDatabase db = old.adminHandle();
        Fixture f(db);
        const int b = f.building();
        const int other = f.building({.name = QStringLiteral("Komşu Site")});
        const int block = f.block(b, QStringLiteral("A"));
        const int a1 = f.flat(b, block, QStringLiteral("1"));
        const int a2 = f.flat(b, block, QStringLiteral("2"));
        const QDate day(2026, 1, 10);
        const int living = f.invoice(b, QStringLiteral("E1"), 1, Money::fromLira(100), day, day);
        const int deleted = f.invoice(b, QStringLiteral("E1"), 1, Money::fromLira(110), day, day);
        // This invoice belongs to the other building, but its readings below are written for
        // building b.
        const int takenElsewhere = f.invoice(other, QStringLiteral("E7"), 1, Money::fromLira(120), day, day);
        const int takenAgain = f.invoice(b, QStringLiteral("E1"), 1, Money::fromLira(130), day, day);
        // Each invoice gets one reading per flat, so every invoice id appears twice in the reading
        // tables.
        for (const int invoice : {living, deleted, takenElsewhere, takenAgain}) {
            f.reading(invoice, b, a1, 0, 10, 20);
            f.reading(invoice, b, a2, 0, 10, 25);
        }
        // Deleted as the program did before: a log row, the invoice gone, its readings kept.
        const auto drop = [&](int invoice, const QString &when) {
            // The log row comes first, and the invoice's readings are left where they are.
            SqlQuery(db, QStringLiteral("INSERT INTO A_FATURA_LOG (T_ID, T_APARTID, T_LOG_ACIKLAMA, T_LOG_TAR)"
                                        " VALUES (:ID, :B, 'Yanlış', :TAR)"))
                .bind(QStringLiteral("ID"), invoice)
                .bind(QStringLiteral("B"), b)
                .bind(QStringLiteral("TAR"), when)
                .exec();
            SqlQuery(db, QStringLiteral("DELETE FROM A_FATURA WHERE T_ID = :ID")).bind(QStringLiteral("ID"), invoice).exec();
        };
        // Both deletions are logged at 2026-01-11 10:00, before the insert below reuses the
        // takenAgain id with a creation time of 2026-01-12 09:00.
        drop(deleted, QStringLiteral("2026-01-11 10:00:00"));
        drop(takenAgain, QStringLiteral("2026-01-11 10:00:00"));
        // A different invoice of building b takes the freed id, so the readings left from the
        // deleted one point at a living invoice id again.
        exec(db, QStringLiteral("INSERT INTO A_FATURA (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR, T_FATURA_TUTAR,"
                                " T_CREATE_TAR) VALUES (%1, %2, 'S1', 2, '2026-01-12', 40, '2026-01-12 09:00:00')")
                     .arg(takenAgain).arg(b));

        QCOMPARE(old.applySchema(), 0);

        db = old.adminHandle();
        // Renders each row as '<T_APARTID = b>:<T_ID>', so '1:id' is a row of building b. Sorted
        // by invoice and flat, each invoice shows twice.
        const auto invoicesOf = [&](const QString &table) {
            return column(db, QStringLiteral("SELECT CONCAT(T_APARTID = %1, ':', T_ID) FROM %2"
                                             " WHERE :SCHEMA <> '' ORDER BY T_ID, T_DAIREID").arg(b).arg(table),
                          old.name());
        };
        const QString mine = QStringLiteral("1:%1");
        // Only the living invoice keeps its two readings; the reused id keeps none of the old
        // ones.
        QCOMPARE(invoicesOf(QStringLiteral("A_FATURA_ISKAN")),
                 (QStringList{mine.arg(living), mine.arg(living)}));
        // The readings of the deleted, foreign and reused ids all moved, each still marked as
        // building b.
        QCOMPARE(invoicesOf(QStringLiteral("A_FATURA_ISKAN_LOG")),
                 (QStringList{mine.arg(deleted), mine.arg(deleted), mine.arg(takenElsewhere), mine.arg(takenElsewhere),
                              mine.arg(takenAgain), mine.arg(takenAgain)}));
        // Every moved row carries the same log text.
        QCOMPARE(column(db, QStringLiteral("SELECT DISTINCT T_LOG_ACIKLAMA FROM A_FATURA_ISKAN_LOG WHERE :SCHEMA <> ''"),
                        old.name()),
                 QStringList{QStringLiteral("Silinmiş faturanın kalan endeksleri")});
        // The freed id takes its own readings now instead of failing on the old ones' key.
        f.reading(deleted, b, a1, 0, 20, 30);
        // The new reading under the freed id is accepted and is the only row of that id, since the
        // old rows that held its key have moved.
        QCOMPARE(invoicesOf(QStringLiteral("A_FATURA_ISKAN")),
                 (QStringList{mine.arg(living), mine.arg(living), mine.arg(deleted)}));
    }

    // Statement lines whose movement was deleted before deletions freed them are freed on the
    // upgrade; those of living payments and expenses stay.
    void upgradeFreesStatementLinesOfDeletedMovements()
    {
        // Starts at version 42, so the statement lines below predate the upgrade step under test.
        TestDatabase old(QStringLiteral("statements"), 42);
        QSqlDatabase db = old.adminHandle();
        Fixture f(db);
        const int b = f.building();
        const int flat = f.flat(b, f.block(b, QStringLiteral("A")), QStringLiteral("1"));
        const int paid = f.payment(b, flat, 0, Money::fromLira(50), QDate(2026, 12, 1));
        const int spent = f.buildingMovement(b, 1, 1, Money::fromLira(20), QDate(2026, 12, 2));
        // One past the larger of the two movement ids, so no movement has this id.
        const int gone = std::max(paid, spent) + 1;
        // One statement line per id. SHA2 of the id gives each line its own fingerprint, and :H is
        // bound once but used twice.
        for (const int movement : {paid, spent, gone})
            SqlQuery(db, QStringLiteral("INSERT INTO A_EKSTRE_SATIR (T_APARTID, T_PARMAKIZI, T_HAREKETID, T_BANKA, T_TARIH, T_TUTAR)"
                                        " VALUES (:B, SHA2(:H, 256), :H, 'Banka', '2026-12-01', 1)"))
                .bind(QStringLiteral("B"), b)
                .bind(QStringLiteral("H"), movement)
                .exec();

        QCOMPARE(old.applySchema(), 0);

        db = old.adminHandle();
        // Only the lines of the payment and the expense remain, in ascending order of movement id.
        QCOMPARE(column(db, QStringLiteral("SELECT T_HAREKETID FROM A_EKSTRE_SATIR WHERE :SCHEMA <> '' ORDER BY T_HAREKETID"),
                        old.name()),
                 (QStringList{QString::number(std::min(paid, spent)), QString::number(std::max(paid, spent))}));
    }

    // Every row shares the one database and its first insert stays there. So each row uses
    // building or record ids that no other row of the same table uses. An empty first means the
    // second alone must be refused.
    void uniquenessRules_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        const QString block = QStringLiteral("INSERT INTO A_TANIM_BLOK (T_APARTID, T_BLOKID, T_BLOKADI) VALUES ");
        // 'a' equals 'A' under the case-insensitive collation, so the second block name is
        // refused.
        QTest::newRow("block name in a building, any case") << block + QStringLiteral("(900, 1, 'A')") << block + QStringLiteral("(900, 2, 'a')") << true;
        QTest::newRow("same block name, other building") << block + QStringLiteral("(901, 1, 'A')") << block + QStringLiteral("(902, 1, 'A')") << false;
        const QString flat = QStringLiteral("INSERT INTO A_TANIM_DAIRE (T_APARTID, T_SIRA, T_BLOKID, T_KAPINO) VALUES ");
        QTest::newRow("door number in a block") << flat + QStringLiteral("(900, 1, 1, '5')") << flat + QStringLiteral("(900, 2, 1, '5')") << true;
        QTest::newRow("same door number, other block") << flat + QStringLiteral("(903, 1, 1, '5')") << flat + QStringLiteral("(903, 2, 2, '5')") << false;
        // T_SIRA 1 again in building 904 is refused although block and door differ.
        QTest::newRow("unit id in a building") << flat + QStringLiteral("(904, 1, 1, '1')") << flat + QStringLiteral("(904, 1, 2, '2')") << true;
        const QString inst = QStringLiteral("INSERT INTO A_TESISAT (T_APARTID, T_TESISAT_TUR, T_TESISAT_NO) VALUES ");
        QTest::newRow("installation number in a building") << inst + QStringLiteral("(900, 1, '123')") << inst + QStringLiteral("(900, 2, '123')") << true;
        const QString code = QStringLiteral("INSERT INTO A_GENELKOD (T_APARTID, T_TUR, T_EKRAN, T_KOD, T_KODADI) VALUES ");
        QTest::newRow("item code per building and kind") << code + QStringLiteral("(900, 0, 'Gelir', 1, 'Kira')") << code + QStringLiteral("(900, 0, 'Gelir', 1, 'Satış')") << true;
        QTest::newRow("same code, other kind") << code + QStringLiteral("(905, 0, 'Gelir', 1, 'Kira')") << code + QStringLiteral("(905, 1, 'Gider', 1, 'Maaş')") << false;
        // Under utf8mb4_turkish_ci the capital of 'i' is 'İ', so 'KİRA' equals 'Kira'. Item names
        // clash within a building even across kinds 0 and 1.
        QTest::newRow("item name in a building, any case") << code + QStringLiteral("(906, 0, 'Gelir', 1, 'Kira')") << code + QStringLiteral("(906, 1, 'Gider', 1, 'KİRA')") << true;
        // Kind 1 with the screen text 'Gelir' is refused on its own; templateItemCodes shows kind
        // 1 going with 'Gider'.
        QTest::newRow("item kind text of another kind") << QString() << code + QStringLiteral("(911, 1, 'Gelir', 1, 'Elektrik')") << true;
        const QString move = QStringLiteral("INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUTAR, T_TARIH) VALUES ");
        QTest::newRow("member movement id in a building") << move + QStringLiteral("(7, 900, 0, 1, 0, 1, 1, CURDATE())") << move + QStringLiteral("(7, 900, 0, 2, 1, 4, 1, CURDATE())") << true;
        QTest::newRow("same movement id, other building") << move + QStringLiteral("(7, 907, 0, 1, 0, 1, 1, CURDATE())") << move + QStringLiteral("(7, 908, 0, 1, 0, 1, 1, CURDATE())") << false;
        const QString cash = QStringLiteral("INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ODEMETAR) VALUES ");
        QTest::newRow("building movement id in a building") << cash + QStringLiteral("(7, 900, 0, 1, 5, CURDATE())") << cash + QStringLiteral("(7, 900, 1, 1, 5, CURDATE())") << true;
        const QString inv = QStringLiteral("INSERT INTO A_FATURA (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR, T_FATURA_TUTAR) VALUES ");
        // Invoice ids are unique across buildings, so 900 is refused for building 909 too.
        QTest::newRow("invoice id") << inv + QStringLiteral("(900, 900, '1', 1, CURDATE(), 1)") << inv + QStringLiteral("(900, 909, '2', 1, CURDATE(), 1)") << true;
        const QString user = QStringLiteral("INSERT INTO A_KULLANICILAR (T_USERID, T_APART_ID, T_KULLANICIKODU) VALUES ");
        QTest::newRow("user id") << user + QStringLiteral("(900, 900, 'a@ornek.com')") << user + QStringLiteral("(900, 900, 'b@ornek.com')") << true;
        // Two users of different buildings cannot share one sign-in e-mail.
        QTest::newRow("sign-in e-mail") << user + QStringLiteral("(901, 900, 'c@ornek.com')") << user + QStringLiteral("(902, 901, 'c@ornek.com')") << true;
        const QString building = QStringLiteral("INSERT INTO A_PELKORAN_TANIM (T_ID, T_PELKORAN_ADI) VALUES ");
        QTest::newRow("building id") << building + QStringLiteral("(900, 'X')") << building + QStringLiteral("(900, 'Y')") << true;
        QTest::newRow("negative amount") << QString() << move + QStringLiteral("(8, 910, 0, 1, 0, 1, -1, CURDATE())") << true;
        QTest::newRow("unknown movement kind") << QString() << move + QStringLiteral("(9, 910, 0, 1, 2, 1, 1, CURDATE())") << true;
    }

    void uniquenessRules()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        // The first insert is expected to succeed. It runs outside the try, so its failure is not
        // taken for the refusal under test.
        if (!first.isEmpty())
            exec(t->handle(), first);
        bool failed = false;
        try {
            exec(t->handle(), second);
        } catch (const DbError &e) {
            failed = true;
            // 1062 duplicate key, 4025 check constraint.
            QVERIFY2(e.nativeCode() == 1062 || e.nativeCode() == 4025, qPrintable(e.text()));
        }
        // A second insert that succeeds where a refusal was expected, or the reverse, fails here.
        QCOMPARE(failed, refused);
    }

    void provincesAndDistricts()
    {
        // All 81 provinces by plate number, with Turkish letters in their names.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_IL WHERE T_PLAKA BETWEEN 1 AND 81")).toInt(), 81);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_SEHIR FROM A_IL WHERE T_PLAKA = 34")).toString(), QStringLiteral("İstanbul"));
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_SEHIR FROM A_IL WHERE T_PLAKA = 63")).toString(), QStringLiteral("Şanlıurfa"));
        // 973 districts in all, and no province without any.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_ILCE")).toInt(), 973);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
            "SELECT COUNT(*) FROM A_IL I WHERE NOT EXISTS (SELECT 1 FROM A_ILCE C WHERE C.T_PLAKA = I.T_PLAKA)")).toInt(), 0);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_ILCE WHERE T_PLAKA = 34")).toInt(), 39);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_ILCE WHERE T_PLAKA = 6")).toInt(), 25);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
            "SELECT COUNT(*) FROM A_ILCE C JOIN A_IL I ON I.T_PLAKA = C.T_PLAKA"
            " WHERE I.T_SEHIR = 'İzmir' AND C.T_ILCEADI = 'Karşıyaka'")).toInt(), 1);
        // The district list of a province sorts by Turkish rules.
        SqlQuery q(t->handle(), QStringLiteral(
            "SELECT T_ILCEADI FROM A_ILCE WHERE T_PLAKA = :PLAKA AND T_ILCEADI IN ('Çankaya', 'Beypazarı', 'Çubuk', 'Polatlı')"
            " ORDER BY T_ILCEADI"));
        q.bind(QStringLiteral("PLAKA"), 6).exec();
        QStringList names;
        while (q.next())
            names << q.text(QStringLiteral("T_ILCEADI"));
        // Turkish order puts 'Ç' right after 'C', so Çankaya and Çubuk fall between Beypazarı and
        // Polatlı. A plain code-point order would put them after Polatlı.
        QCOMPARE(names, (QStringList{QStringLiteral("Beypazarı"), QStringLiteral("Çankaya"), QStringLiteral("Çubuk"), QStringLiteral("Polatlı")}));
    }

    void banksCodesAndVersion()
    {
        // At least 30 active banks, and the four invoice subscription kinds coded 1 to 4.
        QVERIFY(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_BANKALAR_YENI WHERE T_AKTIF = 1")).toInt() >= 30);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT(T_KOD, ':', T_ADI) ORDER BY T_KOD) FROM QKZ_GENELKOD"
            " WHERE T_MODUL = 2 AND T_EKRAN = 'FaturaAbone'")).toString(),
            QStringLiteral("1:Elektirik,2:Su,3:Telefon,4:Doğalgaz"));
        // Exactly one active options row, whose version text must equal appVersionText().
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS WHERE T_AKTIF = 1")).toInt(), 1);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_VERSIYON FROM A_OPTIONS WHERE T_AKTIF = 1")).toString(), appVersionText());
    }

    // seq_0_to_7669 gives 7670 days from 2015-01-01. That is 21 years of 365 days plus the 5 leap
    // days from 2016 to 2032, which ends on 2035-12-31.
    void monthlyPeriodsCoverEveryDay()
    {
        // Every day from 2015 to 2035 lies in exactly one active period of kind 1, and the
        // periods are calendar months.
        QCOMPARE(sqlScalar(t->adminHandle(), QStringLiteral( // the Sequence engine is not the program's
            "SELECT COUNT(*) FROM (SELECT DATE_ADD(DATE '2015-01-01', INTERVAL S.seq DAY) AS GUN FROM seq_0_to_7669 S) G"
            " WHERE (SELECT COUNT(*) FROM A_DONEM D WHERE D.T_TUR = 1 AND D.T_AKTIF = 1"
            " AND G.GUN BETWEEN D.T_BASTAR AND D.T_BITTAR) <> 1")).toInt(), 0);
        // Kind-1 periods start on the 1st and end on LAST_DAY of their month.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
            "SELECT COUNT(*) FROM A_DONEM WHERE T_TUR = 1 AND (DAY(T_BASTAR) <> 1 OR T_BITTAR <> LAST_DAY(T_BASTAR))")).toInt(), 0);
        // The leap day must fall inside February's period.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
            "SELECT T_ADI FROM A_DONEM WHERE T_TUR = 1 AND DATE '2024-02-29' BETWEEN T_BASTAR AND T_BITTAR")).toString(),
            QStringLiteral("Şubat 2024"));
    }

    void templateItemCodes()
    {
        // Building -7 holds the template codes; its kind-2 items are exactly these four.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT(T_KOD, ':', T_KODADI) ORDER BY T_KOD SEPARATOR ', ') FROM A_GENELKOD"
            " WHERE T_APARTID = -7 AND T_TUR = 2")).toString(),
            QStringLiteral("1:Aidat, 2:Demirbaş, 3:Bakım Onarım, 4:Diğer Borçlandırma"));
        // The kind 0 and kind 1 templates have at least five active items each.
        for (int kind : {0, 1}) {
            QVERIFY(sqlScalar(t->handle(), QStringLiteral(
                "SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = -7 AND T_TUR = :TUR AND T_AKTIF = 1"),
                QStringLiteral("TUR"), kind).toInt() >= 5);
        }
        // Each template row's screen and description text must match its kind; any row that does
        // not is counted.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
            "SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = -7 AND NOT ("
            " (T_TUR = 0 AND T_EKRAN = 'Gelir' AND T_ACIKLAMA = 'Gelir Kalemleri')"
            " OR (T_TUR = 1 AND T_EKRAN = 'Gider' AND T_ACIKLAMA = 'Gider Kalemleri')"
            " OR (T_TUR = 2 AND T_EKRAN = 'Kategori' AND T_ACIKLAMA = 'Kategori'))")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
