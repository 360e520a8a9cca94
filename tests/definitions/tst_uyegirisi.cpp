// The residents screen against a real database, driven as a manager drives it: units
// clicked in the overview, commands pressed, fields typed; the rows written and what the
// user is told are checked.
#include "ui/AppContext.h"
#include "ui/conventions/ColourText.h"
#include "db/SqlQuery.h"
#include "definitions/FrmUyeGirisi.h"
#include "ui/conventions/PhoneField.h"
#include "support/FailingTrigger.h"
#include "support/Fixture.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// The date the screen uses for an unset date. An unchosen unit shows it, a new member's birth and
// leave dates are written with it, and a move-in date equal to it is refused on save.
const QDate kPlaceholder(1999, 1, 1);
// The order here is the order commands() returns, so each expected list in the tests must follow
// it; for example BtnUyeKaydet comes before BtnVazgec, which comes before BtnUyeSil.
const char *const kCommands[] = {"BtnYeni", "BtnDuzenle", "BtnUyeKaydet", "BtnVazgec", "BtnUyeSil"};

// A building with block A: 1 owner-occupied, 2 a tenant, 3 and 10 vacant; and block B without units.
struct Scene {
    // Each id is returned by the Fixture and stays zero until makeScene fills it in.
    int building = 0;
    int user = 0;
    int blockA = 0;
    int flat1 = 0, flat2 = 0, flat3 = 0;
    int owner = 0, tenant = 0;
};

// The one FlatOptions value is reused across the flats, so the ownerTc and ownerPhone set for flat
// 3 carry over to flat 10; only the owner name changes between flats. The ids of block B and flat
// 10 are not kept because no test reads them back.
Scene makeScene(Fixture &f)
{
    Scene s;
    s.building = f.building();
    // The e-mail is built from the building id so that each scene gets its own user, even though
    // every test shares one database.
    s.user = f.user(s.building, QStringLiteral("yonetici%1@ornek.com").arg(s.building), QStringLiteral("sifre"));
    s.blockA = f.block(s.building, QStringLiteral("A"));
    f.block(s.building, QStringLiteral("B"));
    Fixture::FlatOptions o;
    o.owner = QStringLiteral("Ahmet Yılmaz");
    s.flat1 = f.flat(s.building, s.blockA, QStringLiteral("1"), o);
    o.owner = QStringLiteral("Mehmet Demir");
    s.flat2 = f.flat(s.building, s.blockA, QStringLiteral("2"), o);
    o.owner = QStringLiteral("Ayşe Kaya");
    // Flat 3's owner details are what ownerLivingHereTakesTheOwnersDetails expects to be copied
    // into the member panel when CheckKiraciYoktur is ticked.
    o.ownerTc = QStringLiteral("12345678901");
    o.ownerPhone = QStringLiteral("(532)444-55-66");
    s.flat3 = f.flat(s.building, s.blockA, QStringLiteral("3"), o);
    o.owner = QStringLiteral("Cemil Güneş");
    // Door "10" is added last, and the overview test expects it after "3". So the grid orders
    // doors by number, not as text, where "10" would sort before "3".
    f.flat(s.building, s.blockA, QStringLiteral("10"), o);
    Fixture::ResidentOptions owner;
    owner.ownerLivesHere = true;
    // ownerLivesHere is what makes row A-1 draw in passiveRowColour() in the overview.
    s.owner = f.resident(s.building, s.flat1, QStringLiteral("Ahmet Yılmaz"), owner);
    // The tenant is created last, so its id is the highest in the scene;
    // idsContinueAfterMovedOutMembers depends on that.
    s.tenant = f.resident(s.building, s.flat2, QStringLiteral("Kenan Sarı"));
    return s;
}

// One open screen on the building, with recorded messages and dashboard refreshes.
struct Harness {
    // ctx is handed ui and session by reference. This works only because both are declared before
    // ctx, so they are already built when ctx is constructed. Reordering those fields would hand
    // ctx unconstructed objects.
    Harness(TestDatabase &t, int building, int user) : ctx(t.db(), ui, session)
    {
        // The session is filled in before the screen is made, so whatever the screen reads when it
        // is built already sees this user and building.
        session.girisBilgileri.USERID = user;
        session.girisBilgileri.APART_ID = building;
        session.pelkoranBilgi.APART_ID = building;
        screen = std::make_unique<TFrmUyeGirisi>(ctx);
        // Replacing the hook with a counter lets tests check that each successful save or move-out
        // refreshes the dashboard exactly once.
        screen->refreshDashboard = [this] { ++dashboardRefreshes; };
        screen->show();
        // Showing the screen and making it active lets mouse clicks, focus and key presses reach
        // its widgets.
        QApplication::setActiveWindow(screen.get());
    }

    template <typename T>
    T *w(const char *name) const { return child<T>(screen.get(), name); }
    QTableView *grid() const { return w<QTableView>("Grid_blokdaire"); }
    QLineEdit *edit(const char *name) const { return w<QLineEdit>(name); }

