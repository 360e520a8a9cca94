#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <utility>
#include <vector>

// Calls a server routine and reads its OUT parameters. The driver cannot read the result set
// of a CALL it prepared, so the routine answers into session variables (@pk_<name>) that a
// second statement reads back.
//   in:  the IN parameters in order, each bound by name (:NAME);
//   out: the OUT parameters in order, by name; "name:TYPE" reads it as CAST(... AS TYPE).
// Returns the OUT values by name (empty when the server answered nothing).
QVariantMap callRoutine(const QSqlDatabase &db, const QString &routine,
                        const std::vector<std::pair<QString, QVariant>> &in, const QStringList &out);
