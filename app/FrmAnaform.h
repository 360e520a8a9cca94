#pragma once

#include "ui/AppContext.h"
#include "app/ConnectionKeeper.h"
#include "app/SignInPanel.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QDateEdit;
class QFrame;
class QLabel;
class QTabWidget;
class Dashboard;
class DeletedMovements;
class History;
class SignUpPanel;
class SingleInstanceGuard;

// The main window: the sign-in panel, the sign-up panel, the dashboard strip, the menu
// tiles, the upcoming-payments and history tabs and the status bar. Every working screen
// is opened from here as a modal window of its own. The connection is the keeper's.
class TFrmAnaform : public QMainWindow {
    Q_OBJECT
public:
    // How a screen's window state follows the main window's.
    enum class WindowStateRule { Copied, AlwaysNormal, Dialog };

    explicit TFrmAnaform(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmAnaform() override;

    // False when another copy of the program already runs: the caller ends this one.
    bool startedOk() const { return m_startedOk; }

    // Creates the screen with this window as owner, applies the window-state rule, shows
    // it modally and frees it afterwards, also when showing it failed.
    void openScreen(const std::function<QDialog *(QWidget *owner)> &create, WindowStateRule rule);
    // What a user reads when a screen cannot open because the server does not answer.
    static QString serverDownText();
    static Qt::WindowStates screenWindowState(Qt::WindowStates mainState, WindowStateRule rule);

    ConnectionKeeper &connection() { return *m_connection; }
    SignInPanel &signInPanel() { return *m_signIn; }

public Q_SLOTS:
    void FormCreate();
    // Refreshes the dashboard figures (and then the upcoming payments).
    void BtnBilgiClick();
    void BtnYaklasanOdenemeClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The panels once the sign-in panel has filled the session records.
    void showSignedIn();
    void FormResize();
    void FormClose();
    void buildSignInPanels();
    void buildSignedInPanels();
    void buildStatusBar();
    QWidget *makeTile(const QString &imageName, const QString &labelName, const QString &caption,
                      const QString &glyph, const QColor &colour, std::function<void()> onClick);
    void tileClicked(const QString &screen);
    void updateClock();

    AppContext &m_ctx;
    bool m_startedOk = true;
    std::unique_ptr<SingleInstanceGuard> m_instance;
    ConnectionKeeper *m_connection = nullptr;

    SignInPanel *m_signIn = nullptr;
    SignUpPanel *PYeniKullanici = nullptr;
    QFrame *PGenelUst = nullptr;
    QWidget *Panel6 = nullptr;
    QFrame *PMenu = nullptr;
    QFrame *PSonHareketler = nullptr;
    QTabWidget *Page = nullptr;
    QDateEdit *DateBas = nullptr;
    QDateEdit *DateBit = nullptr;
    QFrame *PanelVersiyon = nullptr;
    QLabel *lblTarihSaat = nullptr;
    QLabel *LblIp = nullptr;
    QLabel *lblMakineIsmi = nullptr;
    QLabel *Label42 = nullptr;
    Dashboard *m_dashboard = nullptr;
    History *m_history = nullptr;
    DeletedMovements *m_deleted = nullptr;
};
