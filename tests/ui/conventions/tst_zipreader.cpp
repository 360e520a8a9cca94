// Reading a zip's entries: deflated and stored entries whole, a name that is not there, and
// every damaged or hostile file refused without a crash: changed bytes, a damaged stream, an
// encrypted entry, an entry past the size limit, and files that are no zip at all.
#include "ui/conventions/ZipReader.h"
#include "support/ZipMaker.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(ZipReader::Entry)

namespace {

// Repeated two hundred times so the size-limit rows can test against the entry's exact length. The
// Turkish letters give the stored case a byte to flip.
const QByteArray kSheet = QByteArray("<row><c t=\"inlineStr\"><is><t>Çağrı Işık</t></is></c></row>\n").repeated(200);
const QString kName = QStringLiteral("xl/worksheets/sheet1.xml");

// Only the sheet entry takes the method and password. The content-types entry is built the same
// way every time, so each opened file still has an entry that reads after the sheet is refused.
QByteArray workbook(ZipEntry::Method method, const QByteArray &password = {})
{
    return makeZip({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                    {kName, kSheet, method, password}});
}

} // namespace

class TestZipReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<ZipReader::Entry>("entry");

        using E = ZipReader::Entry;
        const QByteArray deflated = workbook(ZipEntry::Method::Deflated);
        const QByteArray stored = workbook(ZipEntry::Method::Stored);
        const qint64 size = kSheet.size();
        QTest::newRow("deflated") << deflated << kName << ZipReader::kEntryLimit << true << E::Read;
        QTest::newRow("stored") << stored << kName << ZipReader::kEntryLimit << true << E::Read;
        // The limit is checked against the unpacked size. A limit equal to kSheet.size() still
        // reads, and one byte less gives Broken rather than a shortened read.
        QTest::newRow("exactly the limit") << deflated << kName << size << true << E::Read;
        QTest::newRow("one byte past the limit") << deflated << kName << size - 1 << true << E::Broken;
        QTest::newRow("no such entry") << deflated << QStringLiteral("xl/sharedStrings.xml") << ZipReader::kEntryLimit
                                       << true << E::Missing;
        // Names match exactly, including case, so a change of case alone counts as Missing.
        QTest::newRow("names are exact") << deflated << QStringLiteral("XL/worksheets/sheet1.xml")
                                         << ZipReader::kEntryLimit << true << E::Missing;

        // Flips the low bit of the byte after the first 'Ç' in the stored entry. Names and sizes
        // stay intact, so the reader must notice the change from the data itself.
        QByteArray changed = stored;
        const qsizetype at = changed.indexOf("Çağrı");
        changed[at + 1] = changed.at(at + 1) ^ 1;
        QTest::newRow("stored byte changed") << changed << kName << ZipReader::kEntryLimit << true << E::Broken;

        // Overwrites 16 bytes with 0xff, starting 4 bytes into the entry's compressed data, so the
        // deflate stream itself is damaged.
        QByteArray damaged = deflated;
        const qsizetype data = zipDataOffset(deflated, kName);
        damaged.replace(data + 4, 16, QByteArray(16, '\xff'));
        QTest::newRow("deflate stream damaged") << damaged << kName << ZipReader::kEntryLimit << true << E::Broken;

        // The reader refuses an encrypted entry as Broken, whatever its contents.
        QTest::newRow("encrypted") << workbook(ZipEntry::Method::Deflated, "gizli") << kName << ZipReader::kEntryLimit
                                   << true << E::Broken;
        QTest::newRow("not a zip") << QByteArray("Tarih;Açıklama;Tutar\n") << kName << ZipReader::kEntryLimit << false
                                   << E::Broken;
        QTest::newRow("empty file") << QByteArray() << kName << ZipReader::kEntryLimit << false << E::Broken;
        // Cutting the file in half removes the central directory at the end of the zip, so the
        // file does not open at all.
        QTest::newRow("directory cut off") << deflated.left(deflated.size() / 2) << kName << ZipReader::kEntryLimit
                                           << false << E::Broken;
    }
    void entries()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        QFETCH(bool, opens);
        QFETCH(ZipReader::Entry, entry);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ekstre.xlsx"));
        writeFileBytes(path, file);

        ZipReader zip(path);
        QCOMPARE(zip.isOpen(), opens);
        // Starts non-empty so the check below shows that every result except Read leaves the
        // output empty.
        QByteArray bytes("left over");
        QCOMPARE(zip.read(name, &bytes, limit), entry);
        QCOMPARE(bytes, entry == ZipReader::Entry::Read ? kSheet : QByteArray());
        // The reader stays usable after a refusal.
        if (opens)
            QCOMPARE(zip.read(QStringLiteral("[Content_Types].xml"), &bytes), ZipReader::Entry::Read);
    }

    // A path with no file behaves like a file that is no zip: it is not open, and reads give
    // Broken.
    void missingFile()
    {
        QTemporaryDir dir;
        ZipReader zip(dir.filePath(QStringLiteral("yok.xlsx")));
        QVERIFY(!zip.isOpen());
        QByteArray bytes;
        QCOMPARE(zip.read(kName, &bytes), ZipReader::Entry::Broken);
    }
};

// No widgets are made here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestZipReader)
#include "tst_zipreader.moc"
