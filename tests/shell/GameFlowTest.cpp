// Setting deals up, the win check and the window title, without a display.
#include <ctime>
#include <cstring>
#include <typeinfo>

#include "CChallengeGame.h"
#include "CFreeCell.h"
#include "CKlondike.h"
#include "CaptureLog.h"
#include "ProgramTestSupport.h"
#include "TAVGameFactory.h"
#include "TAVStatistics.h"
#include "TAVStatsWindow.h"

namespace programtest {
namespace {

// Deals are started through NewDeal, StartAGame or FinishInit, and the tests then compare gGame,
// the menu, the player's record and the winnable lists with what the chosen mode should give.
// StartAGame's first argument asks for the deal in gSavedGame and its second for a replay of the
// present one; with neither, the seed comes from the challenge, the winnable list or the clock.
// These choices travel through globals, so a test sets them just before the call that reads them
// and puts mode flags such as gPlayingChallengeGame back afterwards. GoogleTest owns the
// environment registered here and deletes it.
const auto *sEnvironment = ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

// The layout the rules deal from `seed`, made apart from the program's flow.
template <class Rules>
std::vector<int> LayoutFromSeed(uint32_t seed)
{
    Rules rules;
    // Seeding comes before both set-up calls, so that any random number they draw follows from
    // `seed`.
    SetRandSeed(seed);
    // Raised only around the two set-up calls and then put to 0 rather than to its former value,
    // so this helper must not be called while an undo is under way.
    gDoingUndo = 1;
    rules.ITheGame(0);
    rules.IGame(0);
    gDoingUndo = 0;
    // The cards are read out while `rules` still exists; the returned numbers do not depend on it.
    return Layout(&rules);
}

class StartAGameTest : public ProgramTest {};

// The first deal is not left plain until the next tick: its playable cards
// are lit when the start-up's last step returns.
TEST_F(StartAGameTest, TheFirstDealShowsItsPlayableCardsAtOnce)
{
    gShowPlayableCards = 1;
    // FinishInit makes the first deal itself, which is why no NewDeal comes before it and the flag
    // above has to be set already.
    FinishInit(nullptr);
    ASSERT_NE(gGame, nullptr);
    EXPECT_EQ(gGameChoice, kKlondike) << "a new player's first deal";
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), CCardList::kAllMoves);
}

TEST_F(StartAGameTest, GameChoiceSelectsTheRuleClassAndUnknownGamesPlayKlondike)
{
    struct Case {
        int16_t choice;
        const std::type_info *rules;
        const char *name;
        // A fallback rewrites the player's choice as well: asking for 22 leaves gGameChoice at
        // kKlondike, so the check mark is looked for on the Klondike item and not on the one asked
        // for.
        int16_t choiceAfter;
    };
    const Case cases[] = {
        {kFreeCell, &typeid(CFreeCell), "FreeCell", kFreeCell},
        {kKlondike, &typeid(CKlondike), "Klondike", kKlondike},
        {0, &typeid(CKlondike), "Klondike", kKlondike},               // Accordion has no rule class
        {22, &typeid(CKlondike), "Klondike", kKlondike},              // nor has Yukon
        {kUnlabelledGame, &typeid(CKlondike), "Klondike", kKlondike}, // no name: Baker's Dozen, then Klondike
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        NewDeal(c.choice);
        // typeid gives the class of the object only for a dereferenced polymorphic object; applied
        // to the pointer it would be CGame* for each case.
        const CGame &game = *gGame;
        EXPECT_EQ(typeid(game), *c.rules);
        EXPECT_STREQ(gGame->fName, c.name);
        EXPECT_EQ(gGameChoice, c.choiceAfter);
        EXPECT_TRUE(gTAVMenu.IsChecked(kFirstGameCommand + c.choiceAfter));
        EXPECT_EQ(CardCount(), 52);
        EXPECT_EQ(gGameStarted, 1);
    }
}

