/*
 * Builds and drives the sign-up panel. The constructor lays out the building, manager, terms and
 * code groups. requestCode checks the fields, the connection and whether the e-mail is free, then
 * sendCode asks the server for a texted code. While a code is pending, showCodePending locks the
 * input groups and a one-second timer counts gerisayim down from ValidSeconds. complete sends the
 * typed code, the details and a password key derived with the server's salt and cost, and
 * registerAccount's outcome decides whether the panel stays for another try, returns to filling or
 * hands the new e-mail to the sign-in group.
 */
#include "app/signup/SignUpPanel.h"

#include "db/SignInRoutines.h"
#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/LinkLabel.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/PhoneField.h"
#include "app/signup/SignUpCode.h"
#include "app/signup/SignUpStore.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/PasswordKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The caption shared by every field check and by the short-code and wrong-code refusals.
const QString kMissing = QStringLiteral("Eksik Bilgi");

// A maxLength of 0 or less leaves QLineEdit's own default limit in place.
QLineEdit *edit(QWidget *parent, const char *name, const QString &hint, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(hint);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// A width of 0 leaves the box to size itself in the panel's layout.
QGroupBox *group(QWidget *parent, const char *name, const QString &title, int width = 0)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    if (width > 0)
        g->setFixedWidth(width);
    return g;
}

// Parented to the group so the form row's caption is destroyed with it.
QLabel *caption(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

} // namespace

SignUpPanel::SignUpPanel(AppContext &ctx, QWidget *parent)
    : QFrame(parent), m_ctx(ctx)
{
    // Object names here and below match the member names, so widgets can be looked up by the same
    // names the code uses.
    setObjectName(QStringLiteral("PYeniKullanici"));
    setFrameShape(QFrame::StyledPanel);
    // The same 900 by 443 size that open() passes to setGeometry, so positioning never resizes the
    // panel.
    setFixedSize(900, 443);
    setAutoFillBackground(true);

    // The groups must exist before the layout below adds them; the code group comes last because
    // its layout pointer G_SmsOnay is used only once the right column is built.
    buildBuildingGroup();
    buildManagerGroup();
    buildTermsGroup();

    BtnYeniKullaniciKaydet = new QPushButton(QStringLiteral("Yeni Kullanıcı Bilgilerini Kaydet"), this);
    BtnYeniKullaniciKaydet->setObjectName(QStringLiteral("BtnYeniKullaniciKaydet"));
    BtnGeri = new QPushButton(QStringLiteral("<-- Geri"), this);
    BtnGeri->setObjectName(QStringLiteral("BtnGeri"));
    connect(BtnYeniKullaniciKaydet, &QPushButton::clicked, this, &SignUpPanel::BtnYeniKullaniciKaydetClick);
    connect(BtnGeri, &QPushButton::clicked, this, &SignUpPanel::BtnGeriClick);

    buildCodeGroup();

    // Left column: the two 370-wide detail groups. Right column: terms, the two buttons, then the
    // code group, taking all spare width through stretch 1.
    auto *left = new QVBoxLayout;
    left->addWidget(G_PelkoranBilgi);
    left->addWidget(G_YoneticiBilgi);
    left->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnGeri);
    buttons->addStretch(1);
    buttons->addWidget(BtnYeniKullaniciKaydet);
    auto *right = new QVBoxLayout;
    right->addWidget(G_HizmetSozlesmesi);
    right->addLayout(buttons);
    right->addWidget(G_SmsOnay);
    right->addStretch(1);
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);

    // Not started here: showCodePending starts it, and each timeout calls TimSmsOnayTimer to take
    // one second off gerisayim.
    TimSmsOnay = new QTimer(this);
    TimSmsOnay->setObjectName(QStringLiteral("TimSmsOnay"));
    TimSmsOnay->setInterval(1000);
    connect(TimSmsOnay, &QTimer::timeout, this, &SignUpPanel::TimSmsOnayTimer);
}

