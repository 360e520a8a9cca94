// The help screen: opened after sign-in while the building's welcome flag is off, switched
// off for the building by "Bir daha gösterme", and its tiles opening the working screens
// over it through the main window.
#include "profile/FrmYardim.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/TestDatabase.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

namespace {

// Every manager that newManager makes gets this one password, so signInClosingHelp can sign in any
// of them with only an address.
const QString kPassword = QStringLiteral("Yardım 1");
// The help dialog's window title. The showModal hooks compare each dialog's title with it to tell
// the help screen apart from any other dialog sent through them.
const QString kHelp = QStringLiteral("Yardım Ekranı");

QString newManager(TestDatabase &t, int building)
{
    static int made = 0;
    const QString email = QStringLiteral("yardim%1@ornek.com").arg(++made);
    Fixture(t.handle()).user(building, email, kPassword);
    return email;
}

int welcomeFlag(TestDatabase &t, int building)
{
    // Reads the stored flag straight from A_PELKORAN_TANIM rather than from the session, so a test
    // sees what the next sign-in will see. A null column reads as 0 through QVariant::toInt.
    return Fixture(t.handle()).value(QStringLiteral("SELECT T_KARSILAMA FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                                     QStringLiteral("B"), building).toInt();
}

// Signs in; the help screen, when it opens, is closed with the box ticked or not. Returns
// whether it opened.
bool signInClosingHelp(MainWindowHarness &h, const QString &email, bool tick)
{
    bool opened = false;
    // The hook runs in place of each dialog's modal run. Any dialog not titled kHelp is returned
    // from untouched and unshown, so sign-in goes on past it.
    h.ctx.showModal = [&](QDialog *d) {
        if (d->windowTitle() != kHelp)
            return;
        opened = true;
        // The dialog is shown before the key click, and the box is set before Escape. The close
        // therefore sees the requested state. Escape rejects a QDialog, yet the tests still expect
        // a ticked box to switch the flag on.
        d->show();
        child<QCheckBox>(d, "CheckGosterme")->setChecked(tick);
        QTest::keyClick(d, Qt::Key_Escape);
    };
    // qFatal ends the whole test run, not just this test, and prints the last message the harness
    // collected.
    if (!h.signIn(email, kPassword))
        qFatal("sign-in failed: %s", qPrintable(h.ui.lastMessage().text));
    return opened;
}

} // namespace

class TestYardim : public SignInTestCase {
    Q_OBJECT

private Q_SLOTS:
    void closingUntickedChangesNothing()
    {
        // A fresh building, so its welcome flag starts at 0 whatever earlier tests did.
        const int b = Fixture(t->handle()).building();
        const QString email = newManager(*t, b);
        // Two sign-ins in turn, each with its own harness. The second one shows that an unticked
        // close left the flag at 0, both in the session copy and in the database.
        for (int signIn = 0; signIn < 2; ++signIn) {
            MainWindowHarness h(*t);
            QVERIFY2(signInClosingHelp(h, email, false), "the help screen did not open after sign-in");
            QCOMPARE(h.session.pelkoranBilgi.APART_YARDIM, 0);
            QCOMPARE(welcomeFlag(*t, b), 0);
            QVERIFY(h.ui.messages().isEmpty());
        }
    }

    void tickedStopsItForTheWholeBuilding()
    {
        Fixture f(t->handle());
        const int b = f.building();
        const int other = f.building();
        // Two managers in b and one in other. This lets the ticked box be checked against a
        // colleague in the same building and against a manager elsewhere.
        const QString first = newManager(*t, b);
        const QString colleague = newManager(*t, b);
        const QString elsewhere = newManager(*t, other);
        {
            MainWindowHarness h(*t);
            QVERIFY(signInClosingHelp(h, first, true));
            QCOMPARE(welcomeFlag(*t, b), 1);
            QCOMPARE(h.session.pelkoranBilgi.APART_YARDIM, 1);
            QVERIFY(h.ui.messages().isEmpty());
        }
        // Neither the manager who ticked nor the colleague sees the help screen now, because the
        // flag belongs to the building, not to the user.
        for (const QString &email : {first, colleague}) {
            MainWindowHarness h(*t);
            QVERIFY2(!signInClosingHelp(h, email, false), qPrintable(email));
            // Still there from the main window; closing it unticked leaves the flag on.
            h.ctx.showModal = [&](QDialog *d) { h.shown << d->windowTitle(); d->close(); };
            // The replacement hook records every title and closes the dialog, so this click shows
            // which dialog lblToplamMulkiyet opens.
            QTest::mouseClick(h.get<QLabel>("lblToplamMulkiyet"), Qt::LeftButton);
            QCOMPARE(h.shown, QStringList{kHelp});
            QCOMPARE(welcomeFlag(*t, b), 1);
        }
        MainWindowHarness h(*t);
        // The other building's manager still gets the help screen, and that building's flag stays
        // 0.
        QVERIFY(signInClosingHelp(h, elsewhere, false));
        QCOMPARE(welcomeFlag(*t, other), 0);
    }

    void showsTheWelcome()
    {
        const int b = Fixture(t->handle()).building();
        MainWindowHarness h(*t);
        // Signs in with the box ticked, so the form below is built directly on h.ctx, outside the
        // sign-in flow.
        QVERIFY(signInClosingHelp(h, newManager(*t, b), true));
        TFrmYardim w(h.ctx);
        w.show();
        QStringList texts;
        for (const QLabel *l : w.findChildren<QLabel *>())
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("Hoşgeldin")));
        QVERIFY(texts.contains(QStringLiteral("Hadi beraber programa göz atalım.")));
        auto *box = child<QCheckBox>(&w, "CheckGosterme");
        QCOMPARE(box->text(), QStringLiteral("Bir daha gösterme"));
        // The box starts unticked even though the building's flag is already 1 after the sign-in
        // above.
        QVERIFY(!box->isChecked());
        // Eight group boxes, one for each row of tileOpensItsScreenAndReturns_data.
        QCOMPARE(w.findChildren<QGroupBox *>().size(), 8);
        // A fixed-size dialog.
        QCOMPARE(w.minimumSize(), w.maximumSize());
    }

