#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <functional>

// A picture or caption that acts as a button: hand cursor, a left click released over it
// runs the action.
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
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};
