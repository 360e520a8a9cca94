/*
 * Chooses a fill and a text colour for each cell from optional per-screen callbacks and writes
 * them into the style option that TextCellDelegate draws from. Each setter only stores a callback;
 * lookOf asks them in a fixed order at every paint, so changed settings or row data show on the
 * next repaint.
 */
#include "ui/conventions/RowColourDelegate.h"

#include "ui/conventions/ColourText.h"

RowColourDelegate::RowColourDelegate(QObject *parent) : TextCellDelegate(parent) {}

void RowColourDelegate::setFlowOfRow(std::function<Flow(const QModelIndex &)> flowOf)
{
    m_flowOf = std::move(flowOf);
}

void RowColourDelegate::setColourTexts(const QString &income, const QString &expense)
{
    // Fixed texts are wrapped as sources so lookOf has a single path.
    setColourTextSource([income] { return income; }, [expense] { return expense; });
}

void RowColourDelegate::setColourTextSource(std::function<QString()> income, std::function<QString()> expense)
{
    m_incomeText = std::move(income);
    m_expenseText = std::move(expense);
}

void RowColourDelegate::setColouring(bool on)
{
    m_colouring = on;
}

void RowColourDelegate::setPassiveRow(std::function<bool(const QModelIndex &)> isPassive)
{
    m_isPassive = std::move(isPassive);
}

void RowColourDelegate::setRowFill(std::function<QColor(const QModelIndex &)> fillOf)
{
    m_fillOf = std::move(fillOf);
}

// On false the look is left untouched and the cell keeps the base delegate's look.
bool RowColourDelegate::lookOf(const QModelIndex &index, Look *look) const
{
    if (m_flowOf) {
        const Flow flow = m_flowOf(index);
        // Neither falls through to the passive and fill rules.
        if (flow != Flow::Neither) {
            if (!m_colouring) {
                *look = {Qt::white, Qt::black};
                return true;
            }
            // A missing source or an unreadable text gives an invalid colour and false; the
            // passive and fill rules are then not tried for that row.
            const auto &source = flow == Flow::In ? m_incomeText : m_expenseText;
            const QColor fill = source ? colourFromText(source()) : QColor();
            if (!fill.isValid())
                return false;
            *look = {fill, Qt::black};
            return true;
        }
    }
    if (m_isPassive && m_isPassive(index)) {
        *look = {passiveRowColour(), Qt::black};
        return true;
    }
    if (m_fillOf) {
        const QColor fill = m_fillOf(index);
        if (fill.isValid()) {
            *look = {fill, Qt::black};
            return true;
        }
    }
    return false;
}

void RowColourDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base option is built first; only a claimed row has its background and text colour
    // overridden.
    TextCellDelegate::initStyleOption(option, index);
    if (Look look; lookOf(index, &look)) {
        option->backgroundBrush = look.fill;
        option->palette.setColor(QPalette::Text, look.text);
    }
}
