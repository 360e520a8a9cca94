#include "db/PasswordKey.h"

#include "db/ServerWait.h"

#include <QByteArray>
#include <sodium.h>

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool PasswordKey::acceptable(const Cost &cost)
{
    return cost.ops >= int(crypto_pwhash_OPSLIMIT_MIN) && cost.ops <= 20 && cost.memory >= int(crypto_pwhash_MEMLIMIT_MIN)
        && cost.memory <= 1024 * 1024 * 1024;
}

QString PasswordKey::derive(const QString &password, const QString &saltHex, const Cost &cost)
{
    const QByteArray salt = QByteArray::fromHex(saltHex.toLatin1());
    if (!sodiumReady() || saltHex.size() != 32 || salt.size() != int(crypto_pwhash_SALTBYTES) || !acceptable(cost))
        return QString();
    const QByteArray secret = password.toUtf8();
    unsigned char key[32];
    // A second or so of work on a slow PC: where the program's keeper says, so the window keeps
    // painting meanwhile (no server is involved, so there is nothing to give up).
    int made = -1;
    ServerWait::run(QSqlDatabase(), [&] {
        made = crypto_pwhash(key, sizeof key, secret.constData(), quint64(secret.size()),
                             reinterpret_cast<const unsigned char *>(salt.constData()), quint64(cost.ops),
                             size_t(cost.memory), crypto_pwhash_ALG_ARGON2ID13);
    });
    if (made != 0)
        return QString();
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(key), sizeof key).toHex());
    sodium_memzero(key, sizeof key);
    return hex;
}

QString PasswordKey::newSalt()
{
    unsigned char salt[16];
    sodiumReady();
    randombytes_buf(salt, sizeof salt);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(salt), sizeof salt).toHex());
}
