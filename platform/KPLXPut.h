#pragma once
// Pictures put straight onto a window of the X server, without the
// toolkit's frames or the drawing library's shared images.
#include <cairo.h>
#include <gdk/gdk.h>

class KPLPixels;

// True when the window is a native X window whose visual takes the buffer's
// 0x00RRGGBB words as they are.
bool KPLCanPutPixels(GdkWindow *window);
// Puts the pixels of every rectangle of the region (window coordinates, the
// same as the buffer's) onto the window.
void KPLPutPixels(GdkWindow *window, KPLPixels &pixels, const cairo_region_t *region);
