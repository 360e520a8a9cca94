/*
 * Hashes the password's UTF-8 bytes with MD5 and returns lower-case hex text.
 */
#include "db/PasswordDigest.h"

#include <QCryptographicHash>

QString passwordDigest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}
