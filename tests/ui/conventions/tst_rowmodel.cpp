// The read-only model over a store's plain rows, as the big lists show it: each cell
// formatted by its column, only the painted cells asked for, and the empty-result cover
// following each new set of rows.
#include "ui/conventions/EmptyResultCover.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/RowTableModel.h"
#include "db/Money.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

struct Payment {
    int id = 0;
    QString name;
    Money amount;
    QDate date;
};

enum { Id, Name, Amount, Date, ColumnCount };

using PaymentModel = RowTableModel<Payment>;

QVariant cellOf(const Payment &p, int column)
{
    switch (column) {
    case Id: return p.id;
    case Name: return p.name;
    case Amount: return p.amount.toDecimalText();
    case Date: return p.date;
    }
    return QVariant();
}

const QList<GridColumn> kColumns = {
    {QString(), -1, Qt::AlignLeft | Qt::AlignVCenter, true, QString()},
    {QStringLiteral("Adı Soyadı"), 160, Qt::AlignLeft | Qt::AlignVCenter, false, QString()},
    {QStringLiteral("Tutar"), 75, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount},
    {QStringLiteral("Tarih"), 85, Qt::AlignHCenter | Qt::AlignVCenter, false, QString()},
};

QList<Payment> payments(int count)
{
    QList<Payment> rows;
    for (int i = 0; i < count; ++i)
        rows.append({i + 1, QStringLiteral("Üye %1").arg(i + 1), Money::fromKurus(123450 + i), QDate(2026, 3, 1).addDays(i % 28)});
    return rows;
}

// A window holding one grid over the model, as a screen lays it out.
struct Screen {
    QWidget window;
    QTableView *view = new QTableView(&window);
    explicit Screen(PaymentModel *model)
    {
        (new QVBoxLayout(&window))->addWidget(view);
        applyColumns(view, model, kColumns);
    }
};

} // namespace

class TestRowModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The grid shows each value in its column's format and alignment; the edit role gives the
    // value as the row holds it; rows stay in the order given.
    void cellsAsShown_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("alignment");
        const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter,
                  centre = Qt::AlignHCenter | Qt::AlignVCenter;
        QTest::newRow("hidden id") << 1 << int(Id) << QStringLiteral("7") << QVariant(7) << left;
        QTest::newRow("Turkish name") << 0 << int(Name) << QStringLiteral("Çağrı Öztürk") << QVariant(QStringLiteral("Çağrı Öztürk")) << left;
        QTest::newRow("amount") << 0 << int(Amount) << QStringLiteral("1.234,50") << QVariant(QStringLiteral("1234.50")) << right;
        QTest::newRow("negative amount") << 1 << int(Amount) << QStringLiteral("-0,05") << QVariant(QStringLiteral("-0.05")) << right;
        QTest::newRow("date") << 1 << int(Date) << QStringLiteral("05.03.2026") << QVariant(QDate(2026, 3, 5)) << centre;
        QTest::newRow("no date") << 2 << int(Date) << QString() << QVariant(QDate()) << centre;
    }
    void cellsAsShown()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, shown);
        QFETCH(QVariant, value);
        QFETCH(int, alignment);
        PaymentModel model(ColumnCount, cellOf);
        model.setRows({{3, QStringLiteral("Çağrı Öztürk"), Money::fromKurus(123450), QDate(2026, 3, 1)},
                       {7, QStringLiteral("Ayşe Yılmaz"), Money::fromKurus(-5), QDate(2026, 3, 5)},
                       {2, QString(), Money(), QDate()}});
        QTableView view;
        const ColumnFormatProxy *proxy = applyColumns(&view, &model, kColumns);
        const QModelIndex cell = proxy->index(row, column);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), shown);
        QCOMPARE(cell.data(Qt::EditRole), value);
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), alignment);
        QCOMPARE(proxy->headerData(column, Qt::Horizontal).toString(),
                 kColumns[column].title.isNull() ? QString::number(column + 1) : kColumns[column].title);
        QCOMPARE(view.isColumnHidden(column), kColumns[column].hidden);
        QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
        QCOMPARE(model.row(1).id, 7);
    }

    // Twenty thousand rows in a grid that shows a few dozen: painting asks only for the cells
    // on screen.
    void onlyPaintedCellsAreAsked()
    {
        int asked = 0;
        PaymentModel model(ColumnCount, [&asked](const Payment &p, int column) {
            ++asked;
            return cellOf(p, column);
        });
        Screen screen(&model);
        QTableView *view = screen.view;
        screen.window.resize(500, 400);
        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        model.setRows(payments(20000));
        QCOMPARE(asked, 0);
        screen.window.repaint();
        const int rowsOnScreen = view->rowAt(view->viewport()->height() - 1) - view->rowAt(0) + 1;
        QVERIFY(rowsOnScreen > 5 && rowsOnScreen < 100);
        QVERIFY2(asked > 0 && asked <= 4 * rowsOnScreen * ColumnCount, qPrintable(QString::number(asked)));
        QCOMPARE(view->model()->rowCount(), 20000);
    }

    // Each new set of rows replaces the last in one reset, and the cover follows it.
    void coverFollowsTheRows()
    {
        PaymentModel model(ColumnCount, cellOf);
        Screen screen(&model);
        QTableView *view = screen.view;
        EmptyResultCover cover(view, QStringLiteral("Ödeme bulunamadı."), QStringLiteral("LblSonucYok"));
        cover.followModel(&model);
        screen.window.show();
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        const QList<int> sizes = {0, 3, 1, 0, 5000, 2};
        for (const int size : sizes) {
            model.setRows(payments(size));
            QCOMPARE(model.rowCount(), size);
            QCOMPARE(cover.isShowingEmpty(), size == 0);
            QCOMPARE(cover.label()->isVisible(), size == 0);
            QCOMPARE(view->isVisible(), size != 0);
        }
        QCOMPARE(resets.count(), sizes.size());
        model.clear();
        QVERIFY(cover.isShowingEmpty());
        QCOMPARE(model.rows().size(), 0);
    }
};

QTEST_MAIN(TestRowModel)
#include "tst_rowmodel.moc"
