// The blocks-and-flats screen driven as a manager drives it, against a real database: what
// is stored, what the lists show and every message in its order.
#include "ui/AppContext.h"
#include "app/SignInStore.h"
#include "ui/conventions/GoneRecord.h"
#include "ui/conventions/PhoneField.h"
#include "db/SqlQuery.h"
#include "definitions/BlockStore.h"
#include "definitions/FrmBlokDaire.h"
#include "support/Fixture.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Bind name for the `:APARTID` placeholder. Every count and list query below binds it to the
// Manager's `building`, so rows written for other test rows in the shared database never count.
const QString kApart = QStringLiteral("APARTID");
// What a phone field shows with no digits typed. `storedAsTyped` shows the screen stores exactly
// this for an untouched second phone, and `concurrentUnitsGetDistinctIds` passes it as `phone2` to
// match.
const QString kEmptyPhone = QStringLiteral("(   )   -  -  ");

// A manager signed in to a fresh building of the given heating type, with the screen open.
struct Manager {
    // Members are built in declaration order, so `ctx` is built after `own`, `ui` and `session`,
    // which it is given. Each Manager takes the next `made` number for its database name, so no
    // two Managers in one run share a name.
    Manager(TestDatabase &t, int heatingType)
        : f(t.handle()), own(QStringLiteral("blok_%1").arg(++made)), ctx(own, ui, session)
    {
        // A per-process counter, so each Manager signs in with its own email and the user rows of
        // earlier Managers in the same database never collide.
        static int users = 0;
        Fixture::BuildingOptions options;
        options.heatingType = heatingType;
        building = f.building(options);
        const QString email = QStringLiteral("blok%1@ornek.com").arg(++users);
        const int userId = f.user(building, email, QStringLiteral("gizli"));
        ctx.config.db = t.settings();
        ctx.identity = t.signIn(own, email, QStringLiteral("gizli"));
        // The session is filled from a lookup by the created user's id. If the lookup fails, the
        // run is aborted, since every later step relies on `session`.
        const auto found = SignInStore::findUser(own.handle(), userId);
        if (!found)
            qFatal("the sign-in lookup found no user");
        session.girisBilgileri = found->user;
        session.pelkoranBilgi = found->building;
    }

    // The screen is rebuilt on each call and the dashboard hook is replaced by a counter. Tests
    // compare that counter, for example three after three saved units. The window is made active
    // because the many `QApplication::focusWidget()` checks only see focus inside the active
    // window. If it does not become active, only a warning is logged and the run continues.
    TFrmBlokDaire &open()
    {
        screen = std::make_unique<TFrmBlokDaire>(ctx);
        screen->refreshDashboard = [this] { ++dashboardRefreshes; };
        screen->show();
        QApplication::setActiveWindow(screen.get());
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the screen did not become active");
        return *screen;
    }

    // Finds a child of the open screen by its object name and casts it to `T`. A plain `QWidget`
    // is enough for enabled and focus checks.
    template <typename T = QWidget>
    T *w(const char *name) const { return child<T>(screen.get(), name); }

    // Focuses, types and clicks the block save button as a user would, so whatever the screen does
    // on focus and on click also runs.
    void addBlock(const QString &typed)
    {
        w<QLineEdit>("E_N_BLOK")->setFocus();
        typeText(w<QLineEdit>("E_N_BLOK"), typed);
        QTest::mouseClick(w<QPushButton>("BtnBlokKaydet"), Qt::LeftButton);
    }

    // Looks for the name in column 1 of each row and clicks the centre of that cell in the
    // viewport, so the selection goes through the view's real mouse handling. An unknown name
    // aborts the whole run with `qFatal` instead of failing only this test.
    void chooseBlock(const QString &name)
    {
        auto *grid = w<QTableView>("GridBlok");
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, 1);
            if (index.data().toString() == name) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                return;
            }
        }
        qFatal("no block %s in the list", qPrintable(name));
    }

    // Defaults that form one complete, acceptable unit. Tests change only the fields they care
    // about with designated initializers. An empty string means "leave this field untouched",
    // which is how the checks in `unitChecks` are triggered.
    struct Unit {
        QString door = QStringLiteral("1");
        QString floor = QStringLiteral("1");
        QString rooms = QStringLiteral("3+1");
        QString m2 = QStringLiteral("120");
        QString usage = QStringLiteral("Daire");
        QString owner = QStringLiteral("Ayşe Yılmaz");
        QString idNumber = QString();
        QString phone = QStringLiteral("5321112233");
        QString phone2 = QString();
        QString serial = QString();
    };

    // An empty entry sets the index to -1, leaving nothing chosen; that is how a missing floor,
    // room count or usage is produced. `findText` also returns -1 for text the combo does not
    // hold, so a misspelled entry silently chooses nothing.
    void pick(const char *name, const QString &entry)
    {
        auto *combo = w<QComboBox>(name);
        combo->setCurrentIndex(entry.isEmpty() ? -1 : combo->findText(entry));
    }

    // The cursor is put at position 0 so the digits fill the masked field from its first slot.
    // `keyClicks` sends one key event per character, which lets the field drop any letters, as
    // `enterSequence` shows.
    void typePhone(const char *name, const QString &digits)
    {
        auto *phone = w<QLineEdit>(name);
        phone->setFocus();
        phone->setCursorPosition(0);
        QTest::keyClicks(phone, digits);
    }

    // Fields are filled in the screen's Enter order. The serial is typed only while its field is
    // enabled, which in `opensWithUnitFieldsClosed` happens only for heating type 1. Empty phones
    // are skipped, so those fields keep `kEmptyPhone`.
    void fill(const Unit &u)
    {
        auto type = [this](const char *name, const QString &text) {
            auto *edit = w<QLineEdit>(name);
            edit->setFocus();
            typeText(edit, text);
        };
        type("E_N_D_KAPINO", u.door);
        pick("Combo_N_D_KAT", u.floor);
        type("E_N_D_M2", u.m2);
        pick("Combo_N_D_ODA", u.rooms);
        pick("Combo_N_D_KULLANIMTURU", u.usage);
        if (w("E_N_D_CIHAZSERINO")->isEnabled())
            type("E_N_D_CIHAZSERINO", u.serial);
        type("E_N_D_MULK_ADISOYADI", u.owner);
        type("E_N_D_MULK_TC", u.idNumber);
        if (!u.phone.isEmpty())
            typePhone("E_N_D_MULK_TEL", u.phone);
        if (!u.phone2.isEmpty())
            typePhone("E_N_D_MULK_TELII", u.phone2);
    }

    void save() { QTest::mouseClick(w<QPushButton>("BtnDaireKaydet"), Qt::LeftButton); }

    void addUnit(const Unit &u)
    {
        fill(u);
        save();
    }

    // Each message becomes "caption | text", the form the expected strings use, such as "Hata: 10
    // | ...". Notices are not included and are checked through `ui.notices()` or `lastNotice()`.
    QStringList messages() const
    {
        QStringList out;
        for (const auto &m : ui.messages())
            out << m.caption + QStringLiteral(" | ") + m.text;
        return out;
    }

    // Counts the stored units of this Manager's building only.
    int units() const
    {
        return f.value(QStringLiteral("SELECT COUNT(*) FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID"), kApart, building).toInt();
    }
    int blocks() const
    {
        return f.value(QStringLiteral("SELECT COUNT(*) FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID"), kApart, building).toInt();
    }
    // "block/door:id" of every unit, in id order.
    QStringList unitIds() const
    {
        SqlQuery q(f.handle(), QStringLiteral("SELECT CONCAT(B.T_BLOKADI, '/', D.T_KAPINO, ':', D.T_SIRA) FROM A_TANIM_DAIRE D"
                                              " JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID"
                                              " WHERE D.T_APARTID = :APARTID ORDER BY D.T_SIRA"));
        q.bind(kApart, building).exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // The row is made current at column 1 and the delete action is triggered directly, instead of
    // opening a context menu. The screen's delete slot therefore acts on whatever row is current.
    void rightClickDelete(const char *grid, const char *action, int row)
    {
        auto *view = w<QTableView>(grid);
        view->setCurrentIndex(view->model()->index(row, 1));
        w<QAction>(action)->trigger();
    }

    // Shared by every Manager in the run and never reset, so database names stay distinct across
    // all test functions.
    static inline int made = 0;
    Fixture f;
    Database own;
    RecordingUi ui;
    Session session;
    AppContext ctx;
    int building = 0;
    int dashboardRefreshes = 0;
    // Declared last, so it is destroyed first, before the context, session and database it was
    // built with.
    std::unique_ptr<TFrmBlokDaire> screen;
};

