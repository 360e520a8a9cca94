// The outbox and its sender, against a real database and the gateway stand-in: a campaign
// queued by a building's identity goes out once, with the log rows as before; refusals,
// retries, unknown outcomes, a sender killed mid-campaign and two senders at once; stopping,
// the daily quota, refused numbers in any form, and what a building cannot do to the outbox.
#include "support/ScreenHarness.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "sms/SmsSender.h"
#include "sms/SmsStore.h"
#include "support/OutboxSender.h"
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

    // Refused: counted, not logged, not tried again. Transient (HTTP 5xx, no reply, an
    // unreadable reply): tried again up to the limit; a later success is logged once.
    void outcomes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("healsAfterFirst");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("requests");
        QTest::newRow("refused") << "2 Kredi yetersiz" << 200 << false << OutboxState::Refused << 1;
        QTest::newRow("5xx, then fine") << "1 OK" << 500 << true << OutboxState::Sent << 2;
        QTest::newRow("5xx always") << "1 OK" << 503 << false << OutboxState::Failed << 3;
        QTest::newRow("unreadable always") << "tamam" << 200 << false << OutboxState::Failed << 3;
        QTest::newRow("4xx: not again") << "1 OK" << 403 << false << OutboxState::Failed << 1;
    }
    void outcomes()
    {
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(bool, healsAfterFirst);
        QFETCH(int, state);
        QFETCH(int, requests);
        gateway.setReply(reply, status);
        queue(messages(1));
        OutboxSender s(t, gateway, QStringLiteral("test"), 3);
        if (healsAfterFirst) {
            s.sender().beforePost = [&](qint64) {
                if (!gateway.requests().isEmpty())
                    gateway.resetReplies();
            };
        }
        s.drain();
        QCOMPARE(gateway.requests().size(), requests);
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT T_DURUM FROM SMS_GIDEN")).toInt(), state);
        QCOMPARE(sqlScalar(t.handle(), QStringLiteral("SELECT COUNT(*) FROM SMS_LOG")).toInt(),
                 state == OutboxState::Sent ? 1 : 0);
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
        QCOMPARE(again.sender().recover(), 1);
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
        startService(a, dir, QStringLiteral("dugum1"));
        startService(b, dir, QStringLiteral("dugum2"));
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

    void startService(QProcess &p, const QTemporaryDir &dir, const QString &name)
    {
        const DbSettings db = t.senderSettings();
        const SmsSettings sms = gateway.settings();
        const QString path = dir.filePath(name + QStringLiteral(".ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[database]\nhost = %1\nport = %2\nuser = %3\npassword = %4\nname = %5\n"
                               "[sms]\nurl = %6\nuser = %7\npassword = %8\nsender = %9\n")
                    .arg(db.host)
                    .arg(db.port)
                    .arg(db.user, db.password, db.database, sms.url, sms.user, sms.password, sms.sender)
                    .toUtf8() +
                QStringLiteral("[sender]\nname = %1\nbatch = 5\nbackoff_ms = 0\npoll_ms = 50\n").arg(name).toUtf8());
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &k : env.keys())
            if (k.startsWith(QStringLiteral("PELKORAN_")))
                env.remove(k);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(PELKORAN_SMSD), {QStringLiteral("--config"), path});
        QVERIFY(p.waitForStarted());
    }

    TestDatabase t{QStringLiteral("smssender")};
    std::unique_ptr<ScreenHarness> h;
    int apart = 0;
};

QTEST_MAIN(TestSmsSender)
#include "tst_smssender.moc"
