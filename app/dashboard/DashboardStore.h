#pragma once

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

void saveNote(const QSqlDatabase &db, int userId, const QString &note);

} // namespace DashboardStore
