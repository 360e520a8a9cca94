// The SMS page against a real database, the outbox's sender and the gateway stand-in: who
// is listed, what each run queues, sends and logs, its checks, the statistics, opted-out
// numbers, stopping a run and a run that outlives the page.
#include "support/ScreenHarness.h"

#include "db/SqlQuery.h"
#include "sms/SmsPage.h"
#include "sms/SmsParts.h"
#include "sms/SmsTexts.h"
#include "support/OutboxSender.h"
#include "support/SmsGatewayStandIn.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// Reads a dot-decimal literal into Money. The optional is dereferenced unchecked, so only valid
// literals belong here.
Money tl(const char *text) { return *Money::fromDecimalText(QString::fromLatin1(text)); }

const QString AliPhone = QStringLiteral("(555)100-00-01");
const QString OwnerPhone = QStringLiteral("(532)200-00-02");
const QString CanPhone = QStringLiteral("(555)300-00-03");
const QString ZeroPhone = QStringLiteral("(555)400-00-04");
const QString CreditPhone = QStringLiteral("(555)500-00-05");

// Block A: 1 Ali owes 1.250,50; 2 is vacant and its owner Hasan owes 300 on the owner's
// account; 3 Can owes 75; 4 Zeynep paid what she owed; 5 Deniz paid more than she owed.
// Another building's debtor must never show.
struct Building {
    // Signs in to a fresh building and fills block A. It also creates a second building with its
    // own debtor, and sets the session fields the page reads for the bank line and the log. id
    // holds the signed-in building.
    explicit Building(ScreenHarness &h)
    {
        Fixture &f = h.f;
        id = h.signIn(f.building());
        const int block = f.block(id, QStringLiteral("A"));
        auto flat = [&](const QString &door, const QString &owner, const QString &phone) {
            Fixture::FlatOptions o;
            o.owner = owner;
            o.ownerPhone = phone;
            return f.flat(id, block, door, o);
        };
        auto resident = [&](int flatId, const QString &name, const QString &phone) {
            Fixture::ResidentOptions o;
            o.phone = phone;
            return f.resident(id, flatId, name, o);
        };
        const int f1 = flat(QStringLiteral("1"), QStringLiteral("Sahip Bir"), QStringLiteral("(532)900-00-01"));
        const int ali = resident(f1, QStringLiteral("Ali Şahin"), AliPhone);
        f.debt(id, f1, ali, tl("1250.50"));
        const int f2 = flat(QStringLiteral("2"), QStringLiteral("Hasan Öz"), OwnerPhone);
        // A debt with resident 0 falls on the flat itself. debtList shows it as the owner's
        // account, with "(EvSahibi)" before the name.
        f.debt(id, f2, 0, tl("300"));
        const int f3 = flat(QStringLiteral("3"), QStringLiteral("Sahip Üç"), QStringLiteral("(532)900-00-03"));
        const int can = resident(f3, QStringLiteral("Can Ak"), CanPhone);
        f.debt(id, f3, can, tl("75"));
        // Flat 4's owner has no phone, so the meeting run names that owner and leaves the flat
        // out.
        const int f4 = flat(QStringLiteral("4"), QStringLiteral("Sahip Dört"), QString());
        const int zeynep = resident(f4, QStringLiteral("Zeynep Kaya"), ZeroPhone);
        f.debt(id, f4, zeynep, tl("40"));
        // The payment equals the debt, so the balance is zero and flat 4 never shows in the debt
        // list.
        f.payment(id, f4, zeynep, tl("40"));
        const int f5 = flat(QStringLiteral("5"), QStringLiteral("Sahip Beş"), QStringLiteral("(532)900-00-05"));
        const int deniz = resident(f5, QStringLiteral("Deniz Er"), CreditPhone);
        f.debt(id, f5, deniz, tl("10"));
        // 25 paid against 10 owed leaves -15, which is not a positive balance and is not listed.
        f.payment(id, f5, deniz, tl("25"));

        // The other building's 999 debt is there only to prove that no list or report crosses
        // buildings.
        const int other = f.building();
        const int otherBlock = f.block(other, QStringLiteral("B"));
        const int otherFlat = f.flat(other, otherBlock, QStringLiteral("9"));
        f.debt(other, otherFlat, f.resident(other, otherFlat, QStringLiteral("Başka Bina")), tl("999"));

        // The page builds its bank line from these two fields. checksBeforeSending clears the
        // number to reach the missing-bank message.
        h.session.pelkoranBilgi.APART_IBAN_BANKA = QStringLiteral("Ziraat Bankası");
        h.session.pelkoranBilgi.APART_IBAN_NO = QStringLiteral("120006200000000012345678");
        // logged() requires every log row to carry exactly this PC name and IP.
        h.session.girisBilgileri.PC_NAME = QStringLiteral("yonetim-pc");
        h.session.girisBilgileri.PC_IP = QStringLiteral("192.168.1.20");
    }
    int id = 0;
};

struct Page;
QString memo(Page &p, const char *name);

