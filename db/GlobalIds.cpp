#include "db/GlobalIds.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

namespace {

struct TableInfo {
    const char *table;
    const char *idColumn;
};

TableInfo info(GlobalIds::Table t)
{
    switch (t) {
    case GlobalIds::Table::Buildings: return {"A_PELKORAN_TANIM", "T_ID"};
    case GlobalIds::Table::Users: return {"A_KULLANICILAR", "T_USERID"};
    case GlobalIds::Table::LoginLog: return {"A_KULLANICI_GIRIS", "T_SIRA"};
    case GlobalIds::Table::Invoices: return {"A_FATURA", "T_ID"};
    }
    throw DbError(QStringLiteral("Bilinmeyen tablo"));
}

} // namespace

int GlobalIds::next(Transaction &tx, Table table, int firstId)
{
    if (!tx.isActive())
        throw DbError(QStringLiteral("Numara yalnızca açık bir işlem içinde alınabilir."));
    const TableInfo t = info(table);
    // A write rather than a locking read, so that on a cluster two nodes allocating at once
    // conflict at commit (see BuildingIds::lock).
    SqlQuery lock(tx.database(), QStringLiteral("UPDATE A_KILIT SET T_KILIT_SAYAC = T_KILIT_SAYAC + 1 WHERE T_AD = :AD"));
    lock.bind(QStringLiteral("AD"), QString::fromLatin1(t.table)).exec();
    if (lock.rowsAffected() != 1)
        throw DbError(QStringLiteral("Kilit satırı bulunamadı: %1").arg(QLatin1String(t.table)));
    if (table == Table::Invoices)
        return sqlScalar(tx.database(), QStringLiteral("SELECT T_SON_ID FROM A_KILIT WHERE T_AD = 'A_FATURA'")).toInt();
    // Table and column names are fixed above, never input.
    const QVariant highest = sqlScalar(tx.database(), QStringLiteral("SELECT MAX(%1) FROM %2 FOR UPDATE")
                                                          .arg(QLatin1String(t.idColumn), QLatin1String(t.table)));
    return highest.isNull() ? firstId : highest.toInt() + 1;
}
