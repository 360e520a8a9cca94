// scripts/publish-update against a local FTP server and a test database, signing with a key
// pair from scripts/update-keygen.
#include "app/update/UpdateFiles.h"
#include "app/update/UpdateSignature.h"
#include "db/SqlQuery.h"
#include "support/FtpServer.h"
#include "support/TestDatabase.h"
#include "UpdateTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace updatetest;

namespace {

// A snapshot of A_OPTIONS: activeRows counts the rows with T_AKTIF = 1, and the other fields come
// from the active row with the highest T_ID, staying zero or empty when there is none.
struct Published {
    int activeRows = 0;
    int id = 0;
    QString version, size, note, updaterSha, clientSha;
};

// A client of exactly `size` bytes that carries its version text like a built one does.
QByteArray fakeClient(const QByteArray &versionBytes, int size)
{
    // Worked example: the header for "# Versiyon: Q4T-24.01" is 39 bytes, 16 repetitions of 256
    // bytes bring it to 4135, and truncate cuts it to exactly 4096. A header longer than size
    // would be cut too.
    QByteArray bytes = "#!/bin/sh\nexit 0\n" + versionBytes + '\n';
    const QByteArray filler = allByteValues(1);
    while (bytes.size() < size)
        bytes += filler;
    bytes.truncate(size);
    return bytes;
}

// The string's UTF-16 code units in host byte order, two bytes each, with no terminator;
// "Versiyon: Q4T-22.10" has 19 characters and gives 38 bytes.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

// Slots run in declaration order and share the database, the FTP server, the build folder and the
// key pair, so each test compares against whatever the earlier ones left on the server and in
// A_OPTIONS.
class TestPublishUpdate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        QVERIFY(m_build.isValid());
        QVERIFY(m_keys.isValid());

