/*
 * Machine-level helpers. A lock-file guard lets only one holder per key run at a time. A check
 * tells whether any non-loopback interface is up with an address. The host name and IPv4 address
 * are sent with the sign-in. The address tries the resolved host name first, then the interfaces,
 * and falls back to 127.0.0.1.
 */
#include "app/Platform.h"

#include <QDir>
#include <QHostAddress>
#include <QHostInfo>
#include <QLockFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

SingleInstanceGuard::SingleInstanceGuard(const QString &key, const QString &directory)
{
    QString dir = directory;
    // The runtime folder when the session has one (asking Qt without it only warns).
    if (dir.isEmpty() && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QString name = key;
    // Each run of characters outside A–Z, a–z and 0–9 becomes one "_", so the key "app main" gives
    // "app_main.lock".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age alone must never make a live holder's lock stale: only a dead process does.
    m_lock->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire()
{
    // Once held, the lock stays held, so a second call returns true. tryLock(0) does not wait for
    // another holder.
    return m_lock->isLocked() || m_lock->tryLock(0);
}

// True as soon as one interface that is up, running and not loopback has any address. No host is
// contacted.
bool InternetVarMi()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : interfaces) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (!nic.addressEntries().isEmpty())
            return true;
    }
    return false;
}

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

namespace {
bool usableIpv4(const QHostAddress &a)
{
    return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isNull();
}
} // namespace

quint32 GetIPAddress()
{
    // This name lookup may block. Its first IPv4 address is taken even if it is loopback; only the
    // interface fallback skips loopback.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &a : info.addresses()) {
        if (usableIpv4(a))
            return a.toIPv4Address();
    }
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (usableIpv4(a) && !a.isLoopback())
            return a.toIPv4Address();
    }
    return QHostAddress(QHostAddress::LocalHost).toIPv4Address();
}

QString GetIPAddressAsString()
{
    const quint32 ip = GetIPAddress();
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
}
