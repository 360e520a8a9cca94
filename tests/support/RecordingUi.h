#pragma once

#include "ui/Ui.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The tests' Ui: records every call in order and answers questions and input boxes from a
// queue the test fills beforehand. Nothing is shown and no modal loop is opened. A question
// that finds no fitting answer queued is recorded in unanswered() and gets "No" / cancel.
class RecordingUi : public Ui {
public:
    enum class Kind { Message, Question, Input, Notice, Welcome, Colour };

    struct Call {
        Kind kind = Kind::Message;
        QString caption;     // the caption; for pop-ups the title
        QString text;        // message text, question text or input prompt
        Icon icon = Icon::None;
        QStringList lines;   // pop-ups: the four lines
        QString initial;     // input boxes: the text offered
        std::optional<QString> input; // input boxes: what was answered (nullopt: cancelled)
        bool answer = false; // questions: the answer given
        std::optional<QColor> colour; // colour dialogs: what was chosen (nullopt: cancelled)
    };

    struct Notice {
        QString title;
        QStringList lines; // always four
        bool welcome = false;
    };

    // Queue answers, consumed in order by question() and inputBox().
    void answerYes();
    void answerNo();
    void answerInput(const QString &text);
    void cancelInput();
    // Answers the next colour dialog; without one queued it is cancelled.
    void answerColour(const QColor &colour);
    int pendingAnswers() const { return int(m_answers.size()); }

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> messages() const;  // message() and showError()
    Call lastMessage() const;      // empty Call when there was none
    QList<Call> questions() const;
    QList<Notice> notices() const; // notify() and welcome()
    Notice lastNotice() const;     // empty Notice when there was none
    // One text per question or input box that came without a fitting queued answer.
    const QStringList &unanswered() const { return m_unanswered; }
    // Forgets calls, queued answers and failures.
    void clear();

    void message(const QString &caption, const QString &text, Icon icon = Icon::None) override;
    bool question(const QString &caption, const QString &text) override;
    std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                    const QString &initial = QString()) override;
    std::optional<QColor> chooseColour(const QString &caption, const QColor &initial) override;
    void notify(const QString &title, const QString &line1 = QString(), const QString &line2 = QString(),
                const QString &line3 = QString(), const QString &line4 = QString()) override;
    void welcome(const QString &title, const QString &line1 = QString(), const QString &line2 = QString(),
                 const QString &line3 = QString(), const QString &line4 = QString()) override;

private:
    struct Answer {
        enum { Yes, No, Text, Cancel, Colour } kind;
        QString text;
        QColor colour = QColor();
    };
    QList<Call> ofKind(Kind kind) const;

    QList<Call> m_calls;
    QList<Answer> m_answers;
    QStringList m_unanswered;
};