// Wraps an SmsPage that is shown at once and finds its children by object name, so the tests act
// through the widgets as a user does.
struct Page {
    explicit Page(ScreenHarness &h) : w(h.ctx) { w.show(); }
    template <typename T>
    T *get(const char *name) { return child<T>(&w, name); }
    QTableView *grid() { return get<QTableView>("DBGridSmsUyeListesi"); }
    void chooseDebt() { QTest::mouseClick(get<QRadioButton>("RadioMesajTuruBorc"), Qt::LeftButton); }
    void chooseMeeting() { QTest::mouseClick(get<QRadioButton>("RadioMesajTuruToplanti"), Qt::LeftButton); }
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    // Clicks the centre of the row's first cell. The default Ctrl adds the row to the selection,
    // while NoModifier replaces the selection with it.
    void pickRow(int row, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        const QRect r = grid()->visualRect(grid()->model()->index(row, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, mods, r.center());
    }
    void type(const char *field, const QString &text) { typeText(get<QLineEdit>(field), text); }
    SmsPage w;
};

// A memo shows its lines with the gateway's line breaks.
QString memo(Page &p, const char *name)
{
    // toPlainText joins lines with "\n", so each becomes "\r\n" to compare against the SmsTexts
    // output, which uses CRLF.
    return p.get<QPlainTextEdit>(name)->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

class TestSmsPage : public GatewayTestCase {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        GatewayTestCase::init();
        h = std::make_unique<ScreenHarness>(t);
        building = std::make_unique<Building>(*h);
        sender = std::make_unique<OutboxSender>(t, gateway);
        emptyOutbox(t);
    }
    // Teardown runs in reverse: the sender goes before the building and harness it works against.
    void cleanup()
    {
        sender.reset();
        building.reset();
        h.reset();
    }

    void pageStartsEmpty()
    {
        Page p(*h);
        // No kind is chosen at start, and all four group boxes stay hidden until one is.
        QCOMPARE(p.w.kind(), SmsPage::NoKind);
        for (const char *box : {"G_UyeListesi", "G_TOPLANTI", "G_SMSGONDER", "G_BORC"})
            QVERIFY2(!p.get<QGroupBox>(box)->isVisible(), box);
        QCOMPARE(p.get<QGroupBox>("RadioMesajTuru")->title(), QStringLiteral("Mesaj Türü"));
    }

    // Minimising the window and bringing it back keeps the choice; showing the page afresh
    // (another tab, then this one) starts it empty.
    void restoredWindowKeepsTheChoice()
    {
        Page p(*h);
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        p.chooseMeeting();
        p.type("E_ToplantiYeri", QStringLiteral("BODRUM"));
        // Minimising and restoring must not count as a fresh show.
        p.w.setWindowState(Qt::WindowMinimized);
        p.w.setWindowState(Qt::WindowNoState);
        QCOMPARE(p.w.kind(), SmsPage::Meeting);
        QCOMPARE(p.get<QLineEdit>("E_ToplantiYeri")->text(), QStringLiteral("BODRUM"));
        QVERIFY(p.get<QGroupBox>("G_TOPLANTI")->isVisible());

        // Hiding and showing again does reset the page: the kind goes back to NoKind and the
        // meeting fields are cleared.
        p.w.hide();
        p.w.show();
        QCOMPARE(p.w.kind(), SmsPage::NoKind);
        QCOMPARE(p.get<QLineEdit>("E_ToplantiYeri")->text(), QString());
    }

    // Positive balances only, by block and door; the absent owner's account goes to the
    // flat owner's phone.
    void debtList()
    {
        Page p(*h);
        p.chooseDebt();
        QCOMPARE(p.get<QGroupBox>("G_UyeListesi")->title(), QStringLiteral("Borcu Bulunan Üyeler"));
        // gridRows joins cells with "|", and the last column is the opt-out mark. Amounts use the
        // Turkish format, e.g. 1250.50 becomes 1.250,50. Flats 4 and 5 are absent because their
        // balances are zero and negative.
        QCOMPARE(gridRows(p.grid()), (QStringList{
                                         QStringLiteral("A|1|Ali Şahin|1.250,50|") + AliPhone + QStringLiteral("|"),
                                         QStringLiteral("A|2|(EvSahibi)Hasan Öz|300,00|") + OwnerPhone + QStringLiteral("|"),
                                         QStringLiteral("A|3|Can Ak|75,00|") + CanPhone + QStringLiteral("|"),
                                     }));
        // The sample memo is built from today's date, the session's bank pair and the signed-in
        // user's name.
        QCOMPARE(memo(p, "MemoOrnekBorc"),
                 SmsTexts::debtSample(QDate::currentDate(), {QStringLiteral("Ziraat Bankası"),
                                                             QStringLiteral("120006200000000012345678")},
                                      h->session.girisBilgileri.KULLANICIADI));
    }

    // Doors come in number order in both lists: 10 after 3.
    void doorsInNumberOrder()
    {
        const int block = 1; // the building's only block, "A"
        Fixture::FlatOptions o;
        o.owner = QStringLiteral("Sahip On");
        const int f10 = h->f.flat(building->id, block, QStringLiteral("10"), o);
        // As text, "10" would sort before "2", so the order 1, 2, 3, 10 proves a numeric sort. The
        // meeting list also holds flats 4 and 5, because it lists every flat and not only debtors.
        h->f.debt(building->id, f10, 0, tl("20"));
        QStringList debtDoors, meetingDoors;
        for (const DebtRecipient &r : SmsStore::debtRecipients(h->f.handle(), building->id))
            debtDoors << r.door;
        for (const MeetingRecipient &r : SmsStore::meetingRecipients(h->f.handle(), building->id))
            meetingDoors << r.door;
        QCOMPARE(debtDoors, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10")}));
        QCOMPARE(meetingDoors, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                            QStringLiteral("5"), QStringLiteral("10")}));
    }

