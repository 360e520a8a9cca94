/*
 * Runs the residents screen's statements: the unit overview, a unit's former members, and three
 * writes that each run inside Transaction::run. The overview is one LEFT JOIN from the building
 * through its blocks and units to active members, turned row by row into Unit values. Writes name
 * a unit by building, block, unit id and door together, so a unit whose block or door changed
 * since the overview was read no longer matches. Registration and move-out take the building's
 * lock first, then lock rows with FOR UPDATE, and commit only after every step has succeeded.
 */
#include "definitions/ResidentStore.h"

#include "db/NaturalOrder.h"
#include "db/BuildingIds.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

namespace {

const QString kApart = QStringLiteral("APARTID");

// The LEFT JOINs give one row per active member, one row for a unit with none, one for a block
// without units, and one null-block row for a building without blocks. DAIRESAY is the same on
// every row. Doors sort through NaturalOrder::door after the block name.
const QString kOverviewSql = QStringLiteral(
    "SELECT B.T_BLOKID, B.T_BLOKADI, D.T_SIRA AS DAIREID, D.T_KAPINO, D.T_KAT AS KAT, D.T_KULLANIMTURU, D.T_ODA, D.T_M2,"
    " U.T_SIRA AS UYEID, U.T_ADISOYADI AS UYE_ADI_SOYADI, D.T_M_ADI_SOYADI AS M_ADI_SOYADI, D.T_M_TC AS M_TC,"
    " D.T_M_TELEFON AS M_TEL, D.T_M_TELEFON_II AS M_TELII, U.T_MULKIYET_SAHIBI_OTURUYOR, D.T_CIHAZ_SERINO,"
    " U.T_TC AS U_TC, U.T_DOGUMTARIHI AS U_DOGUMTAR, U.T_ARAC_PLAKA AS U_PLAKA, U.T_TEL AS U_TEL, U.T_TELII AS U_TELII,"
    " U.T_OTURDUGU_TARIH AS U_OTURDUGUTAR, U.T_EMAIL AS U_MAIL, U.T_YONETICI_MI, U.T_KAPICI_MI,"
    " (SELECT COUNT(*) FROM A_TANIM_DAIRE DDD WHERE DDD.T_APARTID = T.T_ID) AS DAIRESAY"
    " FROM A_PELKORAN_TANIM T"
    " LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = T.T_ID"
    " LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = T.T_ID AND D.T_BLOKID = B.T_BLOKID"
    " LEFT JOIN A_UYE U ON U.T_APARTID = T.T_ID AND U.T_DAIREID = D.T_SIRA AND U.T_AKTIF = 1"
    " WHERE T.T_ID = :APARTID"
    " ORDER BY B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("D.T_KAPINO"));

// Maps the stored usage code to its label. NULL, and any code other than 1 or 2, give an empty
// text.
QString usageText(const QVariant &code)
{
    if (code.isNull())
        return QString();
    switch (code.toInt()) {
    case 1: return QStringLiteral("Daire");
    case 2: return QStringLiteral("İş Yeri");
    default: return QString();
    }
}

// Serves writers of one building one after the other: registrations take the building's
// highest member id, and every write checks the unit and member as they stand until commit.
// The unit as the overview showed it: building, unit id, block and door.
SqlQuery &bindUnit(SqlQuery &q, const ResidentStore::UnitKey &unit)
{
    // Binds all four key parts, so a statement using them matches only while block and door are
    // still as the caller saw them.
    return q.bind(kApart, unit.apartId)
        .bind(QStringLiteral("DAIREID"), unit.unitId)
        .bind(QStringLiteral("BLOKID"), unit.blockId)
        .bind(QStringLiteral("KAPINO"), unit.door);
}

// One member of the unit.
SqlQuery &bindMemberOf(SqlQuery &q, const ResidentStore::UnitKey &unit, int memberId)
{
    // Binds building, block and unit id together with the member's T_SIRA; the door plays no part
    // here.
    return q.bind(kApart, unit.apartId)
        .bind(QStringLiteral("BLOKID"), unit.blockId)
        .bind(QStringLiteral("DAIREID"), unit.unitId)
        .bind(QStringLiteral("UYEID"), memberId);
}

SqlQuery &bindMember(SqlQuery &q, const ResidentStore::Member &m)
{
    // Each flag is stored as 1 or 0.
    return q.bind(QStringLiteral("ADISOYADI"), m.name)
        .bind(QStringLiteral("TC"), m.tc)
        .bind(QStringLiteral("DTARIHI"), m.birth)
        .bind(QStringLiteral("PLAKA"), m.plate)
        .bind(QStringLiteral("TEL"), m.phone)
        .bind(QStringLiteral("TELII"), m.phone2)
        .bind(QStringLiteral("OTURDUGUTARIH"), m.movedIn)
        .bind(QStringLiteral("EMAIL"), m.email)
        .bind(QStringLiteral("YONETICIMI"), m.manager ? 1 : 0)
        .bind(QStringLiteral("KAPICIMI"), m.doorman ? 1 : 0)
        .bind(QStringLiteral("MULKIYETSAHIBIOTURUYOR"), m.ownerLivesHere ? 1 : 0);
}

// The member, active in the unit, locked until the commit; false when there is none.
bool lockActiveMember(Transaction &tx, const ResidentStore::UnitKey &unit, int memberId)
{
    // FOR UPDATE holds the row until the transaction ends. The T_AKTIF = 1 filter makes a member
    // who has moved out count as gone.
    SqlQuery q(tx.database(), QStringLiteral(
        "SELECT T_SIRA FROM A_UYE WHERE T_APARTID = :APARTID AND T_BLOKID = :BLOKID AND T_DAIREID = :DAIREID"
        " AND T_SIRA = :UYEID AND T_AKTIF = 1 FOR UPDATE"));
    bindMemberOf(q, unit, memberId).exec();
    return q.next();
}

} // namespace

ResidentStore::Overview ResidentStore::overview(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, kOverviewSql);
    q.bind(kApart, apartId).exec();
    const int cBlockId = q.column(QStringLiteral("T_BLOKID")), cBlock = q.column(QStringLiteral("T_BLOKADI")),
              cUnit = q.column(QStringLiteral("DAIREID")), cDoor = q.column(QStringLiteral("T_KAPINO")),
              cFloor = q.column(QStringLiteral("KAT")), cUsage = q.column(QStringLiteral("T_KULLANIMTURU")),
              cRooms = q.column(QStringLiteral("T_ODA")), cM2 = q.column(QStringLiteral("T_M2")),
              cMember = q.column(QStringLiteral("UYEID")), cName = q.column(QStringLiteral("UYE_ADI_SOYADI")),
              cOwner = q.column(QStringLiteral("M_ADI_SOYADI")), cOwnerTc = q.column(QStringLiteral("M_TC")),
              cOwnerTel = q.column(QStringLiteral("M_TEL")), cOwnerTel2 = q.column(QStringLiteral("M_TELII")),
              cOwnerHere = q.column(QStringLiteral("T_MULKIYET_SAHIBI_OTURUYOR")),
              cSerial = q.column(QStringLiteral("T_CIHAZ_SERINO")), cTc = q.column(QStringLiteral("U_TC")),
              cBirth = q.column(QStringLiteral("U_DOGUMTAR")), cPlate = q.column(QStringLiteral("U_PLAKA")),
              cTel = q.column(QStringLiteral("U_TEL")), cTel2 = q.column(QStringLiteral("U_TELII")),
              cIn = q.column(QStringLiteral("U_OTURDUGUTAR")), cMail = q.column(QStringLiteral("U_MAIL")),
              cManager = q.column(QStringLiteral("T_YONETICI_MI")), cDoorman = q.column(QStringLiteral("T_KAPICI_MI")),
              cCount = q.column(QStringLiteral("DAIRESAY"));
    Overview result;
    while (q.next()) {
        // Set from every row because the value is the same on each; it stays 0 when the building
        // id matches nothing.
        result.unitCount = q.value(cCount).toInt();
        if (q.value(cBlockId).isNull())
            continue; // the building's own row when it has no blocks at all
        Unit u;
        u.blockId = q.value(cBlockId).toInt();
        u.blockName = q.value(cBlock).toString();
        if (q.value(cUnit).isNull()) {
            result.rows.append(std::move(u)); // a block without units: only its name
            continue;
        }
        u.unitId = q.value(cUnit).toInt();
        u.door = q.value(cDoor).toString();
        u.floor = q.value(cFloor).toString();
        u.usage = usageText(q.value(cUsage));
        u.rooms = q.value(cRooms).toString();
        u.m2 = q.value(cM2).toString();
        u.serial = q.value(cSerial).toString();
        u.ownerName = q.value(cOwner).toString();
        u.ownerTc = q.value(cOwnerTc).toString();
        u.ownerPhone = q.value(cOwnerTel).toString();
        u.ownerPhone2 = q.value(cOwnerTel2).toString();
        // A NULL member id, from a unit without an active member, reads as 0 and leaves the member
        // fields at their defaults.
        u.memberId = q.value(cMember).toInt();
        if (u.memberId != 0) {
            u.memberName = q.value(cName).toString();
            u.tc = q.value(cTc).toString();
            u.birth = q.value(cBirth).toDate();
            u.plate = q.value(cPlate).toString();
            u.phone = q.value(cTel).toString();
            u.phone2 = q.value(cTel2).toString();
            u.movedIn = q.value(cIn).toDate();
            u.email = q.value(cMail).toString();
            // Each flag is true only for a stored 1.
            u.manager = q.value(cManager).toInt() == 1;
            u.doorman = q.value(cDoorman).toInt() == 1;
            u.ownerLivesHere = q.value(cOwnerHere).toInt() == 1;
        }
        result.rows.append(std::move(u));
    }
    return result;
}

