#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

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

} // namespace updatetest
