/*
 * Builds the read-only tables of the invoice screen and its sharing pages: grid restyles the
 * shared list grid, and cell makes each display item.
 */
#include "invoices/InvoiceGrid.h"

#include "ui/conventions/ListGrid.h"

#include <QHeaderView>
#include <QStandardItem>
#include <QTableView>

QTableView *InvoiceGrid::grid(QWidget *parent, const char *name)
{
    QTableView *grid = listGrid(parent, name);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setDefaultSectionSize(22);
    QFont titles = grid->horizontalHeader()->font();
    titles.setPointSize(9);
    titles.setBold(false);
    grid->horizontalHeader()->setFont(titles);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return grid;
}

QStandardItem *InvoiceGrid::cell(const QVariant &value)
{
    auto *item = new QStandardItem;
    // Storing the raw value rather than text lets the view format it by its type.
    item->setData(value, Qt::DisplayRole);
    item->setEditable(false);
    return item;
}
