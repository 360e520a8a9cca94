#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Windows never open larger than the screen they open on. Room is left for the window's own
// frame and title and for a desktop panel the available area may not report.
namespace ScreenFit {

inline constexpr int FrameWidth = 16;
inline constexpr int FrameHeight = 80;

// The size a window wanting `wanted` gets on a screen whose free area is `available`.
QSize fitted(QSize wanted, const QRect &available);

// Shrinks `window` to fit the screen it is on (its minimum size still holds) and keeps it
// inside that screen's free area.
void fit(QWidget *window);

} // namespace ScreenFit
