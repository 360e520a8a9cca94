#include "app/SessionStore.h"

#include "db/SqlQuery.h"

void SessionStore::writeSignOut(const QSqlDatabase &db, int loginRowId, int userId)
{
    SqlQuery(db, QStringLiteral("UPDATE A_KULLANICI_GIRIS SET T_CIKIS = NOW() WHERE T_SIRA = :SIRA AND T_USERID = :USERID"))
        .bind(QStringLiteral("SIRA"), loginRowId)
        .bind(QStringLiteral("USERID"), userId)
        .exec();
}
