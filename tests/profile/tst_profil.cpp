// The profile screen against a real database: what it shows (never a stored secret), the
// refusals of the password change (the current password first, a minimum length), and a
// saved password being the one the next sign-in asks.
#include "db/PasswordKey.h"
#include "db/SqlQuery.h"
#include "profile/FrmProfil.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Every user made by manager() gets this password; it holds a blank and a non-ASCII letter.
const QString kOld = QStringLiteral("Eski Şifre1");

// A manager made for one test: the address to sign in with, the user row and the building it
// belongs to.
struct Manager {
    QString email;
    int userId = 0;
    int building = 0;
};

Manager manager(TestDatabase &t, const QString &tag, int building = 0)
{
    Fixture f(t.handle());
    Manager m;
    // A building of 0 means a new fixture building, while a given one puts a second manager beside
    // an earlier one.
    m.building = building ? building : f.building();
    m.email = QStringLiteral("profil.%1@ornek.com").arg(tag);
    m.userId = f.user(m.building, m.email, kOld, true, QStringLiteral("Ayşe Yılmaz"));
    return m;
}

// Whether the server's sign-in secret of the user is the one of this password: the key
// derived under the stored salt and cost, compared with the stored digest by the server.
bool storedKeyIsOf(TestDatabase &t, int userId, const QString &password)
{
    Fixture f(t.handle());
    // T_TUZ, T_OPS and T_MEM are the salt and the two cost values the key is derived under;
    // T_DOGRULAMA stays in the database and is compared there.
    SqlQuery q(t.handle(), QStringLiteral("SELECT T_TUZ, T_OPS, T_MEM FROM A_KIMLIK WHERE T_USERID = :U"));
    q.bind(QStringLiteral("U"), userId).exec();
    // With no identity row for the user there is no secret to match, so the answer is false.
    if (!q.next())
        return false;
    const QString key = PasswordKey::derive(password, q.text(QStringLiteral("T_TUZ")),
                                            {q.toInt(QStringLiteral("T_OPS")), q.toInt(QStringLiteral("T_MEM"))});
    // The database compares the stored digest with SHA2 of the derived key and yields 1 on a
    // match; a NULL or 0 result counts as no match.
    return f.value(QStringLiteral("SELECT T_DOGRULAMA = SHA2(:K, 256) FROM A_KIMLIK WHERE T_USERID = :U"),
                   QStringLiteral("K"), key, QStringLiteral("U"), userId)
               .toInt() == 1;
}

// The profile of a signed-in manager, shown with the password group open.
struct Screen {
    // Building the form from the harness context, showing it, then clicking Label3 leaves the
    // password group open before any test step.
    explicit Screen(MainWindowHarness &h) : w(h.ctx)
    {
        w.show();
        click("Label3");
    }
    // Finds a child of the form by its object name through child<T>().
    template <typename T>
    T *get(const char *name) { return child<T>(&w, name); }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    void click(const char *name) { QTest::mouseClick(get<QWidget>(name), Qt::LeftButton); }
    // The two-argument form fills only the new password and its repetition and leaves the current
    // field as it is.
    void type(const QString &first, const QString &second)
    {
        typeText(edit("E_YeniSifre"), first);
        typeText(edit("E_YeniSifre2"), second);
    }
    void type(const QString &current, const QString &first, const QString &second)
    {
        typeText(edit("E_MevcutSifre"), current);
        type(first, second);
    }
    TFrmProfil w;
};

} // namespace

