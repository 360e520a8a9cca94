#pragma once

#include "db/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One message of a campaign as the page makes it.
struct OutgoingSms {
    OutgoingSms() = default;
    OutgoingSms(QString phone, QString text, QString name = QString())
        : phone(std::move(phone)), text(std::move(text)), name(std::move(name))
    {
    }
    QString phone;   // as stored, mask literals and all
    QString text;
    QString name;    // whom it is for, as the list shows them
};

// What a building may send today and how (SMS_KOTA).
struct SmsRules {
    int quotaLeft = 0;     // parts
    int maxParts = 6;
    bool othersAllowed = false; // numbers that are not Turkish mobile ones
};

// A message of a campaign that did not go, or whose outcome is unknown.
struct ProblemMessage {
    QString name;
    QString phone;
    QString text;
    int state = 0;         // OutboxState
    QString reason;        // what the sender or the gateway said
};

// Where a queued campaign stands, from the outbox.
// A message of a campaign that did not surely go.
struct SmsFailure {
    int position = 0; // its place in the campaign
    QString name;
    QString phone;
    QString reason;
    bool unknown = false; // the gateway may have taken it
};

struct CampaignState {
    qint64 id = 0;
    QString screen;
    int total = 0;      // messages queued
    int optedOutLeftOut = 0; // refused numbers the page did not queue
    int waiting = 0;    // not yet gone (waiting, claimed or being posted)
    int sent = 0;
    int refused = 0;
    int cancelled = 0;
    int unknown = 0;
    int failed = 0;
    int optedOut = 0;   // left out by the sender (refused after queueing)
    bool stopped = false;
    // The failed messages and those of unknown outcome: their place in the campaign (from 0)
    // and what was said.
    QList<SmsFailure> failures;
    bool finished() const { return waiting == 0; }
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
    int optedOut = 0;  // rows of SMS_ENGEL for `phone` (digits compared)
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
    QString name;      // whom it was for, when the outbox knows it
    QString state;     // "Gönderildi", or why it did not go, or that its outcome is unknown
};


// An outbox's tables as the campaign functions read them: the texts' or the mail's. `address`
// is where a message goes, `text` what the problem list shows of it.
struct OutboxTables {
    QString campaigns;
    QString messages;
    QString address;
    QString text;
};

namespace SmsStore {

inline const OutboxTables Texts{QStringLiteral("SMS_KAMPANYA"), QStringLiteral("SMS_GIDEN"), QStringLiteral("T_TEL"),
                                QStringLiteral("T_MESAJ")};
inline const OutboxTables Mail{QStringLiteral("MAIL_KAMPANYA"), QStringLiteral("MAIL_GIDEN"), QStringLiteral("T_KIME"),
                               QStringLiteral("T_KONU")};

// Puts a campaign into the outbox in one transaction: the campaign's row (counted against
// the building's daily quota by the server, which refuses it when it is used up) and its
// messages, in multi-row inserts. Returns the campaign's id.
qint64 queueCampaign(const QSqlDatabase &db, int apartId, const QString &screen, const QList<OutgoingSms> &messages,
                     int optedOutLeftOut, const QString &pc, const QString &ip);
// A campaign's row for `count` messages, `leftOut` left out by the page, inside the caller's
// transaction (the messages follow in it); its id. A text campaign declares its `parts`,
// charged against the day's quota once.
qint64 openCampaign(const QSqlDatabase &db, int apartId, const QString &screen, int count, int leftOut,
                    const OutboxTables &t = Texts, std::optional<int> parts = std::nullopt);
CampaignState campaignState(const QSqlDatabase &db, int apartId, qint64 campaignId, const OutboxTables &t = Texts);
// The building's newest campaign that still has messages to go, 0 when none.
qint64 unfinishedCampaign(const QSqlDatabase &db, int apartId, const OutboxTables &t = Texts);
// Stops a campaign: nothing of it that has not gone yet goes any more.
void cancelCampaign(const QSqlDatabase &db, int apartId, qint64 campaignId, const OutboxTables &t = Texts);
// The word for an outbox state as the page and the report show it.
QString outboxStateText(int state);
// Parts the building may still queue today.
int quotaLeft(const QSqlDatabase &db, int apartId);
SmsRules rules(const QSqlDatabase &db, int apartId);
// The campaign's messages that did not go or whose outcome is unknown, in their order.
QList<ProblemMessage> problemMessages(const QSqlDatabase &db, int apartId, qint64 campaignId,
                                      const OutboxTables &t = Texts);
// Whether a message of the building has waited due for a minute with no sender taking it.
bool senderIdle(const QSqlDatabase &db, int apartId, const OutboxTables &t = Texts);

// Debtors with a balance above zero, by block and door number.
QList<DebtRecipient> debtRecipients(const QSqlDatabase &db, int apartId);
// Every flat of the building with its owner, by block and door number.
QList<MeetingRecipient> meetingRecipients(const QSqlDatabase &db, int apartId);

// This building's messages of this application sent between the two days (inclusive), and
// those of the days that did not go or whose outcome is unknown, newest first.
QList<SentMessage> sentMessages(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to);

} // namespace SmsStore
