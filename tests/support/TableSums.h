#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Every base table's checksum: what "nothing else changed" is measured with. Run with plain
// queries, so the statement-fault hook never counts them.
inline QMap<QString, QString> checksums(const QSqlDatabase &db)
{
    QMap<QString, QString> sums;
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES"
                                    " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'")))
        qFatal("%s", qPrintable(tables.lastError().text()));
    while (tables.next()) {
        const QString name = tables.value(0).toString();
        QSqlQuery sum(db);
        if (!sum.exec(QStringLiteral("CHECKSUM TABLE `%1`").arg(name)) || !sum.next())
            qFatal("%s", qPrintable(sum.lastError().text()));
        sums.insert(name, sum.value(1).toString());
    }
    return sums;
}

// The tables whose checksum differs.
inline QStringList changedTables(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            changed << it.key();
    return changed;
}
