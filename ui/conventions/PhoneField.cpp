/*
 * Turns a QLineEdit into a phone field by pairing an input mask with an event filter that vets
 * keys and focus loss, and classifies the stored text as empty, partial or complete.
 * makePhoneField sets the mask, whose blank character is a space, and installs PhoneFilter. The
 * filter and stateOf both read the value through phoneFieldText, the displayed text with literals
 * and blanks. stateOf compares that text position by position with kShape, so the mask and kShape
 * must describe the same layout. Only a Partial value blocks Enter, Tab and focus loss.
 */
#include "ui/conventions/PhoneField.h"

#include "ui/conventions/KeyConventions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Positions of the seven required digits; the three in parentheses are optional.
constexpr int kRequired[] = {5, 6, 7, 9, 10, 12, 13};
// Literals stand where the mask puts them and blanks mark digit slots; this is also the value
// PhoneText::empty returns.
const QString kShape = QStringLiteral("(   )   -  -  ");

// Covers both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent *key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Parented to the edit, so it is destroyed with it and m_edit stays valid for the filter's whole
// life.
class PhoneFilter : public QObject {
public:
    explicit PhoneFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

    // Key presses may be swallowed; FocusOut is only observed and still passed on, so the focus
    // does move and focusOut brings it back later.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return keyPress(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut)
            focusOut(static_cast<QFocusEvent *>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    // Reads the displayed text, so an untouched field is Empty, not Partial.
    bool partial() const { return PhoneText::stateOf(phoneFieldText(m_edit)) == PhoneText::State::Partial; }
    void refusePartial()
    {
        refuseVisibly(m_edit, QStringLiteral("Telefon numarası eksik: en az son yedi rakamı yazınız ya da alanı "
                                             "tümüyle siliniz."));
    }

    // Returning true stops the key before the edit and its mask see it.
    bool keyPress(QKeyEvent *key)
    {
        // Enter is always consumed; it only moves to the next control when the value is Empty or
        // Complete.
        if (isEnter(key)) {
            if (partial())
                refusePartial();
            else
                focusNextControl(m_edit);
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Tab carries a text of its own, which is no digit: decided here, before that check.
            if (!partial())
                return false;
            refusePartial();
            return true;
        }
        // Both carry a control character as text, which the digit check below would refuse.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape)
            return false;
        const QString text = key->text();
        if (text.isEmpty() || (key->modifiers() & Qt::ControlModifier))
            return false; // caret keys, Delete, Home, copy and paste
        // A single ASCII digit goes on to the mask, which places it in the next slot.
        if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
            return false;
        // Anything else, such as a letter or a typed "-", is refused.
        refuseVisibly(m_edit, QStringLiteral("Telefon numarasına yalnızca rakam yazılır."));
        return true;
    }

    void focusOut(const QFocusEvent *event)
    {
        // Another window taking the focus (a message box, a pop-up list) is not leaving.
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return;
        // A hidden or disabled field must not hold the focus, or closing or disabling it would be
        // blocked.
        if (!partial() || !m_edit->isVisible() || !m_edit->isEnabled())
            return;
        refusePartial();
        // QPointer and the timer's context object cover the edit being deleted before the
        // zero-delay call runs; the focus is taken back only after the focus change under way has
        // finished.
        QPointer<QLineEdit> edit(m_edit);
        QTimer::singleShot(0, m_edit, [edit] {
            if (edit && edit->isVisible() && edit->isEnabled())
                edit->setFocus(Qt::OtherFocusReason);
        });
    }

    QLineEdit *m_edit;
};

} // namespace

QString PhoneText::empty() { return kShape; }

// Example: "(   )555-12-34" has every literal in place, only digits or blanks in the slots, and
// all seven required digits, so it is Complete; with a blank at index 7 it is Partial.
PhoneText::State PhoneText::stateOf(const QString &text)
{
    if (text.size() != Length)
        return State::Partial;
    bool any = false;
    bool required = true;
    for (int i = 0; i < Length; ++i) {
        const QChar c = text.at(i);
        // Literal positions must hold exactly kShape's character.
        if (kShape.at(i) != QLatin1Char(' ')) {
            if (c != kShape.at(i))
                return State::Partial;
            continue;
        }
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Slot positions accept a digit or a blank only.
        if (!digit && c != QLatin1Char(' '))
            return State::Partial;
        any = any || digit;
    }
    for (int i : kRequired)
        required = required && text.at(i) != QLatin1Char(' ');
    // Checked before the required digits, so an all-blank field is Empty rather than Partial.
    if (!any)
        return State::Empty;
    return required ? State::Complete : State::Partial;
}

void makePhoneField(QLineEdit *edit)
{
    // '9' an optional digit, '0' a required one, blanks shown as spaces.
    edit->setInputMask(QStringLiteral("(999)000-00-00; "));
    edit->installEventFilter(new PhoneFilter(edit));
}

QString phoneFieldText(const QLineEdit *edit)
{
    // text() drops the blanks; what is stored is the text as shown.
    return edit->displayText();
}
