#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The local files other programs read ("system.ini", "update.ini"): "[Section]" and
// "Key=Value" lines in UTF-8 with the keys exactly as written — QSettings would
// percent-encode a key such as "KullanıcıKodu". Other sections and keys are kept as they
// were when a file is updated.
class IniFile {
public:
    // A missing or unreadable file gives an empty IniFile.
    static IniFile load(const QString &path);
    static QString readValue(const QString &path, const QString &section, const QString &key,
                             const QString &fallback = QString());
    static bool writeValue(const QString &path, const QString &section, const QString &key, const QString &value);

    QString value(const QString &section, const QString &key, const QString &fallback = QString()) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool save(const QString &path) const;
    QString toText() const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    Section *find(const QString &name);
    const Section *find(const QString &name) const;
    QList<Section> m_sections;
};
