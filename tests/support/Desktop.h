#pragma once
// A test X server made into a desktop: a window manager (openbox) that
// frames the windows and keeps the work area, a dock along the bottom edge
// that the work area leaves out, and where a window's frame lies.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "ProgramDriver.h"

namespace programdriver {

// A rectangle of the screen, in pixels; right and bottom exclusive.
struct ScreenBox {
    long left = 0, top = 0, right = 0, bottom = 0;
    bool Inside(const ScreenBox &outer) const
    {
        return left >= outer.left && top >= outer.top && right <= outer.right && bottom <= outer.bottom;
    }
};

inline std::ostream &operator<<(std::ostream &out, const ScreenBox &b)
{
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

inline bool HaveOpenbox()
{
    return std::system("command -v openbox >/dev/null 2>&1") == 0;
}

class Desktop {
public:
    // openbox on `display`, ready once it has taken the screen; with
    // dockHeight above 0 also a dock of that height along the bottom.
    Desktop(const std::string &display, int dockHeight = 0) : x_(XOpenDisplay(display.c_str()))
    {
        if (!x_)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            const std::string none = "/dev/null";
            dup2(open(none.c_str(), O_WRONLY), 1);
            dup2(open(none.c_str(), O_WRONLY), 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
            _exit(127);
        }
        ready_ = WaitFor([this] { return HasWindowManager(); }, std::chrono::seconds(10)) && ManagesWindows();
        if (ready_ && dockHeight > 0)
            ready_ = AddDock(dockHeight);
    }
    ~Desktop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (x_)
            XCloseDisplay(x_);
    }
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    bool Ready() const { return ready_; }

    // The work area the window manager gives (the whole screen when none).
    ScreenBox WorkArea()
    {
        ScreenBox box{0, 0, DisplayWidth(x_, DefaultScreen(x_)), DisplayHeight(x_, DefaultScreen(x_))};
        long values[4];
        if (Cardinals(DefaultRootWindow(x_), "_NET_WORKAREA", values, 4))
            box = {values[0], values[1], values[0] + values[2], values[1] + values[3]};
        return box;
    }

    // The window with its frame, on the screen.
    ScreenBox FrameOf(Window window)
    {
        XWindowAttributes a{};
        int x = 0, y = 0;
        Window child = 0;
        if (!window || !XGetWindowAttributes(x_, window, &a) ||
            !XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &x, &y, &child))
            return {};
        long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom
        Cardinals(window, "_NET_FRAME_EXTENTS", extents, 4);
        return {x - extents[0], y - extents[2], x + a.width + extents[1], y + a.height + extents[3]};
    }

    // A shown window with a title other than `except` (a dialog over the
    // main window), or 0; framed windows lie deeper than the root's
    // children. Menus and other pop-ups do not count.
    Window ShownWindow(Window except, Window parent = 0)
    {
        Window root, parentOut, *children = nullptr;
        unsigned count = 0;
        if (!parent)
            parent = DefaultRootWindow(x_);
        if (!XQueryTree(x_, parent, &root, &parentOut, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            if (children[i] == except || !XGetWindowAttributes(x_, children[i], &a) || a.map_state != IsViewable ||
                a.override_redirect)
                continue;
            XTextProperty text{};
            if (XGetWMName(x_, children[i], &text) && text.value) {
                if (text.value[0])
                    found = children[i];
                XFree(text.value);
            }
            if (!found)
                found = ShownWindow(except, children[i]);
        }
        if (children)
            XFree(children);
        return found;
    }

private:
    bool Cardinals(Window window, const char *name, long *out, unsigned long count)
    {
        Atom type = None;
        int format = 0;
        unsigned long got = 0, after = 0;
        unsigned char *data = nullptr;
        const bool ok = XGetWindowProperty(x_, window, XInternAtom(x_, name, False), 0, static_cast<long>(count),
                                           False, XA_CARDINAL, &type, &format, &got, &after, &data) == Success &&
                        type == XA_CARDINAL && got >= count;
        if (ok)
            for (unsigned long i = 0; i < count; ++i)
                out[i] = reinterpret_cast<long *>(data)[i];
        if (data)
            XFree(data);
        return ok;
    }
    // The manager names itself on the root window once it has started.
    bool HasWindowManager()
    {
        long area[4];
        XSync(x_, False);
        Atom type = None;
        int format = 0;
        unsigned long got = 0, after = 0;
        unsigned char *data = nullptr;
        const bool named = XGetWindowProperty(x_, DefaultRootWindow(x_), XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False),
                                              0, 1, False, XA_WINDOW, &type, &format, &got, &after, &data) == Success &&
                           type == XA_WINDOW && got == 1;
        if (data)
            XFree(data);
        return named && Cardinals(DefaultRootWindow(x_), "_NET_WORKAREA", area, 4);
    }
    // The manager names itself before it has finished starting, and a window
    // mapped meanwhile may never be shown (on a busy machine, often): ready
    // once it has shown a window of ours, asked again until it does.
    bool ManagesWindows()
    {
        const Window probe = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
        const bool shown = WaitFor(
            [&] {
                XWindowAttributes a{};
                if (XGetWindowAttributes(x_, probe, &a) && a.map_state == IsViewable)
                    return true;
                XMapWindow(x_, probe);
                XSync(x_, False);
                return false;
            },
            std::chrono::seconds(10));
        XDestroyWindow(x_, probe);
        XSync(x_, False);
        return shown;
    }
    bool AddDock(int height)
    {
        const int width = DisplayWidth(x_, DefaultScreen(x_)), screenHeight = DisplayHeight(x_, DefaultScreen(x_));
        const Window dock = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, screenHeight - height,
                                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
        const Atom dockType = XInternAtom(x_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(x_, dock, XInternAtom(x_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&dockType), 1);
        const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
        XChangeProperty(x_, dock, XInternAtom(x_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(strut), 12);
        XChangeProperty(x_, dock, XInternAtom(x_, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut), 4);
        XMapWindow(x_, dock);
        XFlush(x_);
        return WaitFor([&] { return WorkArea().bottom == screenHeight - height; }, std::chrono::seconds(10));
    }

    Display *x_ = nullptr;
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace programdriver
