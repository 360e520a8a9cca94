/*
 * Reads and writes a building's installations: the locations they can sit at, the list shown on
 * screen, adding one, finding one with its invoice count, and switching one active or passive.
 * Every statement is keyed by the building id bound as APARTID, and most also by the installation
 * number bound as TESISATNO. A location is stored as a code, 0 for the building as a whole or a
 * block id, while callers pass and see its text. kLocations pairs codes with texts, so add() turns
 * the chosen text back into its code by filtering that same list.
 */
#include "definitions/InstallationStore.h"

#include "db/BuildingIds.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/InstallationKind.h"

namespace {

const QString kApart = QStringLiteral("APARTID");
const QString kNumber = QStringLiteral("TESISATNO");
// Native error code compared in add() when the insert fails; any other code is rethrown unchanged.
constexpr int kDuplicateKey = 1062;

// The building as a whole, then its blocks; IDD is the stored location code.
const QString kLocations = QStringLiteral(
    "SELECT QKZ.IDD, QKZ.TANIMYERLERI FROM ("
    " SELECT 0 AS SIRA, 0 AS IDD, CAST('Pelkoran Tesisatı' AS CHAR(60)) COLLATE utf8mb4_turkish_ci AS TANIMYERLERI"
    " UNION ALL"
    " SELECT 1, B.T_BLOKID, CONCAT(B.T_BLOKADI, ' Blok') FROM A_TANIM_BLOK B WHERE B.T_APARTID = :APARTID"
    ") QKZ");

} // namespace

QList<InstallationStore::Location> InstallationStore::locations(const QSqlDatabase &db, int apartId)
{
    // SIRA puts the building-wide row first, then the blocks by their text; with blocks A and B
    // the list is code 0, then "A Blok", then "B Blok". A building without blocks still gets the
    // code-0 row.
    SqlQuery q(db, kLocations + QStringLiteral(" ORDER BY QKZ.SIRA, QKZ.TANIMYERLERI"));
    q.bind(kApart, apartId).exec();
    QList<Location> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

QList<InstallationStore::Row> InstallationStore::installations(const QSqlDatabase &db, int apartId)
{
    // The location text is built in SQL: code 0 gives the building-wide text, any other code the
    // block's name plus " Blok". When no block with that code is left, the subquery is NULL and
    // the row's location reads empty.
    SqlQuery q(db, QStringLiteral(
                       "SELECT CASE WHEN T.T_TESISAT_NEREDE = 0 THEN 'Pelkoran Tesisatı'"
                       "            ELSE (SELECT CONCAT(B.T_BLOKADI, ' Blok') FROM A_TANIM_BLOK B"
                       "                   WHERE B.T_APARTID = T.T_APARTID AND B.T_BLOKID = T.T_TESISAT_NEREDE) END AS NEREDE,"
                       "       T.T_TESISAT_TUR, T.T_TESISAT_NO AS TESISAT_NO, T.T_AKTIF"
                       "  FROM A_TESISAT T"
                       " WHERE T.T_APARTID = :APARTID"
                       " ORDER BY T.T_TESISAT_NEREDE, T.T_CREATE_TAR, T.T_TESISAT_NO"));
    q.bind(kApart, apartId).exec();
    QList<Row> rows;
    while (q.next()) {
        // The kind number is turned into its text by InstallationKind; active is true only for a
        // stored flag of exactly 1.
        rows.append({q.value(0).toString(), InstallationKind::text(q.value(1).toInt()), q.value(2).toString(),
                     q.value(3).toInt() == 1});
    }
    return rows;
}

InstallationStore::Outcome InstallationStore::add(const QSqlDatabase &db, int apartId, const QString &locationText,
                                                  int kind, const QString &number, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> InstallationStore::Outcome {
        // Taken first so the count, the location lookup and the insert all run under the
        // building's lock.
        BuildingIds::lock(tx, apartId);
        // Counts the number across every kind and location, so a number used anywhere in the
        // building refuses the add.
        const int taken = sqlScalar(db, QStringLiteral("SELECT COUNT(T.T_TESISAT_NO) AS SAY FROM A_TESISAT T"
                                                       " WHERE T.T_APARTID = :APARTID AND T.T_TESISAT_NO = :TESISATNO"),
                                    kApart, apartId, kNumber, number)
                              .toInt();
        if (taken > 0)
            return Outcome::NumberTaken;
        // Matches the caller's text against the same location list. A text that matches no row
        // leaves the value invalid, and the add stops with NoSuchLocation. Otherwise the first
        // column, IDD, is the code stored below.
        const QVariant location = sqlScalar(db, kLocations + QStringLiteral(" WHERE QKZ.TANIMYERLERI = :YER"), kApart, apartId,
                                            QStringLiteral("YER"), locationText);
        if (!location.isValid())
            return Outcome::NoSuchLocation;
        try {
            SqlQuery(db, QStringLiteral("INSERT INTO A_TESISAT (T_APARTID, T_TESISAT_NEREDE, T_TESISAT_TUR, T_TESISAT_NO, T_AKTIF,"
                                        " T_CREATE_USERID) VALUES (:APARTID, :TESISATNEREDE, :TESISATTUR, :TESISATNO, :AKTIF, :USERIDD)"))
                .bind(kApart, apartId)
                .bind(QStringLiteral("TESISATNEREDE"), location.toInt())
                .bind(QStringLiteral("TESISATTUR"), kind)
                .bind(kNumber, number)
                .bind(QStringLiteral("AKTIF"), 1)
                .bind(QStringLiteral("USERIDD"), userId)
                .exec();
        } catch (const DbError &e) {
            // A writer that does not take the building's lock got there first.
            if (e.nativeCode() == kDuplicateKey)
                return Outcome::NumberTaken;
            throw;
        }
        // Only this path commits; every earlier return leaves the transaction uncommitted.
        tx.commit();
        return Outcome::Added;
    });
}

std::optional<InstallationStore::Existing> InstallationStore::find(const QSqlDatabase &db, int apartId, const QString &number)
{
    SqlQuery q(db, QStringLiteral("SELECT T.T_CREATE_TAR,"
                                  "       (SELECT COUNT(A.T_ID) FROM A_FATURA A"
                                  "         WHERE A.T_APARTID = T.T_APARTID AND A.T_TESISATNO = T.T_TESISAT_NO) AS SAY"
                                  "  FROM A_TESISAT T WHERE T.T_APARTID = :APARTID AND T.T_TESISAT_NO = :TESISATNO"));
    q.bind(kApart, apartId).bind(kNumber, number).exec();
    if (!q.next())
        return std::nullopt;
    // SAY counts the invoices in A_FATURA of the same building that carry this installation
    // number.
    return Existing{q.toInt(QStringLiteral("SAY")), q.value(QStringLiteral("T_CREATE_TAR")).toDateTime()};
}

void InstallationStore::setActive(const QSqlDatabase &db, int apartId, const QString &number, bool active)
{
    // An unknown number changes no row, and that is not reported.
    SqlQuery q(db, QStringLiteral("UPDATE A_TESISAT SET T_AKTIF = :AKTIF WHERE T_APARTID = :APARTID AND T_TESISAT_NO = :TESISATNO"));
    q.bind(QStringLiteral("AKTIF"), active ? 1 : 0).bind(kApart, apartId).bind(kNumber, number).exec();
}
