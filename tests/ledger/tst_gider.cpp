// The expense screen against a real database: the list of items and unpaid invoices, the
// cash limit, invoice payments, the 90-day list, refusals, two managers spending at once,
// and the ways the main window opens the screen.
#include "support/ScreenHarness.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "common/FrmGelirGiderTanimlama.h"
#include "common/DeletionStore.h"
#include "ledger/ExpenseStore.h"
#include "ledger/FrmGider.h"
#include "support/MainWindowHarness.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

Money lira(const char *text) { return *Money::fromDecimalText(QString::fromLatin1(text)); }

QString today(int daysBack = 0) { return QDate::currentDate().addDays(-daysBack).toString(QStringLiteral("dd.MM.yyyy")); }

struct Screen {
    explicit Screen(ScreenHarness &h) : w(h.ctx) { w.show(); }

    QComboBox *combo() { return child<QComboBox>(&w, "ComboGiderAdi"); }
    QLineEdit *amount() { return child<QLineEdit>(&w, "EGiderTutar"); }
    QLineEdit *description() { return child<QLineEdit>(&w, "EGiderAciklama"); }
    QStringList choices()
    {
        QStringList r;
        for (int i = 0; i < combo()->count(); ++i)
            r << combo()->itemText(i);
        return r;
    }
    void pick(const QString &text) { choose(combo(), text); }
    void typeAmount(const QString &text)
    {
        amount()->setFocus();
        QTest::keyClick(amount(), Qt::Key_Delete);
        typeText(amount(), text);
    }
    void typeDescription(const QString &text) { typeText(description(), text); }
    void setDate(const QDate &d) { child<QDateEdit>(&w, "DateGiderTarih")->setDate(d); }
    void save() { QTest::mouseClick(child<QPushButton>(&w, "BtnGiderKaydet"), Qt::LeftButton); }
    QStringList grid() { return gridRows(child<QTableView>(&w, "DBSon30GunGider")); }

    TFrmGider w;
};

// The building's cash movements of kinds 1 and 2 as "id/kind/detail/amount/description/date/user".
QStringList expenses(Fixture &f, int b)
{
    SqlQuery q(f.handle(), QStringLiteral("SELECT CONCAT_WS('/', T_HAREKETID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ACIKLAMA,"
                                          " DATE_FORMAT(T_ODEMETAR, '%d.%m.%Y'), T_CREATEUSER) AS R"
                                          " FROM A_APART_HAREKET WHERE T_APARTID = :B AND T_TUR IN (1, 2) ORDER BY T_HAREKETID"));
    q.bind(QStringLiteral("B"), b).exec();
    QStringList r;
    while (q.next())
        r << q.text(QStringLiteral("R"));
    return r;
}

int counter(Fixture &f, int b)
{
    return f.value(QStringLiteral("SELECT T_HAREKETID FROM A_PELKORAN_TANIM WHERE T_ID = :B"), QStringLiteral("B"), b).toInt();
}

QString invoiceState(Fixture &f, int invoiceId)
{
    return f.value(QStringLiteral("SELECT CONCAT(T_ODENDIMI, '/', T_ODENDIMI_HAREKETID) FROM A_FATURA WHERE T_ID = :F"),
                   QStringLiteral("F"), invoiceId)
        .toString();
}

QString label(const char *kind, const QString &installation, const char *amount, int invoiceId)
{
    return QStringLiteral("%1 - Tes.No:%2 - %3 TL (Id:%4 )")
        .arg(QString::fromUtf8(kind), installation, QString::fromLatin1(amount))
        .arg(invoiceId);
}

} // namespace

