// The program on desktops of several sizes under a window manager that
// frames its windows: the main window with its frame inside the work area
// on a first start and after a stored place far off the screen, its size
// stepped down to what fits, every dialog inside the smallest screens, and
// Escape closing the quick reference.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "KPLKeyFile.h"
#include "StoreReader.h"
#include "MenuKeys.h"
#include "TableLayout.h"
#include "Desktop.h"

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

class ScreenFit : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        if (!HaveOpenbox())
            GTEST_SKIP() << "needs openbox (tools/setup.sh installs it)";
    }
    // A desktop of width x height with a dock of dockHeight along the bottom.
    ::testing::AssertionResult StartDesktop(int width, int height, int dockHeight = 0)
    {
        program.reset();
        desktop.reset();
        if (auto started = StartScreen(width, height); !started)
            return started;
        desktop = std::make_unique<Desktop>(server->Name(), dockHeight);
        if (!desktop->Ready())
            return ::testing::AssertionFailure() << "openbox did not take the screen";
        return ::testing::AssertionSuccess();
    }
    // The program started on the desktop with `home`, once its table is dealt.
    void Start(const DataDir &home)
    {
        program = std::make_unique<Program>(server->Name(), home, GetParam());
        ASSERT_TRUE(program->WaitForWindow());
        ASSERT_TRUE(WaitFor([&] { return ParseLayout(program->LayoutText()).Valid(); }, 20s)) << "no deal";
    }
    // The main window's frame once the window manager has stopped moving it.
    ScreenBox SettledFrame(WindowId window)
    {
        ScreenBox last = desktop->FrameOf(window);
        WaitFor([&] {
            std::this_thread::sleep_for(150ms);
            const ScreenBox next = desktop->FrameOf(window);
            const bool same = next.left == last.left && next.top == last.top && next.right == last.right &&
                              next.bottom == last.bottom;
            last = next;
            return same;
        }, 5s);
        return last;
    }
    // The main window, frame and all, inside the work area, with a table of
    // `width` pixels across.
    void ExpectInsideWithTable(int width)
    {
        const ScreenBox frame = SettledFrame(program->MainWindow());
        EXPECT_TRUE(frame.Inside(desktop->WorkArea())) << frame << " in " << desktop->WorkArea();
        EXPECT_EQ(ParseLayout(program->LayoutText()).width, width);
    }

    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<Program> program;
};

TEST_P(ScreenFit, AFirstStartPicksTheLargestSizeWhoseFrameFitsTheWorkArea)
{
    struct Case {
        int width, height, dock, tableWidth;
    } cases[] = {
        {1366, 768, 0, 1000},  // 1210 x 740 and its menu bar and frame are taller than 768
        {1366, 768, 40, 1000}, //
        {1920, 1200, 0, 1460},
        {1024, 768, 0, 1000},
        {1024, 700, 48, 800}, // a work area of 652 lines
        {800, 600, 0, 636},   // 800 and the frame's borders are wider than 800
        {640, 480, 0, 636},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", dock " << c.dock);
        ASSERT_TRUE(StartDesktop(c.width, c.height, c.dock));
        DataDir fresh;
        Start(fresh);
        ExpectInsideWithTable(c.tableWidth);
    }
}

// A store written on a large screen with the window far off, opened on
// another: the window, frame and all, is inside the work area, at the
// largest size that fits there.
TEST_P(ScreenFit, AStoredPlaceAndSizeAreBroughtInsideTheWorkArea)
{
    struct Case {
        int width, height;
        int16_t top, left;
        int tableWidth;
    } cases[] = {
        {1600, 1200, 32767, 32767, 1460},
        {1600, 1200, -32768, -32768, 1460},
        {1600, 1200, 32767, -32768, 1460},
        {800, 600, 100, 100, 636},
        {1366, 768, 32767, 32767, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.left << "," << c.top);
        DataDir home;
        ASSERT_TRUE(StartDesktop(1600, 1200));
        Start(home);
        program->PressCloseBox();
        ASSERT_TRUE(program->WaitForExit(10s).has_value());
        const std::string store = home.Store();
        ASSERT_FALSE(store.empty());
        EditStoredPrefs(store, [&](TAVPrefsRecord &prefs) {
            EXPECT_EQ(prefs.fWindowSize, 7) << "the size taken on 1600 x 1200";
            prefs.fWindowTop = c.top;
            prefs.fWindowLeft = c.left;
        });
        ASSERT_TRUE(StartDesktop(c.width, c.height));
        Start(home);
        ExpectInsideWithTable(c.tableWidth);
    }
}

// Every dialog the menus open, on the two smallest screens the program
// offers sizes for, lies inside the work area with its frame.
TEST_P(ScreenFit, EveryDialogFitsTheSmallestScreens)
{
    struct Dialog {
        int menu;
        long item;
    } dialogs[] = {
        {kOptionsMenu, 207}, {kOptionsMenu, 209}, {kOptionsMenu, 210}, {kOptionsMenu, 201},
        {kStatisticsMenu, 208}, {kStatisticsMenu, 403}, {kHelpMenu, 501}, {kHelpMenu, 502},
        {kHelpMenu, 503},
    };
    for (const auto &[width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        ASSERT_TRUE(StartDesktop(width, height));
        Start(dir);
        for (const Dialog &d : dialogs) {
            SCOPED_TRACE(testing::Message() << "menu item " << d.item);
            const TableLayout now = ParseLayout(program->LayoutText());
            if (!now.menu.contains(d.item) || !now.menu.at(d.item).enabled)
                continue;
            program->Menu(MenuKeys(now, d.menu, d.item));
            WindowId shown = 0;
            ASSERT_TRUE(WaitFor([&] { return (shown = desktop->ShownWindow(program->MainWindow())) != 0; }, 10s))
                << "no dialog";
            const ScreenBox frame = SettledFrame(shown);
            EXPECT_TRUE(frame.Inside(desktop->WorkArea())) << frame << " in " << desktop->WorkArea();
            program->PressCloseBox(shown);
            ASSERT_TRUE(WaitFor([&] { return desktop->ShownWindow(program->MainWindow()) == 0; }, 10s))
                << "the dialog stays";
        }
        // A second copy on the same store says, before its window shows,
        // that it cannot keep anything.
        Program second(server->Name(), dir, GetParam());
        WindowId message = 0;
        ASSERT_TRUE(WaitFor([&] { return (message = desktop->ShownWindow(program->MainWindow())) != 0; }, 20s))
            << "the second copy says nothing";
        const ScreenBox frame = SettledFrame(message);
        EXPECT_TRUE(frame.Inside(desktop->WorkArea())) << "the message: " << frame << " in " << desktop->WorkArea();
    }
}

// The quick reference closes on Escape, as the other dialogs do.
TEST_P(ScreenFit, EscapeClosesTheQuickReference)
{
    ASSERT_TRUE(StartDesktop(1024, 768));
    Start(dir);
    program->Menu(MenuKeys(ParseLayout(program->LayoutText()), kHelpMenu, 503));
    WindowId shown = 0;
    ASSERT_TRUE(WaitFor([&] { return (shown = desktop->ShownWindow(program->MainWindow())) != 0; }, 10s));
    program->FocusWhenDrawn(shown);
    program->Xdotool("key Escape");
    EXPECT_TRUE(WaitFor([&] { return desktop->ShownWindow(program->MainWindow()) == 0; }, 5s))
        << "Escape left the quick reference up";
}

INSTANTIATE_TEST_SUITE_P(Programs, ScreenFit, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
