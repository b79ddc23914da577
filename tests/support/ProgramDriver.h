#pragma once
// The real program on an X server of its own, started with a home and data
// directory of its own, and driven by keys and clicks through the server's
// test extension. The X calls are made in ProgramDriver.cpp, so that the
// tests see none of Xlib's macros.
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

// Ends a child of the test with `signal` and reaps it, giving its wait
// status. The signal is sent again until the child has gone: Xvfb only notes
// an end signal, and one that comes between its last look at that note and
// its going to sleep leaves it asleep until its next timer, ten minutes on. A
// child still there after `limit` is killed.
inline int EndChild(pid_t pid, int signal = SIGTERM, std::chrono::milliseconds limit = 5s)
{
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        kill(pid, signal);
        for (int look = 0; look < 4; ++look) {
            if (const pid_t ended = waitpid(pid, &status, WNOHANG); ended != 0)
                return ended == pid ? status : -1;
            std::this_thread::sleep_for(25ms);
        }
    }
    kill(pid, SIGKILL);
    return waitpid(pid, &status, 0) == pid ? status : -1;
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
        if (pid_ > 0)
            EndChild(pid_);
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

// What the table shows, sorted by kind of pixel.
struct TableLook {
    double green = 0; // the table's background
    double faces = 0; // card faces, white or tinted as highlighted
    double red = 0;   // card backs and red pips
    std::vector<uint32_t> pixels;
};

inline std::ostream &operator<<(std::ostream &out, const TableLook &look)
{
    return out << "background " << look.green << ", faces " << look.faces << ", red " << look.red;
}

// A dealt table: its face-up cards cover more than 3% of it, however many of
// them are highlighted as playable.
inline bool HasCards(const TableLook &look)
{
    return look.faces > 0.03;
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

// A window of the server (an X window id).
using WindowId = unsigned long;

// A connection to the server; what it holds is known to ProgramDriver.cpp
// alone.
struct XConnection;

// Where a window lies within its parent, and how large it is.
struct WindowAttributes {
    int x = 0, y = 0, width = 0, height = 0;
};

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
    Program(const std::string &display, const std::string &home, const std::string &data, const Command &command);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    bool Connected() const { return x_ != nullptr; }

    // The main window: the top-level window whose title names a deal.
    bool WaitForWindow();
    // One look for the main window.
    bool HasWindow();
    // A top-level window titled exactly `name` (a dialog), or 0.
    WindowId WindowNamed(const std::string &name);
    // A top-level window whose title holds `part`, or 0.
    WindowId WindowTitled(const std::string &part);
    // The shown top-level window titled exactly `title`, once it is there,
    // with the keyboard's focus; 0 when it does not come.
    WindowId AwaitWindow(const std::string &title, std::chrono::milliseconds limit = 10s);
    // A shown dialog titled exactly `title` that stands over the main window
    // (as the program's messages do, and the splash, of the same title, does
    // not), or 0.
    WindowId DialogNamed(const std::string &title);
    // That dialog once it is there, with the keyboard's focus; 0 when it does
    // not come.
    WindowId AwaitDialog(const std::string &title, std::chrono::milliseconds limit = 10s);
    // Whether the screen shows `window` at its middle: no other window lies
    // over it there (a window manager's frame counts as its window's).
    bool ShownOnTop(WindowId window);
    // Gives `window` the keyboard's focus once its contents are drawn: they
    // take the keys only then.
    void FocusWhenDrawn(WindowId window);
    // Whether the window titled exactly `title` goes (or is gone).
    bool WindowGone(const std::string &title, std::chrono::milliseconds limit = 10s);
    WindowId MainWindow() const { return window_; }
    // A shown top-level window with a title, other than the main window (a
    // dialog or the statistics), or 0.
    WindowId OtherWindow();
    pid_t Pid() const { return pid_; }
    // Ends the program at once, as a crash or a power cut would.
    void Kill();
    bool Running();

    std::string Title();

    WindowAttributes Attributes() { return Attributes(window_); }
    WindowAttributes Attributes(WindowId window);

    // The table: the window's lowest `height` rows (the menu bar is above).
    TableLook Table(int height);
    // The table once it has stopped changing and `wanted` holds.
    bool WaitForTable(int height, const std::function<bool(const TableLook &)> &wanted, TableLook *out);
    // As WaitForTable, and still the same a second later: a program starved
    // of the processor can hold one frame of a flight for longer than the
    // settling takes.
    bool WaitForStillTable(int height, const std::function<bool(const TableLook &)> &wanted, TableLook *out);

    // The whole window (the main window unless another is named).
    Shot Grab() { return Grab(window_); }
    Shot Grab(WindowId window);

    // The window once two grabs 150 ms apart agree and `wanted` holds.
    bool Settled(const std::function<bool(const Shot &)> &wanted, Shot *out) { return Settled(window_, wanted, out); }
    bool Settled(WindowId window, const std::function<bool(const Shot &)> &wanted, Shot *out);

    // Keys and clicks through the server's test extension, with the pointer
    // over the window so that the keys reach it.
    void Xdotool(const std::string &arguments);
    // An xdotool step that puts the pointer at (x, y) in the window.
    std::string At(int x, int y) const;
    void PointAtTable();
    // Opens the File menu, then moves through the bar and its items by keys.
    void Menu(const std::string &keys);
    // Whether a popup (a menu: an override-redirect window) is on the screen.
    bool PopupShown();

    // The table as the program last laid it out (see TableLayout.h); empty
    // before the first deal.
    std::string LayoutText() const;

    // The close box: what a window manager sends (to the main window unless
    // another is named).
    void PressCloseBox(WindowId window = 0);

    void Signal(int signal);

    // The exit status, or none when the program did not end by exiting.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // The signal that ended the program, 0 when it did not end by one.
    int WaitForSignalEnd(std::chrono::milliseconds limit);

private:
    void WaitForEnd(std::chrono::milliseconds limit);
    // With `shownDialog`, only a shown window that is transient for another.
    WindowId FindWindow(WindowId parent, const std::string &name = "deal of", bool exact = false,
                        bool shownDialog = false);
    std::string display_;
    std::string layoutFile_;
    std::unique_ptr<XConnection> x_;
    pid_t pid_ = -1;
    WindowId window_ = 0;
    std::optional<int> status_;
};

// Whether a window asked to be iconified: the request goes to the root
// window, where a window manager would take it. Watches from the moment it
// is made.
class IconifyWatch {
public:
    explicit IconifyWatch(const std::string &display);
    ~IconifyWatch();
    IconifyWatch(const IconifyWatch &) = delete;
    IconifyWatch &operator=(const IconifyWatch &) = delete;

    bool Asked(WindowId window);

private:
    std::unique_ptr<XConnection> x_;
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

// The height of the table on an 800 x 600 screen (size 4).
inline constexpr int kSmallScreenTableHeight = 500;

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
