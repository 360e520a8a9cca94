#include "ui/conventions/DateField.h"

#include <QFocusEvent>
#include <QLineEdit>

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The text's clicks go to the inner line edit.
    lineEdit()->installEventFilter(this);
}

void DateField::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    // The click that brought the focus would then put the cursor where it fell.
    m_clickedIn = event->reason() == Qt::MouseFocusReason;
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setSelectedSection(QDateTimeEdit::DaySection);
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && m_clickedIn) {
        m_clickedIn = false;
        QMetaObject::invokeMethod(this, [this] { setSelectedSection(QDateTimeEdit::DaySection); }, Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(watched, event);
}

QDateEdit *dateField(QWidget *parent, const char *name)
{
    auto *date = new DateField(parent);
    date->setObjectName(QLatin1String(name));
    return date;
}