QList<ResidentStore::FormerMember> ResidentStore::formerMembers(const QSqlDatabase &db, int apartId, int unitId,
                                                                int blockId, const QString &door)
{
    // Only passive members (T_AKTIF = 0) are returned. They are joined through the unit row, so
    // all four key parts must still match.
    SqlQuery q(db, QStringLiteral(
        "SELECT U.T_ADISOYADI, U.T_OTURDUGU_TARIH, U.T_AYRILDIGI_TARIH, U.T_TEL, U.T_TELII"
        " FROM A_TANIM_DAIRE D"
        " JOIN A_UYE U ON U.T_APARTID = D.T_APARTID AND U.T_AKTIF = 0 AND U.T_DAIREID = D.T_SIRA AND U.T_BLOKID = D.T_BLOKID"
        " WHERE D.T_APARTID = :APARTID AND D.T_SIRA = :DAIREID AND D.T_BLOKID = :BLOKID AND D.T_KAPINO = :KAPINO"
        " ORDER BY U.T_SIRA"));
    q.bind(kApart, apartId)
        .bind(QStringLiteral("DAIREID"), unitId)
        .bind(QStringLiteral("BLOKID"), blockId)
        .bind(QStringLiteral("KAPINO"), door)
        .exec();
    QList<FormerMember> rows;
    while (q.next())
        rows.append({q.text(QStringLiteral("T_ADISOYADI")), q.date(QStringLiteral("T_OTURDUGU_TARIH")),
                     q.date(QStringLiteral("T_AYRILDIGI_TARIH")), q.text(QStringLiteral("T_TEL")),
                     q.text(QStringLiteral("T_TELII"))});
    return rows;
}

