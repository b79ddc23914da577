// The real program on an X server of its own: it starts, shows the dealt
// table at the size the screen allows, answers keys and menu commands and
// ends with status 0 from the Quit command and from the close box.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()> &done, std::chrono::milliseconds limit)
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
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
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
// are not built, in a directory the program is pointed at.
class DataDir {
public:
    DataDir()
    {
        char pattern[] = "/tmp/tav-e2e-XXXXXX";
        root_ = mkdtemp(pattern);
        const fs::path bin = TAV_BIN_DIR;
        fs::create_directories(root_ + "/data");
        fs::create_directories(root_ + "/home");
        for (const char *entry : {"TAV.txt", "pixmaps", "sounds", "timidity"})
            if (fs::exists(bin / entry))
                fs::create_symlink(bin / entry, root_ + "/data/" + entry);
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

private:
    std::string root_;
};

struct Rgb {
    int r, g, b;
};

// What the table shows, sorted by kind of pixel.
struct TableLook;
std::ostream &operator<<(std::ostream &out, const TableLook &look);

struct TableLook {
    double green = 0; // the table's background
    double white = 0; // card faces
    double red = 0;   // card backs and red pips
    std::vector<uint32_t> pixels;
};

std::ostream &operator<<(std::ostream &out, const TableLook &look)
{
    return out << "background " << look.green << ", white " << look.white << ", red " << look.red;
}

class Program {
public:
    Program(const std::string &display, const DataDir &dir) : display_(display)
    {
        x_ = XOpenDisplay(display.c_str());
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", dir.Home().c_str(), 1);
            setenv("TAV_DATA", dir.Data().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("NO_AT_BRIDGE", "1", 1);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            execl(TAV_BIN_DIR "/tav", "tav", static_cast<char *>(nullptr));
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

    // The main window: the top-level window whose title names a deal.
    bool WaitForWindow()
    {
        return WaitFor([this] { return (window_ = FindWindow(DefaultRootWindow(x_))) != 0; }, 20s);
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

    XWindowAttributes Attributes()
    {
        XWindowAttributes a{};
        XGetWindowAttributes(x_, window_, &a);
        return a;
    }

    // The table: the window's lowest `height` rows (the menu bar is above).
    TableLook Table(int height)
    {
        TableLook look;
        const XWindowAttributes a = Attributes();
        const int top = a.height - height;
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

    // Keys and clicks through the server's test extension, with the pointer
    // over the window so that the keys reach it.
    void Xdotool(const std::string &arguments)
    {
        const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void PointAtTable() { Xdotool("mousemove --window " + std::to_string(window_) + " 600 400"); }
    // Opens the File menu, then moves through the bar and its items by keys.
    void Menu(const std::string &keys)
    {
        Xdotool("mousemove --window " + std::to_string(window_) + " 15 12 click 1");
        std::this_thread::sleep_for(300ms);
        Xdotool("key --delay 60 " + keys);
    }

    // The close box: what a window manager sends.
    void PressCloseBox()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, window_, False, NoEventMask, &event);
        XFlush(x_);
    }

    void Signal(int signal) { kill(pid_, signal); }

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
        WaitFor([this] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            return status_.has_value();
        }, limit);
    }

    Window FindWindow(Window parent)
    {
        Window root, parentOut, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x_, parent, &root, &parentOut, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XTextProperty text;
            if (XGetWMName(x_, children[i], &text) && text.value) {
                if (std::strstr(reinterpret_cast<const char *>(text.value), "deal of"))
                    found = children[i];
                XFree(text.value);
            }
            if (!found)
                found = FindWindow(children[i]);
        }
        if (children)
            XFree(children);
        return found;
    }

