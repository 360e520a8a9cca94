#pragma once

#include <QSqlDatabase>
#include <QString>

// Who deletes and why; every log row carries the last three.
struct DeletionStamp {
    int apartId = 0;    // building the rows are deleted from (the building record's id)
    int userId = 0;
    QString pcName;
    QString reason;
};

// The statements of the deletion screen. Each action locks the rows it is about to take and
// deletes them (and, for an invoice payment, marks the invoice unpaid again) in one
// transaction; the server copies every deleted row into its log in the same statement, with
// the reason and computer said here. It commits only when rows went; otherwise it rolls back
// and says why in Result::outcome. A failing statement throws DbError and leaves every table
// as it was.
class DeletionStore {
public:
    explicit DeletionStore(QSqlDatabase db) : m_db(std::move(db)) {}

    enum class Outcome {
        Deleted,
        Gone,           // nothing matched: deleted or changed by someone else meanwhile
        InvoicePaid,    // the invoice has been paid meanwhile
        InvoiceShared,  // the invoice has been shared out to the members meanwhile
        HasInvoices,    // invoices refer to the installation
    };

    struct Result {
        Outcome outcome = Outcome::Gone;
        int logged = 0;
        int deleted = 0;
        int invoicesReset = 0;
        int invoices = 0; // HasInvoices: how many
        bool done() const { return outcome == Outcome::Deleted; }
    };

    // One member movement, chosen by id, kind and detail.
    Result memberMovement(const DeletionStamp &stamp, int movementId, int kind, int detail);
    // The member movements of one group with the given kind and the description of the row
    // `currentMovementId`, the one the user had in front: NULL picks the rows without one.
    // Nothing goes when that row has left the group or its description is no longer
    // `shownDescription` (NULL shows as empty).
    Result memberGroup(const DeletionStamp &stamp, int groupId, int kind, int currentMovementId,
                       const QString &shownDescription);
    // One building movement; an invoice payment (kind 2) also makes the invoice `detail`
    // unpaid, but only while that invoice still names this movement as its payment.
    Result buildingMovement(const DeletionStamp &stamp, int movementId, int kind, int detail);
    // Only while unpaid and not shared out to the members.
    Result invoice(const DeletionStamp &stamp, int invoiceId);
    // Only while no invoice refers to it.
    Result installation(const DeletionStamp &stamp, const QString &number);

private:
    QSqlDatabase m_db;
};
