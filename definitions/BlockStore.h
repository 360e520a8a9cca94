#pragma once

#include "definitions/UnitRules.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Every statement of the blocks-and-flats screen. Writes run in one transaction with the
// building row locked (BuildingIds), so the checks, the id and the insert or delete see
// the building as it stands; the unique keys of A_TANIM_BLOK and A_TANIM_DAIRE back the
// checks up against writers that do not lock, and their refusals come back as the same
// outcomes as the checks. Database failures throw DbError.
namespace BlockStore {

struct Block {
    int id = 0;     // IDD
    QString name;   // BLOK
};
// In id order.
QList<Block> blocks(const QSqlDatabase &db, int apartId);

struct UnitRow {
    QString block;  // BLOK
    int usage = 0;  // T_KULLANIMTURU
    QString floor;  // T_KAT as stored
    int id = 0;     // T_SIRA
    QString door;   // T_KAPINO
    QString rooms;  // T_ODA
    int m2 = 0;     // T_M2
    QString owner;  // T_M_ADI_SOYADI
    int landShare = 0; // T_ARSA_PAYI; 0: none
};
// Ordered by block name, door number (as text) and floor.
QList<UnitRow> units(const QSqlDatabase &db, int apartId);

enum class Outcome { Added, NameTaken, SerialTaken, DoorTaken, NoBlock };

struct Added {
    Outcome outcome = Outcome::Added;
    int id = 0; // the new row's id when added
};

// NameTaken when the building has a block of that name (letter case ignored).
Added addBlock(const QSqlDatabase &db, int apartId, const QString &name, int userId);

struct NewUnit {
    int blockId = 0;
    QString door;
    QString floor;
    QString rooms;
    int m2 = 0;
    int usage = 1;
    QString owner;
    QString ownerId;   // "0" when not given
    QString phone;
    QString phone2;
    QString serial;    // empty unless the building uses heat cost allocators
    bool serialMustBeUnique = false;
    int userId = 0;
};
// SerialTaken (checked first, only with serialMustBeUnique) when another unit of the
// building has the serial; DoorTaken when the block has the door; NoBlock when the block
// is gone.
Added addUnit(const QSqlDatabase &db, int apartId, const NewUnit &unit);

struct UnitDeletion {
    bool deleted = false;
    UnitRules::UnitInUse use; // why not, when not deleted
    bool gone = false;        // another user deleted it meanwhile
};
// Deletes the unit unless it has an occupant, ledger movements or former residents.
UnitDeletion deleteUnit(const QSqlDatabase &db, int apartId, int unitId);

struct BlockDeletion {
    bool deleted = false;
    int units = 0;     // units still in the block, when not deleted
    bool gone = false; // another user deleted it meanwhile
};
// Deletes the block unless units remain in it.
BlockDeletion deleteBlock(const QSqlDatabase &db, int apartId, int blockId);

// The building's land-share denominator and the flats' shares against it.
UnitRules::LandShares landShares(const QSqlDatabase &db, int apartId);

// Writes the flat's land share (0 clears it) and the building's denominator in one
// transaction; false when the flat is gone.
bool setLandShare(const QSqlDatabase &db, int apartId, int unitId, int share, int denominator);

} // namespace BlockStore
