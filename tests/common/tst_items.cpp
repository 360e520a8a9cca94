// The item screen against a real database: codes per kind, the name rule across kinds in
// Turkish letter case, switching items off and on, and the kind an opener presets.
#include "support/ScreenHarness.h"

#include "ui/conventions/ColourText.h"
#include "db/SqlQuery.h"
#include "common/FrmGelirGiderTanimlama.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// The building's items as "kind/code/name/active" lines, by kind and code.
QStringList rows(Fixture &f, int b)
{
    // Each row joins six columns, kind number, screen label, code, name, description and active
    // flag, for example "0/Gelir/1/Kira Geliri/Gelir Kalemleri/1". CONCAT_WS skips NULL columns,
    // so a NULL would drop a part rather than leave an empty one. Ordering by kind and then code
    // makes the list comparable as a whole.
    SqlQuery q(f.handle(), QStringLiteral("SELECT CONCAT_WS('/', T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF) AS R"
                                          " FROM A_GENELKOD WHERE T_APARTID = :B ORDER BY T_TUR, T_KOD"));
    // Only rows of the given building are counted, so other tests' buildings in the shared
    // database do not show up here.
    q.bind(QStringLiteral("B"), b).exec();
    QStringList r;
    while (q.next())
        r << q.text(QStringLiteral("R"));
    return r;
}

// Wraps one live form and drives it the way a user would, by object name, so the tests go through
// the form's own slots rather than calling them directly.
struct Screen {
    // The form is shown at once, because hovering, painting and focus checks need a visible
    // widget.
    Screen(ScreenHarness &h, ItemKind kind) : w(h.ctx, kind) { w.show(); }
    QTableView *grid(const char *name) { return child<QTableView>(&w, name); }
    void add(const QString &name)
    {
        // The field is cleared first, so every call types the whole name into an empty field.
        auto *edit = child<QLineEdit>(&w, "ETanimlama");
        edit->clear();
        typeText(edit, name);
        QTest::mouseClick(child<QPushButton>(&w, "BtnGGKaydet"), Qt::LeftButton);
    }
    void pickKind(int position)
    {
        // The radio buttons are named RadioGroup1_0 to RadioGroup1_2, and the position matches the
        // kind number, as kindPresetByTheOpener checks.
        QTest::mouseClick(child<QRadioButton>(&w, QStringLiteral("RadioGroup1_%1").arg(position).toLatin1().constData()),
                          Qt::LeftButton);
    }
    // The point (20, 10) lies inside the grid's viewport. Moving there is what sets the form's
    // mouse area, which decides the list the menu acts on.
    void hover(const char *gridName) { QTest::mouseMove(grid(gridName)->viewport(), QPoint(20, 10)); }
    // The action is triggered directly, so no popup menu has to open. It acts on whichever list
    // the mouse last passed over.
    void menu(const char *action) { child<QAction>(&w, action)->trigger(); }
    // The fill of a row as painted; unless keepCurrent, with no row selected.
    QColor fillOf(const char *gridName, int row, bool keepCurrent = false)
    {
        return paintedFill(grid(gridName), row, keepCurrent);
    }
    TFrmGelirGiderTanimlama w;
};

} // namespace

