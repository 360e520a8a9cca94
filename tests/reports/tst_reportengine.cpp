// The report engine and the layouts without a database: page breaks, repeated group
// headers, page numbers, empty reports, the amount columns, and the preview window.
#include "reports/Layouts.h"
#include "reports/ReportPreview.h"
#include "support/RecordingUi.h"
#include "support/Widgets.h"
#include "tests/reports/ReportCapture.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QPrinter>
#include <QtTest>

namespace {

// A fixed print moment, so that every heading, footer and suggested file name the tests compare
// against is the same on each run and never depends on the clock.
const QDateTime kPrinted(QDate(2026, 3, 5), QTime(14, 30, 15));

// Builds member-list data. For each (block, count) pair it appends count flats numbered from 1, so
// {{"A", 60}} yields 60 rows whose owner and tenant texts end in A1 to A60. That lets a test tell
// which rows landed on which page.
ResultSet memberRows(const QList<std::pair<QString, int>> &blocks)
{
    // Rows are positional lists, so this column order must match the order of the values appended
    // below; swapping a name here without swapping its value shifts every later column.
    ResultSet rs({QStringLiteral("BLOK"), QStringLiteral("KAT"), QStringLiteral("KAPINO"), QStringLiteral("MULKIYETDURUMU"),
                  QStringLiteral("M2"), QStringLiteral("ODA"), QStringLiteral("MULKIYETSAHIBI_ADISOYADI"),
                  QStringLiteral("MULKIYETSAHIBI_TEL"), QStringLiteral("ADI"), QStringLiteral("TEL"),
                  QStringLiteral("OTURDUGU_TARIH")});
    // Blocks are appended in the order given and each block's flats stay together, so the layout
    // receives rows already grouped by block.
    for (const auto &[block, flats] : blocks)
        for (int i = 1; i <= flats; ++i)
            rs.appendRow({block, QStringLiteral("1"), QString::number(i), QStringLiteral("Kiracı"), 100,
                          QStringLiteral("3+1"), QStringLiteral("Sahip %1%2").arg(block).arg(i),
                          QStringLiteral("(532)111-22-33"), QStringLiteral("Kiracı %1%2").arg(block).arg(i),
                          QStringLiteral("(555)123-45-67"), QDate(2024, 1, 1)});
    // Constants travel beside the rows rather than in them. The site name feeds the page heading,
    // and the user name feeds the signature that pageBreakRepeatsGroupHeader expects only after
    // the last row.
    rs.setConstant(QStringLiteral("T_PELKORAN_ADI"), QStringLiteral("Çınar Sitesi"));
    rs.setConstant(QStringLiteral("T_KULLANICIADI"), QStringLiteral("Ayşe Yönetici"));
    return rs;
}

// Builds income/expense data from ready rows. dated sets TARIHLI_SORGU to 1 or 0. With 1, the
// heading carries the BASTAR to BITTAR range, as incomeAndExpenseColumns checks. With 0, it reads
// as the full list, as the empty-report row expects.
ResultSet incomeExpenseRows(const QList<QVariantList> &rows, bool dated)
{
    ResultSet rs({QStringLiteral("APUYE"), QStringLiteral("TUR"), QStringLiteral("TURADI"), QStringLiteral("TUR_DETAY"),
                  QStringLiteral("GELIRTUTAR"), QStringLiteral("GIDERTUTAR"), QStringLiteral("DONEM"),
                  QStringLiteral("DONEMSIRA")});
    // Amounts arrive as strings with a dot decimal, such as "1500.00", and are expected back as
    // "1.500,00", so all number formatting is the layout's job.
    for (const QVariantList &r : rows)
        rs.appendRow(r);
    rs.setConstant(QStringLiteral("PELKORAN"), QStringLiteral("Çınar Sitesi"));
    rs.setConstant(QStringLiteral("BASTAR"), QDate(2026, 1, 1));
    rs.setConstant(QStringLiteral("BITTAR"), QDate(2026, 1, 31));
    rs.setConstant(QStringLiteral("TARIHLI_SORGU"), dated ? 1 : 0);
    return rs;
}

// Builds statement data. balance goes unchanged into KALANTL, which the "Fark" total prints. The
// blok and kapino constants supply the "A Blok 7 Nolu Daire" part of the heading, and ADI_SOYADI
// supplies the name after it.
ResultSet statementRows(const QList<QVariantList> &rows, const QString &balance)
{
    ResultSet rs({QStringLiteral("TURID"), QStringLiteral("TURADI"), QStringLiteral("TURDETAY"),
                  QStringLiteral("ADI_SOYADI"), QStringLiteral("BORC"), QStringLiteral("ODEME"),
                  QStringLiteral("T_ACIKLAMA"), QStringLiteral("TARIH")});
    for (const QVariantList &r : rows)
        rs.appendRow(r);
    rs.setConstant(QStringLiteral("T_PELKORAN_ADI"), QStringLiteral("Çınar Sitesi"));
    rs.setConstant(QStringLiteral("blok"), QStringLiteral("A"));
    rs.setConstant(QStringLiteral("kapino"), QStringLiteral("7"));
    rs.setConstant(QStringLiteral("KALANTL"), balance);
    rs.setConstant(QStringLiteral("ADI_SOYADI"), QStringLiteral("Ali Veli"));
    return rs;
}

} // namespace

