#include "ui/conventions/ListGrid.h"

#include "ui/conventions/CellStyle.h"
#include "ui/conventions/SheetExport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTableView>

QTableView *listGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setItemDelegate(new TextCellDelegate(grid));
    // Tab leaves the list for the next control; the arrows move within it.
    grid->setTabKeyNavigation(false);
    return grid;
}

void popupOver(QTableView *grid, QMenu *menu, const QPoint &at)
{
    const QModelIndex index = grid->indexAt(at);
    if (index.isValid())
        grid->setCurrentIndex(index);
    withSheetExport(grid, menu)->popup(grid->viewport()->mapToGlobal(at));
}

QLineEdit *digitsField(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaxLength(maxLength);
    return edit;
}
