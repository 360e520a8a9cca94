#pragma once

#include "ui/Ui.h"

#include <QPointer>
#include <QWidget>

// The program's Ui: Qt message boxes and input box with Turkish buttons, and the
// notification pop-up.
class QtUi : public Ui {
public:
    static constexpr int DefaultStayMs = 1000;
    // Set to a number of milliseconds, it replaces the configured stay (tests set 0).
    static constexpr const char *StayEnvironmentVariable = "PELKORAN_BILDIRIM_MS";

    // parent: the window the dialogs and pop-ups belong to; none means the active window.
    explicit QtUi(QWidget *parent = nullptr, int stayMs = DefaultStayMs);

    void setParentWidget(QWidget *parent) { m_parent = parent; }
    void setStayMs(int ms) { m_stayMs = ms; }
    // The stay in effect: the environment's override when set to a number >= 0, else the configured one.
    int stayMs() const;
    // Defaults to "Data/bildirim2.mp3" in the program's folder.
    void setSoundFile(const QString &path) { m_soundFile = path; }
    QString soundFile() const { return m_soundFile; }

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
    QWidget *owner() const;

    QPointer<QWidget> m_parent;
    int m_stayMs;
    QString m_soundFile;
};
