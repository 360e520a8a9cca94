#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The main window's drawn pictures: no image files to ship or to lose.

// A rounded tile in `colour` with `glyph` on it (the menu tiles, the sign-in arrow).
QPixmap tilePixmap(const QString &glyph, const QColor &colour);

// The sign-in panel's background: a sky over a row of apartment blocks.
QPixmap loginBackground();
