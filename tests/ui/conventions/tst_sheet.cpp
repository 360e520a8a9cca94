// Spreadsheets: cells by kind, the heading and frozen titles, group totals as live sums,
// grids to sheets, the right-click export and a failed save. The files are read back in the
// process that wrote them, so the writer and the reader work through the one minizip.
#include "ui/AppContext.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/Sheet.h"
#include "ui/conventions/SheetExport.h"
#include "db/Database.h"
#include "support/RecordingUi.h"
#include "support/XlsxFile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

Q_DECLARE_METATYPE(SheetKind)

namespace {

XlsxFile written(const Sheet &sheet, const QTemporaryDir &dir, const QString &name = QStringLiteral("liste.xlsx"))
{
    const QString path = dir.filePath(name);
    QString error;
    if (!writeXlsx(sheet, path, &error))
        qFatal("the workbook was not written: %s", qPrintable(error));
    return XlsxFile::read(path);
}

// Blocks and flats: two groups with their totals, and a grand total over both.
Sheet dues()
{
    Sheet s;
    s.title = QStringLiteral("Gelir/Gider: Ocak");
    s.heading = {QStringLiteral("Güneş Sitesi"), QStringLiteral("01.01.2026 - 31.01.2026")};
    s.columns = {SheetColumn{QStringLiteral("Adı Soyadı"), SheetKind::Text},
                 SheetColumn{QStringLiteral("Borcu"), SheetKind::Amount},
                 SheetColumn{QStringLiteral("Tarih"), SheetKind::Date}};
    s.add(SheetRow::Style::Group, {QStringLiteral("A Blok")});
    s.add(SheetRow::Style::Data, {QStringLiteral("Ayşe Çelik"), QStringLiteral("1234.56"), QDate(2026, 1, 5)});
    s.add(SheetRow::Style::Data, {QStringLiteral("Ömer Işık"), QStringLiteral("-0.50"), QStringLiteral("2026-01-31")});
    s.add(SheetRow::Style::Total, {QStringLiteral("Blok Toplam :"), QStringLiteral("1234.06")}, 2);
    s.add(SheetRow::Style::Group, {QStringLiteral("B Blok")});
    s.add(SheetRow::Style::Data, {QStringLiteral("Şule Ğündüz Uzunsoyadlıoğlu Kardeşler Apartman Yönetimi Temsilcisi "
                                                "ve Vekili Olarak Listelenen Kişi"),
                                  QStringLiteral("0.10"), QVariant()});
    s.add(SheetRow::Style::Total, {QStringLiteral("Blok Toplam :"), QStringLiteral("0.10")}, 1);
    s.add(SheetRow::Style::Total, {QStringLiteral("Genel Toplam :"), QStringLiteral("1234.16")}, 7);
    return s;
}

struct Harness {
    Database db{QStringLiteral("sheet_export")};
    RecordingUi ui;
    Session session;
    AppContext ctx{db, ui, session};
    QString asked;   // the path the dialog was offered
    QString answer;  // the path the dialog gives back

    Harness()
    {
        session.pelkoranBilgi.APART_ADI = QStringLiteral("Güneş Sitesi");
        ctx.askXlsxPath = [this](QWidget *, const QString &suggested) {
            asked = suggested;
            return answer;
        };
    }
};

// A screen with a grid of flats in a titled box: block, door, debt, date, and a hidden id.
struct FlatScreen {
    QDialog window;
    QTableView *grid;
    QStandardItemModel *model;

