#pragma once

#include "ui/Platform.h"
#include "app/update/FtpDownload.h"
#include "db/Config.h"

#include <QString>

class QTextStream;

// The updater's outcome; its value is the updater's exit code. Every status but Installed
// and StartFailed leaves the old client exactly as it was.
enum class UpdateStatus : int {
    Installed = 0,        // the new client replaced the old one and was started
    NoUpdateFile = 1,     // "update.ini" missing or without the section
    BadUpdateFile = 2,    // "uygulama" missing or not a plain file name
    NoChecksum = 3,       // "uygulamasha256" missing or not 64 hexadecimal digits
    DownloadFailed = 4,   // the new client could not be fetched
    ChecksumMismatch = 5, // the fetched file is not the published one
    InstallFailed = 6,    // it could not be made executable or put in place
    StartFailed = 7,      // installed, but the new client could not be started
    ConfigUnreadable = 8, // the configuration file exists but cannot be read
    SignatureInvalid = 9, // no usable public key, or the new client's signature is missing or wrong
    NotReplaceable = 10,  // the client belongs to a package, or this user may not write it or its folder
};

struct UpdateResult {
    UpdateStatus status = UpdateStatus::NoUpdateFile;
    QString message; // Turkish, for the user; never holds a password
};

struct UpdateOptions {
    // Where the client keeps its one-copy lock (empty: the client's default). The new
    // client is started only after the old one has let go of it.
    QString instanceLockDir;
    int waitForClientSeconds = 30;
    FtpDownloadOptions download;
};

// The updater's work in programDir: reads "update.ini", fetches the file named by
// "uygulama" from the update folder into a temporary file beside the client, checks it
// against "uygulamasha256" and its signature (NAME.sig on the server) against the public
// key of update, makes it executable, renames it over the client (atomic in one folder) and
// starts the new client detached. Progress lines go to log.
UpdateResult runUpdate(const QString &programDir, const FtpSettings &ftp, const UpdateSettings &update,
                       QTextStream &log, const UpdateOptions &options = {});

