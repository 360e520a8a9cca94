// Signing in from the main window's sign-in group, against a real database.
#include "support/Ports.h"
#include "app/AppVersion.h"
#include "app/FrmAnaform.h"
#include "app/IniFile.h"
#include "app/SignIn.h"
#include "app/SignInStore.h"
#include "db/Database.h"
#include "db/PasswordKey.h"
#include "db/SignInRoutines.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/FtpServer.h"
#include "update/UpdateTestSupport.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QLabel>
#include <QSqlQuery>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {

using Harness = MainWindowHarness;

// Counts every row in the login log; tests compare it before and after to show that a refusal
// wrote nothing.
int loginRows(TestDatabase &t)
{
    return sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM A_KULLANICI_GIRIS")).toInt();
}

// Rewrites the single options row (T_ID 1) through the admin connection. An empty checksum is
// bound as a null QVariant, so the column becomes NULL rather than an empty text; the size and
// note texts are fixed and come back in update.ini in the update test.
void setPublishedVersion(TestDatabase &t, const QString &version, bool active = true,
                         const QString &updaterSha256 = QString(), const QString &clientSha256 = QString())
{
    SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_OPTIONS SET T_VERSIYON = :V, T_AKTIF = :A, T_VERSIYON_BOYUT = '1,2 MB',"
                                        " T_VERSIYON_NOT = 'Yeni ekranlar', T_GUNCELLEYICI_SHA256 = :GS,"
                                        " T_UYGULAMA_SHA256 = :US WHERE T_ID = 1"))
        .bind(QStringLiteral("V"), version)
        .bind(QStringLiteral("A"), active ? 1 : 0)
        .bind(QStringLiteral("GS"), updaterSha256.isEmpty() ? QVariant() : QVariant(updaterSha256))
        .bind(QStringLiteral("US"), clientSha256.isEmpty() ? QVariant() : QVariant(clientSha256))
        .exec();
}

} // namespace

