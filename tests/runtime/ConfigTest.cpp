/*
 * Checks how settings reach the configuration table: from options, from two profile files and by
 * direct insertion, and how their values are read back. Most tests run the library in a child
 * process, because start-up may end the program and because settings, environment and registered
 * options would otherwise leak from one case into the next. The child prints the keys it is asked
 * for, and the parent compares that text, the exit status and the error output. Home supplies the
 * profile files, Start runs the whole start-up, and Listing writes the output expected of it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "UsageText.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace {

// Start prints these and Listing expects them in this same order, which lets the two texts be
// compared whole.
const std::vector<std::string> kKeys = {"nosound", "nocdrom", "fullscreen", "deleteprefs"};

// A home directory whose preference folders exist already, so start-up
// prints nothing of its own.
struct Home {
    Home() { std::filesystem::create_directories(dir / ".vexa/TAV"); }
    void HomeProfile(const std::string &text) const { WriteFile(dir / ".vexa/userprofile.txt", text); }
    void PrefProfile(const std::string &text) const { WriteFile(dir / ".vexa/TAV/userprofile.txt", text); }
    // Set up before the constructor's body runs, although it is declared last, so the folders can
    // be made inside it.
    TempDir dir;
};

// Starts the library as the game does, in a child, and prints "key=value"
// for every key asked for.
ChildResult Start(const Home &home, const std::vector<std::string> &args,
                  const std::vector<std::string> &keys = kKeys)
{
    // Everything in this lambda happens in the child, so the changed environment and the filled
    // table are gone when it ends.
    return RunInChild([&] {
        alarm(10); // a start that waits for a file ends here
        setenv("HOME", home.dir.Path().c_str(), 1);
        // A value from the tester's own environment must not influence the start.
        unsetenv("TAV_DATA");
        std::vector<std::string> words = {"tav"};
        words.insert(words.end(), args.begin(), args.end());
        // Holds pointers into the strings of words, so words must not grow or change once they are
        // taken. The closing null is not counted in the argument count, which is words.size().
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        vexa_setgamename("TAV");
        // Has to come before vexa_initialize, which parses the arguments; otherwise -d and
        // --deleteprefs would be unknown.
        vexa_registeroption("deleteprefs", 'd', "Delete the preferences file upon startup");
        vexa_initialize(static_cast<int>(words.size()), argv.data(), nullptr);
        for (const std::string &key : keys)
            std::printf("%s=%s\n", key.c_str(), vexa_getconfig_str(key.c_str()));
        return 0;
    });
}

// Gives the output Start should print. A key missing from the set is expected as an empty value,
// such as "nocdrom=", so a case also proves that its option sets none of the other keys.
std::string Listing(const std::map<std::string, std::string> &set, const std::vector<std::string> &keys = kKeys)
{
    std::string text;
    for (const std::string &key : keys) {
        auto found = set.find(key);
        text += key + "=" + (found == set.end() ? "" : found->second) + "\n";
    }
    return text;
}

const std::string kTavUsage = GameUsage("tav");

} // namespace

TEST(Options, SetTheirKeysInEveryAcceptedSpelling)
{
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> set;
    };
    // Long names work with one dash or two and may be shortened while they stay unique: -nos can
    // only be nosound. Short options can be joined, as in -sc, and words that are not options are
    // passed over without ending the search, so -s after a file name still counts.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"--nosound"}, {{"nosound", "1"}}},
        {{"-nosound"}, {{"nosound", "1"}}},
        {{"-nos"}, {{"nosound", "1"}}},
        {{"--nos"}, {{"nosound", "1"}}},
        {{"-s"}, {{"nosound", "1"}}},
        {{"-c"}, {{"nocdrom", "1"}}},
        {{"--noc"}, {{"nocdrom", "1"}}},
        {{"-d"}, {{"deleteprefs", "1"}}},
        {{"--deleteprefs"}, {{"deleteprefs", "1"}}},
        {{"-del"}, {{"deleteprefs", "1"}}},
        {{"-f"}, {{"fullscreen", "1"}}},
        {{"--fullscreen"}, {{"fullscreen", "1"}}},
        {{"-sc"}, {{"nosound", "1"}, {"nocdrom", "1"}}},
        {{"saved.game", "-s", "other"}, {{"nosound", "1"}}},
    };
    Home home;
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.args)
            shown += a + " ";
        ChildResult r = Start(home, c.args);
        EXPECT_EQ(r.exitCode, 0) << shown << r.err;
        EXPECT_EQ(r.out, Listing(c.set)) << shown;
        EXPECT_EQ(r.err, "") << shown;
    }
}

TEST(Options, HelpVersionAndBadOptionsEndTheProgram)
{
    // There is no space or line break between the version number and "Built"; the comparison
    // depends on that.
    const std::string version = "TAV version 1.0Built with glibc-2.1 on Oct 25 1999\n";
    // Asking for help or the version ends with status 0, a bad option with 2, and the usage goes
    // to standard output either way. -no and --n fit both nosound and nocdrom, so they are refused
    // as ambiguous.
    const std::vector<Ending> cases = {
        {{"-h"}, 0, kTavUsage, ""},
        {{"--help"}, 0, kTavUsage, ""},
        {{"-he"}, 0, kTavUsage, ""},
        {{"-s", "-h"}, 0, kTavUsage, ""},
        {{"-v"}, 0, version, ""},
        {{"--version"}, 0, version, ""},
        {{"--bogus"}, 2, kTavUsage, "unrecognized option '--bogus'"},
        {{"-x"}, 2, kTavUsage, "unrecognized option '-x'"},
        {{"-no"}, 2, kTavUsage, "is ambiguous"},
        {{"--n"}, 2, kTavUsage, "is ambiguous"},
    };
    Home home;
    // No keys are asked for, so whatever is printed comes from the library itself.
    for (const Ending &c : cases)
        ExpectEnding(Start(home, c.args, {}), c, c.args[0]);
}

TEST(Options, UsageListsRegisteredOptionsAndTheExtraText)
{
    ChildResult r = RunInChild([] {
        // Two more than are kept, so the usage text shows where the list is cut. Each name is gone
        // by the time the usage is printed, so the library must keep its own copy of the text.
        for (int i = 0; i < 12; ++i) {
            std::string name = "opt" + std::to_string(i);
            vexa_registeroption(name.c_str(), static_cast<char>('A' + i), ("help " + name).c_str());
        }
        vexa_printusage("game", "More text.\n");
        return 0;
    });
    // The built-in options come first, then the registered ones in order of registration, then the
    // caller's text followed by a blank line.
    std::string expected = "Usage: game [options]\n"
                           "\t[-h | --help]\t\tDisplay this help message\n"
                           "\t[-v | --version]\tDisplay the game version\n"
                           "\t[-s | --nosound]\tDo not access the soundcard\n"
                           "\t[-c | --nocdrom]\tDo not access the CD-ROM\n";
    // Only the first ten registrations are kept.
    for (int i = 0; i < 10; ++i)
        expected += std::string("\t[-") + static_cast<char>('A' + i) + " | --opt" + std::to_string(i) +
                    "]\thelp opt" + std::to_string(i) + "\n";
    expected += "More text.\n\n";
    EXPECT_EQ(r.out, expected);
}

TEST(Options, OnlyTheFirstTenRegisteredOptionsAreAccepted)
{
    // Counting from 0, opt9 with letter J is the tenth registration and the last one kept; opt10
    // with K is the eleventh and is treated like an unknown option.
    for (auto [option, status] : {std::pair{"--opt9", 0}, {"-J", 0}, {"--opt10", 2}, {"-K", 2}}) {
        ChildResult r = RunInChild([option] {
            for (int i = 0; i < 11; ++i) {
                std::string name = "opt" + std::to_string(i);
                vexa_registeroption(name.c_str(), static_cast<char>('A' + i), "");
            }
            char program[] = "tav";
            std::string word = option;
            char *argv[] = {program, word.data(), nullptr};
            // Called directly, without the rest of start-up. For a refused option it ends the
            // child with status 2, so the line that prints is not reached.
            vexa_parseargs(2, argv, nullptr);
            std::printf("%s", vexa_getconfig_str("opt9"));
            return 0;
        });
        EXPECT_EQ(r.exitCode, status) << option;
        // A refused option leaves other text on the output, so only accepted ones are compared.
        if (status == 0) {
            EXPECT_EQ(r.out, "1") << option;
        }
    }
}

TEST(Profiles, LinesSetKeysWithBlanksTrimmed)
{
    Home home;
    home.HomeProfile("  nosound  =  yes  \n"
                     " fullscreen=2\n"
                     "= empty key\n"
                     "nocdrom =   \n"
                     "no equals sign here\n"
                     "# volume = 7\n"
                     "speed=fast=really\n"
                     "\n");
    // A line is split at its first equals sign, so speed keeps "fast=really". "#" starts no
    // comment: "# volume" is a key like any other. A line with an empty key stores nothing, so
    // asking for "" gives an empty value.
    ChildResult r = Start(home, {}, {"nosound", "fullscreen", "nocdrom", "# volume", "speed", ""});
    EXPECT_EQ(r.out, "nosound=yes\nfullscreen=2\nnocdrom=\n# volume=7\nspeed=fast=really\n=\n");
}

TEST(Profiles, PrefProfileOverridesHomeAndCommandLineOverridesBoth)
{
    struct Case {
        std::string homeProfile;
        std::string prefProfile;
        std::vector<std::string> args;
        std::string nosound;
    };
    // Later settings replace earlier ones: within a file the last line wins, then the preference
    // profile beats the home profile, and the command line beats both. Letter case does not
    // matter, so NoSound in one file replaces nosound from the other.
    const std::vector<Case> cases = {
        {"nosound = home\n", "", {}, "home"},
        {"", "nosound = pref\n", {}, "pref"},
        {"nosound = home\n", "NoSound = pref\n", {}, "pref"},
        {"nosound = first\nnosound = second\n", "", {}, "second"},
        {"nosound = no\n", "nosound = 0\n", {"-s"}, "1"},
    };
    for (const Case &c : cases) {
        // New for each case, so a profile written for the last one is not read again. An empty
        // text below means that the file does not exist at all.
        Home home;
        if (!c.homeProfile.empty())
            home.HomeProfile(c.homeProfile);
        if (!c.prefProfile.empty())
            home.PrefProfile(c.prefProfile);
        ChildResult r = Start(home, c.args, {"nosound"});
        EXPECT_EQ(r.out, "nosound=" + c.nosound + "\n") << c.homeProfile << "|" << c.prefProfile;
    }
}

TEST(Profiles, OverlongLinesAreReadAsSeveralLines)
{
    Home home;
    // The x's fill exactly one piece of 8190 characters, which has no equals sign and is ignored,
    // and the next piece starts at "nosound=1". Read as one line, the key would be the x's with
    // nosound on the end, and nosound would stay empty.
    home.HomeProfile(std::string(8190, 'x') + "nosound=1\n" + "fullscreen=1\n");
    ChildResult r = Start(home, {}, {"nosound", "fullscreen"});
    EXPECT_EQ(r.out, "nosound=1\nfullscreen=1\n");
}

TEST(Profiles, AProfileThatIsNoRegularFileIsPassedOverAtOnce)
{
    const std::vector<std::string> kinds = {"fifo", "directory", "link to /dev/zero"};
    for (const std::string &kind : kinds) {
        Home home;
        const std::filesystem::path path = home.dir / ".vexa/userprofile.txt";
        // Opening a fifo to read waits for a writer, and /dev/zero has neither an end nor a line
        // break. A start caught by either is stopped by the alarm in Start and shows up here as a
        // signal.
        if (kind == "fifo")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (kind == "directory")
            std::filesystem::create_directory(path);
        else
            std::filesystem::create_symlink("/dev/zero", path);
        // The second profile has to be read even though the first was passed over.
        home.PrefProfile("nosound = pref\n");
        ChildResult started = Start(home, {}, {"nosound"});
        EXPECT_EQ(started.exitCode, 0) << kind << ": ended by signal " << started.signal;
        EXPECT_EQ(started.out, "nosound=pref\n") << kind;
    }
}

TEST(Config, InsertReplacesRegardlessOfLetterCase)
{
    // These insertions happen in the test process itself and stay there, hence key names that no
    // other test uses.
    vexa_insertconfig("ConfigCaseKey", "first");
    vexa_insertconfig("CONFIGCASEKEY", "second");
    vexa_insertconfig("OtherCaseKey", "other");
    EXPECT_STREQ(vexa_getconfig_str("configcasekey"), "second");
    EXPECT_STREQ(vexa_getconfig_str("ConfigCaseKey"), "second");
    EXPECT_STREQ(vexa_getconfig_str("othercasekey"), "other");
    // Compares addresses, not text: an absent key gives back this very pointer, so a caller can
    // tell it from a key whose value is empty.
    EXPECT_EQ(vexa_getconfig_str("AbsentConfigKey"), vexa_emptyconfigvalue);
    EXPECT_STREQ(vexa_emptyconfigvalue, "");
}

TEST(Config, ValuesReadAsTruthNumbersAndFloats)
{
    struct Case {
        const char *value; // null: key absent
        bool truth;
        int32_t number;
        double real;
    };
    // A value is true when it starts with a number of 1 or more, or is exactly yes or true in any
    // letter case; "yes please" is therefore false, and so is "-3". As a number, text without
    // leading digits gives 0, "1.5" stops at 1, and a value too large is held at INT32_MAX while
    // the float keeps its full size.
    const Case cases[] = {
        {"2", true, 2, 2.0},
        {"1", true, 1, 1.0},
        {"YES", true, 0, 0.0},
        {"yes", true, 0, 0.0},
        {"true", true, 0, 0.0},
        {"True", true, 0, 0.0},
        {"12abc", true, 12, 12.0},
        {"1.5", true, 1, 1.5},
        {"0", false, 0, 0.0},
        {"-3", false, -3, -3.0},
        {"no", false, 0, 0.0},
        {"yes please", false, 0, 0.0},
        {"99999999999", true, INT32_MAX, 99999999999.0},
        {nullptr, false, 0, 0.0},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own key, because inserted values stay in the table. The null case
        // inserts nothing, so its key really is absent.
        std::string key = "ValueCase" + std::to_string(n++);
        if (c.value)
            vexa_insertconfig(key.c_str(), c.value);
        const char *shown = c.value ? c.value : "(absent)";
        EXPECT_EQ(vexa_getconfig_bool(key.c_str()), c.truth) << shown;
        EXPECT_EQ(vexa_getconfig_int(key.c_str()), c.number) << shown;
        EXPECT_DOUBLE_EQ(vexa_getconfig_float(key.c_str()), c.real) << shown;
    }
}

TEST(Config, GameNameIsCutToItsBuffer)
{
    ChildResult r = RunInChild([] {
        // Longer than the buffer, so the name is cut to one character less than its size, which
        // leaves room for the closing zero. Done in a child so that other tests keep their game
        // name.
        vexa_setgamename(std::string(150, 'g').c_str());
        std::printf("%zu", std::strlen(vexa_getgamename()));
        return 0;
    });
    EXPECT_EQ(r.out, std::to_string(kVexaGameNameSize - 1));
}
