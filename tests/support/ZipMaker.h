#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Zip files made for a test with minizip's own writer, to be read back or damaged first.
struct ZipEntry {
    enum class Method { Deflated, Stored };
    ZipEntry(QString name, QByteArray data, Method method = Method::Deflated, QByteArray password = {})
        : name(std::move(name)), data(std::move(data)), method(method), password(std::move(password))
    {
    }
    QString name;
    QByteArray data;
    Method method;
    QByteArray password; // encrypted when not empty
};

// The bytes of a zip holding `entries` in their order; fails the test program when minizip
// cannot write it.
QByteArray makeZip(const QList<ZipEntry> &entries);

// Where an entry's data starts in the bytes of makeZip: after its local header.
qsizetype zipDataOffset(const QByteArray &zip, const QString &name);

// `bytes` written to `path`; fails the test program when it cannot.
void writeFileBytes(const QString &path, const QByteArray &bytes);