void SignUpPanel::buildBuildingGroup()
{
    // The trailing space in the title is kept as it stands.
    G_PelkoranBilgi = group(this, "G_PelkoranBilgi", QStringLiteral("Site - Pelkoranın "), 370);
    auto *form = new QFormLayout(G_PelkoranBilgi);
    // The columns' sizes: the name and the address as the building table holds them.
    E_ApartAdi = edit(G_PelkoranBilgi, "E_ApartAdi", QStringLiteral("Site - Pelkoran adı"), 150);
    E_ApartAdres = edit(G_PelkoranBilgi, "E_ApartAdres", QStringLiteral("Adres"), 500);
    // Three items, so a chosen heatingType is 0, 1 or 2. Index -1 shows the placeholder until the
    // user picks one, and fieldsComplete refuses that state.
    ComboIsinma = new QComboBox(G_PelkoranBilgi);
    ComboIsinma->setObjectName(QStringLiteral("ComboIsınma"));
    ComboIsinma->addItems({QStringLiteral("Bireysel"), QStringLiteral("Isı Pay Ölçer"), QStringLiteral("Merkezi")});
    ComboIsinma->setPlaceholderText(QStringLiteral("Seçiniz..."));
    ComboIsinma->setCurrentIndex(-1);
    pickOnlyCombo(ComboIsinma, true);
    E_ApartM2 = digitsField(G_PelkoranBilgi, "E_ApartM2", 5);
    E_ApartM2->setPlaceholderText(QStringLiteral("Site - Pelkoranın Toplam M2 Alanı"));
    form->addRow(caption(G_PelkoranBilgi, QStringLiteral("Adı")), E_ApartAdi);
    form->addRow(caption(G_PelkoranBilgi, QStringLiteral("Adresi")), E_ApartAdres);
    form->addRow(caption(G_PelkoranBilgi, QStringLiteral("Isınma Türü")), ComboIsinma);
    form->addRow(caption(G_PelkoranBilgi, QStringLiteral("Toplam M2")), E_ApartM2);
    // The combo is left out, so Enter does not move on from it.
    for (QWidget *field : {E_ApartAdi, E_ApartAdres, E_ApartM2})
        enterMovesNext(field);
}

