#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QImage>
#include <QLatin1String>
#include <QObject>
#include <QStringList>
#include <QTableView>

// A child widget by object name; a missing one ends the test program, since every later
// step would only fail less clearly.
template <typename T>
T *child(const QObject *parent, const char *name)
{
    T *c = parent->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child named %s", name);
    return c;
}

// The visible cells of a grid as the user reads them, one "a|b|c" line per row.
inline QStringList gridRows(const QTableView *grid)
{
    QStringList rows;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; m && r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The fill of a grid row as painted, read beside the right edge of its first cell; unless
// keepCurrent, with no row selected or current.
inline QColor paintedFill(QTableView *grid, int row, bool keepCurrent = false)
{
    if (!keepCurrent) {
        grid->clearSelection();
        grid->setCurrentIndex(QModelIndex());
    }
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    const QImage image = grid->viewport()->grab().toImage();
    return QColor(image.pixel(cell.right() - 4, cell.center().y()));
}
