#pragma once

#include <QByteArray>
#include <QString>

// A zip file (an .xlsx workbook is one) opened for reading its entries by name, closed when
// it goes. It reads through the system's minizip, the library the workbook writer zips with,
// so one copy of it serves the whole process.
class ZipReader {
public:
    // An entry is read whole up to this size: a workbook's sheet of a few years' bank lines is
    // a few megabytes, while a hostile file can unpack to gigabytes from a few kilobytes.
    static constexpr qint64 kEntryLimit = qint64(64) * 1024 * 1024;

    enum class Entry {
        Read,    // whole and checked
        Missing, // no entry of that name
        Broken,  // damaged data, a failed check sum, encrypted, or longer than the limit
    };

    explicit ZipReader(const QString &path);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // False when the file is missing, unreadable or not a zip.
    bool isOpen() const { return m_zip != nullptr; }

    // The entry `name` (exact, as stored) into `out`, which stays empty unless it was Read.
    Entry read(const QString &name, QByteArray *out, qint64 limit = kEntryLimit);

private:
    void *m_zip = nullptr; // minizip's unzFile
};
