#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QLockFile;

// The key of the client's one-copy lock; the updater waits on it too.
inline QString clientInstanceKey()
{
    return QStringLiteral("Pelkoran (32 bit)");
}

// Where the one-copy lock lives unless told otherwise: the session's runtime folder, or
// without one a private folder of this user under the temporary folder, so that one
// user's copy never blocks another user's.
QString instanceLockDirectory();

// One running copy per user: a lock file named after the key. A copy that crashed leaves
// a lock whose process is gone; the next start recognises it as stale and takes it over.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString &key, const QString &directory = QString());
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when this process now holds the lock (until it ends or the guard is destroyed).
    bool acquire();
    const QString &lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// Whether the computer has a working network connection: some interface other than the
// loopback is up, running and has an address.
bool InternetVarMi();

// The computer's name as the network knows it.
QString ComputerName();

// The first IPv4 address of the local host name, most significant byte first in the
// value; falls back to the first non-loopback interface address, then to 127.0.0.1.
quint32 GetIPAddress();
QString GetIPAddressAsString();

// Gives the pages the heap has freed back to the system. After a long list is replaced or a
// screen holding one closes, glibc keeps the freed memory in the program, where it counts as
// the program's own until a later allocation happens to reuse it. Does nothing elsewhere.
void releaseFreedMemory();