    FlatScreen()
    {
        window.setWindowTitle(QStringLiteral("Aidat İşlemleri"));
        auto *box = new QGroupBox(QStringLiteral("Borçlu Daireler"), &window);
        auto *layout = new QVBoxLayout(box);
        grid = listGrid(box, "GridBorclu");
        layout->addWidget(grid);
        model = new QStandardItemModel(0, 5, &window);
        const QList<QVariantList> rows{{QStringLiteral("A"), 1, QStringLiteral("1500.75"), QDate(2026, 2, 1), 17},
                                       {QStringLiteral("Ç"), 12, QStringLiteral("0.05"), QDate(2026, 3, 15), 18}};
        for (const QVariantList &row : rows) {
            QList<QStandardItem *> items;
            for (const QVariant &v : row) {
                auto *item = new QStandardItem;
                item->setData(v, Qt::EditRole);
                items << item;
            }
            model->appendRow(items);
        }
        const auto left = Qt::AlignLeft | Qt::AlignVCenter;
        applyColumns(grid, model,
                     {GridColumn{QStringLiteral("Blok"), 60, left, false, QString()},
                      GridColumn{QStringLiteral("Kapı"), 60, left, false, DisplayFormat::Whole},
                      GridColumn{QStringLiteral("Borç"), 90, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount},
                      GridColumn{QStringLiteral("Son Ödeme"), 90, left, false, DisplayFormat::Date},
                      GridColumn{QStringLiteral("ID"), -1, left, true, QString()}});
        window.resize(500, 300);
    }
};

QMenu *openedMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A cell goes in by its column's kind: amounts and counts as numbers, dates as date
    // numbers, each with its format; what a kind cannot read stays text.
    void cells_data()
    {
        QTest::addColumn<SheetKind>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("number"); // for numbers
        QTest::addColumn<QString>("text");  // for texts
        QTest::addColumn<QString>("format");
        const double march5 = XlsxFile::serialOf(QDate(2026, 3, 5));
        QTest::newRow("amount text") << SheetKind::Amount << QVariant(QStringLiteral("1234.56")) << "n" << 1234.56 << ""
                                     << "#,##0.00";
        QTest::newRow("negative amount") << SheetKind::Amount << QVariant(QStringLiteral("-0.50")) << "n" << -0.5 << ""
                                         << "#,##0.00";
        QTest::newRow("amount as double") << SheetKind::Amount << QVariant(12.345) << "n" << 12.35 << "" << "#,##0.00";
        QTest::newRow("unreadable amount") << SheetKind::Amount << QVariant(QStringLiteral("yok")) << "s" << 0.0 << "yok"
                                           << "General";
        QTest::newRow("date") << SheetKind::Date << QVariant(QDate(2026, 3, 5)) << "n" << march5 << "" << "dd.mm.yyyy";
        QTest::newRow("server date") << SheetKind::Date << QVariant(QStringLiteral("2026-03-05")) << "n" << march5 << ""
                                     << "dd.mm.yyyy";
        QTest::newRow("date and time") << SheetKind::DateTime << QVariant(QStringLiteral("2026-03-05 18:00:00")) << "n"
                                       << march5 + 0.75 << "" << "dd.mm.yyyy hh:mm:ss";
        QTest::newRow("count") << SheetKind::Number << QVariant(12) << "n" << 12.0 << "" << "#,##0";
        QTest::newRow("Turkish text") << SheetKind::Text << QVariant(QStringLiteral("Çağrı Şahin İçöz")) << "s" << 0.0
                                      << "Çağrı Şahin İçöz" << "General";
        QTest::newRow("digits as text") << SheetKind::Text << QVariant(QStringLiteral("0532 111 22 33")) << "s" << 0.0
                                        << "0532 111 22 33" << "General";
    }
    void cells()
    {
        QFETCH(SheetKind, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, type);
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, format);
        Sheet s;
        s.title = QStringLiteral("Deneme");
        s.columns = {SheetColumn{QStringLiteral("Değer"), kind}};
        s.add(SheetRow::Style::Data, {value});
        QTemporaryDir dir;
        const XlsxFile book = written(s, dir);
        // Title, a blank line, the column titles, then the rows.
        QCOMPARE(book.text(QStringLiteral("A3")), QStringLiteral("Değer"));
        const XlsxCell c = book.cell(QStringLiteral("A4"));
        QCOMPARE(c.type, type);
        QCOMPARE(c.format, format);
        if (type == QLatin1String("n"))
            QCOMPARE(c.value.toDouble(), number);
        else
            QCOMPARE(c.value, text);
    }

    // An empty value leaves the cell out.
    void emptyCell()
    {
        Sheet s;
        s.title = QStringLiteral("Deneme");
        s.columns = {SheetColumn{QStringLiteral("Tutar"), SheetKind::Amount}, SheetColumn{QStringLiteral("Ad")}};
        s.add(SheetRow::Style::Data, {QVariant(), QString()});
        QTemporaryDir dir;
        const XlsxFile book = written(s, dir);
        QVERIFY(!book.cells.contains(QStringLiteral("A4")));
        QVERIFY(!book.cells.contains(QStringLiteral("B4")));
    }

    // Title, building and dates on top, the column titles frozen under them, group captions,
    // and totals that are SUBTOTAL formulas over their rows carrying the exact sum; the grand
    // total covers the group totals, which SUBTOTAL skips.
    void layoutAndTotals()
    {
        QTemporaryDir dir;
        const XlsxFile book = written(dues(), dir);
        QCOMPARE(book.sheetName, QStringLiteral("Gelir-Gider- Ocak"));
        QCOMPARE(book.text(QStringLiteral("A1")), QStringLiteral("Gelir/Gider: Ocak"));
        QVERIFY(book.cell(QStringLiteral("A1")).bold);
        QCOMPARE(book.text(QStringLiteral("A2")), QStringLiteral("Güneş Sitesi"));
        QCOMPARE(book.text(QStringLiteral("A3")), QStringLiteral("01.01.2026 - 31.01.2026"));
        QCOMPARE(book.row(5, 3), (QStringList{QStringLiteral("Adı Soyadı"), QStringLiteral("Borcu"), QStringLiteral("Tarih")}));
        QVERIFY(book.cell(QStringLiteral("B5")).bold);
        QCOMPARE(book.frozenRows, 5);

        QCOMPARE(book.text(QStringLiteral("A6")), QStringLiteral("A Blok"));
        QVERIFY(book.cell(QStringLiteral("A6")).bold);
        QCOMPARE(book.row(7, 3), (QStringList{QStringLiteral("Ayşe Çelik"), QStringLiteral("1234.56"),
                                              QString::number(XlsxFile::serialOf(QDate(2026, 1, 5)))}));
        QCOMPARE(book.number(QStringLiteral("B8")), -0.5);
        QCOMPARE(XlsxFile::dateOf(book.number(QStringLiteral("C8"))), QDate(2026, 1, 31));

        struct Total {
            const char *label, *cell, *formula;
            double value;
        };
        for (const Total &t : {Total{"A9", "B9", "SUBTOTAL(9,B7:B8)", 1234.06}, Total{"A12", "B12", "SUBTOTAL(9,B11:B11)", 0.1},
                               Total{"A13", "B13", "SUBTOTAL(9,B6:B12)", 1234.16}}) {
            const XlsxCell c = book.cell(QLatin1String(t.cell));
            QCOMPARE(c.formula, QLatin1String(t.formula));
            QCOMPARE(c.value.toDouble(), t.value);
            QCOMPARE(c.format, QStringLiteral("#,##0.00"));
            QVERIFY(c.bold);
            QVERIFY(book.text(QLatin1String(t.label)).endsWith(QStringLiteral("Toplam :")));
        }
        QCOMPARE(book.lastRow, 13);
    }

    // A column is as wide as its widest text as the sheet shows it, a long text within bounds.
    void widths()
    {
        QTemporaryDir dir;
        const Sheet s = dues();
        const XlsxFile book = written(s, dir);
        QCOMPARE(sheetColumnWidth(s, 0), 60); // the long name is capped
        QCOMPARE(sheetColumnWidth(s, 1), int(QStringLiteral("1.234,56").size()) + 2);
        QCOMPARE(sheetColumnWidth(s, 2), int(QStringLiteral("31.01.2026").size()) + 2);
        // A caption or a total's label runs over its empty neighbours and widens nothing.
        Sheet book2;
        book2.columns = {SheetColumn{QStringLiteral("Sn"), SheetKind::Number}, SheetColumn{QStringLiteral("Tutar"), SheetKind::Amount}};
        book2.add(SheetRow::Style::Group, {QStringLiteral("Ocak 2026 - Gider Fatura")});
        book2.add(SheetRow::Style::Data, {1, QStringLiteral("12345.00")});
        book2.add(SheetRow::Style::Total, {QStringLiteral("Ocak 2026 Dönem Toplam :"), QStringLiteral("12345.00")}, 2);
        QCOMPARE(sheetColumnWidth(book2, 0), 6);
        QCOMPARE(sheetColumnWidth(book2, 1), int(QStringLiteral("12.345,00").size()) + 2);
        // Stored with the cell padding the format adds (60 as 60.71).
        for (int c = 0; c < 3; ++c)
            QCOMPARE(int(book.widths.value(c + 1)), sheetColumnWidth(s, c));
    }

    // A file that cannot be written is one Turkish message; the target is left as it was and
    // nothing half-written stays behind.
    void failedSave()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Rapor.xlsx"));
        QVERIFY(QDir().mkdir(folder));
        for (const QString &path : {folder, dir.filePath(QStringLiteral("yok/Rapor.xlsx"))}) {
            QString error;
            QVERIFY(!writeXlsx(dues(), path, &error));
            QVERIFY2(error.startsWith(QStringLiteral("Excel dosyası kaydedilemedi:\n")), qPrintable(error));
            QVERIFY(error.contains(path));
        }
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Rapor.xlsx")});
    }

    // A grid gives its shown columns in their order, titled as the header, kinds from the
    // display formats, values as held (not as painted); a hidden column stays out.
    void gridToSheet()
    {
        FlatScreen screen;
        const Sheet s = sheetFromGrid(screen.grid, QStringLiteral("Borçlu Daireler"), {QStringLiteral("Güneş Sitesi")});
        QCOMPARE(s.columns.size(), 4);
        QCOMPARE(s.columns[0].title, QStringLiteral("Blok"));
        QCOMPARE(s.columns[0].kind, SheetKind::Text);
        QCOMPARE(s.columns[1].kind, SheetKind::Number);
        QCOMPARE(s.columns[2].kind, SheetKind::Amount);
        QCOMPARE(s.columns[3].kind, SheetKind::Date);
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows[1].cells, (QVariantList{QStringLiteral("Ç"), 12, QStringLiteral("0.05"), QDate(2026, 3, 15)}));
    }

    // A grid with no menu of its own gets one holding the export; a screen's menu gets it
    // after its own entries, and then no second menu opens.
    void rightClickMenus()
    {
        Harness h;
        FlatScreen screen;
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        Q_EMIT screen.grid->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(openedMenu());
        QCOMPARE(openedMenu()->objectName(), QStringLiteral("MenuExcel"));
        QCOMPARE(actionTexts(openedMenu()), QStringList{QStringLiteral("Excel'e aktar...")});
        openedMenu()->close();

        FlatScreen other;
        auto *own = new QMenu(other.grid);
        own->addAction(QStringLiteral("Sil"));
        QObject::connect(other.grid, &QWidget::customContextMenuRequested, own,
                         [&other, own](const QPoint &at) { popupOver(other.grid, own, at); });
        other.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other.window));
        for (int twice = 0; twice < 2; ++twice) {
            Q_EMIT other.grid->customContextMenuRequested(QPoint(5, 5));
            QCoreApplication::processEvents();
            QCOMPARE(openedMenu(), own);
            QCOMPARE(actionTexts(own), (QStringList{QStringLiteral("Sil"), QStringLiteral("-"), QStringLiteral("Excel'e aktar...")}));
            own->close();
        }
        QVERIFY(!other.grid->findChild<QMenu *>(QStringLiteral("MenuExcel")));
    }

    // The export offers the grid's title and the day in the documents folder, writes the
    // building and the day on top, and confirms with the pop-up; a cancelled dialog writes
    // nothing, a failed save shows its message.
    void exportFromMenu()
    {
        Harness h;
        FlatScreen screen;
        QTemporaryDir dir;
        auto *action = withSheetExport(screen.grid, new QMenu(screen.grid))->findChild<QAction *>(QStringLiteral("ExcelAktar"));
        QVERIFY(action);

        // On the main window the box's caption alone names the list.
        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("Q4T- Pelkoran Yönet"));
        auto *box = new QGroupBox(QStringLiteral("Yaklaşan Ödemeler"), &mainWindow);
        QCOMPARE(gridSheetTitle(listGrid(box, "GridYaklasan")), QStringLiteral("Yaklaşan Ödemeler"));

        h.answer.clear();
        action->trigger();
        const QString title = QStringLiteral("Aidat İşlemleri - Borçlu Daireler");
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(QFileInfo(h.asked).fileName(), title + QLatin1Char(' ') + today + QStringLiteral(".xlsx"));
        QVERIFY(h.ui.notices().isEmpty());

        h.answer = dir.filePath(QStringLiteral("borclu.xlsx"));
        action->trigger();
        const XlsxFile book = XlsxFile::read(h.answer);
        QCOMPARE(book.text(QStringLiteral("A1")), title);
        QCOMPARE(book.text(QStringLiteral("A2")), QStringLiteral("Güneş Sitesi"));
        QCOMPARE(book.text(QStringLiteral("A3")), QStringLiteral("Tarih: ") + today);
        QCOMPARE(book.row(5, 5), (QStringList{QStringLiteral("Blok"), QStringLiteral("Kapı"), QStringLiteral("Borç"),
                                              QStringLiteral("Son Ödeme"), QString()}));
        QCOMPARE(book.frozenRows, 5);
        QCOMPARE(book.cell(QStringLiteral("C6")).type, QStringLiteral("n"));
        QCOMPARE(book.number(QStringLiteral("C6")), 1500.75);
        QCOMPARE(book.cell(QStringLiteral("C6")).format, QStringLiteral("#,##0.00"));
        QCOMPARE(XlsxFile::dateOf(book.number(QStringLiteral("D7"))), QDate(2026, 3, 15));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Excel'e Aktarıldı"));
        QCOMPARE(h.ui.lastNotice().lines.value(0), QStringLiteral("borclu.xlsx"));
        QVERIFY(h.ui.messages().isEmpty());

        h.answer = dir.filePath(QStringLiteral("yok/borclu.xlsx"));
        action->trigger();
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Excel"));
        QVERIFY(h.ui.lastMessage().text.startsWith(QStringLiteral("Excel dosyası kaydedilemedi:")));
    }
};

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
