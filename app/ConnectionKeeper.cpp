#include "app/ConnectionKeeper.h"

#include "app/SignIn.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QTimer>

ConnectionKeeper::ConnectionKeeper(AppContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("ConnectionKeeper"));
    TimPing = new QTimer(this);
    TimPing->setObjectName(QStringLiteral("TimPing"));
    TimPing->setInterval(1000);
    connect(TimPing, &QTimer::timeout, this, &ConnectionKeeper::TimPingTimer);
    // Every user action, in the main window or in a screen over it, first makes sure the
    // connection is there.
    qApp->installEventFilter(this);
}

ConnectionKeeper::~ConnectionKeeper()
{
    qApp->removeEventFilter(this);
}

bool ConnectionKeeper::ConnectDB() noexcept
{
    // Signed in, the connection is the user's own identity; before, the sign-in account.
    try {
        if (m_ctx.identity.isSet()) {
            SignIn::reopen(m_ctx.db, m_ctx.config.db, m_ctx.identity);
        } else if (!m_ctx.db.open(m_ctx.config.db)) {
            return false;
        }
    } catch (...) {
        return false;
    }
    m_wanted = true;
    m_lost = false;
    m_lostReported = false;
    m_lastCheck.start();
    return true;
}

void ConnectionKeeper::DisconnectDB()
{
    m_wanted = false;
    m_ctx.db.close();
}

bool ConnectionKeeper::ensure(Check check)
{
    // Before the first sign-in there is no connection to keep.
    if (!m_wanted || m_checking)
        return true;
    // While the connection is known to be good, an action shortly after the last check
    // goes ahead unchecked: typing costs one probe every few seconds, not one a key.
    // A statement that found the server gone says so at once.
    if (check == Check::BeforeAction && !m_lost && !m_ctx.db.wentAway() && m_lastCheck.isValid()
        && m_lastCheck.elapsed() < kRecheckAfterMs)
        return true;
    m_checking = true;
    const auto done = qScopeGuard([this] {
        m_checking = false;
        m_lastCheck.start();
    });
    if (!m_lost && m_ctx.db.ping())
        return true;
    m_lost = true;
    // Statements already sent in an open transaction died with the old connection; a new
    // one under it would let the rest of the action commit on its own.
    if (Transaction::isOpenOn(m_ctx.db.connectionName()))
        return false;
    if (ConnectDB())
        return true;
    // Said once per outage; a message box in the middle of a click would swallow the click.
    if (check == Check::Probe && !m_lostReported) {
        m_lostReported = true;
        m_ctx.ui.message(QStringLiteral("Bağlantı"),
                         QStringLiteral("Veritabanı sunucusuyla bağlantı koptu ve yeniden kurulamadı. "
                                        "Bir sonraki işleminizde bağlantı yeniden denenecek."),
                         Ui::Icon::Warning);
    }
    return false;
}

void ConnectionKeeper::startKeepAlive()
{
    PINGG = 0;
    TimPing->start();
}

void ConnectionKeeper::TimPingTimer()
{
    ++PINGG;
    if (PINGG >= 10) {
        if (m_ctx.online()) {
            ensure(Check::Probe);
        } else {
            TimPing->stop();
            m_ctx.ui.message(QString(),
                             QStringLiteral("Bilgisayarınızın İnterneti Kesildi. Programdan Güvenli Çıkış Yapılıyor."));
            m_ctx.terminate();
        }
        PINGG = 0;
    }
}

bool ConnectionKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Real input reaches its window first, once per click or key, before any handler runs.
    if (watched->isWindowType()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
            ensure(Check::BeforeAction);
    }
    return QObject::eventFilter(watched, event);
}
