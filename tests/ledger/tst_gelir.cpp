// The income screen against a real database: which accounts are listed and found, what a
// payment asks and writes (owners' accounts and accounts in credit included), other income
// with an item switched off meanwhile, and the main window opening the screen.
#include "support/ScreenHarness.h"

#include "app/AppVersion.h"
#include "ui/conventions/AmountText.h"
#include "db/SqlQuery.h"
#include "common/ItemStore.h"
#include "ledger/FrmGelir.h"
#include "support/MainWindowHarness.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// Parses amounts written with a decimal point, the form the database returns, while the screen's
// fields take a comma. For example tl("1650.85") is the balance the screen shows as 1650,85.
Money tl(const char *text) { return *Money::fromDecimalText(QString::fromLatin1(text)); }

// The income screen of a signed-in manager, shown; `refreshes` counts dashboard refreshes.
struct Screen {
    // Replaces the form's dashboard callback with a counter, so a test can check that a successful
    // booking asks for one refresh and a refused or declined one asks for none.
    explicit Screen(ScreenHarness &h) : w(h.ctx)
    {
        w.refreshDashboard = [this] { ++refreshes; };
        w.show();
    }
    // Finds a child widget of the form by its object name, through the shared child<T> helper.
    template <typename T>
    T *get(const char *name) { return child<T>(&w, name); }
    QTableView *accounts() { return get<QTableView>("DBGridTumUye"); }
    // Each row comes back as its cell texts joined by '|', for example "A|2|Barış Çelik|200,00",
    // so whole lists can be compared in one step.
    QStringList rows() { return gridRows(accounts()); }
    // Chooses an account the way a user would: it clicks the centre of the first row whose column
    // 6 (the name column) matches exactly. A missing name ends the whole run through qFatal, not
    // just the current test.
    void pick(const QString &name)
    {
        QTableView *grid = accounts();
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, 6);
            if (index.data().toString() == name) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                return;
            }
        }
        qFatal("no account %s", qPrintable(name));
    }
    // Clears the field first so the new text replaces the old one instead of being added to it. It
    // then types key by key, so the field's own key and edit handling runs as it does for a user.
    void type(const char *field, const QString &text)
    {
        auto *edit = get<QLineEdit>(field);
        edit->clear();
        typeText(edit, text);
    }
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    QString text(const char *label) { return get<QLabel>(label)->text(); }
    // Page 1 of PageGelir holds the other-income part of the screen: the income item combo, its
    // amount field and the three-month income grid.
    void secondPage() { get<QTabWidget>("PageGelir")->setCurrentIndex(1); }
    TFrmGelir w;
    int refreshes = 0;
};

// Creates a flat and one resident marked as the owner living there, returns the flat id and writes
// the resident id through the pointer. The pointer must not be null.
int flatWith(Fixture &f, int b, int block, const QString &door, const QString &name, int *resident)
{
    const int flat = f.flat(b, block, door);
    Fixture::ResidentOptions o;
    o.ownerLivesHere = true;
    *resident = f.resident(b, flat, name, o);
    return flat;
}

// Reads one member movement by building and movement id. The fields are joined with '/', and a
// null posting group or category shows as '-'. The description follows after '|'. If there is no
// such row, the result is empty. A payment row reads like
// "member/flat/1/4/1500.00/2026-02-14/Şubat 2026/user/-/-|Şubat'ın aidatı".
QString memberRow(Fixture &f, int b, int id)
{
    SqlQuery q(f.handle(), QStringLiteral(
        "SELECT CONCAT_WS('/', T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUTAR, T_TARIH, T_DONEM, T_CREATEUSER,"
        " NVL(T_TUR_DETAY_SIRA, '-'), NVL(T_KATEGORI, '-')) AS R, T_ACIKLAMA"
        " FROM A_UYE_HAREKET WHERE T_APARTID = :B AND T_HAREKETID = :ID"));
    q.bind(QStringLiteral("B"), b).bind(QStringLiteral("ID"), id).exec();
    return q.next() ? q.text(QStringLiteral("R")) + QLatin1Char('|') + q.text(QStringLiteral("T_ACIKLAMA")) : QString();
}

// The building's movement counter. The tests rely on each booking raising it by one and on the new
// row, whether a member or a building movement, taking the id before + 1.
int counter(Fixture &f, int b)
{
    return f.value(QStringLiteral("SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = :B"), QStringLiteral("B"), b).toInt();
}

} // namespace

