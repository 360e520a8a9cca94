#pragma once

#include <QDialog>
#include <functional>

struct AppContext;
class QLineEdit;
class QPushButton;
class QLabel;

// "Şifremi Unuttum": the e-mail, a code texted to the user's registered phone by the server,
// and the new password twice. The server never says whether an address is registered: the
// answer to the code request is the same either way, and a wrong address fails like a
// wrong code.
class TFrmSifreSifirla : public QDialog {
    Q_OBJECT
public:
    // door: opens the sign-in account's connection (the main window's ConnectDB).
    TFrmSifreSifirla(AppContext &ctx, const QString &email, std::function<bool()> door, QWidget *parent = nullptr);

    void BtnKodGonderClick();
    void BtnSifreyiDegistirClick();

    // The address the password was reset for, empty until it was.
    const QString &resetFor() const { return m_resetFor; }

private:
    void refuse(const QString &caption, const QString &text, QLineEdit *focus);

    AppContext &m_ctx;
    std::function<bool()> m_door;
    QLineEdit *E_SifirlaMail = nullptr;
    QLineEdit *E_SifirlaKod = nullptr;
    QLineEdit *E_YeniSifre1 = nullptr;
    QLineEdit *E_YeniSifre2 = nullptr;
    QPushButton *BtnKodGonder = nullptr;
    QPushButton *BtnSifreyiDegistir = nullptr;
    QLabel *LBilgi = nullptr;
    qint64 m_codeRow = 0;
    QString m_codeFor;
    QString m_resetFor;
};
