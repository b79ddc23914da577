// The X side of the program driver: every call into Xlib that the tests
// make, kept out of the headers they include.
#include "ProgramDriver.h"

#include <cstdlib>

#include "CardTints.h"
#include "XConnection.h"

namespace programdriver {

namespace {

// The channels are ints, so the differences taken in IsHighlightedFace can go below zero before
// std::abs.
struct Rgb {
    int r, g, b;
};

// Takes a pixel as 0xRRGGBB and ignores the bits above it: 0xA0522D gives 160, 82, 45.
constexpr Rgb ToRgb(unsigned long word)
{
    return {static_cast<int>((word >> 16) & 255), static_cast<int>((word >> 8) & 255), static_cast<int>(word & 255)};
}

// The paper of a highlighted card: white multiplied by one of the tints.
bool IsHighlightedFace(const Rgb &c)
{
    static constexpr Rgb kTints[] = {ToRgb(art::kLightHighlightTint), ToRgb(art::kStrongHighlightTint)};
    // One tint has to match in all three channels, each within 8: a tint channel of 200 takes 192
    // to 208.
    for (const Rgb &t : kTints)
        if (std::abs(c.r - t.r) <= 8 && std::abs(c.g - t.g) <= 8 && std::abs(c.b - t.b) <= 8)
            return true;
    return false;
}

// The look once two taken `pause` apart agree and `wanted` holds; the last
// look taken when that does not come within `limit`.
template <class Look>
bool SettledLook(const std::function<Look()> &take, const std::function<bool(const Look &)> &wanted,
                 std::chrono::milliseconds pause, std::chrono::milliseconds limit, Look *out)
{
    // The first look is taken outside the wait, so the first pass already has one to compare with.
    // Two looks that could not be read are both empty and so agree; `wanted` alone then decides.
    Look last = take();
    const bool found = WaitFor([&] {
        std::this_thread::sleep_for(pause);
        Look next = take();
        const bool same = next.pixels == last.pixels && wanted(next);
        // Each look becomes the base for the next, so a picture that moves and then rests is found
        // once two neighbouring looks match, whatever the first one showed. The move comes after
        // the comparison, which still needs both.
        last = std::move(next);
        return same;
    }, limit);
    *out = std::move(last);
    return found;
}

} // namespace

// Connects first, then forks and starts the command. The constructor does not wait for a window:
// WaitForWindow does that. When the connection fails, pid_ stays -1 and x_ null, and the methods
// check for these.
Program::Program(const std::string &display, const std::string &home, const std::string &data, const Command &command)
    : display_(display), layoutFile_(home + "/table-layout.txt")
{
    std::remove(layoutFile_.c_str()); // the last run's table

    x_ = Connect(display);
    // Without a connection every later look at the screen would fail or
    // wait in vain: the test fails here and the program is not started.
    if (!x_) {
        ADD_FAILURE() << "cannot connect to the X server \"" << display << "\": " << std::strerror(errno);
        return;
    }
    // The program's windows come and go while the test looks at them; a
    // window gone between listing and asking is no failure of the test.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    // The pointers lead into the strings of `command`, which outlive the fork and the exec. execvp
    // wants char pointers that are not const, hence the cast, and a null pointer to end the list.
    std::vector<char *> argv;
    for (const std::string &arg : command.args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    // From here to _exit only the child runs, so the variables it sets leave the test's own
    // environment as it was.
    if (pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        if (data.empty())
            unsetenv("TAV_DATA");
        else
            setenv("TAV_DATA", data.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("TAV_LAYOUT_FILE", layoutFile_.c_str(), 1);
        // Set last, so a command can replace any of the defaults above, TAV_LAYOUT_FILE among
        // them.
        for (const auto &[name, value] : command.env)
            setenv(name.c_str(), value.c_str(), 1);
        if (command.output.empty()) {
            dup2(open("/dev/null", O_WRONLY), 1);
        } else {
            const int output = open(command.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Both streams share the one opening of the file and so one write position; opened
            // twice, they would write over each other.
            dup2(output, 1);
            dup2(output, 2);
        }
        execvp(command.file.c_str(), argv.data());
        // Reached only when the exec fails. _exit leaves out the exit handlers and buffered output
        // copied from the test, and WaitForExit then gives 127.
        _exit(127);
    }
}

Program::~Program()
{
    // status_ is set once the child has been reaped. After that its pid may belong to another
    // process, so it must be neither killed nor waited for.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Program::WaitForWindow()
{
    if (!Connected())
        return false;
    // The end of the program also stops the wait, so a program that dies at start does not cost
    // the full 20 s. The test of window_ afterwards tells the two cases apart.
    return WaitFor([this] { return (window_ = FindWindow(DefaultRootWindow(D(x_)))) != 0 || !Running(); }, 20s) &&
           window_ != 0;
}

bool Program::HasWindow()
{
    // Writes window_ anew on each call made with a connection: once the main window is gone it
    // becomes 0.
    return Connected() && (window_ = FindWindow(DefaultRootWindow(D(x_)))) != 0;
}

WindowId Program::WindowNamed(const std::string &name)
{
    return Connected() ? FindWindow(DefaultRootWindow(D(x_)), name, true) : 0;
}

WindowId Program::WindowTitled(const std::string &part)
{
    return Connected() ? FindWindow(DefaultRootWindow(D(x_)), part, false) : 0;
}

WindowId Program::AwaitWindow(const std::string &title, std::chrono::milliseconds limit)
{
    Window shown = 0;
    if (!WaitFor(
            [&] {
                // A window can have its title before it is mapped, so the title alone is not
                // enough. WindowNamed gives 0 without a connection, which keeps D(x_) from being
                // reached.
                XWindowAttributes a{};
                return (shown = WindowNamed(title)) != 0 && XGetWindowAttributes(D(x_), shown, &a) &&
                       a.map_state == IsViewable;
            },
            limit))
        return 0;
    FocusWhenDrawn(shown);
    return shown;
}

WindowId Program::DialogNamed(const std::string &title)
{
    return Connected() ? FindWindow(DefaultRootWindow(D(x_)), title, true, true) : 0;
}

WindowId Program::AwaitDialog(const std::string &title, std::chrono::milliseconds limit)
{
    Window shown = 0;
    // No look at the map state is needed here, as FindWindow takes only viewable windows when
    // asked for a dialog.
    if (!WaitFor([&] { return (shown = DialogNamed(title)) != 0; }, limit))
        return 0;
    FocusWhenDrawn(shown);
    return shown;
}

void Program::FocusWhenDrawn(WindowId window)
{
    // A fixed wait stands in for "drawn", which the server does not report; --sync then holds
    // xdotool until the focus has moved.
    std::this_thread::sleep_for(200ms);
    Xdotool("windowfocus --sync " + std::to_string(window));
}

bool Program::WindowGone(const std::string &title, std::chrono::milliseconds limit)
{
    return WaitFor([&] { return WindowNamed(title) == 0; }, limit);
}

WindowId Program::OtherWindow()
{
    Window root, parent, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!Connected() || !XQueryTree(D(x_), DefaultRootWindow(D(x_)), &root, &parent, &children, &count))
        return 0;
    // The server lists children from the bottom of the stack up, so of several matches the lowest
    // is returned. The title is asked for last, so the `continue` leaves no title text behind to
    // be freed.
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        XTextProperty text{};
        if (children[i] == window_ || !XGetWindowAttributes(D(x_), children[i], &a) || a.map_state != IsViewable ||
            a.override_redirect || !XGetWMName(D(x_), children[i], &text) || !text.value)
            continue;
        if (text.value[0])
            found = children[i];
        XFree(text.value);
    }
    if (children)
        XFree(children);
    return found;
}

void Program::Kill()
{
    // The check of pid_ matters: kill with -1 would signal every process the test may reach.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Kept because a child can be reaped only once: Running, WaitForSignalEnd and the
        // destructor read it from here.
        status_ = status;
    }
}

bool Program::Running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    // WNOHANG returns at once while the child runs. When it has ended, this call reaps it, so the
    // status has to be stored.
    if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
    return !status_;
}

std::string Program::Title()
{
    XTextProperty text;
    std::string title;
    if (window_ && XGetWMName(D(x_), window_, &text) && text.value) {
        title = reinterpret_cast<const char *>(text.value);
        XFree(text.value);
    }
    return title;
}

bool Program::ShownOnTop(WindowId window)
{
    XWindowAttributes a{};
    const Window root = Connected() ? DefaultRootWindow(D(x_)) : 0;
    int x = 0, y = 0;
    Window top = 0;
    // The first translation turns the window's middle into root coordinates: for a 400 x 300
    // window at (100, 50), (200, 150) becomes (300, 200). The second, from root to root, leaves
    // the point alone and gives the root's child that lies there.
    if (!root || !window || !XGetWindowAttributes(D(x_), window, &a) || a.map_state != IsViewable ||
        !XTranslateCoordinates(D(x_), window, root, a.width / 2, a.height / 2, &x, &y, &top) ||
        !XTranslateCoordinates(D(x_), root, root, x, y, &x, &y, &top))
        return false;
    // The child of the root that holds `window`: its frame, or itself.
    for (Window at = window;;) {
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(D(x_), at, &rootOut, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        // Under a window manager `window` may sit some levels down in a frame. The climb ends at
        // the ancestor directly below the root, the only level that can be compared with `top`.
        if (parent == root)
            return at == top;
        at = parent;
    }
}

WindowAttributes Program::Attributes(WindowId window)
{
    // Starts as zeros, so without a connection or a window the size is 0 x 0, which Table and Grab
    // take as nothing to read.
    XWindowAttributes a{};
    if (Connected() && window)
        XGetWindowAttributes(D(x_), window, &a);
    return {a.x, a.y, a.width, a.height};
}

TableLook Program::Table(int height)
{
    TableLook look;
    const WindowAttributes a = Attributes();
    // A window 530 rows high with a table of 500 is read from row 30 down. A window lower than the
    // table gives a negative row and an empty look.
    const int top = a.height - height;
    if (!Connected() || top < 0 || a.width <= 0)
        return look;
    XImage *image = XGetImage(D(x_), window_, 0, top, a.width, height, AllPlanes, ZPixmap);
    if (!image)
        return look;
    long green = 0, faces = 0, red = 0;
    // With 32 bits a pixel the word is copied straight from the image's rows, which spares a call
    // of XGetPixel for each pixel. Rows are bytes_per_line apart, which may be more than width x
    // 4.
    const bool direct = image->bits_per_pixel == 32;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < a.width; ++x) {
            uint32_t word = 0;
            if (direct)
                std::memcpy(&word, image->data + static_cast<size_t>(y) * image->bytes_per_line + x * 4, 4);
            const unsigned long p = direct ? word : XGetPixel(image, x, y);
            look.pixels.push_back(static_cast<uint32_t>(p));
            const Rgb c = ToRgb(p);
            // The tests run in order and a pixel counts at most once. (0, 100, 40) is green, (255,
            // 255, 255) a face, (200, 30, 40) red; black counts as none, so the three shares need
            // not add up to 1.
            if (c.g > c.r + 20 && c.g > c.b + 10)
                ++green;
            else if ((c.r > 235 && c.g > 235 && c.b > 235) || IsHighlightedFace(c))
                ++faces;
            else if (c.r > 150 && c.g < 100 && c.b < 120)
                ++red;
        }
    XDestroyImage(image);
    // A double, so that the divisions below keep their fractions: 12000 face pixels of 800 x 500
    // give 0.03, which HasCards does not yet take as a dealt table.
    const double total = static_cast<double>(a.width) * height;
    look.green = green / total;
    look.faces = faces / total;
    look.red = red / total;
    return look;
}

bool Program::WaitForTable(int height, const std::function<bool(const TableLook &)> &wanted, TableLook *out)
{
    return SettledLook<TableLook>([&] { return Table(height); }, wanted, 100ms, 10s, out);
}

bool Program::WaitForStillTable(int height, const std::function<bool(const TableLook &)> &wanted, TableLook *out)
{
    const auto end = std::chrono::steady_clock::now() + 20s;
    // A table that changed within the second goes back to WaitForTable for a fresh look. The 20 s
    // are checked only after such a change, so a last round begun just before the end can run past
    // them.
    while (WaitForTable(height, wanted, out)) {
        std::this_thread::sleep_for(1s);
        if (Table(height).pixels == out->pixels)
            return true;
        if (std::chrono::steady_clock::now() > end)
            break;
    }
    return false;
}

Shot Program::Grab(WindowId window)
{
    Shot shot;
    const WindowAttributes a = Attributes(window);
    if (!Connected() || a.width <= 0 || a.height <= 0)
        return shot;
    XImage *image = XGetImage(D(x_), window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.pixels.reserve(static_cast<size_t>(a.width) * a.height);
    const bool direct = image->bits_per_pixel == 32;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            uint32_t word = 0;
            if (direct)
                std::memcpy(&word, image->data + static_cast<size_t>(y) * image->bytes_per_line + x * 4, 4);
            else
                word = static_cast<uint32_t>(XGetPixel(image, x, y));
            // Drops the byte above the colour, so that the words can be compared with 0xRRGGBB
            // values.
            shot.pixels.push_back(word & 0xFFFFFF);
        }
    XDestroyImage(image);
    return shot;
}

bool Program::Settled(WindowId window, const std::function<bool(const Shot &)> &wanted, Shot *out)
{
    return SettledLook<Shot>([&] { return Grab(window); }, wanted, 150ms, 8s, out);
}

void Program::Xdotool(const std::string &arguments)
{
    const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments;
    // ASSERT_EQ needs a function returning void and leaves only this one: the test is marked
    // failed, but the caller goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string Program::At(int x, int y) const
{
    // Only a piece of a command line, so that a click can follow it in the same xdotool run, as in
    // At(10, 20) + " click 1".
    return "mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y);
}

void Program::PointAtTable()
{
    Xdotool("mousemove --window " + std::to_string(window_) + " 600 400");
}

void Program::Menu(const std::string &keys)
{
    Xdotool("mousemove --window " + std::to_string(window_) + " 15 12 click 1");
    // Gives the menu time to open; keys sent earlier could go to the window instead.
    std::this_thread::sleep_for(300ms);
    Xdotool("key --delay 60 " + keys);
    // The open menu is part of what a grab of the window shows; a look
    // taken before it goes would be of the menu, not of the table.
    WaitFor([this] { return !PopupShown(); }, 5s);
}

bool Program::PopupShown()
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!Connected() || !XQueryTree(D(x_), DefaultRootWindow(D(x_)), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(D(x_), children[i], &a))
            continue;
        // Tiny, input-only and off-screen windows do not count as menus: one 200 wide at x = -200
        // ends at 0 and is left out.
        shown = a.override_redirect && a.map_state == IsViewable && a.c_class == InputOutput && a.width > 10 &&
                a.height > 10 && a.x + a.width > 0 && a.y + a.height > 0;
    }
    if (children)
        XFree(children);
    return shown;
}

