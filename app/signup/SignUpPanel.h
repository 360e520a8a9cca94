#pragma once

#include "ui/AppContext.h"
#include "app/signup/SignUpStore.h"

#include <QFrame>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The main window's sign-up panel: the building's and the manager's details, the service
// terms, and the one-time code texted to the manager's phone that must come back within
// three minutes before the building and the account are made.
class SignUpPanel : public QFrame {
    Q_OBJECT
public:
    SignUpPanel(AppContext &ctx, QWidget *parent);

    // The main window's connection routines.
    std::function<bool()> connectDb;
    std::function<void()> disconnectDb;
    // Back to the sign-in group; after a registration with the new e-mail, else empty.
    std::function<void(const QString &email)> showSignIn;

    // The panel as "Yeni Kayıt Oluştur" shows it: the input groups usable, no code pending.
    void open();

    int secondsLeft() const { return gerisayim; }

public Q_SLOTS:
    void BtnGeriClick();
    void LSifreClick();
    void BtnYeniKullaniciKaydetClick();
    void TimSmsOnayTimer();
    void LTekrarSmsGonderClick();
    void BtnUyeligiTamamlaClick();

private:
    void buildBuildingGroup();
    void buildManagerGroup();
    void buildTermsGroup();
    void buildCodeGroup();
    // The first failed check with its message and field, in the order they are checked.
    bool fieldsComplete();
    void requestCode();
    // Asks the server for a new code (it texts it); false (after the message) when refused.
    bool sendCode(bool resend);
    void showCodePending();
    void setInputsEnabled(bool enabled);
    void complete();
    // The details open for change again, no code pending.
    void backToFilling();
    void clearFields();
    void refuse(const QString &caption, const QString &text, QWidget *focus = nullptr);

    AppContext &m_ctx;
    // Seconds left of the code last sent, and the server's record of it (row 0 once used or
    // given up).
    int gerisayim = 0;
    SignUpStore::Code m_code;

    QGroupBox *G_PelkoranBilgi = nullptr;
    QLineEdit *E_ApartAdi = nullptr;
    QLineEdit *E_ApartAdres = nullptr;
    QComboBox *ComboIsinma = nullptr;
    QLineEdit *E_ApartM2 = nullptr;
    QGroupBox *G_YoneticiBilgi = nullptr;
    QLineEdit *E_YonAdi = nullptr;
    QLineEdit *E_YonMail = nullptr;
    QLineEdit *E_YonSifre = nullptr;
    QLineEdit *E_YonSifre2 = nullptr;
    QLabel *LSifre = nullptr;
    QLineEdit *E_YonTel = nullptr;
    QGroupBox *G_HizmetSozlesmesi = nullptr;
    QCheckBox *CheckOnay = nullptr;
    QPushButton *BtnYeniKullaniciKaydet = nullptr;
    QPushButton *BtnGeri = nullptr;
    QGroupBox *G_SmsOnay = nullptr;
    QLabel *LGeriSayim = nullptr;
    QLineEdit *E_SmsOnayGir = nullptr;
    QPushButton *BtnUyeligiTamamla = nullptr;
    QLabel *LTekrarSmsGonder = nullptr;
    QTimer *TimSmsOnay = nullptr;
};
