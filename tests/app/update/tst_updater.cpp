// The updater: replaces the client only with the new file whose checksum and signature
// hold, keeps the old one on every failure, and starts the new one.
#include "app/IniFile.h"
#include "ui/Platform.h"
#include "app/update/UpdateFiles.h"
#include "app/update/UpdateSignature.h"
#include "app/update/Updater.h"
#include "support/FtpServer.h"
#include "UpdateTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <unistd.h>

using namespace updatetest;

// Registers UpdateStatus so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(UpdateStatus)

namespace {

// The file the new client writes into its working folder when it runs. Only the new client writes
// it, so its presence means the new client was started.
const QString kMarker = QStringLiteral("yeni-istemci-calisti");
// A trivial old client that exits at once. Comparing the client file to these bytes shows whether
// the old one was kept.
const QByteArray kOldClient = "#!/bin/sh\n# eski istemci\nexit 0\n";

// A program folder holding the old client and, unless iniKind is "none", an update.ini.
struct ProgramFolder {
    // The folder and everything in it are removed when the ProgramFolder goes away.
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // Returns false if any write fails, so a test can check that the setup succeeded. The client
    // is written with the third argument set, since every run later checks that the client is
    // executable.
    bool prepare(const QString &iniKind, const QByteArray &newClient)
    {
        if (!writeFile(path(clientFileName()), kOldClient, true))
            return false;
        if (iniKind == QLatin1String("none"))
            return true;
        UpdateIniValues v;
        v.oldVersion = QStringLiteral("Versiyon: Q4T-22.08");
        v.newVersion = QStringLiteral("Versiyon: Q4T-22.09");
        // The correct checksum of the new client. The wrong-sum and no-sum variants then replace
        // it.
        v.applicationSha256 = sha256Hex(newClient);
        if (iniKind == QLatin1String("wrong-sum"))
            v.applicationSha256 = sha256Hex(newClient + "x");
        if (iniKind == QLatin1String("no-sum"))
            v.applicationSha256.clear();
        if (iniKind == QLatin1String("bad-name"))
            v.application = QStringLiteral("../") + clientFileName();
        // The package marker makes the client count as installed from a package, which the updater
        // refuses to replace.
        if (iniKind == QLatin1String("packaged") && !writeFile(path(packageMarkerFileName()), "deb\n"))
            return false;
        return writeUpdateIni(path(updateIniFileName()), v);
    }

