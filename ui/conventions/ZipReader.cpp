#include "ui/conventions/ZipReader.h"

#include <QFile>

#include <minizip/unzip.h>

ZipReader::ZipReader(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    m_zip = unzOpen64(local.constData());
}

ZipReader::~ZipReader()
{
    if (m_zip)
        unzClose(m_zip);
}

ZipReader::Entry ZipReader::read(const QString &name, QByteArray *out, qint64 limit)
{
    out->clear();
    if (!m_zip)
        return Entry::Broken;
    const QByteArray stored = name.toUtf8();
    switch (unzLocateFile(m_zip, stored.constData(), 1)) {
    case UNZ_OK: break;
    case UNZ_END_OF_LIST_OF_FILE: return Entry::Missing;
    default: return Entry::Broken; // a damaged directory
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Entry::Broken;
    // Without a password an encrypted entry would be inflated as if it were plain.
    if ((info.flag & 1u) || info.uncompressed_size > quint64(limit))
        return Entry::Broken;
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        return Entry::Broken;
    QByteArray data;
    char chunk[16384];
    bool whole = true;
    int n = 0;
    while ((n = unzReadCurrentFile(m_zip, chunk, sizeof chunk)) > 0) {
        if (data.size() + n > limit) {
            whole = false;
            break;
        }
        data.append(chunk, n);
    }
    // The check sum is compared here, but only for an entry read to its stated size: a
    // stream that ends early is caught by the size.
    const int closed = unzCloseCurrentFile(m_zip);
    if (!whole || n < 0 || closed != UNZ_OK || quint64(data.size()) != info.uncompressed_size)
        return Entry::Broken;
    *out = std::move(data);
    return Entry::Read;
}
