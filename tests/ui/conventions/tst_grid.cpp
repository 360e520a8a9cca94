// Grid conventions: colour texts, row colours, the empty-result label, column setup.
#include "ui/conventions/CellStyle.h"
#include "ui/conventions/ColourText.h"
#include "ui/conventions/EmptyResultCover.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/RowColourDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using Flow = RowColourDelegate::Flow;

namespace {

// Builds an opaque QColor from 0xRRGGBB, the form all expected colours here are written in.
QColor rgb(QRgb value) { return QColor::fromRgb(value); }

// Rows 0..3: money in, money out, neither, passive.
QStandardItemModel *fourRows(QObject *parent)
{
    // Column 0 holds the kind text the row tests read; column 1 stays empty so a sample of it
    // shows only the row fill.
    auto *model = new QStandardItemModel(4, 2, parent);
    const QStringList kinds{QStringLiteral("giriş"), QStringLiteral("çıkış"), QStringLiteral("-"), QStringLiteral("pasif")};
    for (int row = 0; row < 4; ++row)
        model->setData(model->index(row, 0), kinds[row]);
    return model;
}

} // namespace

// Needs a full QApplication, as several tests show widgets, grab their pixels and change the
// application palette.
class TestGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colourFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour"); // invalid: paint normally
        // Each standard name must map to fixed RGB values; clLtGray and clDkGray give the same
        // values as clSilver and clGray.
        QTest::newRow("clBlack") << QStringLiteral("clBlack") << rgb(0x000000);
        QTest::newRow("clMaroon") << QStringLiteral("clMaroon") << rgb(0x800000);
        QTest::newRow("clGreen") << QStringLiteral("clGreen") << rgb(0x008000);
        QTest::newRow("clOlive") << QStringLiteral("clOlive") << rgb(0x808000);
        QTest::newRow("clNavy") << QStringLiteral("clNavy") << rgb(0x000080);
        QTest::newRow("clPurple") << QStringLiteral("clPurple") << rgb(0x800080);
        QTest::newRow("clTeal") << QStringLiteral("clTeal") << rgb(0x008080);
        QTest::newRow("clGray") << QStringLiteral("clGray") << rgb(0x808080);
        QTest::newRow("clSilver") << QStringLiteral("clSilver") << rgb(0xC0C0C0);
        QTest::newRow("clRed") << QStringLiteral("clRed") << rgb(0xFF0000);
        QTest::newRow("clLime") << QStringLiteral("clLime") << rgb(0x00FF00);
        QTest::newRow("clYellow") << QStringLiteral("clYellow") << rgb(0xFFFF00);
        QTest::newRow("clBlue") << QStringLiteral("clBlue") << rgb(0x0000FF);
        QTest::newRow("clFuchsia") << QStringLiteral("clFuchsia") << rgb(0xFF00FF);
        QTest::newRow("clAqua") << QStringLiteral("clAqua") << rgb(0x00FFFF);
        QTest::newRow("clWhite") << QStringLiteral("clWhite") << rgb(0xFFFFFF);
        QTest::newRow("clMoneyGreen") << QStringLiteral("clMoneyGreen") << rgb(0xC0DCC0);
        QTest::newRow("clSkyBlue") << QStringLiteral("clSkyBlue") << rgb(0xA6CAF0);
        QTest::newRow("clCream") << QStringLiteral("clCream") << rgb(0xFFFBF0);
        QTest::newRow("clMedGray") << QStringLiteral("clMedGray") << rgb(0xA0A0A4);
        QTest::newRow("clLtGray") << QStringLiteral("clLtGray") << rgb(0xC0C0C0);
        QTest::newRow("clDkGray") << QStringLiteral("clDkGray") << rgb(0x808080);
        // Names are matched ignoring case and surrounding spaces.
        QTest::newRow("any case, spaces") << QStringLiteral(" CLLIME ") << rgb(0x00FF00);
        // Dollar hex is read with the low byte as red: "$00123456" gives red 0x56, green 0x34,
        // blue 0x12, and "$FF" alone is red; a 0x prefix reads the same way.
        QTest::newRow("hex red") << QStringLiteral("$000000FF") << rgb(0xFF0000);
        QTest::newRow("hex lime") << QStringLiteral("$0000FF00") << rgb(0x00FF00);
        QTest::newRow("hex blue") << QStringLiteral("$00FF0000") << rgb(0x0000FF);
        QTest::newRow("hex mixed") << QStringLiteral("$00123456") << rgb(0x563412);
        QTest::newRow("hex short") << QStringLiteral("$FF") << rgb(0xFF0000);
        QTest::newRow("hex 0x") << QStringLiteral("0x00FF0000") << rgb(0x0000FF);
        // Decimal text uses the same byte order: 65280 is 0xFF00, the green byte, so lime.
        QTest::newRow("decimal") << QStringLiteral("65280") << rgb(0x00FF00);
        // -16777206 is the signed 32-bit reading of $FF00000A, so both rows must give the same
        // colour as clActiveBorder.
        QTest::newRow("decimal system colour") << QStringLiteral("-16777206") << rgb(0xB4B4B4);
        QTest::newRow("hex system colour") << QStringLiteral("$FF00000A") << rgb(0xB4B4B4);
        QTest::newRow("clActiveBorder") << QStringLiteral("clActiveBorder") << rgb(0xB4B4B4);
        // From here each row must give an invalid colour: names without a fixed colour, unknown
        // names, empty text, nine hex digits, non-hex digits, an unknown value with top byte FF, a
        // top byte of 01 and a decimal beyond 32 bits.
        QTest::newRow("clNone") << QStringLiteral("clNone") << QColor();
        QTest::newRow("clDefault") << QStringLiteral("clDefault") << QColor();
        QTest::newRow("unknown name") << QStringLiteral("clOrange") << QColor();
        QTest::newRow("empty") << QString() << QColor();
        QTest::newRow("hex too long") << QStringLiteral("$0000000FF") << QColor();
        QTest::newRow("hex not hex") << QStringLiteral("$00GG0000") << QColor();
        QTest::newRow("unknown system colour") << QStringLiteral("$FF000040") << QColor();
        QTest::newRow("palette index form") << QStringLiteral("$010000FF") << QColor();
        QTest::newRow("decimal out of range") << QStringLiteral("99999999999") << QColor();
    }

    void colourFromText()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const QColor got = ::colourFromText(text);
        // Validity is compared first and RGB only for valid colours, since the expected invalid
        // colour has nothing to compare.
        QCOMPARE(got.isValid(), colour.isValid());
        if (colour.isValid())
            QCOMPARE(got.rgb(), colour.rgb());
    }

    // Standard colours read in Turkish; the list offers no stored name.
    void colourDisplayNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // colourDisplayName trims and ignores case as colourFromText does; clLtGray, sharing
        // clSilver's colour, shows as Gümüş, and a hex colour is shown as its own text.
        QTest::newRow("black") << "clBlack" << "Siyah";
        QTest::newRow("any case, blanks") << " CLMONEYGREEN " << "Çağla Yeşili";
        QTest::newRow("alias") << "clLtGray" << "Gümüş";
        QTest::newRow("last standard") << "clMedGray" << "Orta Gri";
        QTest::newRow("own colour") << "$00563412" << "$00563412";
    }
    void colourDisplayNames()
    {
        QFETCH(QString, stored);
        QTEST(colourDisplayName(stored), "shown");
        // Every name standardColourNames offers must have a display name not starting with "cl",
        // so no stored name reaches the list.
        for (const QString &name : standardColourNames())
            QVERIFY2(!colourDisplayName(name).startsWith(QLatin1String("cl")), qPrintable(name));
    }

    void systemColoursFollowThePalette_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        // clGrayText is expected from the disabled group's Text role; the other names from the
        // active group.
        QTest::newRow("clWindow") << QStringLiteral("clWindow") << int(QPalette::Active) << int(QPalette::Base);
        QTest::newRow("clBtnFace") << QStringLiteral("clBtnFace") << int(QPalette::Active) << int(QPalette::Button);
        QTest::newRow("clWindowText") << QStringLiteral("clWindowText") << int(QPalette::Active) << int(QPalette::Text);
        QTest::newRow("clHighlight") << QStringLiteral("clHighlight") << int(QPalette::Active) << int(QPalette::Highlight);
        QTest::newRow("clGrayText") << QStringLiteral("clGrayText") << int(QPalette::Disabled) << int(QPalette::Text);
    }

    void systemColoursFollowThePalette()
    {
        QFETCH(QString, text);
        QFETCH(int, group);
        QFETCH(int, role);
        // The role is set to a marker colour in a copy of the application palette, so a match
        // proves the value was read from the palette at call time.
        QPalette palette = QApplication::palette();
        const QColor marker(0x12, 0x34, 0x56);
        palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), marker);
        // The palette is saved before the change and restored before the comparison, so a failing
        // compare does not leave later tests with the marker palette.
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(palette);
        const QColor got = ::colourFromText(text);
        QApplication::setPalette(saved);
        QCOMPARE(got, marker);
    }

    void rowColours_data()
    {
        QTest::addColumn<bool>("colouring");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QColor>("inRow");
        QTest::addColumn<QColor>("outRow");
        const QColor white(Qt::white);
        // With colouring on, money-in rows take the income text and money-out rows the expense
        // text (clRed); "$00C08000" reads as 0x0080C0 by the low-byte-red order.
        QTest::newRow("colouring on") << true << QStringLiteral("clLime") << rgb(0x00FF00) << rgb(0xFF0000);
        QTest::newRow("colouring on, hex colour") << true << QStringLiteral("$00C08000") << rgb(0x0080C0) << rgb(0xFF0000);
        // With colouring off, both coloured rows are expected white.
        QTest::newRow("colouring off: black on white") << false << QStringLiteral("clLime") << white << white;
        // An unreadable colour text leaves the row in the normal look (the base colour, set
        // to a marker below so it cannot be mistaken for white).
        QTest::newRow("unknown colour text") << true << QStringLiteral("yeşil") << rgb(0xFAFAF0) << rgb(0xFF0000);
    }

    void rowColours()
    {
        QFETCH(bool, colouring);
        QFETCH(QString, income);
        QFETCH(QColor, inRow);
        QFETCH(QColor, outRow);

        QTableView view;
        QPalette palette = view.palette();
        // A near-white base unlike plain white lets the "neither" row and the unreadable-colour
        // row be told apart from the colouring-off white.
        const QColor base(0xFAFAF0);
        palette.setColor(QPalette::Base, base);
        view.setPalette(palette);
        // Grid lines are hidden so they cannot be sampled instead of fill.
        view.setShowGrid(false);
        auto *model = fourRows(&view);
        view.setModel(model);
        auto *delegate = new RowColourDelegate(&view);
        // The delegate learns each row's flow from a callback on column 0 text; row 2, holding
        // "-", is neither in nor out.
        delegate->setFlowOfRow([](const QModelIndex &index) {
            const QString kind = index.siblingAtColumn(0).data().toString();
            return kind == QStringLiteral("giriş") ? Flow::In : kind == QStringLiteral("çıkış") ? Flow::Out : Flow::Neither;
        });
        delegate->setColourTexts(income, QStringLiteral("clRed"));
        delegate->setPassiveRow([](const QModelIndex &index) { return index.siblingAtColumn(0).data() == QStringLiteral("pasif"); });
        delegate->setColouring(colouring);
        view.setItemDelegate(delegate);
        view.resize(300, 200);
        view.show();
        // Waiting for exposure lets the grab show a painted viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QImage image = view.viewport()->grab().toImage();
        auto sample = [&](int row) {
            const QRect cell = view.visualRect(model->index(row, 1)); // an empty cell: only the fill shows
            return QColor(image.pixel(cell.center()));
        };
        QCOMPARE(sample(0), inRow);
        QCOMPARE(sample(1), outRow);
        QCOMPARE(sample(2), base);
        // The passive row must show passiveRowColour(), even though the flow callback gives it
        // Neither.
        QCOMPARE(sample(3), passiveRowColour());
    }

    void colouredRowsHaveBlackText()
    {
        QTableView view;
        view.setShowGrid(false);
        QStandardItemModel model(1, 1);
        // A run of full-block characters covers enough pixels on the centre line to find the text
        // colour there.
        model.setData(model.index(0, 0), QStringLiteral("████████"));
        // The model asks for yellow text; on a coloured row the delegate must paint black instead.
        model.setData(model.index(0, 0), QColor(Qt::yellow), Qt::ForegroundRole);
        view.setModel(&model);
        view.setFocusPolicy(Qt::NoFocus); // no current cell, whose look is the style's
        auto *delegate = new RowColourDelegate(&view);
        delegate->setFlowOfRow([](const QModelIndex &) { return Flow::In; });
        delegate->setColourTexts(QStringLiteral("clAqua"), QStringLiteral("clRed"));
        view.setItemDelegate(delegate);
        view.resize(300, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QImage image = view.viewport()->grab().toImage();
        const QRect cell = view.visualRect(model.index(0, 0));
        bool black = false;
        bool yellow = false;
        // The centre line of the cell is scanned for any black and any yellow pixel.
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c(image.pixel(x, cell.center().y()));
            black |= c == QColor(Qt::black);
            yellow |= c == QColor(Qt::yellow);
        }
        QVERIFY(black);
        QVERIFY(!yellow);
        // A pixel one in from the right edge must show the clAqua fill of an income row.
        QCOMPARE(QColor(image.pixel(cell.right() - 1, cell.center().y())), rgb(0x00FFFF));
    }

    void emptyResultLabelTakesTheGridsPlace()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Hareketler")));
        auto *grid = new QTableView;
        grid->setObjectName(QStringLiteral("GridSonHareketler"));
        layout->addWidget(grid, 1);
        QStandardItemModel model(2, 1);
        grid->setModel(&model);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The grid's place in the window is recorded before the cover is made, so the label can
        // later be checked to take exactly this rectangle.
        const QRect place(grid->mapTo(&window, QPoint(0, 0)), grid->size());

        // The cover takes the grid, the text shown for an empty result and the object name for its
        // label.
        EmptyResultCover cover(grid, QStringLiteral("Hareket bulunamadı."), QStringLiteral("LblSonuc"));
        cover.followModel(&model);
        QTRY_VERIFY(grid->isVisible());
        QVERIFY(!cover.label()->isVisible());
        // While the grid shows, it is still found by its object name in the window.
        QCOMPARE(window.findChild<QTableView *>(QStringLiteral("GridSonHareketler")), grid);

        // Removing every row makes followModel show the label at once; its geometry settles
        // through the layout, hence QTRY_COMPARE for the rectangle.
        model.removeRows(0, 2);
        QVERIFY(cover.isShowingEmpty());
        QVERIFY(!grid->isVisible());
        QVERIFY(cover.label()->isVisible());
        QCOMPARE(cover.label()->text(), QStringLiteral("Hareket bulunamadı."));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("LblSonuc")), cover.label());
        QTRY_COMPARE(QRect(cover.label()->mapTo(&window, QPoint(0, 0)), cover.label()->size()), place);

        // One new row brings the grid back in the same place.
        model.appendRow(new QStandardItem(QStringLiteral("1")));
        QVERIFY(grid->isVisible());
        QVERIFY(!cover.label()->isVisible());
        QCOMPARE(QRect(grid->mapTo(&window, QPoint(0, 0)), grid->size()), place);

        // showForRowCount takes a count directly, without the model; zero hides the grid.
        cover.showForRowCount(0);
        QVERIFY(!grid->isVisible());
    }

    void emptyResultOutsideALayout()
    {
        QWidget window;
        window.resize(400, 300);
        // With no layout the label is expected to take the grid's geometry as it stands.
        auto *grid = new QTableView(&window);
        grid->setGeometry(10, 20, 200, 100);
        window.show();
        EmptyResultCover cover(grid, QStringLiteral("Kayıt yok."));
        cover.showEmpty(true);
        QVERIFY(!grid->isVisible());
        QCOMPARE(QRect(cover.label()->mapTo(&window, QPoint(0, 0)), cover.label()->size()), QRect(10, 20, 200, 100));
    }

    void displayFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        // A Money cell with the Amount format shows Turkish form; with no format it shows the
        // point-decimal form "1234.50".
        QTest::newRow("money") << moneyCell(Money::fromKurus(123450)) << DisplayFormat::Amount << QStringLiteral("1.234,50");
        QTest::newRow("negative money") << moneyCell(Money::fromKurus(-50)) << DisplayFormat::Amount << QStringLiteral("-0,50");
        // A cell holding no Money shows an empty string.
        QTest::newRow("no money") << moneyCell(std::optional<Money>()) << DisplayFormat::Amount << QString();
        QTest::newRow("money without format") << moneyCell(Money::fromKurus(123450)) << QString() << QStringLiteral("1234.50");
        // Text, integers and doubles are read as numbers too: "1234.505000" rounds half up to
        // 1.234,51, and 0.1 + 0.2 shows as 0,30 with no trailing digits from the double.
        QTest::newRow("decimal text") << QVariant(QStringLiteral("1234.50")) << DisplayFormat::Amount << QStringLiteral("1.234,50");
        QTest::newRow("six decimals") << QVariant(QStringLiteral("1234.505000")) << DisplayFormat::Amount << QStringLiteral("1.234,51");
        QTest::newRow("negative") << QVariant(QStringLiteral("-0.5")) << DisplayFormat::Amount << QStringLiteral("-0,50");
        QTest::newRow("integer") << QVariant(1500) << DisplayFormat::Amount << QStringLiteral("1.500,00");
        QTest::newRow("double") << QVariant(0.1 + 0.2) << DisplayFormat::Amount << QStringLiteral("0,30");
        // Whole rounds to lira: 1234.50 gives 1.235.
        QTest::newRow("whole") << QVariant(QStringLiteral("1234.50")) << DisplayFormat::Whole << QStringLiteral("1.235");
        // A null double variant shows empty, while text that is not a number is shown unchanged.
        QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::Double)) << DisplayFormat::Amount << QString();
        QTest::newRow("not a number") << QVariant(QStringLiteral("Toplam")) << DisplayFormat::Amount << QStringLiteral("Toplam");
        // The Date format drops any time and also reads ISO date text; a QDate is shown in Turkish
        // form even with no format, while plain text with no format stays as it is.
        QTest::newRow("date") << QVariant(QDate(2026, 3, 5)) << DisplayFormat::Date << QStringLiteral("05.03.2026");
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(14, 30))) << DisplayFormat::Date << QStringLiteral("05.03.2026");
        QTest::newRow("date text") << QVariant(QStringLiteral("2026-03-05")) << DisplayFormat::Date << QStringLiteral("05.03.2026");
        QTest::newRow("date without format") << QVariant(QDate(2026, 3, 5)) << QString() << QStringLiteral("05.03.2026");
        QTest::newRow("text without format") << QVariant(QStringLiteral("1234.50")) << QString() << QStringLiteral("1234.50");
    }

    void displayFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(formatForDisplay(value, format), shown);
    }

    // A Money cell is read back exact, whatever its size, without a trip through a double.
    void moneyCellsReadBackExact()
    {
        // The values include a negative and a fifteen-digit count, each compared as Money after
        // going into a cell and back.
        for (const qint64 kurus : {qint64(0), qint64(1), qint64(-99), qint64(123456789012345)})
            QCOMPARE(moneyOf(moneyCell(Money::fromKurus(kurus))), std::optional<Money>(Money::fromKurus(kurus)));
    }

    // Columns fitted to the grid's width: spare room shared equally, less room shrinks them
    // in proportion; hidden columns stay out.
    void fittedWidths_data()
    {
        QTest::addColumn<QList<int>>("base");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("growing");
        QTest::addColumn<QList<int>>("widths");
        // A base width of 0 marks a hidden column. Room 575 for a sum of 275 leaves 300, shared
        // over three shown columns as 100 each; with growing 2 all 300 go to column 2.
        QTest::newRow("exact") << QList<int>{35, 0, 165, 75} << 275 << -1 << QList<int>{35, 0, 165, 75};
        QTest::newRow("spare shared") << QList<int>{35, 0, 165, 75} << 575 << -1 << QList<int>{135, 0, 265, 175};
        QTest::newRow("spare to the name") << QList<int>{35, 0, 165, 75} << 575 << 2 << QList<int>{35, 0, 465, 75};
        // Growing column 1 is hidden, so the spare 100 is shared by the other two, 50 each.
        QTest::newRow("a hidden growing column shares instead") << QList<int>{35, 0, 165} << 300 << 1 << QList<int>{85, 0, 215};
        // Room 150 for a sum of 300 halves every width, and naming a growing column changes
        // nothing when shrinking.
        QTest::newRow("too narrow") << QList<int>{50, 150, 100} << 150 << -1 << QList<int>{25, 75, 50};
        QTest::newRow("too narrow, name too") << QList<int>{50, 150, 100} << 150 << 1 << QList<int>{25, 75, 50};
        // Zero room gives zero widths; hidden columns stay at zero whatever the room.
        QTest::newRow("no room") << QList<int>{50, 150} << 0 << -1 << QList<int>{0, 0};
        QTest::newRow("all hidden") << QList<int>{0, 0} << 300 << -1 << QList<int>{0, 0};
    }
    void fittedWidths()
    {
        QFETCH(QList<int>, base);
        QFETCH(int, room);
        QFETCH(int, growing);
        // QTEST compares the result with the "widths" column of the current row.
        QTEST(::fittedWidths(base, room, growing), "widths");
    }

    void columnsApplied()
    {
        // Column 2 holds amount text in point form and column 3 a QDate, so the proxy's formats
        // show in its cells.
        QStandardItemModel source(2, 4);
        source.setHorizontalHeaderLabels({QStringLiteral("T_ID"), QStringLiteral("T_ACIKLAMA"), QStringLiteral("T_TUTAR"), QStringLiteral("T_TARIH")});
        source.setData(source.index(0, 0), 7);
        source.setData(source.index(0, 1), QStringLiteral("Aidat"));
        source.setData(source.index(0, 2), QStringLiteral("1234.50"));
        source.setData(source.index(0, 3), QDate(2026, 3, 5));

        QTableView view;
        // Each GridColumn gives a header, a width, an alignment, a flag and a display format; the
        // first column, the one flagged true, is expected hidden, and its empty header leaves the
        // source's header in place.
        const QList<GridColumn> columns{
            {QString(), -1, Qt::AlignLeft | Qt::AlignVCenter, true, QString()},
            {QStringLiteral("Açıklama"), 180, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
            {QStringLiteral("Tutar"), 90, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount},
            {QStringLiteral("Tarih"), 80, Qt::AlignCenter, false, DisplayFormat::Date},
        };
        // applyColumns puts a ColumnFormatProxy between the view and the source and returns it.
        ColumnFormatProxy *proxy = applyColumns(&view, &source, columns);
        QCOMPARE(view.model(), proxy);
        QCOMPARE(proxy->sourceModel(), &source);

        QVERIFY(view.isColumnHidden(0));
        QVERIFY(!view.isColumnHidden(2));
        QCOMPARE(view.columnWidth(1), 180);
        QCOMPARE(view.columnWidth(2), 90);
        QCOMPARE(proxy->headerData(0, Qt::Horizontal).toString(), QStringLiteral("T_ID"));
        QCOMPARE(proxy->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tutar"));
        // The display role is formatted while the edit role keeps the raw source text.
        QCOMPARE(proxy->index(0, 2).data().toString(), QStringLiteral("1.234,50"));
        QCOMPARE(proxy->index(0, 2).data(Qt::EditRole).toString(), QStringLiteral("1234.50"));
        QCOMPARE(proxy->index(0, 3).data().toString(), QStringLiteral("05.03.2026"));
        QCOMPARE(proxy->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(proxy->index(0, 1).data().toString(), QStringLiteral("Aidat"));
        // A cell's whole text is its tool tip, as shown (a description cut by its column's
        // width is read there); an empty cell has none.
        QCOMPARE(proxy->index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Aidat"));
        QCOMPARE(proxy->index(0, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("1.234,50"));
        QVERIFY(!proxy->index(1, 1).data(Qt::ToolTipRole).isValid());

        // Applying again reuses the proxy and follows a changed source.
        source.setData(source.index(0, 2), QStringLiteral("5.00"));
        // A second call on the same view returns the same proxy, and its cells show the source's
        // new value.
        QCOMPARE(applyColumns(&view, &source, columns), proxy);
        QCOMPARE(proxy->index(0, 2).data().toString(), QStringLiteral("5,00"));
    }

    // A cell drawn with the grids' cell style is the style's own drawing, pixel for pixel, at
    // the sizes grids give their cells: text-only cells of every alignment, long, Turkish,
    // selected, focused or filled, and cells with a check box or an icon.
    void cellStyleDrawsAsTheStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("extra"); // 1: a check box, 2: an icon
        const int enabled = QStyle::State_Enabled | QStyle::State_Active;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("left") << QStringLiteral("Kiraci - Ayşe") << left << enabled << QColor() << 0;
        QTest::newRow("right amount") << QStringLiteral("1.234,50") << int(Qt::AlignRight | Qt::AlignVCenter) << enabled
                                      << QColor() << 0;
        QTest::newRow("centred date") << QStringLiteral("05.03.2026") << int(Qt::AlignCenter) << enabled << QColor() << 0;
        QTest::newRow("centred, selected") << QStringLiteral("31.12.2026") << int(Qt::AlignHCenter | Qt::AlignVCenter)
                                           << int(enabled | QStyle::State_Selected) << QColor() << 0;
        QTest::newRow("Turkish capitals") << QStringLiteral("İŞLEM ĞÜÇÖ ıi") << left << enabled << QColor() << 0;
        QTest::newRow("longer than the cell")
            << QStringLiteral("Mülkiyet Saihibi - Çağrı Öztürk, Blok A Daire 12, Şubat ve Mart aidatları") << left << enabled
            << QColor() << 0;
        QTest::newRow("empty") << QString() << left << enabled << QColor() << 0;
        QTest::newRow("selected") << QStringLiteral("Ödeme") << left << int(enabled | QStyle::State_Selected) << QColor() << 0;
        QTest::newRow("selected, window inactive") << QStringLiteral("Ödeme") << left
                                                   << int(QStyle::State_Enabled | QStyle::State_Selected) << QColor() << 0;
        QTest::newRow("focused") << QStringLiteral("Borç Girme") << left << int(enabled | QStyle::State_HasFocus) << QColor() << 0;
        QTest::newRow("filled row") << QStringLiteral("Gelir") << left << enabled << QColor(0xc0, 0xdc, 0xc0) << 0;
        QTest::newRow("disabled") << QStringLiteral("Gider") << left << int(QStyle::State_None) << QColor() << 0;
        QTest::newRow("check box") << QStringLiteral("Seçili") << left << enabled << QColor() << 1;
        QTest::newRow("icon") << QStringLiteral("Simge") << left << enabled << QColor() << 2;
    }
    void cellStyleDrawsAsTheStyle()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, state);
        QFETCH(QColor, fill);
        QFETCH(int, extra);
        QTableView view;
        QStyleOptionViewItem opt;
        // The option is filled as a view would fill it for one cell, starting from the viewport's
        // palette and state.
        opt.initFrom(view.viewport());
        opt.widget = &view;
        opt.state = QStyle::State(state);
        opt.features = QStyleOptionViewItem::HasDisplay;
        opt.text = text;
        opt.displayAlignment = Qt::Alignment(alignment);
        opt.textElideMode = Qt::ElideRight;
        if (fill.isValid())
            opt.backgroundBrush = fill;
        if (extra == 1) {
            opt.features |= QStyleOptionViewItem::HasCheckIndicator;
            opt.checkState = Qt::Checked;
        } else if (extra == 2) {
            QPixmap icon(16, 16);
            icon.fill(Qt::red);
            opt.features |= QStyleOptionViewItem::HasDecoration;
            opt.icon = QIcon(icon);
            opt.decorationSize = QSize(16, 16);
        }
        const auto drawn = [&](const QStyle *style) {
            // Each drawing starts from a white image of the option's size, so the two styles are
            // compared on equal ground.
            QImage image(opt.rect.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            style->drawControl(QStyle::CE_ItemViewItem, &opt, &painter, &view);
            return image;
        };
        // For a plain view cellStyle must give a style object of its own, yet one that draws
        // exactly as the view's style.
        const QStyle *cells = cellStyle(&view);
        QVERIFY(cells != view.style());
        // Five heights by three widths give fifteen sizes, each compared as whole images; a
        // failure message names the size.
        for (const int height : {18, 21, 24, 27, 30}) {
            for (const int width : {40, 101, 140}) {
                opt.rect = QRect(0, 0, width, height);
                QVERIFY2(drawn(cells) == drawn(view.style()), qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
            }
        }

        // A style sheet draws its own way, and keeps doing so.
        view.setStyleSheet(QStringLiteral("QTableView { color: navy; }"));
        // Once a style sheet is set, cellStyle must return the view's style itself.
        QCOMPARE(cellStyle(&view), view.style());
    }

    // Tab and Shift+Tab leave a grid, whether it lists or lets a tick be set; the arrows move
    // inside it and Space ticks.
    void tabLeavesAGrid_data()
    {
        QTest::addColumn<bool>("list");
        QTest::newRow("list") << true;
        QTest::newRow("ticks") << false;
    }
    void tabLeavesAGrid()
    {
        QFETCH(bool, list);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        // listGrid and rowGrid both take a parent and an object name; the same keys are run on
        // each.
        QTableView *grid = list ? listGrid(&window, "Grid") : rowGrid(&window, "Grid");
        auto *after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        auto *model = new QStandardItemModel(3, 3, &window);
        // Column 0 holds a check box in every row so Space has something to tick.
        for (int row = 0; row < 3; ++row) {
            auto *tick = new QStandardItem;
            tick->setCheckable(true);
            tick->setCheckState(Qt::Unchecked);
            model->setItem(row, 0, tick);
        }
        grid->setModel(model);
        window.show();
        // The window must be active for focus and Tab to move between widgets.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 1);
        // Left returns to column 0, so Space on the row grid ticks row 1's check box.
        QTest::keyClick(grid, Qt::Key_Left);
        if (!list) {
            QTest::keyClick(grid, Qt::Key_Space);
            QCOMPARE(model->item(1, 0)->checkState(), Qt::Checked);
        }
        // Tab must move focus out of the grid to the next edit rather than to the next cell, and
        // Shift+Backtab to the edit before it.
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // Enter on the current row does what the mouse does on it, once, and stays in the grid;
    // with no current row it goes on to the window.
    void enterChoosesTheRow()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QTableView *grid = listGrid(&window, "Grid");
        layout->addWidget(grid);
        auto *model = new QStandardItemModel(3, 2, &window);
        grid->setModel(model);
        QList<int> clicked, doubleClicked;
        connect(grid, &QTableView::clicked, [&](const QModelIndex &i) { clicked << i.row(); });
        connect(grid, &QTableView::doubleClicked, [&](const QModelIndex &i) { doubleClicked << i.row(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setFocus(Qt::OtherFocusReason);
        // With no current index, Return is sent directly so its accepted flag can be read: it must
        // stay unaccepted so the window can take it.
        grid->setCurrentIndex(QModelIndex());
        QKeyEvent none(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &none);
        QVERIFY(!none.isAccepted());
        QVERIFY(clicked.isEmpty());
        grid->setCurrentIndex(model->index(2, 1));
        // Return and keypad Enter must each emit clicked and doubleClicked once for row 2, and
        // focus must stay in the grid.
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicked, (QList<int>{2, 2}));
        QCOMPARE(doubleClicked, (QList<int>{2, 2}));
        QCOMPARE(QApplication::focusWidget(), grid);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
