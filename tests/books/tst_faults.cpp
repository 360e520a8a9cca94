// Every write action driven through its screen while the server refuses one statement of it,
// each statement in turn: nothing is half-written, the user is told once, the books checker
// finds nothing, and the same screen does the action again at once.
#include "../invoices/FaturaScreen.h"

#include "app/FrmAnaform.h"
#include "app/signup/SignUpPanel.h"
#include "db/SqlQuery.h"
#include "ledger/FrmAidatFatura.h"
#include "ledger/FrmGelir.h"
#include "ledger/FrmGider.h"
#include "common/FrmSil.h"
#include "support/MainWindowHarness.h"
#include "support/OutboxSender.h"
#include "support/SmsGatewayStandIn.h"
#include "support/TableSums.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace {

TestDatabase *t = nullptr;

const QString kRefused = QStringLiteral("Sunucu deyimi reddetti (deneme): ");

void click(QWidget *w, const char *button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

void retype(QWidget *w, const char *field, const QString &text)
{
    QLineEdit *e = child<QLineEdit>(w, field);
    e->setFocus();
    e->clear();
    typeText(e, text);
}

// One write action on its screen: fill() gets the form ready as the manager would (statements
// it runs are not counted), act() is the click that writes.
struct Action {
    virtual ~Action() = default;
    virtual RecordingUi &ui() = 0;
    virtual void fill() = 0;
    virtual void act() = 0;
};

// A signed-in manager of a new building with a block "A".
struct ScreenAction : Action {
    ScreenAction() : h(*t) {}
    RecordingUi &ui() override { return h.ui; }
    int flatWithResident(const QString &door, const QString &name, int m2 = 100, int *resident = nullptr)
    {
        Fixture::FlatOptions fo;
        fo.m2 = m2;
        const int flat = h.f.flat(b, block, door, fo);
        const int r = h.f.resident(b, flat, name);
        if (resident)
            *resident = r;
        return flat;
    }
    void open(const Fixture::BuildingOptions &options = {})
    {
        b = h.signIn(h.f.building(options));
        block = h.f.block(b, QStringLiteral("A"));
    }
    ScreenHarness h;
    int b = 0, block = 0;
};

// Dues posted to the residents of three flats, or to their owners.
struct Dues : ScreenAction {
    explicit Dues(bool toOwners) : owners(toOwners)
    {
        open();
        h.f.templateItems(b);
        for (const char *door : {"1", "2", "3"})
            flatWithResident(QString::fromLatin1(door), QStringLiteral("Sakin %1").arg(QLatin1String(door)));
        w = std::make_unique<TFrmAidatFatura>(h.ctx);
        w->show();
    }
    void fill() override
    {
        if (child<QTableView>(w.get(), "DBGridSeciliUye")->model()->rowCount() == 0)
            QTest::mouseClick(child<QToolButton>(w.get(), "BtnTumunuEkle"), Qt::LeftButton);
        retype(w.get(), "E_AIDATTUTAR", QStringLiteral("1250,50"));
        choose(child<QComboBox>(w.get(), "Combo_Kategori"), QStringLiteral("Aidat"));
        h.ui.answerYes();
    }
    void act() override { click(w.get(), owners ? "BtnMulkiyetShiplereBorcEkle" : "BtnUyelereBorcEkle"); }
    bool owners;
    std::unique_ptr<TFrmAidatFatura> w;
};

// A resident's payment on the income screen.
struct Payment : ScreenAction {
    Payment()
    {
        open();
        int resident = 0;
        const int flat = flatWithResident(QStringLiteral("5"), QStringLiteral("Gül Ünal"), 100, &resident);
        h.f.debt(b, flat, resident, Money::fromLira(100000));
        w = std::make_unique<TFrmGelir>(h.ctx);
        w->show();
        QTest::mouseClick(child<QCheckBox>(w.get(), "CheckTumUyeleriGetir"), Qt::LeftButton);
    }
    void fill() override
    {
        QTableView *grid = child<QTableView>(w.get(), "DBGridTumUye");
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, 6);
            if (index.data().toString() == QStringLiteral("Gül Ünal"))
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 2)).center());
        }
        retype(w.get(), "E_OdemeTutari", QStringLiteral("150"));
        retype(w.get(), "E_Aciklama", QStringLiteral("Şubat aidatı"));
    }
    void act() override { click(w.get(), "BtnOdemeKaydet"); }
    std::unique_ptr<TFrmGelir> w;
};