TEST_F(StartAGameTest, EachGameTableRowIsItsLabelItsMenuItemAndItsRules)
{
    // The text database is loaded before the table is walked, and a failed load ends the test here
    // instead of failing once per row.
    ASSERT_TRUE(InitializeDB(TAV_SOURCE_DIR "/data/TAV.txt"));
    for (const TAVGameEntry &g : kGameTable) {
        SCOPED_TRACE(g.index);
        EXPECT_EQ(GameLabel(g.index), g.name);
        // The row's own menuLabel is used as the item's key, so a row pointing at another game's
        // item shows up when the two differ in being playable.
        EXPECT_EQ(gTAVMenu.IsEnabled(g.menuLabel), g.Playable());
        EXPECT_EQ(MakeGame(g) != nullptr, g.Playable());
        NewDeal(g.index);
        // Rows without rules are dealt too, and must come out as Klondike. The string_view makes
        // this a comparison of characters, not of addresses.
        EXPECT_EQ(gGame->fName, g.Playable() ? g.name : std::string_view("Klondike"));
    }
    // Valid indexes run from 0 to kNumGames - 1; one step outside at either end gives an empty
    // label.
    EXPECT_EQ(GameLabel(-1), "");
    EXPECT_EQ(GameLabel(kNumGames), "");
}

TEST_F(StartAGameTest, TheRecordedSeedRedealsTheSameCards)
{
    NewDeal(kFreeCell);
    // NewDeal picks the seed, so the test knows it only from fDealSeed. That one number has to be
    // enough for a separate rules object to reach the same layout.
    EXPECT_EQ(Layout(), LayoutFromSeed<CFreeCell>(gGame->fDealSeed));
    NewDeal(kKlondike);
    EXPECT_EQ(Layout(), LayoutFromSeed<CKlondike>(gGame->fDealSeed));
}

TEST_F(StartAGameTest, SeedComesFromReplayRestoreOrWinnableList)
{
    // Two distinct values, so that the seed found in a deal tells which source it came from.
    constexpr uint32_t kListed = 0x1234567;
    constexpr uint32_t kSaved = 0xBADC0DE;

    // Winnable mode deals from the game's list and marks the deal.
    gWinnableGamesOn = 1;
    // With a single seed in the list the outcome is fixed, however an entry is picked.
    gWinnableGames[kFreeCell].Append(kListed);
    NewDeal(kFreeCell);
    EXPECT_EQ(gGame->fDealSeed, kListed);
    EXPECT_EQ(gGame->fFromWinnableList, 1);
    const std::vector<int> listed = Layout();

    // A replay keeps the seed and the cards.
    StartAGame(0, 1);
    EXPECT_EQ(gGame->fDealSeed, kListed);
    EXPECT_EQ(Layout(), listed);

    // Winnable mode with an empty list falls back to the time.
    gWinnableGames[kFreeCell].Clear();
    // The clock may tick during the deal, so the seed is only required to lie between the readings
    // taken before and after it.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    NewDeal(kFreeCell);
    const auto after = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_GE(gGame->fDealSeed, before);
    EXPECT_LE(gGame->fDealSeed, after);
    // Switched off before the restore, so that the winnable mark expected on the restored deal has
    // to come from gSavedGame and not from the mode.
    gWinnableGamesOn = 0;

    // A restored deal takes the saved name, index and seed.
    SetText(gSavedGame.fName, "FreeCell");
    gSavedGame.fGameIndex = kFreeCell;
    gSavedGame.fSeed = kSaved;
    gSavedGame.fFromWinnableList = 1;
    gGameChoice = kFreeCell;
    StartAGame(1, 0);
    EXPECT_EQ(typeid(*gGame), typeid(CFreeCell));
    EXPECT_EQ(gGame->fDealSeed, kSaved);
    EXPECT_EQ(gGame->fFromWinnableList, 1);

    // A saved deal that was already won is replaced by a new deal.
    gSavedGame.fWon = 1;
    // The same restore is asked for again, but fWon turns it into an ordinary deal: another seed,
    // no winnable mark and a full pack.
    StartAGame(1, 0);
    EXPECT_NE(gGame->fDealSeed, kSaved);
    EXPECT_EQ(gGame->fFromWinnableList, 0);
    EXPECT_EQ(CardCount(), 52);
}

