#pragma once

#include "support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// A trigger that makes one statement fail in the middle of an action; dropped on leaving.
// `timing` is e.g. "BEFORE UPDATE", `table` the table whose statement fails. It is made by
// the privileged account: the program's own may not make triggers.
struct FailingTrigger {
    FailingTrigger(TestDatabase &t, const QString &timing, const QString &table) : db(t.adminHandle())
    {
        run(QStringLiteral("CREATE TRIGGER TST_FAIL %1 ON %2 FOR EACH ROW"
                           " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'deneme: islem engellendi'")
                .arg(timing, table));
    }
    ~FailingTrigger() { run(QStringLiteral("DROP TRIGGER IF EXISTS TST_FAIL")); }
    FailingTrigger(const FailingTrigger &) = delete;
    FailingTrigger &operator=(const FailingTrigger &) = delete;

    void run(const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("%s failed: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase db;
};
