/*
 * The keeper is held in a function-local static guarded by a mutex. run copies it under the lock
 * and calls it outside the lock, so a long call never blocks setKeeper. abandon reaches the MySQL
 * session's socket through the driver handle.
 */
#include "db/ServerWait.h"

#include <QMutex>
#include <QSqlDriver>
#include <QVariant>

#include <mysql.h>
#include <sys/socket.h>

namespace {

QMutex keeperMutex;

ServerWait::Keeper &keeper()
{
    static ServerWait::Keeper k;
    return k;
}

} // namespace

void ServerWait::setKeeper(Keeper k)
{
    QMutexLocker lock(&keeperMutex);
    keeper() = std::move(k);
}

void ServerWait::run(const QSqlDatabase &db, const Call &call)
{
    Keeper k;
    {
        QMutexLocker lock(&keeperMutex);
        k = keeper();
    }
    if (k)
        k(db, call);
    else
        call();
}

bool ServerWait::abandon(const QSqlDatabase &db)
{
    if (!db.driver())
        return false;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        return false;
    MYSQL *mysql = *static_cast<MYSQL *const *>(h.constData());
    if (!mysql)
        return false;
    // A negative socket means the session has none, so nothing is shut.
    const my_socket s = mysql_get_socket(mysql);
    if (s < 0)
        return false;
    // Shut, not closed: the descriptor stays the library's until it closes the session.
    return ::shutdown(s, SHUT_RDWR) == 0;
}
