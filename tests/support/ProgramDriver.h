#pragma once
// The real program on an X server of its own, started with a home and data
// directory of its own, and driven by keys and clicks through the server's
// test extension.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace programdriver {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline bool WaitFor(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// An Xvfb server on a free display, chosen by the server itself.
class XServer {
public:
    XServer(int width, int height)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const std::string fd = std::to_string(fds[1]);
            // -noreset: a server resets when its last client leaves, and
            // drops the connections that arrive meanwhile. Tests start and
            // end programs one after another, so that moment comes often.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~XServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    const std::string &Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The game's data beside the program, with an empty sounds/ when the sounds
// are not built, in a directory the program is pointed at. A new player's
// background is drawn at random from the catalogue; unless every background
// is asked for, the catalogue holds only the green felt pattern, so that the
// table's pixels tell the table from the cards.
class DataDir {
public:
    enum Backgrounds { kFeltOnly, kEveryBackground };

    explicit DataDir(Backgrounds backgrounds = kFeltOnly)
    {
        char pattern[] = "/tmp/tav-e2e-XXXXXX";
        root_ = mkdtemp(pattern);
        const fs::path bin = TAV_BIN_DIR;
        fs::create_directories(root_ + "/data");
        fs::create_directories(root_ + "/home");
        for (const char *entry : {"pixmaps", "sounds", "timidity", "schemas"})
            if (fs::exists(bin / entry))
                fs::create_symlink(bin / entry, root_ + "/data/" + entry);
        std::ifstream text(bin / "TAV.txt");
        std::ofstream copy(root_ + "/data/TAV.txt");
        for (std::string line; std::getline(text, line);) {
            const bool otherBackground = line.size() > 12 && line.compare(0, 3, "600") == 0 &&
                                         line[3] >= '2' && line[3] <= '6' && line.compare(4, 8, " PIXMAP ") == 0;
            if (backgrounds == kFeltOnly && line.rfind("10000 \"", 0) == 0)
                line = "10000 \"0\""; // no gradients
            else if (backgrounds == kFeltOnly && otherBackground)
                continue;
            copy << line << '\n';
        }
        if (!fs::exists(root_ + "/data/sounds"))
            fs::create_directories(root_ + "/data/sounds");
    }
    ~DataDir()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    DataDir(const DataDir &) = delete;
    DataDir &operator=(const DataDir &) = delete;

    std::string Data() const { return root_ + "/data"; }
    std::string Home() const { return root_ + "/home"; }

    // The preferences store the program made in its home.
    std::string Store() const
    {
        for (const auto &entry : fs::recursive_directory_iterator(Home()))
            if (entry.path().filename() == "TAV.prefs")
                return entry.path().string();
        return {};
    }

private:
    std::string root_;
};

struct Rgb {
    int r, g, b;
};

// What the table shows, sorted by kind of pixel.
struct TableLook {
    double green = 0; // the table's background
    double white = 0; // card faces
    double red = 0;   // card backs and red pips
    std::vector<uint32_t> pixels;
};

inline std::ostream &operator<<(std::ostream &out, const TableLook &look)
{
    return out << "background " << look.green << ", white " << look.white << ", red " << look.red;
}

// Window pixels, one 0xRRGGBB word each.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Titles of the program's dialogs.
inline const char *const kPreferencesTitle = "Preferences";
inline const char *const kHelpTitle = "TAV Patience Help";
inline const char *const kBackgroundChooserTitle = "Choose a Background";

// The programs built in this tree: tav, and tav-static when it is built.
inline std::vector<std::string> Deliverables()
{
#ifdef TAV_STATIC_BUILT
    return {"tav", "tav-static"};
#else
    return {"tav"};
#endif
}

// A test name part for a program ("tav_static").
inline std::string DeliverableName(const ::testing::TestParamInfo<std::string> &info)
{
    std::string name = info.param;
    for (char &c : name)
        if (c == '-')
            c = '_';
    return name;
}

// Environment variables set for the program after the defaults.
using Environment = std::vector<std::pair<std::string, std::string>>;

// How the program is started: the file run (a name without "/" is looked up
// in PATH), its argument list from the name it is called by, variables set
// on top of the test's own, and a file that takes its standard output and
// error (when empty its output is dropped and its errors go to the test's).
// An empty data directory leaves TAV_DATA unset.
struct Command {
    std::string file;
    std::vector<std::string> args;
    Environment env;
    std::string output = {};
};

// The program of this tree called `program`, started by its own name.
inline Command BuiltProgram(const std::string &program, const Environment &env = {})
{
    return {std::string(TAV_BIN_DIR) + "/" + program, {program}, env};
}

// `program` run under strace, which writes every file the run opens to `trace`.
inline Command Traced(const std::string &trace, const std::string &program, const Environment &env = {},
                      const std::string &output = {})
{
    return {"strace", {"strace", "-f", "-qq", "-o", trace, "-e", "trace=open,openat,openat2", program}, env, output};
}

// The lines of a trace written through Traced that open a shared object.
inline std::vector<std::string> SharedObjectOpens(const std::string &trace)
{
    static const std::regex sharedObject(R"re("[^"]*\.so(\.[0-9]+)*")re");
    std::vector<std::string> found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, sharedObject))
            found.push_back(line);
    return found;
}

