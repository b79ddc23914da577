#pragma once
// A test X server made into a desktop: a window manager (openbox) that
// frames the windows and keeps the work area, a dock along the bottom edge
// that the work area leaves out, and where a window's frame lies.
#include <sys/types.h>

#include <cstdlib>
#include <memory>
#include <string>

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
    Desktop(const std::string &display, int dockHeight = 0);
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    bool Ready() const { return ready_; }

    // The work area the window manager gives (the whole screen when none).
    ScreenBox WorkArea();
    // The window with its frame, on the screen.
    ScreenBox FrameOf(WindowId window);
    // A shown window with a title other than `except` (a dialog over the
    // main window), or 0; framed windows lie deeper than the root's
    // children. Menus and other pop-ups do not count.
    WindowId ShownWindow(WindowId except, WindowId parent = 0);

private:
    bool Cardinals(WindowId window, const char *name, long *out, unsigned long count);
    // The manager names itself on the root window once it has started.
    bool HasWindowManager();
    // The manager names itself before it has finished starting, and a window
    // mapped meanwhile may never be shown (on a busy machine, often): ready
    // once it has shown a window of ours, asked again until it does.
    bool ManagesWindows();
    bool AddDock(int height);

    std::unique_ptr<XConnection> x_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace programdriver
