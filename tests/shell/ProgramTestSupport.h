#pragma once
// The program's flow without a display: the resource text of the fixture, a
// new preferences store in a temporary home, the menu table built once, a
// new player for every test, and every deal made by the program's own
// StartAGame. Nothing here opens a dialog: statistics are not shown after a
// game, and no test starts a new deal after moving a card.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCardList.h"
#include "CGame.h"
#include "CPile.h"
#include "CPlayer.h"
#include "CSavedGame.h"
#include "CTimer.h"
#include "CUndoManager.h"
#include "CWinnableGames.h"
#include "GameIndexes.h"
#include "KPLResourceDB.h"
#include "KPLSound.h"
#include "KPLUtilities.h"
#include "TAVApp.h"
#include "TAVGameFlow.h"
#include "TAVGlobals.h"
#include "TAVMenu.h"
#include "TAVPlayers.h"
#include "TAVPreferences.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"
#include "ResetWorld.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace programtest {

inline constexpr int16_t kUnlabelledGame = 15;

class ProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        char home[] = "/tmp/tav-program-XXXXXX";
        ASSERT_NE(mkdtemp(home), nullptr);
        setenv("HOME", home, 1);
        vexa_setgamename("TAV");
        vexa_initpaths("tav");
        ASSERT_TRUE(InitializeDB(TAV_FIXTURE_DIR "/shell/TAV.txt"));
        InstallShellHooks();
        GetPreferences();
        ASSERT_TRUE(gDatabaseFile.IsOpen());
        gGameChoice = kKlondike;
        gShowPlayableCards = 1;
        ASSERT_EQ(gSDLMixerEnabled, 0);
        gTAVMenu.Init(666);
    }
};

// Where each card of the current deal lies: (pile, value, suit, face) in pile order.
inline std::vector<int> Layout(const CGame *game = gGame)
{
    std::vector<int> cards;
    if (!game)
        return cards;
    for (int16_t p = 1; p <= game->GetNumberOfPiles(); ++p) {
        CPile *pile = game->GetPile(p);
        for (int16_t c = 1; c <= pile->GetNumberOfCards(); ++c) {
            int16_t value = 0, suit = 0;
            pile->GetCardInfo(c, &value, &suit);
            cards.push_back(p * 10000 + value * 100 + suit * 10 + (pile->IsFaceUp(c) ? 1 : 0));
        }
    }
    return cards;
}

inline int CardCount()
{
    int n = 0;
    if (gGame)
        for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p)
            n += gGame->GetPile(p)->GetNumberOfCards();
    return n;
}

// A mark on the deal on the table that no new deal carries (every game starts
// needing 52 cards home). A new game may well be built at the old one's
// address, so only such a mark tells the two apart.
inline constexpr int16_t kDealMark = -7;
inline void MarkTheDeal() { gGame->fWinScore = kDealMark; }
inline bool IsTheMarkedDeal() { return gGame && gGame->fWinScore == kDealMark; }

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Other tests of this program load resource texts of their own.
        ASSERT_TRUE(InitializeDB(TAV_FIXTURE_DIR "/shell/TAV.txt"));
        ResetWorld();
        InstallShellHooks();
        // The preferences' tests leave the engine's records unconnected.
        ConnectEngineRecords();
        gTheWindow = nullptr;
        gWindowSize = 4;
        SetWindowSizeGlobals();
        gDoneFlag = 0;
        gSaveHiliteNumber = 0;
        gIsShiftPressed = gIsControlPressed = gIsMenuPressed = 0;
        gCurrentKeyPressed = ' ';
        gScoreRect = {};
        gGameChoice = kKlondike;
        for (auto &list : gWinnableGames)
            list.Clear();
        gNumPlayers = 0;
        AddOnePlayer("", 0);
        gSavedGame.ISavedGame();
        gTimer.fTimerOn = 0;
        gAutoPlayUpOn = 0; // deals stay as dealt, so layouts can be compared
        gShowPlayableCards = 0;
        gShowStatsAfterGame = 0;
        gTheCardList.fKey = ' ';
        FixGameMenu();
        // A disabled item keeps its mark: the sound item, marked while the
        // sound tests had a mixer, starts unmarked as it does without one.
        gTAVMenu.SetChecked(204, false);
        gTAVMenu.FixOptionsMenu();
    }

    void TearDown() override
    {
        ResetWorld();
        gTheWindow = nullptr;
    }

    // A deal of `game` as the File and Game menus make it.
    void NewDeal(int16_t game)
    {
        gGameChoice = game;
        FixGameMenu();
        StartAGame(0, 0);
        ASSERT_NE(gGame, nullptr);
    }

    KPLTestClock clock{1000, 1};
};

} // namespace programtest
