#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Every statement of the residents screen: the building's units with their current
// members, a unit's former members, and the three writes (registration, edit, move-out),
// each one transaction.
namespace ResidentStore {

// The day date pickers show until one is chosen, and an active member's leave date.
inline QDate placeholderDate() { return QDate(1999, 1, 1); }

// One row of the unit overview. A block without units gives one row with only the block;
// a vacant unit has memberId 0.
struct Unit {
    int blockId = 0;
    QString blockName;
    int unitId = 0;          // DAIREID; 0 for a block without units
    QString door;            // T_KAPINO
    QString floor;           // KAT
    QString usage;           // Kturu: "Daire", "İş Yeri"
    QString rooms;           // T_ODA
    QString m2;              // T_M2
    QString serial;          // T_CIHAZ_SERINO
    QString ownerName;       // M_ADI_SOYADI
    QString ownerTc;         // M_TC
    QString ownerPhone;      // M_TEL
    QString ownerPhone2;     // M_TELII

    int memberId = 0;        // UYEID
    QString memberName;      // UYE_ADI_SOYADI
    QString tc;              // U_TC
    QDate birth;             // U_DOGUMTAR
    QString plate;           // U_PLAKA
    QString phone;           // U_TEL
    QString phone2;          // U_TELII
    QDate movedIn;           // U_OTURDUGUTAR
    QString email;           // U_MAIL
    bool manager = false;    // T_YONETICI_MI
    bool doorman = false;    // T_KAPICI_MI
    bool ownerLivesHere = false; // T_MULKIYET_SAHIBI_OTURUYOR

    bool isUnit() const { return unitId != 0 && blockId != 0 && !door.isEmpty(); }
    bool occupied() const { return memberId != 0; }
};

struct Overview {
    int unitCount = 0; // DAIRESAY: every unit of the building
    QList<Unit> rows;  // by block name, then door number (as a number)
};

Overview overview(const QSqlDatabase &db, int apartId);

struct FormerMember {
    QString name;
    QDate movedIn;
    QDate left;
    QString phone;
    QString phone2;
};

// The members who lived in the unit and moved out, in the order they were registered.
QList<FormerMember> formerMembers(const QSqlDatabase &db, int apartId, int unitId, int blockId, const QString &door);

// What the member panel holds.
struct Member {
    QString name;
    QString tc;
    QDate birth;
    QString plate;
    QString phone;
    QString phone2;
    QDate movedIn;
    QString email;
    bool manager = false;
    bool doorman = false;
    bool ownerLivesHere = false;
};

// Which unit a write is about, as the overview showed it.
struct UnitKey {
    int apartId = 0;
    int blockId = 0;
    int unitId = 0;
    QString door;
};

enum class Outcome {
    Done,
    UnitTaken,  // registration: another member lives there by now
    UnitGone,   // registration: the unit is no longer there
    MemberGone, // edit or move-out: the member is no longer active in the unit
};

struct Registration {
    Outcome outcome = Outcome::Done;
    int memberId = 0; // the new member's id when done
};

// Registers the member in the unit and makes it the unit's occupant, in one transaction;
// the id is the building's highest member id + 1, taken under the building's lock, and the
// unit must be vacant at that moment.
Registration registerMember(const QSqlDatabase &db, const UnitKey &unit, const Member &member, int userId);

// Rewrites the active member's details.
Outcome updateMember(const QSqlDatabase &db, const UnitKey &unit, int memberId, const Member &member);

// The member becomes passive with the leave date and the unit vacant, in one transaction.
Outcome moveOut(const QSqlDatabase &db, const UnitKey &unit, int memberId, const QDate &leaveDate);

} // namespace ResidentStore