class TestItems : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    // One database serves all tests. Each test signs in to a building of its own and checks rows
    // by that building's id.
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    // Codes count per kind: the first expense item is 1 although income items exist.
    void codesPerKind()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Income, 1, QStringLiteral("Kira Geliri"));
        h.f.item(b, ItemKind::Income, 2, QStringLiteral("Hurda Satışı"));
        Screen s(h, ItemKind::Expense);
        // The income grid lists names in code order, even though the screen opened for expenses.
        QCOMPARE(gridRows(s.grid("GridGelir")), (QStringList{QStringLiteral("Kira Geliri"), QStringLiteral("Hurda Satışı")}));
        QVERIFY(gridRows(s.grid("GridGider")).isEmpty());

        s.add(QStringLiteral("Çatı Onarımı"));
        // The title ends in a space, and the comparison is exact.
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Ekleme Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines,
                 (QStringList{QString(), QStringLiteral("Çatı Onarımı Gider olarak eklendi"), QString(), QString()}));
        s.add(QStringLiteral("Bahçe Bakımı"));
        // Position 0 is income. The new income item gets code 3, after the two fixture items.
        s.pickKind(0);
        s.add(QStringLiteral("Reklam Geliri"));
        // Position 2 is category. Its first item gets code 1 because codes count per kind.
        s.pickKind(2);
        s.add(QStringLiteral("Aidat"));

        QCOMPARE(rows(h.f, b), (QStringList{
                                   QStringLiteral("0/Gelir/1/Kira Geliri/Gelir Kalemleri/1"),
                                   QStringLiteral("0/Gelir/2/Hurda Satışı/Gelir Kalemleri/1"),
                                   QStringLiteral("0/Gelir/3/Reklam Geliri/Gelir Kalemleri/1"),
                                   QStringLiteral("1/Gider/1/Çatı Onarımı/Gider Kalemleri/1"),
                                   QStringLiteral("1/Gider/2/Bahçe Bakımı/Gider Kalemleri/1"),
                                   QStringLiteral("2/Kategori/1/Aidat/Kategori/1"),
                               }));
        // Four rows were added through the screen and carry the signed-in user as creator. The two
        // fixture rows do not, so the count is 4 of 6.
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = :B AND T_CREATEUSER = :U"),
                           QStringLiteral("B"), b, QStringLiteral("U"), h.session.girisBilgileri.USERID)
                     .toInt(),
                 4);
        QCOMPARE(gridRows(s.grid("GridGider")), (QStringList{QStringLiteral("Çatı Onarımı"), QStringLiteral("Bahçe Bakımı")}));
        QCOMPARE(gridRows(s.grid("GridKategori")), QStringList{QStringLiteral("Aidat")});
        // A successful save empties the name field, ready for the next entry.
        QCOMPARE(child<QLineEdit>(&s.w, "ETanimlama")->text(), QString());
        // Success is reported only as a notice, never as a message box.
        QVERIFY(h.ui.messages().isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<QString>("existing");
        // Kinds are 0 income, 1 expense, 2 category, the same numbers as the radio positions.
        QTest::addColumn<int>("existingKind");
        QTest::addColumn<bool>("existingActive");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("typedKind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Su when SU is a category") << "SU" << 2 << true << "Su" << 1 << true;
        QTest::newRow("su when SU is a category") << "SU" << 2 << true << "su" << 0 << true;
        QTest::newRow("same kind, other case") << "Asansör Bakımı" << 1 << true << "ASANSÖR BAKIMI" << 1 << true;
        QTest::newRow("dotted capital İ is i") << "İlaçlama" << 1 << true << "ilaçlama" << 0 << true;
        QTest::newRow("dotless capital I is ı") << "ISITMA" << 1 << true << "ısıtma" << 1 << true;
        // In Turkish, ISITMA lowers to "ısıtma", so "isitma" is a different name and must be
        // accepted.
        QTest::newRow("I is not i") << "ISITMA" << 1 << true << "isitma" << 1 << false;
        QTest::newRow("İ is not ı") << "İŞ" << 0 << true << "ış" << 0 << false;
        QTest::newRow("ş is not s") << "Taşıma" << 1 << true << "Tasima" << 1 << false;
        QTest::newRow("passive items count too") << "Bağış" << 0 << false << "BAĞIŞ" << 2 << true;
    }

    // A name may be used once in a building, over all kinds, active or passive, in any
    // letter case as Turkish spells it.
    void names()
    {
        QFETCH(QString, existing);
        QFETCH(int, existingKind);
        QFETCH(bool, existingActive);
        QFETCH(QString, typed);
        QFETCH(int, typedKind);
        QFETCH(bool, refused);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind(existingKind), 1, existing, existingActive);
        Screen s(h, ItemKind(typedKind));
        s.add(typed);
        // The count covers every row of the building. A count of 1 means only the fixture row
        // exists, so the typed name was not saved.
        const int count = h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = :B"), QStringLiteral("B"), b).toInt();
        if (refused) {
            QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Aynı İsimde Kayıtlar Bulundu. Farklı Tanımlama Adı Kullanınız."));
            // A refusal must not also show a success notice.
            QVERIFY(h.ui.notices().isEmpty());
            QCOMPARE(count, 1);
        } else {
            QVERIFY(h.ui.messages().isEmpty());
            QCOMPARE(count, 2);
        }
    }

    void emptyNameAndApostrophe()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        Screen s(h, ItemKind::Income);
        s.add(QString());
        // An empty name is refused with an error caption, and focus returns to the name field.
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 16"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Lütfen Tanımlamak İstediğiniz Metni Yazınız."));
        QCOMPARE(s.w.focusWidget(), child<QWidget>(&s.w, "ETanimlama"));
        QVERIFY(rows(h.f, b).isEmpty());

        // Earlier messages are dropped so the following check sees only what the second save
        // produces.
        h.ui.clear();
        // The apostrophe must be saved as typed, and the duplicate check must match it again when
        // the same name is added a second time.
        const QString name = QStringLiteral("Kat Malikleri'nin Payı");
        s.add(name);
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(rows(h.f, b), QStringList{QStringLiteral("0/Gelir/1/Kat Malikleri'nin Payı/Gelir Kalemleri/1")});
        s.add(name);
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Aynı İsimde Kayıtlar Bulundu. Farklı Tanımlama Adı Kullanınız."));
    }

    // The menu acts on the current row of the list the mouse last passed over.
    void passiveAndActive()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Income, 1, QStringLiteral("Kira Geliri"));
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Kapıcı Maaşı"));
        h.f.item(b, ItemKind::Expense, 2, QStringLiteral("Temizlik"));
        Screen s(h, ItemKind::Expense);
        // The normal fill is taken before any change, with no row selected, so the selection
        // highlight does not hide the colour.
        const QColor normal = s.fillOf("GridGider", 1);
        QTableView *expenses = s.grid("GridGider");

        // The menu acts on the current row, so row 1 is made current before the mouse passes over
        // the list.
        expenses->setCurrentIndex(expenses->model()->index(1, 0));
        s.hover("GridGider");
        // Mouse area 1 stands for the expense list.
        QCOMPARE(s.w.mouseArea(), 1);
        s.menu("PasifEt1");
        // Index 2 of the building's rows is Temizlik, because rows are ordered as income 1,
        // expense 1, expense 2.
        QCOMPARE(rows(h.f, b).at(2), QStringLiteral("1/Gider/2/Temizlik/Gider Kalemleri/0"));
        QCOMPARE(rows(h.f, b).at(1), QStringLiteral("1/Gider/1/Kapıcı Maaşı/Gider Kalemleri/1"));
        // It stays the current row and shows grey at once.
        QCOMPARE(expenses->currentIndex().row(), 1);
        // With keepCurrent, the row is painted while still selected, and it must already show
        // grey.
        QCOMPARE(s.fillOf("GridGider", 1, true), passiveRowColour());
        // Still listed, drawn grey.
        QCOMPARE(gridRows(expenses), (QStringList{QStringLiteral("Kapıcı Maaşı"), QStringLiteral("Temizlik")}));
        QCOMPARE(s.fillOf("GridGider", 1), passiveRowColour());
        QCOMPARE(s.fillOf("GridGider", 0), normal);

        expenses->setCurrentIndex(expenses->model()->index(1, 0));
        s.menu("PasifEt1");
        // Making an already passive item passive again is refused with a message, and the row
        // stays as it is.
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Zaten Pasif"));

        // Passing over the income list makes the menu act there, on its current row.
        s.hover("GridGelir");
        // Mouse area 2 stands for the income list.
        QCOMPARE(s.w.mouseArea(), 2);
        h.ui.clear();
        s.menu("Aktif1");
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Zaten Aktif"));
        // The income list's current row is row 0, its only item, so Kira Geliri becomes passive.
        s.menu("PasifEt1");
        QCOMPARE(rows(h.f, b).at(0), QStringLiteral("0/Gelir/1/Kira Geliri/Gelir Kalemleri/0"));
        // The expense item made passive earlier is not touched by acting on the income list.
        QCOMPARE(rows(h.f, b).at(2), QStringLiteral("1/Gider/2/Temizlik/Gider Kalemleri/0"));

        // The mouse passes over the expense list again first, so the next menu action goes back to
        // that list.
        s.hover("GridGider");
        expenses->setCurrentIndex(expenses->model()->index(1, 0));
        h.ui.clear();
        s.menu("Aktif1");
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(rows(h.f, b).at(2), QStringLiteral("1/Gider/2/Temizlik/Gider Kalemleri/1"));
        // Once active again, the row is painted with the same fill as a normal row.
        QCOMPARE(s.fillOf("GridGider", 1), normal);
    }

    // A right click opens the menu without moving the list's current row.
    void rightClickKeepsTheCurrentRow()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Category, 1, QStringLiteral("Aidat"));
        h.f.item(b, ItemKind::Category, 2, QStringLiteral("Demirbaş"));
        Screen s(h, ItemKind::Category);
        QTableView *categories = s.grid("GridKategori");
        // The list opens with its first row current.
        QCOMPARE(categories->currentIndex().row(), 0);
        const QRect second = categories->visualRect(categories->model()->index(1, 0));
        // Press and release are sent as separate events at the centre of the second row, as a real
        // right click would arrive.
        QTest::mousePress(categories->viewport(), Qt::RightButton, {}, second.center());
        QTest::mouseRelease(categories->viewport(), Qt::RightButton, {}, second.center());
        QCOMPARE(categories->currentIndex().row(), 0);
    }

    void kindPresetByTheOpener_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("hint");
        QTest::newRow("income screen") << 0 << "Yeni Gelirin Adını Giriniz.";
        QTest::newRow("expense screen") << 1 << "Yeni Giderin Adını Giriniz.";
        QTest::newRow("dues screen") << 2 << "Yeni Kategorinin Adını Giriniz.";
    }

    void kindPresetByTheOpener()
    {
        QFETCH(int, kind);
        QFETCH(QString, hint);
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        Screen s(h, ItemKind(kind));
        // The window title is the same whatever kind the opener presets.
        QCOMPARE(s.w.windowTitle(), QStringLiteral("Gelir / Gider Tanımlama Ekranı"));
        QVERIFY(child<QRadioButton>(&s.w, QStringLiteral("RadioGroup1_%1").arg(kind).toLatin1().constData())->isChecked());
        QCOMPARE(child<QLineEdit>(&s.w, "ETanimlama")->toolTip(), hint);
        // The user may still change it.
        s.pickKind((kind + 1) % 3);
        QCOMPARE(int(s.w.kind()), (kind + 1) % 3);
        // The hint follows the kind picked by the user, not the kind the opener set.
        QVERIFY(child<QLineEdit>(&s.w, "ETanimlama")->toolTip() != hint);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file. QTEST_MAIN
// runs the private slots in declaration order.
QTEST_MAIN(TestItems)
#include "tst_items.moc"
