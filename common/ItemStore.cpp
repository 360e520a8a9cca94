/*
 * Reads, adds and switches on or off a building's items in A_GENELKOD, keyed by building, kind
 * code and code. items and setActive each run one statement. add runs in a transaction that first
 * takes the building's lock through BuildingIds. Holding it, add refuses a name already used and
 * computes the next code, then inserts the row as active and commits.
 */
#include "common/ItemStore.h"

#include "db/BuildingIds.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

namespace {
// The native error number that add treats as the unique key rejecting the name.
constexpr int DuplicateKey = 1062;
}

QList<ItemStore::Item> ItemStore::items(const QSqlDatabase &db, int apartId, ItemKind kind)
{
    // Rows match the building, the kind's code and its screen text, so a row must agree on both
    // kind fields to be listed.
    SqlQuery q(db, QStringLiteral("SELECT T_KOD, T_KODADI, T_AKTIF FROM A_GENELKOD"
                                  " WHERE T_APARTID = :APARTID AND T_TUR = :TUR AND T_EKRAN = :EKRAN ORDER BY T_KOD"));
    q.bind(QStringLiteral("APARTID"), apartId)
        .bind(QStringLiteral("TUR"), ItemKinds::code(kind))
        .bind(QStringLiteral("EKRAN"), ItemKinds::screenText(kind))
        .exec();
    QList<Item> result;
    // Column positions are looked up once, before the loop reads each row.
    const int code = q.column(QStringLiteral("T_KOD"));
    const int name = q.column(QStringLiteral("T_KODADI"));
    const int active = q.column(QStringLiteral("T_AKTIF"));
    while (q.next())
        result.append({q.value(code).toInt(), q.value(name).toString(), q.value(active).toInt() != 0});
    return result;
}

std::optional<int> ItemStore::add(const QSqlDatabase &db, int apartId, ItemKind kind, const QString &name, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> std::optional<int> {
        // The building row is the lock every allocation of the building's numbers takes.
        BuildingIds::lock(tx, apartId);

        // The column's Turkish collation ignores case the Turkish way; the same rule backs the
        // table's unique key.
        const int same = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_GENELKOD WHERE T_APARTID = :APARTID AND T_KODADI = :KODADI"),
                                   QStringLiteral("APARTID"), apartId, QStringLiteral("KODADI"), name)
                             .toInt();
        // The count has no T_TUR filter, so a name used by an item of any kind in the building is
        // refused.
        if (same > 0)
            return std::nullopt;

        // Codes are per building and kind: with existing codes 1, 2 and 5 the new code is 6, gaps
        // are not reused, and NVL makes the first code 1. The lock taken above keeps another
        // client from reading the same maximum before this commit.
        const int code = sqlScalar(db, QStringLiteral("SELECT NVL(MAX(T_KOD), 0) + 1 FROM A_GENELKOD"
                                                      " WHERE T_APARTID = :APARTID AND T_TUR = :TUR"),
                                   QStringLiteral("APARTID"), apartId, QStringLiteral("TUR"), ItemKinds::code(kind))
                             .toInt();
        try {
            SqlQuery(db, QStringLiteral("INSERT INTO A_GENELKOD (T_APARTID, T_EKRAN, T_KOD, T_KODADI, T_ACIKLAMA, T_AKTIF, T_CREATEUSER, T_TUR)"
                                        " VALUES (:APARTID, :EKRAN, :KOD, :KODADI, :ACIKLAMA, :AKTIF, :USER, :TUR)"))
                .bind(QStringLiteral("APARTID"), apartId)
                .bind(QStringLiteral("EKRAN"), ItemKinds::screenText(kind))
                .bind(QStringLiteral("KOD"), code)
                .bind(QStringLiteral("KODADI"), name)
                .bind(QStringLiteral("ACIKLAMA"), ItemKinds::descriptionText(kind))
                .bind(QStringLiteral("AKTIF"), 1)
                .bind(QStringLiteral("USER"), userId)
                .bind(QStringLiteral("TUR"), ItemKinds::code(kind))
                .exec();
        } catch (const DbError &e) {
            // A name the count missed (trailing blanks) still meets the unique key.
            if (e.nativeCode() == DuplicateKey)
                return std::nullopt;
            // Any other database error goes on to the caller.
            throw;
        }
        // Commit is reached only after the insert; the two nullopt returns leave without it.
        tx.commit();
        return code;
    });
}

// No lock and no row count check: a code that matches no row changes nothing and raises no error.
void ItemStore::setActive(const QSqlDatabase &db, int apartId, ItemKind kind, int code, bool active)
{
    SqlQuery(db, QStringLiteral("UPDATE A_GENELKOD SET T_AKTIF = :AKTIF"
                                " WHERE T_APARTID = :APARTID AND T_TUR = :TUR AND T_KOD = :KOD"))
        .bind(QStringLiteral("AKTIF"), active ? 1 : 0)
        .bind(QStringLiteral("APARTID"), apartId)
        .bind(QStringLiteral("TUR"), ItemKinds::code(kind))
        .bind(QStringLiteral("KOD"), code)
        .exec();
}
