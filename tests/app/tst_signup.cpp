// Signing up a new building from the main window's sign-up panel, against a real database.
#include "app/FrmAnaform.h"
#include "db/Database.h"
#include "db/PasswordKey.h"
#include "ui/conventions/PhoneField.h"
#include "app/signup/SignUpCode.h"
#include "app/signup/SignUpPanel.h"
#include "app/signup/SignUpStore.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/Ports.h"
#include "support/RecordingUi.h"
#include "support/OutboxSender.h"
#include "support/SmsGatewayStandIn.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QStyle>
#include <QtTest>
#include <thread>

namespace {

// What a sign-up types; each test changes what it is about.
struct Form {
    // The defaults form one complete sign-up that passes every check; each test blanks or changes
    // only what it is about.
    QString name = QStringLiteral("Çınar Sitesi");
    QString address = QStringLiteral("Bağdat Cad. No: 5 Kadıköy");
    // A heating-combo index; -1 leaves nothing chosen (missingDetails uses that), and
    // registersAndSignsIn expects 2 to be stored as T_ISINMA_TURU.
    int heating = 2;
    QString m2 = QStringLiteral("1250");
    QString manager = QStringLiteral("Ayşe Öztürk");
    QString email = QStringLiteral("Ayse.IŞIK@Ornek.com");
    QString password = QStringLiteral("Gizli Şifre 1");
    QString password2 = QStringLiteral("Gizli Şifre 1");
    // Ten digits sent as real key presses into the phone field, which shows them as
    // "(532)111-22-33" and asks about "0(532)111-22-33".
    QString phoneKeys = QStringLiteral("5321112233");
    bool accept = true;
};

// One gateway request as the phone would see it: the "numaralar" element is the number and the
// "mesaj" element is the text.
struct SentSms {
    QString number;
    QString text;
};

// Converts the first value the query returns to an int, so it also serves MAX(T_ID) and
// single-column reads such as the outbox status.
int count(TestDatabase &t, const QString &sql)
{
    return sqlScalar(t.handle(), sql).toInt();
}

// The code in a message still waiting in the outbox for this number (read as the phone
// would, here through the privileged connection: no program account can read it).
QString codeInOutbox(const QSqlDatabase &admin, const QString &phone)
{
    static const QRegularExpression code(QStringLiteral(": (\\d{6})\r"));
    // Reads the newest outbox row for exactly this phone text through the connection passed in, so
    // the phone must be given in the same format the code was requested with.
    const QString text = sqlScalar(admin, QStringLiteral("SELECT T_MESAJ FROM SMS_GIDEN WHERE T_TEL = :T ORDER BY T_SIRA DESC LIMIT 1"),
                                   QStringLiteral("T"), phone)
                             .toString();
    const auto m = code.match(text);
    // Empty when there is no such row or its text no longer holds six digits after ": ", for
    // example once the code has been masked as "****".
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// Runs against one real database for the whole case: initTestCase builds the database, gateway and
// sender once, while init and cleanup build and drop a harness and main window around each test.
class TestSignUp : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Rebuilt for every test by init; tests change its online flag, database configuration and
    // recorded UI answers freely.
    std::unique_ptr<MainWindowHarness> h;
    // Started from the harness, so cleanup destroys it before the harness.
    std::unique_ptr<TFrmAnaform> w;
    // Points into w and is only valid while that window lives; it is looked up again after each
    // h->start().
    SignUpPanel *panel = nullptr;
    // Shared by every test; init clears its recorded requests and resets its replies so that each
    // test counts from zero.
    SmsGatewayStandIn gateway;
    // Carries waiting outbox rows to the gateway; messages only reach the gateway when drain() is
    // called, which sent() and init do.
    std::unique_ptr<OutboxSender> sender;

    // What reached the gateway, one message a request, once the sender has sent what waits.
    QList<SentSms> sent() const
    {
        // sender is null before initTestCase and after cleanupTestCase; draining first makes every
        // queued message visible before the requests are read.
        if (sender)
            sender->drain();
        QList<SentSms> out;
        // Requests accumulate until init clears them, so sent().size() counts every message since
        // the current test began.
        const auto requests = gateway.requests();
        for (const auto &r : requests)
            out.append({r.element(QStringLiteral("numaralar")), r.element(QStringLiteral("mesaj"))});
        return out;
    }

    // The code the server made, as the last message carried it to the phone.
    QString lastCode() const
    {
        // Uses the last gateway message, so after a resend it gives the newer code; it is empty
        // when nothing was sent.
        static const QRegularExpression code(QStringLiteral(": (\\d{6})\r"));
        const auto m = code.match(sent().isEmpty() ? QString() : sent().last().text);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // Finds a descendant of the main window by object name, so every look-up searches the current
    // window, including after a restart.
    template <typename T>
    T *get(const char *name) const
    {
        return child<T>(w.get(), name);
    }
    QLineEdit *field(const char *name) const { return get<QLineEdit>(name); }
    // Looked up with findChild directly; Qt returns nullptr when no combo has this name.
    QComboBox *heatingCombo() const { return w->findChild<QComboBox *>(QStringLiteral("ComboIsınma")); }
    // Tests stop this timer and call TimSmsOnayTimer themselves, one call per second, so the
    // countdown advances exactly as far as each test chooses.
    QTimer *countdown() const { return get<QTimer>("TimSmsOnay"); }
    QString countdownText() const { return get<QLabel>("LGeriSayim")->text(); }

    // Fills every input in form order, so missingDetails can blank any combination of them before
    // the panel's checks run.
    void fill(const Form &f)
    {
        typeText(field("E_ApartAdi"), f.name);
        typeText(field("E_ApartAdres"), f.address);
        // Set directly instead of through key presses; -1 clears the selection.
        heatingCombo()->setCurrentIndex(f.heating);
        typeText(field("E_ApartM2"), f.m2);
        typeText(field("E_YonAdi"), f.manager);
        typeText(field("E_YonMail"), f.email);
        typeText(field("E_YonSifre"), f.password);
        typeText(field("E_YonSifre2"), f.password2);
        // Moves the cursor to the start of the phone field so the digits fill it from the first
        // position.
        field("E_YonTel")->setCursorPosition(0);
        // Real key clicks, unlike typeText, so the phone field formats each digit as it is typed.
        QTest::keyClicks(field("E_YonTel"), f.phoneKeys);
        get<QCheckBox>("CheckOnay")->setChecked(f.accept);
    }

    // A form with an e-mail nobody has used yet.
    Form fresh()
    {
        // Static across the whole run, because every test shares one database and an address used
        // once stays registered.
        static int serial = 0;
        Form f;
        f.email = QStringLiteral("yeni%1@ornek.com").arg(++serial);
        return f;
    }

    // Fills the panel and asks for the code, answering the last question with Yes.
    void requestCode() { requestCode(fresh()); }
    // The Yes answer is queued before the click because the save button asks the "Son Aşama."
    // question before it sends any code.
    void requestCode(const Form &f)
    {
        fill(f);
        h->ui.answerYes();
        panel->BtnYeniKullaniciKaydetClick();
    }

    void typeCode(const QString &code)
    {
        // Cleared first so that typing a code a second time in the same test replaces the old
        // digits instead of appending to them.
        field("E_SmsOnayGir")->clear();
        typeText(field("E_SmsOnayGir"), code);
    }

    // Counts every building row, so tests compare before and after values rather than absolute
    // counts.
    int buildings() { return count(*t, QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")); }

private Q_SLOTS:
    // Runs once before every test: the database, the gateway, the operator settings, the sender
    // and one registered account are all shared by later tests.
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        QString error;
        // The gateway must be listening before the sender is built on it; the error text explains
        // a failed start.
        QVERIFY2(gateway.start(&error), qPrintable(error));
        MainWindowHarness::publishThisVersion(*t);
        // The operator's settings: the web address in the code's message, and limits per number
        // and source that the many sign-ups of these tests stay under (limitsPerNumberAndSource
        // tries them).
        SqlQuery(t->adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = CASE T_AD WHEN 'SMS_WEB' THEN "
                                                  "'http://pelkoran.local' ELSE '1000' END "
                                                  "WHERE T_AD IN ('SMS_WEB', 'KOD_TEL_SINIRI', 'KOD_KAYNAK_SINIRI')"))
            .exec();
        // Built after the settings update, on the same database and the gateway started above.
        sender = std::make_unique<OutboxSender>(*t, gateway);
        Fixture f(t->handle());
        f.user(f.building(), QStringLiteral("kayitli@ornek.com"), QStringLiteral("sifre"));
    }
    // The sender goes before the database it was built on.
    void cleanupTestCase()
    {
        sender.reset();
        t.reset();
    }

    void init()
    {
        // What an earlier test left in the outbox goes out before this one looks.
        sender->drain();
        // Tests compare sent() against exact counts, so requests from the drain above are dropped.
        gateway.clearRequests();
        // Undoes setReply from gatewayRefusalIsNotLogged, so later tests get the gateway's default
        // reply again.
        gateway.resetReplies();
        // The vendor e-mail and web address are set before start() because the panel shows them
        // when the window is built (LSozlesme8 is checked in panelOpensAtItsPlace).
        h = std::make_unique<MainWindowHarness>(*t);
        h->ctx.config.vendor.email = QStringLiteral("destek@pelkoran.local");
        h->ctx.config.vendor.web = QStringLiteral("http://pelkoran.local");
        w = h->start();
        // Every test starts with the sign-up panel already open through the sign-in panel's
        // button, which needs the harness to be online.
        panel = w->findChild<SignUpPanel *>(QStringLiteral("PYeniKullanici"));
        QVERIFY(panel);
        w->signInPanel().BtnYeniKullaniciClick();
        QVERIFY(panel->isVisible());
        QVERIFY(!get<QWidget>("Plogin")->isVisible());
    }
    void cleanup()
    {
        // The window goes before the harness it was started from.
        w.reset();
        h.reset();
    }

    // The panel's position and size are fixed in pixels; QTRY waits until the layout has settled.
    void panelOpensAtItsPlace()
    {
        QTRY_COMPARE(panel->geometry(), QRect(35, 34, 900, 443));
        // The status bar stays at the bottom, narrow, with the sign-in group gone.
        auto *status = get<QWidget>("PanelVersiyon");
        // The bottom edge sits on the last pixel row of the central widget, so the status bar is
        // flush with the bottom.
        QTRY_COMPARE(status->geometry().bottom(), w->centralWidget()->height() - 1);
        QVERIFY(status->height() < 60);
        QVERIFY(!get<QWidget>("G_SmsOnay")->isVisible());
        QVERIFY(get<QWidget>("BtnYeniKullaniciKaydet")->isVisible());
        QVERIFY(get<QWidget>("BtnGeri")->isVisible());
        // The phone field starts as the empty mask, not as an empty string.
        QCOMPARE(phoneFieldText(field("E_YonTel")), PhoneText::empty());
        // No heating type is chosen until the user picks one.
        QCOMPARE(heatingCombo()->currentIndex(), -1);
        // The two vendor lines name the configured address.
        QVERIFY(get<QLabel>("LSozlesme8")->text().contains(QStringLiteral("destek@pelkoran.local")));

        // Capitals in the e-mail arrive lower-cased by the invariant rule.
        typeText(field("E_YonMail"), QStringLiteral("YENI.IŞIK@ORNEK.COM"));
        QCOMPARE(field("E_YonMail")->text(), QStringLiteral("yeni.işik@ornek.com"));

        // Going back hides the panel and shows the sign-in group again.
        get<QPushButton>("BtnGeri")->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(get<QWidget>("Plogin")->isVisible());
        // Back, the sign-in group fills everything above the status bar.
        QTRY_COMPARE(get<QWidget>("Plogin")->geometry().bottom() + 1, status->y());
        // The sign-in group starts at the top, so it fills the whole space above the status bar.
        QCOMPARE(get<QWidget>("Plogin")->y(), 0);
    }

    // Closes the panel init opened, then reopens it with the harness offline; the button only
    // shows a message and the sign-in group stays.
    void offlineKeepsTheSignInGroup()
    {
        get<QPushButton>("BtnGeri")->click();
        h->online = false;
        w->signInPanel().BtnYeniKullaniciClick();
        QCOMPARE(h->ui.lastMessage().text,
                 QStringLiteral("Programı Kullanabilmeniz için Bilgisayarınızın İnternete Bağlı olması Gerekmektedir."));
        QVERIFY(!panel->isVisible());
        QVERIFY(get<QWidget>("Plogin")->isVisible());
    }

    // One link toggles both password fields together, and its caption names the next action.
    void passwordLinkShowsAndHidesBoth()
    {
        auto *link = get<QLabel>("LSifre");
        QCOMPARE(link->text(), QStringLiteral("Şifreyi Göster"));
        panel->LSifreClick();
        QCOMPARE(link->text(), QStringLiteral("Şifreyi Gizle"));
        QCOMPARE(field("E_YonSifre")->echoMode(), QLineEdit::Normal);
        QCOMPARE(field("E_YonSifre2")->echoMode(), QLineEdit::Normal);
        panel->LSifreClick();
        QCOMPARE(link->text(), QStringLiteral("Şifreyi Göster"));
        QCOMPARE(field("E_YonSifre")->echoMode(), QLineEdit::Password);
        QCOMPARE(field("E_YonSifre2")->echoMode(), QLineEdit::Password);
        // Each hidden character is drawn as "*", as on the profile.
        for (const char *name : {"E_YonSifre", "E_YonSifre2"}) {
            QLineEdit *e = field(name);
            // Checks the character the style draws for the hidden text, not the field's text
            // itself.
            QCOMPARE(QChar(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e)), QLatin1Char('*'));
        }
    }

    // Each row names the inputs to spoil, joined by "+", the exact message text including its
    // trailing space, and the object name that should end up with focus.
    void missingDetails_data()
    {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("name") << "name" << "Site-Pelkoranın Adını Giriniz " << "E_ApartAdi";
        QTest::newRow("address") << "address" << "Site-Pelkoranın Adresini Giriniz " << "E_ApartAdres";
        QTest::newRow("heating") << "heating" << "Site-Pelkoranın Isınma Türünü Seçiniz. " << "ComboIsınma";
        QTest::newRow("area") << "m2" << "Site-Pelkoranın Toplam M2 Alanını Giriniz. " << "E_ApartM2";
        QTest::newRow("manager") << "manager" << "Yöneticinin Adını Giriniz. " << "E_YonAdi";
        QTest::newRow("e-mail") << "email" << "Yöneticinin E-Mail adresini Giriniz. " << "E_YonMail";
        QTest::newRow("password") << "password" << "Yöneticinin Sisteme Giriş Şifresini Giriniz. " << "E_YonSifre";
        QTest::newRow("repeat") << "password2" << "Yöneticinin Sisteme Giriş Şifresinin Tekrarını Giriniz. " << "E_YonSifre2";
        // The repeat differs only in case, so the match between the two passwords is
        // case-sensitive.
        QTest::newRow("passwords differ") << "mismatch" << "Yöneticinin Şifreleri Uyuşmuyor. " << "E_YonSifre";
        // "Kısa şf" is seven characters, one below the minimum the message states.
        QTest::newRow("password shorter than eight") << "short" << "Yöneticinin Şifresi en az 8 karakter olmalıdır. "
                                                     << "E_YonSifre";
        // An untouched field and a partly typed one (six of ten digits) give the same message.
        QTest::newRow("phone untouched") << "phone" << "Yöneticinin Telefon Numarasını Giriniz. " << "E_YonTel";
        QTest::newRow("phone partial") << "partial phone" << "Yöneticinin Telefon Numarasını Giriniz. " << "E_YonTel";
        QTest::newRow("terms") << "terms" << "Hizmet Sözleşmesini kabul ediniz. " << "CheckOnay";
        // Two blanks: the first check in order speaks.
        QTest::newRow("address and terms") << "address+terms" << "Site-Pelkoranın Adresini Giriniz " << "E_ApartAdres";
    }

    // Spoils the chosen inputs, then presses save without queueing an answer; only the first
    // failing check should speak and nothing should be asked or sent.
    void missingDetails()
    {
        QFETCH(QString, blank);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        Form f = fresh();
        // "address+terms" gives two keys, and each one is applied to the same form.
        const QStringList blanks = blank.split(QLatin1Char('+'));
        for (const QString &b : blanks) {
            if (b == QLatin1String("name")) f.name.clear();
            if (b == QLatin1String("address")) f.address.clear();
            if (b == QLatin1String("heating")) f.heating = -1;
            if (b == QLatin1String("m2")) f.m2.clear();
            if (b == QLatin1String("manager")) f.manager.clear();
            if (b == QLatin1String("email")) f.email.clear();
            if (b == QLatin1String("password")) f.password.clear();
            if (b == QLatin1String("password2")) f.password2.clear();
            if (b == QLatin1String("mismatch")) f.password2 = QStringLiteral("gizli şifre 1");
            // Both fields get the same seven-character text, so only the length check can fail.
            if (b == QLatin1String("short")) f.password = f.password2 = QStringLiteral("Kısa şf");
            if (b == QLatin1String("phone")) f.phoneKeys.clear();
            // Six of the ten digits, so the mask is still partly empty.
            if (b == QLatin1String("partial phone")) f.phoneKeys = QStringLiteral("532111");
            if (b == QLatin1String("terms")) f.accept = false;
        }
        // QApplication::focusWidget() is null while the window is inactive, so the window must be
        // active before the focus can be compared.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        fill(f);
        panel->BtnYeniKullaniciKaydetClick();
        // Exactly one message: a failed check stops every later check.
        QCOMPARE(h->ui.messages().size(), 1);
        QCOMPARE(h->ui.lastMessage().caption, QStringLiteral("Eksik Bilgi"));
        QCOMPARE(h->ui.lastMessage().text, text);
        // QTRY because the focus may move after the click returns; no focus compares as an empty
        // name.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        // Validation fails before the confirmation question, the SMS and the countdown.
        QVERIFY(h->ui.questions().isEmpty());
        QVERIFY(sent().isEmpty());
        QVERIFY(!countdown()->isActive());
    }

    // The whole road: the code texted to the phone as typed, the building, its manager and
    // its items made, and the new account signs in.
    void registersAndSignsIn()
    {
        // SMS_LOG is shared by all tests, so the test counts new rows from here.
        const int logsBefore = count(*t, QStringLiteral("SELECT COUNT(*) FROM SMS_LOG"));
        requestCode(Form{});
        QCOMPARE(h->ui.questions().size(), 1);
        QCOMPARE(h->ui.questions().first().caption, QStringLiteral("Son Aşama."));
        // The question shows the number with a leading 0, while the gateway gets it without one.
        QCOMPARE(h->ui.questions().first().text,
                 QStringLiteral("0(532)111-22-33 Telefon numarasına SMS onay kodu gönderilecektir.Devam Etmek İstiyor musunuz? "));
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().number, QStringLiteral("(532)111-22-33"));
        const QString code = lastCode();
        // Any code inside the SignUpCode range is accepted because the server chooses it.
        QVERIFY(code.toInt() >= SignUpCode::Lowest && code.toInt() <= SignUpCode::Highest);
        // The code sits between ": " and "\r", which is the layout that lastCode and codeInOutbox
        // parse.
        QCOMPARE(sent().first().text, QStringLiteral("Site-Pelkoran programına üyelik için tek seferlik onay kodunuz : %1"
                                                   "\r http://pelkoran.local \r İşlerinizi Kolaylaştırın.").arg(code));
        QVERIFY(h->ui.messages().isEmpty());

        // Code pending: inputs locked, the way back closed, the count-down running.
        for (const char *group : {"G_PelkoranBilgi", "G_YoneticiBilgi", "G_HizmetSozlesmesi"})
            QVERIFY2(!get<QWidget>(group)->isEnabled(), group);
        // While the code is pending only the code group is visible, and every route back or to
        // another save is hidden.
        QVERIFY(get<QWidget>("G_SmsOnay")->isVisible());
        QVERIFY(!get<QWidget>("BtnGeri")->isVisible());
        QVERIFY(!get<QWidget>("BtnYeniKullaniciKaydet")->isVisible());
        QVERIFY(!get<QWidget>("LTekrarSmsGonder")->isVisible());
        QVERIFY(countdown()->isActive());
        // The countdown starts at 180 seconds; after the real timer is stopped, two manual ticks
        // give 180 - 2 = 178 on the label.
        QCOMPARE(countdown()->interval(), 1000);
        countdown()->stop();
        panel->TimSmsOnayTimer();
        panel->TimSmsOnayTimer();
        QCOMPARE(countdownText(), QStringLiteral("178"));

        SqlQuery log(t->handle(), QStringLiteral("SELECT * FROM SMS_LOG ORDER BY T_SIRA DESC LIMIT 1"));
        log.exec();
        QVERIFY(log.next());
        QCOMPARE(count(*t, QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")), logsBefore + 1);
        // Logged under module 1 with no building yet (T_ORTAKID null) and the screen name
        // "YeniKayıt".
        QCOMPARE(log.toInt(QStringLiteral("T_MODUL")), 1);
        QVERIFY(log.value(QStringLiteral("T_ORTAKID")).isNull());
        QCOMPARE(log.text(QStringLiteral("T_EKRAN")), QStringLiteral("YeniKayıt"));
        // The log keeps the message without the code; the server keeps only the code's digest.
        QCOMPARE(log.text(QStringLiteral("T_MESAJ")), QString(sent().first().text).replace(code, QStringLiteral("****")));
        // The newest code row holds the salted digest of the code texted, and the code nowhere.
        QCOMPARE(sqlScalar(t->handle(),
                           QStringLiteral("SELECT CONCAT(T_KOD_OZET = SHA2(CONCAT(T_TUZ, :KOD), 256), '|',"
                                          " :KOD IN (T_MAIL, T_TEL, T_KOD_OZET, T_TUZ))"
                                          " FROM A_KAYIT_KODU ORDER BY T_SIRA DESC LIMIT 1"),
                           QStringLiteral("KOD"), code)
                     .toString(),
                 QStringLiteral("1|0"));
        // The log keeps the number exactly as the gateway received it.
        QCOMPARE(log.text(QStringLiteral("T_TEL")), QStringLiteral("(532)111-22-33"));
        // The result column stores the gateway's reply verbatim; the default reply starts with
        // '1', unlike the refusal "2 Kredi yetersiz" used later.
        QCOMPARE(log.text(QStringLiteral("T_SONUC")), gateway.requests().first().reply);
        QVERIFY(gateway.requests().first().reply.startsWith(QLatin1Char('1')));
        // No user exists yet when the code is sent, so the creator is 0.
        QCOMPARE(log.toInt(QStringLiteral("T_CREATEUSER")), 0);
        QCOMPARE(log.text(QStringLiteral("T_PC")), h->session.girisBilgileri.PC_NAME);

        // The new building is found as the first id above this one, which holds even when ids do
        // not rise by one.
        const int highestBuilding = count(*t, QStringLiteral("SELECT MAX(T_ID) FROM A_PELKORAN_TANIM"));
        typeCode(code);
        panel->BtnUyeligiTamamlaClick();
        // A successful completion shows no message; any text recorded here is printed as the
        // failure.
        QVERIFY2(h->ui.messages().isEmpty(), qPrintable(h->ui.lastMessage().text));

        // The next id the table's counter gave: on a cluster each node counts in its own steps.
        SqlQuery b(t->handle(), QStringLiteral("SELECT * FROM A_PELKORAN_TANIM WHERE T_ID > :ID ORDER BY T_ID LIMIT 1"));
        b.bind(QStringLiteral("ID"), highestBuilding).exec();
        QVERIFY(b.next());
        const int apartId = b.toInt(QStringLiteral("T_ID"));
        QCOMPARE(b.text(QStringLiteral("T_PELKORAN_ADI")), QStringLiteral("Çınar Sitesi"));
        QCOMPARE(b.text(QStringLiteral("T_ADRES")), QStringLiteral("Bağdat Cad. No: 5 Kadıköy"));
        QCOMPARE(b.toInt(QStringLiteral("T_ISINMA_TURU")), 2);
        QCOMPARE(b.toInt(QStringLiteral("T_M2")), 1250);
        // The template building gives these starting values; due day 10 reappears in the session
        // after sign-in.
        QCOMPARE(b.toInt(QStringLiteral("T_HAREKETID")), 1);
        QCOMPARE(b.toInt(QStringLiteral("T_AIDAT_HARID")), 1);
        QCOMPARE(b.toInt(QStringLiteral("T_SONODEME_GUN")), 10);
        // Every doorman, gas and interest setting starts at zero, and the doorman salary starts as
        // an empty Money.
        for (const char *zero : {"T_YON_DOGALGAZ", "T_KAPICI_DOGALGAZ", "T_KAPICI_VARMI", "T_KAPICI_SAYISI", "T_FAIZ",
                                 "T_FAIZORAN"})
            QVERIFY2(b.toInt(QLatin1String(zero)) == 0, zero);
        QCOMPARE(b.money(QStringLiteral("T_KAPICI_MAAS")), Money());
        // The first announcement greets the manager by the name typed in the form.
        QVERIFY(b.text(QStringLiteral("T_DUYURU")).startsWith(QStringLiteral("Pelkoran Programına Hoşgeldin Ayşe Öztürk Blok")));

        // Exactly one user belongs to the new building; the check at the end of this block rules
        // out a second one.
        SqlQuery u(t->handle(), QStringLiteral("SELECT * FROM A_KULLANICILAR WHERE T_APART_ID = :ID"));
        u.bind(QStringLiteral("ID"), apartId).exec();
        QVERIFY(u.next());
        const int userId = u.toInt(QStringLiteral("T_USERID"));
        // The lower-cased e-mail is both the sign-in name and the mail address.
        QCOMPARE(u.text(QStringLiteral("T_KULLANICIKODU")), QStringLiteral("ayse.işik@ornek.com"));
        QCOMPARE(u.text(QStringLiteral("T_MAILADRES")), QStringLiteral("ayse.işik@ornek.com"));
        QCOMPARE(u.text(QStringLiteral("T_KULLANICIADI")), QStringLiteral("Ayşe Öztürk"));
        // No digest of the password: the server keeps the digest of its Argon2id key.
        QVERIFY(u.value(QStringLiteral("T_SIFRE")).isNull());
        // The key's salt and its two cost numbers are read back so the test can derive the same
        // key as the client.
        SqlQuery k(t->handle(), QStringLiteral("SELECT T_TUZ, T_OPS, T_MEM, T_DOGRULAMA FROM A_KIMLIK WHERE T_USERID = :U"));
        k.bind(QStringLiteral("U"), u.toInt(QStringLiteral("T_USERID"))).exec();
        QVERIFY(k.next());
        // The key is derived here from the typed password with the stored salt and cost; the
        // server's record must equal SHA2-256 of it, computed by the server itself.
        const QString key = PasswordKey::derive(QStringLiteral("Gizli Şifre 1"), k.text(QStringLiteral("T_TUZ")),
                                                {k.toInt(QStringLiteral("T_OPS")), k.toInt(QStringLiteral("T_MEM"))});
        QCOMPARE(k.text(QStringLiteral("T_DOGRULAMA")),
                 sqlScalar(t->handle(), QStringLiteral("SELECT SHA2(:K, 256)"), QStringLiteral("K"), key).toString());
        QCOMPARE(u.text(QStringLiteral("T_TELNO")), QStringLiteral("(532)111-22-33"));
        QCOMPARE(u.toInt(QStringLiteral("T_AKTIF")), 1);
        // A second row would mean two users for one building.
        QVERIFY(!u.next());

        // Exactly the template's items, under the new building and made by the new user.
        const QString items = QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', T_TUR, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF)"
            " ORDER BY T_TUR, T_KOD SEPARATOR ';') FROM A_GENELKOD WHERE T_APARTID = :ID");
        // Rows are concatenated in T_TUR, T_KOD order, so equal strings mean the same set of items
        // with the same values.
        const QString copied = sqlScalar(t->handle(), items, QStringLiteral("ID"), apartId).toString();
        // Guards against an empty template, which would make the comparison below pass trivially.
        QVERIFY(!copied.isEmpty());
        QCOMPARE(copied, sqlScalar(t->handle(), items, QStringLiteral("ID"), SignUpStore::TemplateBuilding).toString());
        // Every copied row must carry the new user as its creator: their number equals the row
        // count under T_APARTID -7, which simultaneousSignUps also expects each new building to
        // get.
        QCOMPARE(count(*t, QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = %1 AND T_CREATEUSER = %2")
                               .arg(apartId)
                               .arg(userId)),
                 count(*t, QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = -7")));

        const RecordingUi::Notice notice = h->ui.lastNotice();
        // The title keeps its trailing space, and the lines are padded with empty first and last
        // entries.
        QCOMPARE(notice.title, QStringLiteral("Yeni Kayıt Başarılı "));
        QCOMPARE(notice.lines, (QStringList{QString(), QStringLiteral("Hoşgeldin Ayşe Öztürk"),
                                            QStringLiteral("Kullanıcı Adınız:ayse.işik@ornek.com"), QString()}));

        // Back at the sign-in with the new e-mail, the panel emptied and the count-down over.
        QVERIFY(!panel->isVisible());
        QVERIFY(get<QWidget>("Plogin")->isVisible());
        // The sign-in name is filled with the address in the lower-cased form that was stored.
        QCOMPARE(field("EKullaniciKodu")->text(), QStringLiteral("ayse.işik@ornek.com"));
        QVERIFY(field("E_ApartAdi")->text().isEmpty());
        QCOMPARE(phoneFieldText(field("E_YonTel")), PhoneText::empty());
        QVERIFY(!get<QCheckBox>("CheckOnay")->isChecked());
        QVERIFY(!countdown()->isActive());

        // The code opened one account: typed again it is refused.
        const int after = buildings();
        typeCode(code);
        panel->BtnUyeligiTamamlaClick();
        // A spent code gets the same message as a wrong one, and no building is added.
        QCOMPARE(h->ui.lastMessage().text, QStringLiteral("Hatalı SMS Kodu Girdiniz."));
        QCOMPARE(buildings(), after);
        // Clears the recorded UI so that the sign-in check below reports only its own messages.
        h->ui.clear();

        typeText(field("ESifre"), QStringLiteral("Gizli Şifre 1"));
        w->signInPanel().BtnDevamClick();
        // Signing in with the typed password proves the stored key record matches the one the
        // client derives.
        QVERIFY2(h->session.signedIn(), qPrintable(h->ui.lastMessage().text));
        QCOMPARE(h->session.girisBilgileri.USERID, userId);
        QCOMPARE(h->session.pelkoranBilgi.APART_ID, apartId);
        QCOMPARE(h->session.pelkoranBilgi.APART_SONODEME_GUN, 10);

        // Opened again, the panel is usable for the next sign-up.
        w.reset();
        // Same harness, new window; panel is looked up again because the old pointer died with the
        // old window.
        w = h->start();
        panel = w->findChild<SignUpPanel *>(QStringLiteral("PYeniKullanici"));
        w->signInPanel().BtnYeniKullaniciClick();
        // The inputs locked while the code was pending are unlocked again in the new window.
        QVERIFY(get<QWidget>("G_PelkoranBilgi")->isEnabled());
    }

    void codeRefusals_data()
    {
        // "typed" holds a placeholder that is replaced once the code is known: CODE is the code,
        // CODE- its first three digits, WRONG a different in-range number.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("three digits") << "CODE-" << 1 << "Eksik Bilgi" << "Onay Kodunu eksik girdiniz.";
        QTest::newRow("wrong code") << "WRONG" << 1 << "Eksik Bilgi" << "Hatalı SMS Kodu Girdiniz.";
        // At 180 ticks no time is left, so even the right code is refused.
        QTest::newRow("right code, time over") << "CODE" << 180 << "Süre Doldu"
                                               << "Tek kullanımlık kodun süresi dolduğundan işleme devam edemezsiniz. "
                                                  "Tekrardan mesaj atmayı deneyin.";
        // An empty caption means success is expected: after 179 ticks one second remains and the
        // code is still accepted.
        QTest::newRow("right code at the last second") << "CODE" << 179 << "" << "";
    }

    void codeRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(int, ticks);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        requestCode();
        // Manual ticks stand in for seconds, so the expiry boundary is reached without waiting.
        countdown()->stop();
        for (int i = 0; i < ticks; ++i)
            panel->TimSmsOnayTimer();
        // The label shows the seconds left, for example "1" after 179 ticks.
        QCOMPARE(countdownText(), QString::number(180 - ticks));
        // The resend link appears only once the time has run out.
        QCOMPARE(get<QWidget>("LTekrarSmsGonder")->isVisible(), ticks == 180);
        const QString code = lastCode();
        // WRONG adds one to the code and wraps Highest to Lowest, so it stays in range and never
        // equals the code; for example 123456 becomes 123457.
        if (typed == QLatin1String("CODE"))
            typed = code;
        else if (typed == QLatin1String("CODE-"))
            typed = code.left(3);
        else if (typed == QLatin1String("WRONG"))
            typed = QString::number(code.toInt() == SignUpCode::Highest ? SignUpCode::Lowest : code.toInt() + 1);
        const int before = buildings();
        typeCode(typed);
        panel->BtnUyeligiTamamlaClick();
        // Success adds exactly one building and shows no message.
        if (caption.isEmpty()) {
            QVERIFY2(h->ui.messages().isEmpty(), qPrintable(h->ui.lastMessage().text));
            QCOMPARE(buildings(), before + 1);
            return;
        }
        // A refusal shows exactly one message, adds no building and leaves the panel waiting for
        // the code.
        QCOMPARE(h->ui.messages().size(), 1);
        QCOMPARE(h->ui.lastMessage().caption, caption);
        QCOMPARE(h->ui.lastMessage().text, text);
        QCOMPARE(buildings(), before);
        QVERIFY(panel->isVisible());
        QVERIFY(get<QWidget>("G_SmsOnay")->isVisible());
    }

    // The resend link texts a new code, which replaces the old one and restarts the time.
    void resentCodeReplacesTheOld()
    {
        // Lets the first code expire with 180 manual ticks; the timer stops itself at zero.
        requestCode();
        const QString first = lastCode();
        countdown()->stop();
        for (int i = 0; i < 180; ++i)
            panel->TimSmsOnayTimer();
        QVERIFY(!countdown()->isActive());
        // Resending sends a second message and logs it under the screen name "YeniKayıtTekrar".
        panel->LTekrarSmsGonderClick();
        QCOMPARE(sent().size(), 2);
        const QString second = lastCode();
        QCOMPARE(second.size(), SignUpCode::Length);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_EKRAN FROM SMS_LOG ORDER BY T_SIRA DESC LIMIT 1")).toString(),
                 QStringLiteral("YeniKayıtTekrar"));
        // The countdown restarts at 180 seconds, and its label stays empty until the first tick.
        QVERIFY(countdown()->isActive());
        QCOMPARE(countdownText(), QString());
        QCOMPARE(panel->secondsLeft(), 180);
        countdown()->stop();
        panel->TimSmsOnayTimer();

        // Two codes can be equal by chance; the old one is checked only when it differs.
        if (first != second) {
            typeCode(first);
            panel->BtnUyeligiTamamlaClick();
            QCOMPARE(h->ui.lastMessage().text, QStringLiteral("Hatalı SMS Kodu Girdiniz."));
            h->ui.clear();
        }
        // Only the newest code completes the sign-up, and it adds one building.
        const int before = buildings();
        typeCode(second);
        panel->BtnUyeligiTamamlaClick();
        QVERIFY2(h->ui.messages().isEmpty(), qPrintable(h->ui.lastMessage().text));
        QCOMPARE(buildings(), before + 1);
    }

    void registeredEmailRefusedBeforeAnySms()
    {
        Form f;
        f.email = QStringLiteral("KAYITLI@ornek.com");
        fill(f);
        // The duplicate address is refused before the confirmation question, so no code is sent.
        panel->BtnYeniKullaniciKaydetClick();
        QCOMPARE(h->ui.messages().size(), 1);
        QCOMPARE(h->ui.lastMessage().caption, QStringLiteral("Mükerrer Kayıt"));
        QCOMPARE(h->ui.lastMessage().text,
                 QStringLiteral("Bu Email Adresi ile daha önceden kayıt yapılmış. Lütfen Şifre Sıfırlamayı deneyin. "));
        QVERIFY(h->ui.questions().isEmpty());
        QVERIFY(sent().isEmpty());
        QVERIFY(!countdown()->isActive());
    }

    void noAnswerNoSms()
    {
        fill(fresh());
        // Answering No stops after the question: nothing is sent and the code group stays hidden.
        h->ui.answerNo();
        panel->BtnYeniKullaniciKaydetClick();
        QCOMPARE(h->ui.questions().size(), 1);
        QVERIFY(sent().isEmpty());
        QVERIFY(!get<QWidget>("G_SmsOnay")->isVisible());
    }

    // The code leaves through the sender: a refusal by the gateway is recorded in the outbox
    // and not logged; the panel waits for the code all the same (the resend link is the way on).
    void gatewayRefusalIsNotLogged()
    {
        const int logsBefore = count(*t, QStringLiteral("SELECT COUNT(*) FROM SMS_LOG"));
        // The reply starts with 2, not 1, which the sender treats as a refusal.
        gateway.setReply(QStringLiteral("2 Kredi yetersiz"));
        requestCode();
        // The request still reached the gateway, yet the user sees no message and the countdown
        // runs.
        QCOMPARE(sent().size(), 1);
        QVERIFY(h->ui.messages().isEmpty());
        QVERIFY(countdown()->isActive());
        QCOMPARE(count(*t, QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")), logsBefore);
        // count reads the newest outbox status as an int; after the refusal it must be 4.
        QCOMPARE(count(*t, QStringLiteral("SELECT T_DURUM FROM SMS_GIDEN ORDER BY T_SIRA DESC LIMIT 1")), 4);
        // Once final, the outbox keeps the message with the code masked, as the log would.
        QVERIFY(sqlScalar(t->handle(), QStringLiteral("SELECT T_MESAJ FROM SMS_GIDEN ORDER BY T_SIRA DESC LIMIT 1"))
                    .toString()
                    .contains(QStringLiteral(": ****")));
    }

    // The per-number and per-source limits hold on the server, whatever the address.
    void limitsPerNumberAndSource_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("samePhone");
        // Per number reuses one phone in two formats; per source uses three different phones from
        // the same source.
        QTest::newRow("per number") << "KOD_TEL_SINIRI" << true;
        QTest::newRow("per source") << "KOD_KAYNAK_SINIRI" << false;
    }
    void limitsPerNumberAndSource()
    {
        QFETCH(QString, setting);
        QFETCH(bool, samePhone);
        // A separate connection opened with the program's settings, so the limit is checked with
        // the same rights as the panel.
        Database door(QStringLiteral("signup_limits"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        // Writes only the setting under test, through the admin connection.
        auto set = [&](const QString &value) {
            SqlQuery(t->adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = :V WHERE T_AD = :A"))
                .bind(QStringLiteral("V"), value)
                .bind(QStringLiteral("A"), setting)
                .exec();
        };
        // Counted within the hour from now: what the tests asked before is in it too.
        const int already = samePhone ? count(*t, QStringLiteral("SELECT COUNT(*) FROM A_KAYIT_KODU WHERE T_TEL_RAKAM = '5449998877'"))
                                      : count(*t, QStringLiteral("SELECT COUNT(*) FROM A_KAYIT_KODU"));
        set(QString::number(already + 2));
        // Set to the current count plus 2 (for example 7 rows gives 9), so two requests pass and
        // the third is refused; serial keeps each e-mail new so no per-address limit takes part.
        static int serial = 0;
        QList<SignUpStore::Code::Status> got;
        for (int i = 0; i < 3; ++i) {
            // In the per-number row the middle request writes the number as "+90 544 999 88 77",
            // and it must still count towards the same number.
            const QString phone = samePhone ? (i == 1 ? QStringLiteral("+90 544 999 88 77") : QStringLiteral("(544)999-88-77"))
                                            : QStringLiteral("(544)000-00-%1").arg(10 + i);
            got << SignUpStore::requestCode(door.handle(), QStringLiteral("sinir%1@ornek.com").arg(++serial), phone, false,
                                            QStringLiteral("pc"), QStringLiteral("10.0.0.1"))
                       .status;
        }
        set(QStringLiteral("1000"));
        // The limit was restored to 1000 just before this compare, so a failed compare still
        // leaves later tests under a high limit.
        QCOMPARE(got, (QList<SignUpStore::Code::Status>{SignUpStore::Code::Status::Issued, SignUpStore::Code::Status::Issued,
                                                         SignUpStore::Code::Status::TooMany}));
    }

    void unreachableDatabaseSendsNoCode()
    {
        // Port 1 on localhost, with the socket cleared so the connection goes over TCP; no
        // database can answer there.
        h->ctx.config.db.port = 1;
        h->ctx.config.db.host = QStringLiteral("127.0.0.1");
        h->ctx.config.db.socket.clear();
        // The failed connection must show the internet message, and no code may reach the outbox.
        requestCode();
        QCOMPARE(h->ui.lastMessage().text, QStringLiteral("İnternetinizi Kontrol Ediniz. "));
        QVERIFY(sent().isEmpty());
    }

    // The server makes the codes and checks them: a direct call with a guessed code is
    // refused, five wrong guesses spend the code, and an address gets five codes an hour.
    void serverChecksTheCode()
    {
        Database door(QStringLiteral("signup_door"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        const QString email = QStringLiteral("tahmin@ornek.com");
        // A direct store call without the panel; the code can only be read from the outbox,
        // through the admin connection as the phone would.
        const SignUpStore::Code code = SignUpStore::requestCode(door.handle(), email, QStringLiteral("(532)111-22-39"), false,
                                                                QStringLiteral("pc"), QStringLiteral("10.0.0.1"));
        QCOMPARE(code.status, SignUpStore::Code::Status::Issued);
        const int typed = codeInOutbox(t->adminHandle(), QStringLiteral("(532)111-22-39")).toInt();
        QVERIFY(typed >= SignUpCode::Lowest && typed <= SignUpCode::Highest);
        SignUpStore::NewAccount a;
        a.codeRow = code.row;
        a.buildingName = QStringLiteral("Tahmin Sitesi");
        a.email = email;
        a.cost = code.cost;
        // The key is derived with the salt and cost issued together with the code.
        a.passwordKey = PasswordKey::derive(QStringLiteral("Gizli Şifre 1"), code.salt, code.cost);
        const QString wrong = QString::number(typed == SignUpCode::Highest ? SignUpCode::Lowest : typed + 1);
        const int before = buildings();
        // Five wrong guesses in a row are each answered WrongCode.
        for (int i = 0; i < 5; ++i) {
            a.code = wrong;
            QCOMPARE(SignUpStore::registerAccount(door.handle(), a).outcome, SignUpStore::Registered::Outcome::WrongCode);
        }
        // After those five, even the right code is reported as expired and no building is made.
        a.code = QString::number(typed);
        QCOMPARE(SignUpStore::registerAccount(door.handle(), a).outcome, SignUpStore::Registered::Outcome::CodeExpired);
        QCOMPARE(buildings(), before);

        auto ask = [&](const QString &mail) {
            return SignUpStore::requestCode(door.handle(), mail, QStringLiteral("(532)111-22-33"), true, QStringLiteral("pc"),
                                            QStringLiteral("10.0.0.1"))
                .status;
        };
        // Four more codes for the same address, five counting the first, are issued; the sixth is
        // refused as TooMany.
        for (int i = 1; i < 5; ++i)
            QCOMPARE(ask(email), SignUpStore::Code::Status::Issued);
        QCOMPARE(ask(email), SignUpStore::Code::Status::TooMany);
        // A registered address is refused as EmailTaken before any limit applies.
        QCOMPARE(ask(QStringLiteral("kayitli@ornek.com")), SignUpStore::Code::Status::EmailTaken);
    }

    // The account keeps the phone its code went to, whatever number the sign-up call names.
    void signUpKeepsTheVerifiedPhone()
    {
        Database door(QStringLiteral("signup_phone"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        const QString verified = QStringLiteral("(532)111-22-38");
        const SignUpStore::Code code = SignUpStore::requestCode(door.handle(), QStringLiteral("telefon@ornek.com"), verified,
                                                                false, QStringLiteral("pc"), QStringLiteral("10.0.0.1"));
        QCOMPARE(code.status, SignUpStore::Code::Status::Issued);
        SignUpStore::NewAccount a;
        a.codeRow = code.row;
        a.code = codeInOutbox(t->adminHandle(), verified);
        a.buildingName = QStringLiteral("Telefon Sitesi");
        a.email = QStringLiteral("telefon@ornek.com");
        // A different number from the one the code went to; the stored phone must still be the
        // verified one.
        a.phone = QStringLiteral("(900)123-45-67");
        a.cost = code.cost;
        a.passwordKey = PasswordKey::derive(QStringLiteral("Gizli Şifre 1"), code.salt, code.cost);
        const SignUpStore::Registered r = SignUpStore::registerAccount(door.handle(), a, true);
        QCOMPARE(r.outcome, SignUpStore::Registered::Outcome::Registered);
        QCOMPARE(sqlScalar(t->adminHandle(), QStringLiteral("SELECT T_TELNO FROM A_KULLANICILAR WHERE T_USERID = :U"),
                           QStringLiteral("U"), r.userId)
                     .toString(),
                 verified);
    }

    // Sign-ups at the same moment get their own building and user ids; the same e-mail
    // twice makes one account.
    void simultaneousSignUps()
    {
        // Drops the window and harness init built; this test works only through its own
        // connections.
        cleanup();
        constexpr int perClient = 6;
        // Each thread writes only its own index of made and refused; failures is atomic because
        // both threads update it.
        QList<SignUpStore::Registered> made[2];
        int refused[2] = {0, 0};
        std::atomic<int> failures{0};
        auto client = [&](int n) {
            // Each thread opens its own connections under distinct names, one with the program's
            // settings and one with admin settings to read the outbox.
            Database door(QStringLiteral("signup_%1").arg(n));
            Database phone(QStringLiteral("signup_phone_%1").arg(n));
            if (!door.open(t->settings()) || !phone.open(t->adminSettings())) {
                ++failures;
                return;
            }
            try {
                for (int i = 0; i < perClient; ++i) {
                    SignUpStore::NewAccount a;
                    a.buildingName = QStringLiteral("Site %1-%2").arg(n).arg(i);
                    a.managerName = QStringLiteral("Yönetici");
                    // The last one of each client uses the same address.
                    a.email = i == perClient - 1 ? QStringLiteral("ayni@ornek.com")
                                                 : QStringLiteral("c%1-%2@ornek.com").arg(n).arg(i);
                    // Distinct per client and step, for example n=1, i=3 gives "(532)111-13-00",
                    // so codeInOutbox finds each thread's own message.
                    a.phone = QStringLiteral("(532)111-%1%2-00").arg(n).arg(i);
                    const SignUpStore::Code code =
                        SignUpStore::requestCode(door.handle(), a.email, a.phone, false, QStringLiteral("pc"), QStringLiteral("ip"));
                    // The shared address can be refused at the request or at the registration,
                    // depending on which client comes first; both count as one refusal.
                    if (code.status == SignUpStore::Code::Status::EmailTaken) {
                        ++refused[n];
                        continue;
                    }
                    a.codeRow = code.row;
                    a.code = codeInOutbox(phone.handle(), a.phone);
                    a.cost = code.cost;
                    a.passwordKey = PasswordKey::derive(QStringLiteral("Gizli Şifre 1"), code.salt, code.cost);
                    const SignUpStore::Registered r = SignUpStore::registerAccount(door.handle(), a, true);
                    if (r.outcome == SignUpStore::Registered::Outcome::Registered)
                        made[n].append(r);
                    else if (r.outcome == SignUpStore::Registered::Outcome::EmailTaken)
                        ++refused[n];
                    else
                        ++failures;
                }
            } catch (const DbError &e) {
                // A database error ends that client's loop and counts as one failure.
                qWarning("client %d: %s", n, qPrintable(e.text()));
                ++failures;
            }
        };
        // Two clients run at once; join waits for both before the counts are read.
        std::thread c0(client, 0), c1(client, 1);
        c0.join();
        c1.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(refused[0] + refused[1], 1);
        QSet<int> buildingIds, userIds;
        for (const auto &list : made)
            for (const auto &r : list) {
                buildingIds.insert(r.apartId);
                userIds.insert(r.userId);
            }
        // 2 × 6 - 1 = 11 sign-ups succeed, each with its own building id and its own user id.
        QCOMPARE(buildingIds.size(), 2 * perClient - 1);
        QCOMPARE(userIds.size(), 2 * perClient - 1);
        // Only one account exists for the shared address.
        QCOMPARE(count(*t, QStringLiteral("SELECT COUNT(*) FROM A_KULLANICILAR WHERE T_KULLANICIKODU = 'ayni@ornek.com'")), 1);
        // Every new building gets as many items as there are rows under T_APARTID -7.
        const int templateRows = count(*t, QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = -7"));
        for (int id : buildingIds)
            QCOMPARE(count(*t, QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = %1").arg(id)), templateRows);
    }
};

// Builds the application object and runs every slot of the class, with init and cleanup around
// each test.
QTEST_MAIN(TestSignUp)
#include "tst_signup.moc"
