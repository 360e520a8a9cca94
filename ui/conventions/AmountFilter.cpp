/*
 * Turns key presses in an amount field into whole edits of its text. eventFilter sorts each key
 * press. typeDigit works out the new text and caret for a digit as a pure function of text, caret
 * and digit. replaceText writes the result into the field through the editing path. Apart from
 * clearing, the filter writes only text built by typeDigit.
 */
#include "ui/conventions/AmountFilter.h"

#include "ui/conventions/AmountText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

AmountFilter::AmountFilter(QLineEdit *edit, std::function<void()> enterAction)
    : QObject(edit), m_edit(edit), m_enterAction(std::move(enterAction))
{
}

AmountFilter *AmountFilter::attach(QLineEdit *edit, std::function<void()> enterAction)
{
    auto *filter = new AmountFilter(edit, std::move(enterAction));
    // Every character has to arrive as a key press, where the filter sees it.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(filter);
    return filter;
}

std::optional<AmountFilter::Edit> AmountFilter::typeDigit(const QString &text, int caret, QChar digit)
{
    const int length = int(text.size());
    // Here the caret is in the whole part or at position 0, and the digit joins the end of the
    // whole part. With "1.234,56" (length 8), any caret up to 5 takes this branch.
    if (caret <= length - 3 || caret == 0) {
        // This is the text before the last three characters plus the digit, read with the
        // thousands points dropped: "1.234" and '7' give 12347 lira. On an empty field left(0) is
        // empty, so only the digit remains.
        const Money whole = StrToNum(text.left(std::max(length - 3, 0)) + digit);
        // The limit is 100 kuruş times ten to the MaxWholeDigits, i.e. 10^12 kuruş. That is the
        // first amount with eleven whole digits.
        static constexpr std::int64_t limit = [] {
            std::int64_t kurus = 100;
            for (int i = 0; i < MaxWholeDigits; ++i)
                kurus *= 10;
            return kurus;
        }();
        if (whole.kurus() >= limit)
            return std::nullopt;
        // Decimals are kept only when the text has a thousands point and ends in two digits.
        // Typing '3' into "12,34" before the comma gives "123,00".
        QString decimals = QStringLiteral("00");
        if (text.contains(u'.')) {
            const QString last = text.right(2);
            // Text pasted in may end in anything; only real decimals are kept.
            if (last.size() == 2 && isAsciiDigit(last[0]) && isAsciiDigit(last[1]))
                decimals = last;
        }
        const QString result = formatWhole(whole) + u',' + decimals;
        // The caret goes right before the comma: an empty field and '5' give "5,00" with the caret
        // at 1.
        return Edit{result, int(result.size()) - 3};
    }
    // Here the caret is in the decimals, and only a digit directly after the caret can be
    // replaced. In "53,00", caret 3 and '5' give "53,50" with the caret at 4; at the end of the
    // text the digit is dropped.
    if (caret >= length || !isAsciiDigit(text[caret]))
        return std::nullopt;
    QString result = text;
    result[caret] = digit;
    return Edit{result, caret + 1};
}

void AmountFilter::replaceText(const QString &text, int caret)
{
    // Through the editing path, so textEdited fires as it does for typing.
    if (text != m_edit->text()) {
        // Selecting all and inserting replaces the text in one edit. An unchanged text is not
        // rewritten and fires nothing, but the caret is still placed.
        m_edit->selectAll();
        m_edit->insert(text);
    }
    m_edit->setCursorPosition(caret);
}

bool AmountFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on this field are handled, and a read-only field gets its keys unchanged.
    if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();

    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Clearing leaves the caret at 0, so the next digit takes typeDigit's caret-0 case.
        replaceText(QString(), 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterAction)
            m_enterAction();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: // the screen's to handle
        return false;
    default:
        break;
    }
    // Copy and select-all go on to the field because they leave the text as it is.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll))
        return false;
    if (text.isEmpty()) // caret movement, function keys, modifiers
        return false;
    // The DEL control character clears the field just as Delete does.
    if (text == QStringLiteral("\x7f")) {
        replaceText(QString(), 0);
        return true;
    }
    if (text == QStringLiteral(",")) {
        // size - 2 is the position right after the comma: in "53,00" it is 3, before the first
        // decimal. On an empty field it is 0.
        m_edit->setCursorPosition(std::max(int(m_edit->text().size()) - 2, 0));
        return true;
    }
    if (text.size() == 1 && isAsciiDigit(text[0])) {
        // With a selection the digit acts at the selection's start, and the selection is not
        // deleted first. A digit that typeDigit refuses is swallowed too.
        const int caret = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
        if (const auto edit = typeDigit(m_edit->text(), caret, text[0]))
            replaceText(edit->text, edit->caret);
        return true;
    }
    // Letters, signs, '.' and the like are swallowed, so none of them reaches the text.
    return true; // any other character
}