// The fields a chosen block opens. `E_N_D_BLOK` and the serial are left out because they stay
// disabled or depend on the heating type.
const char *const kUnitFields[] = {"E_N_D_KAPINO", "Combo_N_D_KAT", "E_N_D_M2", "Combo_N_D_ODA", "Combo_N_D_KULLANIMTURU",
                                   "E_N_D_MULK_ADISOYADI", "E_N_D_MULK_TC", "E_N_D_MULK_TEL", "E_N_D_MULK_TELII"};

} // namespace

class TestBlokDaire : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    // One database serves every test. Each test builds a fresh building through its Manager, so
    // tests do not see each other's rows.
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void opensWithUnitFieldsClosed_data()
    {
        QTest::addColumn<int>("heating");
        QTest::newRow("individual") << 0;
        QTest::newRow("heat cost allocators") << 1;
        QTest::newRow("central") << 2;
    }

    // Runs once per heating type from `opensWithUnitFieldsClosed_data`. Only type 1 enables the
    // serial label, and only after a block is chosen does it enable the serial field.
    void opensWithUnitFieldsClosed()
    {
        QFETCH(int, heating);
        Manager m(*t, heating);
        auto &s = m.open();
        QCOMPARE(s.windowTitle(), QStringLiteral("Blok ve Daire Tanımlama"));
        QCOMPARE(m.w<QLabel>("Label3")->text(), QStringLiteral("* Mülkiyet tanımlamak için önce blok seçiniz..."));
        QCOMPARE(m.w<QLabel>("Label17")->text(), QStringLiteral("Silmek istediğiniz kaydı seçip mouse sağ tuş kullanabilirsiniz."));
        for (const char *field : kUnitFields)
            QVERIFY2(!m.w(field)->isEnabled(), field);
        QVERIFY(!m.w("E_N_D_BLOK")->isEnabled());
        QVERIFY(!m.w("E_N_D_CIHAZSERINO")->isEnabled());
        QCOMPARE(m.w("Label_CIHAZSERINO")->isEnabled(), heating == 1);
        // The unit save button is enabled on opening even though every field is closed. After a
        // block is added in `firstIdsAndUnitsNumberedAcrossBlocks`, it is disabled instead.
        QVERIFY(m.w("BtnDaireKaydet")->isEnabled());
        // 24 floor entries: "Bodrum kat" at index 0 through "22" at index 23.
        QCOMPARE(m.w<QComboBox>("Combo_N_D_KAT")->count(), 24);
        QCOMPARE(m.w<QComboBox>("Combo_N_D_KAT")->itemText(0), QStringLiteral("Bodrum kat"));
        QCOMPARE(m.w<QComboBox>("Combo_N_D_KAT")->itemText(23), QStringLiteral("22"));
        QCOMPARE(m.w<QComboBox>("Combo_N_D_ODA")->count(), 11);
        QCOMPARE(m.w<QComboBox>("Combo_N_D_KULLANIMTURU")->itemText(1), QStringLiteral("İş Yeri"));
        QCOMPARE(m.w<QLineEdit>("E_N_D_MULK_TELII")->displayText(), kEmptyPhone);

        // Choosing a block opens the unit fields; the serial only for heat cost allocators.
        m.f.block(m.building, QStringLiteral("A"));
        // The block is written straight to the database after the screen opened, so the block list
        // is reloaded by calling the slot by name before the block can be chosen.
        QMetaObject::invokeMethod(&s, "BtnBlokGetirClick");
        m.chooseBlock(QStringLiteral("A"));
        QCOMPARE(m.w<QLineEdit>("E_N_D_BLOK")->text(), QStringLiteral("A"));
        QVERIFY(!m.w("E_N_D_BLOK")->isEnabled());
        for (const char *field : kUnitFields)
            QVERIFY2(m.w(field)->isEnabled(), field);
        QCOMPARE(m.w("E_N_D_CIHAZSERINO")->isEnabled(), heating == 1);
        // `calls()` being empty means no message and no notice of any kind was shown during
        // opening and choosing.
        QVERIFY(m.ui.calls().isEmpty());
    }

    // In a fresh building the block ids start at 1 and follow the order of entry. Unit ids are
    // numbered across the whole building, not per block: A/1, A/2 and then B/1 get 1, 2 and 3.
    void firstIdsAndUnitsNumberedAcrossBlocks()
    {
        Manager m(*t, 0);
        m.open();
        m.addBlock(QStringLiteral("a"));
        // The title ends in a space, and the typed "a" comes back as "A" in the notice lines.
        QCOMPARE(m.ui.lastNotice().title, QStringLiteral("Kayıt Ekleme Başarılı "));
        QCOMPARE(m.ui.lastNotice().lines, (QStringList{QString(), QStringLiteral("A Blok eklendi"), QString(), QString()}));
        QCOMPARE(m.w<QLineEdit>("E_N_BLOK")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), m.w("E_N_BLOK"));
        m.addBlock(QStringLiteral("B"));
        // Shows the block name is stored upper-cased and the creating user is the signed-in one,
        // for example "1A/7,2B/7" for user 7.
        QCOMPARE(m.f.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(T_BLOKID, T_BLOKADI, '/', T_CREATEUSER) ORDER BY T_BLOKID)"
                                          " FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID"),
                           kApart, m.building)
                     .toString(),
                 QStringLiteral("1A/%1,2B/%1").arg(m.session.girisBilgileri.USERID));
        QCOMPARE(gridRows(m.w<QTableView>("GridBlok")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

        m.chooseBlock(QStringLiteral("A"));
        m.addUnit({.door = QStringLiteral("1")});
        QCOMPARE(m.ui.lastNotice().title, QStringLiteral("Kayıt Ekleme Başarılı "));
        QCOMPARE(m.ui.lastNotice().lines,
                 (QStringList{QString(), QStringLiteral("A Blok"), QStringLiteral("1 Nolu Daire"), QStringLiteral(" Eklendi")}));
        // The block stays chosen and the fields are empty for the next unit.
        QCOMPARE(m.w<QLineEdit>("E_N_D_BLOK")->text(), QStringLiteral("A"));
        QCOMPARE(m.w<QLineEdit>("E_N_D_KAPINO")->text(), QString());
        QCOMPARE(m.w<QComboBox>("Combo_N_D_KAT")->currentIndex(), -1);
        QCOMPARE(m.w<QLineEdit>("E_N_D_MULK_TEL")->displayText(), kEmptyPhone);
        QVERIFY(m.w("E_N_D_KAPINO")->isEnabled());
        m.addUnit({.door = QStringLiteral("2"), .owner = QStringLiteral("Çağrı Öztürk")});
        m.chooseBlock(QStringLiteral("B"));
        m.addUnit({.door = QStringLiteral("1"), .owner = QStringLiteral("İlker Şahin")});

        QCOMPARE(m.unitIds(), (QStringList{QStringLiteral("A/1:1"), QStringLiteral("A/2:2"), QStringLiteral("B/1:3")}));
        // Three refreshes for three saved units. The two blocks added earlier raised none, since
        // the counter would otherwise be five.
        QCOMPARE(m.dashboardRefreshes, 3);
        QCOMPARE(m.ui.messages().size(), 0);
        QCOMPARE(gridRows(m.w<QTableView>("GridBlokDaire")),
                 (QStringList{QStringLiteral("A|Daire|1|1|3+1|120|Ayşe Yılmaz|"), QStringLiteral("A|Daire|1|2|3+1|120|Çağrı Öztürk|"),
                              QStringLiteral("B|Daire|1|1|3+1|120|İlker Şahin|")}));

        // A new block closes the unit fields until a block is chosen again.
        m.addBlock(QStringLiteral("C"));
        QCOMPARE(m.w<QLineEdit>("E_N_D_BLOK")->text(), QString());
        QVERIFY(!m.w("E_N_D_KAPINO")->isEnabled());
        QVERIFY(!m.w("BtnDaireKaydet")->isEnabled());
    }

    // `stored` is the expected stored block name; empty means the name is refused. "abcd" keeps
    // only its first three letters, "iç" is upper-cased as "İÇ", and the apostrophe survives
    // storage.
    void blockNames_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("Turkish upper case") << "" << "iç" << "İÇ" << "";
        QTest::newRow("at most three characters") << "" << "abcd" << "ABC" << "";
        QTest::newRow("apostrophe kept") << "" << "c'1" << "C'1" << "";
        QTest::newRow("empty") << "" << "" << ""
                               << "Hata: 10 | Tanımlamak istediğiniz Blok adını Girmelisiniz. ";
        QTest::newRow("blanks only") << "" << "   " << ""
                                     << "Hata: 10 | Tanımlamak istediğiniz Blok adını Girmelisiniz. ";
        QTest::newRow("taken, in any case") << "A" << "a" << ""
                                            << "Hata: 11 | Tanımlamak istediğiniz Blok adını Daha Önceden Kaydedilmiş."
                                               "Farklı Blok Adı Tanımlayınız. ";
    }

    // When a name is refused, focus returns to the block field, the block count stays at what the
    // fixture made (0 or 1), and no success notice appears.
    void blockNames()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Manager m(*t, 0);
        if (!existing.isEmpty())
            m.f.block(m.building, existing);
        m.open();
        m.addBlock(typed);
        if (stored.isEmpty()) {
            QCOMPARE(m.messages(), QStringList{message});
            QCOMPARE(QApplication::focusWidget(), m.w("E_N_BLOK"));
            QCOMPARE(m.blocks(), existing.isEmpty() ? 0 : 1);
            QVERIFY(m.ui.notices().isEmpty());
        } else {
            QCOMPARE(m.messages(), QStringList());
            QCOMPARE(m.f.value(QStringLiteral("SELECT T_BLOKADI FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID"), kApart, m.building)
                         .toString(),
                     stored);
        }
    }

    // Each check of a unit, in order: the first missing thing is reported and focused, and
    // nothing is written; the fields keep what was typed.
    void unitChecks_data()
    {
        QTest::addColumn<int>("heating");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // With no block chosen nothing is filled, so the check runs on empty fields. Focus is not
        // compared for this row. The "door before everything else" row leaves four fields empty
        // and still gets only the door message, which shows the door is checked first.
        QTest::newRow("no block") << 0 << "block" << "Hata: 15 | Sol listeden Blok Seçimi Yapınız " << "";
        QTest::newRow("door") << 0 << "door" << "Hata: 16 | Daire\\İş Yerinin Kapı Numarasını giriniz. " << "E_N_D_KAPINO";
        QTest::newRow("floor") << 0 << "floor" << "Hata: 17 | Daire\\İş Yerinin bulunduğu katı seçiniz. " << "Combo_N_D_KAT";
        QTest::newRow("rooms") << 0 << "rooms" << "Hata: 18 | Daire\\İş Yerinin oda sayısını seçiniz. " << "Combo_N_D_ODA";
        QTest::newRow("m2") << 0 << "m2" << "Hata: 19 | Daire\\İş Yerinin M2sini giriniz. " << "E_N_D_M2";
        QTest::newRow("usage") << 0 << "usage" << "Hata: 20 | Kullanım Türünü Seçiniz(Daire/İş Yeri). "
                               << "Combo_N_D_KULLANIMTURU";
        QTest::newRow("owner") << 0 << "owner" << "Hata: 21 | Mülkiyet Sahibinin Adını Soyadını Giriniz.. "
                               << "E_N_D_MULK_ADISOYADI";
        QTest::newRow("phone") << 0 << "phone" << "Hata: 22 | Mülkiyet Sahibinin İletişim Numarasını Giriniz.. "
                               << "E_N_D_MULK_TEL";
        QTest::newRow("serial with heat cost allocators")
            << 1 << "serial"
            << "Hata: 33 | Pelkoranın Isınma Türü: Isı Pay Ölçer Olduğundan Dairedeki Kalorimetre Cihaz No zorunludur "
            << "E_N_D_CIHAZSERINO";
        QTest::newRow("door before everything else") << 1 << "door,floor,serial,phone"
                                                     << "Hata: 16 | Daire\\İş Yerinin Kapı Numarasını giriniz. "
                                                     << "E_N_D_KAPINO";
    }

    // Each row gets a Manager with one block A. The unit is filled with everything except the
    // names listed in `missing`, and it is saved once.
    void unitChecks()
    {
        QFETCH(int, heating);
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Manager m(*t, heating);
        m.f.block(m.building, QStringLiteral("A"));
        m.open();
        if (missing != QStringLiteral("block"))
            m.chooseBlock(QStringLiteral("A"));
        const QStringList gaps = missing.split(QLatin1Char(','));
        Manager::Unit u;
        // The serial gets a value so that only the row that names "serial" leaves it empty. For
        // heating types other than 1 the field is disabled and `fill` skips it.
        u.serial = QStringLiteral("KLR-001");
        // Clears every field named in the comma list. An empty combo entry makes `pick` choose
        // nothing, and an empty phone makes `fill` skip typing it.
        auto leave = [&](const char *what, QString &field) {
            if (gaps.contains(QLatin1String(what)))
                field.clear();
        };
        leave("door", u.door);
        leave("floor", u.floor);
        leave("rooms", u.rooms);
        leave("m2", u.m2);
        leave("usage", u.usage);
        leave("owner", u.owner);
        leave("phone", u.phone);
        leave("serial", u.serial);
        if (missing != QStringLiteral("block"))
            m.fill(u);
        m.save();
        QCOMPARE(m.messages(), QStringList{message});
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(m.units(), 0);
        QVERIFY(m.ui.notices().isEmpty());
        QCOMPARE(m.dashboardRefreshes, 0);
        // After a refused save the typed owner is still in its field, so the entered data is not
        // lost.
        if (missing == QStringLiteral("phone"))
            QCOMPARE(m.w<QLineEdit>("E_N_D_MULK_ADISOYADI")->text(), u.owner);
    }

    // A saved unit is the chosen row of the list and in view, though it sorts far below.
    void savedUnitIsScrolledIntoView()
    {
        // Forty flats with doors 1 to 40, then door 99. In `unitList` the list orders doors as
        // numbers, so 99 sorts last, below the rows that fit in view. The current index's column 4
        // is the door column.
        Manager m(*t, 0);
        const int block = m.f.block(m.building, QStringLiteral("A"));
        for (int door = 1; door <= 40; ++door)
            m.f.flat(m.building, block, QString::number(door));
        m.open();
        m.chooseBlock(QStringLiteral("A"));
        m.addUnit({.door = QStringLiteral("99")});
        QCOMPARE(m.messages(), QStringList());
        auto *list = m.w<QTableView>("GridBlokDaire");
        const QModelIndex current = list->currentIndex();
        QCOMPARE(current.siblingAtColumn(4).data().toString(), QStringLiteral("99"));
        QVERIFY(list->viewport()->rect().contains(list->visualRect(current).center()));
    }

    // Door 5 may appear once in A and once in B. A second door 5 in A is refused with message 34,
    // focus goes to the door field, and the typed owner stays.
    void doorIsUniqueWithinItsBlock()
    {
        Manager m(*t, 0);
        m.f.block(m.building, QStringLiteral("A"));
        m.f.block(m.building, QStringLiteral("B"));
        m.open();
        m.chooseBlock(QStringLiteral("A"));
        m.addUnit({.door = QStringLiteral("5")});
        m.chooseBlock(QStringLiteral("B"));
        m.addUnit({.door = QStringLiteral("5")});
        QCOMPARE(m.messages(), QStringList());
        m.chooseBlock(QStringLiteral("A"));
        m.addUnit({.door = QStringLiteral("5"), .owner = QStringLiteral("İkinci Sahip")});
        QCOMPARE(m.messages(),
                 QStringList{QStringLiteral("Hata: 34 | Aynı Blokta Aynı Daire numarası bulunamaz. Bilgilerinizi Kontrol Ediniz. ")});
        QCOMPARE(QApplication::focusWidget(), m.w("E_N_D_KAPINO"));
        QCOMPARE(m.w<QLineEdit>("E_N_D_MULK_ADISOYADI")->text(), QStringLiteral("İkinci Sahip"));
        // The identity number left empty stays empty, not "0".
        QCOMPARE(m.w<QLineEdit>("E_N_D_MULK_TC")->text(), QString());
        // The ids stay 1 and 2, so the refused attempt left no stored row behind.
        QCOMPARE(m.unitIds(), (QStringList{QStringLiteral("A/5:1"), QStringLiteral("B/5:2")}));
    }

    // For heating types 0 and 2 both serials are stored empty, and `GROUP_CONCAT` of two empty
    // strings gives ",". With allocators, "klr-1" clashes with "KLR-1" although it is in another
    // block, so the serial must be unique across the building regardless of case. Only the first
    // row is then stored.
    void serialNumbers_data()
    {
        QTest::addColumn<int>("heating");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message"); // for the second unit; empty: stored
        QTest::addColumn<QString>("stored");  // both serials, once stored
        QTest::newRow("individual: no serial") << 0 << "" << "" << "" << ",";
        QTest::newRow("central: no serial") << 2 << "" << "" << "" << ",";
        QTest::newRow("allocators: different serials") << 1 << "KLR-1" << "O'Neil 7" << "" << "KLR-1,O'Neil 7";
        QTest::newRow("allocators: serial used in another block")
            << 1 << "KLR-1" << "klr-1"
            << "Hata: 35 | Kalorimetre Cihaz Numarası Daha Önceden Kaydedilmiştir. Lütfen Farklı Numara Giriniz.  "
            << "KLR-1";
    }

    void serialNumbers()
    {
        QFETCH(int, heating);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Manager m(*t, heating);
        m.f.block(m.building, QStringLiteral("A"));
        m.f.block(m.building, QStringLiteral("B"));
        m.open();
        m.chooseBlock(QStringLiteral("A"));
        // The first unit goes into block A and the second into B, so any clash found is a
        // building-wide serial clash and not a door clash.
        m.addUnit({.door = QStringLiteral("1"), .serial = first});
        m.chooseBlock(QStringLiteral("B"));
        QCOMPARE(m.w("E_N_D_CIHAZSERINO")->isEnabled(), heating == 1);
        m.addUnit({.door = QStringLiteral("2"), .serial = second});
        if (message.isEmpty()) {
            QCOMPARE(m.messages(), QStringList());
        } else {
            QCOMPARE(m.messages(), QStringList{message});
            QCOMPARE(QApplication::focusWidget(), m.w("E_N_D_CIHAZSERINO"));
        }
        QCOMPARE(m.f.value(QStringLiteral("SELECT GROUP_CONCAT(T_CIHAZ_SERINO ORDER BY T_SIRA) FROM A_TANIM_DAIRE"
                                          " WHERE T_APARTID = :APARTID"),
                           kApart, m.building)
                     .toString(),
                 stored);
    }

    // Reads back the raw columns. MySQL's `CONCAT_WS` skips NULLs, so the empty field between the
    // second phone and the user shows the serial is stored as an empty string, not NULL.
    void storedAsTyped()
    {
        Manager m(*t, 0);
        m.f.block(m.building, QStringLiteral("A"));
        m.open();
        m.chooseBlock(QStringLiteral("A"));
        m.addUnit({.door = QStringLiteral("12"), .floor = QStringLiteral("Bodrum kat"), .rooms = QStringLiteral("1+0"),
                   .m2 = QStringLiteral("85"), .usage = QStringLiteral("İş Yeri"), .owner = QStringLiteral("Ali O'Connor Ağaoğlu")});
        m.addUnit({.door = QStringLiteral("13"), .idNumber = QStringLiteral("12345678901"), .phone = QStringLiteral("2123334455"),
                   .phone2 = QStringLiteral("5051234567")});
        QCOMPARE(m.messages(), QStringList());
        SqlQuery q(m.f.handle(), QStringLiteral(
                                     "SELECT CONCAT_WS('|', T_KAPINO, T_KAT, T_ODA, T_M2, T_KULLANIMTURU, T_M_ADI_SOYADI,"
                                     " T_M_TC, T_M_TELEFON, T_M_TELEFON_II, T_CIHAZ_SERINO, T_CREATEUSER)"
                                     " FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID ORDER BY T_SIRA"));
        q.bind(kApart, m.building).exec();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        const QString user = QString::number(m.session.girisBilgileri.USERID);
        // Usage "İş Yeri" is stored as 2 and "Daire" as 1. The floor is stored as its text, and
        // phones keep their mask characters, such as "(532)111-22-33".
        QCOMPARE(rows, (QStringList{
                           // an empty identity number is "0", an untouched second phone keeps its literals
                           QStringLiteral("12|Bodrum kat|1+0|85|2|Ali O'Connor Ağaoğlu|0|(532)111-22-33|(   )   -  -  ||") + user,
                           QStringLiteral("13|1|3+1|120|1|Ayşe Yılmaz|12345678901|(212)333-44-55|(505)123-45-67||") + user}));
    }

    void unitList()
    {
        Manager m(*t, 0);
        // B is created before A, yet A lists first, so the order comes from the block name and not
        // the block id.
        const int b = m.f.block(m.building, QStringLiteral("B"));
        const int a = m.f.block(m.building, QStringLiteral("A"));
        // "Giriş Kat" and "GİRİŞ KAT" both show as "G.Kat", and "Bodrum kat" shows as "B.Kat".
        // Usage 2 shows as "İş Yeri". The fixture's defaults show as 100 m2 and "Mülk Sahibi".
        m.f.flat(m.building, b, QStringLiteral("2"), {.floor = QStringLiteral("Giriş Kat")});
        m.f.flat(m.building, a, QStringLiteral("7"), {.m2 = 60, .usage = 2, .owner = QStringLiteral("Dükkan Sahibi"),
                                                      .floor = QStringLiteral("Bodrum kat")});
        m.f.flat(m.building, a, QStringLiteral("3"), {.floor = QStringLiteral("GİRİŞ KAT")});
        m.f.flat(m.building, a, QStringLiteral("10"), {.floor = QStringLiteral("14")});
        auto &s = m.open();
        auto *grid = m.w<QTableView>("GridBlokDaire");
        // Ordered by block name and the door as a number: 3, 7, 10.
        // A building without land shares leaves their column empty.
        QCOMPARE(gridRows(grid), (QStringList{QStringLiteral("A|Daire|G.Kat|3|3+1|100|Mülk Sahibi|"),
                                              QStringLiteral("A|İş Yeri|B.Kat|7|3+1|60|Dükkan Sahibi|"),
                                              QStringLiteral("A|Daire|14|10|3+1|100|Mülk Sahibi|"),
                                              QStringLiteral("B|Daire|G.Kat|2|3+1|100|Mülk Sahibi|")}));
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{QStringLiteral("Blok"), QStringLiteral("Mülkiyet"), QStringLiteral("Kat"), QStringLiteral("ID"),
                                      QStringLiteral("Kapı No"), QStringLiteral("Oda"), QStringLiteral("M2"),
                                      QStringLiteral("Mülkiyet Sahibi"), QStringLiteral("Arsa Payı")}));
        // The id column is listed among the headers but hidden from view.
        QVERIFY(grid->isColumnHidden(3));
        QCOMPARE(grid->model()->index(0, 7).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        QCOMPARE(grid->model()->index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        // Widths follow the grid's width: what it has beyond 992 pixels and the land share's 90 is
        // shared by seven columns, from the first showing on.
        QTRY_COMPARE(grid->columnWidth(7), 225 + (grid->width() - 90 - 992) / 7);
        s.resize(s.width() + 140, s.height());
        QTRY_COMPARE(grid->columnWidth(0), 115 + (grid->width() - 90 - 992) / 7);
        QCOMPARE(grid->columnWidth(1), 150 + (grid->width() - 90 - 992) / 7);
        QCOMPARE(grid->columnWidth(7), 225 + (grid->width() - 90 - 992) / 7);
        // The land share column stays at 90 whatever the width.
        QCOMPARE(grid->columnWidth(8), 90);
    }

    // Land shares typed one after another (Enter saves and moves on), shown as the deed writes
    // them, checked against the denominator on request.
    void landShares()
    {
        Manager m(*t, 0);
        const int a = m.f.block(m.building, QStringLiteral("A"));
        for (const char *door : {"1", "2", "3"})
            m.f.flat(m.building, a, QString::fromLatin1(door));
        m.open();
        auto *grid = m.w<QTableView>("GridBlokDaire");
        auto *share = m.w<QLineEdit>("E_ARSAPAYI");
        auto *denominator = m.w<QLineEdit>("E_ARSAPAYDA");
        // Row 0 is door 1. The share "24" is typed before any denominator exists, so Return is
        // refused with message 40 and sends focus to the denominator.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // A share needs the denominator first.
        share->setFocus();
        typeText(share, QStringLiteral("24"));
        QTest::keyClick(share, Qt::Key_Return);
        QCOMPARE(m.ui.lastMessage().caption, QStringLiteral("Hata: 40"));
        QVERIFY(denominator->hasFocus());
        typeText(denominator, QStringLiteral("480"));
        // Return in the denominator sends focus back to the share. The next Return stores 24 for
        // row 0 and moves to row 1.
        QTest::keyClick(denominator, Qt::Key_Return);
        QVERIFY(share->hasFocus());
        QTest::keyClick(share, Qt::Key_Return);
        QCOMPARE(grid->currentIndex().row(), 1);
        share->clear();
        typeText(share, QStringLiteral("48"));
        QTest::keyClick(share, Qt::Key_Return);
        share->clear();
        typeText(share, QStringLiteral("400"));
        QTest::keyClick(share, Qt::Key_Return);
        // The share column shows share and denominator as "24/480".
        QCOMPARE(gridRows(grid).join(QLatin1Char(';')),
                 QStringLiteral("A|Daire|1|1|3+1|100|Mülk Sahibi|24/480;A|Daire|1|2|3+1|100|Mülk Sahibi|48/480;"
                                "A|Daire|1|3|3+1|100|Mülk Sahibi|400/480"));
        // 472 of 480: the check says so.
        QTest::mouseClick(m.w<QPushButton>("BtnArsaPayiKontrol"), Qt::LeftButton);
        QCOMPARE(m.ui.lastMessage().caption, QStringLiteral("Hata: 41"));
        QVERIFY(m.ui.lastMessage().text.contains(QStringLiteral("toplamı 472, arsa payı paydası 480")));
        // More than the whole is refused, and nothing changes.
        grid->setCurrentIndex(grid->model()->index(2, 0));
        share->clear();
        typeText(share, QStringLiteral("481"));
        QTest::keyClick(share, Qt::Key_Return);
        QCOMPARE(m.ui.lastMessage().text, QStringLiteral("Bir dairenin arsa payı paydadan büyük olamaz. "));
        share->clear();
        typeText(share, QStringLiteral("408"));
        QTest::keyClick(share, Qt::Key_Return);
        const int messages = int(m.ui.messages().size());
        QTest::mouseClick(m.w<QPushButton>("BtnArsaPayiKontrol"), Qt::LeftButton);
        // A correct total adds no message, only the notice.
        QCOMPARE(m.ui.messages().size(), messages);
        QCOMPARE(m.ui.lastNotice().title, QStringLiteral("Arsa Payları Doğru "));
        // The join repeats the building row once per flat, so `MAX` picks the one denominator
        // while `SUM` adds the three shares.
        QCOMPARE(m.f.value(QStringLiteral("SELECT CONCAT(SUM(D.T_ARSA_PAYI), '/', MAX(P.T_ARSA_PAYDA)) FROM A_TANIM_DAIRE D"
                                          " JOIN A_PELKORAN_TANIM P ON P.T_ID = D.T_APARTID WHERE D.T_APARTID = :APARTID"),
                           kApart, m.building).toString(),
                 QStringLiteral("480/480"));
        // An emptied share is no share.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        share->clear();
        // Return on an emptied share stores NULL. Exactly one NULL (row 0) proves the other two
        // shares stayed.
        QTest::keyClick(share, Qt::Key_Return);
        QCOMPARE(m.f.value(QStringLiteral("SELECT COUNT(*) FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID AND T_ARSA_PAYI IS NULL"),
                           kApart, m.building).toInt(), 1);
    }

    // Every reason that applies is reported as its own message, in the order occupant, debts,
    // former residents. The first reason found does not stop the others.
    void deletingAUnitInUse_data()
    {
        QTest::addColumn<bool>("occupant");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<bool>("former");
        QTest::addColumn<QStringList>("messages");
        const QString occupant = QStringLiteral("Hata: -1 | A Blok 4 nolu dairede Zeynep Kaya oturduğundan silinemez.");
        const QString debts = QStringLiteral("Hata: -1 | A Blok 4 nolu daireye borç girildiğinden silinemez.");
        const QString former = QStringLiteral("Hata: -1 | Daireye oturmuş ve ayrılış yapan üyeler olduğundan silinemez");
        QTest::newRow("occupant and debts") << true << true << false << QStringList{occupant, debts};
        QTest::newRow("former resident only") << false << false << true << QStringList{former};
        QTest::newRow("all three") << true << true << true << QStringList{occupant, debts, former};
        QTest::newRow("free") << false << false << false << QStringList();
    }

    // Flat 3 sorts before flat 4, so list row 1 is flat 4. Without an occupant the debt is given
    // resident id 0.
    void deletingAUnitInUse()
    {
        QFETCH(bool, occupant);
        QFETCH(bool, debt);
        QFETCH(bool, former);
        QFETCH(QStringList, messages);
        Manager m(*t, 0);
        const int a = m.f.block(m.building, QStringLiteral("A"));
        const int other = m.f.flat(m.building, a, QStringLiteral("3"));
        const int flat = m.f.flat(m.building, a, QStringLiteral("4"));
        // Rows of the neighbouring flat must not count.
        m.f.debt(m.building, other, m.f.resident(m.building, other, QStringLiteral("Komşu")), Money::fromLira(50));
        if (former)
            m.f.moveOut(m.building, m.f.resident(m.building, flat, QStringLiteral("Eski Kiracı")));
        const int resident = occupant ? m.f.resident(m.building, flat, QStringLiteral("Zeynep Kaya")) : 0;
        if (debt)
            m.f.debt(m.building, flat, resident, Money::fromLira(100));
        m.open();
        m.rightClickDelete("GridBlokDaire", "BtnDaireSil", 1);
        QCOMPARE(m.messages(), messages);
        if (messages.isEmpty()) {
            QCOMPARE(m.ui.lastNotice().title, QStringLiteral("Daire Silindi. "));
            QCOMPARE(m.ui.lastNotice().lines,
                     (QStringList{QString(), QStringLiteral("A Blok 4 No Daire"), QStringLiteral("Başarıyla silindi."), QString()}));
            // Only flat 3 (id 1) remains. One dashboard refresh follows a successful deletion and
            // none follows a refusal.
            QCOMPARE(m.unitIds(), QStringList{QStringLiteral("A/3:1")});
            QCOMPARE(gridRows(m.w<QTableView>("GridBlokDaire")).size(), 1);
            QCOMPARE(m.dashboardRefreshes, 1);
        } else {
            QVERIFY(m.ui.notices().isEmpty());
            QCOMPARE(m.units(), 2);
            QCOMPARE(m.dashboardRefreshes, 0);
        }
    }

    void deletingABlock()
    {
        Manager m(*t, 0);
        const int a = m.f.block(m.building, QStringLiteral("A"));
        m.f.block(m.building, QStringLiteral("B"));
        for (const char *door : {"1", "2", "3"})
            m.f.flat(m.building, a, QString::fromLatin1(door));
        m.open();
        // Row 0 is block A, which holds three flats. The refusal gives their count, and nothing is
        // removed.
        m.rightClickDelete("GridBlok", "BtnBlokSil", 0);
        QCOMPARE(m.messages(),
                 QStringList{QStringLiteral("Hata: -1 | A Bloğa Tanımlı 3 adet daire tanımlı olduğundan silinemez.")});
        QCOMPARE(m.blocks(), 2);
        QCOMPARE(m.units(), 3);

        // Clears the recorded messages and notices, so the checks below see only what the second
        // deletion shows.
        m.ui.clear();
        m.chooseBlock(QStringLiteral("B"));
        // Block B is chosen and then deleted. Row 1 is B because A sorts first.
        m.rightClickDelete("GridBlok", "BtnBlokSil", 1);
        QCOMPARE(m.messages(), QStringList());
        QCOMPARE(m.ui.lastNotice().title, QStringLiteral("Blok Silindi. "));
        QCOMPARE(m.ui.lastNotice().lines,
                 (QStringList{QString(), QStringLiteral("B Blok "), QStringLiteral("Başarıyla silindi."), QString()}));
        QCOMPARE(gridRows(m.w<QTableView>("GridBlok")), QStringList{QStringLiteral("A")});
        // The chosen block is gone, so no unit can be entered into it.
        QCOMPARE(m.w<QLineEdit>("E_N_D_BLOK")->text(), QString());
        QVERIFY(!m.w("E_N_D_KAPINO")->isEnabled());
    }

    // Another manager deleted the row after this screen listed it: nothing is said done, the
    // deletion screen's own words are shown and the list no longer shows the row.
    void deletingWhatIsAlreadyGone_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("flat") << "GridBlokDaire" << "BtnDaireSil" << "A_TANIM_DAIRE" << QStringList{QStringLiteral("A")};
        QTest::newRow("block") << "GridBlok" << "BtnBlokSil" << "A_TANIM_BLOK" << QStringList{QStringLiteral("A")};
    }

    // Row 1 of each list is B's entry: flat B/2 in the unit list, block B in the block list. B's
    // flat is removed in both rows, so in the block row B is left without a flat when the block
    // goes too.
    void deletingWhatIsAlreadyGone()
    {
        QFETCH(QString, grid);
        QFETCH(QString, action);
        QFETCH(QString, table);
        QFETCH(QStringList, remaining);
        Manager m(*t, 0);
        const int a = m.f.block(m.building, QStringLiteral("A"));
        const int b = m.f.block(m.building, QStringLiteral("B"));
        m.f.flat(m.building, a, QStringLiteral("1"));
        const int flat = m.f.flat(m.building, b, QStringLiteral("2"));
        m.open();
        m.chooseBlock(QStringLiteral("B"));
        const auto otherUserDeletes = [&](const QString &sql, int id) {
            SqlQuery(m.f.handle(), sql).bind(kApart, m.building).bind(QStringLiteral("ID"), id).exec();
        };
        otherUserDeletes(QStringLiteral("DELETE FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID AND T_SIRA = :ID"), flat);
        if (table == QLatin1String("A_TANIM_BLOK"))
            otherUserDeletes(QStringLiteral("DELETE FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID AND T_BLOKID = :ID"), b);
        m.rightClickDelete(grid.toLatin1().constData(), action.toLatin1().constData(), 1);
        // Exactly one message, built from `GoneRecord`'s caption and text, and no success notice.
        QCOMPARE(m.messages(), QStringList{GoneRecord::caption() + QStringLiteral(" | ") + GoneRecord::text()});
        QVERIFY(m.ui.notices().isEmpty());
        // The list is reloaded. One row remains, and it contains "A".
        const QStringList shown = gridRows(m.w<QTableView>(grid.toLatin1().constData()));
        QCOMPARE(shown.size(), remaining.size());
        QVERIFY2(shown.first().contains(remaining.first()), qPrintable(shown.first()));
    }

    // With nothing listed, both delete actions do nothing: no message, no notice.
    void emptyListsDeleteNothing()
    {
        Manager m(*t, 0);
        m.open();
        m.w<QAction>("BtnDaireSil")->trigger();
        m.w<QAction>("BtnBlokSil")->trigger();
        QVERIFY(m.ui.calls().isEmpty());
    }

    // Heating type 1 enables the serial, so it is part of the Enter chain. Return is pressed on
    // whatever has focus, ten times, from the door field to the unit save button.
    void enterSequence()
    {
        Manager m(*t, 1);
        m.f.block(m.building, QStringLiteral("A"));
        m.open();
        m.chooseBlock(QStringLiteral("A"));
        const QStringList expected = {QStringLiteral("Combo_N_D_KAT"), QStringLiteral("E_N_D_M2"), QStringLiteral("Combo_N_D_ODA"),
                                      QStringLiteral("Combo_N_D_KULLANIMTURU"), QStringLiteral("E_N_D_CIHAZSERINO"),
                                      QStringLiteral("E_N_D_MULK_ADISOYADI"), QStringLiteral("E_N_D_MULK_TC"),
                                      QStringLiteral("E_N_D_MULK_TEL"), QStringLiteral("E_N_D_MULK_TELII"),
                                      QStringLiteral("BtnDaireKaydet")};
        m.w("E_N_D_KAPINO")->setFocus();
        QStringList seen;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
        // Typed letters never reach the door or the phone.
        m.w("E_N_D_KAPINO")->setFocus();
        // Letters are dropped as typed, so "1a2b" leaves "12" in the door field and "5x3" fills
        // only two phone slots.
        typeText(m.w("E_N_D_KAPINO"), QStringLiteral("1a2b"));
        QCOMPARE(m.w<QLineEdit>("E_N_D_KAPINO")->text(), QStringLiteral("12"));
        m.typePhone("E_N_D_MULK_TEL", QStringLiteral("5x3"));
        QCOMPARE(m.w<QLineEdit>("E_N_D_MULK_TEL")->displayText(), QStringLiteral("(53 )   -  -  "));
    }

    // A partial number cannot be left, and cannot be saved by clicking the button either.
    void partialPhoneHoldsTheFocus()
    {
        Manager m(*t, 0);
        m.f.block(m.building, QStringLiteral("A"));
        m.open();
        m.chooseBlock(QStringLiteral("A"));
        // Five digits leave the phone incomplete. With the second phone empty, `fill` ends on this
        // field, and focus stays there.
        m.fill({.phone = QStringLiteral("53211")});
        auto *phone = m.w<QLineEdit>("E_N_D_MULK_TEL");
        QCOMPARE(QApplication::focusWidget(), phone);
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), phone);
        QTest::keyClick(phone, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), phone);
        // Clicking save with a partial number neither saves nor shows anything, and focus returns
        // to the phone. `QTRY` allows that return to happen after the click's events are
        // processed.
        m.save();
        QTRY_COMPARE(QApplication::focusWidget(), phone);
        QCOMPARE(m.units(), 0);
        QVERIFY(m.ui.calls().isEmpty());
        // Completed, it moves on.
        phone->setCursorPosition(7);
        QTest::keyClicks(phone, QStringLiteral("22334"));
        QCOMPARE(phone->displayText(), QStringLiteral("(532)112-23-34"));
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m.w("E_N_D_MULK_TELII"));
    }

    // Two managers save the same door at once; the one whose insert comes second meets the
    // unique key and gets the same message as the check gives.
    void concurrentSameDoorGetsTheSameMessage()
    {
        Manager m(*t, 0);
        const int a = m.f.block(m.building, QStringLiteral("A"));
        m.open();
        m.chooseBlock(QStringLiteral("A"));
        m.fill({.door = QStringLiteral("5")});

        // `inserted` tells this thread the other client's row exists, and `failed` collects any
        // failing statement. Both are atomic because two threads touch them.
        std::atomic<bool> inserted{false};
        std::atomic<bool> failed{false};
        std::thread other([&] {
            // The connection is opened inside the thread that uses it, since a Qt SQL connection
            // may only be used from the thread that created it.
            auto db = t->connect(QStringLiteral("other_manager"));
            QSqlQuery q(db->handle());
            // The other client has inserted but not yet committed when this one checks.
            failed = !q.exec(QStringLiteral("START TRANSACTION"))
                     || !q.exec(QStringLiteral("INSERT INTO A_TANIM_DAIRE (T_APARTID, T_SIRA, T_BLOKID, T_KAPINO, T_M_TELEFON,"
                                               " T_M_TELEFON_II) VALUES (%1, 99, %2, '5', '(532)000-00-00', '(   )   -  -  ')")
                                    .arg(m.building)
                                    .arg(a));
            inserted = true;
            // Keeps the inserted row uncommitted while this thread's save runs.
            QThread::msleep(800);
            failed = failed || !q.exec(QStringLiteral("COMMIT"));
        });
        while (!inserted)
            QThread::msleep(10);
        // The save starts only after the other insert exists. The thread is joined before `failed`
        // is read and before locals it uses go out of scope.
        m.save();
        other.join();
        QVERIFY(!failed);
        QCOMPARE(m.messages(),
                 QStringList{QStringLiteral("Hata: 34 | Aynı Blokta Aynı Daire numarası bulunamaz. Bilgilerinizi Kontrol Ediniz. ")});
        // Only the other client's row with id 99 is stored, and this save added nothing.
        QCOMPARE(m.unitIds(), QStringList{QStringLiteral("A/5:99")});
    }

    // Many units saved at once by two clients: every one gets its own id.
    void concurrentUnitsGetDistinctIds()
    {
        // No screen is involved: two threads call `BlockStore::addUnit` directly on their own
        // connections.
        Fixture f(t->handle());
        const int b = f.building();
        const int a = f.block(b, QStringLiteral("A"));
        constexpr int perClient = 40;
        std::atomic<int> failures{0};
        auto client = [&](int n) {
            auto db = t->connect(QStringLiteral("unit_client_%1").arg(n));
            for (int i = 0; i < perClient; ++i) {
                BlockStore::NewUnit u;
                u.blockId = a;
                // Doors are n * 1000 + i, so client 0 uses 0 to 39 and client 1 uses 1000 to 1039.
                // Doors never clash, and only the ids can collide.
                u.door = QString::number(n * 1000 + i);
                u.owner = QStringLiteral("Sahip");
                // `ownerId` "0" and `phone2` `kEmptyPhone` match what `storedAsTyped` shows the
                // screen stores for an empty identity number and an untouched second phone.
                u.ownerId = QStringLiteral("0");
                u.phone = QStringLiteral("(532)111-22-33");
                u.phone2 = kEmptyPhone;
                try {
                    // Both an outcome other than `Added` and a thrown `DbError` count as failures.
                    // The error text is logged so a failed run shows why.
                    if (BlockStore::addUnit(db->handle(), b, u).outcome != BlockStore::Outcome::Added)
                        ++failures;
                } catch (const DbError &e) {
                    qWarning("client %d: %s", n, qPrintable(e.text()));
                    ++failures;
                }
            }
        };
        std::thread first(client, 0), second(client, 1);
        first.join();
        second.join();
        QCOMPARE(failures.load(), 0);
        // With 40 per client, the expected value is "80/1/80": 80 distinct ids running from 1 to
        // 80, so the ids are unique and leave no gap.
        QCOMPARE(f.value(QStringLiteral("SELECT CONCAT(COUNT(DISTINCT T_SIRA), '/', MIN(T_SIRA), '/', MAX(T_SIRA))"
                                        " FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID"),
                         kApart, b)
                     .toString(),
                 QStringLiteral("%1/1/%1").arg(2 * perClient));
    }
};

// For a widget test, `QTEST_MAIN` creates the `QApplication` the screens need. The moc file is
// included because `TestBlokDaire` declares `Q_OBJECT` in this source file.
QTEST_MAIN(TestBlokDaire)
#include "tst_blokdaire.moc"