std::string Program::LayoutText() const
{
    std::FILE *f = std::fopen(layoutFile_.c_str(), "r");
    std::string text;
    // No file means no deal yet, since the constructor removed the one from the run before.
    if (!f)
        return text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    std::fclose(f);
    return text;
}

void Program::PressCloseBox(WindowId window)
{
    if (!Connected())
        return;
    window = window ? window : window_;
    XEvent event{};
    // The message by which a window manager asks a window to close. Unlike Kill, it leaves the
    // program to act on it and to end in its own way.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(D(x_), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(D(x_), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(D(x_), window, False, NoEventMask, &event);
    // No reply is waited for after the send, so without the flush the event could stay in this
    // side's buffer.
    XFlush(D(x_));
}

void Program::Signal(int signal)
{
    if (pid_ > 0)
        kill(pid_, signal);
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds limit)
{
    WaitForEnd(limit);
    // None stands both for a program still running at the limit and for one ended by a signal;
    // WaitForSignalEnd tells these apart.
    if (!status_ || !WIFEXITED(*status_))
        return std::nullopt;
    return WEXITSTATUS(*status_);
}

int Program::WaitForSignalEnd(std::chrono::milliseconds limit)
{
    WaitForEnd(limit);
    return status_ && WIFSIGNALED(*status_) ? WTERMSIG(*status_) : 0;
}

