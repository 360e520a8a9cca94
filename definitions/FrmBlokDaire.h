#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

#include <QList>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

// Blocks and their units (flats and workplaces) of the signed-in building: adding and
// deleting them; nothing is ever changed in place.
class TFrmBlokDaire : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmBlokDaire(AppContext &ctx, QWidget *parent = nullptr);

    // The main window's dashboard refresh, run after a unit is saved or deleted.
    std::function<void()> refreshDashboard;

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    void FormResize();
    // The two list loads (no button of their own; other handlers run them).
    void BtnBlokGetirClick();
    void BtnblokdaireClick();
    void GridBlokCellClick(const QModelIndex &index);
    void BtnBlokKaydetClick();
    void BtnDaireKaydetClick();
    void BtnDaireSilClick();
    void BtnBlokSilClick();
    void BtnArsaPayiKaydetClick();
    void BtnArsaPayiKontrolClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void loadBlocks();
    // Chooses the unit with `shownId` and scrolls to it, else the first.
    void loadUnits(int shownId = 0);
    void applyUnitWidths();
    void chooseBlock(const QModelIndex &index);
    void saveBlock();
    void saveUnit();
    void deleteUnit();
    void deleteBlock();
    void showLandShare();
    void saveLandShare();
    void clearUnitFields(bool withSerial);
    void enableUnitFields(bool on);
    void refuse(const QString &caption, const QString &text, QWidget *focus);
    bool heatCostAllocators() const;

    AppContext &m_ctx;
    int m_blockId = 0; // the block chosen in the list, 0 for none

    QLineEdit *E_N_BLOK = nullptr;
    QPushButton *BtnBlokKaydet = nullptr;
    QTableView *GridBlok = nullptr;
    QStandardItemModel *m_blocks = nullptr;
    QMenu *PopupBlok = nullptr;
    QAction *BtnBlokSil = nullptr;

    QLabel *Label3 = nullptr;
    QLineEdit *E_N_D_BLOK = nullptr;
    QLineEdit *E_N_D_KAPINO = nullptr;
    QComboBox *Combo_N_D_KAT = nullptr;
    QLineEdit *E_N_D_M2 = nullptr;
    QComboBox *Combo_N_D_ODA = nullptr;
    QComboBox *Combo_N_D_KULLANIMTURU = nullptr;
    QLabel *Label_CIHAZSERINO = nullptr;
    QLineEdit *E_N_D_CIHAZSERINO = nullptr;
    QLineEdit *E_N_D_MULK_ADISOYADI = nullptr;
    QLineEdit *E_N_D_MULK_TC = nullptr;
    QLineEdit *E_N_D_MULK_TEL = nullptr;
    QLineEdit *E_N_D_MULK_TELII = nullptr;
    QPushButton *BtnDaireKaydet = nullptr;

    QTableView *GridBlokDaire = nullptr;
    QStandardItemModel *m_units = nullptr;
    QMenu *PopupDaire = nullptr;
    QAction *BtnDaireSil = nullptr;
    QLabel *Label17 = nullptr;
    QLabel *LblArsaPayi = nullptr;
    QLineEdit *E_ARSAPAYI = nullptr;
    QLineEdit *E_ARSAPAYDA = nullptr;
    QPushButton *BtnArsaPayiKaydet = nullptr;
    QPushButton *BtnArsaPayiKontrol = nullptr;
    int m_landDenominator = 0;
};