// One database serves every test. Each test builds its own ScreenHarness with a fresh building on
// top of it, so data from one test does not show up in another test's lists.
class TestGelir : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    // Cleared box: accounts that owe, members who left among them (grey); ticked: every
    // current member whatever the balance, nobody who left. The basket is emptied first, so
    // an account left in it is listed.
    void accountLists()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int blockA = h.f.block(b, QStringLiteral("A"));
        int even, owing, left, quiet;
        const int f1 = flatWith(h.f, b, blockA, QStringLiteral("1"), QStringLiteral("Ayşe Öztürk"), &even);
        const int f2 = flatWith(h.f, b, blockA, QStringLiteral("2"), QStringLiteral("Barış Çelik"), &owing);
        const int f3 = flatWith(h.f, b, blockA, QStringLiteral("3"), QStringLiteral("Cem Işık"), &left);
        flatWith(h.f, b, blockA, QStringLiteral("4"), QStringLiteral("Deniz Şahin"), &quiet);
        h.f.debt(b, f1, even, tl("100.00"));
        h.f.payment(b, f1, even, tl("100.00"));
        h.f.debt(b, f2, owing, tl("200.00"));
        h.f.debt(b, f3, left, tl("50.00"));
        h.f.moveOut(b, left);
        // Leaves a row in the basket table for the owing member before the screen opens. The count
        // checked after the screen opens shows that opening it empties the building's basket.
        SqlQuery(h.f.handle(), QStringLiteral("INSERT INTO A_UYE_HAREKET_TEMP (T_APARTID, T_UYEID, T_DAIREID) VALUES (:B, :U, :D)"))
            .bind(QStringLiteral("B"), b).bind(QStringLiteral("U"), owing).bind(QStringLiteral("D"), f2).exec();

        Screen s(h);
        QCOMPARE(s.get<QTabWidget>("PageGelir")->currentIndex(), 0);
        QCOMPARE(s.text("Label1"), QStringLiteral("Borcu Olan Üye Listesi   "));
        // Without the tick, only balances above zero are listed. Ayşe's paid-off 100 and Deniz,
        // who owes nothing, are missing, and Cem, who left, is still listed for his 50.
        QCOMPARE(s.rows(), (QStringList{QStringLiteral("A|2|Barış Çelik|200,00"), QStringLiteral("A|3|Cem Işık|50,00")}));
        QCOMPARE(h.f.value(QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET_TEMP WHERE T_APARTID = :B"), QStringLiteral("B"), b).toInt(), 0);
        auto *proxy = s.accounts()->model();
        // Column 7 marks whether the member is current: 0 for Cem, who moved out (painted grey),
        // and 1 for Barış.
        QCOMPARE(proxy->index(1, 7).data(Qt::EditRole).toInt(), 0); // painted grey
        QCOMPARE(proxy->index(0, 7).data(Qt::EditRole).toInt(), 1);

        // Ticking the box switches both the caption and the list to every current member.
        QTest::mouseClick(s.get<QCheckBox>("CheckTumUyeleriGetir"), Qt::LeftButton);
        QCOMPARE(s.text("Label1"), QStringLiteral("Tüm Üye Listesi   "));
        // Flat 3 has nobody living in it now: its owner's account is listed as current.
        QCOMPARE(s.rows(), (QStringList{QStringLiteral("A|1|Ayşe Öztürk|0,00"), QStringLiteral("A|2|Barış Çelik|200,00"),
                                        QStringLiteral("A|3|Ev Sahibinin Borcu - Mülk Sahibi|0,00"),
                                        QStringLiteral("A|4|Deniz Şahin|0,00")}));
        // The owner's account shows whole: the name column takes its share of the grid.
        QTableView *accounts = s.accounts();
        const QString owner = QStringLiteral("Ev Sahibinin Borcu - Mülk Sahibi");
        // The name column must be wider than the owner label's text plus 8 pixels of margin. If it
        // is not, the failure message prints the actual width.
        QVERIFY2(accounts->columnWidth(6) > accounts->fontMetrics().horizontalAdvance(owner) + 8,
                 qPrintable(QString::number(accounts->columnWidth(6))));
        QVERIFY(!accounts->horizontalScrollBar()->isVisible());
        // No message, question or notice is raised while the lists are built.
        QVERIFY(h.ui.calls().isEmpty());
    }

    // Every typed text is matched against all listed accounts. The last two rows check that a
    // single quote is matched as a plain character and never changes what the search does.
    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // The comma form of 1650,85 matches Ali's balance only, because Barış owes 1650,00.
        QTest::newRow("balance with a decimal comma") << "1650,85" << QStringList{QStringLiteral("Ali O'Neil")};
        QTest::newRow("name part, any case") << "ÇELİK" << QStringList{QStringLiteral("Barış Çelik")};
        QTest::newRow("block") << "B" << QStringList{QStringLiteral("Barış Çelik")};
        QTest::newRow("quote") << "O'N" << QStringList{QStringLiteral("Ali O'Neil")};
        QTest::newRow("quote that would end a literal") << "' OR '1'='1" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        int ali, baris;
        const int f1 = flatWith(h.f, b, h.f.block(b, QStringLiteral("A")), QStringLiteral("7"), QStringLiteral("Ali O'Neil"), &ali);
        const int f2 = flatWith(h.f, b, h.f.block(b, QStringLiteral("B")), QStringLiteral("8"), QStringLiteral("Barış Çelik"), &baris);
        h.f.debt(b, f1, ali, tl("1650.85"));
        h.f.debt(b, f2, baris, tl("1650.00"));
        Screen s(h);
        // Typing alone filters the list, before Enter is pressed.
        s.type("E_ARA", typed);
        const auto shownNames = [&] {
            QStringList shown;
            for (const QString &row : s.rows())
                shown << row.section(QLatin1Char('|'), 2, 2);
            return shown;
        };
        QCOMPARE(shownNames(), names);
        // Enter searches again and hands the keyboard to the found accounts, not to the
        // next field of the form.
        s.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        s.get<QLineEdit>("E_ARA")->setFocus();
        QTest::keyClick(s.get<QLineEdit>("E_ARA"), Qt::Key_Return);
        QCOMPARE(shownNames(), names);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.accounts()));
        // Enter on the first found account chooses it, as a click would.
        if (!names.isEmpty()) {
            // Sets the first row as current first, because Return acts on the current row.
            s.accounts()->setCurrentIndex(s.accounts()->model()->index(0, 0));
            QTest::keyClick(s.accounts(), Qt::Key_Return);
            QCOMPARE(s.get<QLineEdit>("E_UyeAdi")->text(), names.first());
        }
        QVERIFY(h.ui.calls().isEmpty());
    }

    // The overpayment question: a payment up to the balance asks nothing; above it, and any
    // payment by a member in credit, asks; "No" writes nothing.
    void payment_data()
    {
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("total");
        QTest::newRow("exactly the balance") << "1500.00" << "0.00" << "1500,00" << "1500.00" << false << false << "1.500,00";
        QTest::newRow("one kuruş more, yes") << "1500.00" << "0.00" << "1500,01" << "1500.01" << true << true << "1.500,00";
        QTest::newRow("one kuruş more, no") << "1500.00" << "0.00" << "1500,01" << "" << true << false << "1.500,00";
        QTest::newRow("in credit, yes") << "100.00" << "250.00" << "10" << "10.00" << true << true << "-150,00";
    }

    void payment()
    {
        QFETCH(QString, debt);
        QFETCH(QString, paid);
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QFETCH(bool, asks);
        QFETCH(bool, yes);
        QFETCH(QString, total);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        int member;
        const int flat = flatWith(h.f, b, h.f.block(b, QStringLiteral("A")), QStringLiteral("5"), QStringLiteral("Gül Ünal"), &member);
        h.f.debt(b, flat, member, Money::fromDecimalText(debt).value());
        h.f.payment(b, flat, member, Money::fromDecimalText(paid).value());
        // Without posted late charges their part is zero, interest or not.
        h.session.pelkoranBilgi.APART_FAIZ = 1;
        h.session.pelkoranBilgi.APART_FAIZORAN = 5;
        Screen s(h);
        // The all-members list is needed because a member in credit does not owe anything and so
        // is missing from the default list of accounts that owe.
        QTest::mouseClick(s.get<QCheckBox>("CheckTumUyeleriGetir"), Qt::LeftButton);
        s.pick(QStringLiteral("Gül Ünal"));
        QCOMPARE(s.get<QLineEdit>("E_UyeAdi")->text(), QStringLiteral("Gül Ünal"));
        QCOMPARE(s.get<QLineEdit>("E_Blok")->text(), QStringLiteral("A"));
        QCOMPARE(s.get<QLineEdit>("E_DaireNo")->text(), QStringLiteral("5"));
        QCOMPARE(s.get<QLineEdit>("E_UyeID")->text(), QString::number(member));
        QCOMPARE(s.text("LblTaksitBorcu"), QStringLiteral("0,00"));
        QCOMPARE(s.text("LblTaksitHaricBorcu"), total);
        QCOMPARE(s.text("LblToplamBorcu"), total);
        // The credit label is shown only when the balance is negative.
        const bool credit = total.startsWith(QLatin1Char('-'));
        QCOMPARE(s.get<QLabel>("LblAlacak")->isVisible(), credit);
        if (credit)
            QCOMPARE(s.text("LblAlacak"), QStringLiteral("Üye -150,00 TL alacaklı"));
        QVERIFY(s.get<QWidget>("PSonUcAy")->isVisible());

        // Read before saving, so the new row can be found as before + 1.
        const int before = counter(h.f, b);
        s.get<QDateEdit>("DateUyeOdeme")->setDate(QDate(2026, 2, 14));
        s.type("E_OdemeTutari", typed);
        s.type("E_Aciklama", QStringLiteral("Şubat'ın aidatı"));
        // The answer is queued before the click, because the harness gives it the moment the
        // question is asked.
        if (asks)
            yes ? h.ui.answerYes() : h.ui.answerNo();
        s.click("BtnOdemeKaydet");

        QCOMPARE(h.ui.questions().size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(h.ui.questions()[0].caption, QStringLiteral("Üye alacağa geçecek..."));
            QCOMPARE(h.ui.questions()[0].text,
                     QStringLiteral(" Fazla ödeme giriyorsunuz. Üyenin Borcu: %1 TL. Devam etmek istiyormusunuz?").arg(total));
        }
        QVERIFY(h.ui.messages().isEmpty());
        // On "No", nothing is written and the member stays selected. There is no notice and no
        // dashboard refresh.
        if (amount.isEmpty()) {
            QCOMPARE(counter(h.f, b), before);
            QCOMPARE(s.get<QLineEdit>("E_UyeAdi")->text(), QStringLiteral("Gül Ünal"));
            QVERIFY(h.ui.notices().isEmpty());
            QCOMPARE(s.refreshes, 0);
            return;
        }
        QCOMPARE(counter(h.f, b), before + 1);
        // The row is a payment (type 1, detail 4) with the typed date. Its period, Şubat 2026,
        // comes from 14.02.2026. The posting group and category are both null, and the booking
        // user is the signed-in one.
        QCOMPARE(memberRow(h.f, b, before + 1),
                 QStringLiteral("%1/%2/1/4/%3/2026-02-14/Şubat 2026/%4/-/-|Şubat'ın aidatı")
                     .arg(member).arg(flat).arg(amount).arg(h.session.girisBilgileri.USERID));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Ödeme Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines,
                 (QStringList{QString(), QStringLiteral("14.02.2026 Tarihli "),
                              QStringLiteral("Gül Ünal Üyeye %1 TL Tutarında").arg(formatAmount(Money::fromDecimalText(amount).value())),
                              QStringLiteral("Ödemesi Eklendi")}));
        QCOMPARE(s.refreshes, 1);
        // The list is read again and the form cleared.
        QCOMPARE(s.get<QLineEdit>("E_UyeAdi")->text(), QString());
        QCOMPARE(s.get<QLineEdit>("E_OdemeTutari")->text(), QString());
        QVERIFY(!s.get<QWidget>("PSonUcAy")->isVisible());
        QCOMPARE(s.get<QDateEdit>("DateUyeOdeme")->date(), QDate::currentDate());
    }

    // An owner's account has only the flat's page and pays with member id 0; the flat's page
    // shows the tenant's and the owner's movements, coloured by direction.
    void ownersAccount()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int flat = h.f.flat(b, h.f.block(b, QStringLiteral("C")), QStringLiteral("12"));
        const int tenant = h.f.resident(b, flat, QStringLiteral("Kiracı Ekin"));
        // Member id 0 puts the debt on the flat's owner account rather than on the tenant.
        h.f.debt(b, flat, 0, tl("300.00"), QDate::currentDate().addDays(-10));
        h.f.debt(b, flat, tenant, tl("80.00"), QDate::currentDate().addDays(-5));
        // This debt is 120 days old, so it must stay out of both three-month grids below.
        h.f.debt(b, flat, tenant, tl("99.00"), QDate::currentDate().addDays(-120)); // older than three months
        Screen s(h);
        // The owner account has member id 0, so only the flat page is shown, and it is already
        // selected.
        s.pick(QStringLiteral("Ev Sahibinin Borcu - Mülk Sahibi"));
        QCOMPARE(s.get<QLineEdit>("E_UyeID")->text(), QStringLiteral("0"));
        auto *pages = s.get<QTabWidget>("PageSonUcAy");
        QVERIFY(!pages->isTabVisible(pages->indexOf(s.get<QWidget>("TabUye"))));
        QCOMPARE(pages->currentWidget(), s.get<QWidget>("TabDaire"));
        QCOMPARE(pages->tabText(pages->indexOf(s.get<QWidget>("TabDaire"))),
                 QStringLiteral("C Blok 12 Nolu Dairenin Son 3 Ayın Hareketleri"));
        const QString d5 = formatDate(QDate::currentDate().addDays(-5)), d10 = formatDate(QDate::currentDate().addDays(-10));
        // Newest first. The last column names whose movement it is, and the owner's shows as
        // Mülkiyet Sahibi.
        QCOMPARE(gridRows(s.get<QTableView>("DBGridDaireUcAy")),
                 (QStringList{QStringLiteral("Borç|Aidat(Extra)|Aidat|%1|80,00||Kiracı Ekin").arg(d5),
                              QStringLiteral("Borç|Aidat(Extra)|Aidat|%1|300,00||Mülkiyet Sahibi").arg(d10)}));

        // Debts on the building's expense colour while "Renkli Göster" is ticked, plain after.
        QTableView *flatGrid = s.get<QTableView>("DBGridDaireUcAy");
        // Clears the selection and the current cell so no highlight paints over row 0. It then
        // samples a pixel 3 pixels inside the right edge of column 2, at the cell's vertical
        // centre, from a grab of the viewport.
        auto fill = [flatGrid] {
            flatGrid->clearSelection();
            flatGrid->setCurrentIndex(QModelIndex());
            const QRect c = flatGrid->visualRect(flatGrid->model()->index(0, 2));
            return QColor(flatGrid->viewport()->grab().toImage().pixel(c.right() - 3, c.center().y()));
        };
        // The box starts ticked, so a debt paints red. One click clears it and the cell falls back
        // to the palette's base colour.
        QCOMPARE(fill(), QColor(Qt::red));
        QTest::mouseClick(s.get<QCheckBox>("CheckRenkli"), Qt::LeftButton);
        QCOMPARE(fill(), flatGrid->palette().color(QPalette::Base));

        // 300 equals the owner's balance, so no question is asked and the only call is the success
        // notice.
        s.type("E_OdemeTutari", QStringLiteral("300"));
        s.click("BtnOdemeKaydet");
        QVERIFY(h.ui.calls().size() == 1 && h.ui.questions().isEmpty());
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT(T_UYEID, '/', T_DAIREID, '/', T_TUTAR) FROM A_UYE_HAREKET"
                                          " WHERE T_APARTID = :B AND T_TUR = 1"), QStringLiteral("B"), b).toString(),
                 QStringLiteral("0/%1/300.00").arg(flat));

        // Electricity and water shares say their kind.
        h.f.debt(b, flat, tenant, tl("45.00"), QDate::currentDate().addDays(-3), 0, 6);
        h.f.debt(b, flat, tenant, tl("12.50"), QDate::currentDate().addDays(-2), 0, 7);
        // A tenant's account has both pages, the member's first.
        QTest::mouseClick(s.get<QCheckBox>("CheckTumUyeleriGetir"), Qt::LeftButton);
        s.pick(QStringLiteral("Kiracı Ekin"));
        QVERIFY(pages->isTabVisible(pages->indexOf(s.get<QWidget>("TabUye"))));
        QCOMPARE(pages->currentWidget(), s.get<QWidget>("TabUye"));
        QCOMPARE(pages->tabText(pages->indexOf(s.get<QWidget>("TabUye"))), QStringLiteral("Kiracı Ekin  Son 3 Ayın Hareketleri"));
        const QString d2 = formatDate(QDate::currentDate().addDays(-2)), d3 = formatDate(QDate::currentDate().addDays(-3));
        // Newest first. The 99 from 120 days ago is left out, and the member page has an empty
        // last cell where the flat page names the member.
        QCOMPARE(gridRows(s.get<QTableView>("DBGridUyeUcAy")),
                 (QStringList{QStringLiteral("Borç|Su|Aidat|%1|12,50|").arg(d2), QStringLiteral("Borç|Elektirik|Aidat|%1|45,00|").arg(d3),
                              QStringLiteral("Borç|Aidat(Extra)|Aidat|%1|80,00|").arg(d5)}));
    }

    // Posted late charges are shown as such: their part of what is owed, and their kind in the
    // three-month grid.
    void lateChargesAreNamed()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        int member;
        const int flat = flatWith(h.f, b, h.f.block(b, QStringLiteral("A")), QStringLiteral("7"), QStringLiteral("Nur Çelik"), &member);
        // Category 40 is named as the late charge, and the two debts below carry it.
        h.f.item(b, ItemKind::Category, 40, QStringLiteral("Gecikme Tazminatı"));
        h.f.debt(b, flat, member, tl("500.00"), QDate::currentDate().addDays(-40));
        h.f.debt(b, flat, member, tl("12.50"), QDate::currentDate().addDays(-10), 40, 1);
        h.f.debt(b, flat, member, tl("8.25"), QDate::currentDate().addDays(-2), 40, 1);
        h.f.payment(b, flat, member, tl("100.00"), QDate::currentDate().addDays(-1));
        Screen s(h);
        s.pick(QStringLiteral("Nur Çelik"));
        // Late charges are 12,50 + 8,25 = 20,75. The 100 payment comes off the other debt, so 500
        // − 100 = 400,00, and the total is 420,75.
        QCOMPARE(s.text("LblTaksitBorcu"), QStringLiteral("20,75"));
        QCOMPARE(s.text("LblTaksitHaricBorcu"), QStringLiteral("400,00"));
        QCOMPARE(s.text("LblToplamBorcu"), QStringLiteral("420,75"));
        const QStringList rows = gridRows(s.get<QTableView>("DBGridUyeUcAy"));
        // Newest first: the payment, the two late charges, then the 500 debt.
        QCOMPARE(rows.size(), 4);
        QVERIFY2(rows[1].startsWith(QStringLiteral("Borç|Gecikme Tazminatı|")), qPrintable(rows[1]));
        QVERIFY2(rows[2].startsWith(QStringLiteral("Borç|Gecikme Tazminatı|")), qPrintable(rows[2]));
        QVERIFY2(rows[3].startsWith(QStringLiteral("Borç|Aidat(Extra)|")), qPrintable(rows[3]));
        // Paid down to less than the late charges: all that is owed is late charge.
        h.f.payment(b, flat, member, tl("410.00"));
        // A new screen reads the balances again. After 510 paid against 520,75 owed, 10,75 is
        // left, and the other debt is fully paid, so all that remains is late charge.
        Screen again(h);
        again.pick(QStringLiteral("Nur Çelik"));
        QCOMPARE(again.text("LblTaksitBorcu"), QStringLiteral("10,75"));
        QCOMPARE(again.text("LblTaksitHaricBorcu"), QStringLiteral("0,00"));
    }

    void paymentRefused_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("no account") << false << "100" << "Kayıt Seçilmemiş..." << " Sol listeden Kayıt Seçiniz.";
        QTest::newRow("no amount") << true << "" << "Tutar Zorunludur..." << " Tutar Boş Bırakılamaz.";
        QTest::newRow("zero amount") << true << "0" << "Tutar Zorunludur..." << " Tutar Boş Bırakılamaz.";
    }

    void paymentRefused()
    {
        QFETCH(bool, pick);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        int member;
        const int flat = flatWith(h.f, b, h.f.block(b, QStringLiteral("A")), QStringLiteral("1"), QStringLiteral("Ece Ak"), &member);
        h.f.debt(b, flat, member, tl("10.00"));
        Screen s(h);
        if (pick)
            s.pick(QStringLiteral("Ece Ak"));
        s.type("E_OdemeTutari", typed);
        // Read after typing and before the click, so only the refused save itself could move the
        // counter.
        const int before = counter(h.f, b);
        s.click("BtnOdemeKaydet");
        // A refused payment raises exactly one message and writes no movement.
        QCOMPARE(h.ui.calls().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        QCOMPARE(counter(h.f, b), before);
    }

    // Other income: the checks, an item switched off after the list was read, and a booking.
    void income()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int user = h.session.girisBilgileri.USERID;
        // The income item ids are unwrapped from the store's results so that movements can point
        // at them.
        const int rent = ItemStore::add(h.f.handle(), b, ItemKind::Income, QStringLiteral("Kira Geliri"), user).value();
        const int scrap = ItemStore::add(h.f.handle(), b, ItemKind::Income, QStringLiteral("Hurda Satışı"), user).value();
        ItemStore::add(h.f.handle(), b, ItemKind::Expense, QStringLiteral("Asansör Bakımı"), user);
        const int old = ItemStore::add(h.f.handle(), b, ItemKind::Income, QStringLiteral("Eski Gelir"), user).value();
        ItemStore::setActive(h.f.handle(), b, ItemKind::Income, old, false);
        h.f.buildingMovement(b, 0, rent, tl("750.00"), QDate::currentDate().addDays(-3), QStringLiteral("Kasım kirası"));
        // This income is 95 days old, so it falls outside the three-month grid, which shows only
        // the 750.
        h.f.buildingMovement(b, 0, rent, tl("700.00"), QDate::currentDate().addDays(-95));
        Screen s(h);
        s.secondPage();
        auto *combo = s.get<QComboBox>("ComboApartGelir");
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        // Only active income items are offered. The expense item and the switched-off "Eski Gelir"
        // are absent.
        QCOMPARE(names, (QStringList{QStringLiteral("Hurda Satışı"), QStringLiteral("Kira Geliri")}));
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(gridRows(s.get<QTableView>("DBSon3AyGelirler")),
                 QStringList{QStringLiteral("%1|Kira Geliri|750,00|Kasım kirası").arg(formatDate(QDate::currentDate().addDays(-3)))});

        s.click("BtnGelirKaydet");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 36"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Gelir Türü Seçiniz. "));
        choose(combo, QStringLiteral("Hurda Satışı"));
        s.click("BtnGelirKaydet");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 37"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Gelir tutarını giriniz. "));

        // Switched off by someone else while the list was on screen.
        ItemStore::setActive(h.f.handle(), b, ItemKind::Income, scrap, false);
        s.type("EApartOdemeTutar", QStringLiteral("1250,5"));
        const int before = counter(h.f, b);
        s.click("BtnGelirKaydet");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 39"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Hatalı Gelir Türü Yada Gelir Türü Bulunamadı."));
        QCOMPARE(counter(h.f, b), before);
        // So far three messages: no item chosen, no amount, and the item switched off.
        QCOMPARE(h.ui.messages().size(), 3);

        choose(combo, QStringLiteral("Kira Geliri"));
        s.get<QDateEdit>("DateApartOdeme")->setDate(QDate::currentDate().addDays(-1));
        s.type("EApartAciklama", QStringLiteral("Çatı katı 'depo' kirası"));
        s.click("BtnGelirKaydet");
        // A successful booking adds no message, only a notice.
        QCOMPARE(h.ui.messages().size(), 3);
        QCOMPARE(counter(h.f, b), before + 1);
        SqlQuery q(h.f.handle(), QStringLiteral("SELECT T_TUR, T_TUR_DETAY, T_TUTAR, T_ACIKLAMA, T_ODEMETAR, T_CREATEUSER"
                                                " FROM A_APART_HAREKET WHERE T_APARTID = :B AND T_HAREKETID = :ID"));
        q.bind(QStringLiteral("B"), b).bind(QStringLiteral("ID"), before + 1).exec();
        QVERIFY(q.next());
        // Type 0 is income and the detail holds the chosen item's id. The amount typed as 1250,5
        // is stored as 1250.50, and the quotes in the description are kept as typed.
        QCOMPARE(q.toInt(QStringLiteral("T_TUR")), 0);
        QCOMPARE(q.toInt(QStringLiteral("T_TUR_DETAY")), rent);
        QCOMPARE(q.money(QStringLiteral("T_TUTAR")), tl("1250.50"));
        QCOMPARE(q.text(QStringLiteral("T_ACIKLAMA")), QStringLiteral("Çatı katı 'depo' kirası"));
        QCOMPARE(q.date(QStringLiteral("T_ODEMETAR")), QDate::currentDate().addDays(-1));
        QCOMPARE(q.toInt(QStringLiteral("T_CREATEUSER")), user);
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Gelir Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines, (QStringList{QStringLiteral("1.250,50TL tutarında"), QStringLiteral("Kira Geliri"),
                                                       QStringLiteral("Gelir Olarak Eklendi."), QString()}));
        QCOMPARE(s.refreshes, 1);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(s.get<QLineEdit>("EApartOdemeTutar")->text(), QString());
        QCOMPARE(s.get<QLineEdit>("EApartAciklama")->text(), QString());
        // The new income is listed first, above the 750 from three days ago.
        QCOMPARE(gridRows(s.get<QTableView>("DBSon3AyGelirler")).size(), 2);
        QCOMPARE(gridRows(s.get<QTableView>("DBSon3AyGelirler"))[0],
                 QStringLiteral("%1|Kira Geliri|1.250,50|Çatı katı 'depo' kirası").arg(formatDate(QDate::currentDate().addDays(-1))));
    }

    // The item screen opens preset to income; an item added there is in the list afterwards.
    void itemScreenLink()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        QString hint;
        // The item screen is handed to this hook instead of being run modally. The hook reads the
        // name field's hint and adds an income item, as a user would through that screen.
        h.ctx.showModal = [&](QDialog *d) {
            hint = child<QLineEdit>(d, "ETanimlama")->placeholderText();
            ItemStore::add(h.f.handle(), b, ItemKind::Income, QStringLiteral("Reklam Geliri"), h.session.girisBilgileri.USERID);
        };
        Screen s(h);
        s.secondPage();
        QCOMPARE(s.get<QComboBox>("ComboApartGelir")->count(), 0);
        // The label opens the item screen. When it returns, the combo is read again, and no item
        // ends up selected.
        QTest::mouseClick(s.get<QLabel>("Label17"), Qt::LeftButton);
        QCOMPARE(hint, QStringLiteral("Yeni Gelirin Adını Giriniz."));
        QCOMPARE(s.get<QComboBox>("ComboApartGelir")->count(), 1);
        QCOMPARE(s.get<QComboBox>("ComboApartGelir")->itemText(0), QStringLiteral("Reklam Geliri"));
        QCOMPARE(s.get<QComboBox>("ComboApartGelir")->currentIndex(), -1);
    }

    // Title click: the grid moves to the first row whose value starts with the answer.
    void columnSearch()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int block = h.f.block(b, QStringLiteral("A"));
        const QStringList names{QStringLiteral("Zeki Alp"), QStringLiteral("Oya Er"), QStringLiteral("Ozan Tek")};
        for (int i = 0; i < names.size(); ++i) {
            int member;
            const int flat = flatWith(h.f, b, block, QString::number(i + 1), names[i], &member);
            h.f.debt(b, flat, member, tl("5.00"));
        }
        Screen s(h);
        // "oz" is queued as the answer to the search prompt that the header click opens.
        h.ui.answerInput(QStringLiteral("oz"));
        QTableView *grid = s.accounts();
        // Clicks 5 pixels into the header of column 6, the name column.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->horizontalHeader()->sectionViewportPosition(6) + 5, 5));
        QCOMPARE(h.ui.calls().size(), 1);
        QCOMPARE(h.ui.calls()[0].caption, QStringLiteral("Değer Arama"));
        QCOMPARE(h.ui.calls()[0].text, QStringLiteral("Arancak Üye Adı Soyadı değeri"));
        // Row 2 is Ozan Tek, the first name starting with "oz" in any case. Oya Er does not match.
        QCOMPARE(grid->currentIndex().row(), 2);
    }

    // The main window's tile and receivables box open the screen on its first page in the
    // main window's state; a payment there moves the receivables figure at once.
    void openedFromMainWindow()
    {
        MainWindowHarness::publishThisVersion(*t);
        Fixture f(t->handle());
        const int b = f.building();
        int member;
        const int flat = flatWith(f, b, f.block(b, QStringLiteral("A")), QStringLiteral("3"), QStringLiteral("Nur Yıldız"), &member);
        f.debt(b, flat, member, tl("400.00"));
        f.user(b, QStringLiteral("gelir@ornek.com"), QStringLiteral("parola"));
        MainWindowHarness h(*t);
        QVERIFY2(h.signIn(QStringLiteral("gelir@ornek.com"), QStringLiteral("parola")), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.text("B_UyelerdenGelecek"), QStringLiteral("400,00"));

        QStringList opened;
        // Records the title, page and maximised state of every opening. Only the first opening
        // pays 150 through the dialog. Later openings are just recorded.
        h.ctx.showModal = [&](QDialog *d) {
            opened << QStringLiteral("%1/%2/%3").arg(d->windowTitle())
                          .arg(child<QTabWidget>(d, "PageGelir")->currentIndex())
                          .arg(bool(d->windowState() & Qt::WindowMaximized));
            if (opened.size() > 1)
                return;
            d->show();
            auto *grid = child<QTableView>(d, "DBGridTumUye");
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 6)).center());
            typeText(child<QLineEdit>(d, "E_OdemeTutari"), QStringLiteral("150"));
            QTest::mouseClick(child<QPushButton>(d, "BtnOdemeKaydet"), Qt::LeftButton);
        };
        QTest::mouseClick(h.get<QLabel>("ImgGelir"), Qt::LeftButton);
        // The receivables box drops from 400,00 to 250,00 as soon as the dialog returns.
        QCOMPARE(h.text("B_UyelerdenGelecek"), QStringLiteral("250,00"));
        // The screen takes on the main window's state, so the next two openings report maximised
        // (1).
        h.window->setWindowState(Qt::WindowMaximized);
        QTest::mouseClick(h.get<QLabel>("Image13"), Qt::LeftButton);
        // The three entry points are the tile image, Image13 and the LGelir label, and each one
        // opens the first page.
        QTest::mouseClick(h.get<QLabel>("LGelir"), Qt::LeftButton);
        QCOMPARE(opened, (QStringList{QStringLiteral("Gelir Ekranı/0/0"), QStringLiteral("Gelir Ekranı/0/1"),
                                      QStringLiteral("Gelir Ekranı/0/1")}));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Ödeme Başarılı "));
        QCOMPARE(h.ui.messages().size(), 0);
    }
};

QTEST_MAIN(TestGelir)
#include "tst_gelir.moc"
