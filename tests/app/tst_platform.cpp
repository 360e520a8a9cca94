// Machine pieces: one running copy, the local ini files, the machine's address.
#include "app/IniFile.h"
#include "app/Platform.h"

#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <iostream>

namespace {

// The same test program, started again as "the other copy" of the program.
QProcess *startHolder(const QString &lockDir, const QString &mode)
{
    auto *p = new QProcess;
    p->start(QCoreApplication::applicationFilePath(), {mode, lockDir});
    if (!p->waitForReadyRead(10000) || !p->readAll().contains("locked")) {
        qWarning("holder did not take the lock");
    }
    return p;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondCopyRefusedWhileFirstRuns()
    {
        QTemporaryDir dir;
        std::unique_ptr<QProcess> first(startHolder(dir.path(), QStringLiteral("--hold-lock")));
        {
            SingleInstanceGuard second(QStringLiteral("Pelkoran (32 bit)"), dir.path());
            QVERIFY(!second.acquire());
        }
        // The first copy ends normally: the next start is allowed.
        first->write("quit\n");
        QVERIFY(first->waitForFinished(10000));
        SingleInstanceGuard third(QStringLiteral("Pelkoran (32 bit)"), dir.path());
        QVERIFY(third.acquire());
    }

    void crashedCopyDoesNotLockOut()
    {
        QTemporaryDir dir;
        std::unique_ptr<QProcess> crashed(startHolder(dir.path(), QStringLiteral("--crash-with-lock")));
        QVERIFY(crashed->waitForFinished(10000));
        QCOMPARE(crashed->exitStatus(), QProcess::CrashExit);
        // Its lock file is still there, but its process is gone.
        SingleInstanceGuard next(QStringLiteral("Pelkoran (32 bit)"), dir.path());
        QVERIFY(QFile::exists(next.lockPath()));
        QVERIFY(next.acquire());
    }

    void differentKeysDoNotMeet()
    {
        QTemporaryDir dir;
        SingleInstanceGuard a(QStringLiteral("Pelkoran (32 bit)"), dir.path());
        SingleInstanceGuard b(QStringLiteral("Başka Program"), dir.path());
        QVERIFY(a.acquire());
        QVERIFY(b.acquire());
    }

    void systemIniKeepsExactKeyBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("system.ini"));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), QStringLiteral("ali@ornek.com")));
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
        f.write("[Ekran]\r\nGenislik=1024\r\n\r\n[Login]\r\nKullan\xc4\xb1" "c\xc4\xb1" "Kodu=eski@ornek.com\r\n");
        f.close();
        QCOMPARE(IniFile::readValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QStringLiteral("eski@ornek.com"));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), QStringLiteral("yeni@ornek.com")));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("Ekran"), QStringLiteral("Genislik")), QStringLiteral("1024"));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QStringLiteral("yeni@ornek.com"));
        QCOMPARE(IniFile::readValue(dir.filePath(QStringLiteral("yok.ini")), QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QString());
    }

    void addressIsDottedIpv4()
    {
        const QString text = GetIPAddressAsString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$")).match(text).hasMatch(), qPrintable(text));
        QCOMPARE(text, QHostAddress(GetIPAddress()).toString());
        QVERIFY(!ComputerName().isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Started by the tests above as the other copy of the program.
    if (argc == 3 && (qstrcmp(argv[1], "--hold-lock") == 0 || qstrcmp(argv[1], "--crash-with-lock") == 0)) {
        QCoreApplication app(argc, argv);
        SingleInstanceGuard guard(QStringLiteral("Pelkoran (32 bit)"), QString::fromLocal8Bit(argv[2]));
        if (!guard.acquire())
            return 2;
        std::cout << "locked" << std::endl;
        if (qstrcmp(argv[1], "--crash-with-lock") == 0)
            std::abort();
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
