#pragma once

#include "db/Money.h"
#include "sms/SmsStore.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One account the mail page lists: a resident (or the absent owner's account, member 0,
// which has no address), or a flat's owner for a meeting call.
struct MailRecipient {
    int blockId = 0;
    int flatId = 0;
    int memberId = 0;
    QString block;
    QString door;
    QString name;
    Money balance;
    QString address;     // empty: none kept
    bool optedOut = false;
};

// One message as the page queues it.
struct OutgoingMail {
    QString address;
    QString name;
    QString subject;
    QString body;
    QString attachmentName;   // empty with no attachment
    QByteArray attachment;
};

// What a building may send today.
struct MailRules {
    int quotaLeft = 0;        // messages
    int attachmentLimit = 0;  // bytes
};

namespace MailStore {

// Accounts with a balance above zero, by block and door number.
QList<MailRecipient> debtors(const QSqlDatabase &db, int apartId);
// Every current resident's account (and the absent owners'), by block and door number.
QList<MailRecipient> residents(const QSqlDatabase &db, int apartId);
// Every flat's owner; the address is the resident's when the owner lives in the flat.
QList<MailRecipient> owners(const QSqlDatabase &db, int apartId);

MailRules rules(const QSqlDatabase &db, int apartId);

// Puts a campaign into the mail outbox in one transaction (the server counts each message
// against the daily quota and refuses what is over it). Returns the campaign's id.
qint64 queueCampaign(const QSqlDatabase &db, int apartId, const QString &screen, const QList<OutgoingMail> &messages,
                     int leftOut, const QString &pc, const QString &ip);

} // namespace MailStore