class Program {
public:
    Program(const std::string &display, const DataDir &dir, const std::string &program = "tav",
            const Environment &env = {})
        : Program(display, dir.Home(), dir.Data(), BuiltProgram(program, env))
    {
    }
    Program(const std::string &display, const std::string &home, const std::string &data,
            const std::string &program = "tav")
        : Program(display, home, data, BuiltProgram(program))
    {
    }
    Program(const std::string &display, const std::string &home, const std::string &data, const Command &command)
        : display_(display), layoutFile_(home + "/table-layout.txt")
    {
        std::remove(layoutFile_.c_str()); // the last run's table

        x_ = XOpenDisplay(display.c_str());
        // Without a connection every later look at the screen would fail or
        // wait in vain: the test fails here and the program is not started.
        if (!x_) {
            ADD_FAILURE() << "cannot connect to the X server \"" << display << "\": " << std::strerror(errno);
            return;
        }
        // The program's windows come and go while the test looks at them; a
        // window gone between listing and asking is no failure of the test.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        std::vector<char *> argv;
        for (const std::string &arg : command.args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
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
            for (const auto &[name, value] : command.env)
                setenv(name.c_str(), value.c_str(), 1);
            if (command.output.empty()) {
                dup2(open("/dev/null", O_WRONLY), 1);
            } else {
                const int output = open(command.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                dup2(output, 1);
                dup2(output, 2);
            }
            execvp(command.file.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Program()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (x_)
            XCloseDisplay(x_);
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    bool Connected() const { return x_ != nullptr; }

    // The main window: the top-level window whose title names a deal.
    bool WaitForWindow()
    {
        if (!Connected())
            return false;
        return WaitFor([this] { return (window_ = FindWindow(DefaultRootWindow(x_))) != 0 || !Running(); }, 20s) && window_ != 0;
    }

    // One look for the main window.
    bool HasWindow() { return Connected() && (window_ = FindWindow(DefaultRootWindow(x_))) != 0; }
    // A top-level window titled exactly `name` (a dialog), or 0.
    Window WindowNamed(const std::string &name)
    {
        return Connected() ? FindWindow(DefaultRootWindow(x_), name, true) : 0;
    }
    // A top-level window whose title holds `part`, or 0.
    Window WindowTitled(const std::string &part)
    {
        return Connected() ? FindWindow(DefaultRootWindow(x_), part, false) : 0;
    }
    // The shown top-level window titled exactly `title`, once it is there,
    // with the keyboard's focus; 0 when it does not come.
    Window AwaitWindow(const std::string &title, std::chrono::milliseconds limit = 10s)
    {
        Window shown = 0;
        if (!WaitFor([&] { return (shown = WindowNamed(title)) != 0 && Attributes(shown).map_state == IsViewable; },
                     limit))
            return 0;
        FocusWhenDrawn(shown);
        return shown;
    }
    // A shown dialog titled exactly `title` that stands over the main window
    // (as the program's messages do, and the splash, of the same title, does
    // not), or 0.
    Window DialogNamed(const std::string &title)
    {
        return Connected() ? FindWindow(DefaultRootWindow(x_), title, true, true) : 0;
    }
    // That dialog once it is there, with the keyboard's focus; 0 when it does
    // not come.
    Window AwaitDialog(const std::string &title, std::chrono::milliseconds limit = 10s)
    {
        Window shown = 0;
        if (!WaitFor([&] { return (shown = DialogNamed(title)) != 0; }, limit))
            return 0;
        FocusWhenDrawn(shown);
        return shown;
    }
    // Whether the screen shows `window` at its middle: no other window lies
    // over it there (a window manager's frame counts as its window's).
    bool ShownOnTop(Window window)
    {
        const XWindowAttributes a = Attributes(window);
        const Window root = Connected() ? DefaultRootWindow(x_) : 0;
        int x = 0, y = 0;
        Window top = 0;
        if (!root || a.map_state != IsViewable ||
            !XTranslateCoordinates(x_, window, root, a.width / 2, a.height / 2, &x, &y, &top) ||
            !XTranslateCoordinates(x_, root, root, x, y, &x, &y, &top))
            return false;
        // The child of the root that holds `window`: its frame, or itself.
        for (Window at = window;;) {
            Window rootOut = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x_, at, &rootOut, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            if (parent == root)
                return at == top;
            at = parent;
        }
    }
    // Gives `window` the keyboard's focus once its contents are drawn: they
    // take the keys only then.
    void FocusWhenDrawn(Window window)
    {
        std::this_thread::sleep_for(200ms);
        Xdotool("windowfocus --sync " + std::to_string(window));
    }
    // Whether the window titled exactly `title` goes (or is gone).
    bool WindowGone(const std::string &title, std::chrono::milliseconds limit = 10s)
    {
        return WaitFor([&] { return WindowNamed(title) == 0; }, limit);
    }
    Window MainWindow() const { return window_; }
    // A shown top-level window with a title, other than the main window (a
    // dialog or the statistics), or 0.
    Window OtherWindow()
    {
        Window root, parent, *children = nullptr, found = 0;
        unsigned count = 0;
        if (!Connected() || !XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            XTextProperty text{};
            if (children[i] == window_ || !XGetWindowAttributes(x_, children[i], &a) || a.map_state != IsViewable ||
                a.override_redirect || !XGetWMName(x_, children[i], &text) || !text.value)
                continue;
            if (text.value[0])
                found = children[i];
            XFree(text.value);
        }
        if (children)
            XFree(children);
        return found;
    }
    pid_t Pid() const { return pid_; }
    // Ends the program at once, as a crash or a power cut would.
    void Kill()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = status;
        }
    }
    bool Running()
    {
        if (pid_ <= 0)
            return false;
        int status = 0;
        if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
        return !status_;
    }

    std::string Title()
    {
        XTextProperty text;
        std::string title;
        if (window_ && XGetWMName(x_, window_, &text) && text.value) {
            title = reinterpret_cast<const char *>(text.value);
            XFree(text.value);
        }
        return title;
    }

    XWindowAttributes Attributes() { return Attributes(window_); }
    XWindowAttributes Attributes(Window window)
    {
        XWindowAttributes a{};
        if (Connected() && window)
            XGetWindowAttributes(x_, window, &a);
        return a;
    }

    // The table: the window's lowest `height` rows (the menu bar is above).
    TableLook Table(int height)
    {
        TableLook look;
        const XWindowAttributes a = Attributes();
        const int top = a.height - height;
        if (!Connected() || top < 0 || a.width <= 0)
            return look;
        XImage *image = XGetImage(x_, window_, 0, top, a.width, height, AllPlanes, ZPixmap);
        if (!image)
            return look;
        long green = 0, white = 0, red = 0;
        const bool direct = image->bits_per_pixel == 32;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < a.width; ++x) {
                uint32_t word = 0;
                if (direct)
                    std::memcpy(&word, image->data + static_cast<size_t>(y) * image->bytes_per_line + x * 4, 4);
                const unsigned long p = direct ? word : XGetPixel(image, x, y);
                look.pixels.push_back(static_cast<uint32_t>(p));
                const Rgb c{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                            static_cast<int>(p & 255)};
                if (c.g > c.r + 20 && c.g > c.b + 10)
                    ++green;
                else if (c.r > 235 && c.g > 235 && c.b > 235)
                    ++white;
                else if (c.r > 150 && c.g < 100 && c.b < 120)
                    ++red;
            }
        XDestroyImage(image);
        const double total = static_cast<double>(a.width) * height;
        look.green = green / total;
        look.white = white / total;
        look.red = red / total;
        return look;
    }

    // The table once it has stopped changing and `wanted` holds.
    bool WaitForTable(int height, const std::function<bool(const TableLook &)> &wanted, TableLook *out)
    {
        TableLook last = Table(height);
        const bool found = WaitFor([&] {
            std::this_thread::sleep_for(100ms);
            TableLook next = Table(height);
            const bool settled = next.pixels == last.pixels && wanted(next);
            last = std::move(next);
            return settled;
        }, 10s);
        *out = std::move(last);
        return found;
    }

    // As WaitForTable, and still the same a second later: a program starved
    // of the processor can hold one frame of a flight for longer than the
    // settling takes.
    bool WaitForStillTable(int height, const std::function<bool(const TableLook &)> &wanted, TableLook *out)
    {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (WaitForTable(height, wanted, out)) {
            std::this_thread::sleep_for(1s);
            if (Table(height).pixels == out->pixels)
                return true;
            if (std::chrono::steady_clock::now() > end)
                break;
        }
        return false;
    }

    // The whole window (the main window unless another is named).
    Shot Grab() { return Grab(window_); }
    Shot Grab(Window window)
    {
        Shot shot;
        const XWindowAttributes a = Attributes(window);
        if (!Connected() || a.width <= 0 || a.height <= 0)
            return shot;
        XImage *image = XGetImage(x_, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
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
                shot.pixels.push_back(word & 0xFFFFFF);
            }
        XDestroyImage(image);
        return shot;
    }

    // The window once two grabs 150 ms apart agree and `wanted` holds.
    bool Settled(const std::function<bool(const Shot &)> &wanted, Shot *out) { return Settled(window_, wanted, out); }
    bool Settled(Window window, const std::function<bool(const Shot &)> &wanted, Shot *out)
    {
        Shot last = Grab(window);
        const bool found = WaitFor([&] {
            std::this_thread::sleep_for(150ms);
            Shot next = Grab(window);
            const bool same = next.pixels == last.pixels && wanted(next);
            last = std::move(next);
            return same;
        }, 8s);
        *out = std::move(last);
        return found;
    }

    // Keys and clicks through the server's test extension, with the pointer
    // over the window so that the keys reach it.
    void Xdotool(const std::string &arguments)
    {
        const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // An xdotool step that puts the pointer at (x, y) in the window.
    std::string At(int x, int y) const
    {
        return "mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y);
    }
    void PointAtTable() { Xdotool("mousemove --window " + std::to_string(window_) + " 600 400"); }
    // Opens the File menu, then moves through the bar and its items by keys.
    void Menu(const std::string &keys)
    {
        Xdotool("mousemove --window " + std::to_string(window_) + " 15 12 click 1");
        std::this_thread::sleep_for(300ms);
        Xdotool("key --delay 60 " + keys);
        // The open menu is part of what a grab of the window shows; a look
        // taken before it goes would be of the menu, not of the table.
        WaitFor([this] { return !PopupShown(); }, 5s);
    }
    // Whether a popup (a menu: an override-redirect window) is on the screen.
    bool PopupShown()
    {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!Connected() || !XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count))
            return false;
        bool shown = false;
        for (unsigned i = 0; i < count && !shown; ++i) {
            const XWindowAttributes a = Attributes(children[i]);
            shown = a.override_redirect && a.map_state == IsViewable && a.c_class == InputOutput && a.width > 10 &&
                    a.height > 10 && a.x + a.width > 0 && a.y + a.height > 0;
        }
        if (children)
            XFree(children);
        return shown;
    }

