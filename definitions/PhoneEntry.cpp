/*
 * Turns a QLineEdit into a masked phone field and classifies its text. attach() sets the mask and
 * installs PhoneFilter, which drops every typed character except digits and refuses to let a
 * partial number be left by Enter, Tab or a focus change. stateOf() decides Empty, Partial or
 * Complete by walking the text against emptyText(). The filter reaches it through isPartial(),
 * which reads the field's display text.
 */
#include "definitions/PhoneEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Positions of the required digits in the 14 characters.
constexpr int kRequired[] = {5, 6, 7, 9, 10, 12, 13};

bool isPartial(const QLineEdit *edit)
{
    return PhoneEntry::stateOf(PhoneEntry::value(edit)) == PhoneEntry::State::Partial;
}

class PhoneFilter : public QObject {
public:
    // Parented to the edit through QObject, so the filter is destroyed with the field.
    PhoneFilter(QLineEdit *edit, std::function<void()> enterAction)
        : QObject(edit), m_edit(edit), m_enterAction(std::move(enterAction))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            return focusOut(static_cast<QFocusEvent *>(event));
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        // Enter is always consumed: it beeps on a partial number and otherwise runs the action, if
        // one was given.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (isPartial(m_edit))
                QApplication::beep();
            else if (m_enterAction)
                m_enterAction();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (isPartial(m_edit)) {
                QApplication::beep();
                return true;
            }
            return false;
        case Qt::Key_Backspace:
            return false;
        // Delete is refused, so Backspace is the only key that removes digits.
        case Qt::Key_Delete:
            QApplication::beep();
            return true;
        default:
            break;
        }
        const QString text = key->text();
        if (text.isEmpty())
            return false; // caret keys, Esc
        // A digit typed with Ctrl or Alt is refused like any other character, and so is every
        // other key that carries text.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
            return false;
        QApplication::beep();
        return true;
    }

private:
    bool focusOut(const QFocusEvent *event)
    {
        // Switching windows or opening a pop-up is not leaving the field.
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return false;
        if (!isPartial(m_edit))
            return false;
        QApplication::beep();
        QPointer<QLineEdit> edit = m_edit;
        // Deferred to the event loop so the focus change under way finishes first. The QPointer
        // and the re-checks skip the refocus when the field was destroyed, disabled, hidden or
        // completed in the meantime.
        QTimer::singleShot(0, m_edit, [edit] {
            if (edit && edit->isEnabled() && edit->isVisible() && isPartial(edit))
                edit->setFocus(Qt::OtherFocusReason);
        });
        // Always false, so the edit still gets its own focus-out event.
        return false;
    }

    QLineEdit *m_edit;
    std::function<void()> m_enterAction;
};

} // namespace

QString PhoneEntry::emptyText()
{
    return QStringLiteral("(   )   -  -  ");
}

// For example, "(   )555-12-34" is Complete, because the parenthesised digits are optional.
// "(212)555-12-3 " is Partial, because place 13 is blank. emptyText() itself is Empty, and a
// non-empty text of another length is Partial.
PhoneEntry::State PhoneEntry::stateOf(const QString &text)
{
    const QString empty = emptyText();
    if (text.size() != Length)
        return text.isEmpty() ? State::Empty : State::Partial;
    int digits = 0;
    for (int i = 0; i < Length; ++i) {
        const QChar c = text.at(i);
        // Digit places are where emptyText() has a space; every other place must hold exactly the
        // same literal.
        const bool digitPlace = empty.at(i) == QLatin1Char(' ');
        if (!digitPlace && c != empty.at(i))
            return State::Partial;
        if (digitPlace && c != QLatin1Char(' ')) {
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return State::Partial;
            ++digits;
        }
    }
    if (digits == 0)
        return State::Empty;
    for (int i : kRequired)
        if (text.at(i) == QLatin1Char(' '))
            return State::Partial;
    return State::Complete;
}

void PhoneEntry::attach(QLineEdit *edit, std::function<void()> enterAction)
{
    // 9: optional digit, 0: required digit; blanks are shown as spaces.
    edit->setInputMask(QStringLiteral("(999)000-00-00; "));
    edit->installEventFilter(new PhoneFilter(edit, std::move(enterAction)));
}

QString PhoneEntry::value(const QLineEdit *edit)
{
    // The displayed text shows blanks as spaces, which gives the 14-character shape that stateOf()
    // checks.
    return edit->displayText();
}
