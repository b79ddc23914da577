// Kept apart: Xlib's headers define names (Expose, KeyPress, FocusIn) that
// the framework's classes use.
#include "KPLXPut.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include "KPLPixels.h"

#include <algorithm>

namespace {
constexpr int kMostBandBytes = 256 * 1024;

bool TakesOurPixels(GdkWindow *window)
{
    // The buffer's pixels are 0x00RRGGBB words: only a 24-bit true-colour
    // window of 32-bit pixels in this byte order takes them as they are.
    GdkVisual *visual = gdk_window_get_visual(window);
    Display *display = GDK_WINDOW_XDISPLAY(window);
    if (!visual || gdk_visual_get_depth(visual) != 24 || gdk_visual_get_visual_type(visual) != GDK_VISUAL_TRUE_COLOR)
        return false;
    guint32 red = 0, green = 0, blue = 0;
    gdk_visual_get_red_pixel_details(visual, &red, nullptr, nullptr);
    gdk_visual_get_green_pixel_details(visual, &green, nullptr, nullptr);
    gdk_visual_get_blue_pixel_details(visual, &blue, nullptr, nullptr);
    if (red != 0xFF0000 || green != 0xFF00 || blue != 0xFF)
        return false;
    int formats = 0;
    XPixmapFormatValues *list = XListPixmapFormats(display, &formats);
    bool thirtyTwo = false;
    for (int i = 0; i < formats; ++i)
        if (list[i].depth == 24)
            thirtyTwo = list[i].bits_per_pixel == 32;
    if (list)
        XFree(list);
    return thirtyTwo && ImageByteOrder(display) == LSBFirst;
}
} // namespace

bool KPLCanPutPixels(GdkWindow *window)
{
    if (!window || !GDK_IS_X11_WINDOW(window) || !gdk_window_has_native(window))
        return false;
    // Asked at every copy to the screen (each frame of a flight); a window's
    // visual never changes, so it is looked at once per window.
    static const char *const kAnswer = "kpl-takes-our-pixels";
    gpointer answer = g_object_get_data(G_OBJECT(window), kAnswer);
    if (!answer) {
        answer = GINT_TO_POINTER(TakesOurPixels(window) ? 1 : 2);
        g_object_set_data(G_OBJECT(window), kAnswer, answer);
    }
    return GPOINTER_TO_INT(answer) == 1;
}

void KPLPutPixels(GdkWindow *window, KPLPixels &pixels, const cairo_region_t *region)
{
    Display *display = GDK_WINDOW_XDISPLAY(window);
    const Window xid = GDK_WINDOW_XID(window);
    XImage image{};
    image.width = pixels.Width();
    image.height = pixels.Height();
    image.format = ZPixmap;
    image.data = reinterpret_cast<char *>(pixels.Data());
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = 24;
    image.bytes_per_line = pixels.Width() * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    if (!XInitImage(&image))
        return;
    GC gc = DefaultGC(display, DefaultScreen(display));
    const int count = cairo_region_num_rectangles(region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        // In bands of rows: a window-sized request would have the library
        // and the server each take a buffer of its size, page by page.
        const int rows = std::max(1, kMostBandBytes / std::max(1, r.width * 4));
        for (int y = r.y; y < r.y + r.height; y += rows)
            XPutImage(display, xid, gc, &image, r.x, y, r.x, y, static_cast<unsigned>(r.width),
                      static_cast<unsigned>(std::min(rows, r.y + r.height - y)));
    }
    XFlush(display);
}