    // The table as the program last laid it out (see TableLayout.h); empty
    // before the first deal.
    std::string LayoutText() const
    {
        std::FILE *f = std::fopen(layoutFile_.c_str(), "r");
        std::string text;
        if (!f)
            return text;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, got);
        std::fclose(f);
        return text;
    }

    // The close box: what a window manager sends (to the main window unless
    // another is named).
    void PressCloseBox(Window window = 0)
    {
        if (!Connected())
            return;
        window = window ? window : window_;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, window, False, NoEventMask, &event);
        XFlush(x_);
    }

    void Signal(int signal)
    {
        if (pid_ > 0)
            kill(pid_, signal);
    }

    // The exit status, or none when the program did not end by exiting.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit)
    {
        WaitForEnd(limit);
        if (!status_ || !WIFEXITED(*status_))
            return std::nullopt;
        return WEXITSTATUS(*status_);
    }

    // The signal that ended the program, 0 when it did not end by one.
    int WaitForSignalEnd(std::chrono::milliseconds limit)
    {
        WaitForEnd(limit);
        return status_ && WIFSIGNALED(*status_) ? WTERMSIG(*status_) : 0;
    }

private:
    void WaitForEnd(std::chrono::milliseconds limit)
    {
        if (pid_ <= 0)
            return;
        WaitFor([this] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            return status_.has_value();
        }, limit);
    }

    // With `shownDialog`, only a shown window that is transient for another.
    Window FindWindow(Window parent, const std::string &name = "deal of", bool exact = false,
                      bool shownDialog = false)
    {
        Window root, parentOut, *children = nullptr;
        unsigned count = 0;
        if (!Connected() || !XQueryTree(x_, parent, &root, &parentOut, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XTextProperty text;
            if (XGetWMName(x_, children[i], &text) && text.value) {
                const char *title = reinterpret_cast<const char *>(text.value);
                Window over = 0;
                if ((exact ? name == title : std::strstr(title, name.c_str()) != nullptr) &&
                    (!shownDialog || (Attributes(children[i]).map_state == IsViewable &&
                                      XGetTransientForHint(x_, children[i], &over) && over != 0)))
                    found = children[i];
                XFree(text.value);
            }
            if (!found)
                found = FindWindow(children[i], name, exact, shownDialog);
        }
        if (children)
            XFree(children);
        return found;
    }

    std::string display_;
    std::string layoutFile_;
    Display *x_ = nullptr;
    pid_t pid_ = -1;
    Window window_ = 0;
    std::optional<int> status_;
};

