#pragma once

#include "db/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The building's deleted money movements as the server copied them when they were deleted:
// what was removed, and who removed it, when, from which computer and why.
namespace DeletedMovementsStore {

struct Deletion {
    QDateTime deletedAt;  // T_LOG_TAR, the server's clock
    QString deletedBy;    // the user's name, or what the server knows of them
    QString computer;     // T_LOG_PC
    QString reason;       // T_LOG_ACIKLAMA
    int movementId = 0;   // T_HAREKETID
    QString source;       // "Pelkoran" or "Üye"
    QString kindText;     // Gelir, Gider, Borç Girme, Ödeme
    QString itemName;
    QString name;         // the member's name (members' movements)
    Money amount;
    QString description;
    QDate date;           // the movement's own date
};

// Deleted within the range (both days inclusive), the latest deletion first.
QList<Deletion> deletions(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to);

} // namespace DeletedMovementsStore
