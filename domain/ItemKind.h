#pragma once

#include <QString>

// The three kinds of a building's items (A_GENELKOD.T_TUR) and the texts that go with each.
enum class ItemKind { Income = 0, Expense = 1, Category = 2 };

namespace ItemKinds {

inline int code(ItemKind kind) { return int(kind); }

// T_EKRAN: "Gelir", "Gider", "Kategori".
inline QString screenText(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Income: return QStringLiteral("Gelir");
    case ItemKind::Expense: return QStringLiteral("Gider");
    case ItemKind::Category: return QStringLiteral("Kategori");
    }
    return QString();
}

// T_ACIKLAMA: "Gelir Kalemleri", "Gider Kalemleri", "Kategori".
inline QString descriptionText(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Income: return QStringLiteral("Gelir Kalemleri");
    case ItemKind::Expense: return QStringLiteral("Gider Kalemleri");
    case ItemKind::Category: return QStringLiteral("Kategori");
    }
    return QString();
}

// The name field's hint once the kind is chosen.
inline QString nameHint(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Income: return QStringLiteral("Yeni Gelirin Adını Giriniz.");
    case ItemKind::Expense: return QStringLiteral("Yeni Giderin Adını Giriniz.");
    case ItemKind::Category: return QStringLiteral("Yeni Kategorinin Adını Giriniz.");
    }
    return QString();
}

} // namespace ItemKinds
