/*
 * Replaces the client in programDir with the published new version and starts it. It reads
 * update.ini, then refuses before fetching anything if the application name is bad, the client
 * cannot be replaced, the checksum is missing or the key will not load. It fetches into a
 * temporary file beside the client and checks the file's SHA-256, then its Ed25519 signature. Only
 * then does it make the file executable and rename it over the client. It waits for the old client
 * to give up its lock and starts the new one. Each failure before the rename deletes the temporary
 * file, so the old client stays as it was.
 */
#include "app/update/Updater.h"

#include "app/IniFile.h"
#include "ui/Platform.h"
#include "app/update/UpdateFiles.h"
#include "app/update/UpdateSignature.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

UpdateResult fail(UpdateStatus status, const QString &message)
{
    return UpdateResult{status, message};
}

QString tempPrefix(const QString &application)
{
    // For application "kyclient" this gives ".kyclient.yeni-", and runUpdate appends its pid, e.g.
    // ".kyclient.yeni-4242".
    return QStringLiteral(".%1.yeni-").arg(application);
}

// Temporary files of earlier runs that ended abruptly.
void removeLeftovers(const QDir &dir, const QString &application)
{
    // QDir::Hidden is needed because the prefix starts with a dot. Only this application's
    // temporaries match the pattern.
    const QStringList old = dir.entryList({tempPrefix(application) + QLatin1Char('*')},
                                          QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : old)
        QFile::remove(dir.filePath(name));
}

// Waits until no running client holds its one-copy lock, so the new one can take it.
bool waitForClientToEnd(const UpdateOptions &options)
{
    // With the default of 30 seconds this is 30000 ms. The loop tries at least once even when the
    // wait is zero.
    QDeadlineTimer deadline(qint64(options.waitForClientSeconds) * 1000);
    for (;;) {
        {
            // The guard lives only inside this block, so a successful probe is dropped again
            // before the new client is started.
            SingleInstanceGuard guard(clientInstanceKey(), options.instanceLockDir);
            if (guard.acquire())
                return true;
        }
        if (deadline.hasExpired())
            return false;
        // Probing every 200 ms gives about 150 tries in 30 seconds.
        QThread::msleep(200);
    }
}

