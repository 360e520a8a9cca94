/*
 * Verifies update files with an Ed25519 public key through OpenSSL. UpdatePublicKey::load accepts
 * either the path of a PEM file or base64 DER text, checks that it holds an Ed25519 key, and keeps
 * only its 32 raw bytes. verifyFile rebuilds an OpenSSL key from those bytes, reads the signature
 * file, and checks it against the text that updateSignedText builds from the file name and its
 * SHA-256. Because the signed text includes the name as well as the hash, a signature made for one
 * file name does not verify under another.
 */
#include "app/update/UpdateSignature.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// The sizes of a raw Ed25519 public key and of an Ed25519 signature, in bytes.
constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;
// A PEM public key is about 113 bytes; anything far larger is not one.
constexpr qint64 kMaxKeyFileBytes = 16 * 1024;

struct PkeyDeleter {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioDeleter {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

Pkey fromPem(const QByteArray &pem)
{
    // BIO_new_mem_buf reads pem's bytes in place, so pem must outlive the BIO, which it does
    // within this function.
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    return Pkey(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

Pkey fromDer(const QByteArray &der)
{
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    // d2i_PUBKEY advances p past the bytes it consumed, and the check below relies on that.
    Pkey key(d2i_PUBKEY(nullptr, &p, long(der.size())));
    // Trailing bytes mean the text was something else that happened to start like a key.
    if (key && p != reinterpret_cast<const unsigned char *>(der.constData()) + der.size())
        return nullptr;
    return key;
}

} // namespace

QByteArray updateSignedText(const QString &fileName, const QString &sha256Hex)
{
    // The hash is lower-cased before it goes in, so either case of the same hash yields the same
    // bytes. The signer must produce exactly these three newline-terminated lines.
    return QByteArrayLiteral("Q4T-Pelkoran guncelleme imzasi 1\n") + fileName.toUtf8() + '\n'
           + sha256Hex.toLower().toLatin1() + '\n';
}

bool UpdatePublicKey::load(const QString &configured, UpdatePublicKey &out, QString *error)
{
    const QString value = configured.trimmed();
    if (value.isEmpty()) {
        setError(error, QStringLiteral("Güncellemeleri doğrulayacak açık anahtar yapılandırılmamış "
                                       "([update] public_key)."));
        return false;
    }
    Pkey key;
    // A leading "/" selects the file form. Any other text is decoded as base64 DER.
    if (value.startsWith(QLatin1Char('/'))) {
        QFile file(value);
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, QStringLiteral("Güncelleme açık anahtarı okunamadı: %1 (%2)").arg(value, file.errorString()));
            return false;
        }
        // Only the first kMaxKeyFileBytes bytes of the file are read.
        key = fromPem(file.read(kMaxKeyFileBytes));
    } else {
        // AbortOnBase64DecodingErrors gives no result on any invalid character. key then stays
        // null, and the check below reports it.
        const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            key = fromDer(*decoded);
    }
    size_t length = kKeyBytes;
    QByteArray raw(kKeyBytes, '\0');
    // The key must be of type Ed25519 and export exactly 32 raw bytes. Any other key type fails
    // the type test.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519
        || EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(raw.data()), &length) != 1
        || length != size_t(kKeyBytes)) {
        // Leave no stale entries for the next OpenSSL user on this thread (curl's TLS among them).
        ERR_clear_error();
        setError(error, QStringLiteral("Güncelleme açık anahtarı geçerli bir Ed25519 anahtarı değil "
                                       "([update] public_key: bir PEM dosyasının tam yolu ya da anahtarın "
                                       "base64 metni)."));
        return false;
    }
    // out is written only on success, so a failed load leaves the caller's key unchanged.
    out.m_raw = raw;
    return true;
}

bool UpdatePublicKey::verifyFile(const QString &fileName, const QString &sha256Hex, const QString &signaturePath,
                                 QString *error) const
{
    QFile file(signaturePath);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1 için imza yok.").arg(fileName));
        return false;
    }
    // Reading one byte more than 64 exposes an oversized file. A 65-byte read fails the size test
    // below, and so does a shorter one.
    const QByteArray signature = file.read(kSignatureBytes + 1);
    const QByteArray message = updateSignedText(fileName, sha256Hex);
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char *>(m_raw.constData()),
                                         size_t(m_raw.size())));
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // Ed25519 hashes internally: no digest is named, and the message goes in one call.
    const bool valid = signature.size() == kSignatureBytes && key && ctx
                       && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1
                       && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                           size_t(signature.size()),
                                           reinterpret_cast<const unsigned char *>(message.constData()),
                                           size_t(message.size()))
                              == 1;
    if (!valid) {
        ERR_clear_error();
        setError(error, QStringLiteral("%1 imzası geçersiz.").arg(fileName));
    }
    return valid;
}
