#pragma once

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

// A picture or caption that acts as a button: hand cursor, a left click pressed and released
// over it runs the action. A release alone does nothing: a window that opens under the
// pointer between a press elsewhere and its release (a screen opened by that press's
// click) must not take the release as a click of its own. The release stays here: a parent
// that opens something on a click of its own (a dashboard box) must not see it and open the
// same screen again.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(QWidget *parent, std::function<void()> onClick, const QString &text = QString())
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

    // A caption that stands for a command ("Şifre Değiştir") is reached by Tab too and run by
    // Enter or Space, with a frame showing the focus.
    void takeKeyboard() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (focusPolicy() != Qt::NoFocus && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            event->accept();
            if (m_onClick && !event->isAutoRepeat())
                m_onClick();
            return;
        }
        QLabel::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QLabel::focusInEvent(event);
        update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLabel::focusOutEvent(event);
        update();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        QLabel::mousePressEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        event->accept();
        m_pressed = true;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        event->accept();
        const bool clicked = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (clicked && m_onClick)
            m_onClick();
    }

    void hideEvent(QHideEvent *event) override
    {
        m_pressed = false;
        QLabel::hideEvent(event);
    }

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};
