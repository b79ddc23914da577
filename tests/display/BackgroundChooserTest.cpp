// Backgrounds on the real program: a stored gradient painted over the table,
// the records of the catalogue written at start, and the chooser opened on
// the player's background, with OK storing a new one and Escape and the
// close box leaving everything as it was.
#include <memory>
#include <string>
#include <utility>

#include "CBackgroundManager.h"
#include "KPLByteOrder.h"
#include "StoreReader.h"
#include "BackgroundLook.h"

namespace {

using namespace programdriver;

// The stored player's background.
std::pair<int16_t, std::string> StoredBackground(const Store &store)
{
    const auto player = StoredPlayer(store);
    return player ? BackgroundOf(*player) : std::make_pair(int16_t{0}, std::string("(no player)"));
}

class Backgrounds : public SmallScreenProgramTest {
protected:
    Backgrounds() : SmallScreenProgramTest(DataDir::kEveryBackground) {}

    // A first run makes the player; the stored background is then set.
    void StartWith(int16_t type, const std::string &name)
    {
        Quit(*Start());
        ASSERT_FALSE(StorePath(dir.Home()).empty());
        EditStoredPlayer(StorePath(dir.Home()), [&](CPlayer &player) { SetBackground(player, type, name); });
        program = Start();
    }
    std::unique_ptr<Program> Start()
    {
        auto started = Launch();
        EXPECT_TRUE(started->WaitForWindow());
        return started;
    }
    static void Quit(Program &p)
    {
        p.Menu("Up Return");
        EXPECT_EQ(p.WaitForExit(10s), std::optional<int>(0));
    }
    // The table shows the gradient `name` from its top to its bottom colour.
    bool TableShows(const std::string &name) { return ShowsGradient(*program, kSmallScreenTableHeight, name); }
    // Options, Background... (after the two options a new player can
    // change): the chooser, focused.
    WindowId OpenChooser()
    {
        program->Menu("Right Right Down Down Down Return");
        return program->AwaitWindow(kBackgroundChooserTitle);
    }
    bool ChooserGone() { return program->WindowGone(kBackgroundChooserTitle); }
    std::pair<int16_t, std::string> QuitAndReadBackground()
    {
        Quit(*program);
        return StoredBackground(ReadStore(StorePath(dir.Home())));
    }

    std::unique_ptr<Program> program;
};

TEST_P(Backgrounds, AStoredGradientIsPaintedFromItsTopToItsBottomColour)
{
    StartWith(kBGGradient, "Ocean");
    EXPECT_TRUE(TableShows("Ocean"));
    const Store store = ReadStore(StorePath(dir.Home()));
    EXPECT_EQ(QuitAndReadBackground(), std::make_pair(kBGGradient, std::string("Ocean")));

    // Every start records the catalogue: whole entries, as many as 'pref' counts.
    const std::vector<uint8_t> *pref = store.First("pref");
    ASSERT_NE(pref, nullptr);
    ASSERT_EQ(pref->size(), 51264u);
    const char *types[] = {"bgPt", "bgPP", "bgGr"};
    for (int i = 0; i < 3; ++i) {
        const int count = static_cast<int16_t>(GetBE16(pref->data() + 51246 + 2 * i));
        EXPECT_GT(count, 0) << types[i];
        ASSERT_NE(store.First(types[i]), nullptr) << types[i];
        EXPECT_EQ(store.First(types[i])->size(), 262u * count) << types[i];
    }
    EXPECT_EQ(GetBE16(pref->data() + 44), 6) << "the six built-in files";
}

TEST_P(Backgrounds, TheChooserOpensOnThePlayersRowAndOkRepaintsAndStores)
{
    StartWith(kBGGradient, "Ocean");
    ASSERT_TRUE(TableShows("Ocean"));
    const WindowId chooser = OpenChooser();
    ASSERT_NE(chooser, 0u);
    // The row after the player's on the gradients tab, then OK by Return.
    program->Xdotool("key --delay 100 Down Return");
    EXPECT_TRUE(ChooserGone());
    EXPECT_TRUE(TableShows("Sunset"));
    EXPECT_EQ(QuitAndReadBackground(), std::make_pair(kBGGradient, std::string("Sunset")));
}

TEST_P(Backgrounds, EscapeAndTheCloseBoxChangeNothing)
{
    StartWith(kBGGradient, "Ocean");
    ASSERT_TRUE(TableShows("Ocean"));
    for (const char *how : {"Escape", "close box"}) {
        const WindowId chooser = OpenChooser();
        ASSERT_NE(chooser, 0u) << how;
        program->Xdotool("key --delay 100 Down");
        if (std::string(how) == "Escape")
            program->Xdotool("key Escape");
        else
            program->PressCloseBox(chooser);
        EXPECT_TRUE(ChooserGone()) << how;
        EXPECT_TRUE(TableShows("Ocean")) << how;
    }
    // The main window takes its menus again: the grab went with the chooser.
    EXPECT_EQ(QuitAndReadBackground(), std::make_pair(kBGGradient, std::string("Ocean")));
}

INSTANTIATE_TEST_SUITE_P(Programs, Backgrounds, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