class TestGider : public SignInTestCase {
    Q_OBJECT

private Q_SLOTS:
    // One list: the active expense items and the unpaid invoices of this building, sorted
    // as Turkish is read; passive items, paid invoices, income items and other buildings'
    // rows stay out.
    void choiceList()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int other = h.f.building();
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Çatı Onarımı"));
        h.f.item(b, ItemKind::Expense, 2, QStringLiteral("Kapıcı'nın Maaşı"));
        h.f.item(b, ItemKind::Expense, 3, QStringLiteral("Asansör Bakımı"));
        h.f.item(b, ItemKind::Expense, 4, QStringLiteral("Eski Gider"), false);
        h.f.item(b, ItemKind::Income, 1, QStringLiteral("Bağış"));
        h.f.item(other, ItemKind::Expense, 1, QStringLiteral("Bahçe"));
        h.f.installation(b, QStringLiteral("4001"), 1);
        h.f.installation(b, QStringLiteral("4002"), 2);
        h.f.installation(other, QStringLiteral("4003"), 1);
        const QDate d = QDate::currentDate();
        const int electricity = h.f.invoice(b, QStringLiteral("4001"), 1, lira("1234.5"), d, d.addDays(10));
        const int water = h.f.invoice(b, QStringLiteral("4002"), 2, lira("45.1"), d, d.addDays(10));
        h.f.invoice(b, QStringLiteral("4002"), 2, lira("60"), d, d.addDays(10), true);
        h.f.invoice(other, QStringLiteral("4003"), 1, lira("70"), d, d.addDays(10));

        Screen s(h);
        QCOMPARE(s.choices(), (QStringList{QStringLiteral("Asansör Bakımı"), QStringLiteral("Çatı Onarımı"),
                                           label("Elektrik", QStringLiteral("4001"), "1.234,50", electricity),
                                           QStringLiteral("Kapıcı'nın Maaşı"),
                                           label("Su", QStringLiteral("4002"), "45,10", water)}));
        QCOMPARE(s.combo()->currentIndex(), -1);
        QCOMPARE(child<QTabWidget>(&s.w, "PageGider")->tabText(0), QStringLiteral("Site-Pelkoran Gideri   "));
        QCOMPARE(s.w.windowTitle(), QStringLiteral("Gider Ekranı"));
        QCOMPARE(child<QDateEdit>(&s.w, "DateGiderTarih")->date(), QDate::currentDate());

