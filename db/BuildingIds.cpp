#include "db/BuildingIds.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

void BuildingIds::lock(Transaction &tx, int apartId)
{
    if (!tx.isActive())
        throw DbError(QStringLiteral("Numara yalnızca açık bir işlem içinde alınabilir."));
    // A write, not a locking read: it locks the row here just the same, and on a cluster it is
    // what makes two nodes taking the same building's lock at once conflict at commit.
    SqlQuery q(tx.database(),
               QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_KILIT_SAYAC = T_KILIT_SAYAC + 1 WHERE T_ID = :APARTID"));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    if (q.rowsAffected() != 1)
        throw DbError(QStringLiteral("Pelkoran kaydı bulunamadı: %1").arg(apartId));
}

int BuildingIds::next(Transaction &tx, int apartId, Table table)
{
    lock(tx, apartId);
    // Every unit of the building counts, also one whose block is gone, and members are never
    // deleted, so the highest id covers those who moved out: an id is never handed out twice.
    QString sql;
    switch (table) {
    case Table::Blocks:
        sql = QStringLiteral("SELECT MAX(T_BLOKID) FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID");
        break;
    case Table::Units:
        sql = QStringLiteral("SELECT MAX(T_SIRA) FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID");
        break;
    case Table::Members:
        sql = QStringLiteral("SELECT MAX(T_SIRA) FROM A_UYE WHERE T_APARTID = :APARTID");
        break;
    }
    const QVariant highest = sqlScalar(tx.database(), sql, QStringLiteral("APARTID"), apartId);
    return highest.isNull() ? 1 : highest.toInt() + 1;
}
