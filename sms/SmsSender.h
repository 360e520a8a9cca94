#pragma once

#include "domain/OutboxState.h"
#include "sms/GatewayClient.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The heart of the sender service: takes due messages from the outbox and posts them through
// the gateway, one after the other. Each message is claimed with a committed state change and
// marked "being posted" in another before its POST, so that of two senders (one beside each
// cluster node) only one posts it, and one that dies mid-POST leaves it "unknown" rather than
// sending it twice. Numbers that refused messages are left out; transient failures are tried
// again after a growing pause, a bounded number of times.
class SmsSender {
public:
    struct Options {
        QString name;            // this copy's name: what it claimed is its to recover
        int batch = 20;          // messages claimed at once
        int maxTries = 5;        // posts of one message that failed in a transient way
        int backoffMs = 2000;    // first pause; doubled after each failed try
    };

    SmsSender(const QSqlDatabase &db, const SmsSettings &gateway, Options options);

    // After a restart of this copy: what it had claimed but not begun goes back to the queue;
    // what it was posting becomes unknown. Returns how many became unknown.
    int recover();
    // Claims due messages and handles them; returns how many were claimed (0: none due).
    int runOnce();
    // Runs until no message is due now.
    int drain();

    // Called just before each POST with the outbox row (tests stop a copy there).
    std::function<void(qint64 row)> beforePost;

private:
    QList<qint64> claim();
    void handle(qint64 row);

    QSqlDatabase m_db;
    GatewayClient m_gateway;
    Options m_options;
};