// Test cases built on SignInTestCase, whose t is the database every manager is created in.
class TestProfil : public SignInTestCase {
    Q_OBJECT

private Q_SLOTS:
    void opensFromThePictureInNormalStateWithoutTheDigest()
    {
        const Manager m = manager(*t, QStringLiteral("acilis"));
        MainWindowHarness h(*t);
        QVERIFY2(h.signIn(m.email, kOld), qPrintable(h.ui.lastMessage().text));
        // The main window is maximised first, so the later check shows that the profile dialog
        // opens in normal state rather than taking on the window's state.
        h.window->setWindowState(Qt::WindowMaximized);
        QString title, name, email, password;
        Qt::WindowStates state;
        bool groupHidden = false;
        // The showModal hook runs in place of showing the dialog modally; the lambda records the
        // dialog's title, state and fields while it exists.
        h.ctx.showModal = [&](QDialog *d) {
            title = d->windowTitle();
            state = d->windowState();
            name = child<QLineEdit>(d, "E_YoneticiAdi")->text();
            email = child<QLineEdit>(d, "E_YoneticiMail")->text();
            password = child<QLineEdit>(d, "E_Sifre")->text();
            groupHidden = child<QGroupBox>(d, "G_SifreDegistir")->isHidden();
        };
        // Clicking the picture on the main window is what opens the profile.
        QTest::mouseClick(h.get<QLabel>("Image1"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Kullanıcı Profil"));
        QCOMPARE(state, Qt::WindowStates(Qt::WindowNoState));
        QCOMPARE(name, QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(email, m.email);
        // The password is a secret the PC never gets: a fixed mask stands for it.
        QCOMPARE(password, TFrmProfil::storedPasswordMask());
        // The password group starts hidden until it is opened.
        QVERIFY(groupHidden);
        QVERIFY(h.ui.messages().isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus"); // the field given the focus; empty: left where it was
        // The rows trace the order of checks: current, new, repetition, then a match before the
        // length. "Gizli12" has only 7 characters, yet it is refused for not matching, because
        // case counts.
        QTest::newRow("current empty") << "" << "Gizli1234" << "Gizli1234" << "Yeni Şifre" << "Şu Anki Şifrenizi Giriniz. "
                                       << "E_MevcutSifre";
        QTest::newRow("first empty") << kOld << "" << "abc" << "Yeni Şifre" << "Yeni Şifrenizi Giriniz. " << "E_YeniSifre";
        QTest::newRow("repetition empty") << kOld << "abc" << "" << "Yeni Şifre" << "Yeni Şifrenizin Tekrarını Giriniz. "
                                          << "E_YeniSifre2";
        QTest::newRow("differs only in case") << kOld << "Gizli12" << "gizli12" << "Yeni Şifre Hata"
                                              << "Yeni Şifreniz Uyuşmuyor. " << "";
        // Turkish case folding is not applied either: "şifreİ" and "Şifreİ" do not match, and this
        // too is reported before the 6-character length.
        QTest::newRow("differs only in Turkish case") << kOld << "şifreİ" << "Şifreİ" << "Yeni Şifre Hata"
                                                      << "Yeni Şifreniz Uyuşmuyor. " << "";
        // "Kısa123" is 7 characters, since ı counts as one character, so it is one short of eight.
        QTest::newRow("shorter than eight") << kOld << "Kısa123" << "Kısa123" << "Yeni Şifre Hata"
                                            << "Yeni Şifreniz En Az 8 Karakter Olmalıdır. " << "E_YeniSifre";
        QTest::newRow("wrong current password") << "Eski Şifre2" << "Gizli1234" << "Gizli1234" << "Yeni Şifre Hata"
                                                << "Şu Anki Şifreniz Hatalıdır. Hatalı denemeler, girişteki hatalı "
                                                   "denemelerle birlikte sayılır; sınır aşılınca giriş bir süre bekletilir."
                                                << "E_MevcutSifre";
    }

    void refusals()
    {
        QFETCH(QString, current);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        const Manager m = manager(*t, QStringLiteral("ret%1").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')));
        MainWindowHarness h(*t);
        QVERIFY(h.signIn(m.email, kOld));
        // Messages from signing in are cleared, so the single message counted below is the
        // refusal.
        h.ui.clear();
        Screen s(h);
        s.type(current, first, second);
        s.click("BtnSifreKaydet");
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        if (!focus.isEmpty())
            QCOMPARE(s.w.focusWidget(), s.edit(focus.toLatin1().constData()));
        QVERIFY(h.ui.notices().isEmpty());
        // The stored key still derives from kOld, so a refusal saves nothing.
        QVERIFY(storedKeyIsOf(*t, m.userId, kOld));
    }

    // Every field takes a password longer than twelve characters, masked.
    void fieldsTakeLongPasswordsMasked()
    {
        const Manager m = manager(*t, QStringLiteral("uzunluk"));
        MainWindowHarness h(*t);
        QVERIFY(h.signIn(m.email, kOld));
        Screen s(h);
        // 25 characters for the current password and 20 for each new one, all past twelve.
        const QString current = QStringLiteral("Çok uzun eski şifrem 2026");
        const QString first = QStringLiteral("abcdefğhijkLMNOPRSTU");
        s.type(current, first, QStringLiteral("0123456789ABCDEFGHIJ"));
        QCOMPARE(s.edit("E_MevcutSifre")->text(), current);
        QCOMPARE(s.edit("E_YeniSifre")->text(), first);
        QCOMPARE(s.edit("E_YeniSifre2")->text(), QStringLiteral("0123456789ABCDEFGHIJ"));
        const QString stars(20, QLatin1Char('*'));
        QCOMPARE(s.edit("E_YeniSifre")->displayText(), stars);
        QCOMPARE(s.edit("E_YeniSifre2")->displayText(), stars);
        // The current field is masked with its own length, one star per character.
        QCOMPARE(s.edit("E_MevcutSifre")->displayText(), QString(current.size(), QLatin1Char('*')));

        // "Şifreyi Göster" and the explanation both toggle the fields.
        auto *toggle = s.get<QLabel>("LSifre");
        QCOMPARE(toggle->text(), QStringLiteral("Şifreyi Göster"));
        // The toggle shows the two new fields in clear and changes its own caption to "Şifreyi
        // Gizle".
        s.click("LSifre");
        QCOMPARE(toggle->text(), QStringLiteral("Şifreyi Gizle"));
        QCOMPARE(s.edit("E_YeniSifre")->displayText(), first);
        QCOMPARE(s.edit("E_YeniSifre2")->displayText(), QStringLiteral("0123456789ABCDEFGHIJ"));
        // Label10 toggles as well and turns the masking back on.
        s.click("Label10");
        QCOMPARE(toggle->text(), QStringLiteral("Şifreyi Göster"));
        QCOMPARE(s.edit("E_YeniSifre2")->displayText(), stars);
    }

    // A manager whose password is longer than twelve characters changes it.
    void longCurrentPasswordChanges()
    {
        Fixture f(t->handle());
        const QString longOne = QStringLiteral("Bahar Dalı Çiçek 2026");
        const QString fresh = QStringLiteral("Yaz Güneşi Denizde 2027");
        const QString email = QStringLiteral("profil.uzun@ornek.com");
        // The user is created directly with a 21-character password rather than through manager(),
        // which always uses kOld.
        const int user = f.user(f.building(), email, longOne, true, QStringLiteral("Uzun Şifreli"));
        MainWindowHarness h(*t);
        QVERIFY2(h.signIn(email, longOne), qPrintable(h.ui.lastMessage().text));
        h.ui.clear();
        Screen s(h);
        s.type(longOne, fresh, fresh);
        s.click("BtnSifreKaydet");
        // No refusal appeared; the lastMessage text is printed only when this check fails.
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Şifre Değişimi Başarılı "));
        // The saved key now derives from the new 23-character password.
        QVERIFY(storedKeyIsOf(*t, user, fresh));
    }

    void groupOpensEmptyAndCloses()
    {
        const Manager m = manager(*t, QStringLiteral("grup"));
        MainWindowHarness h(*t);
        QVERIFY(h.signIn(m.email, kOld));
        Screen s(h);
        auto *group = s.get<QGroupBox>("G_SifreDegistir");
        QVERIFY(group->isVisible());
        // Only the two new fields get text here; closing must still leave every field empty when
        // the group is opened again.
        s.type(QStringLiteral("yarım"), QStringLiteral("kalan"));
        s.click("Label7");
        QVERIFY(!group->isVisible());
        s.click("Label3");
        QVERIFY(group->isVisible());
        QVERIFY(s.edit("E_YeniSifre")->text().isEmpty());
        QVERIFY(s.edit("E_YeniSifre2")->text().isEmpty());
        QVERIFY(s.edit("E_MevcutSifre")->text().isEmpty());
        // The current password is asked first; Enter moves on to the new one and its repetition.
        QCOMPARE(s.w.focusWidget(), s.edit("E_MevcutSifre"));
        QTest::keyClick(s.edit("E_MevcutSifre"), Qt::Key_Return);
        QCOMPARE(s.w.focusWidget(), s.edit("E_YeniSifre"));
        QTest::keyClick(s.edit("E_YeniSifre"), Qt::Key_Return);
        QCOMPARE(s.w.focusWidget(), s.edit("E_YeniSifre2"));
        QVERIFY(h.ui.messages().isEmpty());
    }

    // "Şifre Değiştir" is reached by Tab and opened by Enter, as by a click; its closing
    // cross is a key away too.
    void passwordGroupByKeyboardAlone()
    {
        const Manager m = manager(*t, QStringLiteral("klavye"));
        MainWindowHarness h(*t);
        QVERIFY(h.signIn(m.email, kOld));
        // The form is built directly instead of through Screen, because Screen would already have
        // clicked the group open.
        TFrmProfil w(h.ctx);
        w.show();
        // Key clicks reach the focus widget only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *open = child<QWidget>(&w, "Label3");
        // Up to ten Tabs, sent to the form itself while nothing has focus; the cap ends the loop
        // if Label3 is never reached, and the comparison after it then fails.
        for (int i = 0; i < 10 && QApplication::focusWidget() != open; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), open);
        QTest::keyClick(open, Qt::Key_Return);
        auto *group = child<QGroupBox>(&w, "G_SifreDegistir");
        QVERIFY(group->isVisible());
        // Opening by Enter puts the focus on the current-password field, just as a click does.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "E_MevcutSifre"));
        auto *close = child<QWidget>(&w, "Label7");
        // The focus is set directly, and Space on the closing label hides the group.
        close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(close, Qt::Key_Space);
        QVERIFY(!group->isVisible());
    }

    void savedPasswordIsTheOneTheNextSignInAsks()
    {
        const Manager m = manager(*t, QStringLiteral("kayit"));
        // A neighbour in the same building keeps kOld, which shows that the save changes only this
        // manager's key.
        const Manager neighbour = manager(*t, QStringLiteral("komsu"), m.building);
        const QString fresh = QStringLiteral("Yeni Çınar7");
        {
            MainWindowHarness h(*t);
            QVERIFY(h.signIn(m.email, kOld));
            h.ui.clear();
            Screen s(h);
            s.type(kOld, fresh, fresh);
            s.click("BtnSifreKaydet");
            QVERIFY(h.ui.messages().isEmpty());
            QCOMPARE(h.ui.notices().size(), 1);
            QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Şifre Değişimi Başarılı "));
            // The success notice carries four empty lines.
            QCOMPARE(h.ui.lastNotice().lines, QStringList(4, QString()));
            QVERIFY(storedKeyIsOf(*t, m.userId, fresh));
            QVERIFY(storedKeyIsOf(*t, neighbour.userId, kOld));
            QCOMPARE(s.edit("E_Sifre")->text(), TFrmProfil::storedPasswordMask());
            QVERIFY(s.edit("E_MevcutSifre")->text().isEmpty());
            QVERIFY(s.edit("E_YeniSifre")->text().isEmpty());
            QVERIFY(s.edit("E_YeniSifre2")->text().isEmpty());
            // After a save the group stays open with its fields emptied.
            QVERIFY(s.get<QGroupBox>("G_SifreDegistir")->isVisible());
            // A reconnection of this sign-in asks the server with the new password's key.
            QCOMPARE(h.ctx.identity.key.size(), 64);
            QVERIFY(storedKeyIsOf(*t, m.userId, fresh));
        }
        // The first harness is gone by now, so these are fresh sign-ins: the old password gets the
        // general credentials message, and the new one signs in as the same user.
        MainWindowHarness again(*t);
        QVERIFY(!again.signIn(m.email, kOld));
        QCOMPARE(again.ui.lastMessage().text, QStringLiteral("Giriş Bilgileriniz Hatalıdır "));
        MainWindowHarness next(*t);
        QVERIFY2(next.signIn(m.email, fresh), qPrintable(next.ui.lastMessage().text));
        QCOMPARE(next.session.girisBilgileri.USERID, m.userId);
    }
};

// QTEST_MAIN supplies main(), which runs every private slot of TestProfil; the .moc include is
// needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProfil)
#include "tst_profil.moc"