TEST_F(StartAGameTest, BankedSecondsCarryOverOnlyWhenNoCardWasMoved)
{
    // The first deal of a run has nothing to carry over, whatever the record held.
    gPlayer->fBankedSeconds = 4321;
    StartAGame(0, 0);
    EXPECT_EQ(gPlayer->fBankedSeconds, 0u);

    struct Case {
        uint8_t moved;
        uint8_t replay;
        bool carried;
    };
    // All four combinations: the seconds are lost only for a moved card without a replay.
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}, Case{0, 1, true}}) {
        // Without the casts the uint8_t values would be printed as characters.
        SCOPED_TRACE(testing::Message() << "moved " << int(c.moved) << " replay " << int(c.replay));
        NewDeal(kKlondike);
        // Thirty seconds on the clock and 5 in the bank make 35; the upper bound of 37 leaves room
        // for a second or two passing during the calls. The values are set after NewDeal so that
        // they describe the deal StartAGame is about to leave.
        gGame->fStartTime = static_cast<uint32_t>(std::time(nullptr)) - 30;
        gPlayer->fBankedSeconds = 5;
        gMovedACard = c.moved;
        StartAGame(0, c.replay);
        if (c.carried) {
            EXPECT_GE(gPlayer->fBankedSeconds, 35u);
            EXPECT_LE(gPlayer->fBankedSeconds, 37u);
        } else {
            EXPECT_EQ(gPlayer->fBankedSeconds, 0u);
        }
        // Cleared so that the next case's NewDeal leaves an untouched deal behind.
        gMovedACard = 0;
    }
}

TEST_F(StartAGameTest, ReplayOfACheatedDealStaysCheatedWithAnEmptyHistory)
{
    NewDeal(kKlondike);
    TryFlipDeck();
    // Without a move in the history, finding it empty after the replay would prove nothing.
    ASSERT_EQ(gCanDoUndo, 1);
    gGame->fCheated = 1;
    gGame->fCheatCount = 2;
    StartAGame(0, 1);
    // The cheat mark and its count outlive the replay, while both directions of the history are
    // dropped.
    EXPECT_EQ(gGame->fCheated, 1);
    EXPECT_EQ(gGame->fCheatCount, 2);
    EXPECT_EQ(gCanDoUndo, 0);
    EXPECT_EQ(gCanDoRedo, 0);

    // A clean deal replayed keeps its moves to redo.
    NewDeal(kKlondike);
    TryFlipDeck();
    StartAGame(0, 1);
    EXPECT_EQ(gGame->fCheated, 0);
    // The move made before the replay has changed sides: it can no longer be undone, but it can be
    // redone, and item 101 is enabled to match.
    EXPECT_EQ(gCanDoUndo, 0);
    EXPECT_EQ(gCanDoRedo, 1);
    EXPECT_TRUE(gTAVMenu.IsEnabled(101));
}

class WinCheckTest : public ProgramTest {};

