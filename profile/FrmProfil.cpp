/*
 * Shows the signed-in manager's name and e-mail and lets them change their password. The
 * constructor builds a read-only info group and a hidden change group, then loads the profile
 * through FormCreate. Opening the change group clears its three fields. Saving validates them
 * locally, then calls ProfileStore::changePassword over a separate connection and maps its status
 * to a message; on success it stores the returned key in the shared context.
 */
#include "profile/FrmProfil.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/LinkLabel.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/KeyConventions.h"
#include "db/Database.h"
#include "db/PasswordKey.h"
#include "profile/ProfileStore.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kShow = QStringLiteral("Şifreyi Göster");
const QString kHide = QStringLiteral("Şifreyi Gizle");

// A display-only field: read-only and skipped by focus, so Tab moves past it.
QLineEdit *shownField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The three password inputs share this setup: they are masked, capped at kMaxPasswordLength, and
// show the hint both as placeholder and tooltip.
QLineEdit *passwordField(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    edit->setMaxLength(TFrmProfil::kMaxPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    // Masked characters read as "*", whatever the style would draw.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    enterMovesNext(edit);
    return edit;
}

// A ClickableLabel that runs onClick when activated, given an object name like the other widgets.
ClickableLabel *link(QWidget *parent, const char *name, const QString &text, std::function<void()> onClick)
{
    auto *label = new ClickableLabel(parent, std::move(onClick), text);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TFrmProfil::TFrmProfil(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmProfil"));
    setWindowTitle(QStringLiteral("Kullanıcı Profil"));

    auto *info = new QGroupBox(QStringLiteral("Kullanıcı Bilgileri"), this);
    info->setObjectName(QStringLiteral("GroupKullaniciBilgileri"));
    auto *infoForm = new QFormLayout(info);
    E_YoneticiAdi = shownField(info, "E_YoneticiAdi");
    E_YoneticiMail = shownField(info, "E_YoneticiMail");
    E_Sifre = shownField(info, "E_Sifre");
    E_YoneticiAdi->setMinimumWidth(300);
    infoForm->addRow(QStringLiteral("Adı Soyadı"), E_YoneticiAdi);
    infoForm->addRow(QStringLiteral("E-Mail Adresi"), E_YoneticiMail);
    infoForm->addRow(QStringLiteral("Şifreniz(Gizli)"), E_Sifre);
    // Clicking this note runs LSifreClick, the same toggle as the show/hide link in the change
    // group.
    Label10 = link(info, "Label10",
                   QStringLiteral("Güveliğiniz için şifreniz sistemde belli bir algoritma ile şifrelenmistir."),
                   [this] { LSifreClick(); });
    Label10->setWordWrap(true);
    Label10->setStyleSheet(QStringLiteral("color: #555;"));
    infoForm->addRow(Label10);
    Label3 = link(info, "Label3", QStringLiteral("Şifre Değiştir"), [this] { Label3Click(); });
    Label3->takeKeyboard();
    styleAsLink(Label3, QStringLiteral("#1565c0"));
    infoForm->addRow(Label3);

    G_SifreDegistir = new QGroupBox(QStringLiteral("Yeni Şifre Belirle"), this);
    G_SifreDegistir->setObjectName(QStringLiteral("G_SifreDegistir"));
    auto *groupLayout = new QVBoxLayout(G_SifreDegistir);
    Label7 = link(G_SifreDegistir, "Label7", QStringLiteral("x "), [this] { Label7Click(); });
    Label7->setToolTip(QStringLiteral("Kapat"));
    Label7->takeKeyboard();
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(Label7);
    groupLayout->addLayout(top);
    auto *form = new QFormLayout;
    E_MevcutSifre = passwordField(G_SifreDegistir, "E_MevcutSifre", QStringLiteral("Şu Anki Şifre"));
    E_YeniSifre = passwordField(G_SifreDegistir, "E_YeniSifre", QStringLiteral("Şifre"));
    E_YeniSifre2 = passwordField(G_SifreDegistir, "E_YeniSifre2", QStringLiteral("Şifre Tekrar"));
    form->addRow(QStringLiteral("Şu Anki Şifre"), E_MevcutSifre);
    form->addRow(QStringLiteral("Şifre"), E_YeniSifre);
    form->addRow(QStringLiteral("Şifre Tekrar"), E_YeniSifre2);
    groupLayout->addLayout(form);
    LSifre = link(G_SifreDegistir, "LSifre", kShow, [this] { LSifreClick(); });
    LSifre->takeKeyboard();
    LSifre->setStyleSheet(QStringLiteral("color: #1565c0;"));
    BtnSifreKaydet = new QPushButton(QStringLiteral("Yeni Şifreyi Kaydet"), G_SifreDegistir);
    BtnSifreKaydet->setObjectName(QStringLiteral("BtnSifreKaydet"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LSifre);
    bottom->addStretch(1);
    bottom->addWidget(BtnSifreKaydet);
    groupLayout->addLayout(bottom);
    // Hidden until Label3 is clicked; Label7 hides it again.
    G_SifreDegistir->hide();

    auto *layout = new QVBoxLayout(this);
    // With a fixed size constraint the window follows its contents, so showing or hiding the
    // change group grows or shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(info);
    layout->addWidget(G_SifreDegistir);

    connect(BtnSifreKaydet, &QPushButton::clicked, this, &TFrmProfil::BtnSifreKaydetClick);
    // Runs after every widget exists, since FormCreate writes into the info fields.
    runHandler(m_ctx.ui, [this] { FormCreate(); });
}

QString TFrmProfil::storedPasswordMask()
{
    // Always eight stars, whatever the real password's length, so the field reveals nothing about
    // it.
    return QStringLiteral("********");
}

void TFrmProfil::FormCreate()
{
    const Session &s = m_ctx.session;
    const auto profile = ProfileStore::load(m_ctx.db.handle(), s.girisBilgileri.USERID, s.pelkoranBilgi.APART_ID);
    // When no profile comes back, the fields stay empty and the password field shows no mask.
    if (!profile)
        return;
    E_YoneticiAdi->setText(profile->name);
    E_YoneticiMail->setText(profile->email);
    E_Sifre->setText(storedPasswordMask());
}

void TFrmProfil::Label3Click()
{
    // Each opening starts from empty fields, so text from an earlier try does not linger, and
    // focus goes to the current password.
    G_SifreDegistir->show();
    E_MevcutSifre->clear();
    E_YeniSifre->clear();
    E_YeniSifre2->clear();
    E_MevcutSifre->setFocus();
}

void TFrmProfil::Label7Click()
{
    G_SifreDegistir->hide();
}

void TFrmProfil::LSifreClick()
{
    // The link's own text holds the state: while it reads kShow, a click reveals all three fields
    // and switches the text to kHide, and the next click masks them again.
    const bool show = LSifre->text() == kShow;
    const QLineEdit::EchoMode mode = show ? QLineEdit::Normal : QLineEdit::Password;
    E_MevcutSifre->setEchoMode(mode);
    E_YeniSifre->setEchoMode(mode);
    E_YeniSifre2->setEchoMode(mode);
    LSifre->setText(show ? kHide : kShow);
}

void TFrmProfil::BtnSifreKaydetClick()
{
    runHandler(m_ctx.ui, [this] { save(); });
}

void TFrmProfil::save()
{
    // The current password first: a PC left signed in must not be enough to take the account.
    if (E_MevcutSifre->text().isEmpty()) {
        // The checks run in order and stop at the first failure, moving focus to the field to
        // correct; only the mismatch check leaves focus where it was.
        m_ctx.ui.message(QStringLiteral("Yeni Şifre"), QStringLiteral("Şu Anki Şifrenizi Giriniz. "));
        E_MevcutSifre->setFocus();
        return;
    }
    if (E_YeniSifre->text().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Yeni Şifre"), QStringLiteral("Yeni Şifrenizi Giriniz. "));
        E_YeniSifre->setFocus();
        return;
    }
    if (E_YeniSifre2->text().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Yeni Şifre"), QStringLiteral("Yeni Şifrenizin Tekrarını Giriniz. "));
        E_YeniSifre2->setFocus();
        return;
    }
    if (E_YeniSifre->text() != E_YeniSifre2->text()) {
        m_ctx.ui.message(QStringLiteral("Yeni Şifre Hata"), QStringLiteral("Yeni Şifreniz Uyuşmuyor. "));
        return;
    }
    // Length is tested after the match test, so both new fields already agree; size() counts
    // UTF-16 code units.
    if (E_YeniSifre->text().size() < PasswordKey::MinimumLength) {
        m_ctx.ui.message(QStringLiteral("Yeni Şifre Hata"),
                         QStringLiteral("Yeni Şifreniz En Az %1 Karakter Olmalıdır. ").arg(PasswordKey::MinimumLength));
        E_YeniSifre->setFocus();
        return;
    }
    // The change goes through the sign-in account's routine, which checks the current password.
    Database door(QStringLiteral("profil_giris"));
    // A separate named connection is opened from the config rather than reusing m_ctx.db, and it
    // is closed right after the call, before the result is read.
    if (!door.open(m_ctx.config.db)) {
        m_ctx.ui.message(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "));
        return;
    }
    QString key;
    QDateTime until;
    // key and until are outputs: until is read only when the status is Blocked, and key only when
    // it is SignedIn.
    const auto status = ProfileStore::changePassword(door.handle(), m_ctx.session.girisBilgileri.KULLANICIKODU,
                                                     E_MevcutSifre->text(), E_YeniSifre->text(), &key, &until);
    door.close();
    // Blocked is tested first, so a locked account gets the wait text built from until instead of
    // the wrong-password message.
    if (status == SignInRoutines::ServerSignIn::Status::Blocked) {
        m_ctx.ui.message(QStringLiteral("Hata: 5"), SignInRoutines::blockedText(until));
        return;
    }
    if (status != SignInRoutines::ServerSignIn::Status::SignedIn) {
        // The server counts the try with the sign-in's: the manager is told before the next one.
        m_ctx.ui.message(QStringLiteral("Yeni Şifre Hata"),
                         QStringLiteral("Şu Anki Şifreniz Hatalıdır. Hatalı denemeler, girişteki hatalı denemelerle birlikte "
                                        "sayılır; sınır aşılınca giriş bir süre bekletilir."));
        E_MevcutSifre->setFocus();
        return;
    }
    // A reconnection asks the server with the new key from now on.
    m_ctx.identity.key = key;
    m_ctx.ui.notify(QStringLiteral("Şifre Değişimi Başarılı "));
    // The mask is set again and all three fields are emptied; the change group stays open.
    E_Sifre->setText(storedPasswordMask());
    E_MevcutSifre->clear();
    E_YeniSifre->clear();
    E_YeniSifre2->clear();
}