    // Matches the block text in column 0 and the door text in column 1. Block B's row has an empty
    // door, so ("B", QString()) finds it. If no row matches, qFatal aborts the whole test run
    // instead of failing a single test.
    int rowOf(const QString &block, const QString &door) const
    {
        const QAbstractItemModel *m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == block && m->index(r, 1).data().toString() == door)
                return r;
        qFatal("no row %s-%s", qPrintable(block), qPrintable(door));
    }

    void clickUnit(const QString &block, const QString &door) const
    {
        // The click targets the block cell of the row, so it selects the whole unit row.
        const QModelIndex cell = grid()->model()->index(rowOf(block, door), 0);
        // Scrolling first keeps visualRect inside the viewport; a cell out of view would give a
        // rectangle the click cannot hit.
        grid()->scrollTo(cell);
        // The click goes through the viewport at the cell's centre, so selection and the screen's
        // row handlers run just as they would for a user.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
    }

    // This is a real mouse click, so a disabled button ignores it, as it would for a user.
    void click(const char *button) const { QTest::mouseClick(w<QPushButton>(button), Qt::LeftButton); }
    // A click on the box itself: a box stretched by its layout does not take clicks far right of its text.
    void tick(const char *box) const
    {
        QCheckBox *c = w<QCheckBox>(box);
        // The point lies on the indicator at the left edge, half the box height in from the left
        // and from the top.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->height() / 2, c->height() / 2));
    }

    // The commands that can be pressed now.
    QStringList commands() const
    {
        // Reports the enabled buttons by name, in kCommands order.
        QStringList on;
        for (const char *name : kCommands)
            if (w<QPushButton>(name)->isEnabled())
                on << QLatin1String(name);
        return on;
    }

    void typeInto(const char *name, const QString &text) const
    {
        QLineEdit *e = edit(name);
        e->setFocus();
        // home(false) puts the cursor at the start without selecting anything. Text already in the
        // field is therefore kept after the typed text, which is why the tests clear() a field
        // before retyping it.
        e->home(false);
        typeText(e, text);
    }

    // The fields of a new member, as a manager fills them.
    void fillNewMember(const QString &name) const
    {
        // These three fields are the ones refusedSaves shows to be required. The phone is typed as
        // bare digits and is stored formatted, as "(555)123-45-67".
        typeInto("E_KiracininAdiSoyadi", name);
        typeInto("E_KiraciTC", QStringLiteral("12345678901"));
        typeInto("E_KiraciTel", QStringLiteral("5551234567"));
    }

    // The fill of a row in the "Blok" column, left of its centred text.
    QColor fillOf(const QString &block, const QString &door) const
    {
        // Clearing the selection keeps the highlight from covering the fill that is sampled below.
        grid()->selectionModel()->clear();
        // Lets the grid repaint without the selection before the viewport is grabbed.
        QCoreApplication::processEvents();
        const QModelIndex cell = grid()->model()->index(rowOf(block, door), 0);
        const QRect rect = grid()->visualRect(cell);
        const QImage image = grid()->viewport()->grab().toImage();
        // The pixel is taken three points in from the cell's left edge at mid-height, which is
        // clear of the centred block letter.
        return QColor(image.pixel(rect.left() + 3, rect.center().y()));
    }

    // The declaration order of ui, session and ctx matters; see the constructor.
    RecordingUi ui;
    Session session;
    AppContext ctx;
    std::unique_ptr<TFrmUyeGirisi> screen;
    // Counts calls to the screen's refreshDashboard hook.
    int dashboardRefreshes = 0;
};

QStringList expectedLines(const QString &blok, const QString &daire, const QString &last)
{
    // Every notice checked here has four lines: an empty first line, then the block, the door and
    // a closing line.
    return {QString(), blok, daire, last};
}

} // namespace

