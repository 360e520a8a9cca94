// Reading bank statements and matching their lines, worked by hand: Turkish amounts and
// dates, the Turkish code page, CSV quoting, the header found below a title block of any
// length, fingerprints of repeated lines, and which account a description points to.

#include "ledger/StatementMatch.h"
#include "ledger/StatementRules.h"
#include "ledger/StatementStep.h"

#include <QTest>

// Registers std::optional<Money> with Qt's meta-type system so QTest::addColumn and QFETCH can
// carry it as a data column. An empty optional marks text that must not be read as an amount.
Q_DECLARE_METATYPE(std::optional<Money>)

using namespace StatementRules;

// Each private slot is a test case. A slot with a _data twin receives one row of that table per
// run through QFETCH.
class TestStatementRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Amounts are counted in kuruş, a hundredth of a lira, so "1.234,56" reads as 123456 and "300"
    // as 30000. The rows cover Turkish grouping, a sign at the front, at the end or as brackets,
    // currency marks, spreadsheet-style points and English grouping.
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Money>>("amount");
        // Wraps a kuruş count in a filled optional, so the expected values read the same on every
        // row.
        const auto k = [](qint64 kurus) { return std::optional<Money>(Money::fromKurus(kurus)); };
        QTest::newRow("turkish") << QStringLiteral("1.234,56") << k(123456);
        QTest::newRow("negative") << QStringLiteral("-1.250,00") << k(-125000);
        QTest::newRow("trailing minus") << QStringLiteral("75,50-") << k(-7550);
        QTest::newRow("brackets") << QStringLiteral("(75,00)") << k(-7500);
        QTest::newRow("plus and currency") << QStringLiteral("+500,00 TL") << k(50000);
        QTest::newRow("lira sign") << QStringLiteral("₺ 12,5") << k(1250);
        QTest::newRow("millions") << QStringLiteral("1.234.567,89") << k(123456789);
        QTest::newRow("no decimals") << QStringLiteral("300") << k(30000);
        // These two rows pin how a lone point is read. Followed by three digits it groups
        // thousands ("1.234" gives 123400). Followed by one digit it is the decimal point ("150.5"
        // gives 15050).
        QTest::newRow("thousands point only") << QStringLiteral("1.234") << k(123400);
        QTest::newRow("spreadsheet decimal") << QStringLiteral("150.5") << k(15050);
        QTest::newRow("spreadsheet negative") << QStringLiteral("-1250") << k(-125000);
        QTest::newRow("english grouping") << QStringLiteral("1,234.56") << k(123456);
        // From here on, the rows expect no amount at all: a word, empty text, more than one comma,
        // and a date whose points would otherwise look like grouping.
        QTest::newRow("text") << QStringLiteral("Bakiye") << std::optional<Money>();
        QTest::newRow("empty") << QString() << std::optional<Money>();
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << std::optional<Money>();
        QTest::newRow("date") << QStringLiteral("01.12.2026") << std::optional<Money>();
    }
    // Presence is compared first, and the kuruş only when a value is expected. Dereferencing an
    // empty got would be undefined.
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Money>, amount);
        const std::optional<Money> got = parseAmount(text);
        QCOMPARE(got.has_value(), amount.has_value());
        if (amount)
            QCOMPARE(got->kurus(), amount->kurus());
    }

    // Dates are day first, with points, slashes or dashes. Two-digit years and a trailing time are
    // allowed, as is ISO year-first and a spreadsheet day number. An invalid QDate marks text that
    // must not parse.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("dots") << QStringLiteral("05.12.2026") << QDate(2026, 12, 5);
        QTest::newRow("slashes") << QStringLiteral("5/12/2026") << QDate(2026, 12, 5);
        QTest::newRow("dashes") << QStringLiteral("05-12-2026") << QDate(2026, 12, 5);
        QTest::newRow("short year") << QStringLiteral("05.12.26") << QDate(2026, 12, 5);
        QTest::newRow("with time") << QStringLiteral("05.12.2026 14:32:10") << QDate(2026, 12, 5);
        QTest::newRow("iso") << QStringLiteral("2026-12-05") << QDate(2026, 12, 5);
        QTest::newRow("iso with time") << QStringLiteral("2026-12-05T08:00:00") << QDate(2026, 12, 5);
        // 46 361 days after 30.12.1899.
        QTest::newRow("day number") << QStringLiteral("46361") << QDate(2026, 12, 5);
        // The leap day parses in 2024, but the next row's 29 February 2026 must give an invalid
        // date. The parser has to check the calendar, not just the shape of the fields.
        QTest::newRow("leap day") << QStringLiteral("29.02.2024") << QDate(2024, 2, 29);
        QTest::newRow("no such day") << QStringLiteral("29.02.2026") << QDate();
        QTest::newRow("text") << QStringLiteral("Tarih") << QDate();
        // An amount with points must not be taken for a dotted date.
        QTest::newRow("amount") << QStringLiteral("1.250,00") << QDate();
    }
    // QDate() is invalid and compares equal only to another invalid date. The failure rows
    // therefore check that parseDate returns no date at all.
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseDate(text), date);
    }

    void windows1254()
    {
        // Ş İ Ğ Ü Ö Ç ş ı ğ ü ö ç and the euro sign, as the Turkish code page writes them.
        const QByteArray bytes("\xDE\xDD\xD0\xDC\xD6\xC7 \xFE\xFD\xF0\xFC\xF6\xE7 \x80", 15);
        // decodeText must tell the code page from the bytes alone. These bytes are not valid
        // UTF-8, so they are read as Windows-1254.
        QCOMPARE(decodeText(bytes), QStringLiteral("ŞİĞÜÖÇ şığüöç €"));
        // Valid UTF-8 stays UTF-8, its byte-order mark dropped.
        QCOMPARE(decodeText(QByteArray("\xEF\xBB\xBFKILI\xC3\x87", 9)), QStringLiteral("KILIÇ"));
    }

    // The text holds five lines: a title, an empty line, a quoted header, a quoted line, and an
    // unquoted line with a bare \n and no final newline.
    void csv()
    {
        const QList<QStringList> rows =
            parseCsv(QStringLiteral("\"Başlık\"\r\n\r\n\"Tarih\",\"Açıklama\",\"Tutar\"\r\n"
                                    "\"01/12/2026\",\"EFT, \"\"AYŞE\"\"\",\"1.000,00\"\n02/12/2026,X,5"));
        // Four rows come out of five text lines. The empty line is dropped, so rows[1] is the
        // header and rows[2] the first statement line.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], QStringList{QStringLiteral("Başlık")});
        // Inside quotes, a comma stays part of the field and a doubled quote becomes one quote
        // mark.
        QCOMPARE(rows[2], (QStringList{QStringLiteral("01/12/2026"), QStringLiteral("EFT, \"AYŞE\""), QStringLiteral("1.000,00")}));
        // The last line mixes a plain \n ending with the \r\n endings before it, and has no
        // terminator. It still yields its three fields.
        QCOMPARE(rows[3].size(), 3);
        // Semicolons win where they are the separator, whatever commas the amounts hold.
        const QList<QStringList> semi = parseCsv(QStringLiteral("Tarih;Tutar\n01.12.2026;1.250,00\n"));
        QCOMPARE(semi[1], (QStringList{QStringLiteral("01.12.2026"), QStringLiteral("1.250,00")}));
    }

    // fold gives upper-case ASCII. Ş, Ç, Ğ, Ü and Ö lose their marks, and both dotted and dotless
    // i become I. So "Kılıç" and "kilic" fold to the same text.
    void fold()
    {
        QCOMPARE(StatementRules::fold(QStringLiteral("Ayşe Kılıç İğdır ÜÖ")), QStringLiteral("AYSE KILIC IGDIR UO"));
        QCOMPARE(StatementRules::fold(QStringLiteral("ayse kilic")), QStringLiteral("AYSE KILIC"));
    }

    // Rows above the header are skipped whatever their number; amounts come from a signed
    // column or from debit and credit; totals and blank amounts are left out; identical lines
    // keep apart by their order.
    void parseUnderHeader()
    {
        // Seven rows: a title, the header, four lines and a totals row. The two HAVALE rows are
        // identical in every cell, which is what the occurrence index has to keep apart.
        const QList<QStringList> rows = {
            {QStringLiteral("BANKA")},
            {QStringLiteral("İşlem Tarihi"), QStringLiteral("Açıklama"), QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Dekont")},
            {QStringLiteral("01/12/2026"), QStringLiteral("EFT  ayşe"), QString(), QStringLiteral("750,00"), QStringLiteral("D1")},
            {QStringLiteral("02/12/2026"), QStringLiteral("BAKIM"), QStringLiteral("2.000,00"), QString(), QString()},
            {QStringLiteral("03/12/2026"), QStringLiteral("HAVALE"), QString(), QStringLiteral("1.000,00"), QStringLiteral("A3")},
            {QStringLiteral("03/12/2026"), QStringLiteral("HAVALE"), QString(), QStringLiteral("1.000,00"), QStringLiteral("A3")},
            {QStringLiteral("Toplam"), QString(), QStringLiteral("2.000,00"), QStringLiteral("2.750,00")},
        };
        // The date column is named in upper case with dotted İ, while the file writes "İşlem
        // Tarihi". The header lookup has to see past letter case.
        Columns c;
        c.date = QStringLiteral("İŞLEM TARİHİ");
        c.description = QStringLiteral("Açıklama");
        c.debit = QStringLiteral("Borç");
        c.credit = QStringLiteral("Alacak");
        c.reference = QStringLiteral("Dekont");
        const Parsed p = parse(rows, c, QStringLiteral("Örnek Bank"));
        // headerRow is the index of the header within rows. Here it is 1, below the one-cell
        // title.
        QCOMPARE(p.headerRow, 1);
        // The totals row, whose date cell holds "Toplam", is left out. The other four rows below
        // the header become lines.
        QCOMPARE(p.lines.size(), 4);
        QCOMPARE(p.lines[0].amount.kurus(), 75000);
        // The double space in "EFT  ayşe" collapses to one, and the reference cell "D1" is
        // appended after a space.
        QCOMPARE(p.lines[0].description, QStringLiteral("EFT ayşe D1"));
        // A value in the debit column (Borç) becomes a negative amount: 2.000,00 gives -200000.
        QCOMPARE(p.lines[1].amount.kurus(), -200000);
        QCOMPARE(p.lines[1].date, QDate(2026, 12, 2));
        QVERIFY(p.lines[2].fingerprint != p.lines[3].fingerprint);
        // The first argument is empty because no account row stands above this header. The last
        // argument is the line's occurrence among identical lines: 0 for the first HAVALE row.
        QCOMPARE(p.lines[2].fingerprint, fingerprint(QString(), QDate(2026, 12, 3), Money::fromKurus(100000),
                                                     QStringLiteral("HAVALE A3"), 0));
        // The description is written "havale  a3", yet must equal the parsed line's fingerprint.
        // So fingerprint ignores letter case and runs of spaces. The index 1 marks the second
        // identical row.
        QCOMPARE(p.lines[3].fingerprint, fingerprint(QString(), QDate(2026, 12, 3), Money::fromKurus(100000),
                                                     QStringLiteral("havale  a3"), 1));
        // The identity lines posted before kept, for telling them again.
        QCOMPARE(p.lines[3].bankKeyed, bankKeyedFingerprint(QStringLiteral("ÖRNEK BANK"), QDate(2026, 12, 3),
                                                            Money::fromKurus(100000), QStringLiteral("havale  a3"), 1));
        // The two keys differ for the same line, so the offer step can look a line up under either
        // one.
        QVERIFY(p.lines[3].bankKeyed != p.lines[3].fingerprint);
        // The same header two rows lower gives the same fingerprints.
        QList<QStringList> longer = rows;
        // Inserting at 0 twice puts "Şube" first and the IBAN row second. "TR00" is too short to
        // count as an account (see "short iban is none" below), so the fingerprints are not
        // disturbed.
        longer.insert(0, {QStringLiteral("IBAN"), QStringLiteral("TR00")});
        longer.insert(0, {QStringLiteral("Şube")});
        const Parsed q = parse(longer, c, QStringLiteral("Örnek Bank"));
        QCOMPARE(q.headerRow, 3);
        // The occurrence index counts among identical lines, not file rows. Moving the header two
        // rows down changes nothing.
        QCOMPARE(q.lines[3].fingerprint, p.lines[3].fingerprint);
        // The bank's name as typed takes no part.
        QCOMPARE(parse(rows, c, QStringLiteral("TC Ziraat")).lines[0].fingerprint, p.lines[0].fingerprint);
        // Another account's identical line is another line; the same account's is the same, however written.
        QList<QStringList> ofAccount = rows;
        // The same account is written three ways. Here the IBAN is spaced out in the cell beside
        // its label.
        ofAccount.insert(0, {QStringLiteral("IBAN:"), QStringLiteral("TR12 0001 0000 0000 0000 0000 01")});
        QList<QStringList> ofAccountAgain = rows;
        // Here it sits in one cell, unspaced, after the label.
        ofAccountAgain.insert(0, {QStringLiteral("IBAN: TR120001000000000000000001")});
        QList<QStringList> ofOther = rows;
        // This IBAN differs from the others only in its last digit.
        ofOther.insert(0, {QStringLiteral("IBAN:"), QStringLiteral("TR12 0001 0000 0000 0000 0000 02")});
        // An account found above the header enters the fingerprint, so the line differs from p's,
        // which had none.
        const QString first = parse(ofAccount, c, QStringLiteral("Ziraat Bankası")).lines[0].fingerprint;
        QVERIFY(first != p.lines[0].fingerprint);
        // The same account in another layout, under another bank name, gives the same fingerprint.
        // The account number is normalised before it goes in.
        QCOMPARE(parse(ofAccountAgain, c, QStringLiteral("TC Ziraat")).lines[0].fingerprint, first);
        QVERIFY(parse(ofOther, c, QStringLiteral("Ziraat Bankası")).lines[0].fingerprint != first);
        // Headers the file does not hold: nothing read.
        c.date = QStringLiteral("Valör");
        // With a named column that no row holds, no header is found and headerRow is -1.
        QCOMPARE(parse(rows, c, QStringLiteral("Örnek Bank")).headerRow, -1);
    }

    // The account a statement is of, from the rows above its header only.
    void fileAccount_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("account");
        const QStringList header = {QStringLiteral("Tarih"), QStringLiteral("Açıklama"), QStringLiteral("Tutar")};
        // A lower-case, spaced IBAN comes back in upper case with its spaces removed.
        QTest::newRow("iban in one cell") << QList<QStringList>{{QStringLiteral("IBAN: tr12 0001 0000 0000 0000 0000 01")}, header}
                                          << QStringLiteral("TR120001000000000000000001");
        QTest::newRow("iban beside its label")
            << QList<QStringList>{{QStringLiteral("IBAN"), QStringLiteral("TR120001000000000000000001")}, header}
            << QStringLiteral("TR120001000000000000000001");
        // After an account-number label, only the digits are kept: "1234-5678" gives "12345678".
        QTest::newRow("account number after colon")
            << QList<QStringList>{{QStringLiteral("Hesap No: 1234-5678")}, header} << QStringLiteral("12345678");
        // The number may sit past an empty cell to the right of its label.
        QTest::newRow("account number in next cell")
            << QList<QStringList>{{QStringLiteral("HESAP NUMARASI"), QString(), QStringLiteral("98765")}, header}
            << QStringLiteral("98765");
        // An IBAN is preferred to an account number, even when it appears in a later row.
        QTest::newRow("iban wins over account number")
            << QList<QStringList>{{QStringLiteral("Hesap No"), QStringLiteral("555")},
                                  {QStringLiteral("TR120001000000000000000001")}, header}
            << QStringLiteral("TR120001000000000000000001");
        QTest::newRow("short iban is none") << QList<QStringList>{{QStringLiteral("IBAN"), QStringLiteral("TR00")}, header}
                                            << QString();
        // Only rows above the header are searched, so the IBAN in a statement line gives nothing.
        QTest::newRow("below the header is a line")
            << QList<QStringList>{header, {QStringLiteral("TR120001000000000000000001")}} << QString();
    }
    void fileAccount()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, account);
        // The header index comes from an exact match on the header list, which every row set here
        // contains. int() narrows the qsizetype that indexOf returns.
        QCOMPARE(StatementRules::fileAccount(rows, int(rows.indexOf(QStringList{QStringLiteral("Tarih"), QStringLiteral("Açıklama"),
                                                                                 QStringLiteral("Tutar")}))),
                 account);
    }

    void guessHeader()
    {
        // Of the two date headers, İşlem Tarihi must be chosen over Valör Tarihi. With Borç and
        // Alacak present, no signed-amount column is taken, and Bakiye is left unused.
        const Columns c = guessColumns({QStringLiteral("İşlem Tarihi"), QStringLiteral("Valör Tarihi"), QStringLiteral("AÇIKLAMA"),
                                        QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye"),
                                        QStringLiteral("Dekont No")});
        QCOMPARE(c.date, QStringLiteral("İşlem Tarihi"));
        QCOMPARE(c.description, QStringLiteral("AÇIKLAMA"));
        QCOMPARE(c.debit, QStringLiteral("Borç"));
        QCOMPARE(c.credit, QStringLiteral("Alacak"));
        QCOMPARE(c.reference, QStringLiteral("Dekont No"));
        QVERIFY(c.amount.isEmpty());
    }

    void matching_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("kurus");
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("confidence");
        // Accounts: 0 Ayşe Kılıç A/1 owes 500; 1 Mehmet Kılıç A/2 owes 750; 2 Zeynep Şahin A/3;
        // 3 Hasan Demir (owner) A/3; 4 Can Öztürk B/4.
        QTest::newRow("full name and amount") << QStringLiteral("EFT AYŞE KILIÇ ARALIK AİDAT") << qint64(50000) << 0 << 65;
        QTest::newRow("full name, ascii") << QStringLiteral("ayse kilic") << qint64(1000) << 0 << 50;
        // The surname alone fits accounts 0 and 1. Block A and "D:2" single out account 1.
        QTest::newRow("surname, block and door") << QStringLiteral("HAVALE KILIC A BLOK D:2") << qint64(1) << 1 << 65;
        // Two residents named Kılıç: the amount settles it ...
        QTest::newRow("same surname, amount decides") << QStringLiteral("KILIÇ AİDAT") << qint64(50000) << 0 << 40;
        // ... and without it nobody is sure.
        QTest::newRow("same surname, no other sign") << QStringLiteral("KILIÇ AİDAT") << qint64(1) << -1 << 25;
        // "A3" is block and door written together. It matches "A Blok" door 3, and with the full
        // name gives 90.
        QTest::newRow("block and door written together") << QStringLiteral("A3 ZEYNEP ŞAHİN") << qint64(1) << 2 << 90;
        // Zeynep Şahin and Hasan Demir share A Blok 3. The name picks Hasan Demir's account, index
        // 3.
        QTest::newRow("block-door, owner's name") << QStringLiteral("A-3 HASAN DEMİR KİRA") << qint64(1) << 3 << 90;
        // "DAİRE 4" is a door keyword. Only account 4 has door 4, though the text names no block.
        QTest::newRow("door keyword in another block") << QStringLiteral("CAN ÖZTÜRK DAİRE 4") << qint64(1) << 4 << 75;
        // Neither a name, a flat, nor the 30000 fits any account, so the result is -1 with
        // confidence 0.
        QTest::newRow("nothing") << QStringLiteral("FAST GÖNDEREN BİLİNMEYEN KİŞİ") << qint64(30000) << -1 << 0;
        // A door alone, with two accounts behind it, is not enough.
        QTest::newRow("door only, shared flat") << QStringLiteral("ODEME NO:3") << qint64(1) << -1 << 25;
    }
    // The Matcher is built from accounts given as block, door, name and amount owed. The account
    // it returns is the index in that list, or -1 when unsure.
    void matching()
    {
        QFETCH(QString, description);
        QFETCH(qint64, kurus);
        QFETCH(int, account);
        QFETCH(int, confidence);
        const StatementMatch::Matcher m({{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Ayşe Kılıç"), Money::fromKurus(50000)},
                                         {QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("Mehmet Kılıç"), Money::fromKurus(75000)},
                                         {QStringLiteral("A Blok"), QStringLiteral("3"), QStringLiteral("Zeynep Şahin"), Money()},
                                         {QStringLiteral("A Blok"), QStringLiteral("3"), QStringLiteral("Hasan Demir"), Money()},
                                         {QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("Can Öztürk"), Money()}});
        const StatementMatch::Match got = m.match(description, Money::fromKurus(kurus));
        QCOMPARE(got.account, account);
        QCOMPARE(got.confidence, confidence);
    }

    // From read lines to the offer: posted lines (under either key) left out and counted,
    // money in matched and ticked only when sure, money out offered unticked, file order kept.
    void offer_data()
    {
        QTest::addColumn<QStringList>("lines");  // "description|kurus"
        QTest::addColumn<QStringList>("known");  // fingerprints known, "f<i>" or "b<i>" by line
        QTest::addColumn<QStringList>("credits"); // "account:chosen" in file order
        QTest::addColumn<int>("debits");
        QTest::addColumn<int>("skipped");
        // Four lines in file order. The first is a credit naming account 0 with its block, door
        // and owed amount. Then come a debit, a credit naming no one, and a credit naming account
        // 1.
        const QStringList mixed{QStringLiteral("EFT AYŞE KILIÇ A BLOK 1|50000"), QStringLiteral("ELEKTRİK FATURASI|-125000"),
                                QStringLiteral("GÖNDEREN BİLİNMİYOR|30000"), QStringLiteral("HAVALE CAN ÖZTÜRK B 4|40000")};
        // With nothing known, the credits come out as matched-and-ticked, unmatched-and-unticked,
        // then matched-and-ticked. The single debit is offered on its own.
        QTest::newRow("nothing known") << mixed << QStringList() << QStringList{"0:1", "-1:0", "1:1"} << 1 << 0;
        QTest::newRow("known by its fingerprint") << mixed << QStringList{"f0"} << QStringList{"-1:0", "1:1"} << 1 << 1;
        QTest::newRow("known by the old bank key") << mixed << QStringList{"b3", "f1"} << QStringList{"0:1", "-1:0"} << 0 << 2;
        // Known keys may mix both kinds line by line. All four lines are still skipped.
        QTest::newRow("all known") << mixed << QStringList{"f0", "b1", "f2", "f3"} << QStringList() << 0 << 4;
        QTest::newRow("no lines") << QStringList() << QStringList() << QStringList() << 0 << 0;
    }
    void offer()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, known);
        QFETCH(QStringList, credits);
        QFETCH(int, debits);
        QFETCH(int, skipped);
        QList<Line> read;
        // Each line's fingerprint is "f<i>" and its bank key "b<i>", so the known list can name
        // lines directly. Distinct dates keep the lines apart.
        for (int i = 0; i < lines.size(); ++i) {
            Line l;
            l.row = i;
            l.date = QDate(2026, 12, 1 + i);
            l.description = lines[i].section(u'|', 0, 0);
            // section(u'|', 1) takes everything after the first bar, so a minus sign in the kuruş
            // part survives.
            l.amount = Money::fromKurus(lines[i].section(u'|', 1).toLongLong());
            l.fingerprint = QStringLiteral("f%1").arg(i);
            l.bankKeyed = QStringLiteral("b%1").arg(i);
            read << l;
        }
        // fingerprints returns both keys of every line, two per line.
        QCOMPARE(StatementStep::fingerprints(read).size(), 2 * read.size());
        const QList<StatementMatch::Account> accounts{{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Ayşe Kılıç"), Money::fromKurus(50000)},
                                                      {QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("Can Öztürk"), Money()}};
        const StatementStep::Offer o =
            StatementStep::offer(read, QSet<QString>(known.begin(), known.end()), accounts);
        QStringList got;
        for (const StatementStep::Credit &c : o.credits) {
            // Credits hold only positive amounts. Each one is rendered as "account:chosen" to
            // compare against the expected list in order.
            QVERIFY(c.line.amount > Money());
            got << QStringLiteral("%1:%2").arg(c.account).arg(int(c.chosen));
        }
        QCOMPARE(got, credits);
        QCOMPARE(o.debits.size(), debits);
        // Every debit must be negative and offered unticked.
        for (const StatementStep::Debit &d : o.debits)
            QVERIFY(!d.chosen && d.line.amount < Money());
        QCOMPARE(o.skipped, skipped);
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestStatementRules)
#include "tst_statementrules.moc"