    void kindSwitchesTheButtons()
    {
        Page p(*h);
        auto enabled = [&](const char *name) { return p.get<QWidget>(name)->isEnabled(); };
        // Two rounds check that switching works in both directions and more than once, not only
        // from NoKind.
        for (int round = 0; round < 2; ++round) {
            p.chooseMeeting();
            QVERIFY(enabled("BtnSMSGonderMulkiyetSahibi") && enabled("Label3"));
            QVERIFY(!enabled("BtnSMSGonderYumUye") && !enabled("Label1"));
            QVERIFY(!enabled("BtnSMSGonderSeciliUyelere") && !enabled("Label7"));
            QVERIFY(p.get<QGroupBox>("G_TOPLANTI")->isVisible() && !p.get<QGroupBox>("G_BORC")->isVisible());
            QCOMPARE(p.get<QGroupBox>("G_UyeListesi")->title(), QStringLiteral("Tüm Üye Listesi"));
            // With the meeting kind chosen, the selected-members button shows "__" instead of a
            // count.
            QCOMPARE(p.get<QPushButton>("BtnSMSGonderSeciliUyelere")->text(), QStringLiteral("Seçili __ Üyeye Mesaj At"));

            p.chooseDebt();
            QVERIFY(!enabled("BtnSMSGonderMulkiyetSahibi") && !enabled("Label3"));
            QVERIFY(enabled("BtnSMSGonderYumUye") && enabled("Label1"));
            QVERIFY(enabled("BtnSMSGonderSeciliUyelere") && enabled("Label7"));
            QVERIFY(!p.get<QGroupBox>("G_TOPLANTI")->isVisible() && p.get<QGroupBox>("G_BORC")->isVisible());
        }
    }