TEST_F(WinCheckTest, OnlyACleanWinOutsideWinnableModeAddsItsSeed)
{
    struct Case {
        const char *what;
        uint8_t cheated;
        uint8_t winnableMode;
        bool listedBefore;
        // The size of the list after the win. For a seed already listed it stays at 1, as the same
        // seed is not added twice.
        std::size_t countAfter;
    };
    const Case cases[] = {
        {"clean win", 0, 0, false, 1},
        {"cheated win", 1, 0, false, 0},
        {"win in winnable mode", 0, 1, false, 0},
        {"seed already listed", 0, 0, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The list outlives a deal, so each case has to start from an empty one for its count to
        // mean anything.
        gWinnableGames[kKlondike].Clear();
        NewDeal(kKlondike);
        // Kept now because the win check replaces gGame with the next deal, whose seed is a
        // different matter.
        const uint32_t seed = gGame->fDealSeed;
        if (c.listedBefore)
            gWinnableGames[kKlondike].Append(seed);
        gGame->fCheated = c.cheated;
        gGame->fWinScore = gGame->Score(); // the deal counts as won
        // Turned on only after the deal was made, so the mode affects the win check and not the
        // choice of the seed.
        gWinnableGamesOn = c.winnableMode;
        CheckIfScoreChanged();
        gWinnableGamesOn = 0;
        const auto &seeds = gWinnableGames[kKlondike].Seeds();
        EXPECT_EQ(seeds.size(), c.countAfter);
        // An empty list has no last element; calling back() on it would be undefined.
        if (c.countAfter > 0) {
            EXPECT_EQ(seeds.back(), seed);
        }
        EXPECT_NE(gGame->Score(), gGame->fWinScore) << "a won deal is followed by the next";
        EXPECT_EQ(gGameWon, 0);
    }
}

TEST_F(WinCheckTest, ShownScoreIsFrozenWhileTheDealIsCheated)
{
    NewDeal(kKlondike);
    gPlayer->fFrozenScore = 7;
    // A start value unlike the frozen score, so the 7 expected below must have been written by the
    // check.
    gGame->fShownScore = -1;
    gGame->fCheated = 1;
    CheckIfScoreChanged();
    EXPECT_EQ(gGame->fShownScore, 7);
    EXPECT_EQ(gPlayer->fFrozenScore, 7);

    // Once the deal counts as clean, the same check brings both the shown and the frozen score up
    // to the current one.
    gGame->fCheated = 0;
    CheckIfScoreChanged();
    EXPECT_EQ(gGame->fShownScore, gGame->Score());
    EXPECT_EQ(gPlayer->fFrozenScore, gGame->Score());
}

class WindowTitleTest : public ProgramTest {};

TEST_F(WindowTitleTest, OrdinalOfTheDealFollowsEnglishRules)
{
    struct Case {
        uint32_t deal;
        const char *suffix;
    };
    // The numbers 11, 12, 13 and 111 take "th" in spite of their last digit, while 21 and 102 go
    // by it again.
    const Case cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"},
                          {12, "th"}, {13, "th"}, {21, "st"}, {111, "th"}, {102, "nd"}};
    NewDeal(kKlondike);
    for (const Case &c : cases) {
        // With 0 as second argument the title adds one to the games played, with 1 it takes the
        // count as it is. For deal 21 that means a stored 20 and then a stored 21, both giving
        // "21st".
        gPlayer->fGamesPlayed[kKlondike] = c.deal - 1; // the deal being played is counted in
        char title[256];
        MakeWindowTitle(title, 0);
        const std::string expected = "Cardovia CD Sample - " + std::to_string(c.deal) + c.suffix + " deal of Klondike";
        EXPECT_EQ(title, expected);
        gPlayer->fGamesPlayed[kKlondike] = c.deal;
        MakeWindowTitle(title, 1);
        EXPECT_EQ(title, expected);
    }
}

TEST_F(WindowTitleTest, WinnableModeAndChallengeTitles)
{
    NewDeal(kFreeCell);
    gWinnableGamesOn = 1;
    // Winnable deals have their own counter: 41 played makes this the 42nd, whatever fGamesPlayed
    // holds.
    gPlayer->fWinnablePlayed[kFreeCell] = 41;
    char title[256];
    MakeWindowTitle(title, 0);
    EXPECT_STREQ(title, "Cardovia CD Sample - 42nd winnable deal of FreeCell");
    gWinnableGamesOn = 0;

    gPlayingChallengeGame = 1;
    // Only the part after the last slash is shown; a name without a slash, as below, is shown
    // whole.
    gChallengeFileSpec.SetFileName("/home/player/challenges/tuesday.chal");
    MakeWindowTitle(title, 0);
    EXPECT_STREQ(title, "Challenge: tuesday.chal");
    gChallengeFileSpec.SetFileName("bare-name");
    MakeWindowTitle(title, 0);
    EXPECT_STREQ(title, "Challenge: bare-name");
    gPlayingChallengeGame = 0;
}

