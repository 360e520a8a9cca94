#pragma once

#include "ui/AppContext.h"
#include "app/SignInStore.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>

class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class Dashboard;
class DeletedMovements;
class History;
class SignUpPanel;
class SingleInstanceGuard;

// The main window: the sign-in group, the sign-up panel, the dashboard strip, the menu
// tiles, the upcoming-payments and history tabs and the status bar. Every working screen
// is opened from here as a modal window of its own.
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

    // Opens the central database with the configured settings. Never throws: any failure
    // gives false, and each caller shows its own message.
    bool ConnectDB() noexcept;
    // Closes it again; the keep-alive leaves it closed until the next sign-in.
    void DisconnectDB();

    // Where the remembered sign-in e-mail lives.
    QString systemIniPath() const;

    int pingCounter() const { return PINGG; }

    // An action starts with a probe of the connection unless it was checked this recently.
    static constexpr int kRecheckAfterMs = 2000;

public Q_SLOTS:
    void FormCreate();
    void TimPingTimer();
    // The sign-in: checks the fields, connects, compares versions (offering the update),
    // finds the user, fills the session records, logs the login and shows the dashboard.
    void BtnDevamClick();
    // Opens the sign-up panel in place of the sign-in group.
    void BtnYeniKullaniciClick();
    // "Şifremi Unuttum": the password reset by a code texted to the registered phone.
    void BtnSifremiUnuttumClick();
    // Refreshes the dashboard figures (and then the upcoming payments).
    void BtnBilgiClick();
    void BtnYaklasanOdenemeClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void signIn();
    void startUpdate(const PublishedVersion &published);
    void showSignedIn();
    void FormResize();
    void FormActivate();
    void FormClose();
    void buildLoginPanel();
    void buildSignedInPanels();
    void buildStatusBar();
    QWidget *makeTile(const QString &imageName, const QString &labelName, const QString &caption,
                      const QString &glyph, const QColor &colour, std::function<void()> onClick);
    void tileClicked(const QString &screen);
    void startKeepAlive();
    // Makes sure the connection is alive, reopening a dropped one quietly. When it cannot
    // be reopened the keep-alive says so once; the next action or probe tries again.
    enum class ConnectionCheck { Probe, BeforeAction, BeforeScreen, BeforeClosing };
    bool ensureConnection(ConnectionCheck check);
    void updateClock();

    AppContext &m_ctx;
    bool m_startedOk = true;
    std::unique_ptr<SingleInstanceGuard> m_instance;

    // Keep-alive seconds since the last probe.
    int PINGG = 0;
    // The connection once opened, to be kept; whether it is down; whether the user was told.
    bool m_connectionWanted = false;
    bool m_connectionLost = false;
    bool m_lostReported = false;
    bool m_checkingConnection = false;
    QElapsedTimer m_lastCheck;

    QWidget *Plogin = nullptr;
    QLabel *img_login = nullptr;
    QGroupBox *GroupBox6 = nullptr;
    QLineEdit *EKullaniciKodu = nullptr;
    QLineEdit *ESifre = nullptr;
    QPushButton *BtnDevam = nullptr;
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
    QTimer *TimPing = nullptr;
    Dashboard *m_dashboard = nullptr;
    History *m_history = nullptr;
    DeletedMovements *m_deleted = nullptr;
};