// Each slot renders a layout from hand-built result sets and checks the text of the produced
// pages, or drives the preview widget directly; no slot needs a database.
class TestReportEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A block longer than a page continues on the next with its block caption and column
    // titles again; every page says which of how many it is.
    void pageBreakRepeatsGroupHeader()
    {
        // Sixty rows of a single block overflow one page and fit on two. The expected count of 2
        // depends on the layout's page and row heights, so changing either can change this number.
        const QStringList pages = pdfPages(layouts::R_UyeListesi(memberRows({{QStringLiteral("A"), 60}}), false, kPrinted));
        QCOMPARE(pages.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(pages[i].contains(QStringLiteral("Çınar Sitesi")));
            QVERIFY(pages[i].contains(QStringLiteral("05.03.2026 14:30:15 Tarihli Mülkiyet - Üye Listesi")));
            // Exactly one caption line and one column-title line per page: the group header is
            // repeated on the second page, and is never printed twice on the same page.
            QCOMPARE(linesWith(pages[i], QStringLiteral("A Blok")).size(), 1);
            QCOMPARE(linesWith(pages[i], QStringLiteral("Mülkiyet Sahibi")).size(), 1);
            QVERIFY(pages[i].contains(QStringLiteral("Yazdırma Tarihi: 05.03.2026 - 14:30:15")));
            QVERIFY(pages[i].contains(QStringLiteral("Sayfa : %1 / 2").arg(i + 1)));
        }
        // The trailing space makes this match row 1 only, not rows A10 to A19, whose texts also
        // begin with "Kiracı A1".
        QVERIFY(pages[0].contains(QStringLiteral("Kiracı A1 ")));
        // The last row on page 2 shows that rows past the first page continue rather than being
        // dropped.
        QVERIFY(pages[1].contains(QStringLiteral("Kiracı A60")));
        // The signature follows the last row only.
        QVERIFY(!pages[0].contains(QStringLiteral("Ayşe Yönetici")));
        QVERIFY(pages[1].contains(QStringLiteral("Yönetici")));
        QVERIFY(pages[1].contains(QStringLiteral("Ayşe Yönetici")));
    }

    // The "A" variant starts each block on a page of its own, each ending with the signature.
    void eachBlockOnItsOwnPage()
    {
        // With the second argument true, the layout titles itself R_UyeListesiA and breaks the
        // page at each block change; three plus two rows would otherwise easily share one page.
        const ReportDocument doc = layouts::R_UyeListesi(memberRows({{QStringLiteral("A"), 3}, {QStringLiteral("B"), 2}}),
                                                         true, kPrinted);
        QCOMPARE(doc.title, QStringLiteral("R_UyeListesiA"));
        const QStringList pages = pdfPages(doc);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("A Blok")) && !pages[0].contains(QStringLiteral("B Blok")));
        QVERIFY(pages[1].contains(QStringLiteral("B Blok")) && !pages[1].contains(QStringLiteral("A Blok")));
        for (const QString &p : pages)
            QVERIFY(p.contains(QStringLiteral("Ayşe Yönetici")));
        // Page numbering counts across all blocks rather than restarting with each block.
        QVERIFY(pages[0].contains(QStringLiteral("Sayfa : 1 / 2")));
    }

    // With no rows every report still prints its headers and footers, and its totals as 0,00.
    void emptyReports_data()
    {
        // layout selects the report built in emptyReports (0 income/expense, 1 statement, 2
        // balances), and each entry of texts must occur somewhere on the single page.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("income and expense totals")
            << 0
            << QStringList{QStringLiteral("Çınar Sitesi"), QStringLiteral("Pelkoranın Tüm Gelir/Gider Listesi"),
                           QStringLiteral("Grup Tür Adı"), QStringLiteral("Toplam Gelir : 0,00 ₺"),
                           QStringLiteral("Toplam Gider : 0,00 ₺"), QStringLiteral("Sayfa : 1 / 1")};
        QTest::newRow("statement")
            << 1
            << QStringList{QStringLiteral("A Blok 7 Nolu Daire - Ali Veli - Borç/Ödeme Bilgisi"),
                           QStringLiteral("Açıklama"), QStringLiteral("Toplam BORÇ : 0,00 ₺"),
                           QStringLiteral("Toplam ÖDEME : 0,00 ₺"), QStringLiteral("Fark : 0,00 ₺")};
        // The balances report writes its totals with "TL" where the other two reports use "₺", so
        // the expected texts differ in the currency sign.
        QTest::newRow("balances")
            << 2
            << QStringList{QStringLiteral("Tarihli Borç / Alacak Listesi"), QStringLiteral("Adı Soyadı"),
                           QStringLiteral("Blok Toplam : 0,00 TL"), QStringLiteral("Genel Toplam : 0,00 TL")};
    }
    void emptyReports()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, texts);
        // The balances data is built inline with its own columns, only the site name as a
        // constant, and no rows at all.
        ResultSet balances({QStringLiteral("UYEAKTIF"), QStringLiteral("T_BLOKADI"), QStringLiteral("KALAN")});
        balances.setConstant(QStringLiteral("T_PELKORAN_ADI"), QStringLiteral("Çınar Sitesi"));
        // Any layout value other than 0 or 1 falls through to the balances report.
        const ReportDocument doc = layout == 0 ? layouts::R_ApGelirGider(incomeExpenseRows({}, false), kPrinted)
            : layout == 1                      ? layouts::R_Bireysel(statementRows({}, QStringLiteral("0,00")), kPrinted)
                                               : layouts::R_UyeBorcAlacak(balances, false, kPrinted);
        const QStringList pages = pdfPages(doc);
        QCOMPARE(pages.size(), 1);
        // Lines are joined with spaces and runs of whitespace collapsed, so a text the layout
        // splits across lines or pads with spacing still matches.
        const QString page = pages[0].split(QLatin1Char('\n')).join(QLatin1Char(' ')).simplified();
        for (const QString &t : texts)
            QVERIFY2(page.contains(t), qPrintable(t + QStringLiteral(" missing in: ") + page));
    }

    // An income line shows only its income, an expense line only its expense; the period's
    // footer adds up both columns.
    void incomeAndExpenseColumns()
    {
        // Three rows in one period: an income of 1500.00, an expense of 8500.00 and an income of
        // 12345.60. The income total is 1500.00 + 12345.60 = 13845.60, and the expense total is
        // 8500.00.
        const ResultSet rs = incomeExpenseRows(
            {{QStringLiteral("Pelkoran"), 0, QStringLiteral("Gelir"), QStringLiteral("Baz İstasyonu"),
              QStringLiteral("1500.00"), QStringLiteral("0.00"), QStringLiteral("Ocak 2026"), QDate(2026, 1, 1)},
             {QStringLiteral("Pelkoran"), 1, QStringLiteral("Gider"), QStringLiteral("Kapıcı Maaşı"),
              QStringLiteral("0.00"), QStringLiteral("8500.00"), QStringLiteral("Ocak 2026"), QDate(2026, 1, 1)},
             {QStringLiteral("Üye"), 0, QStringLiteral("Gelir"), QStringLiteral("Üyelerden Gelen Ödemeler"),
              QStringLiteral("12345.60"), QStringLiteral("0.00"), QStringLiteral("Ocak 2026"), QDate(2026, 1, 1)}},
            true);
        const QStringList pages = pdfPages(layouts::R_ApGelirGider(rs, kPrinted));
        QCOMPARE(pages.size(), 1);
        const QString &p = pages[0];
        QVERIFY(p.contains(QStringLiteral("01.01.2026 - 31.01.2026 Tarihler arasındaki Pelkoran Gelir/Gider Listesi")));
        // Each row yields exactly one amount, so the zero in the other column is left blank rather
        // than printed as 0,00.
        QCOMPARE(amountsIn(linesWith(p, QStringLiteral("Baz İstasyonu")).value(0)), QStringList{QStringLiteral("1.500,00")});
        QCOMPARE(amountsIn(linesWith(p, QStringLiteral("Kapıcı Maaşı")).value(0)), QStringList{QStringLiteral("8.500,00")});
        QCOMPARE(amountsIn(linesWith(p, QStringLiteral("Üyelerden Gelen")).value(0)),
                 QStringList{QStringLiteral("12.345,60")});
        // The expense column stands left of the income column.
        const auto column = [&p](const QString &row, const QString &amount) {
            // Gives the offset of amount within the first line containing row, or -1 when no line
            // does. Comparing offsets from two different lines assumes the page text keeps the
            // columns' left-to-right placement.
            for (const QString &line : p.split(QLatin1Char('\n')))
                if (line.contains(row))
                    return int(line.indexOf(amount));
            return -1;
        };
        // A result above 0 shows both that the amount was found on its line and that it does not
        // start the line.
        QVERIFY(column(QStringLiteral("Kapıcı Maaşı"), QStringLiteral("8.500,00")) > 0);
        QVERIFY(column(QStringLiteral("Kapıcı Maaşı"), QStringLiteral("8.500,00"))
                < column(QStringLiteral("Baz İstasyonu"), QStringLiteral("1.500,00")));
        // The period footer lists the expense total before the income total, following the column
        // order: 8.500,00, then 13.845,60.
        QCOMPARE(amountsIn(linesWith(p, QStringLiteral("Ocak 2026 Dönem Toplam :")).value(0)),
                 (QStringList{QStringLiteral("8.500,00"), QStringLiteral("13.845,60")}));
        // simplified() collapses the spacing so each grand-total label and its amount compare as
        // one phrase.
        const QString flat = p.simplified();
        QVERIFY(flat.contains(QStringLiteral("Toplam Gelir : 13.845,60 ₺")));
        QVERIFY(flat.contains(QStringLiteral("Toplam Gider : 8.500,00 ₺")));
    }

    // A debt and a payment print in their own columns; "Fark" is the balance given with the
    // data, not the difference of what is listed.
    void statementColumnsAndFark()
    {
        // The payment row comes first in the data but carries the later date. Each row is found by
        // its description, so the checks do not depend on row order.
        const ResultSet rs = statementRows(
            {{1, QStringLiteral("Ödeme"), QStringLiteral("Ödeme"), QStringLiteral("Ali Veli"), QStringLiteral("0.00"),
              QStringLiteral("40.00"), QStringLiteral("Nakit"), QDate(2026, 2, 3)},
             {0, QStringLiteral("Borç"), QStringLiteral("Aidat"), QStringLiteral("Ali Veli"), QStringLiteral("100.00"),
              QStringLiteral("0.00"), QStringLiteral("Şubat aidatı"), QDate(2026, 2, 1)}},
            QStringLiteral("1.060,00"));
        // Pages are joined with no separator; that is enough because every search below looks
        // within a line or for one phrase.
        const QString p = pdfPages(layouts::R_Bireysel(rs, kPrinted)).join(QString());
        const QString payment = linesWith(p, QStringLiteral("Nakit")).value(0);
        const QString debt = linesWith(p, QStringLiteral("Şubat aidatı")).value(0);
        // A payment line shows its type name alone, while a debt line adds its detail in
        // parentheses after the type.
        QVERIFY(payment.startsWith(QStringLiteral("03.02.2026 Ödeme Nakit")));
        QVERIFY(!payment.contains(QStringLiteral("(")));
        QVERIFY(debt.startsWith(QStringLiteral("01.02.2026 Borç ( Aidat ) Şubat aidatı")));
        QCOMPARE(amountsIn(payment), QStringList{QStringLiteral("40,00")});
        QCOMPARE(amountsIn(debt), QStringList{QStringLiteral("100,00")});
        const QString flat = p.simplified();
        QVERIFY(flat.contains(QStringLiteral("Toplam BORÇ : 100,00 ₺")));
        QVERIFY(flat.contains(QStringLiteral("Toplam ÖDEME : 40,00 ₺")));
        QVERIFY(flat.contains(QStringLiteral("Fark : 1.060,00 ₺")));
    }

    // The SMS list: number and time at the left, the message, whom it was for and what became
    // of it, the blocking note.
    void smsList()
    {
        // This report reads different columns from the helpers above, so its data is built inline.
        ResultSet rs({QStringLiteral("T_TEL"), QStringLiteral("T_CREATETAR"), QStringLiteral("T_MESAJ"),
                      QStringLiteral("ENGEL"), QStringLiteral("ALICI"), QStringLiteral("DURUM")});
        rs.setConstant(QStringLiteral("T_PELKORAN_ADI"), QStringLiteral("Çınar Sitesi"));
        rs.setConstant(QStringLiteral("BASTAR"), QDate(2026, 1, 1));
        rs.setConstant(QStringLiteral("BITTAR"), QDate(2026, 1, 31));
        // Twelve repetitions make a message much wider than a line; finding "sonu." below shows
        // that the message's end still appears in the output.
        const QString longText = QStringLiteral("Sayın sakinimiz, ").repeated(12) + QStringLiteral("sonu.");
        // The first row has an empty recipient and a blocking note. The third has a recipient and
        // a long status text that is checked only by its leading words.
        rs.appendRow({QStringLiteral("(555)123-45-67"), QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0)), longText,
                      QStringLiteral("Engelli"), QString(), QStringLiteral("Gönderildi")});
        rs.appendRow({QStringLiteral("(555)765-43-21"), QDateTime(QDate(2026, 1, 6), QTime(10, 0, 0)),
                      QStringLiteral("Toplantı hatırlatması"), QString(), QString(), QStringLiteral("Gönderildi")});
        rs.appendRow({QStringLiteral("(532)111-22-33"), QDateTime(QDate(2026, 1, 7), QTime(11, 0, 0)),
                      QStringLiteral("Borç hatırlatması"), QString(), QStringLiteral("Ali Şahin"),
                      QStringLiteral("Sonucu bilinmiyor: ulaşmış olabilir")});
        const QString p = pdfPages(layouts::R_SMS(rs, kPrinted)).join(QString());
        QVERIFY(p.contains(QStringLiteral("Ali Şahin")));
        QVERIFY(p.contains(QStringLiteral("Sonucu bilinmiyor")));
        QVERIFY(p.contains(QStringLiteral("01.01.2026 - 31.01.2026 Tarihler Arası SMS Gönderim Raporu")));
        QVERIFY(p.contains(QStringLiteral("(555)123-45-67")));
        QVERIFY(p.contains(QStringLiteral("05.01.2026 09:00:00")));
        QVERIFY(p.contains(QStringLiteral("Engelli")));
        QVERIFY(p.contains(QStringLiteral("sonu.")));
        QVERIFY(p.contains(QStringLiteral("Toplantı hatırlatması")));
    }

    // The preview pages through the report and zooms; saving writes the PDF.
    // The save dialog suggests the report's Turkish heading and the day, in the documents
    // folder, or in home when there is none; never the working folder nor a layout's name.
    void suggestedPdfName_data()
    {
        // report selects the layout; documents says whether the passed folder exists. When it is
        // false, the subfolder "yok" inside the temporary directory is passed but never created.
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("name");
        QTest::newRow("member list") << "members" << true << "Mülkiyet - Üye Listesi 05.03.2026.pdf";
        QTest::newRow("income and expense, no documents folder") << "income" << false << "Gelir - Gider Listesi 05.03.2026.pdf";
        QTest::newRow("statement") << "statement" << true << "Borç - Ödeme Bilgisi A Blok 7 Nolu Daire 05.03.2026.pdf";
        // The cash-book layout receives no print time, yet its suggested name still ends with the
        // day passed to suggestedPdfPath.
        QTest::newRow("cash book") << "cash" << true << "Kasa Defteri 05.03.2026.pdf";
    }
    void suggestedPdfName()
    {
        QFETCH(QString, report);
        QFETCH(bool, documents);
        QTemporaryDir dir;
        // QTemporaryDir creates its directory, so the documents case points at an existing folder
        // and the other case at a missing one.
        const QString folder = documents ? dir.path() : dir.filePath(QStringLiteral("yok"));
        const ResultSet income = incomeExpenseRows({}, true);
        const ReportDocument doc = report == QLatin1String("members")  ? layouts::R_UyeListesi(memberRows({}), false, kPrinted)
                                   : report == QLatin1String("income") ? layouts::R_ApGelirGider(income, kPrinted)
                                   : report == QLatin1String("cash")   ? layouts::R_ApGelirGiderDetayKasaDefteri(income)
                                                                       : layouts::R_Bireysel(statementRows({}, QStringLiteral("0")), kPrinted);
        // The day comes from the second argument rather than from the document.
        const QString path = ReportPreview::suggestedPdfPath(doc, kPrinted.date(), folder);
        // A missing folder falls back to the home directory, never the working directory.
        QCOMPARE(QFileInfo(path).absolutePath(), documents ? dir.path() : QDir::homePath());
        QTEST(QFileInfo(path).fileName(), "name");
    }

    // A printed report's job (and the file a print to PDF suggests) bears its Turkish name.
    void printJobName()
    {
        const ReportDocument doc = layouts::R_UyeListesi(memberRows({{QStringLiteral("A"), 2}}), false, kPrinted);
        QTemporaryDir dir;
        // PDF output lets print run without a real printer, and the file lands in the temporary
        // directory.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("baski.pdf")));
        doc.print(printer);
        // docName is read after print, so this checks the job name print sets from the report's
        // heading rather than doc.title, which would be the layout name.
        QCOMPARE(printer.docName(), QStringLiteral("Mülkiyet - Üye Listesi"));
    }

    void previewWindow()
    {
        // RecordingUi keeps the last message, so a failed save can be checked here without a
        // dialog appearing.
        RecordingUi ui;
        // Sixty rows give two pages, as in pageBreakRepeatsGroupHeader: the fewest needed to test
        // both paging directions.
        ReportPreview preview(layouts::R_UyeListesi(memberRows({{QStringLiteral("A"), 60}}), false, kPrinted), ui);
        preview.resize(800, 700);
        preview.show();
        // Called by the report's Turkish name, not the layout's.
        QCOMPARE(preview.windowTitle(), QStringLiteral("Önizleme - Mülkiyet - Üye Listesi"));
        auto *label = child<QLabel>(&preview, "LblSayfa");
        QCOMPARE(label->text(), QStringLiteral("1 / 2"));
        // On the first page the previous button is disabled; after moving to the last page, the
        // last-page button is.
        QVERIFY(!child<QToolButton>(&preview, "BtnOnceki")->isEnabled());
        QTest::mouseClick(child<QToolButton>(&preview, "BtnSonraki"), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("2 / 2"));
        QVERIFY(!child<QToolButton>(&preview, "BtnSon")->isEnabled());
        QTest::mouseClick(child<QToolButton>(&preview, "BtnIlk"), Qt::LeftButton);
        // currentPage is zero-based, while the label counts pages from 1.
        QCOMPARE(preview.currentPage(), 0);

        // It opens with the whole page in the window.
        auto *picture = child<QLabel>(&preview, "ImgSayfa");
        QCOMPARE(preview.zoom(), ReportPreview::WholePage);
        // WholePage scales the picture so both its height and width fit inside the scroll area's
        // viewport.
        QVERIFY(picture->height() <= child<QScrollArea>(&preview, "AlanSayfa")->viewport()->height());
        QVERIFY(picture->width() <= child<QScrollArea>(&preview, "AlanSayfa")->viewport()->width());
        preview.setZoom(ReportPreview::PageWidth);
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->currentText(), QStringLiteral("Sayfa genişliği"));
        // The width at page-width zoom is the baseline; a factor of 2.0 must be wider and appears
        // in the combo box as "%200".
        const int fitted = picture->width();
        preview.setZoom(2.0);
        QVERIFY(picture->width() > fitted);
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->currentText(), QStringLiteral("%200"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.pdf"));
        // Replacing askPdfPath makes the save button write straight to this path instead of asking
        // through a file dialog.
        preview.askPdfPath = [&] { return path; };
        QTest::mouseClick(child<QToolButton>(&preview, "BtnPdf"), Qt::LeftButton);
        // More than 1000 bytes shows that a real PDF was written rather than an empty or truncated
        // file.
        QVERIFY(QFileInfo(path).size() > 1000);
        // Saving into a folder that does not exist returns false and reports through the ui with
        // the caption "PDF".
        QVERIFY(!preview.savePdf(dir.filePath(QStringLiteral("yok/olmayan.pdf"))));
        QCOMPARE(ui.lastMessage().caption, QStringLiteral("PDF"));
    }
};

// QTEST_MAIN creates the application object that the preview widgets need; the moc include
// supplies the meta-object for the private slots.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
