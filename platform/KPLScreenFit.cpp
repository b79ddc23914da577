// Kept apart: Xlib's headers define names (Expose, KeyPress, FocusIn) that
// the framework's classes use.
#include "KPLScreenFit.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

// What most window managers' frames take when one gives no figures.
constexpr KPLMargins kGuessedFrame{28, 4, 4, 4};
// Upper limit on how long a window's first showing can be held up by a manager that does not
// answer.
constexpr auto kFrameAnswerWait = std::chrono::milliseconds(500);

GdkMonitor *MainMonitor(GdkDisplay *display)
{
    GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
    // A display need not have a primary monitor; the first one then stands in.
    return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

bool ReadFrameExtents(Display *x, Window window, KPLMargins *out)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    // Type, format and count are checked together, since any client could have set the property in
    // another form.
    const bool found = XGetWindowProperty(x, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                          &after, &data) == Success &&
                       type == XA_CARDINAL && format == 32 && count == 4;
    if (found) {
        // Xlib delivers 32-bit items as longs, whatever the size of a long. The property lists
        // left, right, top, bottom, so 4, 4, 28, 4 becomes a top of 28 and 4 on the other sides.
        const auto *v = reinterpret_cast<const long *>(data);
        *out = {static_cast<int>(v[2]), static_cast<int>(v[0]), static_cast<int>(v[3]), static_cast<int>(v[1])};
    }
    if (data)
        XFree(data);
    return found;
}

// Compliant managers announce themselves with this root window property. Without one nobody would
// answer the frame request, and the caller can skip the wait.
bool HasWindowManager(Display *x)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace

KPLRect KPLWorkArea()
{
    GdkDisplay *display = gdk_display_get_default();
    GdkMonitor *monitor = display ? MainMonitor(display) : nullptr;
    if (!monitor)
        return {};
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    if (area.width <= 0 || area.height <= 0)
        gdk_monitor_get_geometry(monitor, &area);
    // The rectangle takes top, left, bottom, right: an area at (0, 27) of 1920 x 1053 gives 27, 0,
    // 1080, 1920.
    return {static_cast<int16_t>(area.y), static_cast<int16_t>(area.x), static_cast<int16_t>(area.y + area.height),
            static_cast<int16_t>(area.x + area.width)};
}

KPLMargins KPLFrameExtentsOf(GtkWidget *window)
{
    if (!window || !GTK_IS_WINDOW(window) || gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_POPUP ||
        !gtk_window_get_decorated(GTK_WINDOW(window)))
        return {};
    // Creates the X window without showing it; the request below needs its id.
    gtk_widget_realize(window);
    GdkWindow *gdkWindow = gtk_widget_get_window(window);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return {};
    Display *x = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    KPLMargins frame;
    if (ReadFrameExtents(x, xid, &frame))
        return frame;
    if (!HasWindowManager(x))
        return {};
    // A window not yet shown has no frame: the manager says what it will be.
    XEvent request{};
    // The message names our window but goes to the root, where the window manager listens.
    request.xclient.type = ClientMessage;
    request.xclient.window = xid;
    request.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(x);
    const auto end = std::chrono::steady_clock::now() + kFrameAnswerWait;
    while (std::chrono::steady_clock::now() < end) {
        // A round trip to the server, so that the request has been processed there before the
        // property is read again.
        XSync(x, False);
        if (ReadFrameExtents(x, xid, &frame))
            return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return kGuessedFrame;
}

KPLPoint KPLPlaceInside(const KPLRect &area, int left, int top, int width, int height)
{
    auto axis = [](int at, int size, int low, int high) {
        // The fit test also guarantees clamp a valid range. In 0 to 1920, a size of 200 asked for
        // at 1900 lands at 1720; a size of 2000 goes to 0.
        return size <= high - low ? std::clamp(at, low, high - size) : low;
    };
    return {static_cast<int16_t>(axis(top, height, area.top, area.bottom)),
            static_cast<int16_t>(axis(left, width, area.left, area.right))};
}
