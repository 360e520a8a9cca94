#include "ui/conventions/WorkingScreen.h"

#include "ui/conventions/KeyConventions.h"

#include <QApplication>
#include <QKeyEvent>

WorkingScreen::WorkingScreen(QWidget *parent) : QDialog(parent)
{
    // An application filter runs before any filter on the controls, including those
    // installed later, so the screen always hears first.
    qApp->installEventFilter(this);
}

bool WorkingScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        m_lastEvent = nullptr;
        m_lastReceiver = nullptr;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != this && !isAncestorOf(widget)) // other windows, pop-up lists included
        return QDialog::eventFilter(watched, event);
    if (event == m_lastEvent && m_lastReceiver && widget->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = event;
    m_lastReceiver = widget;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!previewKey(key))
        return false;
    key->accept();
    return true;
}

bool WorkingScreen::previewKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void WorkingScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Never the dialog's implicit default button: Enter clicks a focused button and walks
        // the form's fields.
        useUnusedEnter(focusWidget(), EnterUse::ButtonsAndFields);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
