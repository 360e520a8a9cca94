#pragma once

#include "db/Config.h"

#include <QString>

// Where an FTP server listens. The configured host may carry a port ("host:2121",
// "[::1]:2121") so that tests and non-standard servers need no extra setting.
struct FtpEndpoint {
    QString host;
    int port = 21;

    // False when the host is empty or its port is not a number from 1 to 65535.
    static bool parse(const QString &configuredHost, FtpEndpoint &out);
};

struct FtpDownloadOptions {
    int connectTimeoutSeconds = 10;
    // Bounds the whole transfer, connection included.
    int totalTimeoutSeconds = 600;
    // A transfer slower than this many bytes per second for lowSpeedSeconds is dropped.
    int lowSpeedBytesPerSecond = 512;
    int lowSpeedSeconds = 30;
    // Refuses a file larger than this (0: no limit), so a wrong file cannot fill the disk.
    qint64 maxBytes = qint64(512) * 1024 * 1024;
};

// Fetches remoteDir + sourceFile from the FTP server into destinationPath: passive mode,
// binary transfer, no resume. An existing destination is never touched (false). On any
// failure nothing is left at destinationPath. Never throws; *error gets a Turkish reason
// that never contains the password.
bool FTPDosyaAl(const FtpSettings &ftp, const QString &remoteDir, const QString &sourceFile,
                const QString &destinationPath, QString *error = nullptr,
                const FtpDownloadOptions &options = {});

// The URL the download uses (no credentials in it): every path segment percent-encoded as
// UTF-8; a leading "/" of remoteDir makes the folder absolute ("%2F"), not relative to the
// account's home. Empty when the host or a name is unusable.
QString ftpFileUrl(const FtpEndpoint &endpoint, const QString &remoteDir, const QString &sourceFile);

// A plain file name: not empty, no folder separators, not "." or "..", no control characters.
bool isPlainFileName(const QString &name);
