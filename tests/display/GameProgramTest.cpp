// The real program on an X server of its own: it starts, shows the dealt
// table at the size the screen allows, answers keys and menu commands and
// ends with status 0 from the Quit command and from the close box, which
// alone keeps where the window was.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "StoreReader.h"
#include "ProgramDriver.h"

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

// A dealt table: mostly background, with card faces on it.
void ExpectCardsOnTheTable(const TableLook &look, bool backsShown)
{
    EXPECT_GT(look.green, 0.40);
    EXPECT_TRUE(HasCards(look)) << look;
    if (backsShown) {
        EXPECT_GT(look.red, 0.005);
    }
}

class GameProgram : public ProgramTest {
protected:
    // Starts the program on a width x height screen and waits for its window.
    ::testing::AssertionResult Start(int width, int height)
    {
        if (auto screen = StartScreen(width, height); !screen)
            return screen;
        started = Launch();
        if (!started->WaitForWindow())
            return ::testing::AssertionFailure() << "the program's window did not come up";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<Program> started;
};

TEST_P(GameProgram, DealsAtTheScreensSizeAndAnswersKeysAndMenus)
{
    ASSERT_TRUE(Start(1280, 1024));
    Program &program = *started;
    EXPECT_NE(program.Title().find("deal of Klondike"), std::string::npos) << program.Title();

    // 1280 x 1024 takes size 6: a table of 1210 x 740 under the menu bar.
    const WindowAttributes a = program.Attributes();
    EXPECT_EQ(a.width, 1210);
    EXPECT_GT(a.height, 740);
    EXPECT_LT(a.height, 800);

    TableLook dealt;
    ASSERT_TRUE(program.WaitForTable(740, HasCards, &dealt));
    ExpectCardsOnTheTable(dealt, true);

    // File, New Deal: other cards. (No card was moved, so nothing is asked.)
    TableLook now;
    const TableLook before = dealt;
    program.Menu("Down Return");
    EXPECT_TRUE(program.WaitForTable(
        740, [&](const TableLook &l) { return l.pixels != before.pixels && HasCards(l); }, &now));
    ExpectCardsOnTheTable(now, true);
    EXPECT_NE(program.Title().find("deal of Klondike"), std::string::npos);

    // Game, FreeCell (the first game that can be picked).
    const TableLook klondike = now;
    program.Menu("Right Right Right Down Return");
    EXPECT_TRUE(WaitFor([&] { return program.Title().find("deal of FreeCell") != std::string::npos; }, 5s))
        << program.Title();
    EXPECT_TRUE(program.WaitForTable(
        740, [&](const TableLook &l) { return l.pixels != klondike.pixels && HasCards(l); }, &now))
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

TEST_P(GameProgram, SmallScreenTakesTheSizeThatFitsAndTheCloseBoxEndsIt)
{
    ASSERT_TRUE(Start(800, 600));
    Program &program = *started;

    // 800 x 600 takes size 4: 800 x 500.
    const WindowAttributes a = program.Attributes();
    EXPECT_EQ(a.width, 800);
    EXPECT_GT(a.height, 500);
    EXPECT_LE(a.height, 600);
    TableLook dealt;
    ASSERT_TRUE(program.WaitForTable(500, HasCards, &dealt));
    ExpectCardsOnTheTable(dealt, true);

    program.PressCloseBox();
    EXPECT_EQ(program.WaitForExit(10s), std::optional<int>(0));
}

TEST_P(GameProgram, TheCloseBoxEndsItWhileADialogIsOpen)
{
    ASSERT_TRUE(Start(800, 600));
    Program &program = *started;
    TableLook dealt;
    ASSERT_TRUE(program.WaitForTable(500, HasCards, &dealt));
    // A press on the score box (top left under the menu bar): the statistics.
    program.Xdotool(program.At(50, 52) + " click 1");
    ASSERT_TRUE(WaitFor([&] { return program.WindowNamed("Sample Player's statistics for Klondike") != 0; }, 10s));
    program.PressCloseBox();
    EXPECT_EQ(program.WaitForExit(10s), std::optional<int>(0));
}

TEST_P(GameProgram, TheSystemsRequestToEndIsHonoured)
{
    ASSERT_TRUE(Start(800, 600));
    Program &program = *started;
    // With the sound device open, as at the end of every start: the program
    // saves and ends as after Quit.
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(10s), std::optional<int>(0));
}

TEST_P(GameProgram, TheCloseBoxKeepsWhereTheWindowWasAndQuitDoesNot)
{
    struct Case {
        const char *what;
        bool closeBox;
        int x, y;         // where the window is moved to, all of it on the screen
        int keptX, keptY; // the place stored afterwards
    } cases[] = {
        {"close box", true, 40, 60, 40, 60},
        {"Quit", false, 10, 200, 40, 60},
    };
    ASSERT_TRUE(StartScreen(1280, 1024));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        started = Launch();
        ASSERT_TRUE(started->WaitForWindow());
        Program &program = *started;
        TableLook dealt;
        ASSERT_TRUE(program.WaitForTable(740, HasCards, &dealt));
        program.Xdotool("windowmove " + std::to_string(program.MainWindow()) + " " + std::to_string(c.x) + " " +
                        std::to_string(c.y));
        ASSERT_TRUE(WaitFor([&] {
            const WindowAttributes a = program.Attributes();
            return a.x == c.x && a.y == c.y;
        }, 5s));
        std::this_thread::sleep_for(300ms); // for the program to hear of it
        if (c.closeBox)
            program.PressCloseBox();
        else
            program.Menu("Up Return");
        ASSERT_EQ(program.WaitForExit(10s), std::optional<int>(0));
        const auto stored = StoredPrefs(ReadStore(StorePath(dir.Home())));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->fWindowLeft, c.keptX);
        EXPECT_EQ(stored->fWindowTop, c.keptY);
    }
}

TEST_P(GameProgram, CardFacesThatCannotBeReadEndTheStartWithStatusOne)
{
    // The pictures as built, but for a face sheet that is no picture at all.
    const fs::path pixmaps = dir.Data() + "/pixmaps";
    fs::remove(pixmaps);
    fs::create_directories(pixmaps);
    for (const auto &entry : fs::directory_iterator(fs::path(TAV_BIN_DIR) / "pixmaps"))
        if (entry.path().filename() != "faces.xpm")
            fs::create_symlink(entry.path(), pixmaps / entry.path().filename());
    std::ofstream(pixmaps / "faces.xpm") << "\x01\x02 not a picture";

    ASSERT_TRUE(StartScreen(800, 600));
    Program program(server->Name(), dir, GetParam());
    EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(1));
}

INSTANTIATE_TEST_SUITE_P(Programs, GameProgram, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