ResidentStore::Registration ResidentStore::registerMember(const QSqlDatabase &db, const UnitKey &unit,
                                                          const Member &member, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> ResidentStore::Registration {
        // The building's lock comes before the unit row lock and the new id; moveOut takes its
        // locks in the same order.
        BuildingIds::lock(tx, unit.apartId);

        // Locks the unit row; no row means the unit as the overview showed it no longer exists.
        // NVL turns a NULL occupant into 0, so NULL and 0 both read as vacant.
        SqlQuery flat(db, QStringLiteral(
            "SELECT NVL(T_OTURAN_UYEID, 0) AS OTURAN FROM A_TANIM_DAIRE"
            " WHERE T_APARTID = :APARTID AND T_SIRA = :DAIREID AND T_BLOKID = :BLOKID AND T_KAPINO = :KAPINO FOR UPDATE"));
        bindUnit(flat, unit).exec();
        if (!flat.next())
            return {Outcome::UnitGone, 0};
        // A second check: an active member counted by building and unit id alone also marks the
        // unit taken, even when the occupant column reads vacant.
        const QVariant living = sqlScalar(db, QStringLiteral(
            "SELECT COUNT(*) FROM A_UYE WHERE T_APARTID = :APARTID AND T_DAIREID = :DAIREID AND T_AKTIF = 1"),
            kApart, unit.apartId, QStringLiteral("DAIREID"), unit.unitId);
        if (flat.toInt(QStringLiteral("OTURAN")) != 0 || living.toInt() != 0)
            return {Outcome::UnitTaken, 0};

        // Drawn only after both checks have passed, so a refused registration never calls it.
        const int id = BuildingIds::next(tx, unit.apartId, BuildingIds::Table::Members);

        SqlQuery insert(db, QStringLiteral(
            "INSERT INTO A_UYE (T_APARTID, T_SIRA, T_BLOKID, T_AKTIF, T_ADISOYADI, T_TC, T_DOGUMTARIHI, T_ARAC_PLAKA, T_TEL,"
            " T_TELII, T_OTURDUGU_TARIH, T_EMAIL, T_YONETICI_MI, T_KAPICI_MI, T_MULKIYET_SAHIBI_OTURUYOR, T_AYRILDIGI_TARIH,"
            " T_DAIREID, T_CREATEUSER)"
            " VALUES (:APARTID, :SIRA, :BLOKID, 1, :ADISOYADI, :TC, :DTARIHI, :PLAKA, :TEL, :TELII, :OTURDUGUTARIH, :EMAIL,"
            " :YONETICIMI, :KAPICIMI, :MULKIYETSAHIBIOTURUYOR, :AYRILDIGITARIH, :DAIREID, :USER)"));
        // The leave date is placeholderDate(), 1 January 1999, which marks the member as still
        // active; the row records userId as its creator.
        insert.bind(kApart, unit.apartId)
            .bind(QStringLiteral("SIRA"), id)
            .bind(QStringLiteral("BLOKID"), unit.blockId)
            .bind(QStringLiteral("AYRILDIGITARIH"), placeholderDate())
            .bind(QStringLiteral("DAIREID"), unit.unitId)
            .bind(QStringLiteral("USER"), userId);
        bindMember(insert, member).exec();

        // The occupant is set only while it is still NULL or 0; with the row locked above, exactly
        // one changed row is expected.
        SqlQuery occupy(db, QStringLiteral(
            "UPDATE A_TANIM_DAIRE SET T_OTURAN_UYEID = :UYEID WHERE T_APARTID = :APARTID AND T_SIRA = :DAIREID"
            " AND T_BLOKID = :BLOKID AND T_KAPINO = :KAPINO AND (T_OTURAN_UYEID IS NULL OR T_OTURAN_UYEID = 0)"));
        occupy.bind(QStringLiteral("UYEID"), id);
        bindUnit(occupy, unit).exec();
        if (occupy.rowsAffected() != 1)
            return {Outcome::UnitTaken, 0}; // rolled back as the transaction goes
        tx.commit();
        return {Outcome::Done, id};
    });
}

