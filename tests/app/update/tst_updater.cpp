// The updater: replaces the client only with the verified new file, keeps the old one on
// every failure, and starts the new one.
#include "app/IniFile.h"
#include "app/Platform.h"
#include "app/update/UpdateFiles.h"
#include "app/update/Updater.h"
#include "support/FtpServer.h"
#include "UpdateTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace updatetest;

Q_DECLARE_METATYPE(UpdateStatus)

namespace {

const QString kMarker = QStringLiteral("yeni-istemci-calisti");
const QByteArray kOldClient = "#!/bin/sh\n# eski istemci\nexit 0\n";

// A program folder holding the old client and, unless iniKind is "none", an update.ini.
struct ProgramFolder {
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    bool prepare(const QString &iniKind, const QByteArray &newClient)
    {
        if (!writeFile(path(clientFileName()), kOldClient, true))
            return false;
        if (iniKind == QLatin1String("none"))
            return true;
        UpdateIniValues v;
        v.oldVersion = QStringLiteral("Versiyon: Q4T-22.08");
        v.newVersion = QStringLiteral("Versiyon: Q4T-22.09");
        v.applicationSha256 = sha256Hex(newClient);
        if (iniKind == QLatin1String("wrong-sum"))
            v.applicationSha256 = sha256Hex(newClient + "x");
        if (iniKind == QLatin1String("no-sum"))
            v.applicationSha256.clear();
        if (iniKind == QLatin1String("bad-name"))
            v.application = QStringLiteral("../") + clientFileName();
        return writeUpdateIni(path(updateIniFileName()), v);
    }

    QStringList temporaryFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral(".*yeni-*")}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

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
        QTest::addColumn<bool>("clientStillRuns");
        QTest::addColumn<UpdateStatus>("expected");
        QTest::newRow("verified new client") << "normal" << true << false << UpdateStatus::Installed;
        QTest::newRow("wrong checksum") << "wrong-sum" << true << false << UpdateStatus::ChecksumMismatch;
        QTest::newRow("no checksum") << "no-sum" << true << false << UpdateStatus::NoChecksum;
        QTest::newRow("download fails") << "normal" << false << false << UpdateStatus::DownloadFailed;
        QTest::newRow("name leaves the folder") << "bad-name" << true << false << UpdateStatus::BadUpdateFile;
        QTest::newRow("no update.ini") << "none" << true << false << UpdateStatus::NoUpdateFile;
        // Installed, but not started while the old client still holds its one-copy lock.
        QTest::newRow("old client still running") << "normal" << true << true << UpdateStatus::StartFailed;
    }
    void replacesClientOnlyWhenVerified()
    {
        QFETCH(QString, iniKind);
        QFETCH(bool, onServer);
        QFETCH(bool, clientStillRuns);
        QFETCH(UpdateStatus, expected);

        const QByteArray newClient = markerProgram(kMarker, QTest::currentDataTag());
        QVERIFY(putOnServer(newClient, onServer));
        ProgramFolder folder;
        QVERIFY(folder.prepare(iniKind, newClient));

        QTemporaryDir lockDir;
        SingleInstanceGuard runningClient(clientInstanceKey(), lockDir.path());
        if (clientStillRuns)
            QVERIFY(runningClient.acquire());
        UpdateOptions options;
        options.instanceLockDir = lockDir.path();
        options.waitForClientSeconds = 1;

        QString logText;
        QTextStream log(&logText);
        const UpdateResult result = runUpdate(folder.dir.path(), m_server.settings(), log, options);
        QVERIFY2(result.status == expected, qPrintable(result.message));
        QVERIFY(!result.message.isEmpty());
        QVERIFY(!result.message.contains(m_server.password()));
        QVERIFY(!logText.contains(m_server.password()));
        QCOMPARE(folder.temporaryFiles(), QStringList());

        const QString client = folder.path(clientFileName());
        const bool installed = expected == UpdateStatus::Installed || expected == UpdateStatus::StartFailed;
        QCOMPARE(readFile(client), installed ? newClient : kOldClient);
        QVERIFY(QFileInfo(client).isExecutable());
        if (expected == UpdateStatus::Installed) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.path(kMarker)), 10000);
            QCOMPARE(QFileInfo(QString::fromUtf8(readFile(folder.path(kMarker))).trimmed()).canonicalFilePath(),
                     QFileInfo(folder.dir.path()).canonicalFilePath());
        } else {
            QTest::qWait(300);
            QVERIFY(!QFile::exists(folder.path(kMarker)));
        }
    }

    // The real Kyupdate program, with the FTP account from the client's configuration file.
    void updaterProgramEndToEnd_data()
    {
        QTest::addColumn<QString>("iniKind");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("installs and starts") << "normal" << 0;
        QTest::newRow("refuses a wrong file") << "wrong-sum" << int(UpdateStatus::ChecksumMismatch);
    }
    void updaterProgramEndToEnd()
    {
        QFETCH(QString, iniKind);
        QFETCH(int, exitCode);

        const QByteArray newClient = markerProgram(kMarker, QTest::currentDataTag());
        QVERIFY(putOnServer(newClient, true));
        ProgramFolder folder;
        QVERIFY(folder.prepare(iniKind, newClient));
        const QString updater = folder.path(updaterFileName());
        QVERIFY(QFile::copy(QStringLiteral(KYUPDATE_PATH), updater));

        QTemporaryDir home;
        const QString configPath = QDir(home.path()).filePath(QStringLiteral("pelkoran.ini"));
        AppConfig config;
        config.ftp = m_server.settings();
        QVERIFY(config.save(configPath));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"PELKORAN_FTP_HOST", "PELKORAN_FTP_USER", "PELKORAN_FTP_PASSWORD"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("PELKORAN_CONFIG"), configPath);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path()); // the client's lock folder
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.start(updater, {});
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == exitCode, qPrintable(out + err));
        QVERIFY(!out.contains(m_server.password()) && !err.contains(m_server.password()));

        if (exitCode == 0) {
            QCOMPARE(readFile(folder.path(clientFileName())), newClient);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.path(kMarker)), 10000);
        } else {
            QVERIFY2(err.contains(QStringLiteral("doğrulanamadı")), qPrintable(err));
            QCOMPARE(readFile(folder.path(clientFileName())), kOldClient);
            QCOMPARE(folder.temporaryFiles(), QStringList());
        }
    }

private:
    bool putOnServer(const QByteArray &bytes, bool present)
    {
        const QString remote = QStringLiteral("DownloadQ4T/") + clientFileName();
        QFile::remove(QDir(m_server.root()).filePath(remote));
        return !present || m_server.put(remote, bytes);
    }

    FtpServer m_server;
};

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
