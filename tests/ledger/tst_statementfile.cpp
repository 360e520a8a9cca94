// A bank statement's .xlsx read into rows, and every file that is not one it can read refused
// with its Turkish message instead of a crash: no zip, no sheet, damaged entries, a sheet that
// unpacks past the size limit, broken XML, and cells placed to fill the memory. A text
// statement is refused in the same way when it is far larger than any bank's.
#include "ledger/StatementFile.h"
#include "ledger/StatementRules.h"
#include "ui/conventions/ZipReader.h"
#include "support/ZipMaker.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kStrings = QStringLiteral("xl/sharedStrings.xml");
const QString kUnreadable = QStringLiteral("Excel (.xlsx) dosyası açılamadı.");

QByteArray sheet(const QByteArray &rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A header and one line: a shared string, an inline string, a day number and an amount.
const QByteArray kRows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>Tutar</t></is></c></row>"
                         "<row r=\"2\"/>"
                         "<row r=\"3\"><c r=\"A3\"><v>46357</v></c><c r=\"B3\" t=\"s\"><v>1</v></c><c r=\"C3\"><v>150.5</v></c></row>";
const QByteArray kSharedStrings = "<sst><si><t>Tarih</t></si><si><r><t>EFT </t></r><r><t>Ayşe Kılıç</t></r></si></sst>";

QByteArray damagedAt(QByteArray zip, const QString &entry)
{
    const qsizetype at = zipDataOffset(zip, entry);
    return zip.replace(at + 2, 8, QByteArray(8, '\xff'));
}

} // namespace

class TestStatementFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void xlsx_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<QStringList>>("rows");

        const QByteArray good = makeZip({{kStrings, kSharedStrings}, {kSheet, sheet(kRows)}});
        QTest::newRow("read") << good << QString()
                              << QList<QStringList>{{QStringLiteral("Tarih"), QString(), QStringLiteral("Tutar")},
                                                    {QStringLiteral("46357"), QStringLiteral("EFT Ayşe Kılıç"), QStringLiteral("150.5")}};
        // Cells past the last column a spreadsheet has are left out; the row is kept.
        QTest::newRow("past the last column")
            << makeZip({{kSheet, sheet("<row><c r=\"A1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c>"
                                       "<c r=\"AAAAAAAAAAAAAAA1\"><v>3</v></c></row>")}})
            << QString() << QList<QStringList>{{QStringLiteral("1")}};

        QTest::newRow("not a zip") << QByteArray("Tarih;Tutar\n01.12.2026;5\n") << kUnreadable << QList<QStringList>();
        QTest::newRow("empty file") << QByteArray() << kUnreadable << QList<QStringList>();
        QTest::newRow("no sheet") << makeZip({{kStrings, kSharedStrings}})
                                  << QStringLiteral("Excel (.xlsx) dosyasında çalışma sayfası bulunamadı.") << QList<QStringList>();
        QTest::newRow("sheet damaged") << damagedAt(good, kSheet) << kUnreadable << QList<QStringList>();
        QTest::newRow("shared strings damaged") << damagedAt(good, kStrings) << kUnreadable << QList<QStringList>();
        // A few dozen kilobytes that unpack to more than the limit.
        QTest::newRow("sheet past the size limit")
            << makeZip({{kSheet, sheet(kRows) + QByteArray(ZipReader::kEntryLimit, ' ')}}) << kUnreadable
            << QList<QStringList>();
        // Rows of one far cell each, padded to some sixteen thousand cells a row.
        QTest::newRow("cells to fill the memory")
            << makeZip({{kSheet, sheet(QByteArray("<row><c r=\"XFD1\"><v>1</v></c></row>").repeated(300))}}) << kUnreadable
            << QList<QStringList>();
        QTest::newRow("broken XML") << makeZip({{kSheet, sheet(kRows).chopped(10)}})
                                    << QStringLiteral("Excel (.xlsx) dosyası bozuk: ") << QList<QStringList>();
    }
    void xlsx()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QFETCH(QList<QStringList>, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ekstre Aralık.XLSX"));
        writeFileBytes(path, file);

        const StatementFile::Read read = StatementFile::read(path);
        if (error.endsWith(u' '))
            QVERIFY2(read.error.startsWith(error) && read.error.size() > error.size(), qPrintable(read.error));
        else
            QCOMPARE(read.error, error);
        QCOMPARE(read.rows, rows);
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("rows");
        const QString tooLarge = QStringLiteral("Dosya açılamadı: bir banka ekstresi için fazla büyük.");
        const QByteArray line = "01.12.2026;EFT AYŞE KILIÇ ARALIK AİDAT;500,00\n";
        QTest::newRow("a statement") << "Tarih;Açıklama;Tutar\n" + line.repeated(3) << QString() << 4;
        QTest::newRow("a year of a large building's lines") << line.repeated(60'000) << QString() << 60'000;
        QTest::newRow("past the size limit") << QByteArray(16 * 1024 * 1024 + 1, 'a') << tooLarge << 0;
        QTest::newRow("separators to fill the memory") << QByteArray(2'000'001, ';') << tooLarge << 0;
    }
    void text()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ekstre Aralık.csv"));
        writeFileBytes(path, file);

        const StatementFile::Read read = StatementFile::read(path);
        QCOMPARE(read.error, error);
        QCOMPARE(read.rows.size(), rows);
    }

    // The first hour's sample statement, shipped beside README and in the package, reads as
    // a first file of a bank does: its columns guessed from its header, eight lines (six in,
    // two out), of the IBAN named above the header.
    void firstHourSample()
    {
        const StatementFile::Read read =
            StatementFile::read(QStringLiteral(PELKORAN_SOURCE_DIR "/samples/ornek-banka-ekstresi.csv"));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        StatementRules::Columns columns;
        for (const QStringList &row : read.rows) {
            columns = StatementRules::guessColumns(row);
            if (!columns.date.isEmpty() && !columns.description.isEmpty())
                break;
        }
        QCOMPARE(columns.amount, QStringLiteral("Tutar"));
        const StatementRules::Parsed parsed = StatementRules::parse(read.rows, columns, QStringLiteral("Demo Bankası"));
        QCOMPARE(parsed.lines.size(), 8);
        QCOMPARE(std::count_if(parsed.lines.begin(), parsed.lines.end(), [](const auto &l) { return l.amount > Money(); }), 6);
        QCOMPARE(parsed.unreadable, 0);
        QCOMPARE(StatementRules::fileAccount(read.rows, parsed.headerRow), QStringLiteral("TR120001000000000000123456"));
    }
};

QTEST_GUILESS_MAIN(TestStatementFile)
#include "tst_statementfile.moc"
