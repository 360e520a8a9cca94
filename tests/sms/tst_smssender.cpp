// The outbox and its sender, against a real database and the gateway stand-in: a campaign
// queued by a building's identity goes out once, with the log rows as before; refusals,
// retries, unknown outcomes, a sender killed mid-campaign and two senders at once; stopping,
// the daily quota, refused numbers in any form, and what a building cannot do to the outbox.
#include "support/ScreenHarness.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "sms/SmsParts.h"
#include "sms/SmsSender.h"
#include "sms/SmsStore.h"
#include "support/OutboxSender.h"
#include "support/SenderProcess.h"
#include "support/SmsGatewayStandIn.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

QList<OutgoingSms> messages(int n, const QString &prefix = QStringLiteral("(555)100-"))
{
    QList<OutgoingSms> list;
    for (int i = 0; i < n; ++i)
        list.append({prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("Sayın Üye %1\r\nborç <&> bilgisi").arg(i)});
    return list;
}

struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("stopped before the post") {}
};

} // namespace

class TestSmsSender : public GatewayTestCase {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        GatewayTestCase::init();
        h = std::make_unique<ScreenHarness>(t);
        apart = h->signIn(h->f.building());
        emptyOutbox(t);
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '1000' WHERE T_AD = 'SMS_GUNLUK_KOTA'"))
            .exec();
    }
    void cleanup() { h.reset(); }

    // Queued by the building, sent by the sender: one request each in today's wire format,
    // and the log rows the program used to write.
    void campaignQueuedAndSent()
    {
        const auto list = messages(3);
        const qint64 k = queue(list);
        QVERIFY(gateway.requests().isEmpty());
        QCOMPARE(SmsStore::campaignState(own(), apart, k).waiting, 3);

        OutboxSender s(t, gateway);
        QCOMPARE(s.drain(), 3);
        const auto requests = gateway.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].path, QStringLiteral("/panel/smsgonder1Npost.php"));
        QCOMPARE(requests[0].element(QStringLiteral("mesaj")), list[0].text);
        QCOMPARE(requests[0].element(QStringLiteral("numaralar")), list[0].phone);
        QCOMPARE(requests[0].element(QStringLiteral("kulad")), gateway.settings().user);

        SqlQuery q(t.handle(), QStringLiteral("SELECT T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC, T_CREATEUSER, "
                                              "T_PC, T_IP FROM SMS_LOG ORDER BY T_SIRA"));
        q.exec();
        for (const OutgoingSms &m : list) {
            QVERIFY(q.next());
            QCOMPARE(q.toInt(QStringLiteral("T_MODUL")), 1);
            QCOMPARE(q.toInt(QStringLiteral("T_ORTAKID")), apart);
            QCOMPARE(q.text(QStringLiteral("T_EKRAN")), QStringLiteral("BORC"));
            QCOMPARE(q.text(QStringLiteral("T_MESAJ")), m.text);
            QCOMPARE(q.text(QStringLiteral("T_TEL")), m.phone);
            QCOMPARE(q.text(QStringLiteral("T_SONUC")), QStringLiteral("1 OK"));
            QCOMPARE(q.toInt(QStringLiteral("T_CREATEUSER")), 0);
            QCOMPARE(q.text(QStringLiteral("T_PC")), QStringLiteral("yonetim-pc"));
            QCOMPARE(q.text(QStringLiteral("T_IP")), QStringLiteral("192.168.1.20"));
        }
        QVERIFY(!q.next());
        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QVERIFY(st.finished());
        QCOMPARE(st.sent, 3);
        QCOMPARE(s.drain(), 0);
        QCOMPARE(gateway.requests().size(), 3);
    }

    // At most once: only a reply that begins with a digit is an answer; whatever reached the
    // gateway without one (a stall past the timeout, a reset after the request was read,
    // bytes that are not HTTP, a server error, an unreadable reply) is unknown and never
    // posted again, however often the sender runs or heals. A refusal (a reply, or HTTP 4xx)
    // never went and gives its parts back.
    void outcomes_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("quotaUsed");
        QTest::newRow("sent") << "" << "1 OK" << 200 << OutboxState::Sent << 1;
        QTest::newRow("refused") << "" << "2 Kredi yetersiz" << 200 << OutboxState::Refused << 0;
        QTest::newRow("4xx") << "" << "1 OK" << 403 << OutboxState::Failed << 0;
        QTest::newRow("5xx") << "" << "1 OK" << 503 << OutboxState::Unknown << 1;
        QTest::newRow("unreadable") << "" << "tamam" << 200 << OutboxState::Unknown << 1;
        QTest::newRow("stall") << "stall" << "1 OK" << 200 << OutboxState::Unknown << 1;
        QTest::newRow("reset after reading") << "reset" << "1 OK" << 200 << OutboxState::Unknown << 1;
        QTest::newRow("garbage") << "garbage" << "1 OK" << 200 << OutboxState::Unknown << 1;
    }
    void outcomes()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(int, state);
        QFETCH(int, quotaUsed);
        gateway.setReply(reply, status);
        gateway.setFault(fault);
        queue(messages(1));
        OutboxSender s(t, gateway);
        s.drain();
        gateway.resetReplies();
        s.drain();
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE SMS_GIDEN SET T_GUNCELTAR = NOW(3) - INTERVAL 1 HOUR")).exec();
        s.sender().heal();
        s.drain();
        QCOMPARE(gateway.requests().size(), 1);
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT T_DURUM FROM SMS_GIDEN")).toInt(), state);
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")).toInt(),
                 state == OutboxState::Sent ? 1 : 0);
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 1000 - quotaUsed);
    }

    // A gateway that is down refuses the connection: nothing of the message went, so the
    // campaign pauses (the pause doubles up to its bound) instead of failing, keeps its
    // quota, and goes out whole, once each, when the gateway is back.
    void outagePausesTheCampaign()
    {
        const int n = 5;
        const qint64 k = queue(messages(n));
        SmsSender::Options o;
        o.backoffMs = 100;
        o.maxPauseMs = 300;
        OutboxSender s(t, gateway, QStringLiteral("test"), o);
        gateway.goDown(3);
        s.drain();
        QCOMPARE(s.sender().pauseMs(), 100);
        QCOMPARE(SmsStore::campaignState(own(), apart, k).waiting, n);
        QCOMPARE(s.sender().runOnce(), 0); // paused: the gateway is left alone
        QList<qint64> pauses;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                s.drain();
                if (pauses.isEmpty() || pauses.last() != s.sender().pauseMs())
                    pauses << s.sender().pauseMs();
                return SmsStore::campaignState(own(), apart, k).finished();
            }(),
            20000);
        QVERIFY2(pauses.contains(200) && pauses.contains(300) && !pauses.contains(400), qPrintable(QString::number(pauses.size())));
        QCOMPARE(SmsStore::campaignState(own(), apart, k).sent, n);
        QCOMPARE(gateway.requests().size(), n);
        QVERIFY(phonesOnce());
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 1000 - n);
    }

    // Claims left by a copy that stopped heal on the next round of any copy once past the
    // bound: never posted, they go out; the one being posted is unknown.
    void staleClaimsHeal()
    {
        const qint64 k = queue(messages(4));
        {
            OutboxSender dying(t, gateway, QStringLiteral("durdu"));
            dying.sender().beforePost = [](qint64) { throw Stopped(); };
            QVERIFY_THROWS_EXCEPTION(Stopped, dying.sender().runOnce());
        }
        OutboxSender other(t, gateway, QStringLiteral("diger"));
        QCOMPARE(other.sender().heal(), 0);
        QCOMPARE(other.drain(), 0);
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE SMS_GIDEN SET T_GUNCELTAR = NOW(3) - INTERVAL 1 HOUR")).exec();
        QCOMPARE(other.sender().heal(), 1);
        QCOMPARE(other.drain(), 3);
        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QCOMPARE(st.sent, 3);
        QCOMPARE(st.unknown, 1);
        QCOMPARE(gateway.requests().size(), 3);
    }

    // The sender's connection killed in the middle of a batch, while a post is on its way:
    // its answer is kept and written once the database is back, the rest of the batch goes
    // back to the queue, and nothing is stranded or sent twice.
    void connectionKilledMidBatch()
    {
        const int n = 6;
        const qint64 k = queue(messages(n));
        OutboxSender s(t, gateway);
        const qint64 id = sqlScalar(s.handle(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        int posts = 0;
        s.sender().beforePost = [&](qint64) {
            if (++posts == 3)
                SqlQuery(t.adminHandle(), QStringLiteral("KILL CONNECTION :ID")).bind(QStringLiteral("ID"), id).exec();
        };
        QVERIFY_THROWS_EXCEPTION(DbError, s.drain());
        QCOMPARE(s.sender().unwritten(), 1);
        QCOMPARE(gateway.requests().size(), 3);
        s.reconnect();
        QCOMPARE(s.sender().unwritten(), 0);
        s.drain();
        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QCOMPARE(st.sent, n);
        QCOMPARE(st.unknown, 0);
        QCOMPARE(gateway.requests().size(), n);
        QVERIFY(phonesOnce());
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")).toInt(), n);
    }

    // The running service heals by itself: all its database connections killed mid-campaign,
    // it reconnects and finishes without a restart, each message once.
    void serviceHealsAfterItsConnectionIsKilled()
    {
        const int n = 40;
        const qint64 k = queue(messages(n));
        QTemporaryDir dir;
        QProcess service;
        startService(service, dir, QString(), QStringLiteral("servis"));
        QTRY_VERIFY_WITH_TIMEOUT(gateway.requests().size() >= 10, 20000);
        SqlQuery ids(t.adminHandle(), QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = :U"));
        ids.bind(QStringLiteral("U"), t.senderSettings().user).exec();
        QList<qint64> killed;
        while (ids.next())
            killed << ids.value(0).toLongLong();
        QVERIFY(!killed.isEmpty());
        for (const qint64 id : std::as_const(killed))
            SqlQuery(t.adminHandle(), QStringLiteral("KILL CONNECTION :ID")).bind(QStringLiteral("ID"), id).exec();
        QTRY_VERIFY_WITH_TIMEOUT(SmsStore::campaignState(own(), apart, k).finished(), 30000);
        QCOMPARE(service.state(), QProcess::Running);
        service.terminate();
        service.waitForFinished();
        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QCOMPARE(st.sent, n);
        QVERIFY(phonesOnce());
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")).toInt(), n);
    }

    // A sender that stopped between marking a message "being posted" and its answer leaves
    // it unknown: the next start says so and never sends it again; what it had claimed but
    // not begun goes out.
    void unknownOutcomeIsNeverResent()
    {
        const qint64 k = queue(messages(3));
        {
            OutboxSender dying(t, gateway, QStringLiteral("node1"));
            dying.sender().beforePost = [](qint64) { throw Stopped(); };
            QVERIFY_THROWS_EXCEPTION(Stopped, dying.sender().runOnce());
        }
        QVERIFY(gateway.requests().isEmpty());
        // Another copy does not touch what node1 holds.
        OutboxSender other(t, gateway, QStringLiteral("node2"));
        QCOMPARE(other.drain(), 0);

        OutboxSender again(t, gateway, QStringLiteral("node1"));
        QCOMPARE(again.sender().heal(true), 1);
        QCOMPARE(again.drain(), 2);
        QCOMPARE(gateway.requests().size(), 2);
        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QCOMPARE(st.unknown, 1);
        QCOMPARE(st.sent, 2);
        QVERIFY(st.finished());
    }

    // The service itself killed mid-campaign and started again: nothing twice, nothing lost.
    void killedServiceRestarted()
    {
        const int n = 40;
        const qint64 k = queue(messages(n));
        QTemporaryDir dir;
        QProcess first;
        startService(first, dir, QStringLiteral("kesilen"));
        QTRY_VERIFY_WITH_TIMEOUT(gateway.requests().size() >= 10, 20000);
        ::kill(pid_t(first.processId()), SIGKILL);
        first.waitForFinished();

        QProcess second;
        startService(second, dir, QStringLiteral("kesilen"));
        QTRY_VERIFY_WITH_TIMEOUT(SmsStore::campaignState(own(), apart, k).finished(), 20000);
        second.terminate();
        second.waitForFinished();

        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QCOMPARE(st.sent + st.unknown, n);
        QVERIFY(st.unknown <= 1);
        QCOMPARE(phonesOnce(), true);
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")).toInt(), st.sent);
    }

    // Two services at once share the work; each message goes out exactly once.
    void twoServicesClaimApart()
    {
        const int n = 150;
        const qint64 k = queue(messages(n));
        QTemporaryDir dir;
        QProcess a, b;
        // Unnamed: each copy's own name is unique by default.
        startService(a, dir, QString(), QStringLiteral("a"));
        startService(b, dir, QString(), QStringLiteral("b"));
        QTRY_VERIFY_WITH_TIMEOUT(SmsStore::campaignState(own(), apart, k).finished(), 30000);
        a.terminate();
        b.terminate();
        a.waitForFinished();
        b.waitForFinished();
        QCOMPARE(gateway.requests().size(), n);
        QVERIFY(phonesOnce());
        const QSet<QString> owners = [&] {
            QSet<QString> o;
            SqlQuery q(t.handle(), QStringLiteral("SELECT DISTINCT T_SAHIP FROM SMS_GIDEN"));
            q.exec();
            while (q.next())
                o.insert(q.text(QStringLiteral("T_SAHIP")));
            return o;
        }();
        QVERIFY2(owners.size() == 2, "both services took part");
    }

    // Stopped: nothing that has not gone yet goes; what went stays; the building cannot undo it.
    void cancel()
    {
        const qint64 k = queue(messages(5));
        OutboxSender s(t, gateway);
        int posted = 0;
        s.sender().beforePost = [&](qint64) {
            if (++posted == 2)
                SmsStore::cancelCampaign(own(), apart, k);
        };
        s.drain();
        QCOMPARE(gateway.requests().size(), 2);
        SqlQuery(own(), QStringLiteral("UPDATE SMS_KAMPANYA SET T_IPTAL = 0 WHERE T_SIRA = :K")).bind(QStringLiteral("K"), k).exec();
        s.drain();
        QCOMPARE(gateway.requests().size(), 2);
        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QCOMPARE(st.sent, 2);
        QCOMPARE(st.cancelled, 3);
        QVERIFY(st.stopped);
    }

    // The daily quota holds on the server: the page's count, and a campaign over it refused
    // whole (also when queued past the page).
    void quota()
    {
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '5' WHERE T_AD = 'SMS_GUNLUK_KOTA'")).exec();
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 5);
        queue(messages(3));
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, queue(messages(3)));
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 2);
        queue(messages(2));
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, queue(messages(1)));
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 5);
    }

    // A campaign is charged the day's quota once, for the parts it declares (at least one a
    // message); its messages, counted again by the server, cannot take more, nor any message
    // more than the most parts allowed, and a stopped campaign takes none.
    void campaignPartsHoldOnTheServer()
    {
        const QString B = QStringLiteral("B"), T = QStringLiteral("T");
        const auto campaign = [&](int count, int parts) {
            SqlQuery(own(), QStringLiteral("INSERT INTO SMS_KAMPANYA (T_ORTAKID, T_EKRAN, T_ADET, T_PARCA)"
                                           " VALUES (:B, 'BORC', :N, :P)"))
                .bind(B, apart).bind(QStringLiteral("N"), count).bind(QStringLiteral("P"), parts).exec();
            return sqlScalar(own(), QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        };
        const auto add = [&](qint64 k, const QString &text) {
            SqlQuery(own(), QStringLiteral("INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL)"
                                           " VALUES (:B, :K, 'BORC', :T, '(532)111-22-33')"))
                .bind(B, apart).bind(QStringLiteral("K"), k).bind(T, text).exec();
        };
        const QString threeParts = QStringLiteral("“") + QStringLiteral("a").repeated(150);
        QVERIFY_THROWS_EXCEPTION(DbError, campaign(3, 2));
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 1000);
        const qint64 k = campaign(3, 5);
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 995);
        add(k, threeParts);
        QVERIFY_THROWS_EXCEPTION(DbError, add(k, threeParts));
        add(k, QStringLiteral("bir"));
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '2' WHERE T_AD = 'SMS_EN_COK_PARCA'")).exec();
        const qint64 small = campaign(2, 6);
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '6' WHERE T_AD = 'SMS_EN_COK_PARCA'")).exec();
        QVERIFY_THROWS_EXCEPTION(DbError, add(small, threeParts));
        SmsStore::cancelCampaign(own(), apart, small);
        QVERIFY_THROWS_EXCEPTION(DbError, add(small, QStringLiteral("bir")));
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 2);
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 989);
    }

    // A number is refused in whatever form it was stored or is sent: digits compare.
    void optedOutInAnyForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("mask") << "(532) 111-22-33";
        QTest::newRow("digits") << "5321112233";
        QTest::newRow("country code") << "+905321112233";
    }
    void optedOutInAnyForm()
    {
        QFETCH(QString, stored);
        SqlQuery(t.adminHandle(), QStringLiteral("INSERT INTO SMS_ENGEL (T_TEL) VALUES (:T)")).bind(QStringLiteral("T"), stored).exec();
        const qint64 k = queue({{QStringLiteral("(532)111-22-33"), QStringLiteral("a")},
                                {QStringLiteral("05321112233"), QStringLiteral("b")},
                                {QStringLiteral("+90 532 111 22 33"), QStringLiteral("c")},
                                {QStringLiteral("(532)111-22-34"), QStringLiteral("d")}});
        OutboxSender s(t, gateway);
        s.drain();
        QCOMPARE(gateway.requests().size(), 1);
        QCOMPARE(gateway.requests()[0].element(QStringLiteral("mesaj")), QStringLiteral("d"));
        QCOMPARE(SmsStore::campaignState(own(), apart, k).optedOut, 3);
    }

    // What a building's identity may not do: set a state, queue outside a campaign or past
    // its count, write the log, or see another building's messages.
    void buildingCannotForge_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("state") << "INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL, T_DURUM) "
                                  "VALUES (@B, @K, 'BORC', 'x', '1', 3)";
        QTest::newRow("no campaign") << "INSERT INTO SMS_GIDEN (T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL) VALUES (@B, 'BORC', 'x', '1')";
        QTest::newRow("past the count") << "INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL) "
                                           "VALUES (@B, @K, 'BORC', 'x', '1'), (@B, @K, 'BORC', 'y', '2')";
        QTest::newRow("other building") << "INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL) "
                                           "VALUES (@B + 1, @K, 'BORC', 'x', '1')";
        QTest::newRow("log") << "INSERT INTO SMS_LOG (T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC) "
                                "VALUES (1, @B, 'BORC', 'x', '1', '1 OK')";
        QTest::newRow("mark sent") << "UPDATE SMS_GIDEN SET T_DURUM = 3";
        QTest::newRow("quota") << "UPDATE SMS_KAMPANYA SET T_KALAN = 100";
        QTest::newRow("campaign's parts") << "UPDATE SMS_KAMPANYA SET T_PARCA = 100";
        QTest::newRow("campaign's room") << "UPDATE SMS_KAMPANYA_HAK SET T_KALAN = 100, T_KALAN_PARCA = 100";
    }
    void buildingCannotForge()
    {
        QFETCH(QString, sql);
        const qint64 k = queue(messages(1));
        SqlQuery(own(), QStringLiteral("SET @B = :B, @K = :K")).bind(QStringLiteral("B"), apart).bind(QStringLiteral("K"), k).exec();
        QVERIFY_THROWS_EXCEPTION(DbError, SqlQuery(own(), sql).exec());
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 1);
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT MAX(T_DURUM) FROM SMS_GIDEN")).toInt(), 0);
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")).toInt(), 0);
    }

    // Parts as the gateway bills them, the same on the screens and on the server: GSM-7 with
    // the Turkish shift (its letters cost two septets and put a header in every part), else
    // UCS-2; what the gateway cannot carry is 0.
    void partsAsBilled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("unicode");
        const QString a = QStringLiteral("a");
        QTest::newRow("empty") << QString() << 1 << false;
        QTest::newRow("160 plain") << a.repeated(160) << 1 << false;
        QTest::newRow("161 plain") << a.repeated(161) << 2 << false;
        QTest::newRow("306 plain") << a.repeated(306) << 2 << false;
        QTest::newRow("307 plain") << a.repeated(307) << 3 << false;
        QTest::newRow("Ö Ü Ç basic") << QStringLiteral("ÖÜÇöü").repeated(32) << 1 << false;
        QTest::newRow("extension costs two") << QStringLiteral("[").repeated(80) << 1 << false;
        QTest::newRow("extension 81") << QStringLiteral("{").repeated(81) << 2 << false;
        QTest::newRow("turkish shift 77") << QStringLiteral("ş").repeated(77) + a << 1 << false;
        QTest::newRow("turkish shift 78") << QStringLiteral("ğ").repeated(78) << 2 << false;
        QTest::newRow("turkish shift header") << QStringLiteral("ı") + a.repeated(154) << 2 << false;
        QTest::newRow("turkish long") << QStringLiteral("İ") + a.repeated(296) << 2 << false;
        QTest::newRow("turkish long 3") << QStringLiteral("İ") + a.repeated(297) << 3 << false;
        QTest::newRow("curly quote is ucs-2") << QStringLiteral("“") + a.repeated(69) << 1 << true;
        QTest::newRow("ucs-2 71") << QStringLiteral("“") + a.repeated(70) << 2 << true;
        QTest::newRow("ucs-2 402") << QStringLiteral("“") + a.repeated(401) << 6 << true;
        QTest::newRow("ucs-2 403") << QStringLiteral("“") + a.repeated(402) << 7 << true;
        QTest::newRow("backtick") << QStringLiteral("`") << 1 << true;
        QTest::newRow("emoji") << QStringLiteral("Merhaba 😀") << 0 << false;
        QTest::newRow("control") << QString(QStringLiteral("a") + QChar(7) + QStringLiteral("b")) << 0 << false;
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb") << 1 << false;
    }
    void partsAsBilled()
    {
        QFETCH(QString, text);
        QFETCH(int, parts);
        QFETCH(bool, unicode);
        const SmsParts::Measure m = SmsParts::measure(text);
        QCOMPARE(m.parts, parts);
        if (parts > 0)
            QCOMPARE(m.unicode, unicode);
        else
            QVERIFY(!m.refused.isEmpty());
        QCOMPARE(sqlScalar(t.adminHandle(), QStringLiteral("SELECT pk_sms_parca(:T)"), QStringLiteral("T"), text).toInt(), parts);
    }

    // The server refuses what cannot go as meant, whoever queues it: a character the gateway
    // cannot carry, more parts than allowed, a number that is not a Turkish mobile one
    // (unless the operator allows others); nothing of the campaign stays.
    void serverRefusesWhatCannotGo_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("othersAllowed");
        QTest::addColumn<bool>("queued");
        QTest::newRow("emoji") << "(532)111-22-33" << "Merhaba 😀" << false << false;
        QTest::newRow("seven parts") << "(532)111-22-33" << QString(QStringLiteral("“") + QStringLiteral("a").repeated(402)) << false << false;
        QTest::newRow("six parts") << "(532)111-22-33" << QString(QStringLiteral("“") + QStringLiteral("a").repeated(401)) << false << true;
        QTest::newRow("landline") << "(212)333-44-55" << "a" << false << false;
        QTest::newRow("empty number") << "" << "a" << false << false;
        QTest::newRow("premium abroad") << "+882 1234 5678" << "a" << false << false;
        QTest::newRow("abroad allowed") << "+49 30 1234567" << "a" << true << true;
        QTest::newRow("with 0") << "0532 111 22 33" << "a" << false << true;
        QTest::newRow("with 90") << "+90 532 111 22 33" << "a" << false << true;
    }
    void serverRefusesWhatCannotGo()
    {
        QFETCH(QString, phone);
        QFETCH(QString, text);
        QFETCH(bool, othersAllowed);
        QFETCH(bool, queued);
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = :V WHERE T_AD = 'SMS_YURTDISI'"))
            .bind(QStringLiteral("V"), othersAllowed ? QStringLiteral("1") : QStringLiteral("0"))
            .exec();
        QCOMPARE(SmsParts::numberAllowed(phone, othersAllowed) && SmsParts::measure(text).parts > 0 &&
                     SmsParts::measure(text).parts <= 6,
                 queued);
        const QList<OutgoingSms> list{{QStringLiteral("(532)111-22-34"), QStringLiteral("önce")}, {phone, text}};
        if (queued)
            queue(list);
        else
            QVERIFY_THROWS_EXCEPTION(DbError, queue(list));
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), queued ? 2 : 0);
        QCOMPARE(SmsStore::quotaLeft(own(), apart), queued ? 1000 - 1 - SmsParts::measure(text).parts : 1000);
        SqlQuery(t.adminHandle(), QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '0' WHERE T_AD = 'SMS_YURTDISI'")).exec();
    }

    // The quota counts parts; what a stop keeps from going gives its parts back.
    void quotaCountsPartsAndGetsBackWhatNeverWent()
    {
        const QString threeParts = QStringLiteral("“") + QStringLiteral("a").repeated(150);
        const qint64 k = queue({{QStringLiteral("(532)111-22-33"), threeParts}, {QStringLiteral("(532)111-22-34"), threeParts}});
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 994);
        OutboxSender s(t, gateway);
        s.sender().beforePost = [&](qint64) { SmsStore::cancelCampaign(own(), apart, k); };
        s.drain();
        const CampaignState st = SmsStore::campaignState(own(), apart, k);
        QCOMPARE(st.sent, 1);
        QCOMPARE(st.cancelled, 1);
        QCOMPARE(SmsStore::quotaLeft(own(), apart), 997);
    }

    // A campaign of a thousand messages is queued well within a tenth of a second's budget
    // (the benchmark measures it against a floor; here only a generous bound).
    void bigCampaignQueuesQuickly()
    {
        const auto list = messages(1000);
        QElapsedTimer timer;
        timer.start();
        queue(list);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_GIDEN")).toInt(), 1000);
    }

