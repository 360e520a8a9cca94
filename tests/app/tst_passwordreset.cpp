// "Şifremi Unuttum" against a real database, the outbox's sender and the gateway stand-in:
// the code goes to the registered phone only, the new password opens the account, the
// wrong code, the sixth try and the checks, and an unknown address answered alike.
#include "app/FrmAnaform.h"
#include "app/reset/FrmSifreSifirla.h"
#include "app/signup/SignUpCode.h"
#include "app/signup/SignUpStore.h"
#include "db/SignInRoutines.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/OutboxSender.h"
#include "support/SmsGatewayStandIn.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The one registered account: initTestCase creates its user, and every test in the run asks codes
// for it, so code rows and tries build up across the tests.
const QString Email = QStringLiteral("unutkan@ornek.com");
// Written into T_TELNO exactly as it stands; endToEnd expects the gateway's "numaralar" element to
// carry this same text, so no reformatting may happen between the table and the request.
const QString Phone = QStringLiteral("(532)777-66-55");

} // namespace

// The database, the gateway and the outbox sender live for the whole run; init builds a fresh main
// window harness, window and reset dialog for each test, and cleanup drops them again.
class TestPasswordReset : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    SmsGatewayStandIn gateway;
    // Made in initTestCase only once the database exists and the gateway has started; codeSent
    // drains it into the gateway before the gateway is read.
    std::unique_ptr<OutboxSender> sender;
    // Declared in the order they are built; cleanup drops them the other way round, dialog first,
    // because the dialog's connection callback reaches into w.
    std::unique_ptr<MainWindowHarness> m;
    std::unique_ptr<TFrmAnaform> w;
    std::unique_ptr<TFrmSifreSifirla> dialog;

    template <typename T>
    T *get(const char *name) const
    {
        // Looks up a named child of the current dialog, so it only works between init and cleanup.
        return child<T>(dialog.get(), name);
    }
    void type(const char *name, const QString &text)
    {
        // Clearing first lets one test answer twice: without it the second code or password would
        // be appended to the first.
        get<QLineEdit>(name)->clear();
        typeText(get<QLineEdit>(name), text);
    }
    void click(const char *name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Fills the address and presses the send button; nothing is read from the gateway until
    // codeSent drains the outbox.
    void askCode(const QString &email)
    {
        type("E_SifirlaMail", email);
        click("BtnKodGonder");
    }
    // Fills the code and both new-password fields, then presses the change button; type clears
    // each field first.
    void answer(const QString &code, const QString &password, const QString &again)
    {
        type("E_SifirlaKod", code);
        type("E_YeniSifre1", password);
        type("E_YeniSifre2", again);
        click("BtnSifreyiDegistir");
    }
    // Sets the gateway hook so that reading it first drains the outbox, then returns the last code
    // the gateway got; it is empty when nothing was texted since the last clearRequests, which
    // unknownAddressTellsNothing relies on.
    QString codeSent()
    {
        gateway.beforeReading = [this] { sender->drain(); };
        return gateway.lastSignUpCode();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Order matters: the database and the running gateway must both exist before the sender
        // that joins them is made.
        t = std::make_unique<TestDatabase>();
        QString error;
        QVERIFY2(gateway.start(&error), qPrintable(error));
        relaxCodeLimits(*t);
        sender = std::make_unique<OutboxSender>(*t, gateway);
        // Published as this build's version, so a sign-in through the harness is not stopped by
        // the update question.
        MainWindowHarness::publishThisVersion(*t);
        Fixture f(t->handle());
        // The old password; endToEnd later proves it no longer opens the account.
        const int user = f.user(f.building(), Email, QStringLiteral("Eski Şifre 1"));
        // The fixture's user is made without a phone, so the registered number is set directly;
        // the reset must text this number and no other.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_KULLANICILAR SET T_TELNO = :T WHERE T_USERID = :U"))
            .bind(QStringLiteral("T"), Phone)
            .bind(QStringLiteral("U"), user)
            .exec();
    }
    void cleanupTestCase()
    {
        // The sender goes before the database it was built on.
        sender.reset();
        t.reset();
    }
    void init()
    {
        // Each test counts gateway requests from zero.
        gateway.clearRequests();
        m = std::make_unique<MainWindowHarness>(*t);
        w = m->start();
        // The dialog gets the harness context and a callback that opens the window's database
        // connection whenever the dialog needs one; the callback captures this and uses w, so w
        // must outlive the dialog.
        dialog = std::make_unique<TFrmSifreSifirla>(m->ctx, QString(), [this] { return w->connection().ConnectDB(); });
    }
    void cleanup()
    {
        // Tests also call this themselves before making a new harness; QtTest calls it again
        // afterwards, when resetting the already empty pointers does nothing.
        dialog.reset();
        w.reset();
        m.reset();
    }

    // The forgot-password button on the main window is usable before anyone signs in.
    void buttonIsOpen() { QVERIFY(child<QPushButton>(w.get(), "BtnSifremiUnuttum")->isEnabled()); }

    // The code to the registered phone, a wrong code refused, the right one sets the new
    // password: it signs in, the old one no longer does.
    void endToEnd()
    {
        askCode(Email);
        const QString code = codeSent();
        // The reset code has the same length as a sign-up code.
        QCOMPARE(code.size(), SignUpCode::Length);
        QCOMPARE(gateway.requests().size(), 1);
        QCOMPARE(gateway.requests()[0].element(QStringLiteral("numaralar")), Phone);
        // Asking for a code shows no message box when it succeeds.
        QVERIFY(m->ui.messages().isEmpty());

        // Any six-digit text other than the sent code: a sent 482913 gives 100000, and only a sent
        // 100000 gives 100001.
        const QString wrong = code == QLatin1String("100000") ? QStringLiteral("100001") : QStringLiteral("100000");
        answer(wrong, QStringLiteral("Yeni Şifre 22"), QStringLiteral("Yeni Şifre 22"));
        QCOMPARE(m->ui.lastMessage().text, QStringLiteral("Hatalı SMS Kodu Girdiniz."));
        // One wrong try does not spend the code: the right one still works after it.
        answer(code, QStringLiteral("Yeni Şifre 22"), QStringLiteral("Yeni Şifre 22"));
        // resetFor reports which address was reset; the checks test below expects it empty when
        // nothing changed.
        QCOMPARE(dialog->resetFor(), Email);
        QCOMPARE(m->ui.lastNotice().title, QStringLiteral("Şifre Sıfırlama"));

        // The log keeps the code masked.
        QVERIFY(sqlScalar(t->handle(), QStringLiteral("SELECT T_MESAJ FROM SMS_LOG WHERE T_EKRAN = 'SifreSifirla' "
                                                      "ORDER BY T_SIRA DESC LIMIT 1"))
                    .toString()
                    .contains(QStringLiteral(": ****")));
        // A new harness for each attempt, so the refused old password leaves nothing behind for
        // the new one.
        cleanup();
        m = std::make_unique<MainWindowHarness>(*t);
        QVERIFY(!m->signIn(Email, QStringLiteral("Eski Şifre 1")));
        m = std::make_unique<MainWindowHarness>(*t);
        QVERIFY2(m->signIn(Email, QStringLiteral("Yeni Şifre 22")), qPrintable(m->ui.lastMessage().text));
    }

    // An unknown address gets the same words and nothing is texted; its "code" fails as a
    // wrong one does.
    void unknownAddressTellsNothing()
    {
        askCode(Email);
        // The known address's reply is kept, then its code is drained and the requests cleared, so
        // only the unknown address's traffic is counted next.
        const QString known = get<QLabel>("LBilgi")->text();
        codeSent();
        gateway.clearRequests();
        askCode(QStringLiteral("kimse@ornek.com"));
        // Both addresses get the same reply text, so the dialog does not reveal which addresses
        // have accounts.
        QCOMPARE(get<QLabel>("LBilgi")->text(), known);
        QVERIFY(codeSent().isEmpty());
        // With no code row behind it, any code is refused in the same words as a wrong one.
        answer(QStringLiteral("123456"), QStringLiteral("Yeni Şifre 33"), QStringLiteral("Yeni Şifre 33"));
        QCOMPARE(m->ui.lastMessage().text, QStringLiteral("Hatalı SMS Kodu Girdiniz."));
    }

    // Each row breaks one check the dialog makes itself; the expected texts, trailing blanks
    // included, must match exactly.
    void checks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("text");
        QTest::newRow("short code") << "12" << "Yeni Şifre 1" << "Yeni Şifre 1" << "Onay Kodunu eksik girdiniz.";
        QTest::newRow("short password") << "123456" << "kisa" << "kisa" << "Şifre en az 8 karakter olmalıdır. ";
        QTest::newRow("differ") << "123456" << "Yeni Şifre 1" << "Yeni Şifre 2" << "Şifreler Uyuşmuyor. ";
    }
    void checks()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, text);
        askCode(Email);
        // The highest try count over all code rows, taken after the new code is asked for and
        // before the faulty answer is given.
        const int tries = sqlScalar(t->handle(), QStringLiteral("SELECT MAX(T_DENEME) FROM A_KAYIT_KODU")).toInt();
        answer(code, password, again);
        QCOMPARE(m->ui.lastMessage().text, text);
        // Nothing was reset.
        QVERIFY(dialog->resetFor().isEmpty());
        // The count is unchanged: these checks refuse before the code is compared, so no try is
        // spent.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT MAX(T_DENEME) FROM A_KAYIT_KODU")).toInt(), tries);
    }

    // Five wrong tries spend a code; a direct call without the code changes nothing.
    void sixthTryAndDirectCall()
    {
        // A connection of its own drives the routines directly, without the dialog's checks.
        Database door(QStringLiteral("reset_door"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        const auto code = SignInRoutines::requestResetCode(door.handle(), Email, QStringLiteral("pc"), QStringLiteral("ip"));
        // The request is not refused for too many codes, although earlier tests have already asked
        // several for the same address.
        QVERIFY(!code.tooMany);
        const QString right = codeSent();
        const QString wrong = right == QLatin1String("100000") ? QStringLiteral("100001") : QStringLiteral("100000");
        // The same salt and cost travel with the key, so the server could store exactly what
        // derive used.
        const PasswordKey::Cost cost{1, 8192};
        const QString salt = PasswordKey::newSalt();
        const QString key = PasswordKey::derive(QStringLiteral("Saldırgan 123"), salt, cost);
        // A row that does not exist is answered as expired, even with the right code, just like a
        // spent one.
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row + 1000, Email, right, salt, cost, key),
                 SignInRoutines::ResetOutcome::CodeExpired);
        // Each of five wrong codes is counted against the real row.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row, Email, wrong, salt, cost, key),
                     SignInRoutines::ResetOutcome::WrongCode);
        // After the fifth wrong try the code is spent: the sixth try fails even with the right
        // code, and is answered as expired.
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row, Email, right, salt, cost, key),
                 SignInRoutines::ResetOutcome::CodeExpired);
        cleanup();
        m = std::make_unique<MainWindowHarness>(*t);
        // The key offered in this test never became the password.
        QVERIFY(!m->signIn(Email, QStringLiteral("Saldırgan 123")));
    }

    // Refused before the code is compared, so no try is spent: a used or expired code, one
    // asked for another address, a sign-up code offered for a reset, and a reset code
    // offered at sign-up (moved to a free address, so only its kind stands in the way).
    void refusedBeforeTheCode_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("atSignUp");
        // Each change touches only the code row the request made, bound as :S; an empty change
        // leaves it as it is.
        QTest::newRow("used") << "UPDATE A_KAYIT_KODU SET T_KULLANILDI = 1 WHERE T_SIRA = :S" << Email << false;
        // The expiry moved one second into the past.
        QTest::newRow("expired") << "UPDATE A_KAYIT_KODU SET T_SON = NOW() - INTERVAL 1 SECOND WHERE T_SIRA = :S" << Email
                                 << false;
        // The code is untouched but offered with a different address from the one it was asked
        // for.
        QTest::newRow("another address") << "" << "baska@ornek.com" << false;
        // Only the kind changes, to the value this row calls a sign-up code.
        QTest::newRow("a sign-up code") << "UPDATE A_KAYIT_KODU SET T_TUR = 0 WHERE T_SIRA = :S" << Email << false;
        // Offered at sign-up for a free address, so its kind is the one thing that differs from a
        // valid sign-up.
        QTest::newRow("a reset code at sign-up")
            << "UPDATE A_KAYIT_KODU SET T_MAIL = 'yeni@ornek.com' WHERE T_SIRA = :S" << "yeni@ornek.com" << true;
    }
    void refusedBeforeTheCode()
    {
        QFETCH(QString, change);
        QFETCH(QString, email);
        QFETCH(bool, atSignUp);
        Database door(QStringLiteral("refused_door"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        const auto code = SignInRoutines::requestResetCode(door.handle(), Email, QStringLiteral("pc"), QStringLiteral("ip"));
        const QString right = codeSent();
        QCOMPARE(right.size(), SignUpCode::Length);
        // Applied over the admin connection, after the code has been read from the gateway.
        if (!change.isEmpty())
            SqlQuery(t->adminHandle(), change).bind(QStringLiteral("S"), code.row).exec();
        // The reset user's stored verifier is read before and after, and must come out unchanged.
        const QString secretSql = QStringLiteral("SELECT K.T_DOGRULAMA FROM A_KIMLIK K JOIN A_KULLANICILAR U ON U.T_USERID = K.T_USERID"
                                                 " WHERE U.T_KULLANICIKODU = :M");
        const QString secret = sqlScalar(t->handle(), secretSql, QStringLiteral("M"), Email).toString();
        // It must be present, or the final comparison could pass without proving anything.
        QVERIFY(!secret.isEmpty());

        const PasswordKey::Cost cost{1, 8192};
        const QString salt = PasswordKey::newSalt();
        const QString key = PasswordKey::derive(QStringLiteral("Başka Şifre 44"), salt, cost);
        // At sign-up a complete new account is offered with the right row and code; it is still
        // refused as expired, and no user appears for the address.
        if (atSignUp) {
            SignUpStore::NewAccount a;
            a.codeRow = code.row;
            a.code = right;
            a.buildingName = QStringLiteral("Yeni Site");
            a.email = email;
            a.cost = cost;
            a.passwordKey = key;
            QCOMPARE(SignUpStore::registerAccount(door.handle(), a).outcome,
                     SignUpStore::Registered::Outcome::CodeExpired);
            QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_KULLANICILAR WHERE T_KULLANICIKODU = :M"),
                               QStringLiteral("M"), email)
                         .toInt(),
                     0);
        } else {
            // On the reset path the right code is offered for the given address.
            QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row, email, right, salt, cost, key),
                     SignInRoutines::ResetOutcome::CodeExpired);
        }
        // Zero tries on the row: the refusal came before the code was compared.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_DENEME FROM A_KAYIT_KODU WHERE T_SIRA = :S"),
                           QStringLiteral("S"), code.row)
                     .toInt(),
                 0);
        QCOMPARE(sqlScalar(t->handle(), secretSql, QStringLiteral("M"), Email).toString(), secret);
    }

    // The keyboard alone: Tab follows the eye and a button with the focus takes Enter; Enter
    // in the address asks for one code, then moves through the code and the new password and
    // resets at the end.
    void keyboardWalk()
    {
        dialog->show();
        // Waiting for activation makes the keys below go to the real focus widget.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        const auto focused = [] { return QApplication::focusWidget()->objectName(); };
        // The address field holds the focus when the dialog opens.
        QCOMPARE(focused(), QStringLiteral("E_SifirlaMail"));
        typeText(QApplication::focusWidget(), Email);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("BtnKodGonder"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return on the focused send button asks for exactly one code, and the focus moves on to
        // the code field.
        codeSent();
        QCOMPARE(gateway.requests().size(), 1);
        QCOMPARE(focused(), QStringLiteral("E_SifirlaKod"));
        QStringList tabbed;
        // Five Tabs walk the fields and buttons in order and wrap round to the address field.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << focused();
        }
        QCOMPARE(tabbed, (QStringList{QStringLiteral("E_YeniSifre1"), QStringLiteral("E_YeniSifre2"),
                                      QStringLiteral("BtnSifreyiDegistir"), QStringLiteral("BtnKapat"),
                                      QStringLiteral("E_SifirlaMail")}));

        // Return in the address field asks for a second code; the test then types the last one
        // sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QString code = codeSent();
        QCOMPARE(gateway.requests().size(), 2);
        QCOMPARE(focused(), QStringLiteral("E_SifirlaKod"));
        QTest::keyClicks(QApplication::focusWidget(), code);
        // Return in each field moves to the next one, and in the last field it resets the
        // password.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("E_YeniSifre1"));
        typeText(QApplication::focusWidget(), QStringLiteral("Klavye Şifresi 5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("E_YeniSifre2"));
        typeText(QApplication::focusWidget(), QStringLiteral("Klavye Şifresi 5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(m->ui.messages().isEmpty(), qPrintable(m->ui.lastMessage().text));
        QCOMPARE(dialog->resetFor(), Email);
        QCOMPARE(m->ui.lastNotice().title, QStringLiteral("Şifre Sıfırlama"));
        // The final Return did not ask for another code.
        QCOMPARE(gateway.requests().size(), 2);
    }
};

QTEST_MAIN(TestPasswordReset)
#include "tst_passwordreset.moc"
