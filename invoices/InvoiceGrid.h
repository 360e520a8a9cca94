#pragma once

class QStandardItem;
class QTableView;
class QVariant;
class QWidget;

// The lists of the invoice screen and its sharing pages.
namespace InvoiceGrid {

// A read-only list with no horizontal scroll bar and its titles in a small font.
QTableView *grid(QWidget *parent, const char *name);

// One read-only cell.
QStandardItem *cell(const QVariant &value);

} // namespace InvoiceGrid