ResidentStore::Outcome ResidentStore::updateMember(const QSqlDatabase &db, const UnitKey &unit, int memberId,
                                                   const Member &member)
{
    return Transaction::run(db, [&](Transaction &tx) -> ResidentStore::Outcome {
        // No building lock is taken here; only the member row is locked.
        if (!lockActiveMember(tx, unit, memberId))
            return Outcome::MemberGone;
        SqlQuery update(db, QStringLiteral(
            "UPDATE A_UYE SET T_ADISOYADI = :ADISOYADI, T_TC = :TC, T_DOGUMTARIHI = :DTARIHI, T_ARAC_PLAKA = :PLAKA,"
            " T_TEL = :TEL, T_TELII = :TELII, T_OTURDUGU_TARIH = :OTURDUGUTARIH, T_EMAIL = :EMAIL,"
            " T_YONETICI_MI = :YONETICIMI, T_KAPICI_MI = :KAPICIMI, T_MULKIYET_SAHIBI_OTURUYOR = :MULKIYETSAHIBIOTURUYOR"
            " WHERE T_APARTID = :APARTID AND T_BLOKID = :BLOKID AND T_DAIREID = :DAIREID AND T_SIRA = :UYEID AND T_AKTIF = 1"));
        bindMemberOf(update, unit, memberId);
        bindMember(update, member).exec();
        tx.commit();
        return Outcome::Done;
    });
}

ResidentStore::Outcome ResidentStore::moveOut(const QSqlDatabase &db, const UnitKey &unit, int memberId,
                                              const QDate &leaveDate)
{
    return Transaction::run(db, [&](Transaction &tx) -> ResidentStore::Outcome {
        // Same order as registerMember: the building lock first, then the row lock.
        BuildingIds::lock(tx, unit.apartId);
        if (!lockActiveMember(tx, unit, memberId))
            return Outcome::MemberGone;
        SqlQuery leave(db, QStringLiteral(
            "UPDATE A_UYE SET T_AKTIF = 0, T_AYRILDIGI_TARIH = :TARIH"
            " WHERE T_APARTID = :APARTID AND T_BLOKID = :BLOKID AND T_DAIREID = :DAIREID AND T_SIRA = :UYEID AND T_AKTIF = 1"));
        leave.bind(QStringLiteral("TARIH"), leaveDate);
        bindMemberOf(leave, unit, memberId).exec();
        // The count is checked even though the row is locked; a mismatch returns MemberGone
        // without a commit.
        if (leave.rowsAffected() != 1)
            return Outcome::MemberGone;
        // Vacant is 0, as the dashboard and the other screens read it.
        SqlQuery vacate(db, QStringLiteral(
            "UPDATE A_TANIM_DAIRE SET T_OTURAN_UYEID = 0"
            " WHERE T_APARTID = :APARTID AND T_SIRA = :DAIREID AND T_BLOKID = :BLOKID AND T_KAPINO = :KAPINO"));
        // Vacates the unit whatever occupant id it held, even one other than this member.
        bindUnit(vacate, unit).exec();
        tx.commit();
        return Outcome::Done;
    });
}
