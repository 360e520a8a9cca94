#pragma once

class QLineEdit;
class QMenu;
class QPoint;
class QTableView;
class QWidget;

// A read-only list: whole rows, one at a time, no row numbers; its context menu is the
// screen's to open (popupOver).
QTableView *listGrid(QWidget *parent, const char *name);

// Opens a list's context menu at `at` (viewport coordinates); the row under the mouse
// becomes the current one first. The menu ends with the export to Excel.
void popupOver(QTableView *grid, QMenu *menu, const QPoint &at);

// An edit that takes digits only, at most maxLength of them.
QLineEdit *digitsField(QWidget *parent, const char *name, int maxLength);
