#pragma once

#include "app/dashboard/ChartMonths.h"
#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The statements behind the dashboard: the building at a glance, the invoices falling due
// and the personal note.
namespace DashboardStore {

struct Figures {
    QString buildingName;
    int flats = 0;         // DAIRE
    int workplaces = 0;    // ISYERI
    int ownerOccupiers = 0; // EVSAHIBI
    int tenants = 0;       // KIRACI
    int vacant = 0;        // BOS
    Money cash;            // MEVCUT_TL
    Money owedByMembers;   // UYELERDEN_GELECEK
    Money unpaidInvoices;  // ODEME_BEK_FAT
};

// One statement for the whole strip.
Figures figures(const QSqlDatabase &db, int apartId);
// Its text (with :APARTID), for the benchmarks.
QString figuresStatement();

struct UpcomingPayment {
    QString kind;   // TUR
    QString detail; // DETAY
    Money amount;   // TUTAR
    QDate due;      // TAR
};

// Unpaid invoices due within `days` from today, overdue ones included, earliest first.
QList<UpcomingPayment> upcomingPayments(const QSqlDatabase &db, int apartId, int days);

// The kept months up to the month of `last`: those from `first`'s month on and the last one
// before it (its cash opens the chart), oldest first; one statement.
QList<chartmonths::Month> months(const QSqlDatabase &db, int apartId, const QDate &first, const QDate &last);
QString monthsStatement();

struct Debt {
    int blockId = 0;
    int flatId = 0;
    int memberId = 0; // 0: the owner's own account
    QString blockName;
    QString door;
    QString name;
    Money owed;
};
// The `count` accounts that owe the most, most first; one statement.
QList<Debt> largestDebts(const QSqlDatabase &db, int apartId, int count);
QString largestDebtsStatement();

void saveNote(const QSqlDatabase &db, int userId, const QString &note);

} // namespace DashboardStore
