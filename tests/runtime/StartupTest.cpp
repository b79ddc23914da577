/*
 * Runs the built game as a separate program and checks its exit status, output and the folders it
 * creates. Game supplies a fresh home and an empty data folder for each run, so a test chooses how
 * far start-up gets: options end it first, then missing or damaged texts, then the missing
 * display. Several of these endings share status 1, so the messages are what tells them apart.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "UsageText.h"

// The game program itself, started without a display.
namespace {

const std::string kProgram = TAV_BIN_DIR "/tav";

// Calling the object starts the program with the given arguments. With withData false, TAV_DATA
// points at emptyData, which has no texts unless a test writes them there; with true the variable
// is left out and the program finds its data itself.
struct Game {
    Game()
    {
        // Present before the first run, so creation messages do not mix with the output under
        // test. Both TempDir members are already constructed when this body runs.
        std::filesystem::create_directories(home / ".vexa/TAV");
        std::filesystem::create_directories(emptyData.Path());
    }
    ChildResult operator()(const std::vector<std::string> &args, bool withData = false) const
    {
        std::vector<std::string> argv = {kProgram};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"HOME=" + home.Path(), "PATH=/usr/bin:/bin", "LC_ALL=C",
                                        "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};
        if (!withData)
            env.push_back("TAV_DATA=" + emptyData.Path());
        return RunProgram(argv, env);
    }
    TempDir home;
    TempDir emptyData;
};

const std::string kBuiltUsage = GameUsage(kProgram);

} // namespace

TEST(Startup, OptionsAndMissingDataEndWithTheirStatus)
{
    Game run;
    const std::string missing = "Could not open string resource file : " + run.emptyData / "TAV.txt" +
                                "\nAborting program.\n";
    // The row with "-nos" and "-q" complains about the second only, so the shortened option is
    // accepted. Arguments that are all valid go on to the missing texts.
    const std::vector<Ending> cases = {
        {{"-h"}, 0, kBuiltUsage, ""},
        {{"--help"}, 0, kBuiltUsage, ""},
        {{"-v"}, 0, "TAV version 1.0Built with glibc-2.1 on Oct 25 1999\n", ""},
        {{"--bogus"}, 2, kBuiltUsage, "unrecognized option '--bogus'"},
        {{"-nos", "-q"}, 2, kBuiltUsage, "unrecognized option '-q'"},
        {{}, 1, missing, ""},
        {{"-s", "-d"}, 1, missing, ""},
    };
    for (const Ending &c : cases)
        ExpectEnding(run(c.args), c, c.args.empty() ? "(none)" : c.args[0]);
}

// Texts the table cannot do without: said once, status 1. A lesser loss goes
// on (here to the missing display).
TEST(Startup, DamagedTextsEndWithAMessageAndStatusOne)
{
    const std::string texts = ReadFile(TAV_BIN_DIR "/TAV.txt");
    ASSERT_FALSE(texts.empty());
    std::string oneLess = texts;
    // Removes one whole line, from the newline before "1004 " up to but not including the newline
    // after it, so the neighbouring lines stay separate.
    oneLess.erase(oneLess.find("\n1004 "), oneLess.find('\n', oneLess.find("\n1004 ") + 1) - oneLess.find("\n1004 "));
    // The binary contents contain zero bytes, so their length, 12, is given explicitly; a plain C
    // string would stop at the first zero.
    struct Case {
        const char *what;
        std::string contents;
        bool goesOn;
    } cases[] = {
        {"empty", "", false},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe", 12), false},
        {"cut short", texts.substr(0, 300), false},
        {"one text less", oneLess, true},
    };
    for (const Case &c : cases) {
        Game run;
        WriteFile(run.emptyData / "TAV.txt", c.contents);
        const ChildResult r = run({});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        // Status 1 is expected in every case, so the message has to show whether the texts stopped
        // the program or it got as far as the display.
        const bool told = r.err.find("does not hold the game's texts") != std::string::npos;
        EXPECT_EQ(told, !c.goesOn) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find("cannot open the display") != std::string::npos, c.goesOn) << c.what << ": " << r.err;
    }
}

TEST(Startup, WithoutADisplayItSaysSoAndEndsWithStatusOne)
{
    Game run;
    // With its real data the program gets past the texts, and the display is the first thing it
    // lacks.
    ChildResult r = run({}, true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot open the display"), std::string::npos) << r.err;
}

TEST(Startup, CreatesThePerUserFolders)
{
    Game run;
    // Undoes what the Game constructor prepared, so that the program has to create the folders
    // itself.
    std::filesystem::remove_all(run.home / ".vexa");
    ChildResult r = run({});
    EXPECT_TRUE(r.out.starts_with("Creating Vexa preferences directory: " + run.home / ".vexa/\n" +
                                  "Creating TAV preferences directory: " + run.home / ".vexa/TAV\n"))
        << r.out;
    // Two folders are announced but four must exist, all private to the owner, although this run
    // ends for lack of texts.
    for (const char *dir : {".vexa", ".vexa/TAV", ".vexa/TAV/Backgrounds", ".vexa/TAV/Music"}) {
        struct stat st {};
        ASSERT_EQ(stat((run.home / dir).c_str(), &st), 0) << dir;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << dir;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
}

#ifdef TAV_STATIC_BUILT
// The static program walks its stack once beside start-up; an option that
// ends the program at once must wait for that walk, even on one processor.
TEST(Startup, TheStaticProgramEndsCleanlyRightAfterStarting)
{
    TempDir home;
    const std::vector<std::string> env = {"HOME=" + home.Path(), "PATH=/usr/bin:/bin", "LC_ALL=C"};
    // Repeated because a fault in the timing may not show on every run; taskset keeps the program
    // on processor 0.
    for (int run = 0; run < 20; ++run) {
        for (const char *option : {"-v", "-h"}) {
            const ChildResult r = RunProgram({"/usr/bin/taskset", "-c", "0", TAV_BIN_DIR "/tav-static", option}, env);
            ASSERT_EQ(r.exitCode, 0) << option << " run " << run << ": " << r.err;
            ASSERT_EQ(r.err, "") << option;
        }
    }
}
#endif
