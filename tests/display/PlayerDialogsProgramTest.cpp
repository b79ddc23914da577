// The preferences and help dialogs of the real program, opened from its menus
// and its table, and answered by keys as a player would.
#include <fstream>
#include <memory>
#include <string>

#include "StoreReader.h"
#include "ProgramDriver.h"

namespace {

using namespace programdriver;

// Width and height of an XPM picture of the data.
std::pair<int, int> PictureSize(const std::string &file)
{
    std::ifstream in(std::string(TAV_BIN_DIR) + "/pixmaps/" + file);
    std::string line;
    int w = 0, h = 0;
    while (std::getline(in, line))
        if (line.rfind('"', 0) == 0 && std::sscanf(line.c_str(), "\"%d %d", &w, &h) == 2)
            break;
    return {w, h};
}

class PlayerDialogs : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(StartScreen(1280, 1024));
        program = Launch();
        ASSERT_TRUE(program->WaitForWindow());
        Shot shown;
        ASSERT_TRUE(program->Settled([](const Shot &s) { return s.height > kTableHeight; }, &shown));
    }

    // Opens a dialog from the menu bar and gives it the keys.
    WindowId OpenFromMenu(const std::string &keys, const std::string &title, std::chrono::milliseconds limit = 10s)
    {
        program->Menu(keys);
        return program->AwaitWindow(title, limit);
    }
    // Options > Preferences: the last item of the third menu that can be
    // chosen, or the one above when the music preferences can be chosen too
    // (whose dialog is then closed again).
    WindowId OpenPreferences()
    {
        for (const char *keys : {"Right Right Up Return", "Right Right Up Up Return"}) {
            if (const WindowId dialog = OpenFromMenu(keys, kPreferencesTitle, 4s))
                return dialog;
            program->Xdotool("key Escape");
            std::this_thread::sleep_for(500ms);
        }
        return 0;
    }
    // The main window once it has the table width and the table below its menu bar.
    bool TableOfWidth(int width)
    {
        return WaitFor([&] { return program->Attributes().width == width; }, 10s);
    }
    void Quit()
    {
        program->Menu("Up Return");
        EXPECT_EQ(program->WaitForExit(10s), std::optional<int>(0));
    }

    static constexpr int kTableHeight = 740; // size 6 on a 1280 x 1024 screen
    std::unique_ptr<Program> program;
};

// The size list has the keys: Up picks "1024 x 768" (1000 x 625) at once.
TEST_P(PlayerDialogs, PreferencesResizeTheWindowAtOnceCancelReturnsItOkKeepsIt)
{
    const int menuBar = program->Attributes().height - kTableHeight;
    ASSERT_EQ(program->Attributes().width, 1210);

    WindowId prefs = OpenPreferences();
    ASSERT_NE(prefs, 0u) << "Options > Preferences opens the dialog";
    program->Xdotool("key Up");
    ASSERT_TRUE(TableOfWidth(1000));
    EXPECT_EQ(program->Attributes().height, menuBar + 625);
    TableLook table;
    EXPECT_TRUE(program->WaitForTable(625, [](const TableLook &l) { return l.green > 0.3 && l.faces > 0.02; }, &table))
        << "the table is drawn again at the new size: " << table;
    program->Xdotool("key Escape");
    EXPECT_TRUE(program->WindowGone(kPreferencesTitle));
    EXPECT_TRUE(TableOfWidth(1210)) << "Escape returns the size the dialog opened with";
    EXPECT_EQ(program->Attributes().height, menuBar + kTableHeight);

    prefs = OpenPreferences();
    ASSERT_NE(prefs, 0u);
    program->Xdotool("key Up");
    ASSERT_TRUE(TableOfWidth(1000));
    program->Xdotool("key Return");
    EXPECT_TRUE(program->WindowGone(kPreferencesTitle));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(program->Attributes().width, 1000) << "OK keeps it";
    Quit();

    const Store store = ReadStore(StorePath(dir.Home()));
    ASSERT_EQ(store.openStatus, 0);
    const auto stored = StoredPrefs(store);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fWindowSize, 5) << "the size index is stored";
    EXPECT_EQ(stored->fWindowWidth, 1000);
}

TEST_P(PlayerDialogs, HelpOpensFromTheMenuAndTheTableAndTopicsSwapItsPictures)
{
    // Help is the sixth menu; How to Play its second item.
    const WindowId help = OpenFromMenu("Right Right Right Right Right Down Down Return", kHelpTitle);
    ASSERT_NE(help, 0u) << "Help > How to Play opens the dialog";
    const auto [screenW, screenH] = PictureSize("help-klondike.xpm");
    ASSERT_GT(screenW, 0);
    EXPECT_GT(program->Attributes(help).width, screenW) << "the game's help screen beside the topics";
    EXPECT_GT(program->Attributes(help).height, screenH);

    Shot first, topic, again;
    ASSERT_TRUE(program->Settled(help, [](const Shot &s) { return s.width > 0; }, &first));
    program->Xdotool("key Down");
    EXPECT_TRUE(program->Settled(help, [&](const Shot &s) { return s.pixels != first.pixels; }, &topic))
        << "the second topic shows its own pictures";
    program->Xdotool("key Up");
    EXPECT_TRUE(program->Settled(help, [&](const Shot &s) { return s.pixels == first.pixels; }, &again))
        << "the first topic brings the game's pictures back";
    program->Xdotool("key Escape");
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(program->WindowNamed(kHelpTitle), 0u) << "Escape does not close it";
    program->Xdotool("key Return");
    EXPECT_TRUE(program->WindowGone(kHelpTitle));

    // The help button at the table's top right.
    const int menuBar = program->Attributes().height - kTableHeight;
    program->Xdotool(program->At(1210 - 40, menuBar + 15) + " click 1");
    ASSERT_NE(program->AwaitWindow(kHelpTitle), 0u) << "the table's help button opens it";
    program->Xdotool("key Return");
    EXPECT_TRUE(program->WindowGone(kHelpTitle));
    EXPECT_TRUE(program->Running());
}

INSTANTIATE_TEST_SUITE_P(Programs, PlayerDialogs, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
