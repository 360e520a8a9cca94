#pragma once

class QStyle;

// The program's style: Fusion, with a focus that can be seen. Fusion marks a focused drop-down
// or tick box with a one-pixel tint (and only after a key moved the focus), which cannot be
// told apart even zoomed; this style draws a two-pixel frame in the highlight colour around a
// focused drop-down, tick box, radio button or push button, however the focus came.
QStyle *programStyle();

// Sets programStyle() as the application's style.
void useProgramStyle();
