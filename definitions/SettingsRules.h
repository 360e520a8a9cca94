#pragma once

#include "db/Money.h"

#include <QString>
#include <QStringList>
#include <optional>

// Rules of the building settings that need neither widgets nor the database.
namespace SettingsRules {

// The items of every "Hayır"/"Evet" box: the position is the stored flag.
QStringList yesNoItems();
// The box position of a stored flag; anything but 0 or 1 leaves the box empty (-1).
int yesNoIndex(int flag);

// 0 "Bireysel", 1 "Isı Pay Ölçer", 2 "Merkezi".
QStringList heatingTypeItems();
constexpr int CentralHeating = 2;

// The doorman's salary as the settings hold it: the column keeps "12500.00", the session
// after a save "12500,00"; both, and the empty text, read here. Unreadable text reads as 0.
Money salaryFromStored(const QString &text);
// The session's form: "12500,00".
QString salaryForSession(Money salary);
// What the salary field shows: "12.500,00"; an empty stored salary stays empty.
QString salaryShown(const QString &stored);

// A digits-only field read as a number; the empty text is 0.
int digitsValue(const QString &text);

// What the save checks look at, boxes as their positions (-1 empty).
struct SaveForm {
    int managerFuel = -1;
    int doormanPresent = -1;
    int doormanFuel = -1;
    QString province;
    QString district;
    int interest = -1;
    QString interestRate;
    QString lastPaymentDay;
    int electricityPermit = -1;
    int waterPermit = -1;
};

enum class Field { None, Province, District, InterestRate, LastPaymentDay, ElectricityPermit, WaterPermit };

struct Refusal {
    QString caption;
    QString text;
    Field focus = Field::None;
};

// The first save check that fails, in the order the manager meets them; nullopt when all pass.
std::optional<Refusal> firstRefusal(const SaveForm &form);

} // namespace SettingsRules
