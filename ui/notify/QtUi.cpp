/*
 * Implements the Ui interface with modal Qt dialogs and the notification pop-up. Each dialog is
 * built on the stack and parented to owner(), then run with exec(), so every call blocks until the
 * dialog closes. Button texts are set to Turkish after each box is built. notify and welcome pass
 * the four lines and the sound file to Bildirim functions, and notify also passes the stay time.
 */
#include "ui/notify/QtUi.h"

#include "ui/notify/Bildirim.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Icon::None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon boxIcon(Ui::Icon icon)
{
    switch (icon) {
    case Ui::Icon::Information:
        return QMessageBox::Information;
    case Ui::Icon::Warning:
        return QMessageBox::Warning;
    case Ui::Icon::Error:
        return QMessageBox::Critical;
    case Ui::Icon::Question:
        return QMessageBox::Question;
    case Ui::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Turkish button texts whether or not Qt's own translations are installed.
void turkishButton(QMessageBox &box, QMessageBox::StandardButton which, const QString &text)
{
    // button() is null when the box lacks that standard button, so only buttons that are present
    // get a new text.
    if (QAbstractButton *button = box.button(which))
        button->setText(text);
}

} // namespace

QtUi::QtUi(QWidget *parent, int stayMs)
    : m_parent(parent)
    , m_stayMs(stayMs)
    , m_soundFile(TFrmBildirim::defaultSoundFile())
{
}

int QtUi::stayMs() const
{
    bool ok = false;
    // The environment is read on every call. For example, "0" gives 0, while an unset, non-numeric
    // or negative value such as "-5" keeps m_stayMs.
    const int fromEnvironment = qEnvironmentVariableIntValue(StayEnvironmentVariable, &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : m_stayMs;
}

QWidget *QtUi::owner() const
{
    // m_parent is a QPointer, so it reads null once the parent is destroyed, and the active
    // window, possibly null, is used instead.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

void QtUi::message(const QString &caption, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, owner());
    turkishButton(box, QMessageBox::Ok, QStringLiteral("Tamam"));
    box.exec();
}

bool QtUi::question(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner());
    box.setDefaultButton(QMessageBox::Yes);
    turkishButton(box, QMessageBox::Yes, QStringLiteral("Evet"));
    turkishButton(box, QMessageBox::No, QStringLiteral("Hayır"));
    // Any result other than Yes, including closing the box, counts as false.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtUi::inputBox(const QString &caption, const QString &prompt, const QString &initial)
{
    QInputDialog dialog(owner());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    // Cancelling gives nullopt, but an accepted empty text is returned as an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QColor> QtUi::chooseColour(const QString &caption, const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, owner(), caption);
    // getColor returns an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void QtUi::notify(const QString &title, const QString &line1, const QString &line2, const QString &line3,
                  const QString &line4)
{
    showNotification(owner(), title, {line1, line2, line3, line4}, stayMs(), m_soundFile);
}

void QtUi::welcome(const QString &title, const QString &line1, const QString &line2, const QString &line3,
                   const QString &line4)
{
    showWelcome(owner(), title, {line1, line2, line3, line4}, m_soundFile);
}