    // Every debtor gets the reminder; a refusal is counted, not logged; an opted-out number
    // (stored in another form) is marked in the list, left out of the count before the
    // question and counted apart; the counts add up to the list.
    void allDebtors()
    {
        // The opt-out is stored as +905553000003 while CanPhone is masked, so the page must match
        // different forms of one number. The admin handle writes this table.
        SqlQuery(t.adminHandle(), QStringLiteral("INSERT INTO SMS_ENGEL (T_TEL) VALUES ('+905553000003')")).exec();
        // The owner's number is refused. It is counted as failed and gets no log row.
        gateway.setReplyFor(OwnerPhone, QStringLiteral("2 Kredi yetersiz"));
        Page p(*h);
        p.chooseDebt();
        QCOMPARE(gridRows(p.grid()).value(2), QStringLiteral("A|3|Can Ak|75,00|") + CanPhone + QStringLiteral("|Engelli"));
        h->ui.answerYes();
        p.click("BtnSMSGonderYumUye");

        QCOMPARE(h->ui.questions().value(0).caption, QStringLiteral("Son SMS Onay"));
        // Only Ali's and the owner's reminders are measured, because Can is left out as opted out.
        const int parts = partsOf({QStringLiteral("Ali Şahin"), QStringLiteral("(EvSahibi)Hasan Öz")});
        QCOMPARE(h->ui.questions().value(0).text,
                 QStringLiteral("2 SMS (%1 parça) atılacak. (SMS almak istemeyen 1 kişi hariç)\nSMS Gönderilsin mi?").arg(parts));
        // The quota is reduced by the parts when the run is queued, before anything has been sent.
        QCOMPARE(SmsStore::quotaLeft(t.handle(), building->id), 1000 - parts);
        // Queued, not sent by the page: the screen stays free while the sender works.
        QVERIFY(gateway.requests().isEmpty());
        // The run counts as sending while its messages wait in the outbox, and no statistics
        // notice exists yet.
        QVERIFY(p.w.isSending());
        QVERIFY(h->ui.notices().isEmpty());
        // drain returns the number of messages the sender handled. followCampaign then reads their
        // outcomes and ends the run.
        QCOMPARE(sender->drain(), 2);
        p.w.followCampaign();
        QVERIFY(!p.w.isSending());
        const auto requests = gateway.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].element(QStringLiteral("numaralar")), AliPhone);
        QCOMPARE(requests[0].element(QStringLiteral("mesaj")),
                 SmsTexts::debtReminder(QStringLiteral("Ali Şahin"), QStringLiteral("A"), QStringLiteral("1"),
                                        QDate::currentDate(), tl("1250.50"),
                                        {QStringLiteral("Ziraat Bankası"), QStringLiteral("120006200000000012345678")},
                                        h->session.girisBilgileri.KULLANICIADI));
        QCOMPARE(requests[1].element(QStringLiteral("numaralar")), OwnerPhone);

        // Only the accepted message is logged, under screen BORC, with the gateway's reply as the
        // result.
        QCOMPARE(logged(), QStringList{QStringLiteral("BORC|") + AliPhone + QStringLiteral("|1 OK")});
        const auto notice = h->ui.lastNotice();
        QCOMPARE(notice.title, QStringLiteral("SMS ISTATISTIK"));
        QCOMPARE(notice.lines, (QStringList{QStringLiteral(" Toplam Kişi  : 3"), QStringLiteral(" Başarılı SMS : 1"),
                                            QStringLiteral(" Başarısız SMS: 1"),
                                            QStringLiteral(" Engelli (atlandı): 1")}));
        // The three counts must add up to the three listed debtors: one sent, one refused and one
        // opted out.
        const auto &c = p.w.lastRun();
        QCOMPARE(c.sent + c.refused + c.optedOutLeftOut, 3);
    }

    // A reply that cannot be read leaves that message's outcome unknown (it may have arrived):
    // the rest of the run goes out, it is never sent again, and the page says so by member.
    void unreadableReplyIsUnknown()
    {
        // An empty reply gives MaybeSent. No opt-out is set here, so all three debtors are sent.
        gateway.setReplyFor(OwnerPhone, QString());
        Page p(*h);
        p.chooseDebt();
        h->ui.answerYes();
        p.click("BtnSMSGonderYumUye");
        sender->drain();
        p.w.followCampaign();
        QCOMPARE(gateway.requests().size(), 3);
        // The two accepted messages are logged; the unknown one is not.
        QCOMPARE(logged().size(), 2);
        QCOMPARE(h->ui.lastNotice().lines.value(2), QStringLiteral(" Başarısız SMS: 0"));
        QCOMPARE(h->ui.lastNotice().lines.value(3), QStringLiteral(" Sonucu bilinmiyor: 1"));
        QCOMPARE(h->ui.lastMessage().caption, QStringLiteral("SMS Sonuçları"));
        QVERIFY2(h->ui.lastMessage().text.startsWith(QStringLiteral("(EvSahibi)Hasan Öz ") + OwnerPhone +
                                                     QStringLiteral(": Sonucu bilinmiyor")),
                 qPrintable(h->ui.lastMessage().text));
        // Only the first confirmation was asked; no retry is offered for a message that may have
        // arrived.
        QVERIFY(h->ui.questions().size() == 1); // nothing of unknown outcome is offered again
        QVERIFY(!p.w.isSending());
        // A second drain finds nothing left: the request count stays at 3.
        sender->drain();
        QCOMPARE(gateway.requests().size(), 3);
    }

    // Refused by the gateway: said by member, and "try again" queues exactly those again as a
    // campaign of their own, which goes out when the gateway takes them.
    void failedAreTriedAgainOnRequest()
    {
        gateway.setReplyFor(OwnerPhone, QStringLiteral("2 Kredi yetersiz"));
        Page p(*h);
        p.chooseDebt();
        h->ui.answerYes();
        // Two yes answers are queued: the first for the confirmation, the second for the retry
        // question.
        h->ui.answerYes();
        p.click("BtnSMSGonderYumUye");
        sender->drain();
        // The replies are reset before followCampaign, so the retry campaign it queues is
        // accepted.
        gateway.resetReplies();
        p.w.followCampaign();
        QCOMPARE(h->ui.lastMessage().text, QStringLiteral("(EvSahibi)Hasan Öz ") + OwnerPhone +
                                              QStringLiteral(": SMS sunucusu reddetti"));
        QCOMPARE(h->ui.questions().value(1).text, QStringLiteral("Gönderilemeyen 1 mesaj yeniden denensin mi?"));
        // Answering yes to the retry queued a new campaign, so the page is sending again.
        QVERIFY(p.w.isSending());
        sender->drain();
        p.w.followCampaign();
        QVERIFY(!p.w.isSending());
        const auto requests = gateway.requests();
        // 4 requests are 3 from the first run plus 1 retry. 3 log rows are the 2 first successes
        // plus the retried one.
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests.last().element(QStringLiteral("numaralar")), OwnerPhone);
        QCOMPARE(logged().size(), 3);
    }

    // A message no sender has taken for a minute: the page says the sender may be down.
    void idleSenderIsSaid()
    {
        Page p(*h);
        p.chooseDebt();
        h->ui.answerYes();
        p.click("BtnSMSGonderYumUye");
        QVERIFY(!p.get<QLabel>("LblSmsIlerleme")->text().contains(QStringLiteral("SMS gönderici")));
        // Setting T_SONRAKI two minutes back on every outbox row makes the waiting messages look
        // untaken for over a minute.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE SMS_GIDEN SET T_SONRAKI = NOW(3) - INTERVAL 2 MINUTE")).exec();
        p.w.followCampaign();
        QVERIFY(p.get<QLabel>("LblSmsIlerleme")->text().contains(
            QStringLiteral("SMS gönderici bir dakikadır hiçbir mesajı almadı")));
    }

    // Nobody to send to: nothing queued and no question.
    void emptyMeetingListAsksNothing()
    {
        // Deleting the building's flats leaves the meeting list empty.
        SqlQuery(t.handle(), QStringLiteral("DELETE FROM A_TANIM_DAIRE WHERE T_APARTID = :A")).bind(QStringLiteral("A"), building->id).exec();
        Page p(*h);
        p.chooseMeeting();
        p.type("E_ToplantiYeri", QStringLiteral("BODRUM"));
        p.type("E_ToplantiKonusu", QStringLiteral("BÜTÇE"));
        p.get<QLineEdit>("E_ToplantiTime")->setFocus();
        // Home puts the cursor at the start before the four digits are typed; meetingRun shows
        // "1930" read as 19:30.
        QTest::keyClick(p.get<QLineEdit>("E_ToplantiTime"), Qt::Key_Home);
        QTest::keyClicks(p.get<QLineEdit>("E_ToplantiTime"), QStringLiteral("1930"));
        p.click("BtnSMSGonderMulkiyetSahibi");
        QVERIFY(h->ui.questions().isEmpty());
        QCOMPARE(h->ui.lastMessage().text, QStringLiteral("Listede SMS gönderilebilecek kimse yoktur."));
        // A count of zero in SMS_GIDEN shows that nothing was queued.
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 0);
    }

    // Over the day's quota: said before anything is queued; the page shows what is left.
    void quotaReached()
    {
        // A daily quota of 2 parts is below what three reminders need. It is set back to 1000
        // right after the click, and the page has already judged the run by then.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '2' WHERE T_AD = 'SMS_GUNLUK_KOTA'")).exec();
        Page p(*h);
        p.chooseDebt();
        // The label shows the remaining quota as soon as the debt kind is chosen.
        QCOMPARE(p.get<QLabel>("LblSmsKota")->text(), QStringLiteral("Bugün kalan SMS hakkınız: 2 parça"));
        p.click("BtnSMSGonderYumUye");
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '1000' WHERE T_AD = 'SMS_GUNLUK_KOTA'")).exec();
        QCOMPARE(h->ui.lastMessage().caption, QStringLiteral("SMS Kotası"));
        QVERIFY(h->ui.questions().isEmpty());
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 0);
    }

    // A queued campaign outlives the page (and the program): opened again, the page follows
    // it and shows its end.
    void reopenedPageFollowsTheCampaign()
    {
        {
            // The inner scope destroys the page after queueing, while the campaign stays in
            // SMS_GIDEN.
            Page p(*h);
            p.chooseDebt();
            h->ui.answerYes();
            p.click("BtnSMSGonderYumUye");
        }
        Page again(*h);
        QVERIFY(again.w.isSending());
        // Nothing has been drained yet, so all three messages are still waiting.
        QVERIFY(again.get<QLabel>("LblSmsIlerleme")->text().contains(QStringLiteral("Bekleyen: 3")));
        sender->drain();
        // No followCampaign call is made here; QTRY_VERIFY waits for the reopened page to notice
        // the end on its own.
        QTRY_VERIFY(!again.w.isSending());
        QCOMPARE(h->ui.lastNotice().lines.value(1), QStringLiteral(" Başarılı SMS : 3"));
    }

    // The connection lost while a campaign is followed: one message, after the progress window
    // has gone, not one every tick; the campaign stays queued on the server.
    void lostConnectionIsSaidOnce()
    {
        Page p(*h);
        p.chooseDebt();
        h->ui.answerYes();
        p.click("BtnSMSGonderYumUye");
        QVERIFY(p.w.isSending());
        const int before = int(h->ui.messages().size());
        // The connection killed is the page's own, from ctx.db, through the admin handle. The
        // test's own handle t is untouched and can still read the queue.
        const qint64 connection = sqlScalar(h->ctx.db.handle(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        SqlQuery(t.adminHandle(), QStringLiteral("KILL CONNECTION %1").arg(connection)).exec();
        QTRY_VERIFY(!p.w.isSending());
        // The 1.6 s wait lets later ticks pass, to show that no second message follows.
        QTest::qWait(1600);
        QCOMPARE(h->ui.messages().size(), before + 1);
        QVERIFY(!p.w.findChild<QProgressDialog *>(QStringLiteral("SmsIlerleme")) ||
                !p.w.findChild<QProgressDialog *>(QStringLiteral("SmsIlerleme"))->isVisible());
        // All three messages stay Waiting on the server after the page has stopped following them.
        QCOMPARE(sqlScalar(t.adminHandle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN WHERE T_DURUM = :Q"),
                           QStringLiteral("Q"), OutboxState::Waiting)
                     .toInt(),
                 3);
    }

    void checksBeforeSending_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("selectFirst");
        QTest::addColumn<bool>("clearBank");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Each row covers one case: no selection; no bank number with the all-members button; and
        // no bank number with one row selected.
        QTest::newRow("no selection") << "BtnSMSGonderSeciliUyelere" << false << false
                                      << "Listeden Üye Seçiniz..." << "Listeden Üye Seçmeniz Gerekmektedir.";
        QTest::newRow("no bank, all") << "BtnSMSGonderYumUye" << false << true << "Banka bilgisi eksik..."
                                      << "Ayarlar Ekranından Banka Bilgisi kısmını doldurunuz";
        QTest::newRow("no bank, selected") << "BtnSMSGonderSeciliUyelere" << true << true << "Banka bilgisi eksik..."
                                           << "Ayarlar Ekranından Banka Bilgisi kısmını doldurunuz";
    }
    void checksBeforeSending()
    {
        QFETCH(QString, button);
        QFETCH(bool, selectFirst);
        QFETCH(bool, clearBank);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        // The IBAN number is cleared in the session before the page is built.
        if (clearBank)
            h->session.pelkoranBilgi.APART_IBAN_NO.clear();
        Page p(*h);
        p.chooseDebt();
        if (selectFirst)
            p.pickRow(0, Qt::NoModifier);
        p.click(button.toLatin1().constData());
        QCOMPARE(h->ui.lastMessage().caption, caption);
        QCOMPARE(h->ui.lastMessage().text, text);
        QVERIFY(h->ui.questions().isEmpty());
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 0);
    }

    void noDebtorsNothingToSend()
    {
        // Removing the building's A_UYE_HAREKET rows leaves the debt list empty.
        SqlQuery(t.handle(), QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"))
            .bind(QStringLiteral("APARTID"), building->id)
            .exec();
        Page p(*h);
        p.chooseDebt();
        QCOMPARE(p.grid()->model()->rowCount(), 0);
        p.click("BtnSMSGonderYumUye");
        QCOMPARE(h->ui.lastMessage().caption, QStringLiteral("Borclu üyeniz yok..."));
        QCOMPARE(h->ui.lastMessage().text, QStringLiteral("Borcu olan üyeniz yoktur. SMS atılamaz"));
    }

    void declinedConfirmationSendsNothing()
    {
        Page p(*h);
        p.chooseDebt();
        // Declining the confirmation must leave the outbox empty and show no statistics.
        h->ui.answerNo();
        p.click("BtnSMSGonderYumUye");
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 0);
        QVERIFY(h->ui.notices().isEmpty());
    }

    // The chosen rows only; an error on one row is reported with its place in the selection
    // and the run goes on; that row is in neither count.
    void selectedDebtors()
    {
        // A reply with no leading digit is MaybeSent. Can (row 2) is selected first, then Ali (row
        // 0) with Ctrl.
        gateway.setReplyFor(CanPhone, QStringLiteral("bağlantı hatası"));
        Page p(*h);
        p.chooseDebt();
        p.pickRow(2, Qt::NoModifier);
        p.pickRow(0);
        // The button label counts the current selection.
        QCOMPARE(p.get<QPushButton>("BtnSMSGonderSeciliUyelere")->text(), QStringLiteral("Seçili 2 Üyeye Mesaj At"));
        h->ui.answerYes();
        p.click("BtnSMSGonderSeciliUyelere");
        sender->drain();
        p.w.followCampaign();

        QCOMPARE(h->ui.questions().value(0).text,
                 QStringLiteral("2 SMS (%1 parça) atılacak.\nSMS Gönderilsin mi?")
                     .arg(partsOf({QStringLiteral("Can Ak"), QStringLiteral("Ali Şahin")})));
        const auto requests = gateway.requests();
        QCOMPARE(requests.size(), 2);
        // Messages go in selection order, not list order: Can before Ali.
        QCOMPARE(requests[0].element(QStringLiteral("numaralar")), CanPhone);
        QCOMPARE(requests[1].element(QStringLiteral("numaralar")), AliPhone);
        // The refusal names the member, leaves the gateway's address out and says what to do.
        const QString refusal = h->ui.messages().value(0).text;
        QVERIFY2(refusal.startsWith(QStringLiteral("Can Ak (") + CanPhone + QStringLiteral("): ")), qPrintable(refusal));
        QVERIFY2(!refusal.contains(QStringLiteral("http")) && !refusal.contains(QStringLiteral("indeks")), qPrintable(refusal));
        QVERIFY2(refusal.contains(QStringLiteral("sorunuz")) || refusal.contains(QStringLiteral("deneyiniz")), qPrintable(refusal));
        // The selected run logs under screen BORCSECILI, and only Ali's accepted message.
        QCOMPARE(logged(), QStringList{QStringLiteral("BORCSECILI|") + AliPhone + QStringLiteral("|1 OK")});
        // The total line is left empty in a selected-members run; the unknown result is counted
        // apart from failures.
        QCOMPARE(h->ui.lastNotice().lines, (QStringList{QStringLiteral(" Toplam Kişi  : "), QStringLiteral(" Başarılı SMS : 1"),
                                                        QStringLiteral(" Başarısız SMS: 0"),
                                                        QStringLiteral(" Sonucu bilinmiyor: 1")}));
        // The grid must get its updates back once the run is over.
        QVERIFY(p.grid()->updatesEnabled());
    }

    // The keyboard reaches every send button, forwards and backwards, from the member list;
    // Enter on one sends as a click does.
    void sendButtonsReachableByKeyboard()
    {
        Page p(*h);
        p.chooseDebt();
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        const QStringList buttons{QStringLiteral("BtnSMSGonderYumUye"), QStringLiteral("BtnSMSGonderMulkiyetSahibi"),
                                  QStringLiteral("BtnSMSGonderSeciliUyelere")};
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // Each direction starts from the grid's first row. Thirty key presses are enough to
            // pass through every focusable widget.
            p.grid()->setFocus(Qt::TabFocusReason);
            p.grid()->setCurrentIndex(p.grid()->model()->index(0, 0));
            QStringList reached;
            for (int i = 0; i < 30; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                reached << QApplication::focusWidget()->objectName();
            }
            // Every button the kind offers (the owners' is the meeting's).
            for (const QString &b : buttons)
                if (p.w.findChild<QPushButton *>(b)->isEnabled())
                    QVERIFY2(reached.contains(b), qPrintable(reached.join(QLatin1Char(','))));
            // The all-members button is enabled for the debt kind, so it must be reached in both
            // directions.
            QVERIFY(reached.contains(QStringLiteral("BtnSMSGonderYumUye")));
        }
        auto *all = p.get<QPushButton>("BtnSMSGonderYumUye");
        all->setFocus(Qt::TabFocusReason);
        // Answering no lets Enter reach the confirmation without anything being queued.
        h->ui.answerNo();
        QTest::keyClick(all, Qt::Key_Return);
        QVERIFY2(h->ui.questions().value(0).text.endsWith(QStringLiteral("SMS Gönderilsin mi?")),
                 qPrintable(h->ui.questions().value(0).text));
    }

    // Esc in the progress window asks before it stops the campaign; refused, nothing stops.
    // Once stopped, the page counts only what went as sent and names what was stopped.
    void stoppingAsksAndCountsHonestly()
    {
        Page p(*h);
        p.chooseDebt();
        h->ui.answerYes();
        p.click("BtnSMSGonderYumUye");
        QVERIFY(p.w.isSending());
        auto *progress = p.w.findChild<QProgressDialog *>(QStringLiteral("SmsIlerleme"));
        QVERIFY(progress);
        // Refusing the stop question must leave the campaign running.
        h->ui.answerNo();
        QTest::keyClick(progress, Qt::Key_Escape);
        QCOMPARE(h->ui.questions().size(), 2);
        // The stop question names how many messages are still waiting, here all 3.
        QVERIFY2(h->ui.questions().value(1).text.startsWith(QStringLiteral("SMS gönderimi durdurulsun mu?\nHenüz gönderilmemiş 3 mesaj")),
                 qPrintable(h->ui.questions().value(1).text));
        QVERIFY(p.w.isSending());
        h->ui.answerYes();
        // The progress dialog is looked up again before the second Escape.
        QTest::keyClick(p.w.findChild<QProgressDialog *>(QStringLiteral("SmsIlerleme")), Qt::Key_Escape);
        QCOMPARE(h->ui.questions().size(), 3);
        sender->drain();
        // Once stopped, the sender finds nothing to post.
        QCOMPARE(gateway.requests().size(), 0);
        p.w.followCampaign();
        const QString counts = p.get<QLabel>("LblSmsIlerleme")->text();
        // The label counts 0 of 3 as sent and names the 3 that were stopped.
        QVERIFY2(counts.startsWith(QStringLiteral("Gönderilen: 0 / 3")), qPrintable(counts));
        QVERIFY2(counts.contains(QStringLiteral("Durduruldu, gönderilmedi: 3")), qPrintable(counts));
    }

    void meetingChecks_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // Each row leaves one field empty; the page must name that field and put the focus on it.
        QTest::newRow("place") << "" << "BÜTÇE" << "1930" << "Toplantı Yeri Boş Olamaz..." << "Toplantı nerede yapılacak?"
                               << "E_ToplantiYeri";
        QTest::newRow("subject") << "BODRUM" << "" << "1930" << "Toplantı konusu boş Olamaz..."
                                 << "Toplantı konusu ne olacak?" << "E_ToplantiKonusu";
        QTest::newRow("time") << "BODRUM" << "BÜTÇE" << "" << "Toplantı saati boş Olamaz..." << "Toplantı saati?"
                              << "E_ToplantiTime";
    }
    void meetingChecks()
    {
        QFETCH(QString, place);
        QFETCH(QString, subject);
        QFETCH(QString, time);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        Page p(*h);
        p.chooseMeeting();
        p.type("E_ToplantiYeri", place);
        p.type("E_ToplantiKonusu", subject);
        p.get<QLineEdit>("E_ToplantiTime")->setFocus();
        QTest::keyClick(p.get<QLineEdit>("E_ToplantiTime"), Qt::Key_Home);
        QTest::keyClicks(p.get<QLineEdit>("E_ToplantiTime"), time);
        p.click("BtnSMSGonderMulkiyetSahibi");
        QCOMPARE(h->ui.lastMessage().caption, caption);
        QCOMPARE(h->ui.lastMessage().text, text);
        QCOMPARE(p.w.focusWidget() ? p.w.focusWidget()->objectName() : QString(), focus);
        QVERIFY(gateway.requests().isEmpty());
    }

    // One notice per flat of the building, to the owner's phone; a flat without one is said
    // by name and left out.
    void meetingRun()
    {
        Page p(*h);
        p.chooseMeeting();
        // In the meeting list the owner's name has no "(EvSahibi)" prefix, and the last two
        // columns are empty.
        QCOMPARE(gridRows(p.grid()).value(1), QStringLiteral("A|2|Hasan Öz|") + OwnerPhone + QStringLiteral("||"));
        p.type("E_ToplantiYeri", QStringLiteral("bodrum"));
        p.type("E_ToplantiKonusu", QStringLiteral("bütçe"));
        // Typed lowercase text, Turkish letters included, is shown in uppercase.
        QCOMPARE(p.get<QLineEdit>("E_ToplantiYeri")->text(), QStringLiteral("BODRUM"));
        QCOMPARE(p.get<QLineEdit>("E_ToplantiKonusu")->text(), QStringLiteral("BÜTÇE"));
        // A fixed date makes the expected sample and notice texts exact.
        const QDate day(2027, 1, 15);
        p.get<QDateEdit>("E_ToplantiDate")->setDate(day);
        p.get<QLineEdit>("E_ToplantiTime")->setFocus();
        QTest::keyClick(p.get<QLineEdit>("E_ToplantiTime"), Qt::Key_Home);
        QTest::keyClicks(p.get<QLineEdit>("E_ToplantiTime"), QStringLiteral("1930"));
        const QString manager = h->session.girisBilgileri.KULLANICIADI;
        QCOMPARE(memo(p, "MemoOrnekToplanti"),
                 SmsTexts::meetingSample(QStringLiteral("BODRUM"), QStringLiteral("BÜTÇE"), day, QStringLiteral("19:30"), manager));
        h->ui.answerYes();
        p.click("BtnSMSGonderMulkiyetSahibi");
        sender->drain();
        p.w.followCampaign();

        QCOMPARE(h->ui.messages().value(0).caption, QStringLiteral("SMS Gönderilemeyecek Kişiler"));
        // The flat with no owner phone is named last in the message and is not queued.
        QVERIFY(h->ui.messages().value(0).text.endsWith(QStringLiteral("\nSahip Dört: telefon numarası yok")));
        const auto requests = gateway.requests();
        // 4 requests, from five flats less the one without a phone.
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests[1].element(QStringLiteral("mesaj")),
                 SmsTexts::meetingNotice(QStringLiteral("Hasan Öz"), QStringLiteral("BODRUM"), QStringLiteral("BÜTÇE"), day,
                                         QStringLiteral("19:30"), manager));
        QCOMPARE(logged().size(), 4);
        QVERIFY(logged().first().startsWith(QStringLiteral("TOPLANTI|")));
        // The total counts all five flats, including the one left out.
        QCOMPARE(h->ui.lastNotice().lines.value(0), QStringLiteral(" Toplam Kişi  : 5"));
    }

    // Stopped after the first message: at once, nothing more goes out, the first stays
    // logged, and the statistics say what was stopped.
    void cancelBetweenMessages()
    {
        Page p(*h);
        p.chooseDebt();
        h->ui.answerYes();
        p.click("BtnSMSGonderYumUye");
        // Stopped while the first message is on its way: that one goes, no other does.
        bool first = true;
        // beforePost runs before each post. std::exchange returns true only the first time, so the
        // cancel happens once, while that first message is already on its way.
        sender->sender().beforePost = [&](qint64) {
            if (std::exchange(first, false))
                p.w.cancelSending();
        };
        sender->drain();
        p.w.followCampaign();
        QCOMPARE(gateway.requests().size(), 1);
        QCOMPARE(logged().size(), 1);
        QVERIFY(!p.w.isSending());
        // The two messages not yet taken are counted as cancelled.
        QCOMPARE(p.w.lastRun().cancelled, 2);
        QCOMPARE(h->ui.lastNotice().lines.value(3), QStringLiteral(" Durduruldu, gönderilmedi: 2"));
    }

    // Only this building's messages of this application within the chosen days, newest
    // first; days without messages still give the building's line.
    void sentMessageReport()
    {
        const int other = h->f.building();
        // Writes a sent-message row directly for a building, an application module, a screen, a
        // phone and a time, always with the text "metin".
        auto put = [&](int apart, int module, const QString &screen, const QString &phone, const QString &when) {
            h->f.smsSent(apart, module, screen, QStringLiteral("metin"), phone, QDateTime::fromString(when, Qt::ISODate));
        };
        const int b = building->id;
        // The four timestamps sit on either side of the month's edges. The rows at 00:00:00 on the
        // 1st and 23:59:59 on the 31st are inside the range, and the other two are outside.
        put(b, 1, QStringLiteral("ONCE"), AliPhone, QStringLiteral("2026-02-28T23:59:59"));
        put(b, 1, QStringLiteral("ILK"), AliPhone, QStringLiteral("2026-03-01T00:00:00"));
        put(b, 1, QStringLiteral("SON"), CanPhone, QStringLiteral("2026-03-31T23:59:59"));
        put(b, 1, QStringLiteral("SONRA"), AliPhone, QStringLiteral("2026-04-01T00:00:00"));
        // Module 2 and the other building fall inside the dates, yet both must be left out.
        put(b, 2, QStringLiteral("BASKA_MODUL"), AliPhone, QStringLiteral("2026-03-10T10:00:00"));
        put(other, 1, QStringLiteral("BASKA_BINA"), AliPhone, QStringLiteral("2026-03-10T10:00:00"));
        // The opt-out for CanPhone dated 5 March is shown on the SON row, which was sent to Can.
        SqlQuery(t.adminHandle(), QStringLiteral("INSERT INTO SMS_ENGEL (T_TEL, T_CREATETAR) VALUES (:T, '2026-03-05 08:00:00')"))
            .bind(QStringLiteral("T"), CanPhone)
            .exec();

        const QDate from(2026, 3, 1), to(2026, 3, 31);
        const auto rows = SmsStore::sentMessages(t.handle(), b, from, to);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].screen, QStringLiteral("SON"));
        QCOMPARE(rows[0].optOut, QStringLiteral("2026-03-05 08:00:00 Tarihinde SMS Engelledi"));
        QCOMPARE(rows[1].screen, QStringLiteral("ILK"));
        QVERIFY(rows[1].optOut.isEmpty());
        QCOMPARE(rows[0].buildingName, QStringLiteral("Deneme Sitesi"));
        QCOMPARE(rows[0].from, from);
        QCOMPARE(rows[0].to, to);

        // A range with no messages still returns one row carrying the building's name and a null
        // sentAt.
        const auto none = SmsStore::sentMessages(t.handle(), b, QDate(2025, 1, 1), QDate(2025, 1, 31));
        QCOMPARE(none.size(), 1);
        QCOMPARE(none[0].buildingName, QStringLiteral("Deneme Sitesi"));
        QVERIFY(none[0].sentAt.isNull());
    }

