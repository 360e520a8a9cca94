/*
 * Runs the SQL for the blocks and flats of one building. Two readers turn result rows into Block
 * and UnitRow lists, four writers add or delete inside Transaction::run, and a pair of calls reads
 * and writes the land share. Each add and delete first locks the building through
 * BuildingIds::lock, then runs its checks, then takes the next id from BuildingIds and writes. A
 * check that fails returns early without calling commit. An insert failure that carries the
 * duplicate-key code and a known unique-key name is turned into the same Outcome a check would
 * give, and any other DbError is rethrown.
 */
#include "definitions/BlockStore.h"

#include "db/NaturalOrder.h"
#include "db/BuildingIds.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

namespace {

const QString kApart = QStringLiteral("APARTID");
constexpr int kDuplicateKey = 1062;

// True only when the native code equals kDuplicateKey and the error text names the given unique
// key, so a duplicate on one key is never reported as another; addUnit relies on this to tell
// UQ_DAIRE_CIHAZ from UQ_DAIRE_KAPINO.
bool duplicateOf(const DbError &e, const char *key)
{
    return e.nativeCode() == kDuplicateKey && e.text().contains(QLatin1String(key));
}

} // namespace

// Column 0 is read as the id and column 1 as the name; a building with no blocks gives an empty
// list.
QList<BlockStore::Block> BlockStore::blocks(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT B.T_BLOKID AS IDD, B.T_BLOKADI AS BLOK FROM A_TANIM_BLOK B"
                                  " WHERE B.T_APARTID = :APARTID ORDER BY B.T_BLOKID"));
    q.bind(kApart, apartId).exec();
    QList<Block> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

// The inner join keeps only flats whose block row exists, so a flat whose T_BLOKID matches no
// block is left out. The ORDER BY tail after the block name is built by NaturalOrder for the door
// and floor columns. NVL turns a missing land share into 0, which UnitRow reads as no share.
QList<BlockStore::UnitRow> BlockStore::units(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral(
                       "SELECT B.T_BLOKADI, D.T_KULLANIMTURU, D.T_KAT, D.T_SIRA, D.T_KAPINO, D.T_ODA, D.T_M2,"
                       "       D.T_M_ADI_SOYADI, NVL(D.T_ARSA_PAYI, 0)"
                       "  FROM A_TANIM_DAIRE D"
                       "  JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID"
                       " WHERE D.T_APARTID = :APARTID"
                       " ORDER BY B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("D.T_KAPINO")) + QStringLiteral(", ")
                   + NaturalOrder::floor(QStringLiteral("D.T_KAT")));
    q.bind(kApart, apartId).exec();
    QList<UnitRow> rows;
    while (q.next()) {
        // Columns are read by position, so the SELECT list and this initializer must stay in the
        // same order: block, usage, floor, id, door, rooms, m2, owner, share.
        rows.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toInt(), q.value(7).toString(),
                     q.value(8).toInt()});
    }
    return rows;
}

// Because the lock is taken first, the name count, the id from BuildingIds::next and the insert
// all run with the building row held, so two users adding to the same building take turns.
BlockStore::Added BlockStore::addBlock(const QSqlDatabase &db, int apartId, const QString &name, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> BlockStore::Added {
        BuildingIds::lock(tx, apartId);
        const int taken = sqlScalar(db, QStringLiteral("SELECT COUNT(B.T_BLOKADI) FROM A_TANIM_BLOK B"
                                                       " WHERE B.T_APARTID = :APARTID AND B.T_BLOKADI = :BLOKADI"),
                                    kApart, apartId, QStringLiteral("BLOKADI"), name)
                              .toInt();
        // Returns before an id is taken and without committing.
        if (taken > 0)
            return {Outcome::NameTaken};
        const int id = BuildingIds::next(tx, apartId, BuildingIds::Table::Blocks);
        try {
            SqlQuery(db, QStringLiteral("INSERT INTO A_TANIM_BLOK (T_APARTID, T_BLOKID, T_BLOKADI, T_CREATEUSER)"
                                        " VALUES (:APARTID, :BLOKID, :BLOKADI, :USER)"))
                .bind(kApart, apartId)
                .bind(QStringLiteral("BLOKID"), id)
                .bind(QStringLiteral("BLOKADI"), name)
                .bind(QStringLiteral("USER"), userId)
                .exec();
        } catch (const DbError &e) {
            // The unique key catches a writer that did not take the lock, and it gives the same
            // NameTaken the count above would.
            if (duplicateOf(e, "UQ_BLOK_ADI"))
                return {Outcome::NameTaken};
            throw;
        }
        tx.commit();
        // The id returned is the one used in the insert.
        return {Outcome::Added, id};
    });
}