void Program::WaitForEnd(std::chrono::milliseconds limit)
{
    if (pid_ <= 0)
        return;
    WaitFor([this] {
        int status = 0;
        // For a child already reaped waitpid gives -1, the stored status stays, and the wait ends
        // on its first pass.
        if (waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
        return status_.has_value();
    }, limit);
}

WindowId Program::FindWindow(WindowId parent, const std::string &name, bool exact, bool shownDialog)
{
    Window root, parentOut, *children = nullptr;
    unsigned count = 0;
    if (!Connected() || !XQueryTree(D(x_), parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XTextProperty text;
        if (XGetWMName(D(x_), children[i], &text) && text.value) {
            const char *title = reinterpret_cast<const char *>(text.value);
            Window over = 0;
            XWindowAttributes a{};
            // A dialog must also be viewable and name another window as the one it is transient
            // for.
            if ((exact ? name == title : std::strstr(title, name.c_str()) != nullptr) &&
                (!shownDialog || (XGetWindowAttributes(D(x_), children[i], &a) && a.map_state == IsViewable &&
                                  XGetTransientForHint(D(x_), children[i], &over) && over != 0)))
                found = children[i];
            XFree(text.value);
        }
        // Searches depth first, a window before its children, because a window manager may have
        // put the titled window inside a frame.
        if (!found)
            found = FindWindow(children[i], name, exact, shownDialog);
    }
    if (children)
        XFree(children);
    return found;
}

IconifyWatch::IconifyWatch(const std::string &display) : x_(Connect(display))
{
    if (x_) {
        XSelectInput(D(x_), DefaultRootWindow(D(x_)), SubstructureNotifyMask);
        // Waits until the server has taken the selection. A request made by the program right
        // after the constructor returns is then still reported here.
        XSync(D(x_), False);
    }
}

// Defined here, where XConnection is complete, as the unique_ptr must be able to delete it; the
// header only declares the type.
IconifyWatch::~IconifyWatch() = default;

bool IconifyWatch::Asked(WindowId window)
{
    return x_ && WaitFor([&] {
        const Atom change = XInternAtom(D(x_), "WM_CHANGE_STATE", False);
        // XNextEvent would block on an empty queue, so XPending is asked first. Events read here
        // are used up, including requests from other windows, so a second call needs a new
        // request.
        while (XPending(D(x_))) {
            XEvent e;
            XNextEvent(D(x_), &e);
            if (e.type == ClientMessage && e.xclient.message_type == change && e.xclient.window == window &&
                e.xclient.data.l[0] == IconicState)
                return true;
        }
        return false;
    }, 5s);
}

} // namespace programdriver
