/*
 * Makes a list grid exportable to an .xlsx file from its right-click menu. offerSheetExport hooks
 * a grid's context-menu request once, and withSheetExport puts a single export action into a menu,
 * pointed at the grid that menu last opened over. Triggering the action runs exportGrid: it asks
 * for a path starting from suggestedSavePath, fetches every page the model still holds back,
 * builds the sheet with gridSheetTitle and gridSheetHeading, writes it and reports through the
 * application context. A grid property marks an offered grid, and object names let later calls
 * find the existing action, its target and the fallback menu.
 */
#include "ui/conventions/SheetExport.h"

#include "ui/AppContext.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/Sheet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTableView>

namespace {

// A later withSheetExport call finds the export already in a menu by this object name, so each
// menu gets it only once.
const char *const kActionName = "ExcelAktar";
// Set on the grid by the first offerSheetExport call, so a second call returns at once.
const char *const kOfferedProperty = "sheetExportOffered";

} // namespace

QString suggestedSavePath(const QString &name, const QDate &day, const QString &documentsFolder, const QString &suffix)
{
    // Falls back to home when the documents folder is empty or missing, so the dialog never starts
    // in the working folder.
    const QString folder = !documentsFolder.isEmpty() && QDir(documentsFolder).exists() ? documentsFolder : QDir::homePath();
    // For example, "Gelir/Gider" with suffix "xlsx" ends as "Gelir-Gider <dd.MM.yyyy>.xlsx" in
    // that folder.
    QString file = name + QLatin1Char(' ') + day.toString(QStringLiteral("dd.MM.yyyy"));
    // A title may hold a slash ("Gelir/Gider"); a file name may not.
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDir(folder).filePath(file + QLatin1Char('.') + suffix);
}

QString askXlsxPathDialog(QWidget *parent, const QString &suggested)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Excel olarak kaydet"), suggested,
                                                QStringLiteral("Excel çalışma kitabı (*.xlsx)"));
    // The check ignores case, so "liste.XLSX" is kept as it is and "liste" becomes "liste.xlsx". A
    // cancelled dialog stays empty.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    return path;
}

QString gridSheetTitle(const QTableView *grid)
{
    const QString own = grid->property("sheetTitle").toString();
    if (!own.isEmpty())
        return own;
    QString box;
    // Walks up to the nearest group box without leaving the grid's window, and drops the caption's
    // mnemonic ampersand.
    for (const QWidget *w = grid->parentWidget(); w && box.isEmpty() && !w->isWindow(); w = w->parentWidget())
        if (const auto *group = qobject_cast<const QGroupBox *>(w))
            box = group->title().remove(QLatin1Char('&')).trimmed();
    // A working screen's title names the list; the main window's is only the program's name.
    const auto *dialog = qobject_cast<const QDialog *>(grid->window());
    const QString screen = dialog ? dialog->windowTitle().trimmed() : QString();
    // For example, screen "Aidatlar" and box "Borçlar" give "Aidatlar - Borçlar". If the two are
    // equal or one is missing, the one present is used, and with neither the title is "Liste".
    if (screen.isEmpty() || box.isEmpty() || screen == box)
        return !box.isEmpty() ? box : !screen.isEmpty() ? screen : QStringLiteral("Liste");
    return screen + QStringLiteral(" - ") + box;
}

QStringList gridSheetHeading(const QTableView *grid, const QString &building, const QDate &today)
{
    const QString period = grid->property("sheetPeriod").toString();
    return {building, !period.isEmpty() ? period : QStringLiteral("Tarih: ") + formatDate(today)};
}

bool exportGrid(QTableView *grid)
{
    AppContext *ctx = AppContext::current();
    if (!ctx)
        return false;
    const QDate today = QDate::currentDate();
    const QString title = gridSheetTitle(grid);
    const QString path = ctx->askXlsxPath(
        grid->window(),
        suggestedSavePath(title, today, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                          QStringLiteral("xlsx")));
    if (path.isEmpty())
        return false;
    // A list read a page at a time is written whole.
    if (QAbstractItemModel *model = grid->model()) {
        // Repeats until the model reports nothing more, so the sheet holds every row and not only
        // the loaded page.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
    }
    const Sheet sheet = sheetFromGrid(grid, title, gridSheetHeading(grid, ctx->session.pelkoranBilgi.APART_ADI, today));
    QString error;
    if (!writeXlsx(sheet, path, &error)) {
        ctx->ui.message(QStringLiteral("Excel"), error, Ui::Icon::Warning);
        return false;
    }
    ctx->ui.notify(QStringLiteral("Excel'e Aktarıldı"), QFileInfo(path).fileName());
    return true;
}

namespace {

// The grid a menu's export acts on; one menu may serve several grids, so it is the one the
// menu last opened over.
class ExportTarget : public QObject {
public:
    explicit ExportTarget(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("ExcelHedef")); }
    QPointer<QTableView> grid;
};

} // namespace

QMenu *withSheetExport(QTableView *grid, QMenu *menu)
{
    // Only direct children are searched, so an action with this name inside a submenu does not
    // count.
    auto *action = menu->findChild<QAction *>(QLatin1String(kActionName), Qt::FindDirectChildrenOnly);
    ExportTarget *target = nullptr;
    if (!action) {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        action = new QAction(QStringLiteral("Excel'e aktar..."), menu);
        action->setObjectName(QLatin1String(kActionName));
        menu->addAction(action);
        target = new ExportTarget(action);
        // The grid is read from the target when the action fires, so it is the one from the latest
        // call; a deleted grid leaves the QPointer null and nothing happens.
        QObject::connect(action, &QAction::triggered, action, [target] {
            if (target->grid)
                exportGrid(target->grid);
        });
    } else {
        // An action found by name was created in the branch above, so its "ExcelHedef" child is
        // the ExportTarget made with it.
        target = static_cast<ExportTarget *>(action->findChild<QObject *>(QStringLiteral("ExcelHedef")));
    }
    target->grid = grid;
    return menu;
}

void offerSheetExport(QTableView *grid)
{
    if (grid->property(kOfferedProperty).toBool())
        return;
    grid->setProperty(kOfferedProperty, true);
    // Makes the grid emit customContextMenuRequested in place of showing its default menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Queued, so it runs after the screen's own menu, if any, has opened: that one carries
    // the export already, and this one opens only when nothing else did.
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, grid,
        [grid](const QPoint &at) {
            // An open pop-up means the screen's own menu is already showing, and it carries the
            // export.
            if (QApplication::activePopupWidget())
                return;
            // The fallback menu is made once per grid and reused on later requests.
            auto *menu = grid->findChild<QMenu *>(QStringLiteral("MenuExcel"), Qt::FindDirectChildrenOnly);
            if (!menu) {
                menu = new QMenu(grid);
                menu->setObjectName(QStringLiteral("MenuExcel"));
            }
            withSheetExport(grid, menu)->popup(grid->viewport()->mapToGlobal(at));
        },
        Qt::QueuedConnection);
}
