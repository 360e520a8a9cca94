/*
 * Builds and runs the building settings screen: an identity group and a grid of settings panels,
 * filled from m_ctx.session.pelkoranBilgi and from the province, district and bank lists read
 * through SettingsStore. Each time the screen is shown, load refreshes every control. Kaydet
 * gathers the controls into a SettingsRules::SaveForm, stops at the first refusal with a message
 * and focus, resolves the place codes, writes through SettingsStore::save, copies the written
 * values into the session and loads again. Yes/no boxes are read by index, and save stores 1 only
 * for index 1.
 */
#include "definitions/FrmAyarlar.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountFilter.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/KeyConventions.h"
#include "db/Database.h"
#include "definitions/ColourBox.h"
#include "definitions/SettingsRules.h"
#include "definitions/SettingsStore.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The validator accepts zero up to maxDigits digits and nothing else, so an empty field passes;
// with maxDigits 2 the largest value that can be typed is 99.
void digitsOnly(QLineEdit *edit, int maxDigits)
{
    edit->setMaxLength(maxDigits);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), edit));
}

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &hint = QString())
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        edit->setToolTip(hint);
        edit->setPlaceholderText(hint);
    }
    return edit;
}

// Starts with no item selected (index -1), so the hint shows as a placeholder until a value is
// chosen or loaded.
QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items, const QString &hint = QString())
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setCurrentIndex(-1);
    if (!hint.isEmpty()) {
        box->setToolTip(hint);
        box->setPlaceholderText(hint);
    }
    pickOnlyCombo(box);
    return box;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

// Puts a value into a box by its text; a value the list lacks is added so it survives a save.
void showText(QComboBox *box, const QString &text)
{
    int index = box->findText(text);
    // An empty text is never added: findText gives -1 and the box is left with no selection.
    if (index < 0 && !text.isEmpty()) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

TFrmAyarlar::TFrmAyarlar(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAyarlar"));
    setWindowTitle(QStringLiteral("Pelkoran Genel Ayarları"));
    resize(980, 640);

    auto *layout = new QVBoxLayout(this);
    // Both build functions must run before the findChild lookups below, which find the groups by
    // the object names these functions set; a mismatched name makes findChild return nullptr.
    buildIdentity();
    buildSettings();
    layout->addWidget(findChild<QGroupBox *>(QStringLiteral("GroupBilgiler")));
    layout->addWidget(findChild<QGroupBox *>(QStringLiteral("GroupAyarlar")), 1);

    BtnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    BtnKaydet->setObjectName(QStringLiteral("BtnKaydet"));
    BtnKaydet->setMinimumSize(140, 36);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BtnKaydet);
    layout->addLayout(bottom);

    connect(C_apart_il, &QComboBox::currentIndexChanged, this, &TFrmAyarlar::C_apart_ilChange);
    connect(Combo_Faiz, &QComboBox::currentIndexChanged, this, &TFrmAyarlar::Combo_FaizChange);
    connect(BtnKaydet, &QPushButton::clicked, this, &TFrmAyarlar::BtnKaydetClick);
    // One chooser serves both colour boxes. picked stays nullopt unless chooseColour runs inside
    // runHandler and assigns it, and nullopt keeps the box's previous colour.
    const auto chooser = [this](const QColor &current) {
        std::optional<QColor> picked;
        runHandler(m_ctx.ui, [&] { picked = m_ctx.ui.chooseColour(QStringLiteral("Renk Seçiniz"), current); });
        return picked;
    };
    ColorGelir->setCustomChooser(chooser);
    ColorGider->setCustomChooser(chooser);

    // Fills only the identity fields; every other control waits for showEvent to call load.
    FormCreate();
}

