#pragma once

#include "domain/OutboxState.h"
#include "sms/GatewayClient.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

// The heart of the sender service, for any outbox (texts, mail): takes due messages and hands
// them over, at most once each. Messages are claimed a batch at a time with a committed
// state change, and each is marked "being handed over" in a commit of its own before the
// hand-over; that commit also writes the previous message's outcome, so one commit per
// message and at most one message at a time is out without its outcome written. Copies
// coordinate through these per-message rows only. Whatever may have reached the other side
// without a readable answer is "unknown" and never handed over again; only a failure before
// the other side could have the message is tried again, after a pause that grows up to a
// bound (an outage pauses, it does not fail). Claims that outlive a bound heal on every
// round: never handed over, they go back; maybe handed over, they become unknown. An outcome
// the database did not take (a lost connection) is kept and written once it is back.
class OutboxRunner {
public:
    struct Options {
        QString name;               // this copy's name, unique among running copies
        int batch = 20;             // messages claimed at once
        int backoffMs = 2000;       // first pause after the other side was out of reach
        int maxPauseMs = 3600000;   // the pause grows up to this (the operator's bound)
        int claimTimeoutMs = 120000; // a claim older than this is healed by any copy
    };
    // One outbox: its table, the columns a hand-over needs, its step before each hand-over
    // (a procedure with pk_sms_gonder_basla's parameters), what a final outcome also sets
    // (may use :D, the state) and what an "unknown" one sets.
    struct Table {
        QString name;
        QString columns;
        QString beginProcedure;
        QString onFinal;
        QString onUnknown;
        QString unknownText;
    };
    // A claimed message: its row and the columns read with the claim.
    struct Message {
        qint64 row = 0;
        QHash<QString, QVariant> fields;
        QString text(const char *column) const { return fields.value(QLatin1String(column)).toString(); }
    };

    OutboxRunner(const QSqlDatabase &db, Table table, Options options);
    virtual ~OutboxRunner() = default;
    OutboxRunner(const OutboxRunner &) = delete;
    OutboxRunner &operator=(const OutboxRunner &) = delete;
    // The connection after a reconnection; outcomes kept meanwhile stay.
    void setDatabase(const QSqlDatabase &db);

    // Claims of any copy older than the bound: never handed over ones back to the queue,
    // maybe handed over ones to unknown; with `mine`, this copy's own claims at once too (it
    // restarted or lost its connection). Returns how many became unknown.
    int heal(bool mine = false);
    // Writes the outcomes not written yet in one transaction (throws while the database is
    // still away); true when none is left.
    bool flushOutcomes();
    int unwritten() const { return int(m_unwritten.size()); }
    // Claims due messages and handles them; returns how many were claimed (0: none due, or
    // the other side is paused).
    int runOnce();
    // Runs until no message is due now.
    int drain();

    // How long this copy leaves the other side alone after it was last out of reach (0: not).
    qint64 pauseMs() const { return m_pauseMs; }

    // Called just before each hand-over with the outbox row (tests stop a copy there).
    std::function<void(qint64 row)> beforePost;

protected:
    // Hands one message over: its final state (Sent or Refused) and the reply, or throws
    // GatewayError saying whether the other side may have it.
    virtual SendResult deliver(const Message &message) = 0;
    // A message went: whatever else records it (the texts' log), inside the caller's transaction.
    virtual void recordSent(qint64 row, const QString &reply);
    QSqlDatabase database() const { return m_db; }

private:
    struct Outcome {
        qint64 row = 0;
        int state = 0;
        QString reply;
    };
    QList<Message> claim();
    bool begin(qint64 row);
    void post(const Message &message);
    void write(const Outcome &outcome);
    void release();
    QString sql(const char *text) const;

    QSqlDatabase m_db;
    Table m_table;
    Options m_options;
    QList<Outcome> m_unwritten;
    QElapsedTimer m_pausedSince;
    qint64 m_pauseMs = 0;
    bool m_outage = false;   // the other side was out of reach in this round
};
