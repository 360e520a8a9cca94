/*
 * Reads and writes simple INI files. load parses a UTF-8 file into ordered sections of key/value
 * pairs, with section names and keys matched without regard to case. value and setValue query and
 * change that copy in memory, and save writes it all back through a QSaveFile. readValue and
 * writeValue do a whole load, change and save for a single entry. Blank lines, ';' comment lines
 * and lines outside any section are not kept, so a rewrite drops them.
 */
#include "app/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

IniFile IniFile::load(const QString &path)
{
    IniFile ini;
    QFile file(path);
    // A missing or unreadable file gives an empty IniFile, so readValue returns its fallback and
    // writeValue creates the file containing only the new entry.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ini;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    Section *current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated section header reopens the earlier section, so its entries merge into it.
            current = ini.find(name);
            if (!current) {
                ini.m_sections.append(Section{name, {}});
                current = &ini.m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Needs a section and a non-empty key: "=x" and lines without '=' are skipped. Only the
        // first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        if (current && eq > 0)
            current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return ini;
}

QString IniFile::readValue(const QString &path, const QString &section, const QString &key, const QString &fallback)
{
    return load(path).value(section, key, fallback);
}

bool IniFile::writeValue(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniFile ini = load(path);
    ini.setValue(section, key, value);
    return ini.save(path);
}

IniFile::Section *IniFile::find(const QString &name)
{
    for (Section &s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const IniFile::Section *IniFile::find(const QString &name) const
{
    return const_cast<IniFile *>(this)->find(name);
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    if (const Section *s = find(section)) {
        for (const auto &entry : s->entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return entry.second;
        }
    }
    return fallback;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    for (auto &entry : s->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    // A new key goes after the section's existing entries; a new section goes after the last one.
    s->entries.append({key, value});
}

QString IniFile::toText() const
{
    QString text;
    for (const Section &s : m_sections) {
        // Sections are separated by one blank line; with no sections at all the text is empty.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const auto &entry : s.entries)
            text += entry.first + QLatin1Char('=') + entry.second + QLatin1Char('\n');
    }
    return text;
}

bool IniFile::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toText().toUtf8());
    // QSaveFile writes to a temporary file and replaces the target only when commit succeeds, so a
    // failed save leaves the old file whole.
    return file.commit();
}
