// The X side of the test desktop (see Desktop.h).
#include "Desktop.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "XConnection.h"

namespace programdriver {

// Connects first, then starts openbox as a child and waits for it in stages. A stage that fails
// leaves ready_ false and skips the later ones, so callers must ask Ready() before using the
// desktop.
Desktop::Desktop(const std::string &display, int dockHeight) : x_(Connect(display))
{
    // Without a connection no child is started: pid_ stays -1 and the destructor has nothing to
    // end.
    if (!x_)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        const std::string none = "/dev/null";
        dup2(open(none.c_str(), O_WRONLY), 1);
        dup2(open(none.c_str(), O_WRONLY), 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
        // Reached only when openbox could not be run. _exit skips the exit handlers and stdio
        // buffers copied from the test process, which would otherwise run or be written twice.
        _exit(127);
    }
    // The order matters: the probe window is tried only after the manager has named itself. Each
    // wait has its own ten-second limit.
    ready_ = WaitFor([this] { return HasWindowManager(); }, std::chrono::seconds(10)) && ManagesWindows();
    if (ready_ && dockHeight > 0)
        ready_ = AddDock(dockHeight);
}

Desktop::~Desktop()
{
    // The body runs before x_ is destroyed, so the manager ends while this connection is still
    // open.
    if (pid_ > 0)
        EndChild(pid_);
}

ScreenBox Desktop::WorkArea()
{
    Display *const d = D(x_);
    ScreenBox box{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    long values[4];
    // The property holds x, y, width and height, and the box wants edges: 0, 0, 1024, 728 becomes
    // (0,0)-(1024,728). With several desktops only the first one's four values are read.
    if (Cardinals(DefaultRootWindow(d), "_NET_WORKAREA", values, 4))
        box = {values[0], values[1], values[0] + values[2], values[1] + values[3]};
    return box;
}

// Gives an all-zero box when the window is 0 or its place can't be read.
ScreenBox Desktop::FrameOf(WindowId window)
{
    Display *const d = D(x_);
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child = 0;
    if (!window || !XGetWindowAttributes(d, window, &a) ||
        !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return {};
    long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom
    // A window without this property keeps the zeros, so its frame is the window itself. Otherwise
    // a 300 by 200 window at (101,120) with extents 1, 1, 20, 5 gives (100,100)-(402,325).
    Cardinals(window, "_NET_FRAME_EXTENTS", extents, 4);
    return {x - extents[0], y - extents[2], x + a.width + extents[1], y + a.height + extents[3]};
}

// Searches depth first and stops at the first match. A window that is skipped takes its whole
// subtree with it, so nothing inside `except` is found either.
WindowId Desktop::ShownWindow(WindowId except, WindowId parent)
{
    Display *const d = D(x_);
    Window root, parentOut, *children = nullptr;
    unsigned count = 0;
    if (!parent)
        parent = DefaultRootWindow(d);
    if (!XQueryTree(d, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (children[i] == except || !XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable ||
            a.override_redirect)
            continue;
        XTextProperty text{};
        // An empty title doesn't count as one, but its text must still be freed.
        if (XGetWMName(d, children[i], &text) && text.value) {
            if (text.value[0])
                found = children[i];
            XFree(text.value);
        }
        // An untitled window may be a frame, so the search goes on among its children.
        if (!found)
            found = ShownWindow(except, children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

// Reads the first `count` values of a property. If it is missing, of another type or shorter, the
// result is false and `out` keeps what the caller put there; WorkArea and FrameOf rely on that for
// their defaults.
bool Desktop::Cardinals(WindowId window, const char *name, long *out, unsigned long count)
{
    Display *const d = D(x_);
    Atom type = None;
    int format = 0;
    unsigned long got = 0, after = 0;
    unsigned char *data = nullptr;
    const bool ok = XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, static_cast<long>(count), False,
                                       XA_CARDINAL, &type, &format, &got, &after, &data) == Success &&
                    type == XA_CARDINAL && got >= count;
    // Xlib hands over 32-bit items as an array of long, even where long has 64 bits.
    if (ok)
        for (unsigned long i = 0; i < count; ++i)
            out[i] = reinterpret_cast<long *>(data)[i];
    // Data can come back even when the type or length didn't fit, so it is freed on both paths.
    if (data)
        XFree(data);
    return ok;
}

bool Desktop::HasWindowManager()
{
    Display *const d = D(x_);
    long area[4];
    XSync(d, False);
    Atom type = None;
    int format = 0;
    unsigned long got = 0, after = 0;
    unsigned char *data = nullptr;
    const bool named = XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False),
                                          0, 1, False, XA_WINDOW, &type, &format, &got, &after, &data) == Success &&
                       type == XA_WINDOW && got == 1;
    if (data)
        XFree(data);
    // The work area must be there too, since AddDock later waits for it to change.
    return named && Cardinals(DefaultRootWindow(d), "_NET_WORKAREA", area, 4);
}

bool Desktop::ManagesWindows()
{
    Display *const d = D(x_);
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const bool shown = WaitFor(
        [&] {
            // Looks before asking, so a map request from one round is noticed in the next.
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, probe, &a) && a.map_state == IsViewable)
                return true;
            XMapWindow(d, probe);
            XSync(d, False);
            return false;
        },
        std::chrono::seconds(10));
    XDestroyWindow(d, probe);
    XSync(d, False);
    return shown;
}

bool Desktop::AddDock(int height)
{
    Display *const d = D(x_);
    const int width = DisplayWidth(d, DefaultScreen(d)), screenHeight = DisplayHeight(d, DefaultScreen(d));
    const Window dock = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, screenHeight - height,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    // Type and struts are set before the window is mapped, so the manager finds them when it takes
    // the window in.
    const Atom dockType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&dockType), 1);
    // Entry 3 is the space kept at the bottom; entries 10 and 11 are the first and last x it
    // covers, both inclusive, hence width - 1.
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 12);
    // The older property is just the first four entries of the same array.
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 4);
    XMapWindow(d, dock);
    XFlush(d);
    // Done once the manager has applied the strut: a 40 pixel dock on a 768 pixel screen must
    // bring the bottom to 728.
    return WaitFor([&] { return WorkArea().bottom == screenHeight - height; }, std::chrono::seconds(10));
}

} // namespace programdriver