private:
    // The parts of the debt reminders of these debtors, as the page counts them.
    int partsOf(const QStringList &names) const
    {
        // Recomputes each named debtor's reminder with the same date, bank pair and user as the
        // page, and sums SmsParts' part counts. A name not in the list adds nothing.
        const auto rows = SmsStore::debtRecipients(t.handle(), building->id);
        int parts = 0;
        for (const DebtRecipient &r : rows)
            if (names.contains(r.name))
                parts += SmsParts::measure(SmsTexts::debtReminder(
                                               r.name, r.block, r.door, QDate::currentDate(), r.balance,
                                               {QStringLiteral("Ziraat Bankası"), QStringLiteral("120006200000000012345678")},
                                               h->session.girisBilgileri.KULLANICIADI))
                             .parts;
        return parts;
    }

    QStringList logged() const
    {
        // Reads the building's log rows in T_SIRA order as screen|phone|result.
        SqlQuery q(t.handle(), QStringLiteral("SELECT T_EKRAN, T_TEL, T_SONUC, T_MODUL, T_PC, T_IP FROM SMS_LOG "
                                              "WHERE T_ORTAKID = :APARTID ORDER BY T_SIRA"));
        q.bind(QStringLiteral("APARTID"), building->id).exec();
        QStringList rows;
        while (q.next()) {
            // A row with any module other than 1, or another PC or IP, adds an extra marker line,
            // so any comparison of the list fails.
            if (q.toInt(QStringLiteral("T_MODUL")) != 1 || q.text(QStringLiteral("T_PC")) != QStringLiteral("yonetim-pc") ||
                q.text(QStringLiteral("T_IP")) != QStringLiteral("192.168.1.20"))
                rows << QStringLiteral("wrong module or computer");
            rows << QStringList{q.text(QStringLiteral("T_EKRAN")), q.text(QStringLiteral("T_TEL")),
                                q.text(QStringLiteral("T_SONUC"))}
                        .join(QLatin1Char('|'));
        }
        return rows;
    }

    // t.handle() serves the page's own queries and checks. Writes to SMS_ENGEL, A_SUNUCU_AYAR and
    // SMS_GIDEN, and the KILL, go through t.adminHandle().
    TestDatabase t{QStringLiteral("smspage")};
    std::unique_ptr<OutboxSender> sender;
    std::unique_ptr<ScreenHarness> h;
    std::unique_ptr<Building> building;
};

QTEST_MAIN(TestSmsPage)
#include "tst_smspage.moc"
