#pragma once

#include <QSqlDatabase>
#include <QString>

// Who deletes and why; every log row carries the last three.
struct DeletionStamp {
    int apartId = 0;    // building the rows are deleted from (the building record's id)
    int logApartId = 0; // building the log copy reads from (the signed-in user's building id)
    int userId = 0;
    QString pcName;
    QString reason;
};

// The statements of the deletion screen. Each action copies the rows into their log table,
// deletes them (and, for an invoice payment, marks the invoice unpaid again) in one
// transaction: a failing statement throws DbError and leaves every table as it was.
class DeletionStore {
public:
    explicit DeletionStore(QSqlDatabase db) : m_db(std::move(db)) {}

    struct Result {
        int logged = 0;
        int deleted = 0;
        int invoicesReset = 0;
    };

    // One member movement, chosen by id, kind and detail (the log copy takes the same row).
    Result memberMovement(const DeletionStamp &stamp, int movementId, int kind, int detail);
    // The member movements of one group with the given kind and description.
    Result memberGroup(const DeletionStamp &stamp, int groupId, int kind, const QString &description);
    // One building movement; an invoice payment (kind 2) also makes the invoice `detail`
    // unpaid, but only while that invoice still names this movement as its payment.
    Result buildingMovement(const DeletionStamp &stamp, int movementId, int kind, int detail);
    Result invoice(const DeletionStamp &stamp, int invoiceId);
    Result installation(const DeletionStamp &stamp, const QString &number);

    static constexpr int InvoicePaymentKind = 2;

private:
    QSqlDatabase m_db;
};