inline bool DataIsBuilt()
{
    return fs::is_directory(fs::path(TAV_BIN_DIR) / "pixmaps");
}

// A test of the real program, with a data and home directory of its own,
// run once for each program of Deliverables(): skipped when the program's
// data is not built.
class ProgramTest : public ::testing::TestWithParam<std::string> {
protected:
    explicit ProgramTest(DataDir::Backgrounds backgrounds = DataDir::kFeltOnly) : dir(backgrounds) {}
    void SetUp() override
    {
        if (!DataIsBuilt())
            GTEST_SKIP() << "the pictures are not built in " TAV_BIN_DIR;
    }
    // Starts the X server the program is to run on.
    ::testing::AssertionResult StartScreen(int width, int height)
    {
        server = std::make_unique<XServer>(width, height);
        if (server->Name().empty())
            return ::testing::AssertionFailure() << "no X server of " << width << " x " << height;
        return ::testing::AssertionSuccess();
    }

    // The program under test, started on the server with the test's data.
    std::unique_ptr<Program> Launch() { return std::make_unique<Program>(server->Name(), dir, GetParam()); }

    std::unique_ptr<XServer> server;
    DataDir dir;
};

// The same with an 800 x 600 screen already up for every test.
class SmallScreenProgramTest : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(StartScreen(800, 600));
    }
};

} // namespace programdriver
