#pragma once

#include <QDateEdit>

// A date picker as the screens show dates: day.month.year with a calendar to choose from.
inline QDateEdit *dateField(QWidget *parent, const char *name)
{
    auto *date = new QDateEdit(parent);
    date->setObjectName(QLatin1String(name));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return date;
}
