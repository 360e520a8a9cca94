#pragma once

#include "ui/AppContext.h"

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Keeps the central database connection for the main window: opens it (the sign-in
// account before sign-in, the building's identity after), probes it every ten seconds,
// before each user action and before a screen opens, reopens a dropped one quietly, and
// ends the program when the computer goes offline.
class ConnectionKeeper : public QObject {
    Q_OBJECT
public:
    // Why the connection is checked: a probe says a lasting outage once, an action is
    // checked only when the last check is older than kRecheckAfterMs.
    enum class Check { Probe, BeforeAction, BeforeScreen, BeforeClosing };
    static constexpr int kRecheckAfterMs = 2000;

    ConnectionKeeper(AppContext &ctx, QObject *parent);
    ~ConnectionKeeper() override;

    // Opens the connection with the configured settings. Never throws: any failure gives
    // false, and each caller shows its own message.
    bool ConnectDB() noexcept;
    // Closes it again; checks leave it closed until the next ConnectDB.
    void DisconnectDB();
    // Whether a connection was opened and is to be kept.
    bool wanted() const { return m_wanted; }

    // Makes sure the connection is alive, reopening a dropped one quietly. When it cannot
    // be reopened a probe says so once; the next action or probe tries again.
    bool ensure(Check check);

    // Counts the keep-alive's seconds from zero again and starts it.
    void startKeepAlive();
    int pingCounter() const { return PINGG; }

public Q_SLOTS:
    // The keep-alive's second: every tenth one probes the connection while online and
    // ends the program when offline.
    void TimPingTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_ctx;
    QTimer *TimPing = nullptr;
    // Keep-alive seconds since the last probe.
    int PINGG = 0;
    bool m_wanted = false;
    bool m_lost = false;
    bool m_lostReported = false;
    bool m_checking = false;
    QElapsedTimer m_lastCheck;
};