    // Lists hidden files matching ".*yeni-*". Every outcome requires this list to be empty
    // afterwards.
    QStringList temporaryFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral(".*yeni-*")}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

// One FTP server and two signing keys are shared by all test functions. The server is started
// before any test uses it.
class TestUpdater : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
    }

    void replacesClientOnlyWhenVerified_data()
    {
        QTest::addColumn<QString>("iniKind");
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<QString>("signature"); // beside the client on the server
        QTest::addColumn<bool>("keyConfigured");
        // When true, the test itself holds the client's one-copy lock while the update runs.
        QTest::addColumn<bool>("clientStillRuns");
        QTest::addColumn<UpdateStatus>("expected");
        QTest::newRow("verified new client") << "normal" << true << "good" << true << false << UpdateStatus::Installed;
        QTest::newRow("wrong checksum") << "wrong-sum" << true << "good" << true << false
                                        << UpdateStatus::ChecksumMismatch;
        QTest::newRow("no checksum") << "no-sum" << true << "good" << true << false << UpdateStatus::NoChecksum;
        QTest::newRow("download fails") << "normal" << false << "good" << true << false
                                        << UpdateStatus::DownloadFailed;
        QTest::newRow("name leaves the folder") << "bad-name" << true << "good" << true << false
                                                << UpdateStatus::BadUpdateFile;
        QTest::newRow("no update.ini") << "none" << true << "good" << true << false << UpdateStatus::NoUpdateFile;
        // The package manager owns a packaged client: the updater leaves it alone.
        QTest::newRow("installed from the package") << "packaged" << true << "good" << true << false
                                                    << UpdateStatus::NotReplaceable;
        // Installed, but not started while the old client still holds its one-copy lock.
        QTest::newRow("old client still running") << "normal" << true << "good" << true << true
                                                  << UpdateStatus::StartFailed;
        QTest::newRow("right checksum, signed by another key") << "normal" << true << "other-key" << true << false
                                                               << UpdateStatus::SignatureInvalid;
        QTest::newRow("right checksum, no signature") << "normal" << true << "missing" << true << false
                                                      << UpdateStatus::SignatureInvalid;
        // The signature is valid, but no key is configured, so nothing can confirm it and it
        // counts as invalid.
        QTest::newRow("right checksum, no key configured") << "normal" << true << "good" << false << false
                                                           << UpdateStatus::SignatureInvalid;
    }
    void replacesClientOnlyWhenVerified()
    {
        QFETCH(QString, iniKind);
        QFETCH(bool, onServer);
        QFETCH(QString, signature);
        QFETCH(bool, keyConfigured);
        QFETCH(bool, clientStillRuns);
        QFETCH(UpdateStatus, expected);

        // The data tag makes each row's new client differ, so its checksum and signature belong to
        // this row only.
        const QByteArray newClient = markerProgram(kMarker, QTest::currentDataTag());
        QVERIFY(putOnServer(newClient, onServer, signature));
        ProgramFolder folder;
        QVERIFY(folder.prepare(iniKind, newClient));
        // Recorded before the update runs. The packaged row later requires that the folder still
        // lists exactly these files.
        const QStringList filesBefore = QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden);

        QTemporaryDir lockDir;
        // The lock lives in a private folder. The updater is pointed at the same folder through
        // options.instanceLockDir, so it sees this guard as the running client.
        SingleInstanceGuard runningClient(clientInstanceKey(), lockDir.path());
        if (clientStillRuns)
            QVERIFY(runningClient.acquire());
        UpdateOptions options;
        options.instanceLockDir = lockDir.path();
        // Waiting only one second keeps the row where the old client still runs short before it
        // reports StartFailed.
        options.waitForClientSeconds = 1;

        QString logText;
        QTextStream log(&logText);
        UpdateSettings update;
        if (keyConfigured)
            update.publicKey = m_key.publicKeyText();
        const UpdateResult result = runUpdate(folder.dir.path(), m_server.settings(), update, log, options);
        QVERIFY2(result.status == expected, qPrintable(result.message));
        // Every kind of signature failure must give a message containing this word, whatever the
        // cause.
        if (expected == UpdateStatus::SignatureInvalid)
            QVERIFY2(result.message.contains(QStringLiteral("doğrulanamadı")), qPrintable(result.message));
        QVERIFY(!result.message.isEmpty());
        // Neither the result message nor anything written to the log may contain the FTP password.
        QVERIFY(!result.message.contains(m_server.password()));
        QVERIFY(!logText.contains(m_server.password()));
        // No temporary download is left in the folder, whether the update succeeded or failed.
        QCOMPARE(folder.temporaryFiles(), QStringList());
        if (expected == UpdateStatus::NotReplaceable) {
            QVERIFY2(result.message.contains(QStringLiteral("paketini kurunuz")), qPrintable(result.message));
            // A packaged client is left completely alone: not even update.ini is removed or
            // changed.
            QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        }

        const QString client = folder.path(clientFileName());
        // StartFailed still counts as installed, because the file was replaced before the start
        // was refused on the held lock.
        const bool installed = expected == UpdateStatus::Installed || expected == UpdateStatus::StartFailed;
        QCOMPARE(readFile(client), installed ? newClient : kOldClient);
        // The client stays executable in every outcome, whether it was replaced or kept.
        QVERIFY(QFileInfo(client).isExecutable());
        if (expected == UpdateStatus::Installed) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.path(kMarker)), 10000);
            QCOMPARE(QFileInfo(QString::fromUtf8(readFile(folder.path(kMarker))).trimmed()).canonicalFilePath(),
                     QFileInfo(folder.dir.path()).canonicalFilePath());
        } else {
            // Gives a wrongly started client time to write its marker before the test checks that
            // none exists.
            QTest::qWait(300);
            QVERIFY(!QFile::exists(folder.path(kMarker)));
        }
    }

    // The real Kyupdate program, with the FTP account from the client's configuration file.
    void updaterProgramEndToEnd_data()
    {
        QTest::addColumn<QString>("iniKind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("installs and starts") << "normal" << 0 << "";
        // On failure the process exit code is the numeric value of the UpdateStatus.
        QTest::newRow("refuses a wrong file") << "wrong-sum" << int(UpdateStatus::ChecksumMismatch) << "doğrulanamadı";
        QTest::newRow("refuses a right file without its signature") << "unsigned" << int(UpdateStatus::SignatureInvalid)
                                                                    << "doğrulanamadı";
        // A client this user may not write (as root: run as nobody) is left exactly as it was.
        QTest::newRow("refuses a client it cannot write") << "read-only" << int(UpdateStatus::NotReplaceable)
                                                          << "yazılamıyor";
    }
    void updaterProgramEndToEnd()
    {
        QFETCH(QString, iniKind);
        QFETCH(int, exitCode);
        QFETCH(QString, says);

        const QByteArray newClient = markerProgram(kMarker, QTest::currentDataTag());
        const bool unsignedClient = iniKind == QLatin1String("unsigned");
        QVERIFY(putOnServer(newClient, true, unsignedClient ? QStringLiteral("missing") : QStringLiteral("good")));
        const bool readOnly = iniKind == QLatin1String("read-only");
        // These two rows use a normal update.ini. The unsigned row differs only on the server, and
        // the read-only row only in file permissions.
        if (unsignedClient || readOnly)
            iniKind = QStringLiteral("normal");
        ProgramFolder folder;
        QVERIFY(folder.prepare(iniKind, newClient));
        const QString updater = folder.path(updaterFileName());
        // KYUPDATE_PATH is a compile-time path to the built updater program. It is copied in
        // beside the client, the way it would sit in a real install.
        QVERIFY(QFile::copy(QStringLiteral(KYUPDATE_PATH), updater));

        QTemporaryDir home;
        const QString configPath = QDir(home.path()).filePath(QStringLiteral("pelkoran.ini"));
        AppConfig config;
        config.ftp = m_server.settings();
        // The key is configured as the path of a PEM file next to the configuration file.
        config.update.publicKey = QDir(home.path()).filePath(QStringLiteral("guncelleme.pub.pem"));
        QVERIFY(m_key.writePublicKeyPem(config.update.publicKey));
        QVERIFY(config.save(configPath));

        QStringList filesBefore;
        QStringList command{updater};
        // Makes the configuration, key and update.ini read-only, and the client and program folder
        // readable and searchable but not writable. The home folder stays writable by its owner
        // because it doubles as the lock folder.
        if (readOnly) {
            const auto readable = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
            const auto openFolder = readable | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
            for (const QString &file : {configPath, config.update.publicKey, folder.path(updateIniFileName())})
                QVERIFY(QFile::setPermissions(file, readable));
            QVERIFY(QFile::setPermissions(folder.path(clientFileName()), openFolder));
            QVERIFY(QFile::setPermissions(folder.dir.path(), openFolder));
            QVERIFY(QFile::setPermissions(home.path(), openFolder | QFile::WriteOwner));
            filesBefore = QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden);
            // Root may write anything: the updater runs as an ordinary user instead.
            if (::geteuid() == 0)
                command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                      QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), updater};
        }

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removes the variables that could override the configuration, so the FTP account and key
        // come only from the file named by PELKORAN_CONFIG.
        for (const char *name :
             {"PELKORAN_FTP_HOST", "PELKORAN_FTP_USER", "PELKORAN_FTP_PASSWORD", "PELKORAN_UPDATE_PUBLIC_KEY"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("PELKORAN_CONFIG"), configPath);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path()); // the client's lock folder
        // The offscreen platform lets the updater run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.start(command.first(), command.mid(1));
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // On a wrong exit status or code, the failure message shows everything the updater
        // printed.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == exitCode, qPrintable(out + err));
        QVERIFY(!out.contains(m_server.password()) && !err.contains(m_server.password()));

        if (exitCode == 0) {
            QCOMPARE(readFile(folder.path(clientFileName())), newClient);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.path(kMarker)), 10000);
        } else {
            QVERIFY2(err.contains(says), qPrintable(err));
            QCOMPARE(readFile(folder.path(clientFileName())), kOldClient);
            QCOMPARE(folder.temporaryFiles(), QStringList());
            if (readOnly) {
                QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
                // QTemporaryDir cleans up only what it may write.
                QVERIFY(QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            }
        }
    }

private:
    // signature: "good", "other-key" or "missing".
    bool putOnServer(const QByteArray &bytes, bool present, const QString &signature)
    {
        const QString remote = QStringLiteral("DownloadQ4T/") + clientFileName();
        // The signature's remote path is derived from the client's remote path with
        // signatureFileName.
        const QString remoteSignature = signatureFileName(remote);
        QFile::remove(QDir(m_server.root()).filePath(remote));
        QFile::remove(QDir(m_server.root()).filePath(remoteSignature));
        if (!present)
            return true;
        if (signature != QLatin1String("missing")) {
            // Rows other than "good" and "missing" sign with m_otherKey, a key the updater is
            // never given.
            const SigningKey &key = signature == QLatin1String("good") ? m_key : m_otherKey;
            if (!m_server.put(remoteSignature, key.sign(clientFileName(), bytes)))
                return false;
        }
        // The signature is uploaded before the client, and a failed upload of either returns
        // false.
        return m_server.put(remote, bytes);
    }

    FtpServer m_server;
    // m_key is the key the updater is configured with; m_otherKey is a key the updater never
    // trusts.
    SigningKey m_key, m_otherKey;
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
