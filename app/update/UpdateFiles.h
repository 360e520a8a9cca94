#pragma once

#include "db/Config.h"

#include <QString>

// Names the client, the updater and scripts/publish-update agree on.
inline QString updateRemoteDir() { return QStringLiteral("/DownloadQ4T/"); }
inline QString updaterFileName() { return QStringLiteral("Kyupdate.exe"); }
inline QString clientFileName() { return QStringLiteral("Q4T-Pelkoran"); }
inline QString updateIniFileName() { return QStringLiteral("update.ini"); }
inline QString updateIniSection() { return QStringLiteral("updateversiyon"); }
// Shipped beside the client by the Debian package: the program files then belong to the
// package manager, so updates come as a new package and the updater replaces nothing.
inline QString packageMarkerFileName() { return QStringLiteral("package-managed"); }
bool isPackageInstall(const QString &programDir);

// SHA-256 of a file's bytes as 64 lower-case hexadecimal digits; empty when it cannot be read.
QString sha256File(const QString &path);

// 64 hexadecimal digits (either case), nothing else.
bool isSha256Hex(const QString &text);

// The hand-over file for the updater.
struct UpdateIniValues {
    QString oldVersion;                         // "oldupdate": the running client's version text
    QString newVersion;                         // "newupdate": T_VERSIYON
    QString size;                               // "versiyonsize": T_VERSIYON_BOYUT
    QString note;                               // "versiyonnot": T_VERSIYON_NOT
    QString application = clientFileName();     // "uygulama": the client's file name
    QString applicationSha256;                  // "uygulamasha256": T_UYGULAMA_SHA256
};

// Writes a fresh file (replacing any earlier one) with exactly the section "updateversiyon"
// and its six keys. Line breaks inside a value become blanks, so a value cannot add keys.
bool writeUpdateIni(const QString &path, const UpdateIniValues &values);

// Makes "Kyupdate.exe" in programDir executable and starts it detached with programDir as
// its working directory.
bool launchUpdater(const QString &programDir, QString *error = nullptr);

enum class UpdaterCheck {
    Launched,     // the checksum matched and the updater was started
    NotVerified,  // checksum missing or different, or signature missing or wrong: the file was deleted
    LaunchFailed, // verified, but it could not be started
};

// The only way the fetched updater may run: its SHA-256 must equal the published one
// (A_OPTIONS.T_GUNCELLEYICI_SHA256), and "Kyupdate.exe.sig" beside it must be its valid
// signature by the locally configured public key. Otherwise the file is deleted and nothing
// runs. The signature file is removed either way.
UpdaterCheck verifyAndLaunchUpdater(const QString &programDir, const QString &expectedSha256,
                                    const UpdateSettings &update, QString *error = nullptr);

// The active A_OPTIONS row as the version check reads it.
struct PublishedVersion {
    QString version;        // T_VERSIYON
    QString size;           // T_VERSIYON_BOYUT
    QString note;           // T_VERSIYON_NOT
    QString updaterSha256;  // T_GUNCELLEYICI_SHA256
    QString clientSha256;   // T_UYGULAMA_SHA256
};

enum class UpdateStart {
    Started,        // the verified updater runs: the client should end now
    IniNotWritten,  // "update.ini" could not be written
    DownloadFailed, // the updater could not be fetched
    NotVerified,    // fetched, but its checksum or its signature fails (file deleted)
    LaunchFailed,   // verified, but it could not be started
};

// The client's side of an update in one call: writes "update.ini", fetches the updater and
// its signature into programDir, verifies it and starts it. *error explains any outcome but
// Started.
UpdateStart fetchAndStartUpdater(const QString &programDir, const FtpSettings &ftp, const UpdateSettings &update,
                                 const QString &clientVersion, const PublishedVersion &published,
                                 QString *error = nullptr);
