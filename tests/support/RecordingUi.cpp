/*
 * Records each Ui call as a Call in m_calls and answers the interactive ones from m_answers, a
 * first-in first-out queue filled by the answer methods. question, inputBox and chooseColour look
 * only at the head of that queue. A head of the wrong kind stays in place, so answers queued out
 * of order wait until a fitting call comes. Questions and input boxes that find no fitting head
 * are listed in m_unanswered, but a colour dialog without one is cancelled without a trace there.
 * The readers filter m_calls by kind, and notices() merges notify and welcome into one list.
 */
#include "support/RecordingUi.h"

void RecordingUi::answerYes()
{
    m_answers.append({Answer::Yes, QString()});
}

void RecordingUi::answerNo()
{
    m_answers.append({Answer::No, QString()});
}

void RecordingUi::answerInput(const QString &text)
{
    m_answers.append({Answer::Text, text});
}

void RecordingUi::cancelInput()
{
    m_answers.append({Answer::Cancel, QString()});
}

void RecordingUi::answerColour(const QColor &colour)
{
    m_answers.append({Answer::Colour, QString(), colour});
}

QList<RecordingUi::Call> RecordingUi::ofKind(Kind kind) const
{
    QList<Call> result;
    for (const Call &call : m_calls)
        if (call.kind == kind)
            result.append(call);
    return result;
}

QList<RecordingUi::Call> RecordingUi::messages() const
{
    return ofKind(Kind::Message);
}

RecordingUi::Call RecordingUi::lastMessage() const
{
    const QList<Call> all = messages();
    // Call{} has kind Message with empty caption and text, so a test can read fields of the result
    // without checking whether any message came.
    return all.isEmpty() ? Call{} : all.last();
}

QList<RecordingUi::Call> RecordingUi::questions() const
{
    return ofKind(Kind::Question);
}

QList<RecordingUi::Notice> RecordingUi::notices() const
{
    QList<Notice> result;
    for (const Call &call : m_calls)
        if (call.kind == Kind::Notice || call.kind == Kind::Welcome)
            result.append({call.caption, call.lines, call.kind == Kind::Welcome});
    return result;
}

RecordingUi::Notice RecordingUi::lastNotice() const
{
    const QList<Notice> all = notices();
    return all.isEmpty() ? Notice{} : all.last();
}

void RecordingUi::clear()
{
    // All three lists go together, so no stale queued answer or unanswered entry carries into the
    // next part of a test.
    m_calls.clear();
    m_answers.clear();
    m_unanswered.clear();
}

void RecordingUi::message(const QString &caption, const QString &text, Icon icon)
{
    Call call;
    call.kind = Kind::Message;
    call.caption = caption;
    call.text = text;
    call.icon = icon;
    m_calls.append(call);
}

bool RecordingUi::question(const QString &caption, const QString &text)
{
    Call call;
    call.kind = Kind::Question;
    call.caption = caption;
    call.text = text;
    call.icon = Icon::Question;
    // A queued input answer stays for the input box it was meant for.
    if (!m_answers.isEmpty() && (m_answers.first().kind == Answer::Yes || m_answers.first().kind == Answer::No))
        call.answer = m_answers.takeFirst().kind == Answer::Yes;
    else
        m_unanswered.append(QStringLiteral("question \"%1\": %2").arg(caption, text));
    m_calls.append(call);
    return call.answer;
}

std::optional<QString> RecordingUi::inputBox(const QString &caption, const QString &prompt, const QString &initial)
{
    Call call;
    call.kind = Kind::Input;
    call.caption = caption;
    call.text = prompt;
    call.initial = initial;
    // A queued Cancel is consumed but leaves call.input as nullopt, which the caller sees as a
    // cancelled box.
    if (!m_answers.isEmpty() && (m_answers.first().kind == Answer::Text || m_answers.first().kind == Answer::Cancel)) {
        const Answer answer = m_answers.takeFirst();
        if (answer.kind == Answer::Text)
            call.input = answer.text;
    } else {
        // Unanswered input boxes return nullopt, the same as a cancel.
        m_unanswered.append(QStringLiteral("input \"%1\": %2").arg(caption, prompt));
    }
    m_calls.append(call);
    return call.input;
}

std::optional<QColor> RecordingUi::chooseColour(const QString &caption, const QColor &initial)
{
    Call call;
    call.kind = Kind::Colour;
    call.caption = caption;
    call.initial = initial.name();
    // A colour dialog with no Colour answer at the head returns nullopt and adds nothing to
    // m_unanswered.
    if (!m_answers.isEmpty() && m_answers.first().kind == Answer::Colour)
        call.colour = m_answers.takeFirst().colour;
    m_calls.append(call);
    return call.colour;
}

void RecordingUi::notify(const QString &title, const QString &line1, const QString &line2, const QString &line3,
                         const QString &line4)
{
    Call call;
    call.kind = Kind::Notice;
    call.caption = title;
    // lines always holds four entries, with empty strings for the lines the caller left out.
    call.lines = {line1, line2, line3, line4};
    m_calls.append(call);
}

void RecordingUi::welcome(const QString &title, const QString &line1, const QString &line2, const QString &line3,
                          const QString &line4)
{
    Call call;
    call.kind = Kind::Welcome;
    call.caption = title;
    call.lines = {line1, line2, line3, line4};
    m_calls.append(call);
}
