#pragma once

#include <QStyledItemDelegate>

class QStyle;
class QWidget;

// The style a grid's cells are drawn with: the widget's own, except that a cell of text alone
// (no check box, no icon), aligned left or right, is placed without measuring its text. The
// item view's drawing asks where the check box, the icon and the text go, and each answer lays
// the cell's text out again; such a cell's text takes the whole cell. What is drawn is the
// style's own drawing, pixel for pixel. Widgets with a style sheet or a style of their own keep
// it.
QStyle *cellStyle(const QWidget *widget);

// A read-only list's cells, drawn with cellStyle.
class TextCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
