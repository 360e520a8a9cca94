#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <utility>

// A read-only table over a store's plain rows. A cell's value is made only when a view asks
// for it, i.e. when the cell is painted, so a list of tens of thousands of rows costs its
// rows and nothing per cell; new rows replace the old ones in one reset, and the old ones are
// freed as one list. Put it behind applyColumns for titles, widths, alignment and display
// formats, and let an EmptyResultCover follow it. Rows keep the order they are given in.
template <typename Row>
class RowTableModel : public QAbstractTableModel {
public:
    // The value of one cell, as the display and the edit role give it (before the column's
    // display format).
    using Cell = std::function<QVariant(const Row &row, int column)>;

    RowTableModel(int columnCount, Cell cell, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_columnCount(columnCount), m_cell(std::move(cell))
    {
    }

    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows.swap(rows);
        endResetModel();
    }
    void clear() { setRows({}); }
    // Rows after the last ones (a page read when the view asks for more).
    void appendRows(QList<Row> more)
    {
        if (more.isEmpty())
            return;
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + more.size() - 1));
        m_rows.append(std::move(more));
        endInsertRows();
    }

    const QList<Row> &rows() const { return m_rows; }
    const Row &row(int at) const { return m_rows.at(at); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columnCount;
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        return m_cell(m_rows.at(index.row()), index.column());
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

private:
    int m_columnCount;
    Cell m_cell;
    QList<Row> m_rows;
};
