/*
 * Gives item views a proxy of the application style that places plain text cells without measuring
 * their text; TextCellDelegate sends its painting through it. The proxy is built around a fresh
 * instance of the application style. It is built again when the application style's name changes
 * or the proxy has been deleted.
 */
#include "ui/conventions/CellStyle.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace {

class TextCellStyle : public QProxyStyle {
public:
    explicit TextCellStyle(QStyle *base) : QProxyStyle(base) {}

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        // Centred text is placed by its measured size, to the pixel.
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        // Only cells with text alone, neither centred nor justified, take the short way. Their
        // text rectangle is the whole item rectangle, and the check box and icon rectangles are
        // empty. Every other cell gets the base style's answers.
        if (item && !(item->features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
            && !(item->displayAlignment & (Qt::AlignHCenter | Qt::AlignJustify))) {
            switch (element) {
            case SE_ItemViewItemText: return item->rect;
            case SE_ItemViewItemCheckIndicator:
            case SE_ItemViewItemDecoration: return QRect();
            default: break;
            }
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

} // namespace

QStyle *cellStyle(const QWidget *widget)
{
    QStyle *own = widget ? widget->style() : QApplication::style();
    // A widget with its own style or a style sheet reports a style other than the application's
    // and is drawn with that.
    if (own != QApplication::style())
        return own;
    // Its own copy of the application's style: a proxy becomes its base style's proxy.
    static QPointer<QStyle> cells;
    static QString name;
    if (!cells || name != own->name()) {
        // A style the factory cannot make by that name leaves the widget's style in use.
        QStyle *base = QStyleFactory::create(own->name());
        if (!base)
            return own;
        // The QPointer turns null if the proxy is deleted elsewhere, which also causes a rebuild.
        // The old proxy is deleted before its replacement is stored.
        delete cells;
        cells = new TextCellStyle(base);
        cells->setParent(qApp);
        name = own->name();
    }
    return cells;
}

void TextCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // initStyleOption fills the copy with the index's text, alignment and features, which
    // subElementRect then checks.
    initStyleOption(&opt, index);
    cellStyle(option.widget)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, option.widget);
}
