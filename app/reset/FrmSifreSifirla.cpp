/*
 * The password-reset dialog: the user asks for a code for an e-mail address, then types the code
 * and a new password twice. Asking for a code enables the second half of the form and keeps the
 * server's code row and the normalised address it was asked for. The reset sends those back with
 * the typed code and a key derived locally under a fresh salt. Every rejected step goes through
 * refuse, which shows a message and returns focus to the field to correct. The m_door callback
 * must return true before each server call.
 */
#include "app/reset/FrmSifreSifirla.h"

#include "app/signup/SignUpCode.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/PasswordKey.h"
#include "db/SignInRoutines.h"
#include "ui/AppContext.h"
#include "ui/Handler.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Şifre Sıfırlama");

// A masked line edit; the object name is set from the given name.
QLineEdit *passwordField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

TFrmSifreSifirla::TFrmSifreSifirla(AppContext &ctx, const QString &email, std::function<bool()> door, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_door(std::move(door))
{
    setObjectName(QStringLiteral("TFrmSifreSifirla"));
    setWindowTitle(QStringLiteral("Şifremi Unuttum"));
    setModal(true);

    // Starts with the address handed in by the caller; lowerCaseOnly keeps what is typed in lower
    // case.
    E_SifirlaMail = new QLineEdit(email, this);
    E_SifirlaMail->setObjectName(QStringLiteral("E_SifirlaMail"));
    E_SifirlaMail->setMaxLength(150);
    E_SifirlaMail->setPlaceholderText(QStringLiteral("e-mail adresinizi giriniz."));
    lowerCaseOnly(E_SifirlaMail);
    BtnKodGonder = new QPushButton(QStringLiteral("Kod Gönder"), this);
    BtnKodGonder->setObjectName(QStringLiteral("BtnKodGonder"));
    LBilgi = new QLabel(this);
    LBilgi->setObjectName(QStringLiteral("LBilgi"));
    LBilgi->setWordWrap(true);
    // Room for the two lines of the notice before it is written.
    LBilgi->setMinimumHeight(LBilgi->fontMetrics().lineSpacing() * 2 + 6);
    // The code field takes SignUpCode::Length digits, the same length BtnSifreyiDegistirClick
    // checks before anything goes to the server.
    E_SifirlaKod = digitsField(this, "E_SifirlaKod", SignUpCode::Length);
    E_YeniSifre1 = passwordField(this, "E_YeniSifre1");
    E_YeniSifre2 = passwordField(this, "E_YeniSifre2");
    BtnSifreyiDegistir = new QPushButton(QStringLiteral("Şifreyi Değiştir"), this);
    BtnSifreyiDegistir->setObjectName(QStringLiteral("BtnSifreyiDegistir"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("BtnKapat"));
    // Enter in a field is the field's (it asks for the code, moves on, or resets at the end);
    // no button is the dialog's default, and a button with the focus takes Enter itself.
    for (QPushButton *b : {BtnKodGonder, BtnSifreyiDegistir, close}) {
        b->setAutoDefault(false);
        enterPresses(b);
    }

    auto *form = new QFormLayout;
    auto *mailRow = new QHBoxLayout;
    mailRow->addWidget(E_SifirlaMail, 1);
    mailRow->addWidget(BtnKodGonder);
    form->addRow(QStringLiteral("E-Mail Adresi"), mailRow);
    form->addRow(LBilgi);
    form->addRow(QStringLiteral("SMS Kodu"), E_SifirlaKod);
    form->addRow(QStringLiteral("Yeni Şifre"), E_YeniSifre1);
    form->addRow(QStringLiteral("Yeni Şifre Tekrar"), E_YeniSifre2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSifreyiDegistir);
    buttons->addWidget(close);
    auto *page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addLayout(buttons);
    setMinimumWidth(520);

    // Enter walks from the code to the first password; from the second password it runs the reset
    // (connected below).
    for (QWidget *w : {static_cast<QWidget *>(E_SifirlaKod), static_cast<QWidget *>(E_YeniSifre1)})
        enterMovesNext(w);
    connect(E_SifirlaMail, &QLineEdit::returnPressed, this, &TFrmSifreSifirla::BtnKodGonderClick);
    connect(E_YeniSifre2, &QLineEdit::returnPressed, this, &TFrmSifreSifirla::BtnSifreyiDegistirClick);
    connect(BtnKodGonder, &QPushButton::clicked, this, &TFrmSifreSifirla::BtnKodGonderClick);
    connect(BtnSifreyiDegistir, &QPushButton::clicked, this, &TFrmSifreSifirla::BtnSifreyiDegistirClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The code and password half stays disabled until BtnKodGonderClick has a code row to use.
    for (QWidget *w : {static_cast<QWidget *>(E_SifirlaKod), static_cast<QWidget *>(E_YeniSifre1),
                       static_cast<QWidget *>(E_YeniSifre2), static_cast<QWidget *>(BtnSifreyiDegistir)})
        w->setEnabled(false);
}

// A null focus leaves the focus where it was, as for connection or expiry notices that no field
// can correct.
void TFrmSifreSifirla::refuse(const QString &caption, const QString &text, QLineEdit *focus)
{
    m_ctx.ui.message(caption, text);
    if (focus)
        focus->setFocus();
}

void TFrmSifreSifirla::BtnKodGonderClick()
{
    runHandler(m_ctx.ui, [this] {
        // An address whose key comes back empty is refused before any server call.
        const QString email = SignInRoutines::addressKey(E_SifirlaMail->text());
        if (email.isEmpty()) {
            refuse(QStringLiteral("Hata: 1"), QStringLiteral("Kullanıcı Kodunuzu Giriniz "), E_SifirlaMail);
            return;
        }
        // A missing door counts the same as one that answers false.
        if (!m_door || !m_door()) {
            refuse(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "), nullptr);
            return;
        }
        const auto code = SignInRoutines::requestResetCode(m_ctx.db.handle(), email, m_ctx.session.girisBilgileri.PC_NAME,
                                                           m_ctx.session.girisBilgileri.PC_IP);
        // Too many requests leaves the remembered row, the address and the form's enabled state as
        // they were.
        if (code.tooMany) {
            refuse(kCaption, QStringLiteral("Kısa sürede çok sayıda kod istendi. Lütfen bir saat sonra tekrar deneyin."),
                   nullptr);
            return;
        }
        // The row and the address key are checked again at reset time, so editing the address
        // after a request forces a new one.
        m_codeRow = code.row;
        m_codeFor = email;
        // The same words whether or not the address is registered.
        LBilgi->setText(QStringLiteral("Bu e-mail adresi kayıtlıysa, kayıtlı telefon numaranıza bir SMS kodu "
                                       "gönderildi. Kod 180 saniye geçerlidir."));
        for (QWidget *w : {static_cast<QWidget *>(E_SifirlaKod), static_cast<QWidget *>(E_YeniSifre1),
                           static_cast<QWidget *>(E_YeniSifre2), static_cast<QWidget *>(BtnSifreyiDegistir)})
            w->setEnabled(true);
        E_SifirlaKod->clear();
        E_SifirlaKod->setFocus();
    });
}

void TFrmSifreSifirla::BtnSifreyiDegistirClick()
{
    runHandler(m_ctx.ui, [this] {
        // A zero row means no code has been asked for. Comparing keys rather than raw text lets an
        // edit that normalises to the same address through.
        if (m_codeRow == 0 || SignInRoutines::addressKey(E_SifirlaMail->text()) != m_codeFor) {
            refuse(kCaption, QStringLiteral("Önce SMS kodu isteyiniz."), E_SifirlaMail);
            return;
        }
        // Only the length is checked here; the server decides whether the code is right.
        if (E_SifirlaKod->text().size() != SignUpCode::Length) {
            refuse(QStringLiteral("Eksik Bilgi"), QStringLiteral("Onay Kodunu eksik girdiniz."), E_SifirlaKod);
            return;
        }
        const QString password = E_YeniSifre1->text();
        if (password.size() < PasswordKey::MinimumLength) {
            refuse(QStringLiteral("Eksik Bilgi"),
                   QStringLiteral("Şifre en az %1 karakter olmalıdır. ").arg(PasswordKey::MinimumLength), E_YeniSifre1);
            return;
        }
        if (password != E_YeniSifre2->text()) {
            refuse(QStringLiteral("Eksik Bilgi"), QStringLiteral("Şifreler Uyuşmuyor. "), E_YeniSifre2);
            return;
        }
        if (!m_door || !m_door()) {
            refuse(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "), nullptr);
            return;
        }
        // The key is derived under a new salt at the cost the server asks for its accounts.
        const PasswordKey::Cost cost = SignInRoutines::keySalt(m_ctx.db.handle(), m_codeFor).cost;
        if (!PasswordKey::acceptable(cost))
            throw DbError(QStringLiteral("Sunucunun gönderdiği şifre bilgisi kullanılamıyor."));
        // Each reset gets a new salt, and only the derived key, never the password itself, is
        // passed to resetPassword.
        const QString salt = PasswordKey::newSalt();
        const QString key = PasswordKey::derive(password, salt, cost);
        switch (SignInRoutines::resetPassword(m_ctx.db.handle(), m_codeRow, m_codeFor, E_SifirlaKod->text(), salt, cost,
                                              key)) {
        case SignInRoutines::ResetOutcome::Done:
            // The address is recorded only on success, before accept() closes the dialog.
            m_resetFor = m_codeFor;
            m_ctx.ui.notify(kCaption, QString(), QStringLiteral("Şifreniz değiştirildi."),
                            QStringLiteral("Yeni şifrenizle giriş yapabilirsiniz."), QString());
            accept();
            return;
        // The dialog stays open with the same code row, so another guess can be sent without a new
        // request.
        case SignInRoutines::ResetOutcome::WrongCode:
            refuse(QStringLiteral("Eksik Bilgi"), QStringLiteral("Hatalı SMS Kodu Girdiniz."), E_SifirlaKod);
            return;
        // Focus is left alone; the code button is still enabled, so a new code can be asked for
        // and the row is replaced.
        case SignInRoutines::ResetOutcome::CodeExpired:
            refuse(QStringLiteral("Süre Doldu"),
                   QStringLiteral("Tek kullanımlık kodun süresi dolduğundan işleme devam edemezsiniz. Tekrardan mesaj "
                                  "atmayı deneyin."),
                   nullptr);
            return;
        }
    });
}
