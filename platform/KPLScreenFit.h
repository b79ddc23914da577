#pragma once
// What a window must fit in: the part of the screen windows may take, the
// window manager's frame around a window, and a place that keeps a window
// on the screen.
#include "KPLGeometry.h"

typedef struct _GtkWidget GtkWidget;

// Pixels added on each side of something.
struct KPLMargins {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    int Width() const { return left + right; }
    int Height() const { return top + bottom; }
};

// The part of the main screen that windows may take: the window manager's
// work area (panels and docks left out) where it names one, else the
// screen. Empty without a display.
KPLRect KPLWorkArea();

// The frame the window manager puts, or will put, around the top-level
// `window`; asked of the manager before the window is first shown. None for
// a pop-up and without a window manager.
KPLMargins KPLFrameExtentsOf(GtkWidget *window);

// Where the top-left corner of a window of width x height goes when it
// asks for (left, top) in `area`: on each axis wholly inside when it fits,
// else at the area's left or top edge, so that its title bar and left edge
// stay on it.
KPLPoint KPLPlaceInside(const KPLRect &area, int left, int top, int width, int height);