private:
    QSqlDatabase own() const { return h->own.handle(); }

    qint64 queue(const QList<OutgoingSms> &list)
    {
        return SmsStore::queueCampaign(own(), apart, QStringLiteral("BORC"), list, 0, QStringLiteral("yonetim-pc"),
                                       QStringLiteral("192.168.1.20"));
    }

    bool phonesOnce() const
    {
        QSet<QString> seen;
        for (const auto &r : gateway.requests()) {
            const QString phone = r.element(QStringLiteral("numaralar"));
            if (seen.contains(phone))
                return false;
            seen.insert(phone);
        }
        return true;
    }

    // An empty name leaves the service its default one.
    void startService(QProcess &p, const QTemporaryDir &dir, const QString &name, const QString &file = QString())
    {
        const SmsSettings sms = gateway.settings();
        QVERIFY(startSender(p, QStringLiteral(PELKORAN_SMSD), dir.filePath((file.isEmpty() ? name : file) + QStringLiteral(".ini")),
                            t.senderSettings(),
                            QStringLiteral("[sms]\nurl = %1\nuser = %2\npassword = %3\nsender = %4\n")
                                    .arg(sms.url, sms.user, sms.password, sms.sender)
                                + QStringLiteral("[sender]\n%1batch = 5\nbackoff_ms = 0\npoll_ms = 50\n")
                                      .arg(name.isEmpty() ? QString() : QStringLiteral("name = %1\n").arg(name))));
    }

    TestDatabase t{QStringLiteral("smssender")};
    std::unique_ptr<ScreenHarness> h;
    int apart = 0;
};

QTEST_MAIN(TestSmsSender)
#include "tst_smssender.moc"
