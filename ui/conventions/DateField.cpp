/*
 * Reads dates typed digit by digit into a date spin box. While m_typing is set, DateField collects
 * the typed characters in m_typed and shows them raw. After each key it asks readTypedDate whether
 * they are partial, refused or a complete date. settle applies that answer, and refuse puts the
 * kept date back. Leaving the field, Tab and any key other than a digit, separator or erasing key
 * finish the entry, and a short form is then completed from the shown date.
 */
#include "ui/conventions/DateField.h"

#include "ui/conventions/KeyConventions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

bool isSeparator(QChar c) { return c == u'.' || c == u'/' || c == u'-' || c == u' ' || c == u','; }

// Two-digit years fall in the 2000s ("27" is 2027); a year of any other length is taken as it
// stands.
int yearOf(const QString &digits) { return digits.size() == 2 ? 2000 + digits.toInt() : digits.toInt(); }

TypedDate refused(const QString &problem) { return {TypedDate::State::Refused, QDate(), problem}; }

QString notADate(const QString &typed)
{
    return QStringLiteral("\"%1\" bir tarih değil: gün.ay.yıl olarak yazınız (örneğin 05.01.2027 ya da 05012027).")
        .arg(typed);
}

} // namespace

TypedDate readTypedDate(const QString &typed, const QDate &shown, bool finished, const QDate &minimum,
                        const QDate &maximum)
{
    const QString text = typed.trimmed();
    // A missing month and year come from the shown date, or from today when the field shows none.
    const QDate base = shown.isValid() ? shown : QDate::currentDate();
    if (text.isEmpty())
        return finished ? refused(QStringLiteral("Tarih yazılmadı: gün.ay.yıl olarak yazınız (örneğin 05.01.2027)."))
                        : TypedDate{};
    // Only digits and the five separators may appear; any other character is refused at once, even
    // while typing.
    static const QRegularExpression allowed(QStringLiteral("^[0-9./\\-, ]+$"));
    if (!allowed.match(text).hasMatch())
        return refused(notADate(text));

    QString day, month, year;
    bool whole = false; // nothing more can be typed
    // Without separators the length decides the split: 4 is ddmm, 6 ddmmyy and 8 ddmmyyyy, e.g.
    // "05012027" is 5 January 2027. While typing, only eight digits make a whole date.
    if (!std::any_of(text.begin(), text.end(), isSeparator)) {
        switch (text.size()) {
        case 1:
        case 2: day = text; break;
        case 4: day = text.left(2); month = text.mid(2); break;
        case 6: day = text.left(2); month = text.mid(2, 2); year = text.mid(4); break;
        case 8: day = text.left(2); month = text.mid(2, 2); year = text.mid(4); whole = true; break;
        // Odd lengths cannot be split into day, month and year. They wait for more digits until
        // the entry is finished, then are refused.
        case 3:
        case 5:
        case 7:
            if (!finished)
                return TypedDate{};
            return refused(notADate(text));
        default: return refused(notADate(text));
        }
    } else {
        // Each separator splits once, so "05..01" gives an empty part and is refused.
        QStringList parts = text.split(QRegularExpression(QStringLiteral("[./\\-, ]")));
        if (parts.size() > 1 && parts.last().isEmpty()) // "05." while the month is still to come
            parts.removeLast();
        if (parts.size() > 3 || std::any_of(parts.begin(), parts.end(), [](const QString &p) { return p.isEmpty(); }))
            return refused(notADate(text));
        day = parts.value(0);
        month = parts.value(1);
        year = parts.value(2);
        // Day and month take at most two digits each. A year of one or three digits waits while
        // typing but is refused once finished.
        if (day.size() > 2 || month.size() > 2 || year.size() > 4 || year.size() == 3 || year.size() == 1) {
            if (!finished && (year.size() == 1 || year.size() == 3))
                return TypedDate{};
            return refused(notADate(text));
        }
        // With separators, the date is whole only with a four-digit year; "05.01.27" waits for
        // finishing, since two more year digits could follow.
        whole = year.size() == 4;
    }
    if (!whole && !finished)
        return TypedDate{};
    // Omitted parts come from base: "05" finished while 12.03.2026 is shown gives 05.03.2026.
    const QDate date(year.isEmpty() ? base.year() : yearOf(year), month.isEmpty() ? base.month() : month.toInt(),
                     day.toInt());
    // QDate rejects impossible days, so "31.02.2027" is refused.
    if (!date.isValid())
        return refused(notADate(text));
    // An invalid bound sets no limit on its side.
    if ((minimum.isValid() && date < minimum) || (maximum.isValid() && date > maximum))
        return refused(QStringLiteral("%1 kabul edilmedi: tarih %2 ile %3 arasında olmalıdır.")
                           .arg(date.toString(QStringLiteral("dd.MM.yyyy")), minimum.toString(QStringLiteral("dd.MM.yyyy")),
                                maximum.toString(QStringLiteral("dd.MM.yyyy"))));
    return {TypedDate::State::Complete, date, QString()};
}

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Typed digits are read here, not by the spin box, which would take a half-typed
    // "5.1.27" as the year 27.
    setKeyboardTracking(false);
    // The text's clicks go to the inner line edit.
    lineEdit()->installEventFilter(this);
}

