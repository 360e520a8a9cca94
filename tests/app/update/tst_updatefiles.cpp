// The client's side of an update: checksums, the hand-over file, and running the fetched
// updater only when its checksum is the published one.
#include "app/IniFile.h"
#include "app/update/UpdateFiles.h"
#include "support/FtpServer.h"
#include "UpdateTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace updatetest;

Q_DECLARE_METATYPE(UpdateStart)

namespace {
const QString kMarker = QStringLiteral("guncelleyici-calisti");
} // namespace

class TestUpdateFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
    }

    void sha256OfFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("digest");
        // Known answers from FIPS 180-2.
        QTest::newRow("empty") << QByteArray()
                               << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc")
                             << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    }
    void sha256OfFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, digest);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dosya"));
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(sha256File(path), digest);
        QCOMPARE(sha256File(dir.filePath(QStringLiteral("yok"))), QString());
    }

    void updateIniHasExactlyTheSixKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(updateIniFileName());
        // A file of an earlier update is replaced, not merged.
        QVERIFY(writeFile(path, "[eski]\nanahtar=değer\n[updateversiyon]\nfazla=1\n"));
        UpdateIniValues v;
        v.oldVersion = QStringLiteral("Versiyon: Q4T-22.08");
        v.newVersion = QStringLiteral("Versiyon: Q4T-22.09");
        v.size = QStringLiteral("1,5 MB");
        v.note = QStringLiteral("Şubat düzeltmeleri\r\nuygulama=zararli");
        v.applicationSha256 = QStringLiteral("ab").repeated(32);
        QVERIFY(writeUpdateIni(path, v));
        const QByteArray expected = QStringLiteral("[updateversiyon]\n"
                                                   "oldupdate=Versiyon: Q4T-22.08\n"
                                                   "newupdate=Versiyon: Q4T-22.09\n"
                                                   "versiyonsize=1,5 MB\n"
                                                   "versiyonnot=Şubat düzeltmeleri uygulama=zararli\n"
                                                   "uygulama=Q4T-Pelkoran\n"
                                                   "uygulamasha256=%1\n")
                                        .arg(QStringLiteral("ab").repeated(32))
                                        .toUtf8();
        QCOMPARE(readFile(path), expected);
    }

    // The sign-in handler's one call: write update.ini, fetch, verify, start.
    void updaterRunsOnlyWhenVerified_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("tampered");
        QTest::addColumn<QString>("published"); // "right", "RIGHT" or a literal
        QTest::addColumn<UpdateStart>("expected");
        QTest::newRow("published checksum") << true << false << "right" << UpdateStart::Started;
        QTest::newRow("published in capitals") << true << false << "RIGHT" << UpdateStart::Started;
        QTest::newRow("tampered on the server") << true << true << "right" << UpdateStart::NotVerified;
        QTest::newRow("nothing published") << true << false << "" << UpdateStart::NotVerified;
        QTest::newRow("published text is not a checksum") << true << false << "right-ama-degil"
                                                          << UpdateStart::NotVerified;
        QTest::newRow("not on the server") << false << false << "right" << UpdateStart::DownloadFailed;
    }
    void updaterRunsOnlyWhenVerified()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, tampered);
        QFETCH(QString, published);
        QFETCH(UpdateStart, expected);

        const QByteArray updater = markerProgram(kMarker, QTest::currentDataTag());
        const QString remote = QStringLiteral("DownloadQ4T/Kyupdate.exe");
        QFile::remove(QDir(m_server.root()).filePath(remote));
        if (onServer)
            QVERIFY(m_server.put(remote, tampered ? updater + "echo ek >/dev/null\n" : updater));

        QTemporaryDir programDir;
        const QDir dir(programDir.path());
        // Left from an earlier attempt; must never be run.
        QVERIFY(writeFile(dir.filePath(updaterFileName()), markerProgram(kMarker, "eski"), true));

        PublishedVersion pub;
        pub.version = QStringLiteral("Versiyon: Q4T-22.09");
        pub.size = QStringLiteral("1,5 MB");
        pub.note = QStringLiteral("Not");
        pub.updaterSha256 = published == QLatin1String("right")   ? sha256Hex(updater)
                            : published == QLatin1String("RIGHT") ? sha256Hex(updater).toUpper()
                                                                  : published;
        pub.clientSha256 = QStringLiteral("cd").repeated(32);

        QString error;
        const UpdateStart result = fetchAndStartUpdater(programDir.path(), m_server.settings(),
                                                        QStringLiteral("Versiyon: Q4T-22.08"), pub, &error);
        QCOMPARE(result, expected);
        const QString ini = dir.filePath(updateIniFileName());
        QCOMPARE(IniFile::readValue(ini, updateIniSection(), QStringLiteral("newupdate")), pub.version);
        QCOMPARE(IniFile::readValue(ini, updateIniSection(), QStringLiteral("uygulamasha256")), pub.clientSha256);

        const QString marker = dir.filePath(kMarker);
        if (expected == UpdateStart::Started) {
            QVERIFY(error.isEmpty());
            QCOMPARE(readFile(dir.filePath(updaterFileName())), updater);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
            QCOMPARE(QFileInfo(QString::fromUtf8(readFile(marker)).trimmed()).canonicalFilePath(),
                     QFileInfo(programDir.path()).canonicalFilePath());
        } else {
            QVERIFY(!error.isEmpty());
            QVERIFY(!error.contains(m_server.password()));
            QVERIFY(!QFile::exists(dir.filePath(updaterFileName())));
            QTest::qWait(500);
            QVERIFY(!QFile::exists(marker));
        }
    }

private:
    FtpServer m_server;
};

QTEST_GUILESS_MAIN(TestUpdateFiles)
#include "tst_updatefiles.moc"
