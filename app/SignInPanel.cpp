/*
 * Shows the sign-in group over the drawn background and runs the sign-in from Devam, the arrow
 * picture or Enter in the password field. signIn checks the fields and connects through
 * ConnectionKeeper. It then compares the server's published version with this build and runs
 * SignIn::run. Finally it fills the session from findUser before calling signedIn. The e-mail is
 * kept in system.ini under the user's config folder: read by loadRememberedEmail, written only
 * after a successful sign-in.
 */
#include "app/SignInPanel.h"

#include "app/AppVersion.h"
#include "app/ConnectionKeeper.h"
#include "app/IniFile.h"
#include "app/Pictures.h"
#include "app/SignIn.h"
#include "app/reset/FrmSifreSifirla.h"
#include "app/update/UpdateFiles.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/KeyConventions.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SignInPanel::SignInPanel(AppContext &ctx, ConnectionKeeper &connection, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_connection(connection)
{
    // The object names let the widgets be found by name, as the hidden Devam button is by the
    // tests.
    setObjectName(QStringLiteral("Plogin"));
    img_login = new QLabel(this);
    img_login->setObjectName(QStringLiteral("img_login"));
    img_login->setPixmap(loginBackground());
    // The 1200×800 picture stretches to the label, which placeGroup sizes to the whole panel.
    img_login->setScaledContents(true);

    GroupBox6 = new QGroupBox(this);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    // The fixed size keeps placeGroup's placement predictable. In a 1200×900 window the group
    // spans (400, 300) to (780, 550).
    GroupBox6->setFixedSize(380, 250);
    GroupBox6->setStyleSheet(QStringLiteral(
        "QGroupBox#GroupBox6 { background: rgba(255,255,255,235); border: 1px solid #8aa4c0; border-radius: 8px; }"));
    auto *form = new QVBoxLayout(GroupBox6);
    form->setContentsMargins(20, 16, 20, 16);

    auto *Label40 = new QLabel(QStringLiteral("E-Mail Adresi"), GroupBox6);
    Label40->setObjectName(QStringLiteral("Label40"));
    EKullaniciKodu = new QLineEdit(GroupBox6);
    EKullaniciKodu->setObjectName(QStringLiteral("EKullaniciKodu"));
    EKullaniciKodu->setMaxLength(150);
    EKullaniciKodu->setPlaceholderText(QStringLiteral("e-mail adresinizi giriniz."));
    auto *Label41 = new QLabel(QStringLiteral("Şifre"), GroupBox6);
    Label41->setObjectName(QStringLiteral("Label41"));
    ESifre = new QLineEdit(GroupBox6);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    ESifre->setPlaceholderText(QStringLiteral("Şifrenizi Giriniz"));

    auto *row = new QHBoxLayout;
    row->addWidget(ESifre, 1);
    // BtnDevam is created further down. The lambda only dereferences it on a later click, by which
    // time it is set.
    auto *Img_Devam = new ClickableLabel(GroupBox6, [this] { BtnDevam->click(); });
    Img_Devam->setObjectName(QStringLiteral("Img_Devam"));
    Img_Devam->setPixmap(tilePixmap(QStringLiteral("→"), QColor(0x2e, 0x7d, 0x32)).scaled(48, 36, Qt::KeepAspectRatio,
                                                                                          Qt::SmoothTransformation));
    row->addWidget(Img_Devam);

    // The arrow picture stands for it; the button stays for the keyboard's Enter and the tests.
    BtnDevam = new QPushButton(QStringLiteral("Devam"), GroupBox6);
    BtnDevam->setObjectName(QStringLiteral("BtnDevam"));
    BtnDevam->hide();
    auto *BtnSifremiUnuttum = new QPushButton(QStringLiteral("Şifremi Unuttum"), GroupBox6);
    BtnSifremiUnuttum->setObjectName(QStringLiteral("BtnSifremiUnuttum"));
    auto *BtnYeniKullanici = new QPushButton(QStringLiteral("Yeni Kayıt Oluştur"), GroupBox6);
    BtnYeniKullanici->setObjectName(QStringLiteral("BtnYeniKullanici"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnSifremiUnuttum);
    buttons->addWidget(BtnYeniKullanici);

    form->addWidget(Label40);
    form->addWidget(EKullaniciKodu);
    form->addSpacing(6);
    form->addWidget(Label41);
    form->addLayout(row);
    form->addStretch(1);
    form->addLayout(buttons);
    form->addWidget(BtnDevam);

    lowerCaseOnly(EKullaniciKodu);
    enterMovesTo(EKullaniciKodu, ESifre);
    enterRuns(ESifre, [this] { BtnDevamClick(); });
    connect(BtnDevam, &QPushButton::clicked, this, &SignInPanel::BtnDevamClick);
    connect(BtnYeniKullanici, &QPushButton::clicked, this, &SignInPanel::BtnYeniKullaniciClick);
    connect(BtnSifremiUnuttum, &QPushButton::clicked, this, &SignInPanel::BtnSifremiUnuttumClick);
}

void SignInPanel::setMachine(const QString &name, const QString &ip)
{
    m_machineName = name;
    m_machineIp = ip;
}

QString SignInPanel::systemIniPath() const
{
    // The folder is created even for a read, so the path returned is always writable into when the
    // folder can be made.
    QDir().mkpath(m_ctx.userConfigDir);
    return QDir(m_ctx.userConfigDir).filePath(QStringLiteral("system.ini"));
}

void SignInPanel::loadRememberedEmail()
{
    // The non-ASCII key is written as it stands, which IniFile keeps unencoded. A missing file or
    // key leaves the field empty.
    EKullaniciKodu->setText(IniFile::readValue(systemIniPath(), QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")));
}

void SignInPanel::showAgain(const QString &email)
{
    // An empty e-mail leaves both fields as they were. A new e-mail also clears any old password.
    if (!email.isEmpty()) {
        EKullaniciKodu->setText(email);
        ESifre->clear();
    }
    show();
    FormActivate();
}

void SignInPanel::FormActivate()
{
    // Nothing takes focus while the panel is hidden, or when both fields are already filled.
    if (!isVisible())
        return;
    if (EKullaniciKodu->text().isEmpty())
        EKullaniciKodu->setFocus();
    else if (ESifre->text().isEmpty())
        ESifre->setFocus();
}

void SignInPanel::placeGroup()
{
    const QWidget *w = window();
    // The offsets come from the top-level window, not this panel. The picture is resized and
    // lowered under the group on every call.
    GroupBox6->move(w->width() / 3, w->height() / 3);
    img_login->setGeometry(rect());
    img_login->lower();
}

void SignInPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeGroup();
}

void SignInPanel::BtnDevamClick()
{
    // signIn rethrows some DbErrors; they are left to runHandler rather than caught here.
    runHandler(m_ctx.ui, [this] { signIn(); });
}

void SignInPanel::BtnYeniKullaniciClick()
{
    // Checked before hiding, so with no connection the sign-in panel stays up and no sign-up
    // opens.
    if (!m_ctx.online()) {
        m_ctx.ui.message(QString(),
                         QStringLiteral("Programı Kullanabilmeniz için Bilgisayarınızın İnternete Bağlı olması Gerekmektedir."));
        return;
    }
    hide();
    // With no opener set by the window, the panel is only hidden.
    if (openSignUp)
        openSignUp();
}

void SignInPanel::BtnSifremiUnuttumClick()
{
    // The dialog starts from the typed e-mail and connects through the same ConnectionKeeper.
    TFrmSifreSifirla reset(m_ctx, EKullaniciKodu->text(), [this] { return m_connection.ConnectDB(); }, window());
    // Only an accepted dialog that names an address changes the fields. It fills that e-mail and
    // empties the password.
    if (reset.exec() == QDialog::Accepted && !reset.resetFor().isEmpty()) {
        EKullaniciKodu->setText(reset.resetFor());
        ESifre->clear();
        ESifre->setFocus();
    }
}

void SignInPanel::signIn()
{
    const QString email = EKullaniciKodu->text();
    if (email.isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Hata: 1"), QStringLiteral("Kullanıcı Kodunuzu Giriniz "));
        EKullaniciKodu->setFocus();
        return;
    }
    if (ESifre->text().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Hata: 2"), QStringLiteral("Şifrenizi Giriniz "));
        ESifre->setFocus();
        return;
    }
    // Both fields must be filled before anything is sent. A failed connection stops here, before
    // the version check.
    if (!m_connection.ConnectDB()) {
        m_ctx.ui.message(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "));
        return;
    }
    m_connection.startKeepAlive();

    const PublishedVersion published = SignInStore::publishedVersion(m_ctx.db.handle());
    // Any difference counts, older or newer. An empty published version (no active row) differs
    // from every non-empty build text, so it also stops the sign-in.
    if (published.version != appVersionText()) {
        // For a package install only a message is shown, naming the published version or saying
        // none is published. Nothing is downloaded.
        if (m_ctx.packageInstall) {
            // The program files belong to the package manager: the update is a new package.
            m_ctx.ui.message(QStringLiteral("Hata: 6."),
                             QStringLiteral(" Veriyon Farkı Vardır. Bu program paketle kurulmuştur; yeni sürümün "
                                            "paketini kurunuz (%1), ardından programı yeniden açınız. ")
                                 .arg(published.version.isEmpty() ? QStringLiteral("yayımlanan sürüm yok")
                                                                  : published.version));
            return;
        }
        // Declining the update still returns: no sign-in runs while the versions differ.
        if (m_ctx.ui.question(QStringLiteral("Hata: 6."), QStringLiteral(" Veriyon Farkı Vardır. Yeni veriyon indirilsin mi? ")))
            startUpdate(published);
        return;
    }

    SignIn::Result result;
    try {
        // The same connection is passed as both door and building. A successful run therefore
        // leaves m_ctx.db open as the identity, no longer as the sign-in account.
        result = SignIn::run(m_ctx.db, m_ctx.config.db, m_ctx.db, email, ESifre->text(), m_machineName, m_machineIp,
                             appVersionText());
    } catch (const DbError &e) {
        // A refusal on an open connection is the server's word, shown as any other.
        if (m_ctx.db.isOpen())
            throw;
        // The identity's connection could not be opened, and the sign-in account's is gone
        // with it; the next attempt opens it again.
        m_ctx.db.close();
        // The error's own text follows the connection message.
        m_ctx.ui.message(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. ") + e.text());
        return;
    }
    switch (result.status) {
    case SignInRoutines::ServerSignIn::Status::Wrong:
        // With the flag set the server was never asked. The break skips the wrong-credentials
        // message and reaches the server-fault message below.
        if (result.unusableKeySalt)
            break;
        m_ctx.ui.message(QStringLiteral("Hata: 3"), QStringLiteral("Giriş Bilgileriniz Hatalıdır "));
        ESifre->setFocus();
        return;
    case SignInRoutines::ServerSignIn::Status::Blocked:
        m_ctx.ui.message(QStringLiteral("Hata: 5"), SignInRoutines::blockedText(result.blockedUntil));
        ESifre->setFocus();
        return;
    case SignInRoutines::ServerSignIn::Status::Passive:
        m_ctx.ui.message(QStringLiteral("Hata: 4"), QStringLiteral("Girişiniz Pasife Alınmış."));
        return;
    case SignInRoutines::ServerSignIn::Status::SignedIn:
        break;
    }
    if (result.unusableKeySalt) {
        // Closed as in the other failed branches after a connection was made, so the next attempt
        // connects afresh.
        m_ctx.db.close();
        m_ctx.ui.message(QStringLiteral("Sunucu Hatası"),
                         QStringLiteral("Sunucunun gönderdiği şifre bilgisi kullanılamıyor. Bu, sunucudaki bir hatadır; "
                                        "internet bağlantınızla ilgili değildir. Lütfen sistem yöneticinize bildiriniz."));
        return;
    }
    // Set first, then undone along with closing the connection when the identity cannot read its
    // user row.
    m_ctx.identity = result.identity;
    const auto found = SignInStore::findUser(m_ctx.db.handle(), result.userId);
    if (!found) {
        m_ctx.identity = BuildingIdentity();
        m_ctx.db.close();
        m_ctx.ui.message(QStringLiteral("Hata: 3"), QStringLiteral("Giriş Bilgileriniz Hatalıdır "));
        return;
    }

    // The session is filled only once the server has signed the user in and written the
    // login row: a failed sign-in leaves the program signed out.
    GirisBilgileri user = found->user;
    // This PC's name and address go into the user record, and the server's login row into the
    // personal settings, before the session is replaced.
    user.PC_NAME = m_machineName;
    user.PC_IP = m_machineIp;
    KisiselAyar personal = found->personal;
    personal.T_GIRIS_SIRA = result.loginRow;
    Session &s = m_ctx.session;
    s.girisBilgileri = user;
    s.kisiselAyar = personal;
    s.pelkoranBilgi = found->building;
    hide();
    if (signedIn)
        signedIn();
    // The e-mail is remembered only after the panel is hidden and the window has been handed the
    // signed-in program.
    IniFile::writeValue(systemIniPath(), QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), email);
}

void SignInPanel::startUpdate(const PublishedVersion &published)
{
    hide();
    QString error;
    // For NotVerified, IniNotWritten and LaunchFailed, error carries the detail shown. For
    // DownloadFailed the message names the updater file instead.
    switch (fetchAndStartUpdater(m_ctx.programDir, m_ctx.config.ftp, m_ctx.config.update, appVersionText(),
                                 published, &error)) {
    case UpdateStart::Started:
        // With the updater started, this program ends through the context.
        m_ctx.terminate();
        return;
    case UpdateStart::DownloadFailed:
        m_ctx.ui.message(QString(), QStringLiteral("Dosya Alınamadı\r(%1)").arg(updaterFileName()), Ui::Icon::Error);
        return;
    case UpdateStart::NotVerified:
        // The downloaded updater failed its checksum or its signature: it is gone, nothing ran.
        m_ctx.ui.message(QStringLiteral("Güncelleme"),
                         QStringLiteral("Güncelleme doğrulanamadı. İndirilen dosya yayımlanan sürümle eşleşmediği için "
                                        "çalıştırılmadı ve silindi.\n%1")
                             .arg(error),
                         Ui::Icon::Error);
        return;
    case UpdateStart::IniNotWritten:
    case UpdateStart::LaunchFailed:
        m_ctx.ui.message(QStringLiteral("Güncelleme"), error, Ui::Icon::Error);
        return;
    }
}
