#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

class ClickableLabel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The signed-in user's name and e-mail address, and the password change. The stored password
// digest is never shown: its field holds a fixed mask whenever a password is set.
class TFrmProfil : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmProfil(AppContext &ctx, QWidget *parent = nullptr);

    // What the password field shows in place of the stored digest.
    static QString storedPasswordMask();
    // As long as sign-up and the reset take: a line edit's own limit. A shorter field would
    // cut a long current password, and each such try counts toward the sign-in lockout.
    static constexpr int kMaxPasswordLength = 32767;

public Q_SLOTS:
    void Label3Click();
    void Label7Click();
    void LSifreClick();
    void BtnSifreKaydetClick();

private:
    void FormCreate();
    void save();

    AppContext &m_ctx;

    QLineEdit *E_YoneticiAdi = nullptr;
    QLineEdit *E_YoneticiMail = nullptr;
    QLineEdit *E_Sifre = nullptr;
    QLabel *Label10 = nullptr;
    ClickableLabel *Label3 = nullptr;
    QGroupBox *G_SifreDegistir = nullptr;
    QLineEdit *E_MevcutSifre = nullptr;
    QLineEdit *E_YeniSifre = nullptr;
    QLineEdit *E_YeniSifre2 = nullptr;
    ClickableLabel *LSifre = nullptr;
    ClickableLabel *Label7 = nullptr;
    QPushButton *BtnSifreKaydet = nullptr;
};
