// File specs: the per-user directory, bounded copies, file tests.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CaptureLog.h"
#include "ChildProcess.h"
#include "KPLFileSpec.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace fs = std::filesystem;

namespace {

// Runs the test body in `dir` and goes back afterwards.
class InDirectory {
public:
    // The old directory is stored by the initialiser, before the body changes it.
    explicit InDirectory(const std::string &dir) : fOld(fs::current_path()) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(fOld); }
    // A copy would switch the directory back a second time when it is destroyed.
    InDirectory(const InDirectory &) = delete;
    InDirectory &operator=(const InDirectory &) = delete;

private:
    fs::path fOld;
};

// Runs `body` in a child process (the runtime's paths are set up once per
// process) and returns what it returned.
std::string TextFromChild(const std::function<std::string()> &body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "pipe failed";
    // Empties the output buffers before the fork, so that the child doesn't inherit pending text
    // that could then be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const std::string result = body();
        const ssize_t written = write(pipeEnds[1], result.data(), result.size());
        // _exit ends the child without running the exit handlers and static destructors that
        // belong to the test program.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    // The parent has to close its own write end, or the read below would never see the end of the
    // data.
    close(pipeEnds[1]);
    std::string result;
    char buffer[512];
    // The pipe is emptied before waiting for the child; the other way round, a child with more
    // text than the pipe holds would block for good.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

// A new file spec names the per-user directory: the runtime's preference path
// once the paths are set up, else $HOME/.vexa/TAV/ with .vexa made on the
// way (and never TAV itself, which the runtime makes).
TEST(FileSpecUserDirectory, ANewSpecNamesThePerUserDirectory)
{
    TempDir tmp;
    const std::string home = tmp.Path() + "/home", other = tmp.Path() + "/other";
    const std::string longHome = tmp.Path() + "/" + std::string(300, 'h');
    fs::create_directory(home);
    fs::create_directory(other);
    struct Case {
        const char *what;
        std::optional<std::string> home;
        bool setUpPaths;
        std::string expected;
        std::string vexa; // made by the constructor ("" when none)
        bool warns;
    };
    // An empty vexa field means that no directory is checked for. The long HOME is never created,
    // and its 300-character name is too long for common file systems, so making .vexa in it fails;
    // its path is also cut to 255 characters.
    const Case cases[] = {
        {"paths set up", home, true, home + "/.vexa/TAV/", "", false},
        {"HOME", home, false, home + "/.vexa/TAV/", home + "/.vexa", false},
        {"HOME unset", std::nullopt, false, "./.vexa/TAV/", tmp.Path() + "/.vexa", false},
        {"long HOME is cut", longHome, false, (longHome + "/.vexa/TAV/").substr(0, 255), "", true},
        {"uncreatable", "/nonexistent/home", false, "/nonexistent/home/.vexa/TAV/", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier case made, so that a directory found afterwards comes from this
        // case.
        fs::remove_all(home + "/.vexa");
        fs::remove_all(tmp.Path() + "/.vexa");
        const std::string result = TextFromChild([&] {
            // With HOME unset the spec is relative to the current directory, so the child moves
            // into the temporary one. This and the changes to HOME stay in the child.
            if (chdir(tmp.Path().c_str()) != 0)
                return std::string("chdir failed");
            if (c.home)
                setenv("HOME", c.home->c_str(), 1);
            else
                unsetenv("HOME");
            if (c.setUpPaths) {
                vexa_setgamename("TAV");
                vexa_initpaths("/nonexistent/tav");
                setenv("HOME", other.c_str(), 1); // the set-up paths win
            }
            // Has to exist before the spec, whose constructor may log the warning.
            CaptureLog log;
            KPLFileSpec spec;
            // Only text comes back through the pipe, so the path and the warning are joined with a
            // bar.
            return std::string(spec.GetPath()) + "|" + (log.Has("Could not create .vexa directory") ? "warned" : "");
        });
        EXPECT_EQ(result, c.expected + "|" + (c.warns ? "warned" : ""));
        if (!c.vexa.empty()) {
            EXPECT_TRUE(fs::is_directory(c.vexa));
            // Exactly 0700: the owner has full access, and group and others have none.
            EXPECT_EQ(fs::status(c.vexa).permissions() & fs::perms::all, fs::perms::owner_all);
            EXPECT_FALSE(fs::exists(c.vexa + "/TAV"));
        }
    }
    EXPECT_FALSE(fs::exists(other + "/.vexa"));
}

// Every copy keeps at most 255 characters and a terminator, and leaves the
// rest of the stored field zero.
TEST(FileSpecPath, CopiesAreBoundedAndTerminated)
{
    struct Case {
        std::size_t length;
        short result;
    };
    // 255 is the longest name kept whole. At 256 the copy is cut and the result is 1.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{255, 0}, Case{256, 1}, Case{4000, 1}}) {
        SCOPED_TRACE(c.length);
        const std::string name(c.length, 'x');
        // Fills the field with other characters first, so that anything a shorter copy fails to
        // clear shows up as a y.
        KPLFileSpec spec{std::string_view(std::string(300, 'y'))};
        EXPECT_EQ(spec.SetFileName(name.c_str()), c.result);
        const std::size_t kept = std::min<std::size_t>(c.length, 255);
        EXPECT_EQ(std::string(spec.GetPath()), name.substr(0, kept));
        // Starts at the terminator and runs to the end of the field, so the unused bytes are
        // checked too.
        for (std::size_t i = kept; i < kKPLPathSize; ++i)
            ASSERT_EQ(spec.PathBytes()[i], '\0') << i;

        KPLFileSpec fromPath{std::string_view(name)};
        EXPECT_STREQ(fromPath.GetPath(), spec.GetPath());
    }
    KPLFileSpec spec{std::string_view("kept")};
    // Unlike a name that is too long, a null name leaves an empty path, though both return 1.
    EXPECT_EQ(spec.SetFileName(static_cast<const char *>(nullptr)), 1);
    EXPECT_STREQ(spec.GetPath(), "");
}

TEST(FileSpecPath, CopiesCarryPathAndType)
{
    KPLFileSpec spec{std::string_view("/a/b.chal")};
    spec.SetFileType(0x6368616C);
    // Starts with a different path, so the assignment has something to replace.
    KPLFileSpec copy{std::string_view("other")};
    copy = spec;
    EXPECT_STREQ(copy.GetPath(), "/a/b.chal");
    EXPECT_EQ(copy.GetFileType(), 0x6368616Cu);
    EXPECT_EQ(KPLFileSpec{std::string_view("x")}.GetFileType(), 0u);
}

TEST(FileSpecFiles, SetDirectoryTestsAndDeleteRemoves)
{
    TempDir tmp;
    const std::string dir = tmp.Path() + "/dir", file = tmp.Path() + "/file",
                      full = tmp.Path() + "/full", fifo = tmp.Path() + "/fifo",
                      missing = tmp.Path() + "/missing";
    fs::create_directory(dir);
    fs::create_directories(full + "/inside");
    std::ofstream(file) << "x";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The two numbers are results in which 0 means yes or done: SetDirectory gives 0 for a
    // directory, Delete gives 0 when the entry was removed. The path is a reference to one of the
    // strings above, which outlive the table.
    struct Case {
        const std::string &path;
        short isDirectory;
        short deleted;
        bool existsAfter;
    };
    const Case cases[] = {
        {dir, 0, 0, false},
        {file, 1, 0, false},
        {missing, 1, 1, false},
        {full, 0, 1, true},   // a directory that is not empty stays
        {fifo, 1, 1, true},   // neither file nor directory
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        KPLFileSpec spec{std::string_view(c.path)};
        // Asked before Delete, since afterwards a removed directory could no longer be recognised.
        EXPECT_EQ(spec.SetDirectory(), c.isDirectory);
        EXPECT_EQ(spec.Delete(), c.deleted);
        // symlink_status looks at the entry itself and doesn't follow a link.
        EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), c.existsAfter);
    }
}

