#pragma once

#include "ui/AppContext.h"
#include "app/SignInStore.h"

#include <QWidget>
#include <functional>

class ConnectionKeeper;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The main window's sign-in group over its background picture: the e-mail and password,
// "Devam", "Şifremi Unuttum" and "Yeni Kayıt Oluştur". It signs the user in (the fields,
// the connection, the version, the server's answer, the session records) and hands the
// signed-in program back to the window.
class SignInPanel : public QWidget {
    Q_OBJECT
public:
    SignInPanel(AppContext &ctx, ConnectionKeeper &connection, QWidget *parent);

    // The window's parts: the sign-up panel in place of this one, and everything shown
    // once the session records are filled.
    std::function<void()> openSignUp;
    std::function<void()> signedIn;

    // The machine's name and address, written with the session and the login row.
    void setMachine(const QString &name, const QString &ip);
    // Fills the e-mail of the last successful sign-in on this user's account.
    void loadRememberedEmail();
    // Where the remembered sign-in e-mail lives.
    QString systemIniPath() const;
    // Back from the sign-up panel; after a registration with its e-mail, else empty.
    void showAgain(const QString &email);
    // The focus goes to the first empty field while the panel is shown.
    void FormActivate();
    // The group sits at a third of the window's width and height; the picture fills the panel.
    void placeGroup();

public Q_SLOTS:
    // The sign-in: checks the fields, connects, compares versions (offering the update),
    // finds the user, fills the session records, logs the login and shows the dashboard.
    void BtnDevamClick();
    // Opens the sign-up panel in place of the sign-in group.
    void BtnYeniKullaniciClick();
    // "Şifremi Unuttum": the password reset by a code texted to the registered phone.
    void BtnSifremiUnuttumClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void signIn();
    void startUpdate(const PublishedVersion &published);

    AppContext &m_ctx;
    ConnectionKeeper &m_connection;
    QString m_machineName;
    QString m_machineIp;

    QLabel *img_login = nullptr;
    QGroupBox *GroupBox6 = nullptr;
    QLineEdit *EKullaniciKodu = nullptr;
    QLineEdit *ESifre = nullptr;
    QPushButton *BtnDevam = nullptr;
};
