/*
 * Carries out the client's half of an update. fetchAndStartUpdater writes the hand-over ini,
 * removes any earlier updater and signature, and downloads both over FTP into programDir. It then
 * hands them to verifyAndLaunchUpdater, which compares the updater's SHA-256 with the published
 * value and checks its Ed25519 signature against the configured public key. Only then is
 * launchUpdater called. Each failed check deletes the downloaded updater, so once the ini is
 * written no unverified updater is left behind.
 */
#include "app/update/UpdateFiles.h"

#include "app/IniFile.h"
#include "app/update/FtpDownload.h"
#include "app/update/UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString oneLine(QString value)
{
    // Collapses each run of CR and LF into a single space, so "a\r\nb" becomes "a b" and a value
    // cannot start a new ini line.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return value.replace(breaks, QStringLiteral(" "));
}

} // namespace

QString sha256File(const QString &path)
{
    QFile file(path);
    // Both an open failure and a read failure give an empty string, which verifyAndLaunchUpdater
    // treats as a mismatch.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool isPackageInstall(const QString &programDir)
{
    return QFileInfo::exists(QDir(programDir).filePath(packageMarkerFileName()));
}

bool isSha256Hex(const QString &text)
{
    // Anchored at both ends, so surrounding spaces fail the match. Callers trim before testing.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(text).hasMatch();
}

bool writeUpdateIni(const QString &path, const UpdateIniValues &values)
{
    IniFile ini;
    const QString section = updateIniSection();
    ini.setValue(section, QStringLiteral("oldupdate"), oneLine(values.oldVersion));
    ini.setValue(section, QStringLiteral("newupdate"), oneLine(values.newVersion));
    ini.setValue(section, QStringLiteral("versiyonsize"), oneLine(values.size));
    ini.setValue(section, QStringLiteral("versiyonnot"), oneLine(values.note));
    ini.setValue(section, QStringLiteral("uygulama"), oneLine(values.application));
    ini.setValue(section, QStringLiteral("uygulamasha256"), oneLine(values.applicationSha256));
    return ini.save(path);
}

bool launchUpdater(const QString &programDir, QString *error)
{
    const QString path = QDir(programDir).filePath(updaterFileName());
    QFile file(path);
    if (!file.exists()) {
        setError(error, QStringLiteral("Güncelleme programı bulunamadı: %1").arg(path));
        return false;
    }
    // Adds the owner and user read and execute bits to whatever bits the file already has.
    if (!file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::ExeOwner
                             | QFileDevice::ReadUser | QFileDevice::ExeUser)) {
        setError(error, QStringLiteral("Güncelleme programı çalıştırılabilir yapılamadı: %1").arg(path));
        return false;
    }
    // Started detached with no arguments, so it can outlive the client. Its working directory is
    // programDir, where update.ini was written.
    if (!QProcess::startDetached(path, {}, programDir)) {
        setError(error, QStringLiteral("Güncelleme programı başlatılamadı: %1").arg(path));
        return false;
    }
    return true;
}

UpdaterCheck verifyAndLaunchUpdater(const QString &programDir, const QString &expectedSha256,
                                    const UpdateSettings &update, QString *error)
{
    const QString path = QDir(programDir).filePath(updaterFileName());
    const QString signaturePath = QDir(programDir).filePath(signatureFileName(updaterFileName()));
    // Trimmed and lower-cased because sha256File yields lower-case hex, so an upper-case published
    // value still matches.
    const QString expected = expectedSha256.trimmed().toLower();
    const QString actual = sha256File(path);
    // A malformed expected value fails before any comparison. This way an empty published hash can
    // never equal the empty result of an unreadable file.
    if (!isSha256Hex(expected) || actual.isEmpty() || actual != expected) {
        QFile::remove(path);
        QFile::remove(signaturePath);
        setError(error, isSha256Hex(expected)
                            ? QStringLiteral("İndirilen güncelleme programı doğrulanamadı (sağlama değeri tutmuyor); "
                                             "dosya silindi.")
                            : QStringLiteral("Güncelleme programı için yayımlanmış bir sağlama değeri yok; "
                                             "indirilen dosya silindi."));
        return UpdaterCheck::NotVerified;
    }
    // Anyone with the shared database account can publish a checksum; only the key holder signs.
    UpdatePublicKey key;
    QString reason;
    // The signature is checked against the computed hash. It equals the published one at this
    // point.
    const bool signedByVendor = UpdatePublicKey::load(update.publicKey, key, &reason)
                                && key.verifyFile(updaterFileName(), actual, signaturePath, &reason);
    // The signature file is removed whether or not it verified. The updater is kept only when it
    // did.
    QFile::remove(signaturePath);
    if (!signedByVendor) {
        QFile::remove(path);
        setError(error, QStringLiteral("İndirilen güncelleme programı doğrulanamadı (imza): %1 Dosya silindi.")
                            .arg(reason));
        return UpdaterCheck::NotVerified;
    }
    if (!launchUpdater(programDir, error))
        return UpdaterCheck::LaunchFailed;
    return UpdaterCheck::Launched;
}

UpdateStart fetchAndStartUpdater(const QString &programDir, const FtpSettings &ftp, const UpdateSettings &update,
                                 const QString &clientVersion, const PublishedVersion &published, QString *error)
{
    UpdateIniValues ini;
    ini.oldVersion = clientVersion;
    ini.newVersion = published.version;
    ini.size = published.size;
    ini.note = published.note;
    ini.applicationSha256 = published.clientSha256.trimmed().toLower();
    const QDir dir(programDir);
    if (!writeUpdateIni(dir.filePath(updateIniFileName()), ini)) {
        setError(error, QStringLiteral("%1 yazılamadı: %2").arg(updateIniFileName(), programDir));
        return UpdateStart::IniNotWritten;
    }
    // A copy left by an earlier attempt is ours and unverified; the download never overwrites.
    const QString updaterPath = dir.filePath(updaterFileName());
    const QString signaturePath = dir.filePath(signatureFileName(updaterFileName()));
    // Both removals are needed because FTPDosyaAl refuses an existing destination.
    QFile::remove(updaterPath);
    QFile::remove(signaturePath);
    if (!FTPDosyaAl(ftp, updateRemoteDir(), updaterFileName(), updaterPath, error))
        return UpdateStart::DownloadFailed;
    // A signature that cannot be fetched is a missing one: the check below refuses the file.
    FtpDownloadOptions small;
    // The signature download is capped at 4096 bytes and its result is ignored. A failed fetch
    // leaves no file, which verifyFile then reports as missing.
    small.maxBytes = 4096;
    FTPDosyaAl(ftp, updateRemoteDir(), signatureFileName(updaterFileName()), signaturePath, nullptr, small);
    // LaunchFailed breaks out to the final return, which reports LaunchFailed.
    switch (verifyAndLaunchUpdater(programDir, published.updaterSha256, update, error)) {
    case UpdaterCheck::Launched:
        return UpdateStart::Started;
    case UpdaterCheck::NotVerified:
        return UpdateStart::NotVerified;
    case UpdaterCheck::LaunchFailed:
        break;
    }
    return UpdateStart::LaunchFailed;
}
