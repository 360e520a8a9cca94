#pragma once

#include <QColor>
#include <QString>
#include <optional>

// Every message box, question, input box and notification pop-up goes through here, so
// screens never open a modal loop of their own and tests can record and answer them.
class Ui {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~Ui() = default;

    // A message box with one OK button.
    virtual void message(const QString &caption, const QString &text, Icon icon = Icon::None) = 0;
    // A Yes/No question with the question icon; true for Yes.
    virtual bool question(const QString &caption, const QString &text) = 0;
    // A one-line input box; nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                            const QString &initial = QString()) = 0;
    // The notification pop-up confirming a completed action: slides in at the bottom-right
    // corner, stays for the configured time, closes.
    virtual void notify(const QString &title, const QString &line1 = QString(), const QString &line2 = QString(),
                        const QString &line3 = QString(), const QString &line4 = QString()) = 0;
    // The sign-in welcome: the same pop-up sliding in and out at once.
    virtual void welcome(const QString &title, const QString &line1 = QString(), const QString &line2 = QString(),
                         const QString &line3 = QString(), const QString &line4 = QString()) = 0;

    // A colour dialog offering `initial`; nullopt when cancelled.
    virtual std::optional<QColor> chooseColour(const QString &caption, const QColor &initial) = 0;

    // The application's default error display, for failures a handler does not handle.
    virtual void showError(const QString &text) { message(QStringLiteral("Hata"), text, Icon::Error); }
};
