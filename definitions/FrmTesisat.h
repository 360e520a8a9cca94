#pragma once

#include "ui/AppContext.h"
#include "ui/conventions/WorkingScreen.h"

#include <functional>

class EmptyResultCover;
class QAction;
class QButtonGroup;
class QComboBox;
class QHideEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QShowEvent;
class QStandardItemModel;
class QTableView;

// The building's utility installations: adding them, making them passive or active again,
// and deleting one no invoice refers to (through the confirmation screen).
class TFrmTesisat : public WorkingScreen {
    Q_OBJECT
public:
    explicit TFrmTesisat(AppContext &ctx, QWidget *parent = nullptr);

    // Run when the screen closes: the invoice screen reloads its active installations.
    std::function<void()> closed;

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void FormShow();
    void BtnTesisatGetirClick();
    void BtnTesisatKaydetClick();
    void BtnTesisatSilClick();
    void BtnTesisatAktifEtClick();
    void BtnTesisatPasifEtClick();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildLayout();
    void reload();
    void applyWidths();
    void save();
    void deleteCurrent();
    void switchCurrent(bool active);
    QString currentValue(int column) const;

    AppContext &m_ctx;

    QButtonGroup *RadioTesisat = nullptr;
    QComboBox *ComboTesisatNerede = nullptr;
    QLineEdit *E_N_TESISAT = nullptr;
    QPushButton *BtnTesisatKaydet = nullptr;
    QTableView *GridTesisatListesi = nullptr;
    QStandardItemModel *m_rows = nullptr;
    EmptyResultCover *m_empty = nullptr;
    QMenu *PopupTesisat = nullptr;
    QAction *BtnTesisatSil = nullptr;
    QAction *BtnTesisatPasifEt = nullptr;
    QAction *BtnTesisatAktifEt = nullptr;
};
