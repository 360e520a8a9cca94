#include "ui/conventions/KeyConventions.h"

#include <QAbstractButton>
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
            focusNextControl(static_cast<QWidget *>(watched));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class EnterPressesFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
            auto *button = static_cast<QAbstractButton *>(watched);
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
            return !key->text().isEmpty();
        }
    }

private:
    QWidget *m_field;
    bool m_letEnterThrough;
};

bool canTakeTabFocus(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window)
        && !w->focusProxy() && w->window() == window;
}

} // namespace

bool focusNextControl(QWidget *from)
{
    const QWidget *window = from->window();
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (canTakeTabFocus(w, window)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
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

void lowerCaseOnly(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString lower = text.toLower();
        if (lower != text) {
            const int caret = edit->cursorPosition();
            edit->setText(lower);
            edit->setCursorPosition(qMin(caret, int(lower.size())));
        }
    });
}