void SignUpPanel::buildManagerGroup()
{
    G_YoneticiBilgi = group(this, "G_YoneticiBilgi", QStringLiteral("Yöneticinin "), 370);
    auto *form = new QFormLayout(G_YoneticiBilgi);
    E_YonAdi = edit(G_YoneticiBilgi, "E_YonAdi", QStringLiteral("Yöneticinin Adı Soyadı"), 150);
    // The e-mail becomes the sign-in code, which the sign-in field and the users' table hold
    // up to 150 characters.
    E_YonMail = edit(G_YoneticiBilgi, "E_YonMail", QStringLiteral("(*)Yöneticinin E-Mail Adresi"), 150);
    lowerCaseOnly(E_YonMail);
    E_YonSifre = edit(G_YoneticiBilgi, "E_YonSifre", QStringLiteral("Şifre Alanı"));
    E_YonSifre2 = edit(G_YoneticiBilgi, "E_YonSifre2", QStringLiteral("Şifre Alanı Tekrar"));
    // Both password fields start masked. LSifreClick later switches them together, so they always
    // share one echo mode.
    for (QLineEdit *e : {E_YonSifre, E_YonSifre2}) {
        e->setEchoMode(QLineEdit::Password);
        // Masked as "*", as the profile's password fields are.
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    // The label's text is also the toggle's state: LSifreClick and showCodePending compare it with
    // "Şifreyi Göster" exactly, so changing this wording means changing those comparisons too.
    LSifre = new ClickableLabel(G_YoneticiBilgi, [this] { LSifreClick(); }, QStringLiteral("Şifreyi Göster"));
    LSifre->setObjectName(QStringLiteral("LSifre"));
    styleAsLink(LSifre, QStringLiteral("#1a5fb4"));
    E_YonTel = new QLineEdit(G_YoneticiBilgi);
    E_YonTel->setObjectName(QStringLiteral("E_YonTel"));
    makePhoneField(E_YonTel);
    form->addRow(caption(G_YoneticiBilgi, QStringLiteral("Adı Soyadı")), E_YonAdi);
    form->addRow(caption(G_YoneticiBilgi, QStringLiteral("E-Mail Adresi ")), E_YonMail);
    form->addRow(caption(G_YoneticiBilgi, QStringLiteral("Şifre")), E_YonSifre);
    form->addRow(caption(G_YoneticiBilgi, QStringLiteral("Şifre Tekrar")), E_YonSifre2);
    // An empty caption puts the show/hide link under the password fields without a label.
    form->addRow(QString(), LSifre);
    form->addRow(caption(G_YoneticiBilgi, QStringLiteral("Telefon Numarası")), E_YonTel);
    // The phone field moves on with Enter by itself.
    for (QWidget *field : {E_YonAdi, E_YonMail, E_YonSifre, E_YonSifre2})
        enterMovesNext(field);
}

void SignUpPanel::buildTermsGroup()
{
    G_HizmetSozlesmesi = group(this, "G_HizmetSozlesmesi", QStringLiteral("Hizmet Sözleşmesi"));
    auto *v = new QVBoxLayout(G_HizmetSozlesmesi);
    v->setSpacing(3);
    // Read from the configuration each time the terms group is built, and put into the last term
    // through arg.
    const QString vendorEmail = m_ctx.config.vendor.email;
    const QStringList terms = {
        QStringLiteral("* Uygulamalarımızda, Girilen Veriler şifreli sunucularda sadece sizlerin görebileceği şekilde "
                       "depolanır ve 3. şahıs yada kurumlar ile paylaşılmaz."),
        QStringLiteral("* Programa giriş yapabilmek için kullandığınız bilgisayarın internete bağlı olması gerekmektedir."),
        QStringLiteral("* Her kullanıcının kendisine ait ve tek bir kullanıcı kodu olur ve bu kullanıcı kodu değiştirilemez."),
        QStringLiteral("* Kullanıcı şifresini başkalarıyla paylaşamaz. Şifresinin başkaları tarafından öğrenildiği "
                       "durumlarda şifresini değiştirmesi gerektiğini bilir"),
        QStringLiteral("* Program içerisinde yapılan tüm işlemlerin sistem tarafından kaydının tutulduğunu bilir. Geçmişe "
                       "yönelik sorgulamalarda kullanıcı koduna ait işlemlerin sorumlusu ilgili kullanıcıdır."),
        QStringLiteral("* Yazılımsal hata yada saldırı durumunda bilgilerinizin kaybolması durumunda sorumlu tavlimorak "
                       "tutulamaz. Bundan dolayı verilerinizi herdaim ücretsiz şekilde indiriniz."),
        QStringLiteral("* Q4T Pelkoran Yönet programının ekranları, raporları ve tüm içeriği Q4T Pelkoran'a aittir; izin "
                       "alınmadan kopyalanamaz, çoğaltılamaz ve dağıtılamaz."),
        QStringLiteral("* Hizmet sözleşmesi hakkındaki görüş ve önerilerinizi %1 adresine e-posta ile iletebilirsiniz.")
            .arg(vendorEmail),
    };
    // Numbers the eight term labels LSozlesme1 to LSozlesme8 in list order. Pre-increment makes
    // the first one 1.
    int n = 0;
    for (const QString &term : terms) {
        auto *line = new QLabel(term, G_HizmetSozlesmesi);
        line->setObjectName(QStringLiteral("LSozlesme%1").arg(++n));
        line->setWordWrap(true);
        v->addWidget(line);
    }
    CheckOnay = new QCheckBox(QStringLiteral("Hizmet Sözleşmesini kabul ediyorum."), G_HizmetSozlesmesi);
    CheckOnay->setObjectName(QStringLiteral("CheckOnay"));
    v->addWidget(CheckOnay);
}

// Grid: row 0 holds the instruction across columns 0 to 2, with the countdown in column 3 spanning
// both rows. Row 1 holds the code field, the confirm button and the resend link, whose column
// takes the spare width.
void SignUpPanel::buildCodeGroup()
{
    G_SmsOnay = group(this, "G_SmsOnay", QStringLiteral("SMS Onay"));
    auto *grid = new QGridLayout(G_SmsOnay);
    auto *Label49 = new QLabel(QStringLiteral("Telefonunuza gelen kodu giriniz."), G_SmsOnay);
    Label49->setObjectName(QStringLiteral("Label49"));
    LGeriSayim = new QLabel(G_SmsOnay);
    LGeriSayim->setObjectName(QStringLiteral("LGeriSayim"));
    QFont big = LGeriSayim->font();
    big.setBold(true);
    big.setPointSize(19);
    LGeriSayim->setFont(big);
    LGeriSayim->setMinimumWidth(60);
    LGeriSayim->setAlignment(Qt::AlignCenter);
    E_SmsOnayGir = digitsField(G_SmsOnay, "E_SmsOnayGir", SignUpCode::Length);
    E_SmsOnayGir->setAlignment(Qt::AlignCenter);
    E_SmsOnayGir->setFixedWidth(90);
    BtnUyeligiTamamla = new QPushButton(QStringLiteral("Onayla"), G_SmsOnay);
    BtnUyeligiTamamla->setObjectName(QStringLiteral("BtnUyeligiTamamla"));
    LTekrarSmsGonder = new ClickableLabel(G_SmsOnay, [this] { LTekrarSmsGonderClick(); }, QStringLiteral("Tekrar Kod Gönder"));
    LTekrarSmsGonder->setObjectName(QStringLiteral("LTekrarSmsGonder"));
    styleAsLink(LTekrarSmsGonder, QStringLiteral("#1a5fb4"));
    grid->addWidget(Label49, 0, 0, 1, 3);
    grid->addWidget(LGeriSayim, 0, 3, 2, 1);
    grid->addWidget(E_SmsOnayGir, 1, 0);
    grid->addWidget(BtnUyeligiTamamla, 1, 1);
    grid->addWidget(LTekrarSmsGonder, 1, 2);
    grid->setColumnStretch(2, 1);
    // Clicking Onayla and pressing Return in the code field reach the same handler.
    connect(BtnUyeligiTamamla, &QPushButton::clicked, this, &SignUpPanel::BtnUyeligiTamamlaClick);
    connect(E_SmsOnayGir, &QLineEdit::returnPressed, this, &SignUpPanel::BtnUyeligiTamamlaClick);
}

void SignUpPanel::open()
{
    // A finished sign-up leaves nothing behind for the next one.
    backToFilling();
    // Placed at a fixed spot in the parent, then raised so it covers the main window's other
    // panels.
    setGeometry(35, 34, 900, 443);
    raise();
    show();
    E_ApartAdi->setFocus();
}

void SignUpPanel::setInputsEnabled(bool enabled)
{
    // Only the three input groups: the code group and the two buttons are shown and hidden
    // separately by showCodePending and backToFilling.
    for (QWidget *g : {static_cast<QWidget *>(G_PelkoranBilgi), static_cast<QWidget *>(G_YoneticiBilgi),
                       static_cast<QWidget *>(G_HizmetSozlesmesi)})
        g->setEnabled(enabled);
}

void SignUpPanel::BtnGeriClick()
{
    // Leaves the fields as typed; open() resets only the code state, so the details are still
    // there next time.
    hide();
    if (showSignIn)
        showSignIn(QString());
}

void SignUpPanel::LSifreClick()
{
    // The text "Şifreyi Göster" means the fields are masked now, so this click unmasks both and
    // flips the text; any other text masks them again.
    const bool show = LSifre->text() == QStringLiteral("Şifreyi Göster");
    LSifre->setText(show ? QStringLiteral("Şifreyi Gizle") : QStringLiteral("Şifreyi Göster"));
    for (QLineEdit *e : {E_YonSifre, E_YonSifre2})
        e->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
}

void SignUpPanel::refuse(const QString &caption, const QString &text, QWidget *focus)
{
    m_ctx.ui.message(caption, text);
    // A null focus, as on connection errors, just shows the message.
    if (focus)
        focus->setFocus();
}

bool SignUpPanel::fieldsComplete()
{
    // Every condition is evaluated when the array is built, but only the first true one is
    // reported. For example, an empty address with everything else filled shows the address
    // message, focuses that field and returns false.
    const struct {
        // True when this check fails.
        bool missing;
        // A UTF-8 literal, converted with fromUtf8 so the Turkish letters survive.
        const char *text;
        // The widget given focus when this check is the one reported.
        QWidget *focus;
    } checks[] = {
        {E_ApartAdi->text().isEmpty(), "Site-Pelkoranın Adını Giriniz ", E_ApartAdi},
        {E_ApartAdres->text().isEmpty(), "Site-Pelkoranın Adresini Giriniz ", E_ApartAdres},
        {ComboIsinma->currentIndex() < 0, "Site-Pelkoranın Isınma Türünü Seçiniz. ", ComboIsinma},
        {E_ApartM2->text().isEmpty(), "Site-Pelkoranın Toplam M2 Alanını Giriniz. ", E_ApartM2},
        {E_YonAdi->text().isEmpty(), "Yöneticinin Adını Giriniz. ", E_YonAdi},
        {E_YonMail->text().isEmpty(), "Yöneticinin E-Mail adresini Giriniz. ", E_YonMail},
        {E_YonSifre->text().isEmpty(), "Yöneticinin Sisteme Giriş Şifresini Giriniz. ", E_YonSifre},
        {E_YonSifre2->text().isEmpty(), "Yöneticinin Sisteme Giriş Şifresinin Tekrarını Giriniz. ", E_YonSifre2},
        {E_YonSifre->text() != E_YonSifre2->text(), "Yöneticinin Şifreleri Uyuşmuyor. ", E_YonSifre},
        {E_YonSifre->text().size() < PasswordKey::MinimumLength, "Yöneticinin Şifresi en az 8 karakter olmalıdır. ",
         E_YonSifre},
        // A number missing digits cannot take the code either.
        {PhoneText::stateOf(phoneFieldText(E_YonTel)) != PhoneText::State::Complete,
         "Yöneticinin Telefon Numarasını Giriniz. ", E_YonTel},
        {!CheckOnay->isChecked(), "Hizmet Sözleşmesini kabul ediniz. ", CheckOnay},
    };
    for (const auto &check : checks) {
        if (check.missing) {
            refuse(kMissing, QString::fromUtf8(check.text), check.focus);
            return false;
        }
    }
    return true;
}

void SignUpPanel::BtnYeniKullaniciKaydetClick()
{
    // The work runs inside runHandler with the app's ui, and so does every other button and link
    // handler that talks to the server.
    runHandler(m_ctx.ui, [this] { requestCode(); });
}

void SignUpPanel::requestCode()
{
    if (!fieldsComplete())
        return;
    // Without the database the account could not be made, so no code is texted either.
    if (!connectDb || !connectDb()) {
        refuse(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "));
        return;
    }
    // The same addressKey form goes to emailTaken, to requestCode and into the new account's
    // email, so all three use one value. This early check spares the user the confirmation and the
    // text when the address is already registered.
    if (SignUpStore::emailTaken(m_ctx.db.handle(), SignInRoutines::addressKey(E_YonMail->text()))) {
        refuse(QStringLiteral("Mükerrer Kayıt"),
               QStringLiteral("Bu Email Adresi ile daha önceden kayıt yapılmış. Lütfen Şifre Sıfırlamayı deneyin. "),
               E_YonMail);
        return;
    }
    const QString phone = phoneFieldText(E_YonTel);
    // Declining sends nothing and leaves every field editable as it was.
    if (!m_ctx.ui.question(QStringLiteral("Son Aşama."),
                           QStringLiteral("0") + phone
                               + QStringLiteral(" Telefon numarasına SMS onay kodu gönderilecektir.Devam Etmek İstiyor musunuz? ")))
        return;
    sendCode(false);
}

// Reached from the save button with resend false and from the resend link with resend true. The
// connection is checked again because the resend path skips requestCode.
bool SignUpPanel::sendCode(bool resend)
{
    // The server makes the code, keeps only its digest and has the sender service text it:
    // this PC never sees it.
    if (!connectDb || !connectDb()) {
        refuse(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "));
        return false;
    }
    // The number goes as the field shows it, parentheses and dashes included.
    const QString phone = phoneFieldText(E_YonTel);
    const SignUpStore::Code code =
        SignUpStore::requestCode(m_ctx.db.handle(), SignInRoutines::addressKey(E_YonMail->text()), phone, resend,
                                 m_ctx.session.girisBilgileri.PC_NAME, m_ctx.session.girisBilgileri.PC_IP);
    // backToFilling matters when this is a resend with a code pending: it drops that code, stops
    // the countdown and unlocks the fields so the e-mail can be changed.
    if (code.status == SignUpStore::Code::Status::EmailTaken) {
        backToFilling();
        refuse(QStringLiteral("Mükerrer Kayıt"),
               QStringLiteral("Bu Email Adresi ile daha önceden kayıt yapılmış. Lütfen Şifre Sıfırlamayı deneyin. "),
               E_YonMail);
        return false;
    }
    // On this and the next refusal m_code is not touched, so a code issued earlier stays the one
    // complete sends.
    if (code.status == SignUpStore::Code::Status::NoAnswer) {
        m_ctx.ui.message(QStringLiteral("Mesaj Gönderilemiyor"),
                         QStringLiteral("Sunucu kod isteğine yanıt vermedi; bu sunucudaki bir hatadır. "
                                        "Lütfen biraz sonra tekrar deneyin, sürerse sistem yöneticinize bildiriniz."));
        return false;
    }
    // Any other status that is not Issued is reported as too many requests.
    if (code.status != SignUpStore::Code::Status::Issued) {
        m_ctx.ui.message(QStringLiteral("Mesaj Gönderilemiyor"),
                         QStringLiteral("Bu e-mail adresi ya da telefon için kısa sürede çok sayıda kod istendi. "
                                        "Lütfen bir saat sonra tekrar deneyin."));
        return false;
    }
    // Only the last code sent is accepted.
    m_code = code;
    showCodePending();
    return true;
}

// Runs only after an Issued answer, for both the first send and a resend.
void SignUpPanel::showCodePending()
{
    // Nobody reads the password over the manager's shoulder while the code is typed.
    if (LSifre->text() != QStringLiteral("Şifreyi Göster"))
        LSifreClick();
    // Blank until the first tick; gerisayim restarts at 180, so the first tick one second later
    // shows 179.
    LGeriSayim->clear();
    setInputsEnabled(false);
    G_SmsOnay->show();
    // Also restarts the count on a resend, even if the previous count had reached zero and stopped
    // the timer.
    gerisayim = SignUpCode::ValidSeconds;
    TimSmsOnay->start();
    // Hidden so that neither a second send nor leaving the panel can happen while the code is
    // pending; backToFilling shows them again.
    BtnGeri->hide();
    BtnYeniKullaniciKaydet->hide();
    E_SmsOnayGir->setFocus();
}

void SignUpPanel::TimSmsOnayTimer()
{
    // qMax keeps the count at 0 or more. Starting from 180, the 180th tick shows "0", shows the
    // resend link and stops the timer.
    gerisayim = qMax(0, gerisayim - 1);
    LGeriSayim->setText(QString::number(gerisayim));
    if (gerisayim == 0) {
        LTekrarSmsGonder->show();
        TimSmsOnay->stop();
    }
}

void SignUpPanel::LTekrarSmsGonderClick()
{
    // true lets the server treat this as a repeat request for the same address and phone.
    runHandler(m_ctx.ui, [this] { sendCode(true); });
}

void SignUpPanel::BtnUyeligiTamamlaClick()
{
    runHandler(m_ctx.ui, [this] { complete(); });
}

void SignUpPanel::complete()
{
    // The label is tested, not gerisayim. It reads "0" only after the last tick and is blank
    // before the first one. Expiry is still decided by the server, which answers CodeExpired.
    if (LGeriSayim->text() == QLatin1String("0")) {
        refuse(QStringLiteral("Süre Doldu"), QStringLiteral("Tek kullanımlık kodun süresi dolduğundan işleme devam "
                                                            "edemezsiniz. Tekrardan mesaj atmayı deneyin."));
        return;
    }
    const QString typed = E_SmsOnayGir->text();
    // Compared with Length, 6, so a partial code is refused before any server call.
    if (typed.size() != SignUpCode::Length) {
        refuse(kMissing, QStringLiteral("Onay Kodunu eksik girdiniz."), E_SmsOnayGir);
        return;
    }
    // Row 0 means no code was issued, or it was used or given up. A typed code is then refused as
    // wrong without asking the server.
    if (m_code.row == 0) {
        refuse(kMissing, QStringLiteral("Hatalı SMS Kodu Girdiniz."), E_SmsOnayGir);
        return;
    }
    if (!connectDb || !connectDb()) {
        refuse(QStringLiteral("Hata: 2"), QStringLiteral("İnternetinizi Kontrol Ediniz. "));
        return;
    }

    // NewAccount gets the derived key and cost, never the typed password.
    SignUpStore::NewAccount a;
    a.codeRow = m_code.row;
    a.code = typed;
    a.buildingName = E_ApartAdi->text();
    a.address = E_ApartAdres->text();
    // The combo index, 0 to 2; fieldsComplete has already refused -1.
    a.heatingType = ComboIsinma->currentIndex();
    // toInt gives 0 for text that is not a number; fieldsComplete has already refused an empty
    // field.
    a.m2 = E_ApartM2->text().toInt();
    a.managerName = E_YonAdi->text();
    a.email = SignInRoutines::addressKey(E_YonMail->text());
    a.cost = m_code.cost;
    // Uses the salt and cost the server sent with the issued code, so the key is derived as the
    // server expects for this account.
    a.passwordKey = PasswordKey::derive(E_YonSifre->text(), m_code.salt, m_code.cost);
    a.phone = phoneFieldText(E_YonTel);
    // The welcome text for the new account, with the vendor's e-mail and web address from the
    // configuration filled in through arg.
    a.announcement = QStringLiteral("Pelkoran Programına Hoşgeldin ") + a.managerName
        + QStringLiteral(" Blok ve Dairelerinizi sisteme tanımlayabilir, Çeşitli raporları çıktısını alabilir ve "
                         "üyelerinize borç, bilgilendirme, toplantı saat ve yerini sms gönderebilirsiniz.")
        + QStringLiteral(" Soru ve önerileriniz için %1 adresine yazabilir, %2 adresini ziyaret edebilirsiniz.")
              .arg(m_ctx.config.vendor.email, m_ctx.config.vendor.web);
    // An empty key throws DbError, which leaves complete before registerAccount is called and
    // keeps the code pending.
    if (a.passwordKey.isEmpty())
        throw DbError(QStringLiteral("Sunucunun gönderdiği şifre bilgisi kullanılamıyor."));

    const SignUpStore::Registered registered = SignUpStore::registerAccount(m_ctx.db.handle(), a);
    switch (registered.outcome) {
    case SignUpStore::Registered::Outcome::Registered:
        break;
    // The code stays pending and the countdown keeps running, so the user can correct the digits
    // and try again.
    case SignUpStore::Registered::Outcome::WrongCode:
        refuse(kMissing, QStringLiteral("Hatalı SMS Kodu Girdiniz."), E_SmsOnayGir);
        return;
    // The same message as the local expiry check. The resend link appears only when the local
    // count reaches zero.
    case SignUpStore::Registered::Outcome::CodeExpired:
        refuse(QStringLiteral("Süre Doldu"), QStringLiteral("Tek kullanımlık kodun süresi dolduğundan işleme devam "
                                                            "edemezsiniz. Tekrardan mesaj atmayı deneyin."));
        return;
    case SignUpStore::Registered::Outcome::EmailTaken:
        // Someone signed up with this e-mail while the code was on its way.
        backToFilling();
        refuse(QStringLiteral("Mükerrer Kayıt"),
               QStringLiteral("Bu Email Adresi ile daha önceden kayıt yapılmış. Lütfen Şifre Sıfırlamayı deneyin. "),
               E_YonMail);
        return;
    }
    // A code opens one account only.
    m_code = {};
    TimSmsOnay->stop();

    // The account's e-mail is shown as the user name, in the addressKey form that was stored.
    m_ctx.ui.notify(QStringLiteral("Yeni Kayıt Başarılı "), QString(), QStringLiteral("Hoşgeldin ") + a.managerName,
                    QStringLiteral("Kullanıcı Adınız:") + a.email, QString());
    // Only the fields are cleared: the code group stays shown and the inputs stay disabled until
    // open() calls backToFilling.
    clearFields();
    hide();
    if (showSignIn)
        showSignIn(a.email);
    if (disconnectDb)
        disconnectDb();
}

// Called by open(), and by sendCode and complete when the server reports the e-mail as taken.
void SignUpPanel::backToFilling()
{
    // The timer stops before gerisayim is zeroed, so no tick can run after the reset.
    TimSmsOnay->stop();
    m_code = {};
    gerisayim = 0;
    E_SmsOnayGir->clear();
    LGeriSayim->clear();
    setInputsEnabled(true);
    G_SmsOnay->hide();
    // Hidden again so the next pending code shows the link only once its own count reaches zero.
    LTekrarSmsGonder->hide();
    BtnYeniKullaniciKaydet->show();
    BtnGeri->show();
}

void SignUpPanel::clearFields()
{
    // The phone field and the combo are reset separately below, the combo back to -1 so its
    // placeholder returns.
    for (QLineEdit *e : {E_ApartAdi, E_ApartAdres, E_ApartM2, E_YonAdi, E_YonMail, E_YonSifre, E_YonSifre2, E_SmsOnayGir})
        e->clear();
    ComboIsinma->setCurrentIndex(-1);
    E_YonTel->clear();
    CheckOnay->setChecked(false);
    LGeriSayim->clear();
}
