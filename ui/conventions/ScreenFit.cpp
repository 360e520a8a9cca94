/*
 * Shrinks windows to the free area of their screen and moves them inside it; fitted does the size
 * arithmetic and fit applies it.
 */
#include "ui/conventions/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize ScreenFit::fitted(QSize wanted, const QRect &available)
{
    // Example: a free area of 1366×728 leaves room 1350×648, so a window wanting 1400×600 gets
    // 1350×600; qMax keeps the room from going negative.
    const QSize room(qMax(0, available.width() - FrameWidth), qMax(0, available.height() - FrameHeight));
    return wanted.boundedTo(room);
}

void ScreenFit::fit(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The minimum size wins over fitting, so such a window can still exceed the room.
    const QSize size = fitted(window->size(), available).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // Inside the free area, title bar included.
    QPoint at = window->pos();
    // qMax keeps the upper bound at or above the lower one, so qBound stays valid for a window
    // wider than the area.
    at.setX(qBound(available.left(), at.x(), qMax(available.left(), available.right() - size.width() - FrameWidth / 2)));
    at.setY(qBound(available.top(), at.y(), qMax(available.top(), available.bottom() - size.height() - FrameHeight / 2)));
    if (at != window->pos())
        window->move(at);
}
