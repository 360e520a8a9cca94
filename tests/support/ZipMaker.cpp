/*
 * Builds zip archives for tests with minizip and finds an entry's data within the raw bytes.
 * makeZip writes each entry into a file in a temporary directory and reads the whole archive back,
 * and the directory is removed when it returns. zipDataOffset walks local file headers to where an
 * entry's stored bytes begin, so a test can alter them, and writeFileBytes puts bytes on disk.
 */
#include "support/ZipMaker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <minizip/zip.h>
#include <zlib.h>

QByteArray makeZip(const QList<ZipEntry> &entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("made.zip")));
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    if (!zip)
        qFatal("minizip cannot make %s", path.constData());
    for (const ZipEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        const bool deflated = e.method == ZipEntry::Method::Deflated;
        // The CRC is worked out in advance and handed to minizip, which needs it for
        // password-protected entries; method 0 with level 0 stores the data, -MAX_WBITS gives raw
        // deflate.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size()));
        zip_fileinfo info{};
        if (zipOpenNewFileInZip3_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    deflated ? Z_DEFLATED : 0, deflated ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    e.password.isEmpty() ? nullptr : e.password.constData(), crc, 0)
                != ZIP_OK
            || zipWriteInFileInZip(zip, e.data.constData(), unsigned(e.data.size())) != ZIP_OK
            || zipCloseFileInZip(zip) != ZIP_OK)
            qFatal("minizip cannot write the entry %s", name.constData());
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        qFatal("minizip cannot close %s", path.constData());
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("%s cannot be read back", path.constData());
    return f.readAll();
}

qsizetype zipDataOffset(const QByteArray &zip, const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    // Local headers are 30 bytes, with the name length at offset 26 and the extra length at 28: an
    // entry "a.xml" at offset 0 with no extra field has its data at 35.
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0 && at + 30 <= zip.size(); at = zip.indexOf("PK\x03\x04", at + 4)) {
        const uchar *h = reinterpret_cast<const uchar *>(zip.constData() + at);
        const qsizetype nameLength = qFromLittleEndian<quint16>(h + 26);
        const qsizetype extraLength = qFromLittleEndian<quint16>(h + 28);
        if (zip.mid(at + 30, nameLength) == wanted)
            return at + 30 + nameLength + extraLength;
    }
    qFatal("the zip has no entry %s", wanted.constData());
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("%s cannot be written", qPrintable(path));
}
