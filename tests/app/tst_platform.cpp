// Machine pieces: one running copy, the local ini files, the machine's address.
#include "app/IniFile.h"
#include "ui/Platform.h"

#include <QHostAddress>
#include <QLockFile>
#include <QScopeGuard>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

// The same test program, started again as "the other copy" of the program.
QProcess *startHolder(const QString &lockDir, const QString &mode)
{
    // The caller owns the returned process. It runs this same test program with the mode and lock
    // folder that main recognises, then waits up to ten seconds for the child to print "locked";
    // if that does not come, only a warning is given and the caller's own checks fail.
    auto *p = new QProcess;
    p->start(QCoreApplication::applicationFilePath(), {mode, lockDir});
    if (!p->waitForReadyRead(10000) || !p->readAll().contains("locked")) {
        qWarning("holder did not take the lock");
    }
    return p;
}

// The whole file, or an empty array when it cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lock is held by another process, not by a second guard in this one, so the refusal goes
    // through the lock file just as a second start of the program would.
    void secondCopyRefusedWhileFirstRuns()
    {
        QTemporaryDir dir;
        std::unique_ptr<QProcess> first(startHolder(dir.path(), QStringLiteral("--hold-lock")));
        {
            // Scoped so the refused guard is gone before the first copy quits.
            SingleInstanceGuard second(QStringLiteral("Pelkoran (32 bit)"), dir.path());
            QVERIFY(!second.acquire());
        }
        // The first copy ends normally: the next start is allowed.
        first->write("quit\n");
        // Any line on its standard input ends the holder's wait; it then exits and its guard
        // releases the lock.
        QVERIFY(first->waitForFinished(10000));
        SingleInstanceGuard third(QStringLiteral("Pelkoran (32 bit)"), dir.path());
        QVERIFY(third.acquire());
    }

    void crashedCopyDoesNotLockOut()
    {
        QTemporaryDir dir;
        // The child takes the lock and aborts, so no destructor runs and the lock file stays
        // behind.
        std::unique_ptr<QProcess> crashed(startHolder(dir.path(), QStringLiteral("--crash-with-lock")));
        QVERIFY(crashed->waitForFinished(10000));
        QCOMPARE(crashed->exitStatus(), QProcess::CrashExit);
        // Its lock file is still there, but its process is gone.
        SingleInstanceGuard next(QStringLiteral("Pelkoran (32 bit)"), dir.path());
        QVERIFY(QFile::exists(next.lockPath()));
        // The guard must be able to take over a lock file whose process has gone.
        QVERIFY(next.acquire());
    }

    // Two keys in one folder do not block each other, so the lock file's name depends on the key.
    void differentKeysDoNotMeet()
    {
        QTemporaryDir dir;
        SingleInstanceGuard a(QStringLiteral("Pelkoran (32 bit)"), dir.path());
        SingleInstanceGuard b(QStringLiteral("Başka Program"), dir.path());
        QVERIFY(a.acquire());
        QVERIFY(b.acquire());
    }

    // Without a runtime folder the lock goes to this user's own private folder under the
    // temporary folder, so another user's copy (which held the old shared name) never
    // blocks this one. A name taken by a link or by another user is not used.
    void withoutRuntimeFolderTheLockIsPerUser_data()
    {
        // existing says what already sits at this user's folder name before the guard runs;
        // ownFolderUsed says whether the lock should end up there.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("ownFolderUsed");
        QTest::newRow("nothing there yet") << "" << true;
        // Made with every permission open; it is still used, and the check below expects its group
        // and other bits gone afterwards.
        QTest::newRow("own folder, open to others") << "loose" << true;
        // In this row and the next the guard must fall back to a folder under XDG_CACHE_HOME.
        QTest::newRow("a link planted by someone") << "link" << false;
        QTest::newRow("a folder of another user") << "foreign" << false;
    }
    void withoutRuntimeFolderTheLockIsPerUser()
    {
        QFETCH(QString, existing);
        QFETCH(bool, ownFolderUsed);
        // Handing a folder to another user needs root.
        if (existing == QLatin1String("foreign") && ::geteuid() != 0)
            QSKIP("needs root to hand a folder to another user");
        QTemporaryDir tmp, cache, elsewhere;
        // Each guard remembers the variable's value, and whether it was set, at the moment it is
        // made; on leaving the test it restores the value or unsets it again. Made before the
        // changes below, they also undo them when a check returns early.
        const auto keepEnv = [](const char *name) {
            return qScopeGuard([name, was = qgetenv(name), set = qEnvironmentVariableIsSet(name)] {
                if (set)
                    qputenv(name, was);
                else
                    qunsetenv(name);
            });
        };
        const auto tmpEnv = keepEnv("TMPDIR"), runtimeEnv = keepEnv("XDG_RUNTIME_DIR"), cacheEnv = keepEnv("XDG_CACHE_HOME");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        // With no runtime folder, the guard has to fall back to the temporary folder.
        qunsetenv("XDG_RUNTIME_DIR");

        // The expected folder: the prefix and this process's effective user id, inside TMPDIR.
        const QString own = QDir(tmp.path()).filePath(QStringLiteral("pelkoran-%1").arg(::geteuid()));
        if (existing == QLatin1String("loose")) {
            QVERIFY(QDir().mkdir(own));
            // 0x7777 sets all of Qt's read, write and execute flags for owner, user, group and
            // others, so anyone may enter.
            QVERIFY(QFile::setPermissions(own, QFile::Permissions(0x7777)));
        } else if (existing == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere.path(), own));
        } else if (existing == QLatin1String("foreign")) {
            QVERIFY(QDir().mkdir(own));
            // Hands the folder to a different user and group id.
            QCOMPARE(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        }

        // Another user's running copy, under the name every user shared before.
        QLockFile other(QDir(tmp.path()).filePath(QStringLiteral("Pelkoran_32_bit_.lock")));
        // A stale time of zero means QLockFile never treats this lock as stale, so it stays held
        // for the whole test.
        other.setStaleLockTime(0);
        QVERIFY(other.tryLock(0));

        SingleInstanceGuard mine(clientInstanceKey());
        QVERIFY(mine.acquire());
        const QFileInfo folder(QFileInfo(mine.lockPath()).absolutePath());
        QCOMPARE(folder.absoluteFilePath() == own, ownFolderUsed);
        // Whatever the row, the folder used is never a link and always belongs to this user.
        QVERIFY(!folder.isSymLink());
        QCOMPARE(folder.ownerId(), uint(::geteuid()));
        if (ownFolderUsed) {
            const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                | QFile::WriteOther | QFile::ExeOther;
            // No group or other permission is left on the user's own folder.
            QCOMPARE(int(folder.permissions() & others), 0);
        } else {
            QVERIFY(folder.absoluteFilePath().startsWith(cache.path()));
        }
        // This user's second copy still meets the first.
        SingleInstanceGuard second(clientInstanceKey());
        // A second guard with the same key finds the same file and is refused.
        QCOMPARE(second.lockPath(), mine.lockPath());
        QVERIFY(!second.acquire());
    }

    void systemIniKeepsExactKeyBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("system.ini"));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), QStringLiteral("ali@ornek.com")));
        // A new file gets the section, then the key as its UTF-8 bytes, with LF line ends and
        // nothing more.
        QCOMPARE(fileBytes(path), QByteArray("[Login]\nKullan\xc4\xb1" "c\xc4\xb1" "Kodu=ali@ornek.com\n"));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QStringLiteral("ali@ornek.com"));
        // Written again, the one key changes and nothing else appears.
        QVERIFY(IniFile::writeValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), QStringLiteral("veli@ornek.com")));
        QCOMPARE(fileBytes(path), QByteArray("[Login]\nKullan\xc4\xb1" "c\xc4\xb1" "Kodu=veli@ornek.com\n"));
    }

    void otherSectionsAndCrLfFilesSurvive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("system.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written raw, with CRLF line ends and a second section before the login one.
        f.write("[Ekran]\r\nGenislik=1024\r\n\r\n[Login]\r\nKullan\xc4\xb1" "c\xc4\xb1" "Kodu=eski@ornek.com\r\n");
        f.close();
        QCOMPARE(IniFile::readValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QStringLiteral("eski@ornek.com"));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), QStringLiteral("yeni@ornek.com")));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("Ekran"), QStringLiteral("Genislik")), QStringLiteral("1024"));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QStringLiteral("yeni@ornek.com"));
        // A file that does not exist reads as an empty string.
        QCOMPARE(IniFile::readValue(dir.filePath(QStringLiteral("yok.ini")), QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QString());
    }

    void addressIsDottedIpv4()
    {
        const QString text = GetIPAddressAsString();
        // One to three digits in each of four parts; the range of each part is not checked here.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$")).match(text).hasMatch(), qPrintable(text));
        // The text agrees with QHostAddress's rendering of the numeric address.
        QCOMPARE(text, QHostAddress(GetIPAddress()).toString());
        QVERIFY(!ComputerName().isEmpty());
    }
};

// Serves two roles: with exactly two arguments, a mode and a lock folder, this run becomes the
// holder that startHolder starts; every other run goes to QtTest.
int main(int argc, char **argv)
{
    // Started by the tests above as the other copy of the program.
    if (argc == 3 && (qstrcmp(argv[1], "--hold-lock") == 0 || qstrcmp(argv[1], "--crash-with-lock") == 0)) {
        QCoreApplication app(argc, argv);
        SingleInstanceGuard guard(QStringLiteral("Pelkoran (32 bit)"), QString::fromLocal8Bit(argv[2]));
        // Exit code 2 when the lock cannot be taken; startHolder then never sees "locked".
        if (!guard.acquire())
            return 2;
        // endl flushes, so startHolder's wait for output sees the word.
        std::cout << "locked" << std::endl;
        // abort ends the process without running the guard's destructor, so its lock file is left
        // behind.
        if (qstrcmp(argv[1], "--crash-with-lock") == 0)
            std::abort();
        std::string line;
        // Blocks until the test writes a line; returning then destroys the guard and frees the
        // lock.
        std::getline(std::cin, line);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
