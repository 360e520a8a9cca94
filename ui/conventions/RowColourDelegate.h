#pragma once

#include "ui/conventions/CellStyle.h"

#include <QColor>
#include <functional>

// Paints whole grid rows in the colours a screen's rows call for; the cell's content is then
// drawn as usual over the fill, in black. Rules, first match wins:
// - money in / money out: while colouring is on, In rows take the income colour and Out rows
//   the expense colour (colour texts as in the building settings, read at every paint);
//   while it is off, those rows are black on white. An unreadable colour text paints normally.
// - passive rows: the grey of active window borders.
// - any other per-row fill a screen needs (an invalid colour means no fill).
// Rows no rule claims keep the normal look; selected cells keep the selection colours.
// The functions get the index being painted, in the view's model.
class RowColourDelegate : public TextCellDelegate {
    Q_OBJECT
public:
    enum class Flow { Neither, In, Out };

    explicit RowColourDelegate(QObject *parent = nullptr);

    void setFlowOfRow(std::function<Flow(const QModelIndex &)> flowOf);
    void setColourTexts(const QString &income, const QString &expense);
    // For colour texts that can change while the grid is shown (the session's settings).
    void setColourTextSource(std::function<QString()> income, std::function<QString()> expense);
    void setColouring(bool on);
    bool colouring() const { return m_colouring; }

    void setPassiveRow(std::function<bool(const QModelIndex &)> isPassive);
    void setRowFill(std::function<QColor(const QModelIndex &)> fillOf);

protected:
    // The row's look goes into the cell's option; the cell is then drawn as any list's.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    struct Look {
        QColor fill;
        QColor text;
    };
    bool lookOf(const QModelIndex &index, Look *look) const;

    std::function<Flow(const QModelIndex &)> m_flowOf;
    std::function<QString()> m_incomeText;
    std::function<QString()> m_expenseText;
    bool m_colouring = true;
    std::function<bool(const QModelIndex &)> m_isPassive;
    std::function<QColor(const QModelIndex &)> m_fillOf;
};