        // A name with a quote in it is only a value.
        h.f.buildingMovement(b, 0, 1, lira("100"));
        s.pick(QStringLiteral("Kapıcı'nın Maaşı"));
        QCOMPARE(s.w.choiceKind(), 2);
        s.typeAmount(QStringLiteral("75"));
        s.save();
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(expenses(h.f, b), QStringList{QStringLiteral("%1/1/2/75.00//%2/%3")
                                                   .arg(counter(h.f, b))
                                                   .arg(today())
                                                   .arg(h.session.girisBilgileri.USERID)});
    }

    // With 500,00 in the cash, 500,00 may go out and 500,01 may not.
    void cashLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the whole cash") << "500,00" << true;
        QTest::newRow("one kuruş more") << "500,01" << false;
    }
    void cashLimit()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Temizlik Malzemesi"));
        h.f.buildingMovement(b, 0, 1, lira("300"));
        const int flat = h.f.flat(b, h.f.block(b, QStringLiteral("A")), QStringLiteral("1"));
        h.f.payment(b, flat, 0, lira("200"));
        const int before = counter(h.f, b);
        int dashboards = 0;

        Screen s(h);
        s.w.refreshDashboard = [&] { ++dashboards; };
        s.pick(QStringLiteral("Temizlik Malzemesi"));
        s.typeAmount(typed);
        QCOMPARE(s.amount()->text(), typed);
        s.typeDescription(QStringLiteral("Deterjan ve çöp poşeti"));
        s.save();

        if (!accepted) {
            QCOMPARE(h.ui.messages().size(), 1);
            QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Bakiye..."));
            QCOMPARE(h.ui.lastMessage().text, QStringLiteral(" Bakiye Yetersizdir. Kasanızdaki Bakiye : 500,00 TL"));
            QCOMPARE(s.w.focusWidget(), s.amount());
            QVERIFY(expenses(h.f, b).isEmpty());
            QCOMPARE(counter(h.f, b), before);
            QCOMPARE(s.amount()->text(), typed); // the form keeps its entries
            QCOMPARE(s.combo()->currentText(), QStringLiteral("Temizlik Malzemesi"));
            QVERIFY(h.ui.notices().isEmpty());
            QCOMPARE(dashboards, 0);
            return;
        }
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(counter(h.f, b), before + 1);
        QCOMPARE(expenses(h.f, b), QStringList{QStringLiteral("%1/1/1/500.00/Deterjan ve çöp poşeti/%2/%3")
                                                   .arg(before + 1)
                                                   .arg(today())
                                                   .arg(h.session.girisBilgileri.USERID)});
        QCOMPARE(ExpenseStore::cash(h.f.handle(), b), Money());
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Gider Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines, (QStringList{QStringLiteral("500,00TL tutarında"), QStringLiteral("Temizlik Malzemesi"),
                                                       QStringLiteral("Gider Olarak Eklendi."), QString()}));
        QCOMPARE(s.grid(), QStringList{today() + QStringLiteral("|Temizlik Malzemesi|500,00|Deterjan ve çöp poşeti")});
        QCOMPARE(s.combo()->currentIndex(), -1);
        QCOMPARE(s.amount()->text(), QString());
        QCOMPARE(s.description()->text(), QString());
        QCOMPARE(dashboards, 1);
    }

    // Choosing an unpaid invoice fills its amount and serial number and locks the
    // description; recording it pays the invoice with the new movement, whatever amount
    // finally went out, and it leaves the list.
    void invoicePayment_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the invoice's own amount
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("shown");
        QTest::newRow("invoice amount") << "" << "1234.50" << "1.234,50";
        QTest::newRow("amount changed") << "1000" << "1000.00" << "1.000,00";
    }
    void invoicePayment()
    {
        QFETCH(QString, typed);
        QFETCH(QString, recorded);
        QFETCH(QString, shown);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Tamirat"));
        h.f.buildingMovement(b, 0, 1, lira("5000"));
        h.f.installation(b, QStringLiteral("7788"), 1);
        const QDate d = QDate::currentDate();
        const int invoice = h.f.invoice(b, QStringLiteral("7788"), 1, lira("1234.5"), d.addDays(-5), d.addDays(5));
        const QString number = h.f.value(QStringLiteral("SELECT T_FATURA_NO FROM A_FATURA WHERE T_ID = :F"),
                                         QStringLiteral("F"), invoice).toString();
        const QString text = label("Elektrik", QStringLiteral("7788"), "1.234,50", invoice);

        Screen s(h);
        s.pick(text);
        QCOMPARE(s.w.choiceKind(), 1);
        QCOMPARE(s.amount()->text(), QStringLiteral("1.234,50"));
        QCOMPARE(s.description()->text(), QStringLiteral("Fatura Seri No: ") + number);
        QVERIFY(!s.description()->isEnabled());
        if (!typed.isEmpty())
            s.typeAmount(typed);
        QCOMPARE(s.amount()->text(), shown);
        s.save();

        QVERIFY(h.ui.messages().isEmpty());
        const int movement = counter(h.f, b);
        QCOMPARE(invoiceState(h.f, invoice), QStringLiteral("1/%1").arg(movement));
        QCOMPARE(expenses(h.f, b), QStringList{QStringLiteral("%1/2/%2/%3/Fatura Seri No: %4/%5/%6")
                                                   .arg(movement)
                                                   .arg(invoice)
                                                   .arg(recorded, number, today())
                                                   .arg(h.session.girisBilgileri.USERID)});
        QCOMPARE(h.ui.lastNotice().lines,
                 (QStringList{shown + QStringLiteral("TL tutarında"), text, QStringLiteral("Gider Olarak Eklendi."), QString()}));
        QCOMPARE(s.choices(), QStringList{QStringLiteral("Tamirat")});
        QCOMPARE(s.grid(), QStringList{today() + QStringLiteral("|Elektirik|%1|Fatura Seri No: %2").arg(shown, number)});
        // The description stays locked until an expense item is chosen.
        QVERIFY(!s.description()->isEnabled());
        s.pick(QStringLiteral("Tamirat"));
        QVERIFY(s.description()->isEnabled());
        QCOMPARE(s.amount()->text(), QString());
    }

    // Paid meanwhile by another manager: this payment is refused and the list reloaded.
    void invoicePaidMeanwhile()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.buildingMovement(b, 0, 1, lira("5000"));
        h.f.installation(b, QStringLiteral("9911"), 2);
        const QDate d = QDate::currentDate();
        const int invoice = h.f.invoice(b, QStringLiteral("9911"), 2, lira("80"), d, d);
        Screen s(h);
        s.pick(label("Su", QStringLiteral("9911"), "80,00", invoice));
        SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI = 1, T_ODENDIMI_HAREKETID = 99 WHERE T_ID = :F"))
            .bind(QStringLiteral("F"), invoice)
            .exec();
        const int before = counter(h.f, b);
        s.save();
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Fatura"));
        QCOMPARE(invoiceState(h.f, invoice), QStringLiteral("1/99"));
        QVERIFY(expenses(h.f, b).isEmpty());
        QCOMPARE(counter(h.f, b), before);
        QVERIFY(s.choices().isEmpty());
    }

    // The grid holds what is dated from 90 days ago on.
    void ninetyDays_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("listed");
        QTest::newRow("90 days ago") << 90 << true;
        QTest::newRow("91 days ago") << 91 << false;
    }
    void ninetyDays()
    {
        QFETCH(int, daysBack);
        QFETCH(bool, listed);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Bahçe Bakımı"));
        h.f.buildingMovement(b, 0, 1, lira("1000"));
        Screen s(h);
        s.pick(QStringLiteral("Bahçe Bakımı"));
        s.setDate(QDate::currentDate().addDays(-daysBack));
        s.typeAmount(QStringLiteral("120"));
        s.save();
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(expenses(h.f, b), QStringList{QStringLiteral("%1/1/1/120.00//%2/%3")
                                                   .arg(counter(h.f, b))
                                                   .arg(today(daysBack))
                                                   .arg(h.session.girisBilgileri.USERID)});
        const QStringList expected{today(daysBack) + QStringLiteral("|Bahçe Bakımı|120,00|")};
        QCOMPARE(s.grid(), listed ? expected : QStringList{});
    }

    // Refusals before anything is written: no choice, no amount, and an item that is no
    // longer an active expense item (switched off before or after it was chosen).
    void refusals_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("passiveWhen"); // 0 never, 1 before choosing, 2 after choosing
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing chosen") << "" << "10" << 0 << "Hata: 40" << "Gider Türü Seçiniz. " << "ComboGiderAdi";
        QTest::newRow("no amount") << "Boya" << "" << 0 << "Hata: 41" << "Gider tutarını giriniz. " << "EGiderTutar";
        QTest::newRow("zero amount") << "Boya" << "0" << 0 << "Hata: 41" << "Gider tutarını giriniz. " << "EGiderTutar";
        QTest::newRow("passive before choosing") << "Boya" << "10" << 1 << "Hata: 40" << "Gider Türü Seçiniz. " << "ComboGiderAdi";
        QTest::newRow("passive after choosing") << "Boya" << "10" << 2 << "Hata: 40" << "Gider Türü Seçiniz. " << "ComboGiderAdi";
    }
    void refusals()
    {
        QFETCH(QString, choice);
        QFETCH(QString, typed);
        QFETCH(int, passiveWhen);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Boya"));
        h.f.buildingMovement(b, 0, 1, lira("1000"));
        const int before = counter(h.f, b);
        Screen s(h);
        const auto passive = [&] {
            SqlQuery(h.f.handle(), QStringLiteral("UPDATE A_GENELKOD SET T_AKTIF = 0 WHERE T_APARTID = :B"))
                .bind(QStringLiteral("B"), b)
                .exec();
        };
        if (passiveWhen == 1)
            passive();
        if (!choice.isEmpty())
            s.pick(choice);
        if (passiveWhen == 2)
            passive();
        s.typeAmount(typed);
        s.save();
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        QCOMPARE(s.w.focusWidget()->objectName(), focus);
        QVERIFY(expenses(h.f, b).isEmpty());
        QCOMPARE(counter(h.f, b), before);
    }

    // A choice whose look-up failed is taken back, so the screen never shows a kind it will
    // then refuse; chosen again once the server answers, it saves.
    void failedChoiceIsTakenBack()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Boya"));
        h.f.buildingMovement(b, 0, 1, lira("1000"));
        Screen s(h);
        StatementFault::arm(1);
        s.pick(QStringLiteral("Boya"));
        StatementFault::disarm();
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(s.combo()->currentIndex(), -1);
        QCOMPARE(s.combo()->currentText(), QString());

        s.pick(QStringLiteral("Boya"));
        s.typeAmount(QStringLiteral("25"));
        s.save();
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(expenses(h.f, b).size(), 1);
        QVERIFY(expenses(h.f, b).constFirst().contains(QStringLiteral("/25.00/")));
    }

    // Two managers spend 300,00 each from 500,00 at the same moment: the second waits for
    // the first and is refused with what is left.
    void concurrentExpenses()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Asansör"));
        h.f.buildingMovement(b, 0, 1, lira("500"));
        Screen s(h);
        s.pick(QStringLiteral("Asansör"));
        s.typeAmount(QStringLiteral("300"));

        std::atomic<bool> holding{false};
        std::atomic<bool> sawWait{false};
        std::atomic<int> otherOutcome{-1};
        std::thread other([&] {
            auto db = t->connect(QStringLiteral("other_manager"));
            {
                // The other manager's expense is written but not yet committed.
                Transaction outer(db->handle());
                ExpenseStore::Expense e;
                e.apartId = b;
                e.userId = 1;
                e.categoryCode = 1;
                e.amount = lira("300");
                e.description = QStringLiteral("diğer yönetici");
                e.date = QDate::currentDate();
                otherOutcome = int(ExpenseStore::record(db->handle(), e).outcome);
                holding = true;
                // Commit only once this screen's recording waits for the building's row (its locking
                // read stays in the process list until this commits).
                for (int i = 0; i < 200 && !sawWait; ++i) {
                    sawWait = sqlScalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                                                  " WHERE ID <> CONNECTION_ID() AND DB LIKE CONCAT(DATABASE(), '%') AND INFO LIKE '%FOR UPDATE'"))
                                  .toInt()
                        > 0;
                    if (!sawWait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                outer.commit();
            }
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        s.save();
        other.join();

        QCOMPARE(otherOutcome.load(), int(ExpenseStore::Outcome::Recorded));
        QVERIFY(sawWait);
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral(" Bakiye Yetersizdir. Kasanızdaki Bakiye : 200,00 TL"));
        QCOMPARE(expenses(h.f, b).size(), 1);
        QVERIFY(expenses(h.f, b).first().contains(QStringLiteral("diğer yönetici")));
        QCOMPARE(ExpenseStore::cash(h.f.handle(), b), lira("200"));
    }

    // A manager deletes the building's only income while another spends it: the expense waits
    // for the deletion and is refused, so the cash never goes below zero through it.
    void expenseWaitsForADeletionOfTheCash()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Asansör"));
        const int income = h.f.buildingMovement(b, 0, 1, lira("500"));

        std::atomic<bool> sawWait{false};
        std::atomic<int> outcome{-1};
        {
            Transaction deletion(h.f.handle());
            const DeletionStamp stamp{.apartId = b, .userId = 1, .pcName = QStringLiteral("pc"),
                                      .reason = QStringLiteral("yanlış giriş")};
            QVERIFY(DeletionStore(h.f.handle()).buildingMovement(stamp, income, 0, 1).done());
            std::thread other([&] {
                auto db = t->connect(QStringLiteral("other_manager"));
                ExpenseStore::Expense e;
                e.apartId = b;
                e.userId = 1;
                e.categoryCode = 1;
                e.amount = lira("500");
                e.date = QDate::currentDate();
                outcome = int(ExpenseStore::record(db->handle(), e).outcome);
            });
            // Commit the deletion only once the expense waits for the building's row.
            for (int i = 0; i < 200 && !sawWait && outcome < 0; ++i) {
                sawWait = sqlScalar(h.f.handle(), QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                                                 " WHERE ID <> CONNECTION_ID() AND DB LIKE CONCAT(DATABASE(), '%') AND INFO LIKE '%FOR UPDATE'"))
                              .toInt()
                    > 0;
                if (!sawWait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            deletion.commit();
            other.join();
        }
        QVERIFY(sawWait);
        QCOMPARE(outcome.load(), int(ExpenseStore::Outcome::ShortOfCash));
        QCOMPARE(ExpenseStore::cash(h.f.handle(), b), Money());
    }

    // Enter walks the entry fields in order; the list and the date take no typing; Esc closes.
    void keyboard()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Boya"));
        Screen s(h);
        s.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        auto *date = child<QDateEdit>(&s.w, "DateGiderTarih");
        s.combo()->setFocus();
        QTest::keyClick(s.combo(), Qt::Key_B);
        QCOMPARE(s.combo()->currentIndex(), -1);
        QTest::keyClick(s.combo(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClick(date, Qt::Key_5);
        QCOMPARE(date->date(), QDate::currentDate());
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.amount());
        QTest::keyClick(s.amount(), Qt::Key_7);
        QTest::keyClick(s.amount(), Qt::Key_Return);
        QCOMPARE(s.amount()->text(), QStringLiteral("7,00"));
        QCOMPARE(QApplication::focusWidget(), s.description());
        QTest::keyClick(s.description(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("BtnGiderKaydet"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!s.w.isVisible());
        QVERIFY(expenses(h.f, b).isEmpty());
    }

    // The link opens the item screen preset to expenses; a new item is offered at once.
    void newItemLink()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.item(b, ItemKind::Expense, 1, QStringLiteral("Boya"));
        Screen s(h);
        s.pick(QStringLiteral("Boya"));
        int shown = 0;
        h.ctx.showModal = [&](QDialog *d) {
            ++shown;
            auto *items = qobject_cast<TFrmGelirGiderTanimlama *>(d);
            QVERIFY(items);
            QCOMPARE(items->kind(), ItemKind::Expense);
            auto *name = child<QLineEdit>(items, "ETanimlama");
            QCOMPARE(name->placeholderText(), QStringLiteral("Yeni Giderin Adını Giriniz."));
            items->show();
            typeText(name, QStringLiteral("Güvenlik Kamerası"));
            QTest::mouseClick(child<QPushButton>(items, "BtnGGKaydet"), Qt::LeftButton);
        };
        auto *link = child<QLabel>(&s.w, "Label17");
        QCOMPARE(link->text(), QStringLiteral("Gider Türü Tanımlamak İçin Tıklayınız."));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(shown, 1);
        QCOMPARE(s.choices(), (QStringList{QStringLiteral("Boya"), QStringLiteral("Güvenlik Kamerası")}));
        QCOMPARE(s.combo()->currentIndex(), -1);
        QCOMPARE(s.w.choiceKind(), 0);
    }

    // The "Gider" tile and the unpaid-invoices box open the screen on its first page in the
    // main window's state; what it records shows on the dashboard when it closes.
    void openedFromMainWindow_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("tile") << "ImgGider" << false;
        QTest::newRow("label, maximised") << "LGider" << true;
        QTest::newRow("invoices' picture") << "Image12" << false;
        QTest::newRow("invoices' figure, maximised") << "B_OdemeBekleyenFatura" << true;
    }
    void openedFromMainWindow()
    {
        QFETCH(QString, target);
        QFETCH(bool, maximised);
        Fixture f(t->handle());
        const int b = f.building();
        static int users = 0;
        const QString email = QStringLiteral("gider%1@ornek.com").arg(++users);
        f.user(b, email, QStringLiteral("gizli"));
        f.item(b, ItemKind::Expense, 1, QStringLiteral("Elektrik Tamiri"));
        f.buildingMovement(b, 0, 1, lira("1500"));
        MainWindowHarness m(*t);
        QVERIFY(m.signIn(email, QStringLiteral("gizli")));
        QCOMPARE(m.text("B_TurkLirasi"), QStringLiteral("1.500,00"));
        if (maximised)
            m.window->setWindowState(Qt::WindowMaximized);

        QStringList opened;
        m.ctx.showModal = [&](QDialog *d) {
            auto *screen = qobject_cast<TFrmGider *>(d);
            QVERIFY(screen);
            opened << d->windowTitle();
            QCOMPARE(bool(d->windowState() & Qt::WindowMaximized), maximised);
            QCOMPARE(screen->page()->currentIndex(), 0);
            d->show();
            choose(child<QComboBox>(d, "ComboGiderAdi"), QStringLiteral("Elektrik Tamiri"));
            typeText(child<QLineEdit>(d, "EGiderTutar"), QStringLiteral("250"));
            QTest::mouseClick(child<QPushButton>(d, "BtnGiderKaydet"), Qt::LeftButton);
        };
        auto *w = m.get<QWidget>(target.toLatin1().constData());
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCOMPARE(opened, QStringList{QStringLiteral("Gider Ekranı")});
        QVERIFY(m.ui.messages().isEmpty());
        QCOMPARE(m.text("B_TurkLirasi"), QStringLiteral("1.250,00"));
    }
};

QTEST_MAIN(TestGider)
#include "tst_gider.moc"