// One database serves the whole run and the tests share its rows: the first test needs an empty
// login log, and later tests add users under distinct addresses.
class TestSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Ids from the fixture, kept to compare with what a sign-in loads.
    int building = 0, manager = 0;

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        Fixture f(t->handle());
        // Only the name is given here; the city, income colour and due day that the first test
        // checks come from defaults.
        building = f.building({.name = QStringLiteral("Çınar Apartmanı")});
        // The manager is active and has a display name; the next user is made passive, and the
        // third has an apostrophe in its address.
        manager = f.user(building, QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"), true,
                         QStringLiteral("Ayşe Öztürk"));
        f.user(building, QStringLiteral("pasif@ornek.com"), QStringLiteral("sifre"), false);
        f.user(building, QStringLiteral("o'neil@ornek.com"), QStringLiteral("sifre"));
        // A note with quotes, which the first test expects back unchanged in the personal
        // settings.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_KULLANICILAR SET T_NOT = :NOT WHERE T_USERID = :ID"))
            .bind(QStringLiteral("NOT"), QStringLiteral("Asansör bakımı 'cuma'"))
            .bind(QStringLiteral("ID"), manager)
            .exec();
    }
    void cleanupTestCase() { t.reset(); }
    // Each test starts with this build's version published and active, so a version an earlier
    // test published causes no update question.
    void init() { setPublishedVersion(*t, appVersionText()); }

    // Relies on running first: it checks that the login log is empty before signing in.
    void firstSignInFillsRecordsAndLogsRowZero()
    {
        QCOMPARE(loginRows(*t), 0);
        Harness h(*t);
        auto w = h.start();
        h.type(w.get(), QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        // Clicking the button directly runs the whole sign-in from the form.
        w->signInPanel().BtnDevamClick();

        // Same version: no update question, no message.
        QVERIFY(h.ui.questions().isEmpty());
        QCOMPARE(h.ui.messages().size(), 0);
        // The session records are filled from the server's answer.
        const GirisBilgileri &g = h.session.girisBilgileri;
        QCOMPARE(g.USERID, manager);
        QCOMPARE(g.APART_ID, building);
        QCOMPARE(g.KULLANICIKODU, QStringLiteral("yonetici@ornek.com"));
        QCOMPARE(g.KULLANICIADI, QStringLiteral("Ayşe Öztürk"));
        // No digest of the password ever reaches the PC.
        QVERIFY(g.SIFRE.isEmpty());
        // Machine name and address are filled for the login log.
        QVERIFY(!g.PC_NAME.isEmpty());
        QVERIFY(!g.PC_IP.isEmpty());
        const PELKORANBILGI &p = h.session.pelkoranBilgi;
        // The building record loaded is the user's own building.
        QCOMPARE(p.APART_ID, g.APART_ID);
        QCOMPARE(p.APART_ADI, QStringLiteral("Çınar Apartmanı"));
        QCOMPARE(p.APART_IL, QStringLiteral("İstanbul"));
        QCOMPARE(p.APART_GELIRRENK, QStringLiteral("clLime"));
        QCOMPARE(p.APART_SONODEME_GUN, 10);
        QCOMPARE(h.session.kisiselAyar.T_KISISEL_NOTU, QStringLiteral("Asansör bakımı 'cuma'"));

        // The login log: id 0 for the empty table, with this machine and version.
        QCOMPARE(h.session.kisiselAyar.T_GIRIS_SIRA, 0);
        QCOMPARE(loginRows(*t), 1);
        SqlQuery row(t->handle(), QStringLiteral("SELECT * FROM A_KULLANICI_GIRIS WHERE T_SIRA = 0"));
        row.exec();
        QVERIFY(row.next());
        QCOMPARE(row.toInt(QStringLiteral("T_USERID")), manager);
        QCOMPARE(row.text(QStringLiteral("T_MACHINE_NAME")), g.PC_NAME);
        QCOMPARE(row.text(QStringLiteral("T_MACHINE_IP")), g.PC_IP);
        QCOMPARE(row.text(QStringLiteral("T_VERSIYON")), appVersionText());
        // No sign-out time while the window is open.
        QVERIFY(row.value(QStringLiteral("T_CIKIS")).isNull());

        const RecordingUi::Notice welcome = h.ui.lastNotice();
        QCOMPARE(welcome.title, QStringLiteral("Sistem Açılışı"));
        // Blank first and last lines frame the greeting and the user's name.
        QCOMPARE(welcome.lines, (QStringList{QString(), QStringLiteral("Hoşgeldin"), QStringLiteral("Ayşe Öztürk"), QString()}));
        QVERIFY(welcome.welcome);

        // After sign-in the working panels show and the sign-in panel hides.
        for (const char *shown : {"PGenelUst", "Panel6", "PMenu", "PSonHareketler"})
            QVERIFY2(w->findChild<QWidget *>(QLatin1String(shown))->isVisible(), shown);
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Plogin"))->isVisible());
        // The address just used is remembered in system.ini.
        QCOMPARE(IniFile::readValue(w->signInPanel().systemIniPath(), QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")),
                 QStringLiteral("yonetici@ornek.com"));

        // The next start offers that e-mail; closing writes the sign-out time.
        w->close();
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_CIKIS IS NOT NULL FROM A_KULLANICI_GIRIS WHERE T_SIRA = 0")).toInt(), 1);
        w.reset();
        // A new window on the same harness offers the remembered address.
        auto again = h.start();
        QCOMPARE(Harness::field(again.get(), "EKullaniciKodu")->text(), QStringLiteral("yonetici@ornek.com"));
    }

    // focus names the field expected to hold the focus after the refusal; an empty value skips
    // that check.
    void refusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty e-mail") << "" << "x" << true << "Hata: 1" << "Kullanıcı Kodunuzu Giriniz " << "EKullaniciKodu";
        QTest::newRow("empty password") << "yonetici@ornek.com" << "" << true << "Hata: 2" << "Şifrenizi Giriniz " << "ESifre";
        // An unreachable database shares the caption of the empty-password case and is told apart
        // only by its text.
        QTest::newRow("database unreachable") << "yonetici@ornek.com" << "Gizli Şifre 1" << false << "Hata: 2"
                                              << "İnternetinizi Kontrol Ediniz. " << "";
        QTest::newRow("wrong password") << "yonetici@ornek.com" << "gizli şifre 1" << true << "Hata: 3"
                                        << "Giriş Bilgileriniz Hatalıdır " << "ESifre";
        QTest::newRow("unknown e-mail") << "kimse@ornek.com" << "Gizli Şifre 1" << true << "Hata: 3"
                                        << "Giriş Bilgileriniz Hatalıdır " << "ESifre";
        // Quotes in both fields are refused like any wrong password.
        QTest::newRow("quote cannot open the door") << "x' or '1'='1" << "' or '1'='1" << true << "Hata: 3"
                                                    << "Giriş Bilgileriniz Hatalıdır " << "ESifre";
        // A passive user's right password is refused with its own caption, and the focus is not
        // checked.
        QTest::newRow("passive user") << "pasif@ornek.com" << "sifre" << true << "Hata: 4" << "Girişiniz Pasife Alınmış." << "";
    }

    void refusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, reachable);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        const int rowsBefore = loginRows(*t);
        Harness h(*t);
        // The loopback address with a port nothing listens on makes the database unreachable.
        if (!reachable) {
            h.ctx.config.db.host = QStringLiteral("127.0.0.1");
            h.ctx.config.db.port = closedPort();
        }
        auto w = h.start();
        // The window must be active for the focus check below to mean anything.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        h.type(w.get(), email, password);
        w->signInPanel().BtnDevamClick();
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        // Every refusal leaves the program signed out, the panels as they were, no new login row
        // and no notice.
        QVERIFY(!h.session.signedIn());
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("Plogin"))->isVisible());
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Panel6"))->isVisible());
        QCOMPARE(loginRows(*t), rowsBefore);
        QVERIFY(h.ui.notices().isEmpty());
    }

    void oddEmailSignsInAsTyped()
    {
        Harness h(*t);
        auto w = h.start();
        // Typed in capitals and with an apostrophe; the field's text is checked before any key
        // press.
        h.type(w.get(), QStringLiteral("O'NEIL@ORNEK.COM"), QStringLiteral("sifre"));
        // Capitals arrive in lower case, by the invariant rule.
        QCOMPARE(Harness::field(w.get(), "EKullaniciKodu")->text(), QStringLiteral("o'neil@ornek.com"));
        // Enter in the password field signs in.
        QTest::keyClick(Harness::field(w.get(), "ESifre"), Qt::Key_Return);
        QVERIFY2(h.session.signedIn(), qPrintable(h.ui.lastMessage().text));
        // The session keeps the lower-case address.
        QCOMPARE(h.session.girisBilgileri.KULLANICIKODU, QStringLiteral("o'neil@ornek.com"));
    }

    // An address that reaches the routines with capitals (pasted, or remembered) is looked up
    // without the Turkish case rules: its "I" is an "i", never an "ı".
    void emailCapitalsCompareWithoutTurkishRules()
    {
        Fixture(t->handle()).user(building, QStringLiteral("ilkim.ince@ornek.com"), QStringLiteral("Ilık Şifre 1"));
        QCOMPARE(SignInRoutines::addressKey(QStringLiteral(" ILKIM.INCE@ORNEK.COM ")), QStringLiteral("ilkim.ince@ornek.com"));
        Database door(QStringLiteral("buyuk_harf"));
        QVERIFY(door.open(t->settings()));
        const QString typed = QStringLiteral("ILKIM.Ince@ORNEK.COM");
        // The salt and cost are looked up with the mixed-case address as typed, and the key
        // derived from them is then sent with that same address.
        const auto salt = SignInRoutines::keySalt(door.handle(), typed);
        const QString key = PasswordKey::derive(QStringLiteral("Ilık Şifre 1"), salt.salt, salt.cost);
        const auto r = SignInRoutines::signIn(door.handle(), typed, key, QStringLiteral("pc"), QStringLiteral("10.0.0.9"),
                                              appVersionText());
        QCOMPARE(r.status, SignInRoutines::ServerSignIn::Status::SignedIn);
    }

    // A salt the server sends that cannot be used is the server's fault, and said so.
    void unusableSaltIsTheServersFault()
    {
        Fixture f(t->handle());
        const int user = f.user(building, QStringLiteral("tuz@ornek.com"), QStringLiteral("Tuzlu Şifre 1"));
        // A salt text the client cannot use is planted for this user only.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_KIMLIK SET T_TUZ = 'abc' WHERE T_USERID = :U"))
            .bind(QStringLiteral("U"), user)
            .exec();
        Harness h(*t);
        auto w = h.start();
        h.type(w.get(), QStringLiteral("tuz@ornek.com"), QStringLiteral("Tuzlu Şifre 1"));
        w->signInPanel().BtnDevamClick();
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Sunucu Hatası"));
        // The message must not send the user to check the internet connection.
        QVERIFY2(!h.ui.lastMessage().text.contains(QStringLiteral("İnternet")), qPrintable(h.ui.lastMessage().text));
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("sunucudaki bir hatadır")));
        QVERIFY(!h.session.signedIn());
    }

    void enterInEmailMovesToPassword()
    {
        Harness h(*t);
        auto w = h.start();
        w->activateWindow();
        // Activation focuses the first empty field itself; wait for it before typing.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Focus is set explicitly, as activation may already have moved it.
        Harness::field(w.get(), "EKullaniciKodu")->setFocus();
        QTest::keyClick(Harness::field(w.get(), "EKullaniciKodu"), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Harness::field(w.get(), "ESifre")));
        // Moving on records no message and no question.
        QVERIFY(h.ui.calls().isEmpty());
    }

    // Each row publishes a version text that differs from this build's or is not active, and each
    // one must lead to the update question.
    void versionDifferenceOffersUpdate_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<bool>("active");
        QTest::newRow("newer version") << "Versiyon: Q4T-22.09" << true;
        // Only the case of one letter differs.
        QTest::newRow("differs only in case") << "versiyon: Q4T-22.08" << true;
        // Only an extra blank differs.
        QTest::newRow("differs only in blanks") << "Versiyon:  Q4T-22.08" << true;
        // The row is published but inactive; that too leads to the update question.
        QTest::newRow("no active row") << "Versiyon: Q4T-22.08" << false;
    }

    void versionDifferenceOffersUpdate()
    {
        QFETCH(QString, published);
        QFETCH(bool, active);
        setPublishedVersion(*t, published, active);
        const int rowsBefore = loginRows(*t);
        Harness h(*t);
        auto w = h.start();
        h.type(w.get(), QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        // The No answer is set before the click, so the question recorded during the click gets
        // it.
        h.ui.answerNo();
        w->signInPanel().BtnDevamClick();
        QCOMPARE(h.ui.questions().size(), 1);
        QCOMPARE(h.ui.questions().first().caption, QStringLiteral("Hata: 6."));
        QCOMPARE(h.ui.questions().first().text, QStringLiteral(" Veriyon Farkı Vardır. Yeni veriyon indirilsin mi? "));
        // No: still signed out, nothing fetched, nothing logged.
        QVERIFY(!h.session.signedIn());
        QCOMPARE(loginRows(*t), rowsBefore);
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("Plogin"))->isVisible());
        // Saying no writes no hand-over file and does not end the program.
        QVERIFY(!QFile::exists(QDir(h.ctx.programDir).filePath(QStringLiteral("update.ini"))));
        QCOMPARE(h.terminated, 0);
    }

    // Installed from the package: no FTP update is offered; the user is told to install the
    // new package and stays signed out.
    void packageInstallAsksForTheNewPackage()
    {
        setPublishedVersion(*t, QStringLiteral("Versiyon: Q4T-22.09"));
        const int rowsBefore = loginRows(*t);
        Harness h(*t);
        // Marks the program as installed from a package, so it must not fetch an updater itself.
        h.ctx.packageInstall = true;
        auto w = h.start();
        h.type(w.get(), QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        w->signInPanel().BtnDevamClick();
        QVERIFY(h.ui.questions().isEmpty());
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 6."));
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("paketini kurunuz")));
        QVERIFY(h.ui.lastMessage().text.contains(QStringLiteral("Versiyon: Q4T-22.09")));
        QVERIFY(!h.session.signedIn());
        QCOMPARE(loginRows(*t), rowsBefore);
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("Plogin"))->isVisible());
        // Nothing at all is written to the program folder.
        QCOMPARE(QDir(h.ctx.programDir).entryList(QDir::Files), QStringList());
        QCOMPARE(h.terminated, 0);

        // The same version signs in as usual.
        setPublishedVersion(*t, appVersionText());
        w->signInPanel().BtnDevamClick();
        QVERIFY(h.session.signedIn());
    }

    // Yes to the update: "update.ini" for the updater, the updater fetched from the FTP
    // folder, checked against the published checksum and started in the client's place.
    void updateFetchesVerifiesAndStartsTheUpdater_data()
    {
        QTest::addColumn<bool>("tampered");
        QTest::addColumn<bool>("serverUp");
        QTest::newRow("published updater") << false << true;
        QTest::newRow("tampered updater") << true << true;
        QTest::newRow("update server unreachable") << false << false;
    }

    void updateFetchesVerifiesAndStartsTheUpdater()
    {
        QFETCH(bool, tampered);
        QFETCH(bool, serverUp);
        // The program is expected to leave a file named updater-ran in the program folder when it
        // runs, and the test watches for that file.
        const QByteArray updater = updatetest::markerProgram(QStringLiteral("updater-ran"), "v22.09");
        const QString clientSum = updatetest::sha256Hex("new client");
        // The published checksum is the one of the untouched updater.
        setPublishedVersion(*t, QStringLiteral("Versiyon: Q4T-22.09"), true, updatetest::sha256Hex(updater), clientSum);

        FtpServer ftp;
        QString error;
        QVERIFY2(ftp.start(&error), qPrintable(error));
        // The tampered body has extra lines appended, while the signature and the checksum still
        // describe the untouched bytes, so neither can match it.
        QVERIFY(ftp.put(QStringLiteral("DownloadQ4T/Kyupdate.exe"), tampered ? updater + "\nrm -rf ~\n" : updater));
        const updatetest::SigningKey vendor;
        // The signature is made over the untouched updater with the key whose public half the
        // client is given below.
        QVERIFY(ftp.put(QStringLiteral("DownloadQ4T/Kyupdate.exe.sig"), vendor.sign(QStringLiteral("Kyupdate.exe"), updater)));
        Harness h(*t);
        h.ctx.config.ftp = ftp.settings();
        h.ctx.config.update.publicKey = vendor.publicKeyText();
        // With the server down, the host names the loopback address and a closed port.
        if (!serverUp)
            h.ctx.config.ftp.host = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        auto w = h.start();
        h.type(w.get(), QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        // Yes is set before the click.
        h.ui.answerYes();
        w->signInPanel().BtnDevamClick();

        const QDir dir(h.ctx.programDir);
        // The hand-over file, with exactly its keys.
        const IniFile ini = IniFile::load(dir.filePath(QStringLiteral("update.ini")));
        QCOMPARE(ini.value(QStringLiteral("updateversiyon"), QStringLiteral("oldupdate")), appVersionText());
        QCOMPARE(ini.value(QStringLiteral("updateversiyon"), QStringLiteral("newupdate")), QStringLiteral("Versiyon: Q4T-22.09"));
        QCOMPARE(ini.value(QStringLiteral("updateversiyon"), QStringLiteral("versiyonsize")), QStringLiteral("1,2 MB"));
        QCOMPARE(ini.value(QStringLiteral("updateversiyon"), QStringLiteral("versiyonnot")), QStringLiteral("Yeni ekranlar"));
        QCOMPARE(ini.value(QStringLiteral("updateversiyon"), QStringLiteral("uygulamasha256")), clientSum);
        // Whatever happens to the download, the sign-in panel hides and nobody is signed in.
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Plogin"))->isVisible());
        QVERIFY(!h.session.signedIn());

        if (!tampered && serverUp) {
            // The client ends itself once to make way for the updater, which runs apart from it;
            // hence the QTRY.
            QCOMPARE(h.terminated, 1);
            QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("updater-ran"))));
            QVERIFY(h.ui.messages().isEmpty());
        } else {
            QCOMPARE(h.terminated, 0);
            // No updater file remains in the program folder, and after a short wait nothing has
            // run.
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Kyupdate.exe"))));
            QTest::qWait(200);
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("updater-ran"))));
            QCOMPARE(h.ui.lastMessage().icon, Ui::Icon::Error);
            // The text tells a failed check apart from a file that could not be fetched.
            if (serverUp)
                QVERIFY(h.ui.lastMessage().text.startsWith(QStringLiteral("Güncelleme doğrulanamadı.")));
            else
                QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Dosya Alınamadı\r(Kyupdate.exe)"));
        }
    }

    // Two threads sign the same user in at once, each through its own named connection; all 40
    // login ids must be distinct, so the server never hands one id to both clients.
    void twoClientsNeverShareALoginId()
    {
        constexpr int perClient = 20;
        // Each thread appends only to its own list, and the lists are read only after both joins.
        QList<int> ids[2];
        std::atomic<int> failures{0};
        auto client = [&](int n) {
            Database door(QStringLiteral("login_%1").arg(n));
            if (!door.open(t->settings())) {
                // failures is atomic because both threads may count into it.
                ++failures;
                return;
            }
            try {
                const QString email = QStringLiteral("yonetici@ornek.com");
                const auto salt = SignInRoutines::keySalt(door.handle(), email);
                const QString key = PasswordKey::derive(QStringLiteral("Gizli Şifre 1"), salt.salt, salt.cost);
                for (int i = 0; i < perClient; ++i) {
                    const auto r = SignInRoutines::signIn(door.handle(), email, key, QStringLiteral("pc%1").arg(n),
                                                          QStringLiteral("10.0.0.%1").arg(n), appVersionText());
                    if (r.status != SignInRoutines::ServerSignIn::Status::SignedIn)
                        ++failures;
                    ids[n].append(r.loginRow);
                }
            } catch (const DbError &e) {
                qWarning("client %d: %s", n, qPrintable(e.text()));
                ++failures;
            }
        };
        std::thread a(client, 0), b(client, 1);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QSet<int> all(ids[0].cbegin(), ids[0].cend());
        all.unite(QSet<int>(ids[1].cbegin(), ids[1].cend()));
        // Two clients times 20 sign-ins give 40 different ids.
        QCOMPARE(all.size(), 2 * perClient);
    }
    // Wrong passwords in a row from one place make it wait, the right one included; the wait
    // ends by itself and a right password then clears the count.
    void repeatedWrongPasswordsBlockForAWhile()
    {
        Fixture f(t->handle());
        f.user(building, QStringLiteral("kilit@ornek.com"), QStringLiteral("Doğru Şifre 1"));
        // Five wrong passwords, each from a new harness, all refused as wrong.
        for (int i = 1; i <= 5; ++i) {
            Harness h(*t);
            QVERIFY(!h.signIn(QStringLiteral("kilit@ornek.com"), QStringLiteral("Yanlış Şifre %1").arg(i)));
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 3"));
        }
        // The address from this place: the key the server counts it under.
        const QString pair = QStringLiteral("T_ANAHTAR = SHA2(CONCAT('0|', 'kilit@ornek.com', '|', :KAYNAK), 256)");
        // The server counts tries under a hash of the address and the client's host as USER()
        // reports it; a connection of the same kind gives the same host.
        Database door(QStringLiteral("kilit_door"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        // The host part of the current database user, as the server sees this client.
        const QString source = sqlScalar(door.handle(), QStringLiteral("SELECT SUBSTRING_INDEX(USER(), '@', -1)")).toString();
        const QDateTime until = sqlScalar(t->handle(), QStringLiteral("SELECT T_BEKLE_BITIS FROM A_GIRIS_DENEME WHERE ") + pair,
                                          QStringLiteral("KAYNAK"), source).toDateTime();
        // The wait lasts more than 50 seconds from now.
        QVERIFY(until > QDateTime::currentDateTime().addSecs(50));
        {
            Harness h(*t);
            // Now even the right password is refused, with the wait's own caption and a text
            // naming when it ends.
            QVERIFY(!h.signIn(QStringLiteral("kilit@ornek.com"), QStringLiteral("Doğru Şifre 1")));
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 5"));
            QCOMPARE(h.ui.lastMessage().text, SignInRoutines::blockedText(until));
            QVERIFY(h.ui.lastMessage().text.contains(until.toString(QStringLiteral("HH:mm"))));
        }
        // The time passes.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_GIRIS_DENEME SET T_BEKLE_BITIS = NOW() - INTERVAL 1 MINUTE WHERE ") + pair)
            .bind(QStringLiteral("KAYNAK"), source)
            .exec();
        // With the wait's end moved a minute into the past, the right password signs in and the
        // count of wrong tries returns to 0.
        Harness h(*t);
        QVERIFY2(h.signIn(QStringLiteral("kilit@ornek.com"), QStringLiteral("Doğru Şifre 1")), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT T_HATA FROM A_GIRIS_DENEME WHERE ") + pair,
                           QStringLiteral("KAYNAK"), source).toInt(),
                 0);
    }

    // The old unsalted digest was readable by every PC, so it opens nothing: the right
    // password, or the digest itself sent as a key, is refused like a wrong one and changes
    // nothing. The texted reset code gives the user a key, and the digest goes.
    void oldDigestOpensNothingUntilTheReset()
    {
        Fixture f(t->handle());
        // A user with only the old digest stored and no salted key.
        const int user = f.legacyUser(building, QStringLiteral("eski@ornek.com"), QStringLiteral("Eski Şifre 1"));
        const QString digest = sqlScalar(t->handle(), QStringLiteral("SELECT T_SIFRE FROM A_KULLANICILAR WHERE T_USERID = :U"),
                                         QStringLiteral("U"), user).toString();
        {
            Harness h(*t);
            // The right password is refused with the same caption as a wrong one.
            QVERIFY(!h.signIn(QStringLiteral("eski@ornek.com"), QStringLiteral("Eski Şifre 1")));
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 3"));
        }
        Database door(QStringLiteral("legacy_door"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        // The digest offered as a 64-character key: a 40-character digest gives those 40
        // characters followed by its first 24.
        const QString asKey = QString(digest + digest).left(64);
        // Sent straight to the routine, it is refused as wrong.
        QCOMPARE(SignInRoutines::signIn(door.handle(), QStringLiteral("eski@ornek.com"), asKey, QString(), QString(), QString()).status,
                 SignInRoutines::ServerSignIn::Status::Wrong);
        // Neither try made a verifier for the user.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_KIMLIK WHERE T_USERID = :U AND T_DOGRULAMA IS NOT NULL"),
                           QStringLiteral("U"), user).toInt(),
                 0);

        const SignInRoutines::ResetCode code =
            SignInRoutines::requestResetCode(door.handle(), QStringLiteral("eski@ornek.com"), QString(), QString());
        // No sender runs in this file, so the code is read from the outbox table: the first
        // six-digit run in the newest reset message.
        const QString typed = sqlScalar(t->handle(), QStringLiteral(
            "SELECT REGEXP_SUBSTR(T_MESAJ, '[0-9]{6}') FROM SMS_GIDEN WHERE T_EKRAN = 'SifreSifirla' ORDER BY T_SIRA DESC LIMIT 1")).toString();
        // The cost is taken from the server's answer for this address, while the salt is new.
        const auto salt = SignInRoutines::keySalt(door.handle(), QStringLiteral("eski@ornek.com"));
        const QString newSalt = PasswordKey::newSalt();
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row, QStringLiteral("eski@ornek.com"), typed, newSalt, salt.cost,
                                               PasswordKey::derive(QStringLiteral("Yeni Şifre 1"), newSalt, salt.cost)),
                 SignInRoutines::ResetOutcome::Done);
        // The reset removes the old digest.
        QVERIFY(sqlScalar(t->handle(), QStringLiteral("SELECT T_SIFRE FROM A_KULLANICILAR WHERE T_USERID = :U"),
                          QStringLiteral("U"), user).isNull());
        Harness h(*t);
        QVERIFY2(h.signIn(QStringLiteral("eski@ornek.com"), QStringLiteral("Yeni Şifre 1")), qPrintable(h.ui.lastMessage().text));
        // The new password opens the same user.
        QCOMPARE(h.session.girisBilgileri.USERID, user);
    }

    // An operator who sets a user passive, or moves the user to another building, takes the
    // identity's access away at once: the open connection ends and cannot be made again.
    void stoppedOrMovedUserLosesAccessAtOnce_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("set passive") << false;
        QTest::newRow("moved to another building") << true;
    }

    // The address differs per row, so each row creates a user of its own.
    void stoppedOrMovedUserLosesAccessAtOnce()
    {
        QFETCH(bool, moved);
        Fixture f(t->handle());
        const QString email = QStringLiteral("durdur%1@ornek.com").arg(moved ? 1 : 0);
        const int user = f.user(building, email, QStringLiteral("Durdur Şifre 1"));
        const int other = f.building({.name = QStringLiteral("Diğer Site")});
        Database own(QStringLiteral("stopped_%1").arg(moved));
        // Signed in with the building identity, the own connection can read its building's table.
        BuildingIdentity identity = t->signIn(own, email, QStringLiteral("Durdur Şifre 1"));
        // The building schema is kept, to try it again after the move.
        const QString schema = identity.settings.database;
        QCOMPARE(sqlScalar(own.handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")).toInt(), 1);

        // The change goes through procedures called over the admin connection.
        if (moved)
            SqlQuery(t->adminHandle(), QStringLiteral("CALL pk_kullanici_tasi(:U, :B)"))
                .bind(QStringLiteral("U"), user)
                .bind(QStringLiteral("B"), other)
                .exec();
        else
            SqlQuery(t->adminHandle(), QStringLiteral("CALL pk_kullanici_aktif(:U, 0)")).bind(QStringLiteral("U"), user).exec();
        QSqlQuery q(own.handle());
        // The open connection no longer runs a query, and a new one with the same settings does
        // not open.
        QVERIFY(!q.exec(QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")));
        Database again(QStringLiteral("stopped_again_%1").arg(moved));
        QVERIFY(!again.open(identity.settings));

        Harness h(*t);
        if (!moved) {
            QVERIFY(!h.signIn(email, QStringLiteral("Durdur Şifre 1")));
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata: 4"));
            // Passive: the sign-in is refused, and reopening with the kept identity throws.
            QVERIFY_THROWS_EXCEPTION(DbError, SignIn::reopen(again, t->settings(), identity));
            return;
        }
        // Signed in again, the user is in the new building only.
        QVERIFY2(h.signIn(email, QStringLiteral("Durdur Şifre 1")), qPrintable(h.ui.lastMessage().text));
        // Moved: a fresh sign-in lands in the other building, and its connection cannot read the
        // old schema.
        QCOMPARE(h.session.pelkoranBilgi.APART_ID, other);
        QSqlQuery old(h.own.handle());
        QVERIFY(!old.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`.A_PELKORAN_TANIM").arg(schema)));
    }

    // Signing in elsewhere gives the identity a new password: a reconnection of this sign-in
    // asks the server for another one with the kept key, and leaves a login row of its own.
    void reconnectionAfterASignInElsewhere()
    {
        Database first(QStringLiteral("first_pc")), second(QStringLiteral("second_pc"));
        // Two sign-ins of one user; the second gives the identity a new password.
        BuildingIdentity identity = t->signIn(first, QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        t->signIn(second, QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        const int rows = loginRows(*t);
        first.close();
        // first was closed, so reopen must connect again with the kept identity and ask the server
        // anew.
        SignIn::reopen(first, t->settings(), identity);
        QCOMPARE(sqlScalar(first.handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")).toInt(), 1);
        // The reconnection is a sign-in of its own, and every sign-in leaves its row.
        QCOMPARE(loginRows(*t), rows + 1);
        // The other PC's connection goes on.
        QCOMPARE(sqlScalar(second.handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")).toInt(), 1);
    }

    // The session records are filled only once the login row is written: when that write
    // fails the program stays signed out, and closing it signs nobody out.
    void failedLoginRowLeavesRecordsEmpty()
    {
        const int rowsBefore = loginRows(*t);
        // Counts the login rows that have a sign-out time.
        const auto signedOut = [&] {
            return sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_KULLANICI_GIRIS WHERE T_CIKIS IS NOT NULL")).toInt();
        };
        const int signedOutBefore = signedOut();
        Harness h(*t);
        auto w = h.start();
        // Longer than the log's machine-name column: the insert is refused.
        w->signInPanel().setMachine(QString(300, QLatin1Char('m')), child<QLabel>(w.get(), "LblIp")->text());
        h.type(w.get(), QStringLiteral("yonetici@ornek.com"), QStringLiteral("Gizli Şifre 1"));
        w->signInPanel().BtnDevamClick();

        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().icon, Ui::Icon::Error);
        QVERIFY(!h.session.signedIn());
        // The building and personal records stay empty.
        QCOMPARE(h.session.pelkoranBilgi.APART_ID, 0);
        QCOMPARE(h.session.kisiselAyar.T_KISISEL_NOTU, QString());
        QCOMPARE(loginRows(*t), rowsBefore);
        QVERIFY(child<QWidget>(w.get(), "Plogin")->isVisible());
        QVERIFY(!child<QWidget>(w.get(), "Panel6")->isVisible());
        w->close();
        QCOMPARE(signedOut(), signedOutBefore);
    }
};

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