    void tileOpensItsScreenAndReturns_data()
    {
        // The label object numbers do not follow tile order: tile 1 is Label4 and tile 2 is
        // Label9.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("screen"); // the caption of the screen it opens; empty: not there yet
        QTest::newRow("settings") << "Label4" << "1 - Ayarlar"
            << "Pelkoran/site adına bir kaç ayarlar bulunuyor.  Hadi bunlara bir göz atalım." << "Pelkoran Genel Ayarları";
        QTest::newRow("blocks") << "Label9" << "2 - Blok Daire İşlemleri" << "Blok ve daire tanımlamasını yapabilirsin."
            << "Blok ve Daire Tanımlama";
        QTest::newRow("residents") << "Label8" << "3 - Üye İşlemleri"
            << "Tanımladığınız dairelere oturan kişileri tanımlama zamanı."
            << "Tanımlama Ekranı (Blok/Daire/Üye Girişi-Çıkışı)";
        QTest::newRow("charges") << "Label7" << "4 - Üye Borçlandırma"
            << "Tanımlama işleminiz bitti. Kişilere aidat,demirbaş veya borçlandırma girebilirsin."
            << "Üyelere Aidat veya Ek Ücret Gir";
        QTest::newRow("invoices") << "Label6" << "5 - Fatura Girişi"
            << "Pelkoran yada bloklarda bulunan tesisatların gelen faturalarını girebilirsin. Yakıt faturalarını da "
               "üyelere bölüştürebilirsin."
            << "Fatura Giriş Ekranı";
        QTest::newRow("expenses") << "Label5" << "6 - Gider"
            << "Pelkoran giderlerini ve fatura ödemelerinizi yapabilirsiniz." << "Gider Ekranı";
        // The expected text ends with a space, and QCOMPARE matches it character for character.
        QTest::newRow("income") << "Label3" << "7 - Gelir" << "Üyelerin ödeme yaptıklarında girildiği ekrandır. "
            << "Gelir Ekranı";
        QTest::newRow("reports") << "Label10" << "8 - Raporlama"
            << "Yaptığınız işlemleri ve/veya üye ile ilgili işlemlerin raporlamasını yapabilirsiniz. Ayrıca üyelere SMS "
               "atabilirsiniz."
            << "Raporlama Ekranı";
    }

    void tileOpensItsScreenAndReturns()
    {
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, screen);
        const int b = Fixture(t->handle()).building();
        MainWindowHarness h(*t);
        QVERIFY(signInClosingHelp(h, newManager(*t, b), true));
        // Cleared after sign-in, so the check after the click sees only messages the tile caused.
        h.ui.clear();
        // Maximized so that the tile's screen, which should follow the main window, can be told
        // apart from the help screen, which should open in normal state.
        h.window->setWindowState(Qt::WindowMaximized);

        QStringList opened;
        QList<Qt::WindowStates> states;
        bool helpStayedOpen = false;
        // The tile click happens inside this hook, so showModal is entered again for the tile's
        // screen. That inner call records the screen's title and state and returns at once, so
        // opened holds the help title first and the screen's caption second.
        h.ctx.showModal = [&](QDialog *d) {
            opened << d->windowTitle();
            states << d->windowState();
            if (d->windowTitle() != kHelp)
                return; // the tile's screen: closing it returns here
            d->show();
            auto *tile = child<QLabel>(d, label.toLatin1().constData());
            QCOMPARE(tile->text(), text);
            QCOMPARE(qobject_cast<QGroupBox *>(tile->parentWidget())->title(), title);
            QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(tile, Qt::LeftButton);
            // Read right after the click. The help dialog must still be visible, and its result
            // must still be 0, the value a QDialog holds before accept or any other done code.
            helpStayedOpen = d->isVisible() && d->result() == 0;
            d->close();
        };
        // Opens the help screen from the main window. Every check inside the hook runs during this
        // call.
        QTest::mouseClick(h.get<QLabel>("lblToplamMulkiyet"), Qt::LeftButton);
        QVERIFY(helpStayedOpen);
        QVERIFY(h.ui.messages().isEmpty());
        // The help screen opens in normal state, the tile's screen follows the main window.
        if (screen.isEmpty()) {
            QCOMPARE(opened, QStringList{kHelp});
        } else {
            QCOMPARE(opened, (QStringList{kHelp, screen}));
            QCOMPARE(states, (QList<Qt::WindowStates>{Qt::WindowNoState, Qt::WindowMaximized}));
        }
    }
};

QTEST_MAIN(TestYardim)
#include "tst_yardim.moc"