void TFrmAyarlar::buildIdentity()
{
    // Name, address, heating type and total area are shown disabled and are not written by save;
    // province, district, bank and IBAN are editable. The IBAN field takes up to 24 digits after a
    // fixed TR label.
    auto *group = new QGroupBox(QStringLiteral("Site-Pelkoran Bilgileri"), this);
    group->setObjectName(QStringLiteral("GroupBilgiler"));
    auto *grid = new QGridLayout(group);

    E_apart_id = lineEdit(group, "E_apart_id", QStringLiteral("Pelkoran ismi"));
    E_Apart_Adres = lineEdit(group, "E_Apart_Adres");
    C_apart_il = listBox(group, "C_apart_il", {}, QStringLiteral("Şehir Seçiniz..."));
    C_apart_ilce = listBox(group, "C_apart_ilce", {}, QStringLiteral("İlçe Seçiniz..."));
    Combo_isinmaturu = listBox(group, "Combo_isinmaturu", SettingsRules::heatingTypeItems());
    E_APART_M2 = lineEdit(group, "E_APART_M2");
    Combo_banka = listBox(group, "Combo_banka", {}, QStringLiteral("Banka Seçiniz..."));
    E_iban = lineEdit(group, "E_iban", QStringLiteral("Iban Bilgisi"));
    digitsOnly(E_iban, 24);
    for (QWidget *shown : {static_cast<QWidget *>(E_apart_id), static_cast<QWidget *>(E_Apart_Adres),
                           static_cast<QWidget *>(Combo_isinmaturu), static_cast<QWidget *>(E_APART_M2)})
        shown->setEnabled(false);

    grid->addWidget(caption(QStringLiteral("Adı"), group), 0, 0);
    grid->addWidget(E_apart_id, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Adresi"), group), 1, 0);
    grid->addWidget(E_Apart_Adres, 1, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("İl / İlçe"), group), 2, 0);
    grid->addWidget(C_apart_il, 2, 1);
    grid->addWidget(C_apart_ilce, 2, 2, 1, 2);
    grid->addWidget(caption(QStringLiteral("Isınma Türü"), group), 0, 4);
    grid->addWidget(Combo_isinmaturu, 0, 5, 1, 2);
    grid->addWidget(caption(QStringLiteral("Toplam M2 Alanı"), group), 1, 4);
    grid->addWidget(E_APART_M2, 1, 5, 1, 2);
    grid->addWidget(caption(QStringLiteral("Banka IBAN"), group), 2, 4);
    grid->addWidget(Combo_banka, 2, 5, 1, 2);
    auto *tr = caption(QStringLiteral("TR"), group);
    tr->setObjectName(QStringLiteral("LblTR"));
    grid->addWidget(tr, 3, 4, Qt::AlignRight);
    grid->addWidget(E_iban, 3, 5, 1, 2);
    auto *note = caption(QStringLiteral("* Üyelere SMS atabilmek için Pelkoranın İban Bilgilerini girmek zorundasınız."), group);
    note->setObjectName(QStringLiteral("LblIbanNotu"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    grid->addWidget(note, 4, 0, 1, 7);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(5, 2);
}

// A panel is a framed vertical box whose item 0 is the bold heading and item 1 the control grid,
// followed by an optional explanation and a stretch. buildSettings reaches the grid through
// itemAt(1), so this order must hold. The label outputs are filled when they are given; the
// explanation output gets nullptr when the text is empty.
QFrame *TFrmAyarlar::panel(const char *name, const QString &title, const QString &explanation, QLabel **titleLabel,
                           QLabel **explanationLabel)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *box = new QVBoxLayout(frame);
    auto *heading = new QLabel(title, frame);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    box->addWidget(heading);
    if (titleLabel)
        *titleLabel = heading;
    auto *controls = new QGridLayout;
    box->addLayout(controls);
    QLabel *text = nullptr;
    if (!explanation.isEmpty()) {
        text = new QLabel(explanation, frame);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: #505050;"));
        box->addWidget(text);
    }
    if (explanationLabel)
        *explanationLabel = text;
    box->addStretch(1);
    return frame;
}

QComboBox *TFrmAyarlar::yesNoBox(QWidget *parent, const char *name)
{
    // save turns index 1 into a stored 1 and every other index, including -1, into 0.
    return listBox(parent, name, SettingsRules::yesNoItems());
}

void TFrmAyarlar::buildSettings()
{
    auto *group = new QGroupBox(QStringLiteral("Site-Pelkoran Ayarları"), this);
    group->setObjectName(QStringLiteral("GroupAyarlar"));
    auto *grid = new QGridLayout(group);
    // Depends on panel's layout order: item 1 of a panel's layout is its control grid.
    const auto controls = [](QFrame *frame) { return static_cast<QGridLayout *>(frame->layout()->itemAt(1)->layout()); };

    // The two fuel panels are switched on and off as a whole, titles and explanations included.
    struct FuelPanel {
        const char *name, *titleName, *textName, *boxName;
        QString title, text;
        QLabel **titleLabel, **textLabel;
        QComboBox **box;
    };
    // Dereferences both label outputs, so each fuel panel needs a non-empty explanation; the two
    // below have one.
    const auto fuelPanel = [&](const FuelPanel &p) {
        QFrame *frame = panel(p.name, p.title, p.text, p.titleLabel, p.textLabel);
        (*p.titleLabel)->setObjectName(QLatin1String(p.titleName));
        (*p.textLabel)->setObjectName(QLatin1String(p.textName));
        *p.box = yesNoBox(frame, p.boxName);
        controls(frame)->addWidget(*p.box, 0, 0);
        return frame;
    };
    PanelKapiciYakit = fuelPanel({"PanelKapiciYakit", "LKapiciYakit", "LKapiciYakitAciklama", "Combo_kapici__lpg_odemesi",
                                  QStringLiteral("Kapıcı Yakıt Ödüyor Mu? "),
                                  QStringLiteral("*HAYIR'ı işaretlerseniz, Kapıcının fatura payını diğer site sakinlerine bölüştürülecektir."),
                                  &LKapiciYakit, &LKapiciYakitAciklama, &Combo_kapici__lpg_odemesi});
    PanelYoneticiYakit = fuelPanel({"PanelYoneticiYakit", "LYoneticiYakit", "LYoneticiYakitAciklama", "Combo_yonetici_lpg_odemesi",
                                    QStringLiteral("Yönetici Yakıt Ödüyor Mu? "),
                                    QStringLiteral("*HAYIR'ı işaretlerseniz, Yöneticinin fatura payını diğer site sakinlerine bölüştürülecektir."),
                                    &LYoneticiYakit, &LYoneticiYakitAciklama, &Combo_yonetici_lpg_odemesi});

    auto *dueDay = panel("PanelSonOdeme", QStringLiteral("Son Ödeme Günü"),
                         QStringLiteral("Son Ödeme Tarihi: Ödeme Tarihinden Kaç Gün Sonra olsun? "));
    E_Son_Odeme_Gun = lineEdit(dueDay, "E_Son_Odeme_Gun");
    // Two digits allow a due day from 0 to 99.
    digitsOnly(E_Son_Odeme_Gun, 2);
    controls(dueDay)->addWidget(E_Son_Odeme_Gun, 0, 0);

    auto *doorman = panel("PanelKapici", QStringLiteral("Kapıcı Bulunuyor mu?"), QString());
    Combo_kapici_varmi = yesNoBox(doorman, "Combo_kapici_varmi");
    e_kapici_sayisi = lineEdit(doorman, "e_kapici_sayisi");
    digitsOnly(e_kapici_sayisi, 1);
    // The salary is typed through AmountFilter and read back with StrToNum in save.
    E_kapici_maas = lineEdit(doorman, "E_kapici_maas", QStringLiteral("0,00 TL"));
    E_kapici_maas->setAlignment(Qt::AlignRight);
    AmountFilter::attach(E_kapici_maas);
    controls(doorman)->addWidget(Combo_kapici_varmi, 0, 0, 1, 2);
    controls(doorman)->addWidget(caption(QStringLiteral("Varsa Sayısı"), doorman), 1, 0);
    controls(doorman)->addWidget(e_kapici_sayisi, 1, 1);
    controls(doorman)->addWidget(caption(QStringLiteral("Maaşı (Brüt)"), doorman), 2, 0);
    controls(doorman)->addWidget(E_kapici_maas, 2, 1);

    auto *colours = panel("PanelRenk", QStringLiteral("Renklendirme"),
                          QStringLiteral("Ekranlarda Gelir ve Giderlerin hangi renkte gözüksün?"));
    ColorGelir = new ColourBox(colours);
    ColorGelir->setObjectName(QStringLiteral("ColorGelir"));
    ColorGider = new ColourBox(colours);
    ColorGider->setObjectName(QStringLiteral("ColorGider"));
    pickOnlyCombo(ColorGelir);
    pickOnlyCombo(ColorGider);
    controls(colours)->addWidget(caption(QStringLiteral("Gelir"), colours), 0, 0);
    controls(colours)->addWidget(ColorGelir, 0, 1);
    controls(colours)->addWidget(caption(QStringLiteral("Gider"), colours), 1, 0);
    controls(colours)->addWidget(ColorGider, 1, 1);

    // EFaizOran and its % label are enabled only while Combo_Faiz is on index 1; see
    // Combo_FaizChange.
    PanelFaiz = panel("PanelFaiz", QStringLiteral("Gecikme Tazminatı İşlensin mi? (Aylık %)"),
                      QStringLiteral("Son ödeme tarihi geçen borçlara, geciken her gün için aylık orandan gecikme "
                                     "tazminatı hesaplanır (Gecikme Tazminatı ekranı). Kanuna göre oran aylık en çok %5'tir; "
                                     "daha yüksek bir oran %5 olarak uygulanır."));
    Combo_Faiz = yesNoBox(PanelFaiz, "Combo_Faiz");
    EFaizOran = lineEdit(PanelFaiz, "EFaizOran");
    digitsOnly(EFaizOran, 2);
    LFaizYuzde = caption(QStringLiteral("%"), PanelFaiz);
    LFaizYuzde->setObjectName(QStringLiteral("LFaizYuzde"));
    controls(PanelFaiz)->addWidget(Combo_Faiz, 0, 0);
    controls(PanelFaiz)->addWidget(EFaizOran, 0, 1);
    controls(PanelFaiz)->addWidget(LFaizYuzde, 0, 2);

    auto *sms = panel("PanelSms", QStringLiteral("SMS Aktif Mi?"), QString());
    Combo_sms = yesNoBox(sms, "Combo_sms");
    // Stays disabled, load always sets it to index 1, and save never reads it.
    Combo_sms->setEnabled(false);
    controls(sms)->addWidget(Combo_sms, 0, 0);

    auto *permits = panel("PanelIskan", QStringLiteral("İskan Alındı Mı?"),
                          // Short enough to show whole in the panel at the screen's own size.
                          QStringLiteral("*HAYIR'ı işaretlerseniz fatura girişinde dairelerin ilk ve son endeksleri "
                                         "sorulur; fatura tutarı bunlara göre bölüştürülüp üyelere borç olarak eklenir."));
    ComboIskanElektrik = yesNoBox(permits, "ComboIskanElektrik");
    ComboIskanSu = yesNoBox(permits, "ComboIskanSu");
    // Stays disabled, yet load and save handle its index the same way as the electricity box.
    ComboIskanSu->setEnabled(false);
    controls(permits)->addWidget(caption(QStringLiteral("Elektrik"), permits), 0, 0);
    controls(permits)->addWidget(ComboIskanElektrik, 0, 1);
    controls(permits)->addWidget(caption(QStringLiteral("Su"), permits), 1, 0);
    controls(permits)->addWidget(ComboIskanSu, 1, 1);

    // Two rows of four panels with equal column stretch.
    grid->addWidget(PanelKapiciYakit, 0, 0);
    grid->addWidget(PanelYoneticiYakit, 0, 1);
    grid->addWidget(dueDay, 0, 2);
    grid->addWidget(doorman, 0, 3);
    grid->addWidget(colours, 1, 0);
    grid->addWidget(PanelFaiz, 1, 1);
    grid->addWidget(sms, 1, 2);
    grid->addWidget(permits, 1, 3);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
}

void TFrmAyarlar::FormCreate()
{
    const PELKORANBILGI &p = m_ctx.session.pelkoranBilgi;
    E_apart_id->setText(p.APART_ADI);
    E_Apart_Adres->setText(p.APART_ADRES);
    E_Son_Odeme_Gun->setText(QString::number(p.APART_SONODEME_GUN));
    // A heating type outside 0 to 2 leaves the box with no selection instead of an index past its
    // items.
    Combo_isinmaturu->setCurrentIndex(p.APART_ISINMA_TURU >= 0 && p.APART_ISINMA_TURU <= 2 ? p.APART_ISINMA_TURU : -1);
    E_APART_M2->setText(QString::number(p.APART_M2));
    BtnKaydet->setEnabled(true);
}

void TFrmAyarlar::showEvent(QShowEvent *event)
{
    // The base class handles the event first; then load refreshes every control each time the
    // screen is shown.
    WorkingScreen::showEvent(event);
    FormActivate();
}

void TFrmAyarlar::FormActivate()
{
    runHandler(m_ctx.ui, [this] { load(); });
}

void TFrmAyarlar::load()
{
    // Writes back into the session copy: without central heating, both fuel flags are set to 1
    // there as well as in the boxes.
    PELKORANBILGI &p = m_ctx.session.pelkoranBilgi;
    const QSqlDatabase db = m_ctx.db.handle();

    // An unreadable stored colour is shown as the given fallback name instead.
    ColorGelir->setColourText(p.APART_GELIRRENK, QStringLiteral("clLime"));
    ColorGider->setColourText(p.APART_GIDERRENK, QStringLiteral("clRed"));

    {
        // The province box's signals are blocked while its list is rebuilt and the stored province
        // selected, so C_apart_ilChange does not reload districts for each index change on the
        // way; districts are then loaded once below, and only when a province is stored.
        const QSignalBlocker quiet(C_apart_il);
        C_apart_il->clear();
        C_apart_il->addItems(SettingsStore::provinces(db));
        // Clearing here leaves the district list empty when no province is stored.
        C_apart_ilce->clear();
        showText(C_apart_il, p.APART_IL);
    }
    if (!p.APART_IL.isEmpty()) {
        loadDistricts(p.APART_IL);
        showText(C_apart_ilce, p.APART_ILCE);
    }

    Combo_banka->clear();
    Combo_banka->addItems(SettingsStore::banks(db));
    showText(Combo_banka, p.APART_IBAN_BANKA);
    E_iban->setText(p.APART_IBAN_NO);

    Combo_Faiz->setCurrentIndex(SettingsRules::yesNoIndex(p.APART_FAIZ));
    // A building without a rate has 0; the field shows it empty, as the check reads it.
    EFaizOran->setText(p.APART_FAIZORAN > 0 ? QString::number(p.APART_FAIZORAN) : QString());
    // Called directly because setCurrentIndex emits currentIndexChanged only when the index
    // actually changes; this keeps the rate field's enabled state right even when it does not.
    Combo_FaizChange();

    const bool central = p.APART_ISINMA_TURU == SettingsRules::CentralHeating;
    if (central) {
        Combo_yonetici_lpg_odemesi->setCurrentIndex(SettingsRules::yesNoIndex(p.APART_YON_DOGALGAZ));
        Combo_kapici__lpg_odemesi->setCurrentIndex(SettingsRules::yesNoIndex(p.APART_KAPICI_DOGALGAZ));
    } else {
        // Without central heating there is no shared fuel bill: everyone pays their own.
        Combo_yonetici_lpg_odemesi->setCurrentIndex(1);
        Combo_kapici__lpg_odemesi->setCurrentIndex(1);
        p.APART_YON_DOGALGAZ = 1;
        p.APART_KAPICI_DOGALGAZ = 1;
    }
    // The fuel boxes and their titles and explanations are enabled only under central heating;
    // otherwise they show the forced index 1.
    for (QWidget *w : {static_cast<QWidget *>(Combo_yonetici_lpg_odemesi), static_cast<QWidget *>(Combo_kapici__lpg_odemesi),
                       static_cast<QWidget *>(LYoneticiYakit), static_cast<QWidget *>(LKapiciYakit),
                       static_cast<QWidget *>(LYoneticiYakitAciklama), static_cast<QWidget *>(LKapiciYakitAciklama)})
        w->setEnabled(central);

    Combo_kapici_varmi->setCurrentIndex(SettingsRules::yesNoIndex(p.APART_KAPICI_VARMI));
    e_kapici_sayisi->setText(QString::number(p.APART_KAPICI_SAYISI));
    E_kapici_maas->setText(SettingsRules::salaryShown(p.APART_KAPICI_MAAS));

    Combo_sms->setCurrentIndex(1);
    Combo_isinmaturu->setCurrentIndex(p.APART_ISINMA_TURU >= 0 && p.APART_ISINMA_TURU <= 2 ? p.APART_ISINMA_TURU : -1);
    E_Son_Odeme_Gun->setText(QString::number(p.APART_SONODEME_GUN));
    ComboIskanElektrik->setCurrentIndex(SettingsRules::yesNoIndex(p.APART_ISKAN_ELEKTRIK));
    ComboIskanSu->setCurrentIndex(SettingsRules::yesNoIndex(p.APART_ISKAN_SU));
}

// Leaves no district selected after each reload, so a province change needs a new district choice;
// load selects the stored district afterwards.
void TFrmAyarlar::loadDistricts(const QString &province)
{
    C_apart_ilce->clear();
    C_apart_ilce->addItems(SettingsStore::districts(m_ctx.db.handle(), province));
    C_apart_ilce->setCurrentIndex(-1);
}

void TFrmAyarlar::C_apart_ilChange()
{
    // An empty current text (no selection) leaves the district list as it was.
    runHandler(m_ctx.ui, [this] {
        if (!C_apart_il->currentText().isEmpty())
            loadDistricts(C_apart_il->currentText());
    });
}

void TFrmAyarlar::Combo_FaizChange()
{
    // Index 1 turns the rate field and % label on; any other index, including -1, turns them off
    // while keeping the rate text.
    const bool on = Combo_Faiz->currentIndex() == 1;
    EFaizOran->setEnabled(on);
    LFaizYuzde->setEnabled(on);
}

void TFrmAyarlar::BtnKaydetClick()
{
    runHandler(m_ctx.ui, [this] { save(); });
}

void TFrmAyarlar::save()
{
    using namespace SettingsRules;
    // Raw indexes and texts go to firstRefusal first, and nothing is written while any refusal
    // stands.
    SaveForm form;
    form.managerFuel = Combo_yonetici_lpg_odemesi->currentIndex();
    form.doormanPresent = Combo_kapici_varmi->currentIndex();
    form.doormanFuel = Combo_kapici__lpg_odemesi->currentIndex();
    form.province = C_apart_il->currentText();
    form.district = C_apart_ilce->currentText();
    form.interest = Combo_Faiz->currentIndex();
    form.interestRate = EFaizOran->text();
    form.lastPaymentDay = E_Son_Odeme_Gun->text();
    form.electricityPermit = ComboIskanElektrik->currentIndex();
    form.waterPermit = ComboIskanSu->currentIndex();

    // Maps a refusal's field to the control that gets focus; Field::None gives nullptr, so only
    // the message is shown.
    const auto focusOf = [this](Field field) -> QWidget * {
        switch (field) {
        case Field::Province: return C_apart_il;
        case Field::District: return C_apart_ilce;
        case Field::InterestRate: return EFaizOran;
        case Field::LastPaymentDay: return E_Son_Odeme_Gun;
        case Field::ElectricityPermit: return ComboIskanElektrik;
        case Field::WaterPermit: return ComboIskanSu;
        case Field::None: break;
        }
        return nullptr;
    };
    if (const auto refusal = firstRefusal(form)) {
        m_ctx.ui.message(refusal->caption, refusal->text);
        if (QWidget *field = focusOf(refusal->focus))
            field->setFocus();
        return;
    }

    const QSqlDatabase db = m_ctx.db.handle();
    // Turns the province and district names into codes; an empty result is reported as a missing
    // district even after validation passed, and nothing is saved.
    const auto place = SettingsStore::placeCodes(db, form.province, form.district);
    if (!place) {
        m_ctx.ui.message(QStringLiteral("Adres İlçe"), QStringLiteral("İlçe seçimi Yapınız "));
        C_apart_ilce->setFocus();
        return;
    }

    SettingsStore::BuildingSettings s;
    s.place = *place;
    s.bank = Combo_banka->currentText();
    s.iban = E_iban->text();
    // Each flag is 1 only for index 1; index 0 or no selection (-1) stores 0.
    s.managerPaysFuel = form.managerFuel == 1 ? 1 : 0;
    s.doormanPaysFuel = form.doormanFuel == 1 ? 1 : 0;
    s.doormanPresent = form.doormanPresent == 1 ? 1 : 0;
    s.doormanCount = digitsValue(e_kapici_sayisi->text());
    s.doormanSalary = StrToNum(E_kapici_maas->text());
    s.interest = form.interest == 1 ? 1 : 0;
    s.interestRate = digitsValue(form.interestRate);
    s.lastPaymentDay = digitsValue(form.lastPaymentDay);
    s.incomeColour = ColorGelir->colourText();
    s.expenseColour = ColorGider->colourText();
    s.electricityPermit = form.electricityPermit == 1 ? 1 : 0;
    s.waterPermit = form.waterPermit == 1 ? 1 : 0;
    // Uses the building id from the session; if this call throws, the session updates below never
    // run.
    SettingsStore::save(db, m_ctx.session.pelkoranBilgi.APART_ID, s);

    // Only what the row now holds reaches the session, so the two never disagree.
    PELKORANBILGI &p = m_ctx.session.pelkoranBilgi;
    p.APART_YON_DOGALGAZ = s.managerPaysFuel;
    p.APART_KAPICI_DOGALGAZ = s.doormanPaysFuel;
    p.APART_KAPICI_VARMI = s.doormanPresent;
    p.APART_FAIZ = s.interest;
    p.APART_ISKAN_ELEKTRIK = s.electricityPermit;
    p.APART_ISKAN_SU = s.waterPermit;
    p.APART_FAIZORAN = s.interestRate;
    // The salary goes into the session through salaryForSession, not as the value written to the
    // row.
    p.APART_KAPICI_MAAS = salaryForSession(s.doormanSalary);
    p.APART_IL = form.province;
    p.APART_ILCE = form.district;
    p.APART_IBAN_BANKA = s.bank;
    p.APART_IBAN_NO = s.iban;
    p.APART_KAPICI_SAYISI = s.doormanCount;
    p.APART_SONODEME_GUN = s.lastPaymentDay;
    p.APART_GELIRRENK = s.incomeColour;
    p.APART_GIDERRENK = s.expenseColour;

    // Shown before the reload that follows, so the controls are refreshed from the updated session
    // once the pop-up returns.
    m_ctx.ui.notify(QStringLiteral("Kayıt Düzenleme Başarılı "), QString(), QStringLiteral(" Pelkoran Bilgileri Güncellendi"),
                    QStringLiteral("Ayarlar şuan aktif"), QString());
    // The screen comes back to the front after the pop-up and shows the settings as saved.
    load();
}
