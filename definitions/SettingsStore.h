#pragma once

#include "db/Money.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The statements of the building settings screen.
namespace SettingsStore {

// Province names, alphabetically.
QStringList provinces(const QSqlDatabase &db);
// The district names of one province (by its name), alphabetically.
QStringList districts(const QSqlDatabase &db, const QString &province);
// The names of the banks offered, alphabetically.
QStringList banks(const QSqlDatabase &db);

struct PlaceCodes {
    int province = 0; // A_IL.T_PLAKA
    int district = 0; // A_ILCE.T_ILCEID
};
// The codes of a province and of a district within it; nullopt when either is unknown.
std::optional<PlaceCodes> placeCodes(const QSqlDatabase &db, const QString &province, const QString &district);

// Everything the screen writes to the building row.
struct BuildingSettings {
    PlaceCodes place;
    QString bank;
    QString iban;
    int managerPaysFuel = 0;
    int doormanPaysFuel = 0;
    int doormanPresent = 0;
    int doormanCount = 0;
    Money doormanSalary;
    int interest = 0;
    int interestRate = 0;
    int lastPaymentDay = 0;
    QString incomeColour;
    QString expenseColour;
    int electricityPermit = 0;
    int waterPermit = 0;
};
void save(const QSqlDatabase &db, int apartId, const BuildingSettings &settings);

} // namespace SettingsStore
