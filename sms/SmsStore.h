#pragma once

#include "db/Money.h"
#include "sms/GatewayClient.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One accepted message as the log keeps it.
struct SmsLogRow {
    int module = 1;                  // this application
    std::optional<int> buildingId;   // none for sign-up codes: no building yet
    QString screen;                  // "BORC", "BORCSECILI", "TOPLANTI", "YeniKayıt", ...
    QString message;
    QString phone;                   // as sent
    QString reply;                   // the gateway's whole reply
    int createUser = 0;
    QString pc;
    QString ip;
};

// A debtor of the building: one account (a resident, or the absent owner with member id 0)
// with a positive balance.
struct DebtRecipient {
    QString block;
    QString door;
    QString name;      // the absent owner's account reads "(EvSahibi)<owner>"
    Money balance;
    QString memberPhone;
    QString ownerPhone;
    QString phone;     // where the message goes: the owner's phone for the absent owner's account
    int memberId = 0;
    int optedOut = 0;  // rows of SMS_ENGEL for `phone`
};

// A flat for the meeting call: its owner and current resident.
struct MeetingRecipient {
    QString block;
    QString door;
    QString owner;
    QString phone;     // the owner's phone
    QString tenant;
    int optedOut = 0;
};

// One line of the sent-message report; a building without messages in the days gives one
// line with only the building's name and the days.
struct SentMessage {
    QString buildingName;
    QString screen;
    QString message;
    QString phone;
    QString optOut;    // "<when> Tarihinde SMS Engelledi" for a number that refused messages
    QDate from;
    QDate to;
    QDateTime sentAt;  // null on the empty line
};

namespace SmsStore {

// Writes the row of one accepted message; the server stamps the time.
void log(const QSqlDatabase &db, const SmsLogRow &row);

// Sends row.message to row.phone and, when the gateway accepts it, logs the row with the
// whole reply. A refusal is returned and not logged; GatewayError and DbError pass through.
SendResult sendAndLog(GatewayClient &client, const QSqlDatabase &db, SmsLogRow row);

// Debtors with a balance above zero, by block and door number.
QList<DebtRecipient> debtRecipients(const QSqlDatabase &db, int apartId);
// Every flat of the building with its owner, by block and door number.
QList<MeetingRecipient> meetingRecipients(const QSqlDatabase &db, int apartId);
// Those of the numbers that asked not to receive messages, in one statement.
QSet<QString> optedOut(const QSqlDatabase &db, const QStringList &phones);

// This building's messages of this application sent between the two days (inclusive),
// newest first.
QList<SentMessage> sentMessages(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to);

} // namespace SmsStore
