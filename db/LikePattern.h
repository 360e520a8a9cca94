#pragma once

#include <QString>

// Typed text for a LIKE pattern: its own '%', '_' and backslash match themselves, so a
// search for "%_%" finds that text and not every row. Bind the result inside the pattern
// (LIKE CONCAT('%', :ARA, '%')); backslash is the server's default escape character.
inline QString likeEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}
