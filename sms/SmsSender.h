#pragma once

#include "domain/OutboxState.h"
#include "sms/GatewayClient.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// The heart of the sender service: takes due messages from the outbox and posts them through
// the gateway, at most once each. Messages are claimed a batch at a time with a committed
// state change, and each is marked "being posted" in a commit of its own before its POST;
// that commit also writes the previous message's outcome, so one commit per message and at
// most one message at a time is posted without its outcome written. Copies coordinate
// through these per-message rows only. Whatever may have reached the gateway without a readable answer is
// "unknown" and never posted again; only a failure before any byte went out is tried again,
// after a pause that grows up to a bound (a gateway outage pauses, it does not fail). Claims
// that outlive a bound heal on every round: never posted, they go back; maybe posted, they
// become unknown. An outcome the database did not take (a lost connection) is kept and
// written once it is back.
class SmsSender {
public:
    struct Options {
        QString name;               // this copy's name, unique among running copies
        int batch = 20;             // messages claimed at once
        int backoffMs = 2000;       // first pause after the gateway was out of reach
        int maxPauseMs = 3600000;   // the pause grows up to this (the operator's bound)
        int claimTimeoutMs = 120000; // a claim older than this is healed by any copy
    };

    SmsSender(const QSqlDatabase &db, const SmsSettings &gateway, Options options);
    // The connection after a reconnection; outcomes kept meanwhile stay.
    void setDatabase(const QSqlDatabase &db);

    // Claims of any copy older than the bound: never posted ones back to the queue, maybe
    // posted ones to unknown; with `mine`, this copy's own claims at once too (it restarted
    // or lost its connection: nothing of them is being posted). Returns how many became unknown.
    int heal(bool mine = false);
    // Writes the outcomes not written yet (the last one posted, or those kept while the
    // database was away) in one transaction (throws while it is still away); true when
    // none is left.
    bool flushOutcomes();
    int unwritten() const { return int(m_unwritten.size()); }
    // Claims due messages and handles them; returns how many were claimed (0: none due, or
    // the gateway is paused).
    int runOnce();
    // Runs until no message is due now.
    int drain();

    // How long this copy leaves the gateway alone after it was last out of reach (0: not).
    qint64 pauseMs() const { return m_pauseMs; }

    // Called just before each POST with the outbox row (tests stop a copy there).
    std::function<void(qint64 row)> beforePost;

private:
    struct Outcome {
        qint64 row = 0;
        int state = 0;
        QString reply;
    };
    // A claimed message with what its POST needs, read with the claim.
    struct Message {
        qint64 row = 0;
        QString text;
        QString phone;
    };
    QList<Message> claim();
    // Writes the outcomes not written yet and marks `row` "being posted" when it still is this
    // copy's, not stopped and not refused, in one commit; true when it is to be posted.
    bool begin(qint64 row);
    void post(const Message &message);
    // The statements of one outcome, inside the caller's transaction.
    void write(const Outcome &outcome);
    // This copy's claims not yet begun go back to the queue.
    void release();

    QSqlDatabase m_db;
    GatewayClient m_gateway;
    Options m_options;
    QList<Outcome> m_unwritten;
    QElapsedTimer m_pausedSince;
    qint64 m_pauseMs = 0;
    bool m_outage = false;   // the gateway was out of reach in this round
};
