// Mail through the outbox, the sender and the SMTP stand-in, read back as a recipient reads
// it: statements attached and holding the balance, Turkish names and subjects, the opt-out
// line and header, the manager as Reply-To; the service killed mid-campaign (nothing twice),
// the outcomes of each SMTP fault, opt-outs, the quota, a hostile name, no address, and what
// the server refuses whatever the PC sends.
#include "support/ScreenHarness.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "domain/OutboxState.h"
#include "mail/MailPage.h"
#include "mail/MailStore.h"
#include "mail/MailTexts.h"
#include "mail/StatementMail.h"
#include "sms/MailSender.h"
#include "support/MailStandIn.h"
#include "support/SenderProcess.h"
#include "support/Widgets.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

// Pipes the PDF into pdftotext, with "-" as both input and output and -layout keeping columns on
// their lines, and returns its output as UTF-8. If the tool does not start or finish within 20 s,
// the text is empty or partial, and the checks on it fail.
QString pdfText(const QByteArray &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
    p.waitForStarted();
    p.write(pdf);
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QList<OutgoingMail> mails(int n, const QByteArray &attachment = QByteArray())
{
    QList<OutgoingMail> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("uye%1@ornek.com").arg(i), QStringLiteral("Üye %1").arg(i),
                     QStringLiteral("Borç bildirimi %1").arg(i), QStringLiteral("Sayın Üye %1").arg(i),
                     attachment.isEmpty() ? QString() : QStringLiteral("ek.pdf"), attachment});
    return list;
}

} // namespace