// Other income of the building, on the income screen's second page.
struct Income : ScreenAction {
    Income()
    {
        open();
        h.f.item(b, ItemKind::Income, 91, QStringLiteral("Kira Geliri"));
        w = std::make_unique<TFrmGelir>(h.ctx);
        w->show();
        child<QTabWidget>(w.get(), "PageGelir")->setCurrentIndex(1);
    }
    void fill() override
    {
        choose(child<QComboBox>(w.get(), "ComboApartGelir"), QStringLiteral("Kira Geliri"));
        retype(w.get(), "EApartOdemeTutar", QStringLiteral("1250,5"));
        retype(w.get(), "EApartAciklama", QStringLiteral("Çatı katı kirası"));
    }
    void act() override { click(w.get(), "BtnGelirKaydet"); }
    std::unique_ptr<TFrmGelir> w;
};

// An expense paid from the building's cash: one of an item, or the payment of an unpaid
// invoice (enough of them for every run, each paid once).
struct Expense : ScreenAction {
    explicit Expense(bool invoices) : payInvoice(invoices)
    {
        open();
        h.f.item(b, ItemKind::Expense, 91, QStringLiteral("Temizlik Malzemesi"));
        h.f.buildingMovement(b, 0, 1, Money::fromLira(1000000));
        if (payInvoice) {
            h.f.installation(b, QStringLiteral("E9"), 1, 0);
            const QDate today = QDate::currentDate();
            for (int i = 1; i <= 40; ++i)
                h.f.invoice(b, QStringLiteral("E9"), 1, Money::fromLira(100 + i), today.addDays(-i), today.addDays(10));
        }
        w = std::make_unique<TFrmGider>(h.ctx);
        w->show();
    }
    void fill() override
    {
        QComboBox *combo = child<QComboBox>(w.get(), "ComboGiderAdi");
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            if (payInvoice ? text.contains(QStringLiteral("Tes.No:E9")) : text == QStringLiteral("Temizlik Malzemesi")) {
                choose(combo, text);
                break;
            }
        }
        if (!payInvoice) {
            retype(w.get(), "EGiderTutar", QStringLiteral("500"));
            retype(w.get(), "EGiderAciklama", QStringLiteral("Deterjan"));
        }
    }
    void act() override { click(w.get(), "BtnGiderKaydet"); }
    bool payInvoice;
    std::unique_ptr<TFrmGider> w;
};

// A utility invoice shared over the flats on saving: by area (central gas) or by the meter
// readings typed on the readings page (electricity).
struct Invoice : ScreenAction {
    explicit Invoice(bool byReadings) : readings(byReadings)
    {
        Fixture::BuildingOptions options;
        options.heatingType = readings ? 0 : 2;
        open(options);
        h.session.pelkoranBilgi.APART_ISKAN_ELEKTRIK = 0;
        flatWithResident(QStringLiteral("1"), QStringLiteral("Ayşe Kiracı"), 100);
        flatWithResident(QStringLiteral("2"), QStringLiteral("Bora Kiracı"), 120);
        flatWithResident(QStringLiteral("3"), QStringLiteral("Cem Kiracı"), 80);
        h.f.installation(b, QStringLiteral("T1"), readings ? 1 : 4, 0);
        s = std::make_unique<Screen>(h);
    }
    void tick(const char *name)
    {
        QCheckBox *box = s->get<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void enter(const char *name, const QString &digits)
    {
        QLineEdit *e = s->edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, digits);
        QTest::keyClick(e, Qt::Key_Return);
    }
    void fill() override
    {
        s->click(readings ? "BtnElektirik" : "BtnDogalgaz");
        s->pick(QStringLiteral("T1"));
        s->fill(QStringLiteral("F-%1").arg(++serial), QStringLiteral("1000"));
        if (readings) {
            tick("CheckIskanBolustur");
            // Each flat's reading goes on from its last one; Enter moves to the next flat.
            for (int flat = 0; flat < 3; ++flat)
                enter("I_SonEndeks", QString::number(s->edit("I_IlkEndeks")->text().toInt() + 10 * (flat + 1)));
        } else {
            tick("CheckFaturayiBolustur");
        }
        h.ui.answerYes();
    }
    void act() override { s->click("BtnYeniFaturaKaydet"); }
    bool readings;
    int serial = 0;
    std::unique_ptr<Screen> s;
};