// Checks run in a fixed order and the first hit wins: NoBlock, then SerialTaken (only with
// serialMustBeUnique), then DoorTaken. For example, a unit whose block is gone and whose door is
// also taken reports NoBlock.
BlockStore::Added BlockStore::addUnit(const QSqlDatabase &db, int apartId, const NewUnit &unit)
{
    return Transaction::run(db, [&](Transaction &tx) -> BlockStore::Added {
        BuildingIds::lock(tx, apartId);
        const bool blockThere = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_TANIM_BLOK B"
                                                             " WHERE B.T_APARTID = :APARTID AND B.T_BLOKID = :BLOKID"),
                                          kApart, apartId, QStringLiteral("BLOKID"), unit.blockId)
                                    .toInt()
                                > 0;
        if (!blockThere)
            return {Outcome::NoBlock};
        if (unit.serialMustBeUnique
            // The key column is the serial where there is one, so the unique index answers.
            && sqlScalar(db, QStringLiteral("SELECT COUNT(D.T_CIHAZ_SERINO) FROM A_TANIM_DAIRE D"
                                            " WHERE D.T_APARTID = :APARTID AND D.T_CIHAZ_SERINO_ANAHTAR = :SERINO"),
                         kApart, apartId, QStringLiteral("SERINO"), unit.serial)
                       .toInt()
                   > 0)
            return {Outcome::SerialTaken};
        // Door numbers must be unique per block only: the same door in another block of the
        // building passes this check.
        if (sqlScalar(db, QStringLiteral("SELECT COUNT(D.T_KAPINO) FROM A_TANIM_DAIRE D"
                                         " WHERE D.T_APARTID = :APARTID AND D.T_BLOKID = :BLOKID AND D.T_KAPINO = :KAPINO"),
                      kApart, apartId, QStringLiteral("BLOKID"), unit.blockId, QStringLiteral("KAPINO"), unit.door)
                .toInt()
            > 0)
            return {Outcome::DoorTaken};

        // The new id is stored as T_SIRA, the key that deleteUnit and setLandShare use to find a
        // flat.
        const int id = BuildingIds::next(tx, apartId, BuildingIds::Table::Units);
        try {
            SqlQuery(db, QStringLiteral(
                             "INSERT INTO A_TANIM_DAIRE (T_APARTID, T_SIRA, T_BLOKID, T_KAPINO, T_KAT, T_ODA, T_M2,"
                             "  T_KULLANIMTURU, T_M_ADI_SOYADI, T_M_TC, T_M_TELEFON, T_M_TELEFON_II, T_CIHAZ_SERINO,"
                             "  T_CREATEUSER)"
                             " VALUES (:APARTID, :SIRA, :BLOKID, :KAPINO, :KAT, :ODA, :M2, :KULLANIMTURU, :MADI, :MTC,"
                             "  :TEL, :TELII, :CIHAZSERINO, :USER)"))
                .bind(kApart, apartId)
                .bind(QStringLiteral("SIRA"), id)
                .bind(QStringLiteral("BLOKID"), unit.blockId)
                .bind(QStringLiteral("KAPINO"), unit.door)
                .bind(QStringLiteral("KAT"), unit.floor)
                .bind(QStringLiteral("ODA"), unit.rooms)
                .bind(QStringLiteral("M2"), unit.m2)
                .bind(QStringLiteral("KULLANIMTURU"), unit.usage)
                .bind(QStringLiteral("MADI"), unit.owner)
                .bind(QStringLiteral("MTC"), unit.ownerId)
                .bind(QStringLiteral("TEL"), unit.phone)
                .bind(QStringLiteral("TELII"), unit.phone2)
                // No device is empty text, not NULL.
                .bind(QStringLiteral("CIHAZSERINO"), unit.serial.isNull() ? QStringLiteral("") : unit.serial)
                .bind(QStringLiteral("USER"), unit.userId)
                .exec();
        } catch (const DbError &e) {
            // Each unique key maps to its own outcome, matching the checks above; any other
            // duplicate or error is rethrown.
            if (duplicateOf(e, "UQ_DAIRE_CIHAZ"))
                return {Outcome::SerialTaken};
            if (duplicateOf(e, "UQ_DAIRE_KAPINO"))
                return {Outcome::DoorTaken};
            throw;
        }
        tx.commit();
        return {Outcome::Added, id};
    });
}

