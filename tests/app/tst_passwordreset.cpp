// "Şifremi Unuttum" against a real database, the outbox's sender and the gateway stand-in:
// the code goes to the registered phone only, the new password opens the account, the
// wrong code, the sixth try and the checks, and an unknown address answered alike.
#include "app/FrmAnaform.h"
#include "app/reset/FrmSifreSifirla.h"
#include "db/SignInRoutines.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/OutboxSender.h"
#include "support/SmsGatewayStandIn.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString Email = QStringLiteral("unutkan@ornek.com");
const QString Phone = QStringLiteral("(532)777-66-55");

} // namespace

class TestPasswordReset : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    SmsGatewayStandIn gateway;
    std::unique_ptr<OutboxSender> sender;
    std::unique_ptr<MainWindowHarness> m;
    std::unique_ptr<TFrmAnaform> w;
    std::unique_ptr<TFrmSifreSifirla> dialog;

    template <typename T>
    T *get(const char *name) const
    {
        return child<T>(dialog.get(), name);
    }
    void type(const char *name, const QString &text)
    {
        get<QLineEdit>(name)->clear();
        typeText(get<QLineEdit>(name), text);
    }
    void click(const char *name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void askCode(const QString &email)
    {
        type("E_SifirlaMail", email);
        click("BtnKodGonder");
    }
    void answer(const QString &code, const QString &password, const QString &again)
    {
        type("E_SifirlaKod", code);
        type("E_YeniSifre1", password);
        type("E_YeniSifre2", again);
        click("BtnSifreyiDegistir");
    }
    QString codeSent()
    {
        gateway.beforeReading = [this] { sender->drain(); };
        return gateway.lastSignUpCode();
    }

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        QString error;
        QVERIFY2(gateway.start(&error), qPrintable(error));
        relaxCodeLimits(*t);
        sender = std::make_unique<OutboxSender>(*t, gateway);
        MainWindowHarness::publishThisVersion(*t);
        Fixture f(t->handle());
        const int user = f.user(f.building(), Email, QStringLiteral("Eski Şifre 1"));
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_KULLANICILAR SET T_TELNO = :T WHERE T_USERID = :U"))
            .bind(QStringLiteral("T"), Phone)
            .bind(QStringLiteral("U"), user)
            .exec();
    }
    void cleanupTestCase()
    {
        sender.reset();
        t.reset();
    }
    void init()
    {
        gateway.clearRequests();
        m = std::make_unique<MainWindowHarness>(*t);
        w = m->start();
        dialog = std::make_unique<TFrmSifreSifirla>(m->ctx, QString(), [this] { return w->ConnectDB(); });
    }
    void cleanup()
    {
        dialog.reset();
        w.reset();
        m.reset();
    }

    void buttonIsOpen() { QVERIFY(child<QPushButton>(w.get(), "BtnSifremiUnuttum")->isEnabled()); }

    // The code to the registered phone, a wrong code refused, the right one sets the new
    // password: it signs in, the old one no longer does.
    void endToEnd()
    {
        askCode(Email);
        const QString code = codeSent();
        QCOMPARE(code.size(), 4);
        QCOMPARE(gateway.requests().size(), 1);
        QCOMPARE(gateway.requests()[0].element(QStringLiteral("numaralar")), Phone);
        QVERIFY(m->ui.messages().isEmpty());

        const QString wrong = code == QLatin1String("1000") ? QStringLiteral("1001") : QStringLiteral("1000");
        answer(wrong, QStringLiteral("Yeni Şifre 22"), QStringLiteral("Yeni Şifre 22"));
        QCOMPARE(m->ui.lastMessage().text, QStringLiteral("Hatalı SMS Kodu Girdiniz."));
        answer(code, QStringLiteral("Yeni Şifre 22"), QStringLiteral("Yeni Şifre 22"));
        QCOMPARE(dialog->resetFor(), Email);
        QCOMPARE(m->ui.lastNotice().title, QStringLiteral("Şifre Sıfırlama"));

        // The log keeps the code masked.
        QVERIFY(sqlScalar(t->handle(), QStringLiteral("SELECT T_MESAJ FROM SMS_LOG WHERE T_EKRAN = 'SifreSifirla' "
                                                      "ORDER BY T_SIRA DESC LIMIT 1"))
                    .toString()
                    .contains(QStringLiteral(": ****")));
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
        const QString known = get<QLabel>("LBilgi")->text();
        codeSent();
        gateway.clearRequests();
        askCode(QStringLiteral("kimse@ornek.com"));
        QCOMPARE(get<QLabel>("LBilgi")->text(), known);
        QVERIFY(codeSent().isEmpty());
        answer(QStringLiteral("1234"), QStringLiteral("Yeni Şifre 33"), QStringLiteral("Yeni Şifre 33"));
        QCOMPARE(m->ui.lastMessage().text, QStringLiteral("Hatalı SMS Kodu Girdiniz."));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("text");
        QTest::newRow("short code") << "12" << "Yeni Şifre 1" << "Yeni Şifre 1" << "Onay Kodunu eksik girdiniz.";
        QTest::newRow("short password") << "1234" << "kisa" << "kisa" << "Şifre en az 8 karakter olmalıdır. ";
        QTest::newRow("differ") << "1234" << "Yeni Şifre 1" << "Yeni Şifre 2" << "Şifreler Uyuşmuyor. ";
    }
    void checks()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, text);
        askCode(Email);
        const int tries = sqlScalar(t->handle(), QStringLiteral("SELECT MAX(T_DENEME) FROM A_KAYIT_KODU")).toInt();
        answer(code, password, again);
        QCOMPARE(m->ui.lastMessage().text, text);
        QVERIFY(dialog->resetFor().isEmpty());
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT MAX(T_DENEME) FROM A_KAYIT_KODU")).toInt(), tries);
    }

    // Five wrong tries spend a code; a direct call without the code changes nothing.
    void sixthTryAndDirectCall()
    {
        Database door(QStringLiteral("reset_door"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        const auto code = SignInRoutines::requestResetCode(door.handle(), Email, QStringLiteral("pc"), QStringLiteral("ip"));
        QVERIFY(!code.tooMany);
        const QString right = codeSent();
        const QString wrong = right == QLatin1String("1000") ? QStringLiteral("1001") : QStringLiteral("1000");
        const PasswordKey::Cost cost{1, 8192};
        const QString salt = PasswordKey::newSalt();
        const QString key = PasswordKey::derive(QStringLiteral("Saldırgan 123"), salt, cost);
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row + 1000, Email, right, salt, cost, key),
                 SignInRoutines::ResetOutcome::CodeExpired);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row, Email, wrong, salt, cost, key),
                     SignInRoutines::ResetOutcome::WrongCode);
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row, Email, right, salt, cost, key),
                 SignInRoutines::ResetOutcome::CodeExpired);
        cleanup();
        m = std::make_unique<MainWindowHarness>(*t);
        QVERIFY(!m->signIn(Email, QStringLiteral("Saldırgan 123")));
    }
};

QTEST_MAIN(TestPasswordReset)
#include "tst_passwordreset.moc"
