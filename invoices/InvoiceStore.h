#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class Transaction;

// Every statement of the invoice screen. Database failures throw DbError.
namespace InvoiceStore {

// An active installation of one kind.
struct Installation {
    int location = 0;   // T_TESISAT_NEREDE: 0 the whole building, else the block id
    int kind = 0;       // T_TESISAT_TUR
    QString locationText; // NERENIN_TESISATI: "Pelkoran Genel" or the block name + " Blok"
    QString kindText;   // TESISAT_TUR
    QString number;     // TESISAT_NO
};
// Ordered by location code.
QList<Installation> activeInstallations(const QSqlDatabase &db, int apartId, int kind);

// An invoice of the recent list.
struct Recent {
    QString serial;     // T_FATURA_NO
    QDate date;         // T_FATURA_TAR
    Money amount;       // T_FATURA_TUTAR
    bool paid = false;  // ODENDI_MI
    std::optional<Money> paidAmount; // T_TUTAR of the expense that paid it
    int id = 0;         // FATID
    bool shared = false; // BOLUSTUR: member debts were posted for it
    int lastIndex = 0;  // SONENDEKS: the last index of the installation's invoice with the highest id
};
// The installation's invoices dated from 180 days before the server's today on, newest first.
QList<Recent> recentInvoices(const QSqlDatabase &db, int apartId, const QString &installation);

// What the deletion needs to know of one invoice.
struct ForDeletion {
    bool paid = false;
    bool shared = false;
    QDate date;
    Money amount;
};
std::optional<ForDeletion> forDeletion(const QSqlDatabase &db, int apartId, const QString &installation,
                                       const QString &serial, int id);

struct NewInvoice {
    int apartId = 0;
    QString installation;
    int kind = 0;
    QString serial;
    QDate date;
    QDate due;
    Money amount;
    int firstIndex = 0;
    int lastIndex = 0;
    int consumption = 0;
    bool managerPaysGas = false;
    bool doormanPaysGas = false;
    int userId = 0;
};
// Inserts the invoice, unpaid, with an id unique over all buildings taken under the id lock,
// and returns that id. `alsoWrite` runs inside the same transaction with the new id (the
// members' shares), so the invoice and its shares are written together or not at all.
int save(const QSqlDatabase &db, const NewInvoice &invoice,
         const std::function<void(Transaction &, int invoiceId)> &alsoWrite = {});

} // namespace InvoiceStore
