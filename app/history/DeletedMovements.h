#pragma once

#include "app/history/DeletedMovementsStore.h"
#include "ui/AppContext.h"
#include "ui/conventions/RowTableModel.h"

#include <QObject>

class EmptyResultCover;
class QDateEdit;
class QTableView;

// The deleted movements tab: what was removed from the building's books between two days,
// with who removed it, when and why, as the server copied it. Read-only, for the manager and
// the building's auditors alike.
class DeletedMovements : public QObject {
    Q_OBJECT
public:
    DeletedMovements(AppContext &ctx, QWidget *tab);

    // Until the first query the list stays hidden.
    void hideList();

public Q_SLOTS:
    void BtnSilinenlerClick();

private:
    void query();

    AppContext &m_ctx;
    QDateEdit *DateSilBas = nullptr;
    QDateEdit *DateSilBit = nullptr;
    QTableView *GridSilinenler = nullptr;
    using DeletionModel = RowTableModel<DeletedMovementsStore::Deletion>;
    DeletionModel *m_model = nullptr;
    EmptyResultCover *m_empty = nullptr;
};