TEST_F(WindowTitleTest, TitleIsCutToItsBufferAndAlwaysTerminated)
{
    NewDeal(kKlondike);
    // With no terminator in the field, reading the name has to stop at the size of fName.
    std::memset(gGame->fName, 'x', sizeof gGame->fName); // a name that fills its field, unterminated
    gPlayingChallengeGame = 0;
    // Size 1 leaves room for the terminator alone, 12 and 40 cut the text, and 256 holds it in
    // full.
    for (std::size_t size : {std::size_t{1}, std::size_t{12}, std::size_t{40}, std::size_t{256}}) {
        // The eight extra bytes keep their '#' unless something is written beyond the span; the
        // first of them is checked below.
        std::vector<char> buffer(size + 8, '#');
        MakeWindowTitle(std::span<char>(buffer.data(), size), 0);
        const std::size_t length = std::strlen(buffer.data());
        EXPECT_LT(length, size);
        EXPECT_EQ(buffer[size], '#') << "nothing written past the buffer";
        if (size == 256) {
            // The name is the last part of the title, so counting back by the field's size finds
            // it complete.
            EXPECT_EQ(std::string(buffer.data()).substr(length - sizeof gGame->fName),
                      std::string(sizeof gGame->fName, 'x'));
        }
    }
    // A long challenge file name is cut the same way.
    gPlayingChallengeGame = 1;
    gChallengeFileSpec.SetFileName(std::string(250, 'c'));
    // Sixteen bytes hold 15 characters and the terminator: the 11 of "Challenge: " and four of the
    // 250 letters.
    char small[16];
    MakeWindowTitle(small, 0);
    EXPECT_STREQ(small, "Challenge: cccc");
    gPlayingChallengeGame = 0;
}

class ChallengeFlowTest : public ProgramTest {};

// A challenge file loaded, its deal played from the challenge's seed, and the
// ended game entered into its table instead of the player's statistics.
TEST_F(ChallengeFlowTest, AnEndedChallengeGameGoesIntoItsFile)
{
    // The file choice is a global, copied here and put back on the last line of the test.
    const KPLFileSpec before = gChallengeFileSpec;
    const std::string path = std::string(getenv("HOME")) + "/flow.chal";
    gChallengeFileSpec.SetFileName(path);
    // The record is reset before its name and seed are filled in, then written and read back. Load
    // also sets gGameChoice from the stored game name.
    gChallengeGame.IChallengeGame();
    std::strcpy(gChallengeGame.fGameName.data(), "FreeCell");
    gChallengeGame.fSeed = 12345;
    ASSERT_EQ(gChallengeGame.WriteFile(&gChallengeFileSpec, 1), 0);
    ASSERT_EQ(gChallengeGame.Load(0), 0);
    EXPECT_EQ(gGameChoice, kFreeCell);

    gPlayingChallengeGame = 1;
    StartAGame(0, 0);
    ASSERT_NE(gGame, nullptr);
    EXPECT_EQ(gGame->fDealSeed, 12345u);
    // Set by hand so that the deal counts as started and played when UpdateStats(1) ends it.
    gGameStarted = gMovedACard = 1;
    const uint32_t ended = gPlayer->fGamesEnded[kFreeCell];
    UpdateStats(1);
    EXPECT_EQ(gPlayer->fGamesEnded[kFreeCell], ended);
    ASSERT_EQ(gChallengeGame.fNumEntries, 1);
    EXPECT_STREQ(gChallengeGame.fEntries[0].name.data(), gPlayer->fPlayerName.data());
    EXPECT_EQ(gCurrentChalPlayerIndex, 0);

    // The window's table is built from the same record, so its single row and its current row must
    // agree with the entry just added.
    const TAVChallengeTable table = ChallengeTableOfTheChallengeGame();
    ASSERT_EQ(table.entries.size(), 1u);
    EXPECT_EQ(table.entries[0].name, gPlayer->fPlayerName.data());
    EXPECT_EQ(table.currentRow, 0);

    // Wiping the record in memory first means that the entry counted below can only have come from
    // the file.
    gChallengeGame.IChallengeGame();
    ASSERT_EQ(gChallengeGame.Load(0), 0);
    EXPECT_EQ(gChallengeGame.fNumEntries, 1) << "the result was written to the file";
    gPlayingChallengeGame = 0;
    gMovedACard = 0;
    gChallengeFileSpec = before;
}

// Clearing the statistics asks its own question, about the current player.
TEST_F(ChallengeFlowTest, ClearingStatisticsAsksAboutThePlayer)
{
    // Made before the call, as it has to be listening when the question is put in the log.
    CaptureLog log;
    gPlayer->fWins[kKlondike] = 4;
    EXPECT_EQ(ClearCurrentPlayersStatistics(), 0) << "no display: no";
    EXPECT_TRUE(log.Has(gPlayer->fPlayerName.data())) << testing::PrintToString(log.Lines());
    EXPECT_EQ(gPlayer->fWins[kKlondike], 4u);
}

} // namespace
} // namespace programtest
