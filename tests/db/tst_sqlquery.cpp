// The query helper: values always travel as bound parameters, exactly as typed.
#include "db/RowStream.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QtTest>

class TestSqlQuery : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Ids of the building and its flat are made once in initTestCase and reused by every test, so
    // tests that count or sum rows scope their queries to b.
    int b = 0, flat = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // One database serves the whole class, and cleanupTestCase drops it after the last test.
        t = std::make_unique<TestDatabase>();
        Fixture f(t->handle());
        b = f.building();
        // The flat sits in block A of building b and is named 1; its id fills T_DAIREID in the
        // members the tests insert.
        flat = f.flat(b, f.block(b, QStringLiteral("A")), QStringLiteral("1"));
    }
    void cleanupTestCase() { t.reset(); }

    void textRoundTrips_data()
    {
        // Each data row is a text that would break or change a statement if it were spliced into
        // the SQL: quotes, a colon word that looks like a placeholder, backslashes, and a
        // character outside the Basic Multilingual Plane.
        QTest::addColumn<QString>("text");
        QTest::newRow("Turkish letters") << QStringLiteral("Çağrı Şükrü Öğüt İnce Işık");
        QTest::newRow("all dotted and dotless i") << QStringLiteral("İiIı ĞğÜüŞşÖöÇç");
        QTest::newRow("apostrophe") << QStringLiteral("O'Neil'in dairesi");
        QTest::newRow("injection attempt") << QStringLiteral("x'); DELETE FROM A_IL; -- ");
        QTest::newRow("colon words") << QStringLiteral("Not: :APARTID yazıldı");
        QTest::newRow("line breaks and backslash") << QStringLiteral("bir\r\niki\\üç");
        QTest::newRow("four-byte character") << QStringLiteral("Kira 🏠 ödendi");
    }

    void textRoundTrips()
    {
        QFETCH(QString, text);
        // Clears the building's members first, so each data row leaves exactly one member and the
        // scalar and count below see only that row.
        SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_UYE WHERE T_APARTID = :APARTID")).bind(QStringLiteral("APARTID"), b).exec();
        SqlQuery(t->handle(), QStringLiteral(
            "INSERT INTO A_UYE (T_APARTID, T_SIRA, T_BLOKID, T_DAIREID, T_ADISOYADI) VALUES (:APARTID, 1, 1, :DAIRE, :ADI)"))
            .bind(QStringLiteral("APARTID"), b)
            .bind(QStringLiteral("DAIRE"), flat)
            .bind(QStringLiteral("ADI"), text)
            .exec();
        // sqlScalar takes the statement followed by name and value pairs and returns the first
        // column of the first row.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_ADISOYADI FROM A_UYE WHERE T_APARTID = :APARTID"),
                           QStringLiteral("APARTID"), b).toString(),
                 text);
        // And it finds itself when used as a search value.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_UYE WHERE T_ADISOYADI = :ADI"),
                           QStringLiteral("ADI"), text).toInt(),
                 1);
        // A_IL must still hold all its rows, which shows the injection text was stored as data and
        // never ran as a statement.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_IL")).toInt(), 81);
    }

    void amountsStayExact()
    {
        // Adds four movements for the flat, and their sum must come back exact, with no
        // floating-point drift.
        Fixture f(t->handle());
        for (int i = 0; i < 3; ++i)
            f.debt(b, flat, 0, Money::fromKurus(10));
        // Worked sum: 3 × 10 + 123456789 = 123456819 kuruş, which the text reading gives as
        // 1234568.19 with two decimals. The check assumes building b has no other movements.
        f.debt(b, flat, 0, Money::fromKurus(123456789));
        // The alias TOPLAM is the name that money() and text() look up.
        SqlQuery q(t->handle(), QStringLiteral("SELECT SUM(T_TUTAR) AS TOPLAM FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"));
        q.bind(QStringLiteral("APARTID"), b).exec();
        QVERIFY(q.next());
        QCOMPARE(q.money(QStringLiteral("TOPLAM")), Money::fromKurus(123456819));
        QCOMPARE(q.text(QStringLiteral("TOPLAM")), QStringLiteral("1234568.19"));
    }

    void turkishComparisonAndOrder()
    {
        // Comparisons ignore case by Turkish rules and sorting puts Ç, Ğ, İ, Ö, Ş, Ü in place.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT CASE WHEN :A = :B THEN 1 ELSE 0 END"),
                           QStringLiteral("A"), QStringLiteral("Bodrum kat"), QStringLiteral("B"), QStringLiteral("BODRUM KAT")).toInt(),
                 1);
        // istanbul and İSTANBUL match only under Turkish casing, where lower-case i pairs with the
        // dotted capital İ.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT CASE WHEN :A = :B THEN 1 ELSE 0 END"),
                           QStringLiteral("A"), QStringLiteral("istanbul"), QStringLiteral("B"), QStringLiteral("İSTANBUL")).toInt(),
                 1);
        // The expected order puts Iğdır before İzmir, Sivas before Şırnak and the Ç names before
        // Denizli, as the Turkish alphabet orders them.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral(
                     "SELECT GROUP_CONCAT(T_SEHIR ORDER BY T_SEHIR SEPARATOR ',') FROM A_IL"
                     " WHERE T_SEHIR IN ('Çorum', 'Cizre', 'Zonguldak', 'Iğdır', 'İzmir', 'Şırnak', 'Sivas', 'Uşak', 'Ordu', 'Çankırı', 'Denizli')"))
                     .toString(),
                 QStringLiteral("Çankırı,Çorum,Denizli,Iğdır,İzmir,Ordu,Sivas,Şırnak,Uşak,Zonguldak"));
    }

    void everyParameterMustBeBound()
    {
        // Of the two placeholders only APARTID gets bound, so exec must throw DbError while SIRA
        // is still unbound.
        SqlQuery q(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_UYE WHERE T_APARTID = :APARTID AND T_SIRA = :SIRA"));
        q.bind(QStringLiteral("APARTID"), b);
        QVERIFY_THROWS_EXCEPTION(DbError, q.exec());
        // A name the statement does not hold is a mistake too.
        QVERIFY_THROWS_EXCEPTION(DbError, q.bind(QStringLiteral("SIRAA"), 1));
        // A name given with its leading colon binds the same placeholder. Once both are bound,
        // exec succeeds and COUNT(*) yields one row.
        q.bind(QStringLiteral(":SIRA"), 1).exec();
        QVERIFY(q.next());
    }

    void placeholders_data()
    {
        // Each row pairs a statement with the names placeholders() must report, in order of first
        // appearance and without repeats.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << QStringLiteral("SELECT 1 FROM X WHERE A = :A AND B = :B_2") << QStringList{QStringLiteral("A"), QStringLiteral("B_2")};
        QTest::newRow("repeated") << QStringLiteral("VALUES (:ID, :ADI, :ID)") << QStringList{QStringLiteral("ID"), QStringLiteral("ADI")};
        // Colons inside single, double or backtick quotes are text, not placeholders.
        QTest::newRow("inside quotes") << QStringLiteral("SELECT ':X', \":Y\", `:Z`, :W") << QStringList{QStringLiteral("W")};
        // A doubled quote and a backslash-escaped quote both stay inside their string, so X and Y
        // are skipped.
        QTest::newRow("escaped quote") << QStringLiteral("SELECT 'it''s :X', 'a\\':Y', :Z") << QStringList{QStringLiteral("Z")};
        // Dash-dash, hash and block comments hide B, C and E; each line comment ends at the
        // newline, so D is still found.
        QTest::newRow("comments") << QStringLiteral("SELECT :A -- :B\n, /* :C */ :D # :E\n") << QStringList{QStringLiteral("A"), QStringLiteral("D")};
        // The colon in '10:30' lies inside quotes and yields no name.
        QTest::newRow("time literal and casts") << QStringLiteral("SELECT '10:30', CAST(:X AS CHAR(5))") << QStringList{QStringLiteral("X")};
        QTest::newRow("none") << QStringLiteral("SELECT 1") << QStringList{};
    }

    void placeholders()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(SqlQuery::placeholders(sql), names);
    }

    void failureThrowsWithServerCodeAndConnectionSurvives()
    {
        try {
            // An unknown column: the program's account is told 1142, not 1146, for an
            // unknown table, as the server does not say which tables exist.
            SqlQuery(t->handle(), QStringLiteral("SELECT T_YOK_BOYLE_KOLON FROM A_UYE")).exec();
            QFAIL("expected an error");
        } catch (const DbError &e) {
            // The server's native code is kept on the error, and its text names the offending
            // column.
            QCOMPARE(e.nativeCode(), 1054);
            QVERIFY2(e.text().contains(QStringLiteral("T_YOK_BOYLE_KOLON")), qPrintable(e.text()));
        }
        // After the failure the same connection must still run a statement.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    }

    // The server's words reach the user whole: Turkish letters intact, nothing of the driver's.
    void serverWordsArriveWhole_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // A message raised by SIGNAL must reach e.text() bare. The ordinary server error in the
        // next row instead gets the program's prefix with its code.
        QTest::newRow("a routine's refusal") << "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SMS günlük kotası aşıldı'"
                                             << 1644 << "SMS günlük kotası aşıldı";
        QTest::newRow("a name the server quotes")
            << "SELECT T_YOK_ŞÖYLE_KOLON FROM A_UYE" << 1054
            << "Veritabanı işlemi yapılamadı (hata 1054): Unknown column 'T_YOK_ŞÖYLE_KOLON' in 'SELECT'";
    }
    void serverWordsArriveWhole()
    {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, text);
        try {
            SqlQuery(t->handle(), sql).exec();
            QFAIL("expected an error");
        } catch (const DbError &e) {
            QCOMPARE(e.nativeCode(), code);
            QCOMPARE(e.text(), text);
        }
    }

    void runsAgainWithNewValues()
    {
        Fixture f(t->handle());
        // A second building with its own name, so the two runs must return different rows.
        const int other = f.building({.name = QStringLiteral("İkinci Site")});
        // A statement over a merged view, run twice with different values: the server
        // cannot re-run such a prepared statement, so each run prepares afresh.
        SqlQuery q(t->handle(), QStringLiteral(
            "SELECT T.T_PELKORAN_ADI, BB.S FROM A_PELKORAN_TANIM T"
            " CROSS JOIN (SELECT NVL(SUM(B.KALAN), 0) AS S FROM UYE_BORCODEME B WHERE B.T_APARTID = :APARTID) BB"
            " WHERE T.T_ID = :APARTID"));
        // APARTID appears twice in the statement, and one bind fills both places.
        q.bind(QStringLiteral("APARTID"), b).exec();
        QVERIFY(q.next());
        // Deneme Sitesi is the name the test expects for the building made in initTestCase.
        QCOMPARE(q.text(QStringLiteral("T_PELKORAN_ADI")), QStringLiteral("Deneme Sitesi"));
        // Rebinding on the same SqlQuery and running exec again must give the second building's
        // name, not the first run's result.
        q.bind(QStringLiteral("APARTID"), other).exec();
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("T_PELKORAN_ADI")), QStringLiteral("İkinci Site"));
    }

    // A long list's rows read from the client library's buffers: each kind of value as bound
    // and as the server gives it back.
    void streamReadsWhatTheQueryReads_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << QStringLiteral("SELECT :V + 0") << QVariant(42) << QStringLiteral("42");
        // -9000000000 does not fit in 32 bits, so this row fails if the value is cut down to 32
        // bits.
        QTest::newRow("negative beyond 32 bits") << QStringLiteral("SELECT CAST(:V AS SIGNED)") << QVariant(qint64(-9'000'000'000))
                                                 << QStringLiteral("-9000000000");
        // A QVariant holding a null int binds SQL NULL. The expected null QString makes isNull(0)
        // true and text(0) null.
        QTest::newRow("null") << QStringLiteral("SELECT CAST(:V AS SIGNED)") << QVariant(QMetaType(QMetaType::Int)) << QString();
        QTest::newRow("Turkish text") << QStringLiteral("SELECT CONCAT(:V, '')") << QVariant(QStringLiteral("Not: :APARTID İiIı 🏠"))
                                      << QStringLiteral("Not: :APARTID İiIı 🏠");
        // 700 copies of ğş give 1400 characters, which is 2800 bytes in UTF-8.
        QTest::newRow("text past the first buffer") << QStringLiteral("SELECT REPEAT(:V, 700)") << QVariant(QStringLiteral("ğş"))
                                                    << QStringLiteral("ğş").repeated(700);
        // A leap day, also checked through date() below.
        QTest::newRow("date") << QStringLiteral("SELECT CAST(:V AS DATE)") << QVariant(QDate(2028, 2, 29))
                              << QStringLiteral("2028-02-29");
        // The decimal is bound as text and must come back with exactly its digits.
        QTest::newRow("decimal as exact text") << QStringLiteral("SELECT CAST(:V AS DECIMAL(14,2))")
                                               << QVariant(QStringLiteral("1234567.05")) << QStringLiteral("1234567.05");
    }
    void streamReadsWhatTheQueryReads()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The alias X gives the single column a name, so the data rows hold only the expression.
        SqlQuery q(t->handle(), sql + QStringLiteral(" AS X"));
        q.bind(QStringLiteral("V"), value);
        // Building the stream runs the statement, after which size() reports its one row.
        RowStream rows(q);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.next());
        QCOMPARE(rows.isNull(0), expected.isNull());
        QCOMPARE(rows.text(0), expected);
        if (value.typeId() == QMetaType::QDate)
            QCOMPARE(rows.date(0), value.toDate());
        // A second next() must report the end of the rows.
        QVERIFY(!rows.next());
    }

    // A long text grows its buffer for its row, and shorter texts after it read whole.
    void streamTextsOfEveryLength()
    {
        // Lengths run 10, 300, NULL, 5000, then 4, so a NULL and a short text come after longer
        // ones.
        SqlQuery q(t->handle(), QStringLiteral(
            "SELECT 1 AS N, REPEAT('ş', 10) AS T UNION ALL SELECT 2, REPEAT('ş', 300) UNION ALL"
            " SELECT 3, NULL UNION ALL SELECT 4, REPEAT('ş', 5000) UNION ALL SELECT 5, 'kısa' ORDER BY 1"));
        RowStream rows(q);
        QList<qsizetype> lengths;
        while (rows.next())
            lengths << (rows.isNull(rows.column(QStringLiteral("T"))) ? -1 : rows.text(1).size());
        QCOMPARE(lengths, (QList<qsizetype>{10, 300, -1, 5000, 4}));
    }

    // Repeated texts read as the plain ones do, NULL and empty included; a text equal to a
    // recent one shares its string, a long one past the first buffer too, and texts differing
    // only in case or read after many others do not.
    void streamRepeatedTexts()
    {
        // Rows 1 to 9 mix repeats, NULLs, empty texts and a difference only in case.
        QString sql = QStringLiteral(
            "SELECT 1 AS N, 'Aidat ödemesi' AS T UNION ALL SELECT 2, REPEAT('ğ', 400) UNION ALL SELECT 3, NULL"
            " UNION ALL SELECT 4, 'Aidat ödemesi' UNION ALL SELECT 5, '' UNION ALL SELECT 6, REPEAT('ğ', 400)"
            " UNION ALL SELECT 7, 'Aidat Ödemesi' UNION ALL SELECT 8, '' UNION ALL SELECT 9, NULL");
        // Twelve filler rows, numbered 11 to 22 and each with a distinct text, come between row 9
        // and row 30.
        for (int i = 1; i <= 12; ++i)
            sql += QStringLiteral(" UNION ALL SELECT %1, 'not %1'").arg(10 + i);
        // Row 30 repeats row 1's text after the fillers. With ORDER BY 1 the rows arrive in their
        // numbered order.
        SqlQuery q(t->handle(), sql + QStringLiteral(" UNION ALL SELECT 30, 'Aidat ödemesi' ORDER BY 1"));
        RowStream rows(q);
        QStringList read;
        while (rows.next()) {
            read << rows.repeatedText(1);
            // Each repeated read must equal the plain text() read of the same cell, its null state
            // included.
            QCOMPARE(read.last(), rows.text(1));
            QCOMPARE(read.last().isNull(), rows.isNull(1));
        }
        // The 9 listed rows, 12 fillers and row 30 make 22.
        QCOMPARE(read.size(), 22);
        QCOMPARE(read.mid(0, 9), (QStringList{QStringLiteral("Aidat ödemesi"), QStringLiteral("ğ").repeated(400), QString(),
                                             QStringLiteral("Aidat ödemesi"), QString(), QStringLiteral("ğ").repeated(400),
                                             QStringLiteral("Aidat Ödemesi"), QString(), QString()}));
        QVERIFY(read[2].isNull() && read[8].isNull());
        // Equal data pointers show that rows 1 and 4 share one string, as do the two 400-character
        // texts of rows 2 and 6.
        QCOMPARE(read[0].constData(), read[3].constData());
        QCOMPARE(read[1].constData(), read[5].constData());
        // Row 7 differs only in the case of Ö, so it must get its own string.
        QVERIFY(read[6].constData() != read[0].constData());
        QCOMPARE(read.last(), QStringLiteral("Aidat ödemesi"));
        // Row 30 equals row 1 in value, but read after the fillers it must not share row 1's
        // storage.
        QVERIFY(read.last().constData() != read[0].constData());
    }

    // A name used more than once, a quoted look-alike, and the refusals SqlQuery gives.
    void streamParametersAndRefusals()
    {
        // A appears twice unquoted and once inside quotes; only the two unquoted uses take the
        // bound value.
        SqlQuery q(t->handle(), QStringLiteral("SELECT :A + :A AS X, ':A' AS Y, :B AS Z"));
        q.bind(QStringLiteral("A"), 2).bind(QStringLiteral("B"), QStringLiteral("b"));
        RowStream rows(q);
        QVERIFY(rows.next());
        // 2 + 2 gives 4, and column() maps a name to its index.
        QCOMPARE(rows.integer(rows.column(QStringLiteral("X"))), 4);
        QCOMPARE(rows.text(rows.column(QStringLiteral("Y"))), QStringLiteral(":A"));
        QCOMPARE(rows.text(rows.column(QStringLiteral("Z"))), QStringLiteral("b"));
        // Asking column() for a name not in the result throws.
        QVERIFY_THROWS_EXCEPTION(DbError, rows.column(QStringLiteral("W")));

        SqlQuery unbound(t->handle(), QStringLiteral("SELECT :A AS X"));
        // The stream itself refuses a statement that has an unbound placeholder.
        QVERIFY_THROWS_EXCEPTION(DbError, RowStream{unbound});
        try {
            // A server error while the stream is being built surfaces as DbError with the server's
            // code.
            RowStream bad(SqlQuery(t->handle(), QStringLiteral("SELECT T_YOK_BOYLE_KOLON FROM A_UYE")));
            QFAIL("expected an error");
        } catch (const DbError &e) {
            QCOMPARE(e.nativeCode(), 1054);
        }
        // With StatementFault armed, building a stream must throw. It is disarmed before the
        // connection is checked again.
        StatementFault::arm(1);
        QVERIFY_THROWS_EXCEPTION(DbError, RowStream{SqlQuery(t->handle(), QStringLiteral("SELECT 1"))});
        StatementFault::disarm();
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    }

    void closedConnectionIsReportedNotCrashed()
    {
        // A Database that never opened hands out a handle, and building a SqlQuery on it must
        // throw DbError rather than crash.
        Database closed(QStringLiteral("never_opened"));
        QVERIFY_THROWS_EXCEPTION(DbError, SqlQuery(closed.handle(), QStringLiteral("SELECT 1")));
    }
};

QTEST_GUILESS_MAIN(TestSqlQuery)
#include "tst_sqlquery.moc"
