/*
 * Builds one CALL with a named placeholder for each IN parameter and a session variable for each
 * OUT parameter, then reads those variables back with a second SELECT.
 */
#include "db/RoutineCall.h"

#include "db/SqlQuery.h"

QVariantMap callRoutine(const QSqlDatabase &db, const QString &routine,
                        const std::vector<std::pair<QString, QVariant>> &in, const QStringList &out)
{
    QStringList args, reads, names;
    for (const auto &p : in)
        args << QLatin1Char(':') + p.first;
    for (const QString &o : out) {
        const QString name = o.section(QLatin1Char(':'), 0, 0);
        const QString type = o.section(QLatin1Char(':'), 1);
        // "Id:UNSIGNED" becomes @pk_id, read back as CAST(@pk_id AS UNSIGNED) AS Id.
        const QString var = QStringLiteral("@pk_") + name.toLower();
        args << var;
        reads << (type.isEmpty() ? var : QStringLiteral("CAST(%1 AS %2)").arg(var, type)) + QStringLiteral(" AS ") + name;
        names << name;
    }
    SqlQuery call(db, QStringLiteral("CALL %1(%2)").arg(routine, args.join(QStringLiteral(", "))));
    for (const auto &p : in)
        call.bind(p.first, p.second);
    call.exec();
    QVariantMap answer;
    if (reads.isEmpty())
        return answer;
    SqlQuery q(db, QStringLiteral("SELECT ") + reads.join(QStringLiteral(", ")));
    q.exec();
    // If the SELECT returns no row, the map is left empty.
    if (!q.next())
        return answer;
    for (const QString &name : std::as_const(names))
        answer.insert(name, q.value(name));
    return answer;
}
