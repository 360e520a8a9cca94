#pragma once

#include "domain/ItemKind.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statements of the item screen: a building's income items, expense items and debt
// categories (A_GENELKOD).
namespace ItemStore {

struct Item {
    int code = 0;     // T_KOD, per building and kind
    QString name;     // T_KODADI
    bool active = true;
};

// The building's items of one kind, by code.
QList<Item> items(const QSqlDatabase &db, int apartId, ItemKind kind);

// Adds an item under the next code of its kind (1 for the first) and returns that code.
// nullopt when the building already has an item of any kind with the same name; names
// compare as Turkish readers compare them, ignoring letter case ("SU" = "su", "İ" = "i",
// "I" = "ı"). Two clients adding at once never get the same code or a duplicate name.
std::optional<int> add(const QSqlDatabase &db, int apartId, ItemKind kind, const QString &name, int userId);

// Switches one item on or off.
void setActive(const QSqlDatabase &db, int apartId, ItemKind kind, int code, bool active);

} // namespace ItemStore
