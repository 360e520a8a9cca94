#pragma once

#include <QString>

// The text of the first <name> element of the gateway's document, its entities undone: how
// the stand-in and the tests read a request.
inline QString xmlElement(const QString &xml, const QString &name)
{
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const qsizetype from = xml.indexOf(open);
    const qsizetype to = xml.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), from);
    if (from < 0 || to < 0)
        return QString();
    QString value = xml.mid(from + open.size(), to - from - open.size());
    value.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    value.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    return value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}
