#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <functional>

// A picture or caption that acts as a button: hand cursor, a left click released over it
// runs the action. The release stays here: a parent that opens something on a click of
// its own (a dashboard box) must not see it and open the same screen again.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(QWidget *parent, std::function<void()> onClick, const QString &text = QString())
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        event->accept();
        if (rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