// A path of exactly `length` characters made of nested directories in `base`.
std::string MakeDirectoryOfLength(const std::string &base, std::size_t length)
{
    std::string path = base;
    while (path.size() < length) {
        const std::size_t need = length - path.size();
        // The length still needed includes a slash for each level, and names stay at 200
        // characters or fewer to suit the usual limit of 255. Taking at most need - 3 leaves room
        // for another slash and letter. With 202 to go, the name gets 199 and the last level is
        // "/d"; a name of 200 would leave a single character, which can't form a level. For the
        // same reason, base must not be just one character shorter than length.
        const std::size_t n = need > 201 ? std::min<std::size_t>(200, need - 3) : need - 1;
        path += "/" + std::string(n, 'd');
        fs::create_directory(path);
    }
    return path;
}

TEST(FileSpecFiles, CurrentDirectoryKeeps255CharactersAndSlashesWhenShorter)
{
    TempDir tmp;
    // At 254 the added slash makes exactly 255; at 255 there is no room for it; 300 is cut.
    for (std::size_t length : {100u, 254u, 255u, 300u}) {
        SCOPED_TRACE(length);
        const std::string cwd = MakeDirectoryOfLength(tmp.Path(), length);
        ASSERT_EQ(cwd.size(), length);
        KPLFileSpec spec{std::string_view("unchanged")};
        {
            // The block ends before the checks, so the old directory is current again even if one
            // of them fails.
            InDirectory here(cwd);
            EXPECT_EQ(spec.KPLGetCurrentDirectory(), 0);
        }
        const std::string expected = length < 255 ? cwd + "/" : cwd.substr(0, 255);
        EXPECT_EQ(std::string(spec.GetPath()), expected);
    }
}

TEST(FileSpecFiles, AVanishedCurrentDirectoryFailsAndKeepsThePath)
{
    TempDir tmp;
    const std::string gone = tmp.Path() + "/gone";
    fs::create_directory(gone);
    KPLFileSpec spec{std::string_view("unchanged")};
    {
        InDirectory here(gone);
        // Removes the directory while it is the current one, so that its path can no longer be
        // found. Going back still works, because the guard stored the old path and not this one.
        fs::remove(gone);
        EXPECT_EQ(spec.KPLGetCurrentDirectory(), 1);
    }
    EXPECT_STREQ(spec.GetPath(), "unchanged");
}

// Without a display the dialogs answer Cancel at once.
TEST(FileSpecDialogs, WithoutADisplayTheyCancel)
{
    CaptureLog log;
    KPLFileSpec spec{std::string_view("/keep/me")};
    EXPECT_EQ(spec.GetDialog(), 0);
    EXPECT_EQ(spec.PutDialog("Save Challenge Game..."), 0);
    EXPECT_STREQ(spec.GetPath(), "/keep/me");
    // The message shows that the zeros above come from the missing display.
    EXPECT_TRUE(log.Has("No display for the file dialog"));
}

} // namespace