// A member's debt deleted with a reason on the confirmation screen, which closes itself
// afterwards: each deletion opens a new one on a new debt.
struct Deletion : ScreenAction {
    Deletion()
    {
        open();
        flat = flatWithResident(QStringLiteral("1"), QStringLiteral("Ayşe Yılmaz"), 100, &resident);
    }
    void fill() override
    {
        if (!w || !w->isVisible()) {
            const int id = h.f.debt(b, flat, resident, Money::fromKurus(15075));
            h.session.sil = SIL();
            h.session.sil.UY_AP = QStringLiteral("Üye");
            h.session.sil.TEK_KAYITMI = 0;
            h.session.sil.HAREKETID = id;
            h.session.sil.TUR = 0;
            h.session.sil.TUR_DETAY = 1;
            w = std::make_unique<TFrmSil>(h.ctx);
            w->setSingleRecord({QStringLiteral("Adı Soyadı"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"),
                                QStringLiteral("Tutar"), QStringLiteral("Açıklama")},
                               {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Borç"), QString(), QStringLiteral("150,75"),
                                QString()});
            w->show();
        }
        retype(w.get(), "L_Aciklama", QStringLiteral("Yanlış kayıt"));
    }
    void act() override { click(w.get(), "BtnSil"); }
    int flat = 0, resident = 0;
    std::unique_ptr<TFrmSil> w;
};

// A new building and its manager, signed up from the main window with the SMS code; each
// sign-up asks for a code afresh with a new e-mail.
struct SignUp : Action {
    SignUp()
    {
        QString error;
        if (!gateway.start(&error))
            qFatal("%s", qPrintable(error));
        MainWindowHarness::publishThisVersion(*t);
        relaxCodeLimits(*t);
        sender = std::make_unique<OutboxSender>(*t, gateway);
        gateway.beforeReading = [this] { sender->drain(); };
        h = std::make_unique<MainWindowHarness>(*t);
        w = h->start();
        panel = w->findChild<SignUpPanel *>(QStringLiteral("PYeniKullanici"));
    }
    ~SignUp() override
    {
        w.reset();
        h.reset();
    }
    RecordingUi &ui() override { return h->ui; }
    void fill() override
    {
        if (!panel->isVisible()) {
            w->signInPanel().BtnYeniKullaniciClick();
            retype(w.get(), "E_ApartAdi", QStringLiteral("Çınar Sitesi"));
            retype(w.get(), "E_ApartAdres", QStringLiteral("Bağdat Cad. No: 5"));
            w->findChild<QComboBox *>(QStringLiteral("ComboIsınma"))->setCurrentIndex(2);
            retype(w.get(), "E_ApartM2", QStringLiteral("1250"));
            retype(w.get(), "E_YonAdi", QStringLiteral("Ayşe Öztürk"));
            retype(w.get(), "E_YonMail", QStringLiteral("kayit%1@ornek.com").arg(++serial));
            retype(w.get(), "E_YonSifre", QStringLiteral("Gizli Şifre 1"));
            retype(w.get(), "E_YonSifre2", QStringLiteral("Gizli Şifre 1"));
            QLineEdit *phone = child<QLineEdit>(w.get(), "E_YonTel");
            phone->setCursorPosition(0);
            QTest::keyClicks(phone, QStringLiteral("5321112233"));
            child<QCheckBox>(w.get(), "CheckOnay")->setChecked(true);
            h->ui.answerYes();
            click(w.get(), "BtnYeniKullaniciKaydet");
        }
        retype(w.get(), "E_SmsOnayGir", gateway.lastSignUpCode());
    }
    void act() override { click(w.get(), "BtnUyeligiTamamla"); }
    SmsGatewayStandIn gateway;
    std::unique_ptr<OutboxSender> sender;
    std::unique_ptr<MainWindowHarness> h;
    std::unique_ptr<TFrmAnaform> w;
    SignUpPanel *panel = nullptr;
    int serial = 0;
};

std::unique_ptr<Action> make(const QString &name)
{
    if (name == QLatin1String("dues"))
        return std::make_unique<Dues>(false);
    if (name == QLatin1String("dues to owners"))
        return std::make_unique<Dues>(true);
    if (name == QLatin1String("payment"))
        return std::make_unique<Payment>();
    if (name == QLatin1String("income"))
        return std::make_unique<Income>();
    if (name == QLatin1String("expense"))
        return std::make_unique<Expense>(false);
    if (name == QLatin1String("invoice payment"))
        return std::make_unique<Expense>(true);
    if (name == QLatin1String("invoice by area"))
        return std::make_unique<Invoice>(false);
    if (name == QLatin1String("invoice by readings"))
        return std::make_unique<Invoice>(true);
    if (name == QLatin1String("deletion"))
        return std::make_unique<Deletion>();
    if (name == QLatin1String("sign-up"))
        return std::make_unique<SignUp>();
    qFatal("no action %s", qPrintable(name));
}

QString describe(const QList<RecordingUi::Call> &calls)
{
    QStringList lines;
    for (const RecordingUi::Call &c : calls)
        lines << c.caption + QStringLiteral(": ") + c.text;
    return lines.join(QStringLiteral(" / "));
}

// The books checker on the whole database; its findings when it finds any.
QString booksFindings()
{
    QString out;
    const int status = t->runScript(QStringLiteral("check-books"), {}, {}, &out);
    return status == 0 ? QString() : QStringLiteral("check-books %1: %2").arg(status).arg(out);
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

    QMap<QString, QString> sums() { return checksums(t->adminHandle()); }

    // The action done with nothing failing: told once by the pop-up, something written, the
    // form reset. *k: how many statements it ran.
    void cleanRun(Action &a, long long *k)
    {
        a.ui().clear();
        a.fill();
        const auto before = sums();
        StatementFault::arm(0);
        a.act();
        *k = StatementFault::count();
        StatementFault::disarm();
        QVERIFY2(a.ui().messages().isEmpty(), qPrintable(describe(a.ui().messages())));
        QCOMPARE(a.ui().notices().size(), 1);
        QVERIFY(!changedTables(before, sums()).isEmpty());
        QVERIFY2(pressAgainWritesNothing(a), "a second press wrote again");
    }

    // After a written action the form is reset: pressing the button again at once writes
    // nothing a second time.
    bool pressAgainWritesNothing(Action &a)
    {
        const auto before = sums();
        a.act();
        a.ui().clear();
        return changedTables(before, sums()).isEmpty();
    }

private Q_SLOTS:
    void initTestCase() { t = new TestDatabase(QStringLiteral("faults")); }
    void cleanupTestCase()
    {
        StatementFault::disarm();
        delete t;
    }

    void eachStatementRefused_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *name : {"dues", "dues to owners", "payment", "income", "expense", "invoice payment", "invoice by area", "invoice by readings", "deletion",
                                 "sign-up"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void eachStatementRefused()
    {
        QFETCH(QString, action);
        const std::unique_ptr<Action> a = make(action);
        long long k = 0;
        cleanRun(*a, &k);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(k > 0);
        qInfo("%s: %lld statements", qPrintable(action), k);
        QCOMPARE(booksFindings(), QString());
        bool written = false;
        for (long long n = 1; n <= k; ++n) {
            const QString at = QStringLiteral("statement %1 of %2").arg(n).arg(k);
            a->ui().clear();
            a->fill();
            const auto before = sums();
            StatementFault::arm(n);
            a->act();
            const long long sent = StatementFault::count();
            StatementFault::disarm();

            // Told once, with the server's refusal; that statement was the last one sent.
            const auto messages = a->ui().messages();
            QVERIFY2(messages.size() == 1, qPrintable(at + QStringLiteral(": ") + describe(messages)));
            QVERIFY2(messages[0].text.startsWith(kRefused), qPrintable(at + QStringLiteral(": ") + describe(messages)));
            QCOMPARE(sent, n);
            const QString refused = messages[0].text.mid(kRefused.size());
            const QStringList changed = changedTables(before, sums());
            if (changed.isEmpty()) {
                // Refused before its commit: nothing written and no success claimed.
                QVERIFY2(!written, qPrintable(at + QStringLiteral(": nothing written after a later statement wrote")));
                QVERIFY2(a->ui().notices().isEmpty(), qPrintable(at + QStringLiteral(": success claimed, nothing written")));
            } else {
                // Written whole and said so; only a read after the commit was refused.
                written = true;
                QVERIFY2(refused.startsWith(QLatin1String("SELECT")),
                         qPrintable(at + QStringLiteral(" (") + refused + QStringLiteral(") left ") + changed.join(u',')));
                QVERIFY2(a->ui().notices().size() == 1, qPrintable(at + QStringLiteral(": written, but not said")));
                QVERIFY2(pressAgainWritesNothing(*a), qPrintable(at + QStringLiteral(": the form kept what was written")));
            }
            QCOMPARE(booksFindings(), QString());

            // The same screen does it again, now that the server answers.
            a->ui().clear();
            a->fill();
            const auto again = sums();
            StatementFault::arm(0);
            a->act();
            const long long redone = StatementFault::count();
            StatementFault::disarm();
            QVERIFY2(a->ui().messages().isEmpty(), qPrintable(at + QStringLiteral(" then: ") + describe(a->ui().messages())));
            QVERIFY2(a->ui().notices().size() == 1, qPrintable(at + QStringLiteral(" then: no notice")));
            QVERIFY2(!changedTables(again, sums()).isEmpty(), qPrintable(at + QStringLiteral(" then: nothing written")));
            QCOMPARE(redone, k);
        }
        QCOMPARE(booksFindings(), QString());
    }

    // The server ends the program's connection in the middle of a save: nothing of it stays,
    // the user is told once, and the next save, at once, goes through on a new connection.
    void connectionKilledMidAction()
    {
        Fixture f(t->handle());
        const int b = f.building();
        f.user(b, QStringLiteral("baglanti@ornek.com"), QStringLiteral("gizli"));
        f.item(b, ItemKind::Expense, 91, QStringLiteral("Elektrik Tamiri"));
        f.buildingMovement(b, 0, 1, Money::fromLira(1500));
        MainWindowHarness m(*t);
        QVERIFY(m.signIn(QStringLiteral("baglanti@ornek.com"), QStringLiteral("gizli")));
        const QString connection = sqlScalar(m.own.handle(), QStringLiteral("SELECT CONNECTION_ID()")).toString();
        const auto kill = [&] {
            QSqlQuery q(t->adminHandle());
            if (!q.exec(QStringLiteral("KILL CONNECTION ") + connection))
                qFatal("%s", qPrintable(q.lastError().text()));
        };
        bool opened = false;
        m.ctx.showModal = [&](QDialog *d) {
            opened = true;
            d->show();
            const auto save = [&](long long killAt) {
                choose(child<QComboBox>(d, "ComboGiderAdi"), QStringLiteral("Elektrik Tamiri"));
                retype(d, "EGiderTutar", QStringLiteral("250"));
                m.ui.clear();
                const auto before = sums();
                StatementFault::arm(killAt, kill);
                QPushButton *button = child<QPushButton>(d, "BtnGiderKaydet");
                // Through the window, which checks the connection before a click reaches a control.
                QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                                  button->mapTo(button->window(), button->rect().center()));
                StatementFault::disarm();
                return changedTables(before, sums());
            };
            // The third statement of the save, inside its transaction.
            QCOMPARE(save(3), QStringList());
            QVERIFY2(m.ui.messages().size() == 1, qPrintable(describe(m.ui.messages())));
            QVERIFY(m.ui.notices().isEmpty());
            QVERIFY(!save(0).isEmpty());
            QVERIFY2(m.ui.messages().isEmpty(), qPrintable(describe(m.ui.messages())));
            QCOMPARE(m.ui.notices().size(), 1);
            QCOMPARE(booksFindings(), QString());
        };
        QWidget *tile = m.get<QWidget>("ImgGider");
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QVERIFY(opened);
        QVERIFY(sqlScalar(m.own.handle(), QStringLiteral("SELECT CONNECTION_ID()")).toString() != connection);
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
