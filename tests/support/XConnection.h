#pragma once
// The X connection behind the test drivers, for their .cpp files alone:
// Xlib's macros (None, Status, KeyPress...) must not reach the tests.
#include <memory>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace programdriver {

struct XConnection {
    explicit XConnection(Display *d) : display(d) {}
    ~XConnection() { XCloseDisplay(display); }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;
    Display *const display;
};

// The connection's display, or null with none.
inline Display *D(const std::unique_ptr<XConnection> &x)
{
    return x ? x->display : nullptr;
}

inline std::unique_ptr<XConnection> Connect(const std::string &display)
{
    Display *d = XOpenDisplay(display.c_str());
    return d ? std::make_unique<XConnection>(d) : nullptr;
}

} // namespace programdriver
