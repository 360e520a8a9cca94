#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>

// The building's money movements of a date range: its own income and expenses and the
// members' debts and payments, in one list.
namespace HistoryStore {

struct Movement {
    int direction = 3;   // GIRISCIKIS: 0 in, 1 and 2 out, 3 neither
    int movementId = 0;  // T_HAREKETID
    bool member = false; // a member's debt or payment, else the building's own income or expense
    int kind = 0;        // T_TUR
    QString itemName;    // T_KODADI
    int itemId = 0;      // TUR_ID
    QString name;        // ADI_SOYADI
    Money amount;        // T_TUTAR
    QString description; // T_ACIKLAMA
    QDate date;          // TARIH
    int group = 0;       // T_TUR_DETAY_SIRA (0 when none)

    // UY_AP: "Pelkoran" or "Üye"; TUR. Made when shown: a large history holds tens of
    // thousands of rows.
    QString source() const;
    QString kindText() const;
};

// The building's category, owner and resident names the history puts beside its rows.
struct NameLists;

// The names last read for a building, with the version the server keeps of them: every
// change to the building's residents, units and codes moves it in the same transaction. A
// screen that keeps one reads the names again only when the version has moved; for a large
// building they are thousands of rows.
struct NameCache {
    int apartId = 0;
    qint64 version = -1;
    std::shared_ptr<const NameLists> lists;
};

// TUR as the lists show it: a member's debt or payment, the building's income or expense.
QString kindText(bool member, int kind);

// Newest first; both dates inclusive. With a cache, the names come from it while their
// version stands.
QList<Movement> movements(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to,
                          NameCache *names = nullptr);

// A page of movements(): the newest `limit` movements of the range whose id is below
// `before` (0: from the newest), newest first; fewer only when the range has no more. Ids
// are shared by both halves, so the last row's id is where the next page starts.
QList<Movement> movementsPage(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to, int before,
                              int limit, NameCache *names = nullptr);

// The rows of one multi-member posting inside the range: same kind, detail and group.
QList<Movement> postingGroup(const QSqlDatabase &db, int apartId, int kind, int detail, int group, const QDate &from,
                             const QDate &to, NameCache *names = nullptr);

} // namespace HistoryStore