        // The key pair as an operator makes it: private key 0600, public key and its text.
        QProcess keygen;
        // The private key goes into an "imza" subfolder, which does not yet exist in the fresh
        // temporary folder, so the script has to create it.
        keygen.start(QStringLiteral(PELKORAN_SOURCE_DIR "/scripts/update-keygen"), {privateKey()});
        QVERIFY(keygen.waitForFinished(30000));
        QVERIFY2(keygen.exitCode() == 0, keygen.readAllStandardError().constData());
        // Qt reports the owner's rights through both the Owner and the User flags, so mode 0600
        // reads as exactly these four flags.
        QCOMPARE(QFile::permissions(privateKey()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QVERIFY2(UpdatePublicKey::load(publicKeyPath(), m_publicKey, &error), qPrintable(error));
        UpdatePublicKey fromText;
        // The script's standard output is the public key text, and loading it must give the same
        // raw key as the .pub.pem file read just above.
        QVERIFY2(UpdatePublicKey::load(QString::fromLatin1(keygen.readAllStandardOutput()).trimmed(), fromText, &error),
                 qPrintable(error));
        QCOMPARE(fromText.raw(), m_publicKey.raw());

        // A second run never replaces the key.
        const QByteArray before = readFile(privateKey());
        // Same path as before: the run must fail and leave the private key's bytes unchanged.
        keygen.start(QStringLiteral(PELKORAN_SOURCE_DIR "/scripts/update-keygen"), {privateKey()});
        QVERIFY(keygen.waitForFinished(30000));
        QVERIFY(keygen.exitCode() != 0);
        QCOMPARE(readFile(privateKey()), before);

        // Nor is a private key made where it could be committed.
        const QString inRepository = QStringLiteral(PELKORAN_SOURCE_DIR "/anahtar-deneme.pem");
        // A path inside the source tree must be refused with a message on standard error, and no
        // file may be created there.
        keygen.start(QStringLiteral(PELKORAN_SOURCE_DIR "/scripts/update-keygen"), {inRepository});
        QVERIFY(keygen.waitForFinished(30000));
        QVERIFY(keygen.exitCode() != 0);
        QVERIFY(QString::fromUtf8(keygen.readAllStandardError()).contains(QStringLiteral("depo klasörünün içinde")));
        QVERIFY(!QFile::exists(inRepository));
    }

    void publishesBothFilesAndOneActiveRow()
    {
        const Published before = active();
        // The test database starts with exactly one active row, and each publish must replace it
        // rather than add a second active one.
        QCOMPARE(before.activeRows, 1);

        // First release: found in --build, FTP port in its own variable, a hostile note.
        const QByteArray client = fakeClient("# Versiyon: Q4T-22.09", 1572864);
        // 40 × 256 = 10,240 bytes holding every byte value, followed by the text "Kyupdate".
        const QByteArray updater = allByteValues(40) + "Kyupdate";
        // In the --build folder the updater is named Kyupdate, and the checks below expect it on
        // the server as Kyupdate.exe.
        QVERIFY(writeFile(buildPath(QStringLiteral("Q4T-Pelkoran")), client, true));
        QVERIFY(writeFile(buildPath(QStringLiteral("Kyupdate")), updater, true));
        // Quotes, a backslash, SQL text and a line break must all come back unchanged in
        // T_VERSIYON_NOT, which the exact comparison below checks.
        const QString note = QStringLiteral("Şubat: 'tırnak' \"çift\" \\ ters; DROP TABLE A_OPTIONS; -- x\n"
                                            "ikinci satır ığüşöçİ");
        QString output;
        QCOMPARE(publish({QStringLiteral("--build"), m_build.path(), QStringLiteral("Versiyon: Q4T-22.09"), note},
                         false, &output),
                 0);
        QVERIFY2(!output.contains(m_server.password()), qPrintable(output));
        QCOMPARE(m_server.fileBytes(QStringLiteral("DownloadQ4T/Q4T-Pelkoran")), client);
        QCOMPARE(m_server.fileBytes(QStringLiteral("DownloadQ4T/Kyupdate.exe")), updater);
        // Only the published names remain; no temporary upload is left behind.
        QCOMPARE(QDir(QDir(m_server.root()).filePath(QStringLiteral("DownloadQ4T"))).entryList(QDir::Files),
                 QStringList({QStringLiteral("Kyupdate.exe"), QStringLiteral("Kyupdate.exe.sig"),
                              QStringLiteral("Q4T-Pelkoran"), QStringLiteral("Q4T-Pelkoran.sig")}));
        QVERIFY(signedOnServer(QStringLiteral("Q4T-Pelkoran"), client));
        QVERIFY(signedOnServer(QStringLiteral("Kyupdate.exe"), updater));
        // The key itself never travels: not printed, not on the server.
        const QByteArray keyBody = readFile(privateKey()).split('\n').value(1);
        QVERIFY(!keyBody.isEmpty());
        QVERIFY(!output.toUtf8().contains(keyBody));

        Published now = active();
        QCOMPARE(now.activeRows, 1);
        // Publishing inserts a new row, so the id grows by one, and the previous row is switched
        // off by setting T_AKTIF to 0 rather than being overwritten.
        QCOMPARE(now.id, before.id + 1);
        QCOMPARE(now.version, QStringLiteral("Versiyon: Q4T-22.09"));
        // 1,572,864 bytes is 1.5 × 1,048,576, written with a decimal comma.
        QCOMPARE(now.size, QStringLiteral("1,5 MB"));
        QCOMPARE(now.note, note);
        QCOMPARE(now.clientSha, sha256Hex(client));
        QCOMPARE(now.updaterSha, sha256Hex(updater));
        QCOMPARE(sqlScalar(m_db.handle(), QStringLiteral("SELECT T_AKTIF FROM A_OPTIONS WHERE T_ID = :ID"),
                           QStringLiteral("ID"), before.id)
                     .toInt(),
                 0);

        // Next release: explicit paths and key, port inside the host, the version as Qt stores it
        // (UTF-16), no note.
        const QByteArray client2 = fakeClient(utf16(QStringLiteral("Versiyon: Q4T-22.10")), 307200);
        const QByteArray updater2 = "Kyupdate 2\n";
        QTemporaryDir elsewhere;
        const QString clientPath = QDir(elsewhere.path()).filePath(QStringLiteral("istemci"));
        const QString updaterPath = QDir(elsewhere.path()).filePath(QStringLiteral("guncelleyici"));
        QVERIFY(writeFile(clientPath, client2, true));
        QVERIFY(writeFile(updaterPath, updater2, true));
        // The port is inside PELKORAN_FTP_HOST, and the empty key argument leaves
        // PELKORAN_UPDATE_PRIVATE_KEY unset, so the private key reaches the script only through
        // --key.
        QCOMPARE(publish({QStringLiteral("--client"), clientPath, QStringLiteral("--updater"), updaterPath,
                          QStringLiteral("--key"), privateKey(), QStringLiteral("Versiyon: Q4T-22.10")},
                         true, &output, QString()),
                 0);
        QCOMPARE(m_server.fileBytes(QStringLiteral("DownloadQ4T/Q4T-Pelkoran")), client2);
        QCOMPARE(m_server.fileBytes(QStringLiteral("DownloadQ4T/Kyupdate.exe")), updater2);
        QVERIFY(signedOnServer(QStringLiteral("Q4T-Pelkoran"), client2));
        QVERIFY(signedOnServer(QStringLiteral("Kyupdate.exe"), updater2));
        now = active();
        QCOMPARE(now.activeRows, 1);
        QCOMPARE(now.id, before.id + 2);
        QCOMPARE(now.version, QStringLiteral("Versiyon: Q4T-22.10"));
        QCOMPARE(now.size, QStringLiteral("0,3 MB"));
        QCOMPARE(now.note, QString());
        QCOMPARE(now.clientSha, sha256Hex(client2));
        QCOMPARE(now.updaterSha, sha256Hex(updater2));
    }

    // A client that does not show the version would be offered the update forever.
    void refusesClientWithoutTheVersion()
    {
        const QByteArray onServerBefore = m_server.fileBytes(QStringLiteral("DownloadQ4T/Q4T-Pelkoran"));
        const Published before = active();
        const int rowsBefore = sqlScalar(m_db.handle(), QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS")).toInt();

        // The client carries 22.08 while 23.01 is being published, and the checks below require
        // that the server file, the row count and the active id all stay as they were.
        QVERIFY(writeFile(buildPath(QStringLiteral("Q4T-Pelkoran")), fakeClient("# Versiyon: Q4T-22.08", 4096), true));
        QVERIFY(writeFile(buildPath(QStringLiteral("Kyupdate")), "Kyupdate 3\n", true));
        QString output;
        QVERIFY(publish({QStringLiteral("--build"), m_build.path(), QStringLiteral("Versiyon: Q4T-23.01")}, false,
                        &output)
                != 0);
        // The output merges both streams, so the script's reason is found whichever stream it was
        // written to.
        QVERIFY2(output.contains(QStringLiteral("içermiyor")), qPrintable(output));
        QCOMPARE(m_server.fileBytes(QStringLiteral("DownloadQ4T/Q4T-Pelkoran")), onServerBefore);
        QCOMPARE(sqlScalar(m_db.handle(), QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS")).toInt(), rowsBefore);
        QCOMPARE(active().id, before.id);
    }

    // Nothing is uploaded and nothing published unless a usable private key is given.
    void refusesWithoutAUsableKey_data()
    {
        QTest::addColumn<QString>("keyKind");
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("no key given") << "none" << "anahtarı verilmedi";
        QTest::newRow("key file missing") << "missing" << "okunamadı";
        QTest::newRow("key readable by others") << "group-readable" << "chmod 600";
        QTest::newRow("a public key instead") << "public" << "Ed25519 özel anahtarı değil";
    }
    void refusesWithoutAUsableKey()
    {
        QFETCH(QString, keyKind);
        QFETCH(QString, reasonPart);
        // The build folder holds a client that matches 24.01, so the key is the only thing that
        // can cause the refusal.
        QVERIFY(writeFile(buildPath(QStringLiteral("Q4T-Pelkoran")), fakeClient("# Versiyon: Q4T-24.01", 4096), true));
        QVERIFY(writeFile(buildPath(QStringLiteral("Kyupdate")), "Kyupdate 4\n", true));
        const QString onServer = QDir(m_server.root()).filePath(QStringLiteral("DownloadQ4T"));
        const QStringList filesBefore = QDir(onServer).entryList(QDir::Files);
        const QByteArray clientBefore = m_server.fileBytes(QStringLiteral("DownloadQ4T/Q4T-Pelkoran"));
        const int rowsBefore = sqlScalar(m_db.handle(), QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS")).toInt();

        // "none" leaves key empty, so publish removes PELKORAN_UPDATE_PRIVATE_KEY instead of
        // falling back to the pair.
        QString key = keyKind == QLatin1String("public") ? publicKeyPath() : QString();
        if (keyKind == QLatin1String("missing"))
            key = QDir(m_keys.path()).filePath(QStringLiteral("yok.pem"));
        if (keyKind == QLatin1String("group-readable")) {
            key = QDir(m_keys.path()).filePath(QStringLiteral("acik-kalmis.pem"));
            QVERIFY(QFile::copy(privateKey(), key));
            // This copy of the real private key has mode 0640, so the key itself is valid and only
            // the group read bit can cause the refusal.
            QVERIFY(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        QString output;
        QVERIFY(publish({QStringLiteral("--build"), m_build.path(), QStringLiteral("Versiyon: Q4T-24.01")}, false,
                        &output, key)
                != 0);
        QVERIFY2(output.contains(reasonPart), qPrintable(output));
        // An unchanged file listing shows that nothing was uploaded, not even under a temporary
        // name.
        QCOMPARE(QDir(onServer).entryList(QDir::Files), filesBefore);
        QCOMPARE(m_server.fileBytes(QStringLiteral("DownloadQ4T/Q4T-Pelkoran")), clientBefore);
        QCOMPARE(sqlScalar(m_db.handle(), QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS")).toInt(), rowsBefore);
    }

private:
    QString buildPath(const QString &name) const { return QDir(m_build.path()).filePath(name); }
    // Both key paths sit in the "imza" subfolder that update-keygen fills in initTestCase.
    QString privateKey() const { return QDir(m_keys.path()).filePath(QStringLiteral("imza/guncelleme.pem")); }
    QString publicKeyPath() const { return QDir(m_keys.path()).filePath(QStringLiteral("imza/guncelleme.pub.pem")); }

    // The signature published beside `name` is valid for `bytes` under the key pair's public key.
    bool signedOnServer(const QString &name, const QByteArray &bytes) const
    {
        // verifyFile reads the signature from a path, so the bytes stored on the server are first
        // written to a temporary file, which is removed together with dir.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("imza"));
        QString error;
        const bool ok = writeFile(path, m_server.fileBytes(QStringLiteral("DownloadQ4T/") + signatureFileName(name)))
                        && m_publicKey.verifyFile(name, sha256Hex(bytes), path, &error);
        // The verification error is logged here because the caller's QVERIFY only sees false.
        if (!ok)
            qWarning("%s: %s", qPrintable(name), qPrintable(error));
        return ok;
    }

    // key: the private key file; the pair from initTestCase unless given ("" gives none).
    int publish(const QStringList &args, bool portInHost, QString *output, const QString &key = QStringLiteral("pair"))
    {
        // The caller's environment is inherited, but each key, database and FTP variable is set or
        // removed below, so values from the caller's shell do not reach the run.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PELKORAN_UPDATE_PRIVATE_KEY"));
        // The default "pair" stands for the key pair from initTestCase, and an empty key leaves
        // the variable unset.
        if (!key.isEmpty())
            env.insert(QStringLiteral("PELKORAN_UPDATE_PRIVATE_KEY"), key == QLatin1String("pair") ? privateKey() : key);
        const DbSettings db = m_db.adminSettings(); // publishing writes A_OPTIONS
        env.insert(QStringLiteral("PELKORAN_DB_HOST"), db.host);
        env.insert(QStringLiteral("PELKORAN_DB_PORT"), QString::number(db.port));
        env.insert(QStringLiteral("PELKORAN_DB_USER"), db.user);
        env.insert(QStringLiteral("PELKORAN_DB_PASSWORD"), db.password);
        env.insert(QStringLiteral("PELKORAN_DB_NAME"), db.database);
        env.remove(QStringLiteral("PELKORAN_DB_SOCKET"));
        // Chooses between host and port together in PELKORAN_FTP_HOST, as m_server.settings()
        // gives them, and a separate PELKORAN_FTP_PORT, so both forms are exercised.
        if (portInHost) {
            env.insert(QStringLiteral("PELKORAN_FTP_HOST"), m_server.settings().host);
            env.remove(QStringLiteral("PELKORAN_FTP_PORT"));
        } else {
            env.insert(QStringLiteral("PELKORAN_FTP_HOST"), m_server.host());
            env.insert(QStringLiteral("PELKORAN_FTP_PORT"), QString::number(m_server.port()));
        }
        env.insert(QStringLiteral("PELKORAN_FTP_USER"), m_server.user());
        env.insert(QStringLiteral("PELKORAN_FTP_PASSWORD"), m_server.password());
        QProcess p;
        p.setProcessEnvironment(env);
        // Standard output and standard error are merged, so the message checks search both.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PELKORAN_SOURCE_DIR "/scripts/publish-update"), args);
        if (!p.waitForFinished(60000)) {
            *output = QStringLiteral("did not finish");
            return -1;
        }
        *output = QString::fromUtf8(p.readAll());
        // A crash counts as a failure with -1, just like the 60-second timeout above.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    Published active() const
    {
        Published p;
        p.activeRows = sqlScalar(m_db.handle(), QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS WHERE T_AKTIF = 1"))
                           .toInt();
        SqlQuery q(m_db.handle(), QStringLiteral("SELECT T_ID, T_VERSIYON, T_VERSIYON_BOYUT, T_VERSIYON_NOT, "
                                                 "T_GUNCELLEYICI_SHA256, T_UYGULAMA_SHA256 "
                                                 "FROM A_OPTIONS WHERE T_AKTIF = 1 ORDER BY T_ID DESC"));
        // ORDER BY T_ID DESC picks the newest active row if there are several, and activeRows
        // records how many there were.
        q.exec();
        if (q.next()) {
            p.id = q.toInt(QStringLiteral("T_ID"));
            p.version = q.text(QStringLiteral("T_VERSIYON"));
            p.size = q.text(QStringLiteral("T_VERSIYON_BOYUT"));
            p.note = q.text(QStringLiteral("T_VERSIYON_NOT"));
            p.updaterSha = q.text(QStringLiteral("T_GUNCELLEYICI_SHA256"));
            p.clientSha = q.text(QStringLiteral("T_UYGULAMA_SHA256"));
        }
        return p;
    }

    TestDatabase m_db{QStringLiteral("publish")};
    // The password holds ':', '@' and '#', characters that have a meaning in URLs and host:port
    // text; publishing must still log in with it, and it must never appear in the output.
    FtpServer m_server{FtpServer::Options{QStringLiteral("yayinci"), QStringLiteral("Y4y1n:ci@#"), true, QString()}};
    QTemporaryDir m_build;
    QTemporaryDir m_keys;
    // Loaded in initTestCase from the generated .pub.pem, and used by signedOnServer to check
    // every published signature.
    UpdatePublicKey m_publicKey;
};

QTEST_GUILESS_MAIN(TestPublishUpdate)
#include "tst_publishupdate.moc"
