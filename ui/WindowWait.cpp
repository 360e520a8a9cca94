/*
 * Runs each database call handed to ServerWait on one background thread while the window's thread
 * waits for it. keep() waits briefly on the job. If the call is still running, it installs a Hold
 * as an application-wide event filter and enters a local event loop, which the worker quits
 * through a queued call when the job ends. Hold swallows input and most timers, so the windows
 * stay still but keep painting, and later shows a Notice whose button or Esc abandons the
 * connection. install() hands keep() to ServerWait and uninstall() clears it.
 */
#include "ui/WindowWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Most statements end well within this; only a longer wait turns to the event loop, so a
// quick statement changes nothing in the order the window's events are handled.
constexpr int kQuickMs = 30;
// Delay from the start of a wait to the notice; the timer gets 1000 - 30 = 970 ms because the
// quick wait has already used 30.
constexpr int kNoticeMs = 1000;

// Shared by keep() and the worker through shared_ptr, so it outlives whichever side finishes last;
// done and loop change only under mutex.
struct Job {
    ServerWait::Call call;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    QPointer<QEventLoop> loop; // set while the window's thread waits in it
};

// One thread for every call: the calls of the window's thread come one at a time (a nested
// wait queues behind the one it interrupted).
class Worker {
public:
    // Sets m_stop, wakes the thread and joins it; loop() returns only when the queue is empty, so
    // queued jobs still run first.
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void submit(const std::shared_ptr<Job> &job)
    {
        {
            std::lock_guard lock(m_mutex);
            // The thread starts on the first submission, so a program that never waits on the
            // server never creates it.
            if (!m_thread.joinable())
                m_thread = std::thread([this] { loop(); });
            m_jobs.push_back(job);
        }
        m_wake.notify_one();
    }

private:
    void loop()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = m_jobs.front();
                m_jobs.pop_front();
            }
            // The call runs outside m_mutex, so further jobs can queue meanwhile; done is set
            // under the job's mutex so keep()'s predicate wait cannot miss it.
            job->call();
            std::lock_guard lock(job->mutex);
            job->done = true;
            job->ended.notify_all();
            // keep() sets loop only while done is still false under this same mutex. So either it
            // sees done and skips the loop, or this queued quit reaches a loop it is about to
            // enter and runs once exec() processes events.
            if (job->loop)
                QMetaObject::invokeMethod(job->loop.data(), &QEventLoop::quit, Qt::QueuedConnection);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

Worker &worker()
{
    static Worker w;
    return w;
}

// The notice over the window the user is looking at.
class Notice : public QFrame {
public:
    explicit Notice(QWidget *over, std::function<void()> cancel) : QFrame(over)
    {
        setObjectName(QString::fromLatin1(WindowWait::NoticeName));
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(this);
        m_text = new QLabel(WindowWait::noticeText(), this);
        m_text->setWordWrap(true);
        layout->addWidget(m_text);
        m_cancel = new QPushButton(QStringLiteral("İptal"), this);
        m_cancel->setObjectName(QString::fromLatin1(WindowWait::CancelName));
        layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
        connect(m_cancel, &QPushButton::clicked, this, [cancel] { cancel(); });
        // The window's width less 40, held between 260 and 420: an 800-pixel window gives 420, a
        // 360-pixel one 320, a 250-pixel one 260.
        setFixedWidth(std::min(420, std::max(260, over->width() - 40)));
        adjustSize();
        move((over->width() - width()) / 2, (over->height() - height()) / 2);
        raise();
        show();
    }
    void cancelling() { m_text->setText(QStringLiteral("İptal ediliyor; sunucunun bağlantıyı bırakması bekleniyor…")); }
    bool holds(QObject *o) const { return o == m_cancel || o == this; }

private:
    QLabel *m_text;
    QPushButton *m_cancel;
};

// Prefers the active modal dialog, then the active window, then the first visible, unminimised
// top-level wider than 200 pixels; null shows no notice.
QWidget *windowInView()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->isMinimized() && w->width() > 200)
            return w;
    }
    return nullptr;
}