BlockStore::UnitDeletion BlockStore::deleteUnit(const QSqlDatabase &db, int apartId, int unitId)
{
    return Transaction::run(db, [&](Transaction &tx) -> BlockStore::UnitDeletion {
        BuildingIds::lock(tx, apartId);
        // One SELECT reads every fact that can block the deletion: the block name and door for the
        // message, the occupant's name through T_OTURAN_UYEID, the number of A_UYE_HAREKET rows
        // for the flat, and whether an inactive A_UYE row (T_AKTIF = 0) still points at this flat
        // and block. The LEFT JOIN still finds the flat when its block row is gone, and then the
        // name is empty.
        SqlQuery guard(db, QStringLiteral(
                               "SELECT B.T_BLOKADI, D.T_KAPINO,"
                               "       (SELECT U.T_ADISOYADI FROM A_UYE U"
                               "         WHERE U.T_APARTID = D.T_APARTID AND U.T_SIRA = D.T_OTURAN_UYEID) AS OTURAN,"
                               "       (SELECT COUNT(*) FROM A_UYE_HAREKET H"
                               "         WHERE H.T_APARTID = D.T_APARTID AND H.T_DAIREID = D.T_SIRA) AS HAREKET,"
                               "       EXISTS (SELECT 1 FROM A_UYE UU"
                               "                WHERE UU.T_APARTID = D.T_APARTID AND UU.T_DAIREID = D.T_SIRA"
                               "                  AND UU.T_BLOKID = D.T_BLOKID AND UU.T_AKTIF = 0) AS ONCEKI"
                               "  FROM A_TANIM_DAIRE D"
                               "  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID"
                               " WHERE D.T_APARTID = :APARTID AND D.T_SIRA = :SIRA"));
        guard.bind(kApart, apartId).bind(QStringLiteral("SIRA"), unitId).exec();
        // No row means the flat no longer exists; gone is set and deleted stays false.
        if (!guard.next()) {
            UnitDeletion gone;
            gone.gone = true;
            return gone;
        }
        UnitDeletion result;
        // Positions 0 to 4 feed UnitInUse in the SELECT's order; the EXISTS result becomes a bool
        // by comparing it with 0.
        result.use = {guard.value(0).toString(), guard.value(1).toString(), guard.value(2).toString(),
                      guard.value(3).toInt(), guard.value(4).toInt() != 0};
        // blocked() decides from these facts; a blocked flat returns with deleted false and
        // nothing committed.
        if (result.use.blocked())
            return result;
        SqlQuery(db, QStringLiteral("DELETE FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID AND T_SIRA = :SIRA"))
            .bind(kApart, apartId)
            .bind(QStringLiteral("SIRA"), unitId)
            .exec();
        tx.commit();
        result.deleted = true;
        return result;
    });
}

