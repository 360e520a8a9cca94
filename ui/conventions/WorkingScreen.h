#pragma once

#include <QDialog>
#include <QPointer>

class QKeyEvent;

// Base of every working screen. The screen sees each key pressed in it before the control
// that has the focus (previewKey), Esc closes it, and Enter that no control takes clicks a
// focused button or moves on from a field (useUnusedEnter): no implicit default button is
// pressed.
class WorkingScreen : public QDialog {
    Q_OBJECT
public:
    explicit WorkingScreen(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // Called once per key press anywhere in this window, before the focused control; return
    // true to swallow the key. The base closes the screen on Esc.
    virtual bool previewKey(QKeyEvent *event);

    void keyPressEvent(QKeyEvent *event) override;

private:
    // A key a control ignores travels on to its parents; this keeps the preview to one call.
    const QEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};