bool isInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: case QEvent::Wheel: case QEvent::KeyPress: case QEvent::KeyRelease:
    case QEvent::Shortcut: case QEvent::ShortcutOverride: case QEvent::ContextMenu:
    case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd: case QEvent::TouchCancel:
    case QEvent::TabletPress: case QEvent::TabletRelease: case QEvent::TabletMove:
    case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop: case QEvent::Close:
    case QEvent::NonClientAreaMouseButtonPress: case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick: case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Holds the window still but painting while the window's thread waits.
class Hold : public QObject {
public:
    Hold(QSqlDatabase db, QTimer *noticeTimer) : m_db(std::move(db)), m_noticeTimer(noticeTimer) {}
    ~Hold() override { delete m_notice.data(); }

    void showNotice()
    {
        if (QWidget *over = windowInView())
            m_notice = new Notice(over, [this] { cancel(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        // The others tick again once the wait is over.
        if (t == QEvent::Timer)
            return watched != m_noticeTimer && !watched->property(WindowWait::TicksThroughWait).toBool();
        if (!isInput(t))
            return false;
        // Esc cancels only once the notice shows; its ShortcutOverride is swallowed too so no
        // shortcut takes the key.
        if (m_notice && (t == QEvent::KeyPress || t == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            if (t == QEvent::KeyPress)
                cancel();
            return true;
        }
        // Input to the notice or its button passes, except Close, so the notice can't be closed
        // while the wait continues.
        if (m_notice && m_notice->holds(watched) && t != QEvent::Close)
            return false;
        return true;
    }

private:
    void cancel()
    {
        if (m_cancelled)
            return;
        // Without a socket yet (still connecting), the connection's own time limit ends it.
        m_cancelled = true;
        ServerWait::abandon(m_db);
        if (m_notice)
            m_notice->cancelling();
    }

    QSqlDatabase m_db;
    QTimer *m_noticeTimer;
    QPointer<Notice> m_notice;
    bool m_cancelled = false;
};

void keep(const QSqlDatabase &db, const ServerWait::Call &call)
{
    // Only the window's thread is kept; any other (a service's) runs its calls itself.
    if (!qApp || QThread::currentThread() != qApp->thread() || !qobject_cast<QApplication *>(qApp)) {
        call();
        return;
    }
    auto job = std::make_shared<Job>();
    job->call = call;
    worker().submit(job);
    {
        std::unique_lock lock(job->mutex);
        // A call ending within kQuickMs returns here with no event loop, filter or timer.
        if (job->ended.wait_for(lock, std::chrono::milliseconds(kQuickMs), [&] { return job->done; }))
            return;
    }

    QEventLoop loop;
    QTimer noticeTimer;
    noticeTimer.setSingleShot(true);
    Hold hold(db, &noticeTimer);
    QObject::connect(&noticeTimer, &QTimer::timeout, &hold, [&hold] { hold.showNotice(); });
    // Installed before the loop runs and removed after it ends; Hold's destructor then deletes any
    // notice it showed.
    qApp->installEventFilter(&hold);
    noticeTimer.start(kNoticeMs - kQuickMs);
    {
        std::lock_guard lock(job->mutex);
        if (!job->done)
            job->loop = &loop;
    }
    if (job->loop)
        loop.exec();
    {
        std::lock_guard lock(job->mutex);
        job->loop = nullptr;
    }
    qApp->removeEventFilter(&hold);
}

} // namespace

QString WindowWait::noticeText()
{
    return QStringLiteral("Veritabanı sunucusu yanıt vermiyor; bekleniyor. Beklemek istemezseniz İptal'e basınız (Esc); "
                          "son işleminizin kaydedilip kaydedilmediğini bağlantı geri gelince listeden denetleyiniz.");
}

void WindowWait::install() { ServerWait::setKeeper(&keep); }

void WindowWait::uninstall() { ServerWait::setKeeper({}); }
