#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

#include <functional>

class QCheckBox;
class QLabel;

// The welcome page walking a new manager through the order of work. Each tile opens its
// working screen through the main window, by the screen's class name, and the help screen
// stays open underneath. "Bir daha gösterme" turns the opening after sign-in off for the
// whole building when the screen closes.
class TFrmYardim : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmYardim(AppContext &ctx, QWidget *parent = nullptr);

    // Opens a working screen modally by its class name and returns when it closes.
    std::function<void(const QString &screen)> openScreen;

public Q_SLOTS:
    void Label4Click();
    void Label9Click();
    void Label8Click();
    void Label7Click();
    void Label6Click();
    void Label5Click();
    void Label3Click();
    void Label10Click();
    void done(int result) override;

private:
    void open(const char *screen);
    void FormClose();

    AppContext &m_ctx;
    QCheckBox *CheckGosterme = nullptr;
    bool m_closed = false;
};
