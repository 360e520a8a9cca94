#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/RowTableModel.h"
#include "ui/conventions/WorkingScreen.h"
#include "ledger/ChargeRules.h"
#include "ledger/ChargeStore.h"

#include <QList>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// Posts one debt to many flats at once: the monthly dues, a fixtures or repair levy or any
// debt category of the building. The manager fills the basket from the building's flats,
// types the amount and picks the category, description and dates, and charges the flats'
// residents or their owners.
class TFrmAidatFatura : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmAidatFatura(AppContext &ctx, QWidget *parent = nullptr);

    // The main window's dashboard refresh, run after every posting.
    std::function<void()> refreshDashboard;

    // The chosen category's code; 0: none.
    int category() const { return kategori; }
    QString period() const { return donem; }

public Q_SLOTS:
    void FormActivate();
    // The screen's named operations: reload the flats list, reload the basket, recompute
    // the estimate, reload the categories.
    void BtnSolClick();
    void BtnSagClick();
    void BtnTahminiHesaplaClick();
    void BTNCOMBOGUNCELLEClick();

    void E_AraChange();
    void DBGridTumUyeAdd();
    void DBGridSeciliUyeRemove();
    void BtnTumunuEkleClick();
    void BtnTumunuCikartClick();
    void E_AIDATTUTARChange();
    void Combo_KategoriChange();
    void DateAidatChange();
    void Label17Click();
    // Opens the late-charge screen.
    void BtnGecikmeTazminatiClick();
    void BtnUyelereBorcEkleClick();
    void BtnMulkiyetShiplereBorcEkleClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    QTableView *makeGrid(const char *name);
    using FlatModel = RowTableModel<ChargeStore::Flat>;
    void fillGrid(QTableView *grid, FlatModel *model, const QList<ChargeStore::Flat> &flats);
    void reloadFlats();
    void reloadBasket();
    void reloadCategories();
    void afterBasketChange();
    // The manager and doorman questions; false when the flat is to be left out.
    bool confirmSpecialMember(const ChargeStore::Flat &flat);
    void addFlats(const QList<ChargeStore::Flat> &flats);
    void post(ChargeRules::Target target);
    ChargeStore::BasketNote basketNote() const;

    AppContext &m_ctx;
    QString donem;
    int kategori = 0;
    bool m_shownOnce = false;
    QList<ChargeStore::Flat> m_flats;
    QList<ChargeStore::Flat> m_basket;

    QLineEdit *E_Ara = nullptr;
    QTableView *DBGridTumUye = nullptr;
    FlatModel *m_flatsModel = nullptr;
    QTableView *DBGridSeciliUye = nullptr;
    FlatModel *m_basketModel = nullptr;
    QToolButton *BtnTumunuEkle = nullptr;
    QToolButton *BtnTumunuCikart = nullptr;
    QLineEdit *E_AIDATTUTAR = nullptr;
    QLabel *lbl_tahminitutar = nullptr;
    QComboBox *Combo_Kategori = nullptr;
    QLabel *Label17 = nullptr;
    QLineEdit *E_AidatAciklama = nullptr;
    QDateEdit *DateAidat = nullptr;
    QDateEdit *DateSonOdeme = nullptr;
    QPushButton *BtnUyelereBorcEkle = nullptr;
    QPushButton *BtnMulkiyetShiplereBorcEkle = nullptr;
    QPushButton *BtnGecikmeTazminati = nullptr;
};