// While any flat still names the block, the deletion is refused and the count is returned; for
// example, three flats left gives {false, 3}.
BlockStore::BlockDeletion BlockStore::deleteBlock(const QSqlDatabase &db, int apartId, int blockId)
{
    return Transaction::run(db, [&](Transaction &tx) -> BlockStore::BlockDeletion {
        BuildingIds::lock(tx, apartId);
        const int units = sqlScalar(db, QStringLiteral("SELECT COUNT(D.T_BLOKID) FROM A_TANIM_DAIRE D"
                                                       " WHERE D.T_APARTID = :APARTID AND D.T_BLOKID = :BLOKID"),
                                    kApart, apartId, QStringLiteral("BLOKID"), blockId)
                              .toInt();
        if (units > 0)
            return {false, units};
        SqlQuery gone(db, QStringLiteral("DELETE FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID AND T_BLOKID = :BLOKID"));
        gone.bind(kApart, apartId).bind(QStringLiteral("BLOKID"), blockId).exec();
        BlockDeletion result;
        // The DELETE's affected-row count tells a real deletion (1) from a block another user
        // already removed (0); only a real deletion commits.
        result.gone = gone.rowsAffected() == 0;
        result.deleted = !result.gone;
        if (result.deleted)
            tx.commit();
        return result;
    });
}

UnitRules::LandShares BlockStore::landShares(const QSqlDatabase &db, int apartId)
{
    // Reads one row for the building: the denominator (null read as 0), the sum of the flat shares
    // (nulls skipped, 0 when there are none), the flat count and the number of flats without a
    // share. For example, shares 30, 20 and one null against 100 give denominator 100, sum 50,
    // flats 3, without 1.
    SqlQuery q(db, QStringLiteral("SELECT NVL(P.T_ARSA_PAYDA, 0),"
                                  " (SELECT NVL(SUM(D.T_ARSA_PAYI), 0) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = P.T_ID),"
                                  " (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = P.T_ID),"
                                  " (SELECT COUNT(*) FROM A_TANIM_DAIRE D WHERE D.T_APARTID = P.T_ID AND D.T_ARSA_PAYI IS NULL)"
                                  " FROM A_PELKORAN_TANIM P WHERE P.T_ID = :APARTID"));
    q.bind(kApart, apartId).exec();
    UnitRules::LandShares s;
    // With no building row, the LandShares defaults are returned.
    if (q.next()) {
        s.denominator = q.value(0).toInt();
        s.sum = q.value(1).toLongLong();
        s.flats = q.value(2).toInt();
        s.without = q.value(3).toInt();
    }
    return s;
}

bool BlockStore::setLandShare(const QSqlDatabase &db, int apartId, int unitId, int share, int denominator)
{
    return Transaction::run(db, [&](Transaction &tx) -> bool {
        // NULLIF stores a share of 0 as NULL, so a cleared share counts under without in
        // landShares and reads back as 0 through units.
        SqlQuery flat(db, QStringLiteral("UPDATE A_TANIM_DAIRE SET T_ARSA_PAYI = NULLIF(:PAY, 0)"
                                         " WHERE T_APARTID = :APARTID AND T_SIRA = :SIRA"));
        flat.bind(QStringLiteral("PAY"), share).bind(kApart, apartId).bind(QStringLiteral("SIRA"), unitId).exec();
        // Zero affected rows alone is not taken to mean the flat is gone; the count confirms it.
        // So if the driver reports zero for a row whose value did not change, the call still goes
        // on to write the denominator.
        if (flat.rowsAffected() == 0
            && sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID AND T_SIRA = :SIRA"),
                         kApart, apartId, QStringLiteral("SIRA"), unitId)
                       .toInt() == 0)
            return false;
        // The denominator is written for the building on every successful call, in the same
        // transaction as the share; NULLIF again stores 0 as NULL.
        SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_ARSA_PAYDA = NULLIF(:PAYDA, 0) WHERE T_ID = :APARTID"))
            .bind(QStringLiteral("PAYDA"), denominator)
            .bind(kApart, apartId)
            .exec();
        tx.commit();
        return true;
    });
}
