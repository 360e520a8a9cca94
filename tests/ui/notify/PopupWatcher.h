#pragma once

#include "ui/notify/Bildirim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>

// Watches the notification pop-ups the application shows while it lives, so a test can
// look at a pop-up that is already gone when the call under test returns.
class PopupWatcher : public QObject {
public:
    struct Seen {
        const QObject *id = nullptr;
        QPointer<TFrmBildirim> window; // null once the pop-up is freed
        QWidget *owner = nullptr;
        QString title;
        QStringList lines;
        QList<QRect> geometries; // at every resize, in order
        qint64 fullAt = -1;      // ms (watcher's clock) when it first stood fully in
        qint64 hiddenAt = -1;    // ms when it was hidden
        bool soundStarted = false;
    };

    PopupWatcher()
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }
    ~PopupWatcher() override { qApp->removeEventFilter(this); }

    const QList<Seen> &seen() const { return m_seen; }
    qint64 now() const { return m_clock.elapsed(); }

    // The heights the pop-up passed through, in order.
    static QList<int> heights(const Seen &s)
    {
        QList<int> result;
        for (const QRect &r : s.geometries)
            result << r.height();
        return result;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *form = qobject_cast<TFrmBildirim *>(object);
        if (!form)
            return false;
        if (event->type() == QEvent::Show) {
            Seen s;
            s.id = form;
            s.window = form;
            s.owner = form->parentWidget();
            s.title = form->title();
            s.lines = form->lines();
            m_seen << s;
        }
        Seen *s = find(form);
        if (!s)
            return false;
        if (event->type() == QEvent::Resize) {
            s->geometries << form->geometry();
            if (s->fullAt < 0 && form->height() == TFrmBildirim::ClientHeight)
                s->fullAt = now();
        } else if (event->type() == QEvent::Hide) {
            s->hiddenAt = now();
            s->soundStarted = form->soundStarted();
        }
        return false;
    }

private:
    Seen *find(const QObject *id)
    {
        for (Seen &s : m_seen)
            if (s.id == id && s.hiddenAt < 0)
                return &s;
        return nullptr;
    }

    QElapsedTimer m_clock;
    QList<Seen> m_seen;
};
