/*
 * Wraps Qt's Fusion style in a proxy that, after Fusion has painted a check box, radio button,
 * push button or combo box, draws a two-pixel rectangle in the highlight colour over it when it is
 * focused and enabled. programStyle returns a new instance, and useProgramStyle installs one for
 * the whole application.
 */
#include "ui/conventions/FocusFrame.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

class FocusFrameStyle : public QProxyStyle {
public:
    FocusFrameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_CheckBox || element == CE_RadioButton || element == CE_PushButton)
            drawFocusFrame(option, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox)
            drawFocusFrame(option, painter);
    }

private:
    static void drawFocusFrame(const QStyleOption *option, QPainter *painter)
    {
        // A disabled control gets no frame even while it holds the focus.
        if (!(option->state & State_HasFocus) || !(option->state & State_Enabled))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(option->palette.color(QPalette::Active, QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // Inset by one pixel so the two-pixel pen, centred on the path, stays inside the control's
        // rectangle.
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

QStyle *programStyle() { return new FocusFrameStyle; }

void useProgramStyle() { QApplication::setStyle(programStyle()); }
