#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

// What a typed date text means, read against the date the field shows (which gives a missing
// month or year). Digits alone: "5" or "05" a day, "0501" day and month, "050127" and
// "05012027" a whole date; with separators (. / - or space): "5.1", "5.1.27", "05.01.2027".
struct TypedDate {
    enum class State { Complete, Partial, Refused };
    State state = State::Partial;
    QDate date;      // when Complete
    QString problem; // when Refused: the Turkish reason
};

// `finished` says the user is done (Enter, Tab, another control): a text that could still grow
// into a date is then read as it stands. While typing, only a text that cannot grow further
// (eight digits, or a four-digit year after two separators) is Complete.
TypedDate readTypedDate(const QString &typed, const QDate &shown, bool finished, const QDate &minimum = QDate(),
                        const QDate &maximum = QDate());

// A date picker as the screens show dates: day.month.year with a calendar to choose from.
// Typed digits are taken whole, wherever the caret stood and however the focus came in (a
// click, Tab, coming back from a dialog or another program): the first digit starts a new
// date, shown as typed, and the date is taken once it is whole or the user moves on. A text
// that is no date is refused visibly: the field keeps its date, beeps and says why beside it
// (refusal()); the arrow keys and the calendar still step and choose as before.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The last refusal's words; empty once a date was taken.
    QString refusal() const { return m_refusal; }
    bool isTyping() const { return m_typing; }

Q_SIGNALS:
    void refused(const QString &reason);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab leaves the field, as from any other: a date is typed whole, not section by section.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the typed text when it is a date, refuses it when it cannot become one.
    TypedDate::State settle(bool finished);
    void refuse(const QString &reason);
    void showTyped();

    bool m_clickedIn = false;
    bool m_typing = false;
    QString m_typed;
    QString m_refusal;
};

QDateEdit *dateField(QWidget *parent, const char *name);
