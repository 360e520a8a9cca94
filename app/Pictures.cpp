/*
 * Paints the program's pictures at run time with QPainter. tilePixmap draws a 120×90 rounded tile
 * with a vertical gradient from a lighter to a darker shade of the colour, and the glyph in white
 * on top. loginBackground draws a fixed 1200×800 sky gradient over a row of lit blocks. Callers
 * scale the results themselves.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap tilePixmap(const QString &glyph, const QColor &colour)
{
    QPixmap pm(120, 90);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 90);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(115));
    QPainterPath path;
    // The rect is inset by 2 on each side, so the 1.5-wide outline drawn on it is not cut off at
    // the pixmap's edge.
    path.addRoundedRect(QRectF(2, 2, 116, 86), 12, 12);
    p.fillPath(path, g);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.drawPath(path);
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 120, 90), Qt::AlignCenter, glyph);
    return pm;
}

QPixmap loginBackground()
{
    QPixmap pm(1200, 800);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(0.7, QColor(0x6f, 0xa8, 0xdc));
    sky.setColorAt(1, QColor(0xcf, 0xe2, 0xf3));
    // The gradient covers every pixel, so this pixmap needs no transparent fill first.
    p.fillRect(pm.rect(), sky);
    // A row of apartment blocks along the bottom.
    const int heights[] = {260, 340, 220, 400, 300, 360, 240, 320};
    // Each block is 140 wide and the step is 150, so the eight blocks end at x = 7×150 + 140 =
    // 1190. That leaves 10 pixels of sky on the right.
    int x = 0;
    for (int h : heights) {
        const QRect block(x, 800 - h, 140, h);
        p.fillRect(block, QColor(0x2b, 0x3a, 0x4a, 220));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf6, 0xd8, 0x6b, 200));
        // Windows start 20 below a block's top and stop before y 780. The 220-high block starts at
        // y 580, so its rows are at 600, 640, 680, 720 and 760. With right() = left + 139, the
        // columns are at left + 18, 54 and 90.
        for (int wy = block.top() + 20; wy < 780; wy += 40)
            for (int wx = block.left() + 18; wx < block.right() - 20; wx += 36)
                p.drawRect(wx, wy, 16, 20);
        x += 150;
    }
    return pm;
}
