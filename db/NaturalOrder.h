#pragma once

#include <QString>

// Doors and floors are stored as text but read as numbers: 2 before 10, and the floors from
// the bottom up as the floor list gives them (basement, ground floor, then 1, 2, ...). Every
// list sorts by these, so the screens and the reports agree.
namespace NaturalOrder {

// ORDER BY terms for a door column ("D.T_KAPINO"): the number, then the text for anything else.
inline QString door(const QString &column)
{
    return QStringLiteral("CASE WHEN %1 REGEXP '^[0-9]+$' THEN CAST(%1 AS UNSIGNED) ELSE 4294967295 END, %1").arg(column);
}

// ORDER BY terms for a floor column ("D.T_KAT"); the names compare without letter case.
inline QString floor(const QString &column)
{
    return QStringLiteral("CASE WHEN %1 = 'Bodrum kat' THEN -2 WHEN %1 = 'Giriş Kat' THEN -1"
                          " WHEN %1 REGEXP '^[0-9]+$' THEN CAST(%1 AS UNSIGNED) ELSE 4294967295 END, %1")
        .arg(column);
}

} // namespace NaturalOrder
