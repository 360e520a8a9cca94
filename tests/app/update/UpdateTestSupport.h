#pragma once

#include "app/update/UpdateSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

#include <memory>

// Small file helpers shared by the update tests.
namespace updatetest {

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return !executable || f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

inline QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A stand-in program: when run, it writes its working directory into `marker` beside
// itself (atomically, so a test never reads half of it). `tag` makes versions differ.
inline QByteArray markerProgram(const QString &marker, const QByteArray &tag)
{
    return "#!/bin/sh\n# " + tag + "\nd=$(dirname \"$0\")\npwd > \"$d/" + marker.toUtf8()
           + ".tmp\" && mv \"$d/" + marker.toUtf8() + ".tmp\" \"$d/" + marker.toUtf8() + "\"\n";
}

// Every byte value, repeated: catches any text-mode or encoding change in a transfer.
inline QByteArray allByteValues(int repeats)
{
    QByteArray bytes;
    bytes.reserve(256 * repeats);
    for (int r = 0; r < repeats; ++r)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

// A fresh key pair standing in for the vendor's, signing as scripts/publish-update does.
class SigningKey {
public:
    explicit SigningKey(const char *algorithm = "ED25519") : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, algorithm), &EVP_PKEY_free) {}

    // The base64 text a configuration may hold.
    QString publicKeyText() const
    {
        unsigned char *der = nullptr;
        const int length = i2d_PUBKEY(m_key.get(), &der);
        const QByteArray bytes(reinterpret_cast<const char *>(der), length);
        OPENSSL_free(der);
        return QString::fromLatin1(bytes.toBase64());
    }

    bool writePublicKeyPem(const QString &path) const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!bio || PEM_write_bio_PUBKEY(bio.get(), m_key.get()) != 1)
            return false;
        char *data = nullptr;
        const long length = BIO_get_mem_data(bio.get(), &data);
        return writeFile(path, QByteArray(data, int(length)));
    }

    // The signature file's bytes for `bytes` published as `name`.
    QByteArray sign(const QString &name, const QByteArray &bytes) const
    {
        const QByteArray message = updateSignedText(name, sha256Hex(bytes));
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        size_t length = 64;
        QByteArray signature(int(length), '\0');
        if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
            || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                              reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
                   != 1)
            return QByteArray();
        signature.truncate(int(length));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

} // namespace updatetest
