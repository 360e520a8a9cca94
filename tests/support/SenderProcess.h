#pragma once

#include "db/Config.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Starts the sender service `program` on a configuration file written to `path`: a [database]
// section for `db` followed by `sections` (the outbox's own and [sender]). The caller's
// PELKORAN_ variables are kept from it, so the file alone speaks. False when the file could
// not be written or the service did not start.
inline bool startSender(QProcess &p, const QString &program, const QString &path, const DbSettings &db,
                        const QString &sections)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("[database]\nhost = %1\nport = %2\nuser = %3\npassword = %4\nname = %5\n")
                .arg(db.host)
                .arg(db.port)
                .arg(db.user, db.password, db.database)
                .toUtf8()
            + sections.toUtf8());
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &k : env.keys())
        if (k.startsWith(QStringLiteral("PELKORAN_")))
            env.remove(k);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {QStringLiteral("--config"), path});
    return p.waitForStarted();
}
