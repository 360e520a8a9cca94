/*
 * Gives Enter and typing their program-wide meanings through event filters parented by the widget
 * they watch, so they go with it. Each filter acts only on key presses; when it acts it returns
 * true, and the widget never sees the key. focusNextControl walks the window's focus chain as Tab
 * would and is what several filters fall back on. refuseVisibly and lowerCaseOnly work on the
 * field directly instead of through a filter.
 */
#include "ui/conventions/KeyConventions.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QTimer>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

bool isEnter(const QKeyEvent *key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

class EnterMovesNextFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
            // The cast holds because enterMovesNext installs this filter only on widgets.
            focusNextControl(static_cast<QWidget *>(watched));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class EnterRunsFilter : public QObject {
public:
    EnterRunsFilter(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

class UnusedEnterFilter : public QObject {
public:
    UnusedEnterFilter(QObject *parent, EnterUse use) : QObject(parent), m_use(use) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window sees Enter only after the focused control left it unused and it travelled up;
        // the focused widget, not the watched window, decides what it does.
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))
            && useUnusedEnter(QApplication::focusWidget(), m_use)) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    EnterUse m_use;
};

class EnterPressesFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
            auto *button = static_cast<QAbstractButton *>(watched);
            // Auto-repeat is ignored so that holding Enter clicks once; a disabled button still
            // swallows the key.
            if (button->isEnabled() && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class PickOnlyFilter : public QObject {
public:
    PickOnlyFilter(QWidget *field, bool letEnterThrough) : QObject(field), m_field(field), m_letEnterThrough(letEnterThrough) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            if (m_letEnterThrough)
                focusNextControl(m_field);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape: // the screen's to handle
            return false;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return true;
        default:
            // Any key that yields text is swallowed; keys with no text, such as the arrows and F4,
            // reach the control.
            return !key->text().isEmpty();
        }
    }

private:
    QWidget *m_field;
    bool m_letEnterThrough;
};

bool canTakeTabFocus(const QWidget *w, const QWidget *window)
{
    // A widget with a focus proxy is skipped, and so is one in another top-level window; the proxy
    // is reached in the chain on its own.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window)
        && !w->focusProxy() && w->window() == window;
}

} // namespace

bool focusNextControl(QWidget *from)
{
    const QWidget *window = from->window();
    // Stops when the chain comes back round to from, so a window with no other candidate returns
    // false instead of looping.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (canTakeTabFocus(w, window)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool useUnusedEnter(QWidget *focused, EnterUse use)
{
    if (!focused || !focused->isEnabled())
        return false;
    const bool tick = qobject_cast<QCheckBox *>(focused) || qobject_cast<QRadioButton *>(focused);
    // Check boxes and radio buttons are buttons too but are not clicked, since Enter would toggle
    // them.
    if (auto *button = qobject_cast<QAbstractButton *>(focused); button && !tick) {
        button->click();
        return true;
    }
    if (use != EnterUse::ButtonsAndFields)
        return false;
    if (tick || qobject_cast<QLineEdit *>(focused) || qobject_cast<QComboBox *>(focused)
        || qobject_cast<QAbstractSpinBox *>(focused))
        return focusNextControl(focused);
    return false;
}

void enterConventions(QWidget *window, EnterUse use)
{
    window->installEventFilter(new UnusedEnterFilter(window, use));
}

void enterRuns(QWidget *field, std::function<void()> action)
{
    auto *filter = new EnterRunsFilter(field, std::move(action));
    field->installEventFilter(filter);
    // An editable drop-down's or date field's text gets the keys first.
    for (QLineEdit *inner : field->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        inner->installEventFilter(filter);
}

void enterMovesTo(QWidget *field, QWidget *target)
{
    enterRuns(field, [target] {
        // When the target cannot take the focus now, the focus goes to the control after the
        // target, not after the field.
        if (target->isEnabled() && target->isVisible())
            target->setFocus(Qt::TabFocusReason);
        else
            focusNextControl(target);
    });
}

void enterMovesNext(QWidget *field)
{
    field->installEventFilter(new EnterMovesNextFilter(field));
}

void enterPresses(QAbstractButton *button)
{
    button->installEventFilter(new EnterPressesFilter(button));
}

void pickOnlyCombo(QComboBox *combo, bool letEnterThrough)
{
    auto *filter = new PickOnlyFilter(combo, letEnterThrough);
    combo->installEventFilter(filter);
    if (QLineEdit *edit = combo->lineEdit())
        edit->installEventFilter(filter);
}

void pickOnlyField(QWidget *field, bool letEnterThrough)
{
    field->installEventFilter(new PickOnlyFilter(field, letEnterThrough));
}

void refuseVisibly(QWidget *field, const QString &reason)
{
    QApplication::beep();
    // The reason stays on the field after the note has hidden.
    field->setProperty("refusal", reason);
    // A note of our own, not QToolTip: a refusal made as the focus leaves would have Qt's
    // tool tip hidden at once by the focus arriving next door.
    QWidget *window = field->window();
    // One note per window, found by name among its direct children and reused, so a new refusal
    // replaces the text instead of stacking notes.
    auto *note = window->findChild<QLabel *>(QStringLiteral("RefusalNote"), Qt::FindDirectChildrenOnly);
    if (!note) {
        note = new QLabel(window, Qt::ToolTip);
        note->setObjectName(QStringLiteral("RefusalNote"));
        note->setWordWrap(true);
        note->setMaximumWidth(440);
        note->setStyleSheet(QStringLiteral("QLabel { background: #fff4e5; color: #8a1c1c; border: 1px solid #c62828;"
                                           " padding: 4px; }"));
        auto *timer = new QTimer(note);
        timer->setObjectName(QStringLiteral("RefusalNoteTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, note, &QWidget::hide);
    }
    note->setText(reason);
    note->adjustSize();
    // Two pixels under the field's bottom-left corner, in screen coordinates because a tool-tip
    // window is top-level.
    note->move(field->mapToGlobal(QPoint(0, field->height() + 2)));
    note->show();
    note->raise();
    // Restarting the single-shot timer gives each refusal its full six seconds even while an
    // earlier note still shows.
    note->findChild<QTimer *>(QStringLiteral("RefusalNoteTimer"))->start(6000);
}

void lowerCaseOnly(QLineEdit *edit)
{
    // textEdited fires only on user edits, so the setText below does not call back into this slot.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString lower = text.toLower();
        if (lower != text) {
            const int caret = edit->cursorPosition();
            edit->setText(lower);
            // setText moves the caret to the end; it is put back, clamped because lower-casing can
            // change the length.
            edit->setCursorPosition(qMin(caret, int(lower.size())));
        }
    });
}
