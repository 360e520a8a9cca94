#pragma once

class QLineEdit;
class QMenu;
class QPoint;
class QTableView;
class QWidget;

// A grid as every screen shows one: whole rows, one at a time, no row numbers. Tab and
// Shift+Tab leave it for the next control and the arrow keys move inside it, so no grid traps
// the keyboard; a cell changes only where its model allows (a tick, by Space or a click).
// Enter on the current row does what the mouse does on it (the screen's click or double-click
// handler), so a row is chosen without the mouse, and the form's Enter-through stays put.
QTableView *rowGrid(QWidget *parent, const char *name);

// A read-only rowGrid; its context menu is the screen's to open (popupOver).
QTableView *listGrid(QWidget *parent, const char *name);

// Opens a list's context menu at `at` (viewport coordinates); the row under the mouse
// becomes the current one first. The menu ends with the export to Excel.
void popupOver(QTableView *grid, QMenu *menu, const QPoint &at);

// An edit that takes digits only, at most maxLength of them. The blanks around a pasted
// number are dropped; anything else typed or pasted is refused visibly (refuseVisibly).
QLineEdit *digitsField(QWidget *parent, const char *name, int maxLength);
