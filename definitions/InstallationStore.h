#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Every statement of the installations screen. An installation is known by its number within
// the building; the table's key (building, number) keeps numbers unique over all kinds and
// locations. Database failures throw DbError.
namespace InstallationStore {

// "Pelkoran Tesisatı" (location 0), then each block as its name + " Blok", by that text.
struct Location {
    int id = 0;   // IDD: 0 or the block id
    QString text; // TANIMYERLERI
};
QList<Location> locations(const QSqlDatabase &db, int apartId);

struct Row {
    QString location; // NEREDE
    QString kind;     // TESISAT_TUR
    QString number;   // TESISAT_NO
    bool active = true; // AKTIF_MI is "Aktif"
};
// Ordered by location code.
QList<Row> installations(const QSqlDatabase &db, int apartId);

enum class Outcome { Added, NumberTaken, NoSuchLocation };
// NumberTaken when the building has the number already (any kind, any location);
// NoSuchLocation when `locationText` is none of the building's location texts. The checks
// and the insert run in one transaction under the building's lock.
Outcome add(const QSqlDatabase &db, int apartId, const QString &locationText, int kind, const QString &number,
            int userId);

// The installation with the number of invoices that refer to it; nullopt when it is gone.
struct Existing {
    int invoices = 0; // SAY
    QDateTime created; // T_CREATE_TAR
};
std::optional<Existing> find(const QSqlDatabase &db, int apartId, const QString &number);

// Makes the installation active or passive.
void setActive(const QSqlDatabase &db, int apartId, const QString &number, bool active);

} // namespace InstallationStore