// Why the client cannot be replaced here; empty when it can. Asked before anything is
// fetched, so a refusal leaves every file as it was.
QString whyNotReplaceable(const QDir &dir, const QString &target)
{
    if (isPackageInstall(dir.path()))
        return QStringLiteral("Bu program paketle kurulmuştur; dosyalarını paket yöneticisi yönetir. Yeni sürümün "
                              "paketini kurunuz.");
    // Replacing needs the file itself and its folder (the new file is renamed into it).
    for (const QString &path : {target, dir.path()}) {
        // A path that does not exist is not checked, so a missing client file does not block the
        // update. errno is read straight after the failing access call.
        if (QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return QStringLiteral("%1 bu kullanıcı tarafından yazılamıyor (%2).")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return QString();
}

} // namespace

UpdateResult runUpdate(const QString &programDir, const FtpSettings &ftp, const UpdateSettings &update,
                       QTextStream &log, const UpdateOptions &options)
{
    const QDir dir(programDir);
    const QString iniPath = dir.filePath(updateIniFileName());
    const IniFile ini = IniFile::load(iniPath);
    const QString section = updateIniSection();
    const QString application = ini.value(section, QStringLiteral("uygulama"));
    // A missing key is told apart by isNull; a missing file reads as no key at all.
    if (!QFile::exists(iniPath) || application.isNull())
        return fail(UpdateStatus::NoUpdateFile,
                    QStringLiteral("Güncelleme bilgisi okunamadı: %1 yok ya da [%2] bölümü eksik.")
                        .arg(iniPath, section));
    // The name is checked before target is built from it with dir.filePath.
    if (!isPlainFileName(application))
        return fail(UpdateStatus::BadUpdateFile,
                    QStringLiteral("Güncelleme bilgisindeki uygulama adı geçersiz: \"%1\"").arg(application));
    const QString target = dir.filePath(application);
    const QString why = whyNotReplaceable(dir, target);
    if (!why.isEmpty())
        return fail(UpdateStatus::NotReplaceable,
                    QStringLiteral("Güncelleme yapılamadı: %1 Hiçbir dosya değiştirilmedi, mevcut program korunuyor.")
                        .arg(why));
    // Trimmed and lower-cased because the digest is compared and signed as lower-case hex.
    const QString expected = ini.value(section, QStringLiteral("uygulamasha256")).trimmed().toLower();
    if (!isSha256Hex(expected))
        return fail(UpdateStatus::NoChecksum,
                    QStringLiteral("Yeni sürüm için sağlama değeri yok; güncelleme yapılmadı, "
                                   "mevcut program korunuyor."));
    // Without the key nothing could be verified: nothing is fetched.
    UpdatePublicKey key;
    QString keyError;
    if (!UpdatePublicKey::load(update.publicKey, key, &keyError))
        return fail(UpdateStatus::SignatureInvalid,
                    QStringLiteral("Yeni sürüm doğrulanamadı: %1 Güncelleme yapılmadı, mevcut program korunuyor.")
                        .arg(keyError));

    const QString newVersion = ini.value(section, QStringLiteral("newupdate"));
    log << QStringLiteral("Güncelleniyor: %1 -> %2")
               .arg(ini.value(section, QStringLiteral("oldupdate")), newVersion)
        << Qt::endl;

    // Leftovers are cleared before this run creates its own temporary file.
    removeLeftovers(dir, application);
    // The pid keeps two updaters from sharing a temporary file. Putting it in the client's own
    // folder makes the later rename a same-folder one.
    const QString temp = dir.filePath(tempPrefix(application) + QString::number(QCoreApplication::applicationPid()));
    const QString tempSignature = signatureFileName(temp);

    log << QStringLiteral("İndiriliyor: %1%2").arg(updateRemoteDir(), application) << Qt::endl;
    QString error;
    if (!FTPDosyaAl(ftp, updateRemoteDir(), application, temp, &error, options.download)) {
        // A partly written download is removed, so nothing of it stays beside the client.
        QFile::remove(temp);
        return fail(UpdateStatus::DownloadFailed,
                    QStringLiteral("Yeni sürüm indirilemedi; mevcut program korunuyor.\n%1").arg(error));
    }

    const QString actual = sha256File(temp);
    // An empty digest means the file could not be read, and it is treated as a mismatch.
    if (actual.isEmpty() || actual != expected) {
        QFile::remove(temp);
        return fail(UpdateStatus::ChecksumMismatch,
                    QStringLiteral("İndirilen yeni sürüm doğrulanamadı (sağlama değeri tutmuyor); "
                                   "dosya silindi, mevcut program korunuyor."));
    }
    log << QStringLiteral("Sağlama değeri doğrulandı.") << Qt::endl;

    // The checksum came from the shared database through the client; only the signature shows
    // that the holder of the private key made this file.
    FtpDownloadOptions small = options.download;
    // A signature is 64 bytes, so a remote file much larger than that is not fetched whole.
    small.maxBytes = 4096;
    // A signature that cannot be fetched is a missing one, and verifyFile refuses it.
    FTPDosyaAl(ftp, updateRemoteDir(), signatureFileName(application), tempSignature, nullptr, small);
    QString signatureError;
    // The remote name is verified, not the temporary one, together with the digest just computed,
    // so a signature made for another file name does not match.
    const bool signedByVendor = key.verifyFile(application, actual, tempSignature, &signatureError);
    // The signature file is removed whether or not it verified.
    QFile::remove(tempSignature);
    if (!signedByVendor) {
        QFile::remove(temp);
        return fail(UpdateStatus::SignatureInvalid,
                    QStringLiteral("İndirilen yeni sürüm doğrulanamadı (imza): %1 Dosya silindi, mevcut program "
                                   "korunuyor.")
                        .arg(signatureError));
    }
    log << QStringLiteral("İmza doğrulandı.") << Qt::endl;

    // Owner read, write and execute; group and others read and execute (0755).
    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser
                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                            | QFileDevice::ExeOther;
    if (!QFile::setPermissions(temp, executable)) {
        QFile::remove(temp);
        return fail(UpdateStatus::InstallFailed,
                    QStringLiteral("Yeni sürüm çalıştırılabilir yapılamadı; mevcut program korunuyor."));
    }
    // rename(2) in one folder swaps the name in one step: the client is old or new, never half.
    std::error_code ec;
    // Renaming over an existing file replaces it. The error_code form reports failure in ec
    // instead of throwing.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temp).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
    if (ec) {
        QFile::remove(temp);
        return fail(UpdateStatus::InstallFailed,
                    QStringLiteral("Yeni sürüm yerine konamadı (%1); mevcut program korunuyor.")
                        .arg(QString::fromLocal8Bit(ec.message().c_str())));
    }
    log << QStringLiteral("Yeni sürüm kuruldu: %1").arg(target) << Qt::endl;

    // The client is already replaced here, so a timeout reports StartFailed and does not roll
    // back.
    if (!waitForClientToEnd(options))
        return fail(UpdateStatus::StartFailed,
                    QStringLiteral("Yeni sürüm kuruldu, ancak eski program hâlâ açık olduğu için başlatılamadı. "
                                   "Programı kapatıp yeniden açınız."));
    // Started with no arguments, in programDir as its working folder, and not waited for.
    if (!QProcess::startDetached(target, {}, programDir))
        return fail(UpdateStatus::StartFailed,
                    QStringLiteral("Yeni sürüm kuruldu, ancak başlatılamadı: %1").arg(target));
    log << QStringLiteral("Yeni sürüm başlatıldı.") << Qt::endl;
    return UpdateResult{UpdateStatus::Installed, QStringLiteral("Güncelleme tamamlandı: %1").arg(newVersion)};
}
