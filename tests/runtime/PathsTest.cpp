/*
 * Checks how the runtime finds the folders for the game's program, data, preferences and CD-ROM,
 * and how it lists drives and mount points. Functions that get their input as arguments are called
 * directly. Path set-up depends on the environment and keeps its results, so it runs in a child
 * whose printed output is compared with the expected text; this keeps changed variables and stored
 * paths out of the test process. When the preference folders exist beforehand, the output is just
 * the two path lines, otherwise messages about creating them come first.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>

#include "ChildProcess.h"
#include "vexa_cdrom.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace {

// Resolves symbolic links, so an expected folder can be compared with a path the runtime has
// resolved. The path must exist, because std::filesystem::canonical throws otherwise.
std::string Canonical(const std::string &path)
{
    return std::filesystem::canonical(path).string();
}

// Keeps the working directory of the test process.
class InDirectory {
public:
    // The old directory is saved in the initializer list, before the body changes it. If the
    // change throws, the destructor does not run and the process is still where it was.
    explicit InDirectory(const std::string &dir) : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    // Runs on an early return from a failed ASSERT too. The tests declare this object after their
    // TempDir, so the process leaves the folder before the TempDir is destroyed.
    ~InDirectory() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

// Sets up the paths in a child with the given environment changes and
// prints the data and preference paths, one per line.
using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The order inside the child matters: environment, working directory and game name must all be in
// place before vexa_initpaths reads them. An Env value of nullopt removes the variable, while an
// empty string sets it to empty; the two are separate cases in the tests below.
ChildResult InitPaths(const std::string &invocation, const Env &env,
                      const char *game = "TAV", const std::string &cwd = "")
{
    return RunInChild([&] {
        for (const auto &[name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // The status 99 tells a failed set-up apart from the normal 0, so a test that checks
        // exitCode does not mistake it for a path result.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            return 99;
        // A null game leaves the name unset, which is how the fallback to the invocation name is
        // reached.
        if (game)
            vexa_setgamename(game);
        vexa_initpaths(invocation.c_str());
        std::printf("%s\n%s\n", vexa_getdatapath(), vexa_getprefpath());
        return 0;
    });
}

// Builds the exact text InitPaths prints when no folder had to be created: data path first,
// preference path second.
std::string Lines(const std::string &a, const std::string &b)
{
    return a + "\n" + b + "\n";
}

} // namespace

// A name with a slash comes back unchanged, even if no such file exists. Otherwise the PATH
// elements are tried in order, and a hit is spelled as the element, "/./" and the name, except
// that the current directory gives just "./prog".
TEST(Paths, ProgramSearchFollowsPath)
{
    TempDir t;
    for (const char *dir : {"a", "b", "cwd", "home/bin", "home"})
        WriteFile(t / dir + "/prog", "#!/bin/sh\n", true);
    // Written without the executable flag, so the search has to pass over it and go on to the next
    // element.
    WriteFile(t / "plain/prog", "not a program\n");
    // A folder called prog must not count as a program either, although folders normally carry
    // execute permission.
    std::filesystem::create_directories(t / "folder/prog");
    const std::string A = t / "a", B = t / "b", H = t / "home";
    // The cwd folder holds its own prog, so the cases that expect "./prog" have a real file to
    // hit.
    InDirectory inside(t / "cwd");

    struct Case {
        const char *name;
        std::optional<std::string> path; // none: PATH unset
        std::string expected;
    };
    // The operator / binds tighter than +, so t / "none::" + A is the PATH "<t>/none::<t>/a". Its
    // empty middle element means the current directory, hence "./prog" ahead of the copy in a.
    // When nothing matches, the last element is still used: "none" followed by "nowhere" gives
    // "nowhere/./prog" though no such file exists.
    const std::vector<Case> cases = {
        {"/opt/x/prog", "", "/opt/x/prog"},
        {"sub/prog", A, "sub/prog"},
        {"prog", std::nullopt, "./prog"},
        {"prog", "", "./prog"},
        {"prog", A + ":" + B, A + "/./prog"},
        {"prog", t / "plain:" + B, B + "/./prog"},
        {"prog", t / "folder:" + B, B + "/./prog"},
        {"prog", ".:" + A, "./prog"},
        {"prog", t / "none:.", "./prog"},
        {"prog", t / "none::" + A, "./prog"},
        {"prog", "~/bin", H + "/bin/./prog"},
        {"prog", "~", H + "/./prog"},
        {"prog", t / "none:" + t / "nowhere", t / "nowhere/./prog"},
        {"prog", "/", "/./prog"},
    };
    for (const Case &c : cases) {
        // An unset PATH is passed as a null pointer, apart from the empty string. The last
        // argument is the home folder that replaces "~" in an element.
        EXPECT_EQ(vexa_findprogram(c.name, c.path ? c.path->c_str() : nullptr, H.c_str()), c.expected)
            << c.name << " with PATH " << c.path.value_or("(unset)");
    }
}

// The counterpart of the "." cases above: here the current directory has no prog, so the search
// must move on instead of settling for "./prog".
TEST(Paths, DotComesBeforeLaterElementsOnlyWhenItHoldsTheProgram)
{
    TempDir t;
    WriteFile(t / "elsewhere/prog", "#!/bin/sh\n", true);
    std::filesystem::create_directories(t / "empty");
    InDirectory inside(t / "empty");
    std::string path = ".:" + t / "elsewhere";
    EXPECT_EQ(vexa_findprogram("prog", path.c_str(), "/"), t / "elsewhere/./prog");
}

// The data path is the folder of the resolved program file, so starting through the link gives the
// same folder as starting directly. A non-empty TAV_DATA wins over that and is taken as written,
// even when the program cannot be found; an empty one counts as unset.
TEST(Paths, DataPathIsTheProgramsDirectoryUnlessOverridden)
{
    TempDir t;
    WriteFile(t / "games/tav", "#!/bin/sh\n", true);
    // Made beforehand so that no creation message is printed and the output can be compared whole
    // with Lines().
    std::filesystem::create_directories(t / "home/.vexa/TAV");
    std::filesystem::create_directories(t / "data");
    std::filesystem::create_directory_symlink(t / "games", t / "link");
    const std::string games = Canonical(t / "games");
    const std::string prefs = t / "home/.vexa/TAV";
    const std::string home = t / "home";
    // The child runs a lambda from this same test binary, so the folder of this process's
    // executable is also the one the child should report.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();

    struct Case {
        std::string invocation;
        std::string path;
        std::optional<std::string> data;
        std::string expectedData;
    };
    const std::vector<Case> cases = {
        {t / "games/tav", "", std::nullopt, games},
        {t / "link/tav", "", std::nullopt, games},
        {"tav", t / "games", std::nullopt, games},
        {t / "games/tav", "", t / "data", t / "data"},
        {"tav", t / "nowhere", t / "data", t / "data"},
        {t / "games/tav", "", "", games},
        // A program file that cannot be found: the running program's folder.
        {"tav", t / "nowhere", std::nullopt, self},
    };
    for (const Case &c : cases) {
        // TAV_DATA is passed in every case. Its nullopt unsets the variable, so a value inherited
        // from the surrounding shell cannot change the result.
        ChildResult r = InitPaths(c.invocation, {{"HOME", home}, {"PATH", c.path}, {"TAV_DATA", c.data}});
        EXPECT_EQ(r.out, Lines(c.expectedData, prefs)) << c.invocation << " " << c.data.value_or("(unset)");
        EXPECT_EQ(r.exitCode, 0);
    }
}

TEST(Paths, OverlongDataVariableIsIgnoredWithAWarning)
{
    TempDir t;
    WriteFile(t / "games/tav", "#!/bin/sh\n", true);
    // Ten characters more than the size of a whole path buffer, so the value cannot fit however
    // the terminator is counted.
    std::string tooLong(kVexaPathSize + 10, 'd');
    ChildResult r = InitPaths(t / "games/tav", {{"HOME", t.Path()}, {"TAV_DATA", tooLong}});
    // The home has no preference folders yet, so two creation messages come first. This finds the
    // second, then the newline that ends it, and keeps what follows. If the message is absent,
    // npos + 1 wraps to 0 and the whole output is compared.
    EXPECT_EQ(r.out.substr(r.out.find('\n', r.out.find("Creating TAV")) + 1),
              Lines(Canonical(t / "games"), t / ".vexa/TAV"));
    EXPECT_NE(r.err.find("TAV_DATA"), std::string::npos) << r.err;
}

// HOME ends in a slash here, and the expected paths show that it must not be doubled. The exact
// comparison also fixes the order of the messages: the shared .vexa folder first, then the game's
// folder in it.
TEST(Paths, PreferenceFoldersAreCreatedPrivately)
{
    TempDir t;
    WriteFile(t / "games/tav", "#!/bin/sh\n", true);
    const std::string home = t / "home";
    std::filesystem::create_directories(home);
    ChildResult r = InitPaths(t / "games/tav", {{"HOME", home + "/"}});
    EXPECT_EQ(r.out, "Creating Vexa preferences directory: " + home + "/.vexa/\n" +
                         "Creating TAV preferences directory: " + home + "/.vexa/TAV\n" +
                         Lines(Canonical(t / "games"), home + "/.vexa/TAV"));
    for (const std::string &dir : {home + "/.vexa", home + "/.vexa/TAV"}) {
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0) << dir;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask drops the file type bits and keeps the permissions: read, write and search for
        // the owner, nothing for group and others.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
    EXPECT_EQ(r.err, "");
}

// A home that is missing or is a plain file gives a "could not create" message, yet the program
// goes on with status 0 and still reports the path it would have used. A relative home works, but
// is made absolute from the working directory.
TEST(Paths, UnusableHomeGivesAClearMessageAndAnAbsolutePath)
{
    TempDir t;
    WriteFile(t / "games/tav", "#!/bin/sh\n", true);
    WriteFile(t / "plainfile", "a file, not a folder\n");
    std::filesystem::create_directories(t / "cwd/relhome");
    const std::string games = Canonical(t / "games");

    struct Case {
        std::string home;
        std::string expectedPref;
        bool complaint;
    };
    const std::vector<Case> cases = {
        {t / "missing", t / "missing/.vexa/TAV", true},
        {t / "plainfile", t / "plainfile/.vexa/TAV", true},
        {"relhome", Canonical(t / "cwd") + "/relhome/.vexa/TAV", false},
    };
    for (const Case &c : cases) {
        ChildResult r = InitPaths(t / "games/tav", {{"HOME", c.home}}, "TAV", t / "cwd");
        ASSERT_EQ(r.exitCode, 0) << c.home;
        // Takes the last line, the preference path. The search starts at size - 2 to skip the
        // final newline: in "a\nb\n" it starts at index 2, finds the newline at 1, and the tail is
        // "b\n". Everything before it, creation messages included, goes into data.
        std::string tail = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
        std::string data = r.out.substr(0, r.out.size() - tail.size());
        EXPECT_EQ(tail, c.expectedPref + "\n") << c.home;
        EXPECT_TRUE(data.ends_with(games + "\n")) << c.home;
        EXPECT_EQ(r.err.find("could not create") != std::string::npos, c.complaint) << c.home << ": " << r.err;
    }
}

TEST(Paths, APreferencePathTooLongForItsFilesIsRefusedNotCut)
{
    TempDir t;
    WriteFile(t / "games/tav", "#!/bin/sh\n", true);
    // Made in steps: one mkdir cannot take a path near the system's limit.
    std::string home = t.Path();
    constexpr size_t kLength = 4050; // room for "/.vexa/TAV", not for the files in it
    while (home.size() < kLength) {
        // Adds a slash and up to 200 characters, and cuts the last piece so that the total is
        // exactly kLength. From a length of 3900 the piece is 4050 - 3900 - 1 = 149 characters,
        // and 3900 + 1 + 149 = 4050.
        home += "/" + std::string(std::min<size_t>(200, kLength - home.size() - 1), 'h');
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0) << home.size();
    }
    // The first home exists and leaves room for the folder name but not for files in it: 4050 + 10
    // = 4060 characters. The second is 4151 characters long and was never created.
    for (const std::string &h : {home, home + "/" + std::string(100, 'x')}) {
        ChildResult r = InitPaths(t / "games/tav", {{"HOME", h}});
        // A refused path is reported as an empty string, so the data line is followed directly by
        // a blank one. A shortened path would be worse than none, as it would name some other
        // folder.
        EXPECT_TRUE(r.out.ends_with("\n\n")) << "no preference path: " << r.out.substr(r.out.size() - 40);
        EXPECT_NE(r.err.find("too long"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(home + "/.vexa")) << "nothing is made under a home that cannot hold the files";
}

// With no game name set, the last part of the invocation serves. It is put in upper case for the
// variable, SOLITAIRE_DATA, but kept as it is for the preference folder, .vexa/solitaire.
TEST(Paths, GameNameFallsBackToTheInvocationName)
{
    TempDir t;
    WriteFile(t / "games/solitaire", "#!/bin/sh\n", true);
    std::filesystem::create_directories(t / "home/.vexa/solitaire");
    std::filesystem::create_directories(t / "elsewhere");
    ChildResult r = InitPaths(t / "games/solitaire",
                              {{"HOME", t / "home"}, {"SOLITAIRE_DATA", t / "elsewhere"}}, nullptr);
    EXPECT_EQ(r.out, Lines(t / "elsewhere", t / "home/.vexa/solitaire"));
}

// One child makes all the calls in sequence, because the CD-ROM path set halfway changes what
// vexa_getdatafile returns. The buffer is reused, so each result is printed before the next call
// overwrites it.
TEST(Paths, FileNamesAreBuiltUnderTheirFoldersAndCutToTheBuffer)
{
    TempDir t;
    WriteFile(t / "games/tav", "#!/bin/sh\n", true);
    WriteFile(t / "data/TAV.txt", "1 \"x\"\n");
    WriteFile(t / "cd/sounds/deal.wav", "RIFF");
    std::filesystem::create_directories(t / "home/.vexa/TAV");
    ChildResult r = RunInChild([&] {
        setenv("HOME", (t / "home").c_str(), 1);
        setenv("TAV_DATA", (t / "data").c_str(), 1);
        vexa_setgamename("TAV");
        vexa_initpaths((t / "games/tav").c_str());
        char buffer[kVexaPathSize];
        std::printf("%d|", vexa_hascdrompath());
        // Neither the CD-ROM path nor this file under data exists yet, and the answer is still the
        // name under the data folder.
        std::printf("%s|", vexa_getdatafile("sounds/deal.wav", buffer, sizeof buffer));
        vexa_setcdrompath((t / "cd").c_str());
        std::printf("%d|%s|", vexa_hascdrompath(), vexa_getcdrompath());
        // With a CD-ROM path set, a file present in the data folder is still taken from there. The
        // next call asks for one that exists only under cd and gets the CD-ROM name.
        std::printf("%s|", vexa_getdatafile("TAV.txt", buffer, sizeof buffer));
        std::printf("%s|", vexa_getdatafile("sounds/deal.wav", buffer, sizeof buffer));
        std::printf("%s|", vexa_getpreffile("Music", buffer, sizeof buffer));
        std::printf("%s|", vexa_getcdromfile("pixmaps", buffer, sizeof buffer));
        // Eight bytes hold seven characters and the terminator, which is why the expected text has
        // the first seven characters of the home path.
        char small[8];
        std::printf("%s|", vexa_getpreffile("Music", small, sizeof small));
        vexa_setcdrompath(std::string(kVexaPathSize + 100, 'c').c_str());
        std::printf("%zu", std::strlen(vexa_getcdrompath()));
        return 0;
    });
    const std::string expected = "0|" + t / "data/sounds/deal.wav" + "|1|" + t / "cd" + "|" +
                                 t / "data/TAV.txt" + "|" + t / "cd/sounds/deal.wav" + "|" +
                                 t / "home/.vexa/TAV/Music" + "|" + t / "cd/pixmaps" + "|" +
                                 (t / "home").substr(0, 7) + "|4094";
    EXPECT_EQ(r.out, expected);
}

TEST(Paths, AvailableSpaceIsInKilobytes)
{
    TempDir t;
    struct statvfs fs {};
    ASSERT_EQ(statvfs(t.Path().c_str(), &fs), 0);
    // Widened before multiplying so that large disks do not overflow. For example, 1000 free
    // blocks of 4096 bytes give 4096 * 1000 / 1024 = 4000 kilobytes. The cap below matches a
    // result limited to 32 bits.
    unsigned long long expected = static_cast<unsigned long long>(fs.f_frsize) * fs.f_bavail / 1024;
    if (expected > UINT32_MAX)
        expected = UINT32_MAX;
    // Other processes may write meanwhile: allow a little drift.
    EXPECT_NEAR(static_cast<double>(vexa_getavailablespace(t.Path().c_str())), static_cast<double>(expected), 4096.0);
    // A folder that cannot be examined, like a null path, counts as having no space.
    EXPECT_EQ(vexa_getavailablespace((t / "missing").c_str()), 0u);
    EXPECT_EQ(vexa_getavailablespace(nullptr), 0u);
}

// The result is 1 for a mount point found, 0 for none or for one that does not fit the buffer, and
// -1 when the device or the table cannot be used. "/mnt/zero" has 9 characters, so a size of 10
// just holds it with its terminator, while 9 gives 0 and an empty string.
TEST(MountPoints, DevicesAreMatchedByTheirCanonicalPath)
{
    TempDir t;
    const std::string table = TAV_FIXTURE_DIR "/mounts.txt";
    // A link to a device listed in the table, so a match needs the link resolved first.
    std::filesystem::create_symlink("/dev/null", t / "cdrom");

    struct Case {
        std::string device; // "-": null
        int32_t size;
        std::string tablePath;
        int32_t result;
        std::string dir;
    };
    const std::vector<Case> cases = {
        {"/dev/null", 1024, table, 1, "/media/cd rom"},
        {t / "cdrom", 1024, table, 1, "/media/cd rom"},
        {"/dev/full", 1024, table, 0, ""},
        {"/dev/zero", 1024, table, 1, "/mnt/zero"},
        {"/dev/zero", 10, table, 1, "/mnt/zero"},
        {"/dev/zero", 9, table, 0, ""},
        {"/no/such/device", 1024, table, -1, ""},
        {"-", 1024, table, -1, ""},
        {"/dev/null", 1024, t / "missing-table", -1, ""},
    };
    for (const Case &c : cases) {
        // Filled with 'x' and not terminated, so the string comparison below passes only if the
        // function wrote the buffer, on the failing paths too.
        std::vector<char> buffer(static_cast<size_t>(c.size), 'x');
        const char *device = c.device == "-" ? nullptr : c.device.c_str();
        EXPECT_EQ(vexa_findmountpoint(c.tablePath.c_str(), device, buffer.data(), c.size), c.result)
            << c.device << " " << c.size;
        EXPECT_STREQ(buffer.data(), c.dir.c_str()) << c.device << " " << c.size;
    }
}

// The result 0 means that the system's table was read and had no entry; a table that could not be
// opened would give -1, as in the cases above.
TEST(MountPoints, TheSystemTableIsReadable)
{
    char buffer[1024];
    // /dev/null is a device node that nothing mounts.
    EXPECT_EQ(vexa_getmountpoint("/dev/null", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

// Names in the kernel's list are used if they have a node in the device folder, and come out
// sorted. The folder itself is searched only when the list is absent or names no drive.
TEST(CdromDrives, ComeFromTheKernelListOrTheDeviceFolder)
{
    TempDir t;
    for (const char *name : {"sr0", "sr1", "sr2", "sr10", "srx", "sda"})
        WriteFile(t / "dev/" + name, "");
    WriteFile(t / "info-two", "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
                              "drive name:\t\tsr1\tsr0\n"
                              "drive speed:\t\t24\t24\n");
    // There is no sr5 in the folder, so just sr2 remains. One usable name is enough: the other
    // drives in the folder are not added.
    WriteFile(t / "info-missing-node", "drive name:\t\tsr5\tsr2\n");
    WriteFile(t / "info-odd-names", "drive name:\t\t../sda\t..\tsr0\n");
    WriteFile(t / "info-no-drives", "CD-ROM information\n\ndrive name:\n");
    const std::string dev = t / "dev";

    struct Case {
        std::string info;
        std::vector<std::string> drives;
    };
    // The folder search sorts by number, which puts sr10 after sr2, where plain text order would
    // put it after sr1. It leaves out srx and sda.
    const std::vector<Case> cases = {
        {t / "info-two", {dev + "/sr0", dev + "/sr1"}},
        {t / "info-missing-node", {dev + "/sr2"}},
        {t / "info-odd-names", {dev + "/sr0"}},
        {t / "info-no-drives", {dev + "/sr0", dev + "/sr1", dev + "/sr2", dev + "/sr10"}},
        {t / "no-info", {dev + "/sr0", dev + "/sr1", dev + "/sr2", dev + "/sr10"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vexa_listcdroms(c.info.c_str(), dev.c_str()), c.drives) << c.info;
}

TEST(CdromDrives, CountAndNamesAgreeWithTheListing)
{
    std::vector<std::string> drives = vexa_listcdroms("/proc/sys/dev/cdrom/info", "/dev");
    // Must be an ASSERT, since the loop below indexes drives by this count. A machine without
    // drives passes as well: the loop is skipped, and index 0 is then already out of range and
    // gives null.
    ASSERT_EQ(vexa_cdromcount(), static_cast<int>(drives.size()));
    for (int i = 0; i < vexa_cdromcount(); ++i)
        EXPECT_EQ(vexa_cdromname(i), drives[static_cast<size_t>(i)]);
    EXPECT_EQ(vexa_cdromname(-1), nullptr);
    EXPECT_EQ(vexa_cdromname(vexa_cdromcount()), nullptr);
}
