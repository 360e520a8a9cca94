// The SMS gateway client against the local stand-in: the request exactly as the gateway
// reads it and how replies are judged (the log is the sender's: tst_smssender).
#include "sms/GatewayClient.h"
#include "support/Ports.h"
#include "support/SmsGatewayStandIn.h"

#include <QDeadlineTimer>
#include <QtTest>

class TestGateway : public GatewayTestCase {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix several rules. A space becomes "+". Each non-ASCII character is written as its
    // UTF-8 bytes in uppercase %XX form. Letters, digits and "-._*" are kept. A literal "+"
    // becomes %2B, so it cannot be read back as a space.
    void formEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("blank") << QStringLiteral("a b") << QByteArray("a+b");
        QTest::newRow("turkish") << QStringLiteral("Sayın şğü") << QByteArray("Say%C4%B1n+%C5%9F%C4%9F%C3%BC");
        QTest::newRow("markup") << QStringLiteral("<&>=") << QByteArray("%3C%26%3E%3D");
        QTest::newRow("line break") << QStringLiteral("a\r\nb") << QByteArray("a%0D%0Ab");
        QTest::newRow("phone mask") << QStringLiteral("(532)111-22-33") << QByteArray("%28532%29111-22-33");
        QTest::newRow("kept") << QStringLiteral("Az09-._*") << QByteArray("Az09-._*");
        QTest::newRow("quote and plus") << QStringLiteral("“1+1”") << QByteArray("%E2%80%9C1%2B1%E2%80%9D");
    }
    void formEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        // The comparison is byte for byte, so the case of the hex digits and the choice of kept
        // characters both matter.
        QCOMPARE(GatewayClient::formEncode(text), encoded);
    }

    // One message on the wire: path, headers, one form field and the document in order, its
    // values escaped ("A & B" and a password with "<" must not break it).
    void requestOnTheWire()
    {
        const SmsSettings s = gateway.settings();
        const QString text = QStringLiteral("Sayın Ayşe Öztürk\r\nA & B <Blok> borcunuz 1250,50 TL");
        GatewayClient client(s);
        const SendResult result = client.send(QStringLiteral("(532)111-22-33"), text);
        QVERIFY(result.accepted);

        const auto requests = gateway.requests();
        QCOMPARE(requests.size(), 1);
        const auto &r = requests.first();
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.path, QStringLiteral("/panel/smsgonder1Npost.php"));
        QCOMPARE(r.accept, QStringLiteral("*/*"));
        QCOMPARE(r.contentType, QStringLiteral("application/x-www-form-urlencoded"));
        // The body is a single form field named data. Its value is the form-encoded XML document,
        // and this prefix fixes the first elements and their order.
        QVERIFY(r.body.startsWith("data=%3Csms%3E%3Ckno%3E%3C%2Fkno%3E%3Ckulad%3E850123456789"));
        // The text is escaped twice: first as XML ("&" to "&amp;"), then as a form value ("&" to
        // "%26"). That is why "A & B" appears as A+%26amp%3B+B.
        QVERIFY2(r.body.contains("Say%C4%B1n+Ay%C5%9Fe+%C3%96zt%C3%BCrk%0D%0AA+%26amp%3B+B+%26lt%3BBlok%26gt%3B"),
                 r.body.constData());
        QCOMPARE(r.xml, QStringLiteral("<sms><kno></kno><kulad>850123456789</kulad><sifre>Gz7&amp;k&lt;9x</sifre>"
                                       "<gonderen>8501234567</gonderen><mesaj>Sayın Ayşe Öztürk\r\nA &amp; B &lt;Blok&gt; "
                                       "borcunuz 1250,50 TL</mesaj><numaralar>(532)111-22-33</numaralar>"
                                       "<tur>Normal</tur></sms>"));
        // element() undoes the XML escaping, so the message comes back exactly as given, CRLF
        // included.
        QCOMPARE(r.element(QStringLiteral("mesaj")), text);
    }

    void endpointFromConfiguration_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("url");
        QTest::newRow("host") << QStringLiteral("sms.ornek.com") << QStringLiteral("http://sms.ornek.com/panel/smsgonder1Npost.php");
        QTest::newRow("slash") << QStringLiteral("http://sms.ornek.com:8080/") << QStringLiteral("http://sms.ornek.com:8080/panel/smsgonder1Npost.php");
        QTest::newRow("tls") << QStringLiteral("https://sms.ornek.com") << QStringLiteral("https://sms.ornek.com/panel/smsgonder1Npost.php");
    }
    void endpointFromConfiguration()
    {
        QFETCH(QString, configured);
        QFETCH(QString, url);
        SmsSettings s;
        s.url = configured;
        QCOMPARE(GatewayClient::endpoint(s), url);
    }

    // Only a leading 1 is acceptance; the whole reply comes back. Anything else says whether
    // the gateway may have the message: only what provably never left may be tried again.
    void replies_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("outcome"); // 1 accepted, 0 refused, -1 error
        QTest::addColumn<int>("kind");    // GatewayError::Kind when an error
        const int maybe = int(GatewayError::Kind::MaybeSent);
        // Each reply whose first character is a digit other than 1 is a refusal: send returns
        // accepted false and does not throw, even for "01".
        QTest::newRow("1 OK") << "" << QStringLiteral("1 OK") << 200 << 1 << 0;
        QTest::newRow("1 with id") << "" << QStringLiteral("1 12345678 gönderildi") << 200 << 1 << 0;
        QTest::newRow("0") << "" << QStringLiteral("0 Hatalı kullanıcı") << 200 << 0 << 0;
        QTest::newRow("2") << "" << QStringLiteral("2 Kredi yetersiz") << 200 << 0 << 0;
        QTest::newRow("leading zero") << "" << QStringLiteral("01") << 200 << 0 << 0;
        // No reply, or no leading digit at all, throws MaybeSent, because the request did reach
        // the gateway.
        QTest::newRow("empty") << "" << QString() << 200 << -1 << maybe;
        QTest::newRow("no digit") << "" << QStringLiteral("OK") << 200 << -1 << maybe;
        // The HTTP status is judged before the body. A 500 with "1 OK" is still MaybeSent, while a
        // 400 is Rejected.
        QTest::newRow("server error") << "" << QStringLiteral("1 OK") << 500 << -1 << maybe;
        QTest::newRow("client error") << "" << QStringLiteral("1 OK") << 400 << -1 << int(GatewayError::Kind::Rejected);
        // Each fault happens after the request was read: a stall past the timeout, a reset, or an
        // unreadable reply. So each one is MaybeSent.
        QTest::newRow("stall") << "stall" << QStringLiteral("1 OK") << 200 << -1 << maybe;
        QTest::newRow("reset after reading") << "reset" << QStringLiteral("1 OK") << 200 << -1 << maybe;
        QTest::newRow("garbage") << "garbage" << QStringLiteral("1 OK") << 200 << -1 << maybe;
    }
    void replies()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(int, outcome);
        QFETCH(int, kind);
        gateway.setReply(reply, status);
        gateway.setFault(fault, 5);
        SmsSettings s = gateway.settings();
        // A timeout of 1000 ms keeps the stall row short.
        s.timeoutMs = 1000;
        GatewayClient client(s);
        // Either path must agree with the row. A returned result must match outcome and carry the
        // whole reply. A thrown error needs outcome -1, the expected kind, and a text without the
        // password.
        try {
            const SendResult r = client.send(QStringLiteral("(555)123-45-67"), QStringLiteral("deneme"));
            QCOMPARE(int(r.accepted), outcome);
            QCOMPARE(r.reply, reply);
        } catch (const GatewayError &e) {
            QCOMPARE(outcome, -1);
            QCOMPARE(int(e.kind()), kind);
            QVERIFY(!e.text().contains(gateway.settings().password));
        }
        // Every row, errors included, leaves exactly one request, so send never retries by itself.
        QCOMPARE(gateway.requests().size(), 1);
    }

    // Nothing listening, or the gateway down for a while: nothing went, so it may be tried again.
    void unreachableGatewayNeverGotIt()
    {
        SmsSettings s = gateway.settings();
        // A refused connection means nothing reached the gateway, which must give NotSent rather
        // than MaybeSent.
        s.url = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        GatewayClient client(s);
        try {
            client.send(QStringLiteral("1"), QStringLiteral("x"));
            QFAIL("sent to a closed port");
        } catch (const GatewayError &e) {
            QCOMPARE(e.kind(), GatewayError::Kind::NotSent);
        }
        gateway.goDown(2);
        GatewayClient standIn(gateway.settings());
        try {
            standIn.send(QStringLiteral("1"), QStringLiteral("x"));
            QFAIL("sent to a gateway that is down");
        } catch (const GatewayError &e) {
            QCOMPARE(e.kind(), GatewayError::Kind::NotSent);
        }
        bool accepted = false;
        for (QDeadlineTimer back(10000); !accepted && !back.hasExpired(); QTest::qWait(100)) {
            try {
                accepted = standIn.send(QStringLiteral("1"), QStringLiteral("x")).accepted;
            } catch (const GatewayError &e) {
                QCOMPARE(e.kind(), GatewayError::Kind::NotSent);
            }
        }
        QVERIFY(accepted);
        QCOMPARE(gateway.requests().size(), 1);
    }

    // One client carries a campaign: later messages after a refusal still go out.
    void oneClientManyMessages()
    {
        GatewayClient client(gateway.settings());
        // Replies are keyed by number, so only the second message is refused. The loop adds each
        // accepted bool as 0 or 1.
        gateway.setReplyFor(QStringLiteral("(500)000-00-02"), QStringLiteral("2 Hata"));
        int accepted = 0;
        for (int i = 1; i <= 3; ++i)
            accepted += client.send(QStringLiteral("(500)000-00-0%1").arg(i), QStringLiteral("m%1").arg(i)).accepted;
        QCOMPARE(accepted, 2);
        const auto r = gateway.requests();
        QCOMPARE(r.size(), 3);
        // The third request still carries its own text, so the same client goes on correctly after
        // a refusal.
        QCOMPARE(r[2].element(QStringLiteral("mesaj")), QStringLiteral("m3"));
    }
};

QTEST_GUILESS_MAIN(TestGateway)
#include "tst_gateway.moc"