void DateField::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    m_typing = false;
    // The click that brought the focus would then put the caret where it fell.
    m_clickedIn = event->reason() == Qt::MouseFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    // Coming back from the calendar popup keeps the selected section; any other arrival selects
    // the day.
    if (event->reason() != Qt::PopupFocusReason)
        setSelectedSection(QDateTimeEdit::DaySection);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    // Focus moving into the calendar popup keeps the entry open; any other loss of focus finishes
    // it first, which may refuse it.
    if (m_typing && event->reason() != Qt::PopupFocusReason)
        settle(true);
    QDateEdit::focusOutEvent(event);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // A digit always starts or continues an entry. A separator only continues one, so a separator
    // typed first goes on to the spin box.
    const bool typedChar = text.size() == 1 && (text.at(0).isDigit() || (m_typing && isSeparator(text.at(0))));
    if (typedChar) {
        if (!m_typing) {
            m_typing = true;
            // The first typed character replaces the whole shown date.
            m_typed.clear();
        }
        m_typed += text;
        // settle sets a complete date itself and a refusal restores the kept date, so only a
        // partial entry is shown raw.
        if (settle(false) == TypedDate::State::Partial)
            showTyped();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (!m_typing) {
            m_typing = true;
            m_typed.clear();
        } else {
            // Erasing first starts an empty entry, then removes one character per key. Nothing is
            // judged until the entry is finished.
            m_typed.chop(1);
        }
        showTyped();
        event->accept();
        return;
    }
    if (m_typing) {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Any other key finishes the entry first. Enter on a refused entry is swallowed; every
        // other key, refused or not, goes on to the spin box.
        if (settle(true) == TypedDate::State::Refused && enter) {
            event->accept(); // refused: the focus stays for a correction
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

bool DateField::focusNextPrevChild(bool next)
{
    if (m_typing)
        settle(true);
    // QWidget's version is called past QDateEdit's own, so the focus moves to the next widget
    // rather than between the field's sections.
    return QWidget::focusNextPrevChild(next);
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of the click that brought the focus counts, and only once.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && m_clickedIn && !m_typing) {
        m_clickedIn = false;
        // Queued so that it runs after the line edit has handled the release and placed the caret.
        QMetaObject::invokeMethod(this, [this] { setSelectedSection(QDateTimeEdit::DaySection); }, Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(watched, event);
}

TypedDate::State DateField::settle(bool finished)
{
    // The spin box's current date supplies the omitted parts, and its minimum and maximum are the
    // bounds.
    const TypedDate read = readTypedDate(m_typed, date(), finished, minimumDate(), maximumDate());
    switch (read.state) {
    case TypedDate::State::Partial: return read.state;
    case TypedDate::State::Refused: refuse(read.problem); return read.state;
    case TypedDate::State::Complete: break;
    }
    // On a complete date typing ends, any earlier refusal is cleared, and the date is set before
    // the day is selected.
    m_typing = false;
    m_refusal.clear();
    setDate(read.date);
    setSelectedSection(QDateTimeEdit::DaySection);
    return read.state;
}

void DateField::refuse(const QString &reason)
{
    m_typing = false;
    m_refusal = reason;
    // Setting the same date rewrites the line edit, replacing the raw typed text.
    setDate(date()); // shows the kept date again
    setSelectedSection(QDateTimeEdit::DaySection);
    refuseVisibly(this, reason);
    // refused is emitted only after refuseVisibly has returned.
    Q_EMIT refused(reason);
}

void DateField::showTyped()
{
    // Shown as typed; the spin box reads it only when it is a whole date.
    lineEdit()->setText(m_typed);
    // The caret stays at the end of the raw text.
    lineEdit()->setCursorPosition(int(m_typed.size()));
}

QDateEdit *dateField(QWidget *parent, const char *name)
{
    auto *date = new DateField(parent);
    // The name is read as Latin-1, and the field is returned as a plain QDateEdit.
    date->setObjectName(QLatin1String(name));
    return date;
}
