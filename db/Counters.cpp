/*
 * Hands out building-scoped numbers from counter columns of A_PELKORAN_TANIM through one helper,
 * advance. It locks the row with SELECT ... FOR UPDATE, reads the current value and writes it back
 * increased by the step. The two public calls differ only in the column and in what they return.
 */
#include "db/Counters.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

namespace {

// The column name is one of two fixed identifiers, never user input.
int advance(Transaction &tx, int apartId, const QString &column, int step)
{
    if (!tx.isActive())
        throw DbError(QStringLiteral("Sayaç yalnızca açık bir işlem içinde ilerletilebilir."));
    if (step < 1)
        throw DbError(QStringLiteral("Sayaç adımı pozitif olmalıdır."));

    SqlQuery read(tx.database(),
                  QStringLiteral("SELECT %1 AS SAYAC FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID FOR UPDATE").arg(column));
    read.bind(QStringLiteral("APARTID"), apartId).exec();
    if (!read.next())
        throw DbError(QStringLiteral("Pelkoran kaydı bulunamadı: %1").arg(apartId));
    const int current = read.toInt(QStringLiteral("SAYAC"));

    SqlQuery write(tx.database(),
                   QStringLiteral("UPDATE A_PELKORAN_TANIM SET %1 = :YENI WHERE T_ID = :APARTID").arg(column));
    write.bind(QStringLiteral("YENI"), current + step).bind(QStringLiteral("APARTID"), apartId).exec();
    return current;
}

} // namespace

int Counters::takeMovementIds(Transaction &tx, int apartId, int count)
{
    // The column holds the last id used: with 41 stored and count 3 it becomes 44, and 42 is
    // returned.
    return advance(tx, apartId, QStringLiteral("T_HAREKETID"), count) + 1;
}

int Counters::advancePostingGroup(Transaction &tx, int apartId, int step)
{
    return advance(tx, apartId, QStringLiteral("T_AIDAT_HARID"), step);
}
