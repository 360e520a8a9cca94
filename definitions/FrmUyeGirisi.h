#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"
#include "definitions/ResidentStore.h"

#include <QList>
#include <functional>

class EmptyResultCover;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;
class RowColourDelegate;
class UnitOverviewModel;

// The residents of the building's units: who lives in each unit, registering a member in a
// vacant unit, editing the current member and recording a move-out. Members are never
// deleted; one who moves out stays as a former member of the unit.
class TFrmUyeGirisi : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmUyeGirisi(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmUyeGirisi() override;

    // The main window's dashboard refresh, run after each save and move-out.
    std::function<void()> refreshDashboard;

    // The pending save: 0 none, 1 new member, 2 edit of the current member.
    int YeniMiDuzenlemeMi = 0;

public Q_SLOTS:
    void FormCreate();
    // Reloads the overview (a hidden button that other handlers press).
    void BtnBlokDaireYenileClick();
    void Grid_blokdaireCellClick(const QModelIndex &index);
    void BtnYeniClick();
    void BtnDuzenleClick();
    void CheckKiraciYokturClick();
    void CheckAyrildiClick();
    void BtnUyeKaydetClick();
    void BtnUyeSilClick();
    void BtnVazgecClick();
    void CheckRenkliClick();
    void FormResize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void reload();
    void selectUnit(int row);
    void save();
    void moveOut();
    void cancel();
    void setCommands(bool yeni, bool duzenle, bool kaydet, bool vazgec, bool sil);
    void enableMemberFields(bool on);
    void clearMemberFields();
    void fillMemberFields(const ResidentStore::Unit &unit);
    void hideLeaveDate();
    void loadFormerMembers(const ResidentStore::Unit &unit);
    void clearFormerMembers();
    void refuse(const QString &caption, const QString &text, QWidget *focus);
    ResidentStore::Member memberFromFields() const;
    ResidentStore::UnitKey selectedUnitKey() const;
    const ResidentStore::Unit *selectedUnit() const;
    void afterWrite();

    AppContext &m_ctx;
    int m_selected = -1; // the overview row chosen, -1 for none

    QTableView *Grid_blokdaire = nullptr;
    UnitOverviewModel *m_units = nullptr;
    RowColourDelegate *m_colours = nullptr;
    EmptyResultCover *m_noUnits = nullptr;
    QCheckBox *CheckRenkli = nullptr;

    QLineEdit *EBlok = nullptr;
    QLineEdit *EKapino = nullptr;
    QLineEdit *eblokid = nullptr;
    QLineEdit *ekapinosira = nullptr;
    QLineEdit *E_dairenin_lpg_tesisat = nullptr;

    QPushButton *BtnYeni = nullptr;
    QPushButton *BtnDuzenle = nullptr;
    QPushButton *BtnUyeKaydet = nullptr;
    QPushButton *BtnVazgec = nullptr;
    QPushButton *BtnUyeSil = nullptr;
    QPushButton *BtnBlokDaireYenile = nullptr;

    QLineEdit *E_KiraciID = nullptr;
    QLineEdit *E_KiracininAdiSoyadi = nullptr;
    QLineEdit *E_KiraciTC = nullptr;
    QLineEdit *E_KiraciPlaka = nullptr;
    QDateEdit *DateKiraciDogumTar = nullptr;
    QLineEdit *E_KiraciTel = nullptr;
    QLineEdit *E_KiraciTelII = nullptr;
    QLineEdit *E_KiracininEmail = nullptr;
    QLabel *LblEpostaYok = nullptr;
    QDateEdit *DateKiraciOturduguTar = nullptr;
    QCheckBox *CheckYonetici = nullptr;
    QCheckBox *CheckKapici = nullptr;
    QCheckBox *CheckKiraciYoktur = nullptr;
    QCheckBox *CheckAyrildi = nullptr;
    QDateEdit *DateKiracininAyrildigiTar = nullptr;

    QTableView *DBGridOncekiUyeler = nullptr;
    QStandardItemModel *m_former = nullptr;
};