class TestMail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(smtp.start(&error), qPrintable(error));
    }
    void init()
    {
        smtp.setMode(QString());
        smtp.clear();
        for (const char *table : {"MAIL_ENGEL", "MAIL_GIDEN", "MAIL_KAMPANYA", "A_MAIL_KOTA"})
            SqlQuery(t.adminHandle(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))).exec();
        // One CASE statement sets both settings: the quota to 500 and MAIL_EK_EN_BUYUK to 2000000.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = CASE T_AD WHEN 'MAIL_GUNLUK_KOTA' "
                                                 "THEN '500' ELSE '2000000' END WHERE T_AD IN ('MAIL_GUNLUK_KOTA', 'MAIL_EK_EN_BUYUK')"))
            .exec();
        // Each test gets a fresh harness, signed into a new building named Çamlıca Sitesi.
        h = std::make_unique<ScreenHarness>(t);
        Fixture::BuildingOptions o;
        o.name = QStringLiteral("Çamlıca Sitesi");
        apart = h->signIn(h->f.building(o));
        h->session.pelkoranBilgi.APART_IBAN_BANKA = QStringLiteral("Ziraat");
        h->session.pelkoranBilgi.APART_IBAN_NO = QStringLiteral("330001000000000000000001");
        const int block = h->f.block(apart, QStringLiteral("A"));
        h->f.templateItems(apart);
        Fixture::ResidentOptions withMail;
        withMail.email = QStringLiteral("sukru@ornek.com");
        // Şükrü owes 150050 and pays 25000, leaving 125050 kuruş. That is the "1.250,50" the
        // statement, notice and PDF checks expect.
        const int flat12 = h->f.flat(apart, block, QStringLiteral("12"));
        sukru = h->f.resident(apart, flat12, QStringLiteral("Şükrü Öztürk"), withMail);
        h->f.debt(apart, flat12, sukru, Money::fromKurus(150050));
        h->f.payment(apart, flat12, sukru, Money::fromLira(250));
        // Ayşe has a debt but no address. She is the debtor the pages name and leave out.
        const int flat3 = h->f.flat(apart, block, QStringLiteral("3"));
        const int ayse = h->f.resident(apart, flat3, QStringLiteral("Ayşe Yılmaz"));
        h->f.debt(apart, flat3, ayse, Money::fromLira(10));
    }
    // Dropping the harness ends the session, so nothing from one test's page carries into the
    // next.
    void cleanup() { h.reset(); }

    // The manager sends the debtors their statements: the one without an address is named
    // and left out; the other's message reads back with its PDF holding the balance.
    void statementsReadBack()
    {
        MailPage page(h->ctx);
        page.show();
        // Two rows, one per debtor. Row 0 is Ayşe without an address, row 1 is Şükrü.
        QCOMPARE(page.rows().size(), 2);
        QCOMPARE(child<QTableView>(&page, "DBGridMailListesi")->model()->index(0, 4).data().toString(),
                 QStringLiteral("— adres yok —"));
        QVERIFY(child<QLabel>(&page, "LblAdresiOlmayan")->text().contains(QStringLiteral("A/3 Ayşe Yılmaz")));
        child<QTableView>(&page, "DBGridMailListesi")->selectAll();
        // Primes the answer to the next question, so the send confirmation is accepted without a
        // dialog.
        h->ui.answerYes();
        QTest::mouseClick(child<QPushButton>(&page, "BtnHesapEkstresiGonder"), Qt::LeftButton);
        QCOMPARE(h->ui.messages().size(), 1);
        QVERIFY(h->ui.messages().at(0).text.contains(QStringLiteral("A/3 Ayşe Yılmaz: e-posta adresi yok")));
        QCOMPARE(h->ui.questions().size(), 1);
        QVERIFY(h->ui.questions().at(0).text.startsWith(QStringLiteral("1 kişiye hesap ekstresi")));
        QVERIFY(h->ui.questions().at(0).text.contains(QStringLiteral("adresi olmayan 1 kişi hariç")));
        // followed() holds the queued campaign while the page tracks it. Nonzero here means a
        // campaign was queued.
        QVERIFY(page.followed() != 0);

        drain();
        page.followCampaign();
        QCOMPARE(page.followed(), 0);
        QCOMPARE(page.lastRun().sent, 1);
        QCOMPARE(h->ui.lastNotice().title, QStringLiteral("E-POSTA ISTATISTIK"));

        const auto got = smtp.messages();
        QCOMPARE(got.size(), 1);
        const MailStandIn::Recorded &m = got.at(0);
        // The envelope carries only Şükrü's address. Ayşe was never queued.
        QCOMPARE(m.envelopeTo, QStringList{QStringLiteral("sukru@ornek.com")});
        QCOMPARE(m.header("To"), QStringLiteral("Şükrü Öztürk <sukru@ornek.com>"));
        QCOMPARE(m.header("From"), QStringLiteral("Çamlıca Sitesi <bildirim@pelkoran.example>"));
        // Reply-To is the signed-in user's code under the display name Yönetici Kullanıcı.
        QCOMPARE(m.header("Reply-To"), QStringLiteral("Yönetici Kullanıcı <%1>").arg(h->session.girisBilgileri.KULLANICIKODU));
        QCOMPARE(m.header("Subject"), MailTexts::statementSubject(QStringLiteral("Çamlıca Sitesi"), QDate::currentDate()));
        // The subject carries the current month and year in Turkish.
        QVERIFY(m.header("Subject").contains(QLocale(QLocale::Turkish).toString(QDate::currentDate(), QStringLiteral("MMMM yyyy"))));
        QCOMPARE(m.header("List-Unsubscribe"), QStringLiteral("<mailto:abonelik@pelkoran.example?subject=HAYIR>"));
        QVERIFY(m.text().contains(QStringLiteral("Güncel bakiyeniz: 1.250,50 TL")));
        QVERIFY(m.text().contains(QStringLiteral("abonelik@pelkoran.example adresine \"HAYIR\"")));
        const MailStandIn::Part *pdf = m.attachment();
        QVERIFY(pdf);
        // The attachment name is built from block A, door 12 and the current year and month.
        QCOMPARE(pdf->fileName, QStringLiteral("Hesap-Ekstresi-A-12-%1.pdf").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM"))));
        QVERIFY(pdf->bytes.startsWith("%PDF"));
        const QString text = pdfText(pdf->bytes);
        // On failure, the first 400 characters of the extracted text are printed.
        QVERIFY2(text.contains(QStringLiteral("1.250,50")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Çamlıca Sitesi")));
        // Sent: the record stays, the attachment's bytes do not.
        QCOMPARE(value("SELECT T_DURUM FROM MAIL_GIDEN").toInt(), OutboxState::Sent);
        QVERIFY(value("SELECT T_EK FROM MAIL_GIDEN").isNull());
    }

    // A notice with the fields filled per person, previewed before it goes, the count asked.
    void noticeWithFields()
    {
        MailPage page(h->ctx);
        page.show();
        auto *grid = child<QTableView>(&page, "DBGridMailListesi");
        // Selecting row 1, Şükrü's, fills the preview with his resolved fields.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        const QString preview = child<QPlainTextEdit>(&page, "MemoMailOnizleme")->toPlainText();
        QVERIFY(preview.startsWith(QStringLiteral("Kime: Şükrü Öztürk <sukru@ornek.com>\nKonu: Çamlıca Sitesi - Borç Bildirimi")));
        QVERIFY(preview.contains(QStringLiteral("Sayın Şükrü Öztürk,")));
        QVERIFY(preview.contains(QStringLiteral("A Blok 12 numaralı dairenizin")));
        QVERIFY(preview.contains(QStringLiteral("1.250,50 TL borcu")));
        h->ui.answerYes();
        // BtnMailHepsine queues the notice for everyone with an address and asks for confirmation
        // first.
        QTest::mouseClick(child<QPushButton>(&page, "BtnMailHepsine"), Qt::LeftButton);
        QCOMPARE(h->ui.questions().at(0).text,
                 QStringLiteral("1 e-posta gönderilecek. (adresi olmayan 1 kişi hariç)\nE-posta Gönderilsin mi?"));
        drain();
        const auto got = smtp.messages();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).header("Subject"), QStringLiteral("Çamlıca Sitesi - Borç Bildirimi"));
        QVERIFY(got.at(0).text().contains(QStringLiteral("Sayın Şükrü Öztürk,")));
        QVERIFY(!got.at(0).attachment());
    }

    // Each SMTP outcome: only a server that said it did not take the message sees it again;
    // one that may have it (no reply after the body) is unknown and never sent again.
    void outcomes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("rejectRecipient");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<int>("quotaUsed");
        QTest::newRow("sent") << "" << false << OutboxState::Sent << 1 << 1;
        // A refused message is not recorded, and its quota place is given back.
        QTest::newRow("recipient refused") << "" << true << OutboxState::Refused << 0 << 0;
        QTest::newRow("body refused") << "refuse" << false << OutboxState::Refused << 0 << 0;
        QTest::newRow("try later, then sent") << "tempfail" << false << OutboxState::Sent << 1 << 1;
        QTest::newRow("server down, then sent") << "closed" << false << OutboxState::Sent << 1 << 1;
        QTest::newRow("no reply after the body") << "drop" << false << OutboxState::Unknown << 1 << 1;
    }
    void outcomes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, rejectRecipient);
        QFETCH(int, state);
        QFETCH(int, recorded);
        QFETCH(int, quotaUsed);
        smtp.setMode(mode, rejectRecipient ? QStringList{QStringLiteral("uye0@ornek.com")} : QStringList());
        MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_BORC"), mails(1), 0, QString(), QString());
        MailSender s = sender();
        // The first attempt runs in the faulty mode. Switching back afterwards lets any retry
        // succeed.
        s.drain();
        smtp.setMode(QString());
        // Again, past any pause, and after a heal of old claims: nothing goes twice.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE MAIL_GIDEN SET T_SONRAKI = NOW(3) - INTERVAL 1 HOUR")).exec();
        QTest::qWait(10);
        // The second pass picks up rows whose retry time was moved into the past.
        s.drain();
        // Both time columns are set an hour back, so the row looks old to heal and due to drain.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE MAIL_GIDEN SET T_GUNCELTAR = NOW(3) - INTERVAL 1 HOUR, "
                                                 "T_SONRAKI = NOW(3) - INTERVAL 1 HOUR")).exec();
        s.heal();
        s.drain();
        // Whatever the mode, the final state, delivery count and quota must match the row. A
        // message the server may hold is never sent twice.
        QCOMPARE(value("SELECT T_DURUM FROM MAIL_GIDEN").toInt(), state);
        QCOMPARE(smtp.messages().size(), recorded);
        // The quota left is 500 minus the places still used.
        QCOMPARE(MailStore::rules(own(), apart).quotaLeft, 500 - quotaUsed);
    }

    // STARTTLS is required unless the operator turned it off for a server on loopback: a
    // server that does not offer it gets nothing, not even the password, and the message waits.
    void plainServerRefusedWhenTlsIsRequired()
    {
        MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_BORC"), mails(1), 0, QString(), QString());
        // Opens the sender's own database account if an earlier test has not, sharing it with
        // sender().
        if (!senderDb.isOpen())
            QVERIFY(senderDb.open(t.senderSettings()));
        MailSettings settings = smtp.settings();
        settings.requireTls = true;
        MailSender::Options o;
        o.name = QStringLiteral("tls");
        MailSender s(senderDb.handle(), settings, o);
        s.drain();
        QCOMPARE(smtp.messages().size(), 0);
        // The message stays Waiting, and T_SONUC records why.
        QCOMPARE(value("SELECT T_DURUM FROM MAIL_GIDEN").toInt(), OutboxState::Waiting);
        QVERIFY(value("SELECT T_SONUC FROM MAIL_GIDEN").toString().contains(QStringLiteral("almadı")));
    }

    // The service killed mid-campaign and started again: nothing twice, nothing lost.
    void killedServiceRestarted()
    {
        // Thirty messages, each with a 20000-byte attachment, so the campaign takes long enough to
        // be killed midway.
        const int n = 30;
        const qint64 k = MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_EKSTRE"), mails(n, QByteArray(20000, 'x')),
                                                  0, QString(), QString());
        QTemporaryDir dir;
        QProcess first;
        startService(first, dir);
        // Waits for at least 8 deliveries, so the kill lands mid-campaign. The service sends in
        // batches of 5.
        QTRY_VERIFY_WITH_TIMEOUT(smtp.messages().size() >= 8, 30000);
        ::kill(pid_t(first.processId()), SIGKILL);
        first.waitForFinished();
        QProcess second;
        // The second instance uses the same settings file in the same directory.
        startService(second, dir);
        QTRY_VERIFY_WITH_TIMEOUT(SmsStore::campaignState(own(), apart, k, SmsStore::Mail).finished(), 30000);
        second.terminate();
        second.waitForFinished();

        const CampaignState st = SmsStore::campaignState(own(), apart, k, SmsStore::Mail);
        // Every message ends either sent or unknown, never lost.
        QCOMPARE(st.sent + st.unknown, n);
        // At most one message can be caught between body and reply at the kill.
        QVERIFY(st.unknown <= 1);
        QSet<QString> seen;
        for (const auto &m : smtp.messages()) {
            QCOMPARE(m.envelopeTo.size(), 1);
            QVERIFY2(!seen.contains(m.envelopeTo.at(0)), qPrintable(m.envelopeTo.at(0)));
            seen.insert(m.envelopeTo.at(0));
            QCOMPARE(m.attachment()->bytes, QByteArray(20000, 'x'));
        }
        QVERIFY(seen.size() >= st.sent);
    }

    // An address that asked for no more mail, in any letter case: the page marks and leaves it
    // out, and a message queued past the page is not sent either (its quota place comes back).
    void optOut()
    {
        // The stored address is mixed case while the opt-out is lower case. The match must ignore
        // letter case.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_UYE SET T_EMAIL = 'Sukru@Ornek.COM' WHERE T_APARTID = :B AND T_SIRA = :U"))
            .bind(QStringLiteral("B"), apart)
            .bind(QStringLiteral("U"), sukru)
            .exec();
        SqlQuery(t.adminHandle(), QStringLiteral("INSERT INTO MAIL_ENGEL (T_EMAIL) VALUES ('sukru@ornek.com')")).exec();
        MailPage page(h->ctx);
        page.show();
        // Row 1 is Şükrü's, marked as opted out.
        QVERIFY(page.rows().at(1).optedOut);
        child<QTableView>(&page, "DBGridMailListesi")->selectAll();
        QTest::mouseClick(child<QPushButton>(&page, "BtnHesapEkstresiGonder"), Qt::LeftButton);
        // With the only addressed debtor opted out, nobody is left to send to, and nothing is
        // queued.
        QCOMPARE(h->ui.lastMessage().text, QStringLiteral("Seçilenlerde e-posta gönderilebilecek kimse yoktur."));
        QCOMPARE(value("SELECT COUNT(*) FROM MAIL_GIDEN").toInt(), 0);

        // Queueing directly, past the page, with the address in another case. The sender still has
        // to hold it back.
        QList<OutgoingMail> past = mails(2);
        past[0].address = QStringLiteral("SUKRU@ornek.com");
        const qint64 k = MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_BORC"), past, 0, QString(), QString());
        drain();
        QCOMPARE(smtp.messages().size(), 1);
        QCOMPARE(smtp.messages().at(0).envelopeTo, QStringList{QStringLiteral("uye1@ornek.com")});
        QCOMPARE(SmsStore::campaignState(own(), apart, k, SmsStore::Mail).optedOut, 1);
        // Two were queued and one withheld, so its quota place returns: 499 left.
        QCOMPARE(MailStore::rules(own(), apart).quotaLeft, 499);
    }

    // A campaign queued before the page was opened is followed again; stopping it keeps
    // whatever had not begun from going and gives its quota places back.
    void stopFollowedCampaign()
    {
        // The campaign is queued before the page exists, so the page must pick it up when shown.
        const qint64 k = MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_BORC"), mails(5), 0, QString(), QString());
        MailPage page(h->ctx);
        page.show();
        QCOMPARE(page.followed(), k);
        QVERIFY(child<QLabel>(&page, "LblMailIlerleme")->text().contains(QStringLiteral("Bekleyen: 5")));
        h->ui.answerYes();
        QTest::mouseClick(child<QPushButton>(&page, "BtnMailDurdur"), Qt::LeftButton);
        QVERIFY(h->ui.questions().at(0).text.contains(QStringLiteral("Henüz gönderilmemiş 5 e-posta gönderilmeyecek")));
        QCOMPARE(page.followed(), 0);
        QCOMPARE(page.lastRun().cancelled, 5);
        drain();
        QCOMPARE(smtp.messages().size(), 0);
        QCOMPARE(MailStore::rules(own(), apart).quotaLeft, 500);
    }

    // The daily quota holds on the server: a campaign over it is refused whole; the page says
    // so before it queues.
    void quota()
    {
        // The daily quota drops to 2.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '2' WHERE T_AD = 'MAIL_GUNLUK_KOTA'")).exec();
        // Three messages exceed the quota, so the whole campaign is refused and not one row goes
        // in.
        QVERIFY_THROWS_EXCEPTION(DbError, MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_BORC"), mails(3), 0,
                                                                   QString(), QString()));
        QCOMPARE(value("SELECT COUNT(*) FROM MAIL_GIDEN").toInt(), 0);
        // Two fit exactly and use the quota up.
        MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_BORC"), mails(2), 0, QString(), QString());
        QCOMPARE(MailStore::rules(own(), apart).quotaLeft, 0);
        drain();
        MailPage page(h->ctx);
        page.show();
        h->ui.answerYes();
        QTest::mouseClick(child<QPushButton>(&page, "BtnMailHepsine"), Qt::LeftButton);
        // With no places left, the page shows its quota message and queues nothing. The count
        // stays 2.
        QCOMPARE(h->ui.lastMessage().caption, QStringLiteral("E-posta Kotası"));
        QCOMPARE(value("SELECT COUNT(*) FROM MAIL_GIDEN").toInt(), 2);
    }

    // A name with a line break and a header after it: the message has one recipient and no
    // header of the name's making; the server refuses such a name queued past the page.
    void hostileName()
    {
        // The name carries a CR LF and a Bcc line.
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_UYE SET T_ADISOYADI = :N WHERE T_APARTID = :B AND T_SIRA = :U"))
            .bind(QStringLiteral("N"), QStringLiteral("Şükrü\r\nBcc: kurban@ornek.com"))
            .bind(QStringLiteral("B"), apart)
            .bind(QStringLiteral("U"), sukru)
            .exec();
        MailPage page(h->ctx);
        page.show();
        h->ui.answerYes();
        QTest::mouseClick(child<QPushButton>(&page, "BtnMailHepsine"), Qt::LeftButton);
        drain();
        const auto got = smtp.messages();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).envelopeTo, QStringList{QStringLiteral("sukru@ornek.com")});
        QVERIFY(!got.at(0).headerNames.contains("bcc"));
        // The CR LF pair becomes a single space, so the Bcc text stays inside the To header's
        // display name.
        QCOMPARE(got.at(0).header("To"), QStringLiteral("Şükrü Bcc: kurban@ornek.com <sukru@ornek.com>"));

        // Queued directly with the raw line break, the name is refused by the database.
        QList<OutgoingMail> raw = mails(1);
        raw[0].name = QStringLiteral("Ali\r\nBcc: kurban@ornek.com");
        QVERIFY_THROWS_EXCEPTION(DbError, MailStore::queueCampaign(own(), apart, QStringLiteral("MAIL_BORC"), raw, 0,
                                                                   QString(), QString()));
    }

    // What the server refuses whatever the PC sends, and what a building may not do.
    void serverRefuses_data()
    {
        // Each row is run by the building's own account. @B is the building and @K a campaign with
        // room for one message, both set in serverRefuses.
        QTest::addColumn<QString>("sql");
        QTest::newRow("malformed address") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                              "VALUES (@B, @K, 'x', 'ayse@ornek', 'k', 'm')";
        QTest::newRow("address with a header") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                                  "VALUES (@B, @K, 'x', 'a@ornek.com\\nBcc: b@ornek.com', 'k', 'm')";
        QTest::newRow("subject with a line break") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                                      "VALUES (@B, @K, 'x', 'a@ornek.com', 'k\\nX-Kotu: 1', 'm')";
        // 3000 bytes is over the 2000-byte bound that serverRefuses sets before running.
        QTest::newRow("attachment over the bound") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN, T_EK_AD, T_EK) "
                                                      "VALUES (@B, @K, 'x', 'a@ornek.com', 'k', 'm', 'e.pdf', REPEAT('x', 3000))";
        QTest::newRow("attachment name with a path") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN, T_EK_AD, T_EK) "
                                                        "VALUES (@B, @K, 'x', 'a@ornek.com', 'k', 'm', '../e.pdf', 'x')";
        QTest::newRow("its own Reply-To") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN, T_YANITLA) "
                                             "VALUES (@B, @K, 'x', 'a@ornek.com', 'k', 'm', 'sahte@ornek.com')";
        // The state column is the sender's to set, not the building's.
        QTest::newRow("a state") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN, T_DURUM) "
                                    "VALUES (@B, @K, 'x', 'a@ornek.com', 'k', 'm', 3)";
        QTest::newRow("no campaign") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                        "VALUES (@B, 'x', 'a@ornek.com', 'k', 'm')";
        // Two rows under a campaign counted for one.
        QTest::newRow("past the count") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                           "VALUES (@B, @K, 'x', 'a@ornek.com', 'k', 'm'), (@B, @K, 'x', 'b@ornek.com', 'k', 'm')";
        // @B + 1 names a building the account does not own.
        QTest::newRow("other building") << "INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                           "VALUES (@B + 1, @K, 'x', 'a@ornek.com', 'k', 'm')";
        QTest::newRow("read the opt-out list") << "SELECT * FROM MAIL_ENGEL";
        QTest::newRow("mark sent") << "UPDATE MAIL_GIDEN SET T_DURUM = 3";
        QTest::newRow("more room") << "UPDATE MAIL_KAMPANYA SET T_KALAN = 100";
    }
    // Each row must throw, leave MAIL_GIDEN empty, and then the same insert without the fault must
    // succeed.
    void serverRefuses()
    {
        QFETCH(QString, sql);
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '2000' WHERE T_AD = 'MAIL_EK_EN_BUYUK'")).exec();
        // A campaign with a count of 1. LAST_INSERT_ID() hands its id to @K in the next statement
        // on the same connection.
        SqlQuery(own(), QStringLiteral("INSERT INTO MAIL_KAMPANYA (T_ORTAKID, T_EKRAN, T_ADET) VALUES (:B, 'x', 1)"))
            .bind(QStringLiteral("B"), apart)
            .exec();
        SqlQuery(own(), QStringLiteral("SET @B = :B, @K = LAST_INSERT_ID()")).bind(QStringLiteral("B"), apart).exec();
        QVERIFY_THROWS_EXCEPTION(DbError, SqlQuery(own(), sql).exec());
        QCOMPARE(value("SELECT COUNT(*) FROM MAIL_GIDEN").toInt(), 0);
        // The same row without the fault goes in.
        SqlQuery(own(), QStringLiteral("INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_KONU, T_METIN) "
                                       "VALUES (@B, @K, 'x', 'a@ornek.com', 'k', 'm')")).exec();
        // The server fills T_YANITLA with the signed-in user's code, which is why a row may not
        // set its own.
        QCOMPARE(value("SELECT T_YANITLA FROM MAIL_GIDEN").toString(), h->session.girisBilgileri.KULLANICIKODU);
    }

    // The server keeps a resident's address only when it is one, whoever writes it; one kept
    // before is left alone until it changes.
    void residentAddressCheckedByServer()
    {
        const QString update = QStringLiteral("UPDATE A_UYE SET T_EMAIL = :E WHERE T_APARTID = :B AND T_SIRA = :U");
        auto set = [&](const QSqlDatabase &db, const QString &address) {
            SqlQuery(db, update).bind(QStringLiteral("E"), address).bind(QStringLiteral("B"), apart)
                .bind(QStringLiteral("U"), sukru).exec();
        };
        // A malformed address and one carrying a header line are both refused when written by the
        // building's account.
        QVERIFY_THROWS_EXCEPTION(DbError, set(own(), QStringLiteral("sukru@ornek")));
        QVERIFY_THROWS_EXCEPTION(DbError, set(own(), QStringLiteral("sukru@ornek.com\nBcc: kurban@ornek.com")));
        auto stored = [&] {
            return sqlScalar(t.handle(), QStringLiteral("SELECT T_EMAIL FROM A_UYE WHERE T_APARTID = :B AND T_SIRA = :U"),
                             QStringLiteral("B"), apart, QStringLiteral("U"), sukru)
                .toString();
        };
        // The refused writes leave the earlier address in place.
        QCOMPARE(stored(), QStringLiteral("sukru@ornek.com"));
        set(own(), QString());
        set(own(), QStringLiteral("Sukru.Ozturk@Ornek.com.tr"));
        // After clearing it, a new well-formed address in mixed case is kept as written.
        QCOMPARE(stored(), QStringLiteral("Sukru.Ozturk@Ornek.com.tr"));
    }

