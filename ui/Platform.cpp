#include "ui/Platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QLockFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// This user's own folder under the shared temporary folder, made private. Empty when the
// name is taken by something that is not this user's plain folder (another user, a link).
QString privateTempFolder()
{
#ifdef Q_OS_UNIX
    const uid_t uid = ::geteuid();
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("pelkoran-%1").arg(uid));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return {};
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return path;
#else
    // Elsewhere the temporary folder already belongs to the user.
    return QDir::tempPath();
#endif
}

} // namespace

QString instanceLockDirectory()
{
    // The runtime folder when the session has one (asking Qt without it only warns).
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    const QString own = privateTempFolder();
    if (!own.isEmpty())
        return own;
    // Someone else holds that name: the user's cache folder is theirs alone.
    const QString cache = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                              .filePath(QStringLiteral("pelkoran"));
    QDir().mkpath(cache);
    return cache;
}

SingleInstanceGuard::SingleInstanceGuard(const QString &key, const QString &directory)
{
    const QString dir = directory.isEmpty() ? instanceLockDirectory() : directory;
    QString name = key;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age alone must never make a live holder's lock stale: only a dead process does.
    m_lock->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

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

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
