#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QMenu;
class QTableView;

// "Excel'e aktar..." in every list grid's right-click menu: the grid's shown rows and
// columns go to an .xlsx file, under the grid's title, the building and the day.

// Gives the grid the export: screens' own menus get it when they open through
// withSheetExport or popupOver; a grid with no menu of its own gets one that holds just the
// export. applyColumns calls it for every grid; a second call changes nothing.
void offerSheetExport(QTableView *grid);
// Adds the export for `grid` to `menu` (once, after a separator) and returns the menu.
QMenu *withSheetExport(QTableView *grid, QMenu *menu);
// The export itself: asks for the file name, writes the file; a failure is one message.
bool exportGrid(QTableView *grid);
// The title a grid's sheet carries: its "sheetTitle" property, or its working screen's title
// and the caption of the box it sits in (a grid of the main window: the box alone).
QString gridSheetTitle(const QTableView *grid);
// The lines under the title: the building, and the grid's "sheetPeriod" property (the range
// its rows were queried for) or else the day of the export.
QStringList gridSheetHeading(const QTableView *grid, const QString &building, const QDate &today);

// Where a save dialog starts: `name` and the day in the user's documents folder (home when
// there is none), never the working folder; a slash in the name becomes a dash.
QString suggestedSavePath(const QString &name, const QDate &day, const QString &documentsFolder, const QString &suffix);
// The Turkish save dialog for an .xlsx file; the suffix is added when left off; empty
// when cancelled.
QString askXlsxPathDialog(QWidget *parent, const QString &suggested);
