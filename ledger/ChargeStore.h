#pragma once

#include "db/Money.h"
#include "ledger/ChargeRules.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class Transaction;

// The statements of the charge screen: the building's flats with their residents, the
// charge basket (A_UYE_HAREKET_TEMP, one per building) and the posting itself.
namespace ChargeStore {

// One flat as the two lists show it.
struct Flat {
    QString usage;        // "Daire" / "İş Yeri"
    QString block;
    QString floor;        // "G.Kat", "B.Kat" or as stored
    QString door;
    QString residentName; // empty: no active resident
    QString rooms;
    QVariant m2;
    QString owner;
    int residentId = 0;   // 0: no active resident
    int flatId = 0;
    bool manager = false;
    bool doorman = false;
    bool ownerLivesHere = false;
    int landShare = 0;    // T_ARSA_PAYI; 0: none
};

// The building's flats not in the basket, by usage, block, floor and door. A non-empty
// search keeps the flats whose resident's name contains it (so vacant flats drop out).
QList<Flat> flatsOutsideBasket(const QSqlDatabase &db, int apartId, const QString &search = QString());
// Every flat of the building, in the same order.
QList<Flat> allFlats(const QSqlDatabase &db, int apartId);
// The flats in the basket, in the same order; a flat put in twice (two users at once) once.
QList<Flat> basket(const QSqlDatabase &db, int apartId);

// What a basket row records besides the flat.
struct BasketNote {
    QDate date;
    QString period;
    QString description;
};
// Puts the flats into the basket, in one transaction.
void addToBasket(const QSqlDatabase &db, int apartId, const QList<Flat> &flats, const BasketNote &note);
void removeFromBasket(const QSqlDatabase &db, int apartId, int flatId);
void emptyBasket(const QSqlDatabase &db, int apartId);

struct Charge {
    ChargeRules::Target target = ChargeRules::Target::Residents;
    Money amount;
    QString description;
    QDate date;
    QDate due;
    QString period;
    int category = 0;
    int userId = 0;
};

struct Posted {
    int firstMovementId = 0; // the rows carry firstMovementId .. firstMovementId + rows - 1
    int rows = 0;
    int group = 0;           // T_TUR_DETAY_SIRA of the rows
};

// Rows per INSERT statement: a posting goes in one or a few round trips, not one per flat.
inline constexpr int kRowsPerInsert = 1000;

// Posts one debt row per flat, in the flats' order, and empties the building's basket: the
// movement ids, the posting group, the rows and the emptied basket are one transaction
// under the building row's lock, so a failure leaves nothing and two postings at once never
// share an id or a group.
Posted post(const QSqlDatabase &db, int apartId, const QList<Flat> &flats, const Charge &charge,
            int rowsPerInsert = kRowsPerInsert);

// Inside the caller's transaction: posts one debt row per flat with the flat's own amount
// (`amounts` in the flats' order) as one posting group, always a group of its own even for
// one flat, and leaves the basket alone. The yearly budget's monthly advances go this way.
Posted postEach(Transaction &tx, int apartId, const QList<Flat> &flats, const QList<Money> &amounts, const Charge &charge,
                int rowsPerInsert = kRowsPerInsert);

} // namespace ChargeStore
