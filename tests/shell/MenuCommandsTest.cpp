// The menu bar's states and the commands behind its items, without a display.
#include "ProgramTestSupport.h"

namespace programtest {
namespace {

// Commands are run either by Select, which respects a disabled item, or by DoCmd, which takes the
// command number directly. The tests then compare the check marks and enabled states with the
// globals behind them, such as gGameChoice, gShowPlayableCards and the undo history. MarkTheDeal
// and IsTheMarkedDeal tell whether the deal on the table is still the same one, even when the game
// or the cards are equal. Code that changes a flag directly must call FixOptionsMenu or
// FixGameMenu afterwards to bring the marks into line.
class MenuCommandsTest : public ProgramTest {};

TEST_F(MenuCommandsTest, ItemsStartEnabledAndCheckedAsTheTableSays)
{
    // Check marks follow their flags: playable cards shown, winnable deals off.
    gShowPlayableCards = 1;
    // The flag was set behind the menu's back, so its mark is brought up to date before the table
    // is compared.
    gTAVMenu.FixOptionsMenu();
    struct Case {
        long key;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {0, true, false},   {1, false, false},   {2, true, false},    {3, false, false},   {5, true, false},
        {201, false, false}, {202, false, false}, {203, true, true},   {204, false, false}, {205, false, false},
        {206, false, false}, {207, true, false},  {209, true, false},  {210, false, false}, {400, false, false},
        {401, false, false}, {402, false, false}, {208, true, false},  {501, true, false},  {502, true, false},
        {503, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(gTAVMenu.HasItem(c.key));
        EXPECT_EQ(gTAVMenu.IsEnabled(c.key), c.enabled);
        // Check marks are compared only for the option items 203 to 206; for the other rows the
        // third value is not used.
        if (c.key >= 203 && c.key <= 206) {
            EXPECT_EQ(gTAVMenu.IsChecked(c.key), c.checked);
        }
    }
    for (int i = 0; i < kGameCount; ++i) {
        SCOPED_TRACE(i);
        // An item's key is kFirstGameCommand plus the game's index, and only the two games with
        // rules are enabled.
        EXPECT_EQ(gTAVMenu.IsEnabled(kFirstGameCommand + i), i == kFreeCell || i == kKlondike);
    }
    EXPECT_EQ(gTAVMenu.GetText(kFirstGameCommand + kFreeCell), "FreeCell");
    EXPECT_EQ(gTAVMenu.GetText(kFirstGameCommand + 22), "Yukon");
}

TEST_F(MenuCommandsTest, GameMenuPicksTheGameAndNewDealKeepsIt)
{
    NewDeal(kKlondike);
    gTAVMenu.Select(kFirstGameCommand + kFreeCell);
    EXPECT_EQ(gGameChoice, kFreeCell);
    EXPECT_STREQ(gGame->fName, "FreeCell");
    EXPECT_TRUE(gTAVMenu.IsChecked(kFirstGameCommand + kFreeCell));
    EXPECT_FALSE(gTAVMenu.IsChecked(kFirstGameCommand + kKlondike));

    // New Deal keeps the game, so the name and the choice cannot show that a new deal was made;
    // the mark can.
    MarkTheDeal();
    gTAVMenu.Select(0); // New Deal
    EXPECT_FALSE(IsTheMarkedDeal());
    EXPECT_EQ(gGameChoice, kFreeCell);
    EXPECT_STREQ(gGame->fName, "FreeCell");

    // Picking a game switches random games off.
    gPlayRandomGames = 1;
    gTAVMenu.Select(kFirstGameCommand + kKlondike);
    EXPECT_EQ(gPlayRandomGames, 0);
    EXPECT_EQ(gGameChoice, kKlondike);
    EXPECT_STREQ(gGame->fName, "Klondike");

    // A disabled game cannot be picked.
    gTAVMenu.Select(kFirstGameCommand + 22);
    EXPECT_EQ(gGameChoice, kKlondike);
    EXPECT_TRUE(gTAVMenu.IsChecked(kFirstGameCommand + kKlondike));
}

// Without a display the give-up question is answered no.
TEST_F(MenuCommandsTest, DecliningToGiveUpKeepsTheDealWithThePickedGameShown)
{
    // The choice always stays with Klondike here, but the mark may not: with random games off it
    // remains on the FreeCell item just picked, and with them on it returns to Klondike.
    struct Case {
        const char *what;
        uint8_t randomGames;
        int16_t shown;
    } cases[] = {
        {"random games off", 0, kFreeCell},
        {"random games on", 1, kKlondike}, // put back on the game played before the question
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NewDeal(kKlondike);
        MarkTheDeal();
        gPlayRandomGames = c.randomGames;
        // A card has been moved and asking is on, so picking another game raises the question
        // instead of dealing at once.
        gMovedACard = 1;
        gAskIfTheyWantToGiveUp = 1;
        gTAVMenu.Select(kFirstGameCommand + kFreeCell);
        EXPECT_TRUE(IsTheMarkedDeal());
        EXPECT_EQ(gGameChoice, kKlondike);
        // Random games end up off even though the pick was declined.
        EXPECT_EQ(gPlayRandomGames, 0);
        EXPECT_TRUE(gTAVMenu.IsChecked(kFirstGameCommand + c.shown));
        EXPECT_FALSE(gTAVMenu.IsChecked(kFirstGameCommand + (c.shown == kFreeCell ? kKlondike : kFreeCell)));
        // Cleared so that the next case begins from a deal that counts as untouched.
        gMovedACard = 0;
    }
}

TEST_F(MenuCommandsTest, ReplayDealsTheSameCardsAgain)
{
    NewDeal(kFreeCell);
    const uint32_t seed = gGame->fDealSeed;
    const std::vector<int> dealt = Layout();
    // A replay has the same seed and layout as before, so only the missing mark proves that the
    // cards were dealt again.
    MarkTheDeal();
    gTAVMenu.Select(2);
    EXPECT_FALSE(IsTheMarkedDeal());
    EXPECT_EQ(gGame->fDealSeed, seed);
    EXPECT_EQ(Layout(), dealt);
}

TEST_F(MenuCommandsTest, EditItemsFollowTheUndoHistory)
{
    NewDeal(kKlondike);
    EXPECT_FALSE(gTAVMenu.IsEnabled(100));
    EXPECT_FALSE(gTAVMenu.IsEnabled(101));
    const std::vector<int> dealt = Layout();

    TryFlipDeck(); // a deal from the stock is a move
    EXPECT_TRUE(gTAVMenu.IsEnabled(100));
    EXPECT_NE(Layout(), dealt);

    // Item 100 undoes and 101 redoes. With a single move in the history exactly one of them is
    // enabled at a time: undo after the move, redo once it is taken back.
    gTAVMenu.Select(100);
    EXPECT_EQ(Layout(), dealt);
    EXPECT_FALSE(gTAVMenu.IsEnabled(100));
    EXPECT_TRUE(gTAVMenu.IsEnabled(101));

    gTAVMenu.Select(101);
    EXPECT_NE(Layout(), dealt);
    EXPECT_TRUE(gTAVMenu.IsEnabled(100));
    EXPECT_FALSE(gTAVMenu.IsEnabled(101));
}

TEST_F(MenuCommandsTest, OptionsToggleTheirFlagsAndCheckMarks)
{
    struct Case {
        long key;
        // Points at the global itself, so the loop reads the live value after each command.
        uint8_t *flag;
        bool toggles;
    };
    const Case cases[] = {
        {203, &gShowPlayableCards, true},
        {204, &gSoundOn, false}, // no audio mixer: the item is disabled and does nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const uint8_t before = *c.flag;
        gTAVMenu.Select(c.key);
        EXPECT_EQ(*c.flag, c.toggles ? !before : before);
        EXPECT_EQ(gTAVMenu.IsChecked(c.key), c.toggles && *c.flag != 0);
        // A second toggle brings a working option back to where it began. For the sound item the
        // direct call changes nothing either, so the flag holds even when the disabled state is
        // passed by.
        gTAVMenu.DoCmd(c.key); // as the toolkit's callback would
        EXPECT_EQ(*c.flag, before);
        EXPECT_EQ(gTAVMenu.IsChecked(c.key), c.toggles && before != 0);
    }
}

TEST_F(MenuCommandsTest, QuitAndCommandsWithoutEffect)
{
    NewDeal(kKlondike);
    MarkTheDeal();
    const std::vector<int> dealt = Layout();
    // The L suffixes make the list's element type long, as DoCmd's command variable here is. DoCmd
    // is used so that disabled items such as 1 and 201 are reached as well.
    for (long command : {1L, 3L, 103L, 106L, 200L, 201L, 400L, 999L}) {
        SCOPED_TRACE(command);
        gTAVMenu.DoCmd(command);
        EXPECT_TRUE(IsTheMarkedDeal());
        EXPECT_EQ(Layout(), dealt);
        EXPECT_EQ(gDoneFlag, 0);
    }
    gTAVMenu.DoCmd(5);
    // Quit only raises the flag; the deal stays in gGame.
    EXPECT_EQ(gDoneFlag, 1);
    EXPECT_TRUE(IsTheMarkedDeal()) << "quitting leaves the deal to be saved";
}

TEST_F(MenuCommandsTest, ProgramChangesOfTheItemsStartNothing)
{
    NewDeal(kKlondike);
    MarkTheDeal();
    const uint8_t shown = gShowPlayableCards;
    // The choice is changed without a command, so moving the mark must not deal FreeCell.
    gGameChoice = kFreeCell;
    FixGameMenu();
    EXPECT_TRUE(gTAVMenu.IsChecked(kFirstGameCommand + kFreeCell));
    gShowPlayableCards = !shown;
    gTAVMenu.FixOptionsMenu();
    EXPECT_EQ(gTAVMenu.IsChecked(203), gShowPlayableCards != 0);
    EXPECT_TRUE(IsTheMarkedDeal());
    EXPECT_EQ(gShowPlayableCards, !shown);
    // Back at 0, so callbacks work again for the player's own clicks once the program's changes
    // are done.
    EXPECT_EQ(gMenuCallbacksBlocked, 0);
}

TEST_F(MenuCommandsTest, FindMenuItemGivesTheOffsetOfTheFirstMatch)
{
    struct Case {
        const char *text;
        int16_t first;
        int16_t last;
        int16_t offset;
    };
    // The offset counts from `first`: FreeCell has key 313, so a search from 303 gives 10 and one
    // from 314 misses it. Letter case matters, and a range whose end lies before its start finds
    // nothing.
    const Case cases[] = {
        {"FreeCell", 303, 325, 10}, {"Klondike", 303, 325, 12}, {"Accordion", 303, 325, 0},
        {"Yukon", 303, 325, 22},    {"freecell", 303, 325, -1}, {"FreeCell", 314, 325, -1},
        {"FreeCell", 325, 303, -1}, {"New Deal", 0, 5, 0},      {"Nothing", 0, 600, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gTAVMenu.FindMenuItem(c.text, c.first, c.last), c.offset);
    }
}

} // namespace
} // namespace programtest