    std::string display_;
    Display *x_ = nullptr;
    pid_t pid_ = -1;
    Window window_ = 0;
    std::optional<int> status_;
};

bool DataIsBuilt()
{
    return fs::is_directory(fs::path(TAV_BIN_DIR) / "pixmaps");
}

// A dealt table: mostly background, with card faces on it.
void ExpectCardsOnTheTable(const TableLook &look, bool backsShown)
{
    EXPECT_GT(look.green, 0.40);
    EXPECT_GT(look.white, 0.03);
    if (backsShown) {
        EXPECT_GT(look.red, 0.005);
    }
}

TEST(GameProgram, DealsAtTheScreensSizeAndAnswersKeysAndMenus)
{
    if (!DataIsBuilt())
        GTEST_SKIP() << "the pictures are not built in " TAV_BIN_DIR;
    XServer server(1280, 1024);
    ASSERT_FALSE(server.Name().empty());
    DataDir dir;
    Program program(server.Name(), dir);
    ASSERT_TRUE(program.WaitForWindow());
    EXPECT_NE(program.Title().find("deal of Klondike"), std::string::npos) << program.Title();

    // 1280 x 1024 takes size 6: a table of 1210 x 740 under the menu bar.
    const XWindowAttributes a = program.Attributes();
    EXPECT_EQ(a.width, 1210);
    EXPECT_GT(a.height, 740);
    EXPECT_LT(a.height, 800);

    const auto hasCards = [](const TableLook &look) { return look.white > 0.03; };
    TableLook dealt;
    ASSERT_TRUE(program.WaitForTable(740, hasCards, &dealt));
    ExpectCardsOnTheTable(dealt, true);

    // File, New Deal: other cards. (No card was moved, so nothing is asked.)
    TableLook now;
    const TableLook before = dealt;
    program.Menu("Down Return");
    EXPECT_TRUE(program.WaitForTable(
        740, [&](const TableLook &l) { return l.pixels != before.pixels && hasCards(l); }, &now));
    ExpectCardsOnTheTable(now, true);
    EXPECT_NE(program.Title().find("deal of Klondike"), std::string::npos);

    // Game, FreeCell (the first game that can be picked).
    const TableLook klondike = now;
    program.Menu("Right Right Right Down Return");
    EXPECT_TRUE(WaitFor([&] { return program.Title().find("deal of FreeCell") != std::string::npos; }, 5s))
        << program.Title();
    EXPECT_TRUE(program.WaitForTable(
        740, [&](const TableLook &l) { return l.pixels != klondike.pixels && hasCards(l); }, &now))
        << now;
    ExpectCardsOnTheTable(now, false);

    // A held K highlights the kings until it is released.
    const TableLook freecell = now;
    program.PointAtTable();
    program.Xdotool("keydown k");
    EXPECT_TRUE(program.WaitForTable(740, [&](const TableLook &l) { return l.pixels != freecell.pixels; }, &now));
    program.Xdotool("keyup k");
    EXPECT_TRUE(program.WaitForTable(740, [&](const TableLook &l) { return l.pixels == freecell.pixels; }, &now))
        << "the highlight goes with the key";

    // File, Quit.
    program.Menu("Up Return");
    EXPECT_EQ(program.WaitForExit(10s), std::optional<int>(0));
}

TEST(GameProgram, SmallScreenTakesTheSizeThatFitsAndTheCloseBoxEndsIt)
{
    if (!DataIsBuilt())
        GTEST_SKIP() << "the pictures are not built in " TAV_BIN_DIR;
    XServer server(800, 600);
    ASSERT_FALSE(server.Name().empty());
    DataDir dir;
    Program program(server.Name(), dir);
    ASSERT_TRUE(program.WaitForWindow());

    // 800 x 600 takes size 4: 800 x 500.
    const XWindowAttributes a = program.Attributes();
    EXPECT_EQ(a.width, 800);
    EXPECT_GT(a.height, 500);
    EXPECT_LE(a.height, 600);
    TableLook dealt;
    ASSERT_TRUE(program.WaitForTable(500, [](const TableLook &l) { return l.white > 0.03; }, &dealt));
    ExpectCardsOnTheTable(dealt, true);

    program.PressCloseBox();
    EXPECT_EQ(program.WaitForExit(10s), std::optional<int>(0));
}

TEST(GameProgram, TheSystemsRequestToEndIsHonoured)
{
    if (!DataIsBuilt())
        GTEST_SKIP() << "the pictures are not built in " TAV_BIN_DIR;
    XServer server(800, 600);
    ASSERT_FALSE(server.Name().empty());
    DataDir dir;
    Program program(server.Name(), dir);
    ASSERT_TRUE(program.WaitForWindow());
    // With the sound device open, as at the end of every start.
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForSignalEnd(5s), SIGTERM);
}

} // namespace