class TestUyeGirisi : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // f uses t's handle, so cleanupTestCase resets f before t.
    std::unique_ptr<Fixture> f;

    // One member row by column name.
    QVariantMap member(int building, int id) const
    {
        // Filtering on both the building and the member's T_SIRA matches how occupant() and the
        // tests address a member.
        SqlQuery q(t->handle(), QStringLiteral("SELECT * FROM A_UYE WHERE T_APARTID = :B AND T_SIRA = :ID"));
        q.bind(QStringLiteral("B"), building).bind(QStringLiteral("ID"), id).exec();
        QVariantMap row;
        // When no row matches, the map stays empty. Its value() then returns an invalid QVariant,
        // so toInt() reads 0 and toString() reads empty.
        if (q.next())
            for (int i = 0; i < q.raw().record().count(); ++i)
                row.insert(q.raw().record().fieldName(i), q.raw().value(i));
        return row;
    }
    int occupant(int building, int flat) const
    {
        // NVL turns a missing occupant into 0, so a vacant unit reads as 0.
        return f->value(QStringLiteral("SELECT NVL(T_OTURAN_UYEID, 0) FROM A_TANIM_DAIRE WHERE T_APARTID = :B AND T_SIRA = :D"),
                        QStringLiteral("B"), building, QStringLiteral("D"), flat)
            .toInt();
    }
    int members(int building) const
    {
        // Counts every member row of the building, both active and moved out.
        return f->value(QStringLiteral("SELECT COUNT(*) FROM A_UYE WHERE T_APARTID = :B"), QStringLiteral("B"), building).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A single database serves every test. Each test works in its own building, and every
        // query here filters on T_APARTID.
        t = std::make_unique<TestDatabase>();
        f = std::make_unique<Fixture>(t->handle());
    }
    void cleanupTestCase()
    {
        f.reset();
        t.reset();
    }

    // Both rows must give the same empty screen: a building with no blocks, and one whose blocks
    // have no units.
    void withoutUnitsSaysSo_data()
    {
        QTest::addColumn<bool>("withBlocks");
        QTest::newRow("no blocks") << false;
        QTest::newRow("blocks without units") << true;
    }

    void withoutUnitsSaysSo()
    {
        QFETCH(bool, withBlocks);
        const int b = f->building();
        if (withBlocks) {
            f->block(b, QStringLiteral("A"));
            f->block(b, QStringLiteral("B"));
        }
        // A user id of 1 is enough here, since no test step writes a row.
        Harness h(*t, b, 1);
        auto *label = h.w<QLabel>("LblDaireYok");
        QTRY_VERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Daire tanımlamız yoktur. Öncelikle daire tanımlaması yapmanız gerekmektedir"));
        QVERIFY(!h.grid()->isVisible());
        // With nothing to choose, every command stays disabled and no dialog is shown.
        QVERIFY(h.commands().isEmpty());
        QVERIFY(h.ui.calls().isEmpty());
        QCOMPARE(h.screen->windowTitle(), QStringLiteral("Tanımlama Ekranı (Blok/Daire/Üye Girişi-Çıkışı)"));
    }

    void overviewShowsOccupancyInColour()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        QVERIFY(QTest::qWaitForWindowExposed(h.screen.get()));
        // Occupied units show their resident in the second-to-last column, and vacant units leave
        // it empty. The owner name comes last. Block B appears as one row with empty fields.
        QCOMPARE(gridRows(h.grid()), (QStringList{
                                         QStringLiteral("A|1|1|Daire|3+1|100|Ahmet Yılmaz|Ahmet Yılmaz"),
                                         QStringLiteral("A|2|1|Daire|3+1|100|Kenan Sarı|Mehmet Demir"),
                                         QStringLiteral("A|3|1|Daire|3+1|100||Ayşe Kaya"),
                                         QStringLiteral("A|10|1|Daire|3+1|100||Cemil Güneş"),
                                         QStringLiteral("B|||||||"),
                                     }));
        QVERIFY(!h.w<QLabel>("LblDaireYok")->isVisible());
        // The highlighted first row is chosen: its member is loaded and can be edited at once.
        QCOMPARE(h.grid()->currentIndex().row(), 0);
        // Only BtnDuzenle is enabled, because row A-1 has a member who can be edited.
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnDuzenle")});
        QCOMPARE(h.edit("EBlok")->text() + QLatin1Char('|') + h.edit("EKapino")->text(), QStringLiteral("A|1"));
        QVERIFY(h.w<QCheckBox>("CheckRenkli")->isChecked());

        QPalette palette = h.grid()->palette();
        const QColor base(0xFAFAF0); // the normal look, told apart from white
        palette.setColor(QPalette::Base, base);
        h.grid()->setPalette(palette);
        // A-1, where the owner lives, draws in the passive colour; A-2, with a tenant, keeps the
        // base colour; A-3, which is vacant, is red.
        QCOMPARE(h.fillOf(QStringLiteral("A"), QStringLiteral("1")), passiveRowColour());
        QCOMPARE(h.fillOf(QStringLiteral("A"), QStringLiteral("2")), base);
        QCOMPARE(h.fillOf(QStringLiteral("A"), QStringLiteral("3")), QColor(Qt::red));

        // Unticking CheckRenkli turns the colouring off, so every row is then drawn in the base
        // colour.
        h.tick("CheckRenkli");
        QVERIFY(!h.w<QCheckBox>("CheckRenkli")->isChecked());
        for (const QString &door : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
            QCOMPARE(h.fillOf(QStringLiteral("A"), door), base);

        // A block without units offers no registration.
        h.clickUnit(QStringLiteral("B"), QString());
        QVERIFY(h.commands().isEmpty());
        QCOMPARE(h.edit("EBlok")->text(), QStringLiteral("B"));
    }

    void firstMemberOfBuildingGetsIdOne()
    {
        // The building is new and has no members, so the first member must get id 1: numbering is
        // per building.
        const int b = f->building();
        const int user = f->user(b, QStringLiteral("ilk%1@ornek.com").arg(b), QStringLiteral("sifre"));
        const int block = f->block(b, QStringLiteral("A"));
        const int flat = f->flat(b, block, QStringLiteral("7"));
        Harness h(*t, b, user);
        QVERIFY(QTest::qWaitForWindowActive(h.screen.get()));

        h.clickUnit(QStringLiteral("A"), QStringLiteral("7"));
        // A vacant unit offers only BtnYeni, and the member fields stay disabled until it is
        // pressed.
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnYeni")});
        QVERIFY(!h.edit("E_KiracininAdiSoyadi")->isEnabled());
        QCOMPARE(h.w<QDateEdit>("DateKiraciOturduguTar")->date(), kPlaceholder);

        h.click("BtnYeni");
        QCOMPARE(h.commands(), (QStringList{QStringLiteral("BtnUyeKaydet"), QStringLiteral("BtnVazgec")}));
        // BtnYeni sets the move-in date to today and leaves the birth date at the placeholder.
        // CheckAyrildi is disabled, since a new member cannot move out.
        QCOMPARE(h.w<QDateEdit>("DateKiraciOturduguTar")->date(), QDate::currentDate());
        QCOMPARE(h.w<QDateEdit>("DateKiraciDogumTar")->date(), kPlaceholder);
        QVERIFY(!h.w<QCheckBox>("CheckAyrildi")->isEnabled());
        QVERIFY(h.edit("E_KiracininAdiSoyadi")->hasFocus());

        h.fillNewMember(QStringLiteral("Şükrü Öztürk"));
        h.typeInto("E_KiraciPlaka", QStringLiteral("34 ab 12"));
        h.typeInto("E_KiracininEmail", QStringLiteral("Sukru@Ornek.COM"));
        // The fields change case as they are typed: the plate is upper-cased and the e-mail
        // lower-cased, before any save.
        QCOMPARE(h.edit("E_KiraciPlaka")->text(), QStringLiteral("34 AB 12"));
        QCOMPARE(h.edit("E_KiracininEmail")->text(), QStringLiteral("sukru@ornek.com"));
        h.tick("CheckYonetici");
        h.click("BtnUyeKaydet");

        // Any refusal message is printed when this check fails.
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Ekleme Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines,
                 expectedLines(QStringLiteral("A Blok"), QStringLiteral("7 Nolu Daire"), QStringLiteral("Şükrü Öztürk  Üye eklendi")));
        QCOMPARE(h.dashboardRefreshes, 1);

        const QVariantMap m = member(b, 1);
        QCOMPARE(m.value(QStringLiteral("T_ADISOYADI")).toString(), QStringLiteral("Şükrü Öztürk"));
        QCOMPARE(m.value(QStringLiteral("T_AKTIF")).toInt(), 1);
        QCOMPARE(m.value(QStringLiteral("T_BLOKID")).toInt(), block);
        QCOMPARE(m.value(QStringLiteral("T_DAIREID")).toInt(), flat);
        QCOMPARE(m.value(QStringLiteral("T_TC")).toString(), QStringLiteral("12345678901"));
        QCOMPARE(m.value(QStringLiteral("T_ARAC_PLAKA")).toString(), QStringLiteral("34 AB 12"));
        // The phone typed as bare digits is stored formatted. The untouched second phone is stored
        // as PhoneText::empty(), not as an empty string.
        QCOMPARE(m.value(QStringLiteral("T_TEL")).toString(), QStringLiteral("(555)123-45-67"));
        QCOMPARE(m.value(QStringLiteral("T_TELII")).toString(), PhoneText::empty());
        QCOMPARE(m.value(QStringLiteral("T_EMAIL")).toString(), QStringLiteral("sukru@ornek.com"));
        QCOMPARE(m.value(QStringLiteral("T_OTURDUGU_TARIH")).toDate(), QDate::currentDate());
        // The dates that were left unset are stored as the placeholder date, not as null.
        QCOMPARE(m.value(QStringLiteral("T_DOGUMTARIHI")).toDate(), kPlaceholder);
        QCOMPARE(m.value(QStringLiteral("T_AYRILDIGI_TARIH")).toDate(), kPlaceholder);
        QCOMPARE(m.value(QStringLiteral("T_YONETICI_MI")).toInt(), 1);
        QCOMPARE(m.value(QStringLiteral("T_KAPICI_MI")).toInt(), 0);
        QCOMPARE(m.value(QStringLiteral("T_MULKIYET_SAHIBI_OTURUYOR")).toInt(), 0);
        QCOMPARE(m.value(QStringLiteral("T_CREATEUSER")).toInt(), user);
        // The unit's occupant now points at the new member id, 1.
        QCOMPARE(occupant(b, flat), 1);

        // The list is read again, the tenant in it; its first row, highlighted, is the chosen one.
        QCOMPARE(gridRows(h.grid()).first(), QStringLiteral("A|7|1|Daire|3+1|100|Şükrü Öztürk|Mülk Sahibi"));
        // After the save, the reloaded list keeps the saved row chosen, and that row offers only
        // BtnDuzenle.
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnDuzenle")});
        QCOMPARE(h.edit("EBlok")->text(), QStringLiteral("A"));
    }

    // Members are numbered across the building; a moved-out member's id is never given again.
    void idsContinueAfterMovedOutMembers()
    {
        const Scene s = makeScene(*f);
        // The moved-out tenant keeps its row in the table, with T_AKTIF set to 0.
        f->moveOut(s.building, s.tenant); // the highest id so far
        Harness h(*t, s.building, s.user);
        for (const QString &door : {QStringLiteral("2"), QStringLiteral("3")}) {
            h.clickUnit(QStringLiteral("A"), door);
            h.click("BtnYeni");
            h.fillNewMember(QStringLiteral("Yeni Üye ") + door);
            h.click("BtnUyeKaydet");
        }
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        // The new ids are tenant+1 and tenant+2, so the next id follows the highest id of any
        // member, including moved-out ones.
        QCOMPARE(occupant(s.building, s.flat2), s.tenant + 1);
        QCOMPARE(occupant(s.building, s.flat3), s.tenant + 2);
        QCOMPARE(member(s.building, s.tenant).value(QStringLiteral("T_AKTIF")).toInt(), 0);
        QCOMPARE(member(s.building, s.tenant + 1).value(QStringLiteral("T_ADISOYADI")).toString(), QStringLiteral("Yeni Üye 2"));
    }

    void ownerLivingHereTakesTheOwnersDetails()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        // A first tick copies the unit owner's name, identity number and phone into the panel, a
        // second tick empties them, and a third tick fills them again before the save.
        h.tick("CheckKiraciYoktur");
        QCOMPARE(h.edit("E_KiracininAdiSoyadi")->text(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(h.edit("E_KiraciTC")->text(), QStringLiteral("12345678901"));
        QCOMPARE(phoneFieldText(h.edit("E_KiraciTel")), QStringLiteral("(532)444-55-66"));
        QCOMPARE(phoneFieldText(h.edit("E_KiraciTelII")), PhoneText::empty());
        h.tick("CheckKiraciYoktur");
        QVERIFY(h.edit("E_KiracininAdiSoyadi")->text().isEmpty());
        QVERIFY(h.edit("E_KiraciTC")->text().isEmpty());
        QCOMPARE(phoneFieldText(h.edit("E_KiraciTel")), PhoneText::empty());
        h.tick("CheckKiraciYoktur");
        h.click("BtnUyeKaydet");

        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        const int id = occupant(s.building, s.flat3);
        const QVariantMap m = member(s.building, id);
        QCOMPARE(m.value(QStringLiteral("T_ADISOYADI")).toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(m.value(QStringLiteral("T_TEL")).toString(), QStringLiteral("(532)444-55-66"));
        // The saved member is marked as the owner who lives in the unit, the same state as A-1 in
        // the scene.
        QCOMPARE(m.value(QStringLiteral("T_MULKIYET_SAHIBI_OTURUYOR")).toInt(), 1);

        // The vacant red row is grey now.
        QPalette palette = h.grid()->palette();
        // Moving the base colour off white again keeps the passive colour from matching an
        // untouched row by chance.
        palette.setColor(QPalette::Base, QColor(0xFAFAF0));
        h.grid()->setPalette(palette);
        QVERIFY(QTest::qWaitForWindowExposed(h.screen.get()));
        QCOMPARE(h.fillOf(QStringLiteral("A"), QStringLiteral("3")), passiveRowColour());
    }

    void refusedSaves_data()
    {
        // The caption and text are compared exactly, including trailing blanks and doubled spaces.
        QTest::addColumn<QString>("blank");   // the field left empty
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << "E_KiracininAdiSoyadi" << "Hata: 23" << "Üyenin Adı Soyadı Boş Olamaz... ";
        QTest::newRow("identity number") << "E_KiraciTC" << "Hata: 28" << "Üyenin Tc kimlik Numarasını Giriniz... ";
        QTest::newRow("phone") << "E_KiraciTel" << "Hata: 27" << "Üyenin  İletişim Numarasını giriniz... ";
        QTest::newRow("move-in date") << "DateKiraciOturduguTar" << "Hata: 24" << "Geçerli Oturduğu Tarihi Giriniz... ";
    }

    void refusedSaves()
    {
        QFETCH(QString, blank);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        QVERIFY(QTest::qWaitForWindowActive(h.screen.get()));
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.fillNewMember(QStringLiteral("Derya Polat"));
        // A date counts as empty when it holds the placeholder. Every other field in the data is a
        // QLineEdit, which is cleared.
        QWidget *field = h.screen->findChild<QWidget *>(blank);
        if (auto *date = qobject_cast<QDateEdit *>(field))
            date->setDate(kPlaceholder);
        else
            static_cast<QLineEdit *>(field)->clear();
        const int before = members(s.building);
        h.click("BtnUyeKaydet");

        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        // The refusal moves focus to the field that is missing.
        QVERIFY(field->hasFocus());
        QVERIFY(h.ui.notices().isEmpty());
        QCOMPARE(members(s.building), before);
        // Flat 3 is still vacant, and no member row was added.
        QCOMPARE(occupant(s.building, s.flat3), 0);
        // Still in the entry, as typed.
        QCOMPARE(h.commands(), (QStringList{QStringLiteral("BtnUyeKaydet"), QStringLiteral("BtnVazgec")}));
        // The name row is skipped because that is the field it cleared.
        if (blank != QLatin1String("E_KiracininAdiSoyadi"))
            QCOMPARE(h.edit("E_KiracininAdiSoyadi")->text(), QStringLiteral("Derya Polat"));
    }

    // An e-mail address is refused with a message when it is plainly not one, and kept exactly
    // as typed otherwise; the list names who has none.
    void emailCheckedWhenSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("none") << "" << true;
        QTest::newRow("an address") << "derya.polat+site@ornek.com.tr" << true;
        // Each of these four rows must be refused by the save. The message must contain the
        // address, and the field must keep the typed text and the focus.
        QTest::newRow("no domain") << "derya@ornek" << false;
        QTest::newRow("blank inside") << "derya polat@ornek.com" << false;
        QTest::newRow("two ats") << "derya@@ornek.com" << false;
        QTest::newRow("turkish letter") << "çağla@ornek.com" << false;
    }
    void emailCheckedWhenSaved()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        QVERIFY(QTest::qWaitForWindowActive(h.screen.get()));
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.fillNewMember(QStringLiteral("Derya Polat"));
        h.typeInto("E_KiracininEmail", typed);
        const int before = members(s.building);
        h.click("BtnUyeKaydet");
        if (!saved) {
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("E-posta Adresi Hatalı"));
            QVERIFY(h.ui.lastMessage().text.contains(typed));
            QVERIFY(h.edit("E_KiracininEmail")->hasFocus());
            QCOMPARE(h.edit("E_KiracininEmail")->text(), typed);
            QCOMPARE(members(s.building), before);
            return;
        }
        QCOMPARE(members(s.building), before + 1);
        // NVL returns '' for a null e-mail, so the "none" row compares equal to the empty string
        // that was typed.
        QCOMPARE(f->value(QStringLiteral("SELECT NVL(T_EMAIL, '') FROM A_UYE WHERE T_APARTID = :B AND T_ADISOYADI = 'Derya Polat'"),
                          QStringLiteral("B"), s.building)
                     .toString(),
                 typed);
        const QString list = h.screen->findChild<QLabel *>(QStringLiteral("LblEpostaYok"))->text();
        // LblEpostaYok lists a member as block/door and name only when the member has no e-mail.
        QCOMPARE(list.contains(QStringLiteral("A/3 Derya Polat")), typed.isEmpty());
    }

    void editRefusesThePlaceholderMoveInDate()
    {
        const Scene s = makeScene(*f);
        // The move-in date is written directly so that the loaded member holds the placeholder
        // date, which the edit must then refuse.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_UYE SET T_OTURDUGU_TARIH = '1999-01-01' WHERE T_APARTID = :B AND T_SIRA = :ID"))
            .bind(QStringLiteral("B"), s.building)
            .bind(QStringLiteral("ID"), s.tenant)
            .exec();
        Harness h(*t, s.building, s.user);
        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnDuzenle")});
        QCOMPARE(h.edit("E_KiracininAdiSoyadi")->text(), QStringLiteral("Kenan Sarı"));
        // The fixture's resident has this phone number, shown in its formatted form.
        QCOMPARE(phoneFieldText(h.edit("E_KiraciTel")), QStringLiteral("(555)123-45-67"));
        QVERIFY(!h.edit("E_KiracininAdiSoyadi")->isEnabled());

        h.click("BtnDuzenle");
        // Editing enables BtnUyeSil and CheckAyrildi, and disables CheckKiraciYoktur, which is
        // offered only for new members.
        QCOMPARE(h.commands(), (QStringList{QStringLiteral("BtnUyeKaydet"), QStringLiteral("BtnVazgec"), QStringLiteral("BtnUyeSil")}));
        QVERIFY(!h.w<QCheckBox>("CheckKiraciYoktur")->isEnabled());
        QVERIFY(h.w<QCheckBox>("CheckAyrildi")->isEnabled());
        // The field is cleared first because typeInto inserts at the start of the field.
        h.edit("E_KiracininAdiSoyadi")->clear();
        h.typeInto("E_KiracininAdiSoyadi", QStringLiteral("Kenan Sarıoğlu"));
        h.click("BtnUyeKaydet");
        // The save is refused with the same caption as a blank move-in date on a new member, and
        // the row keeps its old name.
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 24"));
        QCOMPARE(member(s.building, s.tenant).value(QStringLiteral("T_ADISOYADI")).toString(), QStringLiteral("Kenan Sarı"));

        h.w<QDateEdit>("DateKiraciOturduguTar")->setDate(QDate(2025, 5, 1));
        h.click("BtnUyeKaydet");
        // The only message in the list is still the earlier refusal; the second save succeeds
        // without adding one.
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Düzenleme Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines, expectedLines(QStringLiteral("A Blok"), QStringLiteral("2 Nolu Daire"),
                                                        QStringLiteral("Kenan Sarıoğlu  Üye Düzenlendi")));
        const QVariantMap m = member(s.building, s.tenant);
        QCOMPARE(m.value(QStringLiteral("T_ADISOYADI")).toString(), QStringLiteral("Kenan Sarıoğlu"));
        QCOMPARE(m.value(QStringLiteral("T_OTURDUGU_TARIH")).toDate(), QDate(2025, 5, 1));
        QCOMPARE(m.value(QStringLiteral("T_MULKIYET_SAHIBI_OTURUYOR")).toInt(), 0);
        QCOMPARE(h.dashboardRefreshes, 1);
    }

    // After a save, and after any reload, the row worked on stays chosen with its member in
    // the panel, so the next "Düzenle" edits the same member.
    void theRowWorkedOnStaysChosen()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        // The row index that the grid treats as current, which is the row the panel shows.
        const auto chosenRow = [&] { return h.grid()->currentIndex().row(); };
        QCOMPARE(chosenRow(), 0);

        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        h.click("BtnDuzenle");
        h.edit("E_KiracininAdiSoyadi")->clear();
        h.typeInto("E_KiracininAdiSoyadi", QStringLiteral("Kenan Sarıoğlu"));
        h.click("BtnUyeKaydet");
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Düzenleme Başarılı "));
        QCOMPARE(chosenRow(), h.rowOf(QStringLiteral("A"), QStringLiteral("2")));
        QCOMPARE(h.edit("EKapino")->text(), QStringLiteral("2"));
        QCOMPARE(h.edit("E_KiracininAdiSoyadi")->text(), QStringLiteral("Kenan Sarıoğlu"));
        // After the reload, the panel holds the saved member's id, so the next edit targets that
        // same member again.
        QCOMPARE(h.edit("E_KiraciID")->text().toInt(), s.tenant);
        h.click("BtnDuzenle");
        QCOMPARE(h.edit("E_KiraciID")->text().toInt(), s.tenant);
        // Leaving the edit so that another unit can be chosen.
        h.click("BtnVazgec");

        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.fillNewMember(QStringLiteral("Deniz Aydın"));
        h.click("BtnUyeKaydet");
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Ekleme Başarılı "));
        QCOMPARE(chosenRow(), h.rowOf(QStringLiteral("A"), QStringLiteral("3")));
        QCOMPARE(h.edit("E_KiracininAdiSoyadi")->text(), QStringLiteral("Deniz Aydın"));
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnDuzenle")});

        // A reload for the colours keeps it too.
        h.tick("CheckRenkli");
        QCOMPARE(chosenRow(), h.rowOf(QStringLiteral("A"), QStringLiteral("3")));
        QCOMPARE(h.edit("E_KiracininAdiSoyadi")->text(), QStringLiteral("Deniz Aydın"));
    }

    void moveOutNeedsTheLeftTick()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        QVERIFY(QTest::qWaitForWindowActive(h.screen.get()));
        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        h.click("BtnDuzenle");
        // Without a tick on CheckAyrildi, BtnUyeSil refuses before asking anything, moves focus to
        // the box, and leaves the member active.
        h.click("BtnUyeSil");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 30"));
        QCOMPARE(h.ui.lastMessage().text,
                 QStringLiteral("Ayrılış Vermek için \"Ayrıldı\" kısmını işaretlemeniz gerekmektedir... "));
        QVERIFY(h.w<QCheckBox>("CheckAyrildi")->hasFocus());
        QVERIFY(h.ui.questions().isEmpty());
        QCOMPARE(member(s.building, s.tenant).value(QStringLiteral("T_AKTIF")).toInt(), 1);
    }

    void moveOutLeavesTheUnitVacant()
    {
        const Scene s = makeScene(*f);
        // The debt is stored as a ledger entry against the tenant and is used to check that the
        // move-out keeps it.
        const int debt = f->debt(s.building, s.flat2, s.tenant, Money::fromKurus(75000));
        // A fixed move-in date lets the list of former members be compared as exact text below.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_UYE SET T_OTURDUGU_TARIH = '2024-03-15' WHERE T_APARTID = :B AND T_SIRA = :ID"))
            .bind(QStringLiteral("B"), s.building)
            .bind(QStringLiteral("ID"), s.tenant)
            .exec();
        Harness h(*t, s.building, s.user);
        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        h.click("BtnDuzenle");
        h.tick("CheckAyrildi");
        auto *leave = h.w<QDateEdit>("DateKiracininAyrildigiTar");
        QVERIFY(leave->isVisible());
        // Ticking CheckAyrildi shows the leave date, set to today, and leaves only BtnVazgec and
        // BtnUyeSil enabled.
        QCOMPARE(leave->date(), QDate::currentDate());
        QCOMPARE(h.commands(), (QStringList{QStringLiteral("BtnVazgec"), QStringLiteral("BtnUyeSil")}));
        leave->setDate(QDate(2026, 11, 30));

        // A "no" answer to the confirmation leaves the member active and shows no notice.
        h.ui.answerNo();
        h.click("BtnUyeSil");
        QCOMPARE(member(s.building, s.tenant).value(QStringLiteral("T_AKTIF")).toInt(), 1);
        QVERIFY(h.ui.notices().isEmpty());

        h.ui.answerYes();
        h.click("BtnUyeSil");
        // The refused attempt and this one each asked a single question, so the list holds two.
        QCOMPARE(h.ui.questions().size(), 2);
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Üye kaydının silinmesi için son onay."));
        QCOMPARE(h.ui.questions().last().text,
                 QStringLiteral(" Üyenin Kaydını Silinecektir. Üyenin borçu varsa borç listesinde gözükecektir ve daireden"
                                " silinecektir. Devam Etmek İstiyor musunuz? "));
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Silme Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines, expectedLines(QStringLiteral("A Blok"), QStringLiteral("2 Nolu Dairedeki"),
                                                        QStringLiteral("Kenan Sarı  Üye Silindi")));
        QCOMPARE(h.dashboardRefreshes, 1);

        const QVariantMap m = member(s.building, s.tenant);
        QCOMPARE(m.value(QStringLiteral("T_AKTIF")).toInt(), 0);
        QCOMPARE(m.value(QStringLiteral("T_AYRILDIGI_TARIH")).toDate(), QDate(2026, 11, 30));
        // The unit no longer points at anyone.
        QCOMPARE(occupant(s.building, s.flat2), 0);
        // The ledger keeps the member's debt.
        QCOMPARE(f->value(QStringLiteral("SELECT T_UYEID FROM A_UYE_HAREKET WHERE T_APARTID = :B AND T_HAREKETID = :H"),
                          QStringLiteral("B"), s.building, QStringLiteral("H"), debt)
                     .toInt(),
                 s.tenant);

        // Vacant and red, and the member is among the unit's former members with both dates.
        QCOMPARE(gridRows(h.grid()).at(1), QStringLiteral("A|2|1|Daire|3+1|100||Mehmet Demir"));
        QVERIFY(QTest::qWaitForWindowExposed(h.screen.get()));
        // The vacated unit is drawn red, the same as any other vacant unit.
        QCOMPARE(h.fillOf(QStringLiteral("A"), QStringLiteral("2")), QColor(Qt::red));
        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnYeni")});
        auto *former = h.w<QTableView>("DBGridOncekiUyeler");
        QVERIFY(former->isEnabled());
        // A vacant unit with a history enables DBGridOncekiUyeler and lists each former member
        // with the move-in and leave dates as dd.MM.yyyy.
        QCOMPARE(gridRows(former), QStringList{QStringLiteral("Kenan Sarı|15.03.2024|30.11.2026")});
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        // Flat 3 has never had a member, so the grid is disabled and empty.
        QVERIFY(!former->isEnabled());
        QVERIFY(gridRows(former).isEmpty());
    }

    // Another manager registered someone in the unit after it was chosen here.
    void registrationIntoAUnitTakenMeanwhileIsRefused()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.fillNewMember(QStringLiteral("Geç Kalan Kayıt"));
        // The fixture fills flat 3 between BtnYeni and the save, behind the screen's back.
        const int other = f->resident(s.building, s.flat3, QStringLiteral("Önce Gelen Kiracı"));
        h.click("BtnUyeKaydet");

        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Kayıt Eklenmedi"));
        QVERIFY(h.ui.notices().isEmpty());
        // The save is refused, flat 3 keeps the member added meanwhile, and only one member row
        // exists for it.
        QCOMPARE(occupant(s.building, s.flat3), other);
        QCOMPARE(f->value(QStringLiteral("SELECT COUNT(*) FROM A_UYE WHERE T_APARTID = :B AND T_DAIREID = :D"),
                          QStringLiteral("B"), s.building, QStringLiteral("D"), s.flat3)
                     .toInt(),
                 1);
        // The list shows how things stand now.
        QCOMPARE(gridRows(h.grid()).at(2), QStringLiteral("A|3|1|Daire|3+1|100|Önce Gelen Kiracı|Ayşe Kaya"));
    }

    // A statement failing half-way leaves neither a member without a unit nor a unit
    // pointing at a member who moved out.
    void failureHalfWayWritesNothing()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        // The trigger makes every update of A_TANIM_DAIRE fail. Any step that writes the unit
        // therefore fails after the member statement has already run.
        FailingTrigger trigger(*t, QStringLiteral("BEFORE UPDATE"), QStringLiteral("A_TANIM_DAIRE"));
        const int before = members(s.building);

        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.fillNewMember(QStringLiteral("Yarım Kalan"));
        h.click("BtnUyeKaydet");
        // The database's error text reaches the user's message.
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("deneme: islem engellendi")));
        // The member insert did not persist, since the count is unchanged.
        QCOMPARE(members(s.building), before);
        QCOMPARE(occupant(s.building, s.flat3), 0);

        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        h.click("BtnDuzenle");
        h.tick("CheckAyrildi");
        h.ui.answerYes();
        h.click("BtnUyeSil");
        // Each failed attempt shows one message, so there are two in all.
        QCOMPARE(h.ui.messages().size(), 2);
        // The member stays active and the unit still points at it, so the move-out changed neither
        // table.
        QCOMPARE(member(s.building, s.tenant).value(QStringLiteral("T_AKTIF")).toInt(), 1);
        QCOMPARE(occupant(s.building, s.flat2), s.tenant);
        QVERIFY(h.ui.notices().isEmpty());
    }

    void cancelGoesBackToTheUnit()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        h.click("BtnDuzenle");
        h.edit("E_KiracininAdiSoyadi")->clear();
        h.tick("CheckAyrildi");
        h.click("BtnVazgec");
        // BtnVazgec reloads the member as stored, which undoes the cleared name and the
        // CheckAyrildi tick and hides the leave date.
        QCOMPARE(h.edit("E_KiracininAdiSoyadi")->text(), QStringLiteral("Kenan Sarı"));
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnDuzenle")});
        QVERIFY(!h.w<QCheckBox>("CheckAyrildi")->isChecked());
        QVERIFY(!h.w<QDateEdit>("DateKiracininAyrildigiTar")->isVisible());
        QVERIFY(!h.edit("E_KiracininAdiSoyadi")->isEnabled());

        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.typeInto("E_KiracininAdiSoyadi", QStringLiteral("Vazgeçilen"));
        h.click("BtnVazgec");
        QVERIFY(h.edit("E_KiracininAdiSoyadi")->text().isEmpty());
        QCOMPARE(h.commands(), QStringList{QStringLiteral("BtnYeni")});
        // After a cancelled entry, the move-in date stays at today instead of returning to the
        // placeholder.
        QCOMPARE(h.w<QDateEdit>("DateKiraciOturduguTar")->date(), QDate::currentDate());
        // Only the scene's two members exist, so nothing was written.
        QCOMPARE(members(s.building), 2);
    }

    // Enter walks the member panel in the screen's order; Esc closes the screen.
    void enterWalksThePanel()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        QVERIFY(QTest::qWaitForWindowActive(h.screen.get()));
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.typeInto("E_KiraciTC", QStringLiteral("12a3"));
        // The identity field drops the letter as it is typed.
        QCOMPARE(h.edit("E_KiraciTC")->text(), QStringLiteral("123"));
        // The phone is set directly, already formatted.
        h.edit("E_KiraciTel")->setText(QStringLiteral("(555)123-45-67"));

        const char *const order[] = {"E_KiracininAdiSoyadi", "E_KiraciTC", "E_KiraciPlaka", "DateKiraciDogumTar",
                                     "E_KiraciTel", "E_KiraciTelII", "E_KiracininEmail", "DateKiraciOturduguTar",
                                     "CheckYonetici", "CheckKapici", "CheckKiraciYoktur", "BtnUyeKaydet"};
        h.edit(order[0])->setFocus();
        for (size_t i = 1; i < std::size(order); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget *expected = h.screen->findChild<QWidget *>(QLatin1String(order[i]));
            QWidget *focused = QApplication::focusWidget();
            // Focus that lands inside a date edit's own child counts as the date edit itself.
            QVERIFY2(focused == expected || expected->isAncestorOf(focused), order[i]);
        }
        // Moving through the fields with Enter shows no dialog, not even for the fields still left
        // empty.
        QVERIFY(h.ui.calls().isEmpty());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape hides the screen.
        QVERIFY(!h.screen->isVisible());
    }

    // A member typed with the keyboard alone is saved by Enter on "Kaydet", and a move-out
    // goes on by Enter on "Kaydı Sil"; the command with the focus is the one drawn as default.
    void enterOnACommandPressesIt()
    {
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        QVERIFY(QTest::qWaitForWindowActive(h.screen.get()));
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        h.fillNewMember(QStringLiteral("Derya Aksoy"));
        h.edit("E_KiracininEmail")->setFocus();
        // From the e-mail field, five Enters reach BtnUyeKaydet: the move-in date, CheckYonetici,
        // CheckKapici, CheckKiraciYoktur, then the button. The bound stops the loop if focus never
        // arrives.
        for (int i = 0; i < 5 && QApplication::focusWidget() != h.w<QPushButton>("BtnUyeKaydet"); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *save = h.w<QPushButton>("BtnUyeKaydet");
        QCOMPARE(QApplication::focusWidget(), save);
        QVERIFY(save->isDefault());
        QTest::keyClick(save, Qt::Key_Return);
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Ekleme Başarılı "));
        // Two members from the scene, plus the one just saved.
        QCOMPARE(members(s.building), 3);

        // Clearing the recording makes the question count below start from zero.
        h.ui.clear();
        h.clickUnit(QStringLiteral("A"), QStringLiteral("2"));
        h.click("BtnDuzenle");
        h.tick("CheckAyrildi");
        auto *leave = h.w<QDateEdit>("DateKiracininAyrildigiTar");
        leave->setFocus();
        // Enter on the leave date jumps straight to BtnUyeSil and makes it the default button in
        // place of BtnUyeKaydet.
        QTest::keyClick(leave, Qt::Key_Return);
        auto *remove = h.w<QPushButton>("BtnUyeSil");
        QCOMPARE(QApplication::focusWidget(), remove);
        QVERIFY(remove->isDefault());
        QVERIFY(!save->isDefault());
        h.ui.answerNo();
        QTest::keyClick(remove, Qt::Key_Return);
        // The single question asked is the final confirmation; the "no" answer stops the move-out.
        QCOMPARE(h.ui.questions().size(), 1);
        QCOMPARE(h.ui.questions().last().caption, QStringLiteral("Üye kaydının silinmesi için son onay."));
    }

    // Pasted text obeys the identity number's rule as typing does: digits only, at most 11.
    void identityNumberTakesDigitsOnlyByPaste_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eleven digits") << "12345678901" << "12345678901";
        // Up to eleven digits are kept and the rest are cut. A blank or any other non-digit inside
        // the number rejects the whole paste, leaving the field empty. Blanks before and after the
        // number are dropped.
        QTest::newRow("longer, cut to eleven") << "123456789012345" << "12345678901";
        QTest::newRow("letters") << "12ab345" << "";
        QTest::newRow("quote") << "123'; --" << "";
        QTest::newRow("blank inside") << "123 456" << "";
        QTest::newRow("leading blank, copied from a document") << " 12345678901" << "12345678901";
        QTest::newRow("blanks around") << "\t12345678901 \n" << "12345678901";
    }
    void identityNumberTakesDigitsOnlyByPaste()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        const Scene s = makeScene(*f);
        Harness h(*t, s.building, s.user);
        h.clickUnit(QStringLiteral("A"), QStringLiteral("3"));
        h.click("BtnYeni");
        QLineEdit *tc = h.edit("E_KiraciTC");
        tc->setFocus();
        // Clearing first means the field shows only what the paste brought in.
        tc->clear();
        QGuiApplication::clipboard()->setText(pasted);
        tc->paste();
        QCOMPARE(tc->text(), shown);
        // A refused paste says why beside the field, not only with a beep.
        QCOMPARE(tc->property("refusal").toString().isEmpty(), !shown.isEmpty());
    }
};

// QTEST_MAIN provides the application object the widgets need. The moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestUyeGirisi)
#include "tst_uyegirisi.moc"
