#pragma once

#include <QDateEdit>

// A date picker as the screens show dates: day.month.year with a calendar to choose from.
// Coming in by a click or by Tab selects the day, so a date can be typed straight away
// ("05032026"); a click elsewhere would leave the cursor in no section and drop the digits.
class DateField : public QDateEdit {
public:
    explicit DateField(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_clickedIn = false;
};

QDateEdit *dateField(QWidget *parent, const char *name);
