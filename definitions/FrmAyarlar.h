#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

class ColourBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The building's settings: the identity (shown), the address's province and district, the
// bank account, the fuel shares, the doormen, the interest (shown), the days to the due date,
// the row colours and the occupancy permits. The session record is the working copy: the
// screen loads from it whenever it is shown and after each save, and a save writes the
// building row and then the session record, so every other screen follows at once.
class TFrmAyarlar : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmAyarlar(AppContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void FormActivate();
    void C_apart_ilChange();
    void Combo_FaizChange();
    void BtnKaydetClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void buildIdentity();
    void buildSettings();
    QFrame *panel(const char *name, const QString &title, const QString &explanation, QLabel **titleLabel = nullptr,
                  QLabel **explanationLabel = nullptr);
    QComboBox *yesNoBox(QWidget *parent, const char *name);
    void load();
    void loadDistricts(const QString &province);
    void save();

    AppContext &m_ctx;

    QLineEdit *E_apart_id = nullptr;
    QLineEdit *E_Apart_Adres = nullptr;
    QComboBox *C_apart_il = nullptr;
    QComboBox *C_apart_ilce = nullptr;
    QComboBox *Combo_isinmaturu = nullptr;
    QLineEdit *E_APART_M2 = nullptr;
    QComboBox *Combo_banka = nullptr;
    QLineEdit *E_iban = nullptr;

    QFrame *PanelKapiciYakit = nullptr;
    QLabel *LKapiciYakit = nullptr;
    QLabel *LKapiciYakitAciklama = nullptr;
    QComboBox *Combo_kapici__lpg_odemesi = nullptr;
    QFrame *PanelYoneticiYakit = nullptr;
    QLabel *LYoneticiYakit = nullptr;
    QLabel *LYoneticiYakitAciklama = nullptr;
    QComboBox *Combo_yonetici_lpg_odemesi = nullptr;
    QLineEdit *E_Son_Odeme_Gun = nullptr;
    QComboBox *Combo_kapici_varmi = nullptr;
    QLineEdit *e_kapici_sayisi = nullptr;
    QLineEdit *E_kapici_maas = nullptr;
    ColourBox *ColorGelir = nullptr;
    ColourBox *ColorGider = nullptr;
    QFrame *PanelFaiz = nullptr;
    QComboBox *Combo_Faiz = nullptr;
    QLineEdit *EFaizOran = nullptr;
    QLabel *LFaizYuzde = nullptr;
    QComboBox *Combo_sms = nullptr;
    QComboBox *ComboIskanElektrik = nullptr;
    QComboBox *ComboIskanSu = nullptr;
    QPushButton *BtnKaydet = nullptr;
};