private:
    // Opens the sender's account once and reuses it. A zero backoff lets retries go on the next
    // drain without waiting.
    MailSender sender()
    {
        if (!senderDb.isOpen() && !senderDb.open(t.senderSettings()))
            qFatal("Cannot open the sender's account: %s", qPrintable(senderDb.lastError()));
        MailSender::Options o;
        o.name = QStringLiteral("test");
        o.backoffMs = 0;
        return MailSender(senderDb.handle(), smtp.settings(), o);
    }
    // A fresh sender is built per drain over the shared connection.
    void drain() { sender().drain(); }
    // The building's own account, whose rights the server rules limit.
    QSqlDatabase own() const { return h->own.handle(); }
    // Reads one value through the test database's handle, used to inspect the outbox.
    QVariant value(const char *sql) const { return sqlScalar(t.handle(), QString::fromLatin1(sql)); }

    void startService(QProcess &p, const QTemporaryDir &dir)
    {
        const MailSettings mail = smtp.settings();
        QVERIFY(startSender(p, QStringLiteral(PELKORAN_SMSD), dir.filePath(QStringLiteral("smsd.ini")), t.senderSettings(),
                            QStringLiteral("[mail]\nurl = %1\nfrom = %2\nunsubscribe = %3\ntls = none\n"
                                           "[sender]\nname = kesilen\nbatch = 5\nbackoff_ms = 0\npoll_ms = 50\n")
                                .arg(mail.url, mail.from, mail.unsubscribe)));
    }

    // The test database that the admin, building and sender connections are opened against.
    TestDatabase t{QStringLiteral("mail")};
    MailStandIn smtp;
    Database senderDb{QStringLiteral("mail_sender")};
    std::unique_ptr<ScreenHarness> h;
    // Building and resident ids from init, used in the SQL binds.
    int apart = 0;
    int sukru = 0;
};

// QTEST_MAIN supplies main. The .moc include is needed because TestMail is declared in this .cpp.
QTEST_MAIN(TestMail)
#include "tst_mail.moc"
