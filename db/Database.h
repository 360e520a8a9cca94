#pragma once

#include "db/Config.h"
#include "db/NodeChoice.h"

#include <QSqlDatabase>
#include <QString>

// Owns the program's one connection to the central database.
class Database {
public:
    explicit Database(QString connectionName = QStringLiteral("pelkoran"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (or reopens) the connection. Never throws: any failure gives false and the
    // reason in lastError(), so each caller can show its own message. With several nodes in
    // `host`, the settings' building's own node first (NodeChoice), then the next ones
    // while a node is gone; on every open again from its own node, so a building comes back
    // to it once it serves again.
    bool open(const DbSettings &settings) noexcept;
    void close();
    bool isOpen() const;
    // A cheap round trip; false when the server has gone away.
    bool ping() noexcept;
    // Whether a statement on this connection failed because the server was gone from it
    // (it ended the session, or the network dropped) since it was last opened: the next
    // action should not wait for the keep-alive to notice.
    bool wentAway() const { return wentAway(m_name); }
    static bool wentAway(const QString &connectionName);
    // Told by the statement layer of every failure; notes the connection-loss ones.
    static void noteFailure(const QString &connectionName, int nativeCode);
    // Whether an error number means the server went away or cannot serve this connection:
    // it has to be made again, and what an open action did is not known.
    static bool isConnectionLost(int nativeCode);
    // What the user reads when a statement failed that way: one Turkish message (the
    // library's own text is English and says nothing about what happens next).
    static QString connectionLostText(int nativeCode);
    // What the user reads for any failed statement: one Turkish message. The server's own
    // refusals (the routines' and triggers' SIGNALs) are Turkish already and stay as they are;
    // a number no rule knows keeps the server's words after the Turkish ones.
    static QString errorText(int nativeCode, const QString &serverText);

    QSqlDatabase handle() const;
    const QString &connectionName() const { return m_name; }
    const QString &lastError() const { return m_lastError; }
    // The server's error number of the last failed open (2002 unreachable, 1045 denied).
    int lastNativeError() const { return m_lastNativeError; }
    // The node the open connection went to ("host:port", or the socket); empty when closed
    // by a failed open.
    const QString &node() const { return m_node; }

private:
    // 2005: the name of a node is not known (any more).
    static constexpr int UnknownHost = 2005;
    bool openNode(const DbSettings &settings, const DbNode &node, bool cluster);

    QString m_name;
    QString m_lastError;
    int m_lastNativeError = 0;
    QString m_node;
};

// Around one long report: the connection waits up to the report limit of its settings
// (report_read_timeout) for the server instead of the normal read limit, and the normal one
// holds again when this ends. A connection not opened by Database keeps its limit.
class LongRead {
public:
    explicit LongRead(const QSqlDatabase &db);
    ~LongRead();
    LongRead(const LongRead &) = delete;
    LongRead &operator=(const LongRead &) = delete;

private:
    QSqlDatabase m_db;
    int m_normalSeconds = 0;
};
