// The client's side of an update: checksums, the hand-over file, and running the fetched
// updater only when its checksum is the published one and its signature is the vendor's.
#include "app/IniFile.h"
#include "app/update/UpdateFiles.h"
#include "support/FtpServer.h"
#include "UpdateTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace updatetest;

// Registers UpdateStart as a metatype so it can be a QTest data column and be read back with
// QFETCH in updaterRunsOnlyWhenVerified.
Q_DECLARE_METATYPE(UpdateStart)

namespace {
// The name of the file the marker program writes into its working folder. Its presence shows the
// fetched updater really ran, and the test expects it to hold the folder the updater ran in.
const QString kMarker = QStringLiteral("guncelleyici-calisti");
} // namespace

// All test functions share one FTP server and one signing key. The server is started once in
// initTestCase, and each row then puts its own files on it.
class TestUpdateFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // If the server cannot start, the whole test case stops here with the server's own error text,
    // because every later test fetches from it.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
    }

    // Each row pairs the bytes written to a file with the lowercase hex digest those bytes must
    // give.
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
    // Every row also checks a path that does not exist. That path gives an empty QString, not a
    // digest, so a caller can tell an unreadable file from any real checksum.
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

    // The whole file is compared byte for byte. This pins the section name, the key order and the
    // count of six keys. The leftover [eski] section and the extra fazla key must both be gone.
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
        // The note holds a CRLF and then text shaped like a key line. In the expected output the
        // line break becomes one space, so the note cannot add a seventh key to the file.
        v.note = QStringLiteral("Şubat düzeltmeleri\r\nuygulama=zararli");
        // 32 repeats of "ab" give 64 hex characters, the length of a SHA-256 digest written as
        // hex.
        v.applicationSha256 = QStringLiteral("ab").repeated(32);
        QVERIFY(writeUpdateIni(path, v));
        // The uygulama line is expected even though v never sets the application name, so
        // writeUpdateIni must supply that value itself.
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

    // The sign-in handler's one call: write update.ini, fetch, verify, start. The checksum
    // comes from the shared database; the signature must come from the vendor's key.
    void updaterRunsOnlyWhenVerified_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("tampered");
        QTest::addColumn<QString>("published"); // "right", "RIGHT" or a literal
        QTest::addColumn<QString>("signature"); // what lies beside it on the server
        QTest::addColumn<QString>("key");       // the configured public key: "text", "pem" or "none"
        // The outcome fetchAndStartUpdater must return for the row.
        QTest::addColumn<UpdateStart>("expected");
        QTest::newRow("published checksum") << true << false << "right" << "good" << "text" << UpdateStart::Started;
        QTest::newRow("published in capitals") << true << false << "RIGHT" << "good" << "pem" << UpdateStart::Started;
        QTest::newRow("tampered on the server") << true << true << "right" << "good" << "text"
                                                << UpdateStart::NotVerified;
        QTest::newRow("nothing published") << true << false << "" << "good" << "text" << UpdateStart::NotVerified;
        QTest::newRow("published text is not a checksum") << true << false << "right-ama-degil" << "good" << "text"
                                                          << UpdateStart::NotVerified;
        // When the updater is missing from the server, the result is DownloadFailed, not a
        // verification failure, even though the checksum and key are both right.
        QTest::newRow("not on the server") << false << false << "right" << "good" << "text"
                                           << UpdateStart::DownloadFailed;
        // A freshly made SigningKey signs the right bytes under the right name. Only the key
        // differs, so the signature must fail.
        QTest::newRow("right checksum, signed by another key") << true << false << "right" << "other-key" << "text"
                                                               << UpdateStart::NotVerified;
        QTest::newRow("right checksum, no signature") << true << false << "right" << "missing" << "text"
                                                      << UpdateStart::NotVerified;
        QTest::newRow("right checksum, one bit of the signature flipped") << true << false << "right" << "flipped"
                                                                          << "pem" << UpdateStart::NotVerified;
        // The right key signs the same bytes, but under the client's file name. A signature bound
        // to another file name must not pass for the updater.
        QTest::newRow("right checksum, the client's signature") << true << false << "right" << "other-name" << "text"
                                                                << UpdateStart::NotVerified;
        QTest::newRow("right checksum, no key configured") << true << false << "right" << "good" << "none"
                                                           << UpdateStart::NotVerified;
    }
    void updaterRunsOnlyWhenVerified()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, tampered);
        QFETCH(QString, published);
        QFETCH(QString, signature);
        QFETCH(QString, key);
        QFETCH(UpdateStart, expected);

        // The data tag is built into the program, so each row's updater has different bytes and a
        // different checksum from every other row's.
        const QByteArray updater = markerProgram(kMarker, QTest::currentDataTag());
        const QString remote = QStringLiteral("DownloadQ4T/Kyupdate.exe");
        const QString remoteSignature = QStringLiteral("DownloadQ4T/Kyupdate.exe.sig");
        // Both remote files are deleted first so that nothing a previous row put on the server
        // carries into this row.
        QFile::remove(QDir(m_server.root()).filePath(remote));
        QFile::remove(QDir(m_server.root()).filePath(remoteSignature));
        if (onServer)
            QVERIFY(m_server.put(remote, tampered ? updater + "echo ek >/dev/null\n" : updater));
        QByteArray signatureBytes = signature == QLatin1String("other-key")    ? SigningKey().sign(updaterFileName(), updater)
                                    : signature == QLatin1String("other-name") ? m_key.sign(clientFileName(), updater)
                                                                               : m_key.sign(updaterFileName(), updater);
        // The flipped row changes byte 10, so the signature must be longer than that. It is pinned
        // at 64 bytes.
        QCOMPARE(signatureBytes.size(), 64);
        if (signature == QLatin1String("flipped"))
            signatureBytes[10] = char(signatureBytes[10] ^ 0x01);
        if (signature != QLatin1String("missing"))
            QVERIFY(m_server.put(remoteSignature, signatureBytes));

        QTemporaryDir programDir;
        const QDir dir(programDir.path());
        // Left from an earlier attempt; must never be run.
        QVERIFY(writeFile(dir.filePath(updaterFileName()), markerProgram(kMarker, "eski"), true));

        PublishedVersion pub;
        pub.version = QStringLiteral("Versiyon: Q4T-22.09");
        pub.size = QStringLiteral("1,5 MB");
        pub.note = QStringLiteral("Not");
        // The RIGHT row publishes the digest in capitals and still expects Started, so the
        // comparison of hex digests ignores case.
        pub.updaterSha256 = published == QLatin1String("right")   ? sha256Hex(updater)
                            : published == QLatin1String("RIGHT") ? sha256Hex(updater).toUpper()
                                                                  : published;
        // Any 64-character value works here. The test only checks that it is copied into
        // update.ini as uygulamasha256.
        pub.clientSha256 = QStringLiteral("cd").repeated(32);
        UpdateSettings update;
        if (key == QLatin1String("text"))
            update.publicKey = m_key.publicKeyText();
        if (key == QLatin1String("pem")) {
            // The PEM variant configures an absolute path to a key file instead of the key's text.
            update.publicKey = dir.filePath(QStringLiteral("anahtar.pub.pem"));
            QVERIFY(m_key.writePublicKeyPem(update.publicKey));
        }

        QString error;
        const UpdateStart result = fetchAndStartUpdater(programDir.path(), m_server.settings(), update,
                                                        QStringLiteral("Versiyon: Q4T-22.08"), pub, &error);
        QVERIFY2(result == expected, qPrintable(error));
        const QString ini = dir.filePath(updateIniFileName());
        // update.ini holds the new version and client checksum in every row, refused ones too. So
        // it is written before the fetch and verification.
        QCOMPARE(IniFile::readValue(ini, updateIniSection(), QStringLiteral("newupdate")), pub.version);
        QCOMPARE(IniFile::readValue(ini, updateIniSection(), QStringLiteral("uygulamasha256")), pub.clientSha256);
        // The downloaded signature file is never left in the program folder, whatever the outcome.
        QVERIFY(!QFile::exists(dir.filePath(signatureFileName(updaterFileName()))));

        const QString marker = dir.filePath(kMarker);
        if (expected == UpdateStart::Started) {
            QVERIFY(error.isEmpty());
            QCOMPARE(readFile(dir.filePath(updaterFileName())), updater);
            // The updater is started without waiting for it to finish, so the marker is polled for
            // up to 10 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
            QCOMPARE(QFileInfo(QString::fromUtf8(readFile(marker)).trimmed()).canonicalFilePath(),
                     QFileInfo(programDir.path()).canonicalFilePath());
        } else {
            QVERIFY(!error.isEmpty());
            // Error texts must never reveal the FTP password from the server settings.
            QVERIFY(!error.contains(m_server.password()));
            QVERIFY(!QFile::exists(dir.filePath(updaterFileName())));
            // Waiting half a second gives a wrongly started updater time to write its marker
            // before the test checks that none exists.
            QTest::qWait(500);
            QVERIFY(!QFile::exists(marker));
        }
        // The checksum is checked before the signature. When the bytes or the published value are
        // wrong, the error must not mention the signature. When only the signature step can fail,
        // it must name it. Download failures fall under neither branch.
        if (tampered || published != QLatin1String("right"))
            QVERIFY2(!error.contains(QStringLiteral("imza")), qPrintable(error)); // the checksum refused it first
        else if (expected == UpdateStart::NotVerified)
            QVERIFY2(error.contains(QStringLiteral("doğrulanamadı (imza)")), qPrintable(error));
    }

    // The key comes from the local configuration only: a PEM file's absolute path or its base64
    // text, overridable from the environment; nothing else passes for a key.
    void publicKeyFromConfiguration_data()
    {
        QTest::addColumn<QString>("configured"); // "pem", "text", or a literal
        QTest::addColumn<QString>("fromEnvironment");
        // An empty value means the key must load; otherwise the error must contain this text.
        QTest::addColumn<QString>("errorPart");  // empty: the key loads
        QTest::newRow("PEM file") << "pem" << "" << "";
        QTest::newRow("base64 text") << "text" << "" << "";
        // The configured text is not a key, but the environment variable holds a valid one, so
        // loading succeeds only if the environment overrides the file.
        QTest::newRow("environment wins") << "yanlış" << "text" << "";
        QTest::newRow("nothing configured") << "" << "" << "yapılandırılmamış";
        QTest::newRow("file missing") << "/yok/anahtar.pem" << "" << "okunamadı";
        // A bare relative file name is not read as a path. It is judged as key text, and it fails.
        QTest::newRow("relative path") << "anahtar.pub.pem" << "" << "Ed25519 anahtarı değil";
        QTest::newRow("an X25519 key") << "x25519" << "" << "Ed25519 anahtarı değil";
        // The right key with four extra bytes after it is refused, so the decoded text must hold
        // the key and nothing more.
        QTest::newRow("text with more after the key") << "text+" << "" << "Ed25519 anahtarı değil";
    }
    void publicKeyFromConfiguration()
    {
        QFETCH(QString, configured);
        QFETCH(QString, fromEnvironment);
        QFETCH(QString, errorPart);
        QTemporaryDir dir;
        const QString pem = dir.filePath(QStringLiteral("anahtar.pub.pem"));
        QVERIFY(m_key.writePublicKeyPem(pem));
        // Turns a row's token into the real configured value. Any other token is used as the
        // literal string.
        const auto resolve = [&](const QString &v) {
            if (v == QLatin1String("pem"))
                return pem;
            if (v == QLatin1String("text"))
                return m_key.publicKeyText();
            if (v == QLatin1String("text+"))
                return QString::fromLatin1(
                    (QByteArray::fromBase64(m_key.publicKeyText().toLatin1()) + QByteArray(4, 'x')).toBase64());
            if (v == QLatin1String("x25519"))
                return SigningKey("X25519").publicKeyText();
            return v;
        };
        const QString configPath = dir.filePath(QStringLiteral("pelkoran.ini"));
        QVERIFY(writeFile(configPath, QStringLiteral("[update]\npublic_key = %1\n").arg(resolve(configured)).toUtf8()));
        // Starts from an empty environment, so variables of the machine running the tests cannot
        // change the result. Only the row's override is set.
        QProcessEnvironment env;
        if (!fromEnvironment.isEmpty())
            env.insert(QStringLiteral("PELKORAN_UPDATE_PUBLIC_KEY"), resolve(fromEnvironment));
        const AppConfig config = AppConfig::load(configPath, env);

        UpdatePublicKey key;
        QString error;
        const bool loaded = UpdatePublicKey::load(config.update.publicKey, key, &error);
        QVERIFY2(loaded == errorPart.isEmpty(), qPrintable(error));
        if (loaded)
            QCOMPARE(key.raw().toBase64(), QByteArray::fromBase64(m_key.publicKeyText().toLatin1()).right(32).toBase64());
        else
            QVERIFY2(error.contains(errorPart), qPrintable(error));
    }

private:
    FtpServer m_server;
    SigningKey m_key;
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestUpdateFiles)
#include "tst_updatefiles.moc"
