// FTPDosyaAl against a local FTP server: exact bytes, never overwriting, nothing left over.
#include "support/Ports.h"
#include "app/update/FtpDownload.h"
#include "support/FtpServer.h"
#include "UpdateTestSupport.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace updatetest;

namespace {
// The folder as FTPDosyaAl receives it, absolute and with both slashes, while initTestCase stores
// the files on the server under the relative path "DownloadQ4T/".
const QString kDir = QStringLiteral("/DownloadQ4T/");
// Holds non-ASCII letters, including dotted capital and dotless I, and a blank, so the name must
// reach the server as correctly encoded text.
const QString kTurkishName = QStringLiteral("Güncelleme şğüİıÖç.bin");
} // namespace

// Qt runs the private slots in declaration order, and all of them share one server and one
// temporary folder; initTestCase fills the server once, and later slots only read from it.
class TestFtpDownload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        // 4096 repetitions of the 256 byte values give a 1,048,576-byte file, large enough to span
        // many transfer blocks.
        QVERIFY(m_server.put(QStringLiteral("DownloadQ4T/") + kTurkishName, allByteValues(4096)));
        QVERIFY(m_server.put(QStringLiteral("DownloadQ4T/bos.bin"), QByteArray()));
        // CR LF and 0x1a in the body would be altered by an ASCII-mode transfer, and the name
        // holds a literal "%20" that must not be decoded into a blank.
        QVERIFY(m_server.put(QStringLiteral("DownloadQ4T/a b%20c.bin"), QByteArrayLiteral("yüzde\r\n\x1a")));
        // Only outside the update folder: fetching it from the folder must fail.
        QVERIFY(m_server.put(QStringLiteral("Kyupdate.exe"), QByteArrayLiteral("wrong folder")));
        QVERIFY(m_dir.isValid());
    }

    void downloadsByteForByte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("every byte value, Turkish name") << kTurkishName << allByteValues(4096);
        QTest::newRow("empty file") << QStringLiteral("bos.bin") << QByteArray();
        QTest::newRow("blank and percent in the name") << QStringLiteral("a b%20c.bin")
                                                       << QByteArrayLiteral("yüzde\r\n\x1a");
    }
    void downloadsByteForByte()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // m_counter gives each row its own destination, because the download refuses to write over
        // an existing file and rows would otherwise collide.
        const QString dest = m_dir.filePath(QStringLiteral("indirilen-") + QString::number(++m_counter));
        QString error;
        QVERIFY2(FTPDosyaAl(m_server.settings(), kDir, name, dest, &error), qPrintable(error));
        QVERIFY(QFile::exists(dest));
        QCOMPARE(readFile(dest), bytes);
    }

    void neverOverwritesAnExistingFile()
    {
        const QString dest = m_dir.filePath(QStringLiteral("var-olan.bin"));
        QVERIFY(writeFile(dest, "eski içerik"));
        QString error;
        // The Turkish file exists on the server, so the existing destination is the only reason
        // for this call to fail, and its old content must stay byte for byte.
        QVERIFY(!FTPDosyaAl(m_server.settings(), kDir, kTurkishName, dest, &error));
        QCOMPARE(readFile(dest), QByteArray("eski içerik"));
        QVERIFY2(error.contains(QStringLiteral("zaten var")), qPrintable(error));
    }

    // Each case fails, leaves no file behind, and says why without any password in it.
    void failuresLeaveNothing_data()
    {
        // case_ picks which setting is spoiled, reasonPart is a substring the error must contain,
        // and maxMs bounds the whole call so a failure cannot sit waiting on a timeout.
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reasonPart");
        QTest::addColumn<int>("maxMs");
        // pyftpdlib answers a wrong password after about 3 s; nothing else may take long.
        QTest::newRow("file missing in the folder") << "normal" << QStringLiteral("Kyupdate.exe")
                                                    << QStringLiteral("bulunamadı") << 2000;
        QTest::newRow("wrong password") << "wrong-password" << kTurkishName << QStringLiteral("reddedildi") << 8000;
        QTest::newRow("closed port") << "closed-port" << kTurkishName << QStringLiteral("bağlanılamadı") << 2000;
        // Both name cases expect "Geçersiz" rather than "bulunamadı", even though Kyupdate.exe and
        // bos.bin do exist at the paths these names point to, so the name itself is rejected.
        QTest::newRow("name climbing out of the folder") << "normal" << QStringLiteral("../Kyupdate.exe")
                                                         << QStringLiteral("Geçersiz") << 2000;
        QTest::newRow("name with a folder") << "normal" << QStringLiteral("DownloadQ4T/bos.bin")
                                            << QStringLiteral("Geçersiz") << 2000;
        // Lower-case "geçersiz" differs from the "Geçersiz" of the name cases, and
        // QString::contains is case-sensitive by default, so the two messages are told apart.
        QTest::newRow("host with credentials") << "user-in-host" << kTurkishName << QStringLiteral("geçersiz")
                                               << 2000;
    }
    void failuresLeaveNothing()
    {
        QFETCH(QString, case_);
        QFETCH(QString, name);
        QFETCH(QString, reasonPart);
        QFETCH(int, maxMs);
        // A copy of the working settings, so each case spoils one field and leaves the other rows
        // unaffected.
        FtpSettings ftp = m_server.settings();
        const QString wrongPassword = QStringLiteral("Yanlış-Şifre-987");
        if (case_ == QLatin1String("wrong-password"))
            ftp.password = wrongPassword;
        if (case_ == QLatin1String("closed-port"))
            ftp.host = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        // The user name is put into the host as in a URL, with the real port kept, so only the
        // host syntax can make this fail.
        if (case_ == QLatin1String("user-in-host"))
            ftp.host = QStringLiteral("%1@127.0.0.1:%2").arg(m_server.user()).arg(m_server.port());

        const QString dest = m_dir.filePath(QStringLiteral("basarisiz-") + QString::number(++m_counter));
        QString error;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!FTPDosyaAl(ftp, kDir, name, dest, &error));
        // On failure the elapsed milliseconds are printed, to show how far over the limit the call
        // ran.
        QVERIFY2(clock.elapsed() < maxMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!QFile::exists(dest));
        QVERIFY2(error.contains(reasonPart), qPrintable(error));
        // Neither the server's real password nor the wrong one may appear, whichever of them was
        // used.
        QVERIFY(!error.contains(m_server.password()));
        QVERIFY(!error.contains(wrongPassword));
    }

    void urlEncodesEverySegment_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        // An empty expected URL means ftpFileUrl must refuse that folder and name.
        QTest::addColumn<QString>("url");
        // A leading slash becomes "%2F", the FTP URL form for a path counted from the server root;
        // the relative folders below keep plain slashes.
        QTest::newRow("absolute folder") << QStringLiteral("/DownloadQ4T/") << QStringLiteral("Kyupdate.exe")
                                         << QStringLiteral("ftp://h.example:21/%2FDownloadQ4T/Kyupdate.exe");
        // Ş and ı are percent-encoded as their UTF-8 bytes, C5 9E and C4 B1, and the blank becomes
        // %20.
        QTest::newRow("Turkish name") << QStringLiteral("/DownloadQ4T/") << QStringLiteral("Şube ı.bin")
                                      << QStringLiteral("ftp://h.example:21/%2FDownloadQ4T/%C5%9Eube%20%C4%B1.bin");
        // Left bare, '#' and '?' would start a fragment or a query, so they are encoded as %23 and
        // %3F.
        QTest::newRow("root folder") << QStringLiteral("/") << QStringLiteral("a#b?.txt")
                                     << QStringLiteral("ftp://h.example:21/%2F/a%23b%3F.txt");
        QTest::newRow("relative folders") << QStringLiteral("a/b") << QStringLiteral("c")
                                          << QStringLiteral("ftp://h.example:21/a/b/c");
        QTest::newRow("dot-dot folder refused") << QStringLiteral("/a/../b/") << QStringLiteral("c") << QString();
        // A CR LF inside a name would end the FTP command line and start another one, so the name
        // is refused.
        QTest::newRow("line break refused") << QStringLiteral("/a/") << QStringLiteral("c\r\nDELE x") << QString();
    }
    void urlEncodesEverySegment()
    {
        QFETCH(QString, dir);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QCOMPARE(ftpFileUrl(FtpEndpoint{QStringLiteral("h.example"), 21}, dir, name), url);
    }

    void endpointFromConfiguredHost_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // A missing port defaults to 21 and surrounding blanks are trimmed. Brackets mark an IPv6
        // address followed by a port, while a bare IPv6 address keeps all its colons as the host.
        QTest::newRow("name only") << "ftp.example.com" << true << "ftp.example.com" << 21;
        QTest::newRow("with port") << " 127.0.0.1:2121 " << true << "127.0.0.1" << 2121;
        QTest::newRow("IPv6 with port") << "[::1]:2121" << true << "::1" << 2121;
        QTest::newRow("IPv6 without port") << "::1" << true << "::1" << 21;
        // For rejected inputs, host and port are never compared, so the values in those columns do
        // not matter.
        QTest::newRow("empty") << "" << false << "" << 0;
        QTest::newRow("port zero") << "host:0" << false << "" << 0;
        QTest::newRow("port not a number") << "host:ftp" << false << "" << 0;
        QTest::newRow("path in host") << "host/x" << false << "" << 0;
    }
    void endpointFromConfiguredHost()
    {
        QFETCH(QString, configured);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        FtpEndpoint e;
        QCOMPARE(FtpEndpoint::parse(configured, e), valid);
        if (valid) {
            QCOMPARE(e.host, host);
            QCOMPARE(e.port, port);
        }
    }

private:

    FtpServer m_server;
    QTemporaryDir m_dir;
    // Incremented before each use, so destination names stay unique across all rows in the shared
    // temporary folder.
    int m_counter = 0;
};

QTEST_GUILESS_MAIN(TestFtpDownload)
#include "tst_ftpdownload.moc"
