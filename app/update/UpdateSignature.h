#pragma once

#include <QByteArray>
#include <QString>

// Update files are signed with Ed25519 by scripts/publish-update. Beside each published file
// NAME lies NAME.sig: the 64-byte signature of updateSignedText(NAME, SHA-256 of the file).
// Signing the name and the digest rather than the bytes lets a large file be checked without
// holding it in memory, and keeps one file's signature from vouching for another name.
// The checksum in A_OPTIONS comes from the shared database; only the signature shows that
// the holder of the private key made the file.

inline QString signatureFileName(const QString &fileName) { return fileName + QStringLiteral(".sig"); }

// "Q4T-Pelkoran guncelleme imzasi 1\n" + NAME (UTF-8) + "\n" + the digest in lower-case hex + "\n".
QByteArray updateSignedText(const QString &fileName, const QString &sha256Hex);

// An Ed25519 public key from the local configuration ([update] public_key): an absolute path
// to a PEM file ("-----BEGIN PUBLIC KEY-----"), or the base64 text of the key, which is the
// middle line of that PEM file.
class UpdatePublicKey {
public:
    // False with a Turkish *error when nothing is configured or the key is unusable.
    static bool load(const QString &configured, UpdatePublicKey &out, QString *error = nullptr);

    // The raw 32 bytes of the key.
    const QByteArray &raw() const { return m_raw; }

    // True only when signaturePath holds exactly a valid signature of
    // updateSignedText(fileName, sha256Hex) by this key. *error says why not.
    bool verifyFile(const QString &fileName, const QString &sha256Hex, const QString &signaturePath,
                    QString *error = nullptr) const;

private:
    QByteArray m_raw;
};
