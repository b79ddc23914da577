/*
 * Takes a deal from set-up to its end, with the state held in globals such as gGame, gGameChoice
 * and gGameWon. DoNewGameStuff settles the deal being left and calls StartAGame, which deletes the
 * old game object, picks a seed, builds the new object and lays it out. CheckIfScoreChanged
 * notices a win, records it and starts the next deal the same way. StartAGame calls itself with
 * (0, 0) when the deal it was to set up is already won. Whatever is wanted from the old game must
 * be read before ReplaceGame.
 */
#include "TAVGameFlow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "CCardList.h"
#include "CChallengeGame.h"
#include "TAVBackground.h"
#include "TAVCardImages.h"
#include "TAVCounters.h"
#include "CGame.h"
#include "CPlayer.h"
#include "CSavedGame.h"
#include "CTimer.h"
#include "CUndoManager.h"
#include "CWinnableGames.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "TAVCursors.h"
#include "TAVDrawing.h"
#include "TAVGameFactory.h"
#include "TAVGlobals.h"
#include "TAVMenu.h"
#include "TAVBackgrounds.h"
#include "TAVDialogs.h"
#include "TAVPlayers.h"
#include "TAVSecondsClock.h"
#include "TAVShellHooks.h"
#include "TAVStatistics.h"
#include "TAVStrings.h"
#include "TAVWindow.h"

// StartAGame puts this back to 0. While it is 1, DoNewGameStuff leaves out the question about
// giving up and, for Poker Square, shows the statistics as after a win.
uint8_t gWonPokerSquare = 0;

namespace {

uint32_t NowInSeconds()
{
    return TAVNowSeconds();
}

KPLRect WindowBounds()
{
    // Without a window the bounds come from the configured size, with the height as bottom and the
    // width as right.
    return gTheWindow ? gTheWindow->bounds : KPLRect{0, 0, gWindowHeight, gWindowWidth};
}

// gGame owns the current game: whoever replaces it deletes the one before.
void ReplaceGame(std::unique_ptr<CGame> game)
{
    // gGame is null before the destructor runs, so code reached from there does not find a
    // half-destroyed game in it.
    delete std::exchange(gGame, nullptr);
    gGame = game.release();
}

} // namespace

int16_t DoNewGameStuff(int32_t index, int16_t dialog, uint8_t, uint8_t)
{
    // The question is put only when there is something to lose: a card was moved, nothing is won
    // yet and the player wants to be asked. A no leaves before anything has changed.
    if (gMovedACard == 1 && gGameWon != 1 && gWonPokerSquare != 1 && gAskIfTheyWantToGiveUp == 1) {
        if (AreYouSure(dialog, 1) != 1)
            return 0;
    }
    // The statistics come first because the lines below overwrite gGameChoice and StartAGame
    // deletes the game. A won game is left out, as CheckIfScoreChanged has already recorded it.
    if (gGameWon != 1) {
        UpdateStats(1);
        if (gGameChoice == gPokerSquareIndex && gWonPokerSquare == 1)
            ViewStatisticsAfterWin();
        else if (gMovedACard == 1)
            ViewStatisticsAfterGivingUp();
    }
    gGameStarted = 0;
    // Must be 0 before StartAGame, or ChooseSeed would deal the challenge's seed again.
    gPlayingChallengeGame = 0;
    gGameChoice = static_cast<int16_t>(index);
    FixGameMenu();
    // Makes StartAGame draw a new background when the player has background type 4.
    gRandomBGIsValid = 0;
    StartAGame(0, 0);
    return 1;
}

namespace {

// What the next deal takes over from the one it replaces. The first deal of
// a run has none: its time starts at 0.
struct CarriedOver {
    uint32_t seed = 0;
    uint32_t elapsed = 0;
    uint8_t cheated = 0;
    int16_t cheatCount = 0;
    // True for a replay or when no card was moved: the seconds so far then count on in the next
    // deal. Otherwise elapsed stays 0.
    bool time = false;
};

// Reads the old game, so it has to run while gGame still exists. With 40 banked seconds, a start
// time of 1000 and a clock at 1025, elapsed is 65. The cheat fields are filled only along with the
// time, which is enough because StartAGame uses them only for a replay, where time is true.
CarriedOver CarryOver(bool replay)
{
    CarriedOver old;
    old.time = replay || gMovedACard != 1;
    if (gGame) {
        old.seed = gGame->fDealSeed;
        if (old.time) {
            old.elapsed = gPlayer ? gPlayer->fBankedSeconds : 0;
            AddSaturating(old.elapsed, static_cast<int64_t>(NowInSeconds()) - gGame->fStartTime);
            old.cheated = gGame->fCheated;
            old.cheatCount = gGame->fCheatCount;
        }
    }
    return old;
}

// The seed of the deal; sets `winnable` when it comes from the winnable list.
// A restored deal keeps the seed it was saved with, in winnable mode too:
// its cards come from the saved game.
uint32_t ChooseSeed(bool replay, bool newDeal, uint32_t oldSeed, uint32_t restoredSeed, uint8_t &winnable)
{
    // The order of the tests decides: a replay keeps its seed even in a challenge, and a challenge
    // goes before the winnable list.
    if (replay)
        return oldSeed;
    if (gPlayingChallengeGame == 1)
        return gChallengeGame.fSeed;
    if (newDeal && gWinnableGamesOn == 1) {
        winnable = 1;
        return GetGoodRandSeed();
    }
    if (newDeal)
        return NowInSeconds() + GetRandSeed() + GetFrameCounter() + GetRandom(0xFFFF);
    return restoredSeed;
}

// The rule object for the game called `name`; a game without rules plays
// Klondike, and `name` and the menu follow.
std::unique_ptr<CGame> MakeTheGame(std::span<char, sizeof(CGame::fName)> name)
{
    const TAVGameEntry *entry = PlayableGameNamed(name.data());
    if (!entry) {
        entry = &kGameTable[kKlondikeIndex];
        // The precision bounds the copy by the table name's own length, so that name needs no
        // terminator. The write goes into the caller's buffer, which is how the caller's name
        // follows.
        std::snprintf(name.data(), name.size(), "%.*s", static_cast<int>(entry->name.size()), entry->name.data());
        gGameChoice = kKlondikeIndex;
        FixGameMenu();
    }
    std::unique_ptr<CGame> game = MakeGame(*entry);
    std::memcpy(game->fName, name.data(), name.size());
    return game;
}

} // namespace

void StartAGame(uint8_t restore, uint8_t replay)
{
    const bool newDeal = !restore && !replay;
    // A challenge, a replay and a restored deal keep their game; only an ordinary new deal may be
    // swapped for a random one.
    if (gPlayRandomGames == 1 && newDeal && gPlayingChallengeGame != 1) {
        const auto pick = static_cast<int16_t>(GetRandom(kNumGames));
        if (pick != gGameChoice) {
            gGameChoice = pick;
            FixGameMenu();
        }
    }
    if (newDeal && gPlayer)
        gPlayer->fUndosThisGame = 0;

    gCountCheat = 1;
    gWonPokerSquare = 0;
    gCheatMode = 0;
    if (gTheWindow)
        gTheWindow->HideButtons();
    gQuickHelpHackOn = 0;
    gThrowsAllowed = 1;
    gTheCardList.ICardList();

    // CarryOver has to come before the deletion. From there until MakeTheGame gGame is null, so
    // nothing in between may use it.
    const CarriedOver old = CarryOver(replay);
    ReplaceGame(nullptr);

    // A new deal starts unmarked and ChooseSeed may set the mark; a replay takes it from
    // gSavedGame, as a restore does below.
    uint8_t winnable = replay ? gSavedGame.fFromWinnableList : 0;
    char name[sizeof(CGame::fName)] = {};
    uint32_t restoredSeed = 0;
    if (restore) {
        // The precision keeps the read inside fName even if the saved name fills it without a
        // terminator.
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(gSavedGame.fName.size()), gSavedGame.fName.data());
        restoredSeed = gSavedGame.fSeed;
        winnable = gSavedGame.fFromWinnableList;
        gGameWon = gSavedGame.fWon;
        // A saved game that was already won is not laid out again. The new deal started instead
        // works out gGameWon for itself.
        if (gGameWon == 1) {
            StartAGame(0, 0);
            return;
        }
    } else {
        std::snprintf(name, sizeof name, "%s", GameLabel(gGameChoice).c_str());
        // CarryOver has already added the old banked seconds into elapsed, so this replaces the
        // value and must not add to it. A restore leaves the bank as it is.
        if (gPlayer)
            gPlayer->fBankedSeconds = old.time ? old.elapsed : 0;
    }
    // An empty name would find no rules and end up as Klondike in MakeTheGame; it becomes Baker's
    // Dozen here first.
    if (name[0] == '\0') {
        std::snprintf(name, sizeof name, "%s", "Baker's Dozen");
        gGameChoice = kBakersDozenIndex;
        FixGameMenu();
    }

    const uint32_t seed = ChooseSeed(replay, newDeal, old.seed, restoredSeed, winnable);

    if (gPlayer && gPlayer->fBackgroundType == 4) {
        // The flag stays 1 from one deal to the next, so a replay keeps its background; it is
        // redrawn only after someone has cleared the flag.
        if (gRandomBGIsValid == 0) {
            if (gBackgroundOffView)
                gBackgroundOffView->Draw();
            gRandomBGIsValid = 1;
            CheckBGError();
        }
    } else {
        gRandomBGIsValid = 0;
    }

    // Choosing a random game or a seed draws from the same generator, so the deal's seed is set
    // only after both. Moved further up, those draws would shift the sequence and a replay could
    // come out differently.
    SetRandSeed(seed);

    gGameStarted = 1;
    gDrawView = gOffscreen1;
    RequestDraw(gOffscreen1, kErase, ViewBounds(gOffscreen1), ViewBounds(gOffscreen1));
    CopyToWindow(kCopyFromOffscreen1, gSrcRect);
    if (gCardBackOffView)
        gCardBackOffView->Draw();

    ReplaceGame(MakeTheGame(name));
    // Each game leaves the buttons their own room.
    if (gTheWindow)
        gTheWindow->MoveButtons();
    SetOpenHandCursor();

    // A new deal and the replay of a cheated one start the undo manager afresh. The replay of an
    // uncheated deal keeps what it holds, and only its pointer is reset after the layout.
    if (newDeal) {
        gUndoManager.IUndoManager();
        gUndoManager.fAutoplayAtDeal = gAutoPlayUpOn;
    } else if (replay && old.cheated == 1) {
        gUndoManager.IUndoManager();
    }

    FixWindowTitle();

    // If autoplay was off at the deal and has been switched on since, it is held off during a
    // replay's layout so that the cards are set out under the first deal's setting, then switched
    // on again.
    const bool autoplayHeld = replay && gUndoManager.fAutoplayAtDeal == 0 && gAutoPlayUpOn == 1;
    if (autoplayHeld)
        gAutoPlayUpOn = 0;
    gDoingUndo = 1;
    gGame->ITheGame(restore);
    gGame->IGame(replay);
    gDoingUndo = 0;
    if (autoplayHeld)
        gAutoPlayUpOn = 1;

    if (replay && old.cheated != 1) {
        gUndoManager.ResetUndoPointer();
        gUndoManager.FixMenu();
    }

    // Written after the layout, so these values stand over whatever ITheGame and IGame put there.
    // A restored deal enters neither branch below and keeps the cheat fields its set-up left.
    gGame->fDealSeed = seed;
    gGame->fFromWinnableList = winnable;
    if (newDeal) {
        gGame->fCheated = 0;
        gGame->fCheatCount = 0;
    } else if (replay) {
        gGame->fCheated = old.cheated;
        gGame->fCheatCount = old.cheatCount;
    }

    // A layout that already has the winning score is replaced without being recorded. Poker Square
    // is left out because reaching its winning score does not end the game.
    gGameWon = gGame->Score() == gGame->fWinScore && gGameChoice != gPokerSquareIndex ? 1 : 0;
    if (gGameWon == 1) {
        // Left at 1, this would make ChooseSeed return the same challenge seed, and the same
        // finished layout could come round again and again.
        gPlayingChallengeGame = 0;
        StartAGame(0, 0);
        return;
    }
    CopyToWindow(kCopyFromOffscreen1, WindowBounds());

    if (gPlayer)
        gPlayer->SaveToPrefs();
    gScoreLeft = gGame->fScoreLeft;
    gScoreTop = gGame->fScoreTop;
    gGame->DrawScore();
}

void EndTheDeal()
{
    gGameStarted = 0;
    ReplaceGame(nullptr);
}

void CheckIfScoreChanged()
{
    if (!gGame)
        return;
    const int16_t score = gGame->Score();
    int16_t shown = score;
    // fFrozenScore follows the score only while the deal is uncheated. After cheating at 30
    // points, a rise to 35 still shows 30. Without a player the real score is shown.
    if (gGame->fCheated == 1) {
        if (gPlayer)
            shown = gPlayer->fFrozenScore;
    } else if (gPlayer) {
        gPlayer->fFrozenScore = score;
    }
    // Kept because fShownScore may be overwritten just below, while the Poker Square test needs
    // the former value. With a winning score of 100, a step from 95 to 104 plays the sound in an
    // uncheated deal, and one from 104 to 108 does not.
    const int16_t shownBefore = gGame->fShownScore;
    if (shown != gGame->fShownScore) {
        gGame->fShownScore = shown;
        gGame->DrawScore();
    }

    if (gGameChoice == gPokerSquareIndex) {
        if (shownBefore < gGame->fWinScore && score >= gGame->fWinScore && gUseViveraVoice == 1)
            TAVPlaySound(GetRandomSoundID(12100, 4));
        return;
    }
    if (score != gGame->fWinScore || gGameWon != 0)
        return;
    // Set before the statistics so that this win is not taken up a second time; the test above
    // lets a deal through only while this is 0.
    gGameWon = 1;
    UpdateStats(1);
    const bool cheated = gGame->fCheated == 1;
    // Only a clean win shows that a deal can be won.
    if (gWinnableGamesOn != 1 && !cheated && SeedNotThere(gGameChoice, gGame->fDealSeed) == 1)
        AppendRandSeed(gGame->fDealSeed);
    if (cheated)
        ViewStatisticsAfterGivingUp();
    else
        ViewStatisticsAfterWin();
    gPlayingChallengeGame = 0;
    gRandomBGIsValid = 0;
    // Deletes the game looked at above, so nothing read through the old gGame may be used after
    // this call.
    StartAGame(0, 0);
}

void MakeWindowTitle(std::span<char> text, uint8_t counted)
{
    if (text.empty() || !gGame || gGame->fName[0] == '\0')
        return;
    if (gPlayingChallengeGame == 1) {
        const char *path = gChallengeFileSpec.GetPath();
        const char *slash = std::strrchr(path, '/');
        // Only the part after the last slash is shown, or the whole path when it has none.
        std::snprintf(text.data(), text.size(), "Challenge: %s", slash ? slash + 1 : path);
        return;
    }
    const bool winnable = gWinnableGamesOn == 1;
    uint32_t played = 0;
    if (gPlayer && gGameChoice >= 0 && gGameChoice < kNumGames)
        played = winnable ? gPlayer->fWinnablePlayed[gGameChoice] : gPlayer->fGamesPlayed[gGameChoice];
    // With 4 games played, counted 0 gives 5 and counted 1 gives 4. The winnable mode has counts
    // of its own.
    const uint32_t n = played + (counted == 0 ? 1 : 0);
    const std::string ordinal = GetUsefulString(OrdinalSuffixText(n));
    const std::string kind = GetUsefulString(winnable ? 33 : 22);
    std::snprintf(text.data(), text.size(), "%s - %lu%s %s %.*s", "Cardovia CD Sample",
                  static_cast<unsigned long>(n), ordinal.c_str(), kind.c_str(),
                  static_cast<int>(sizeof gGame->fName), gGame->fName);
}

void FixWindowTitle()
{
    // Starts out empty because MakeWindowTitle may leave it alone; the window then keeps the title
    // it has.
    char title[256] = {};
    MakeWindowTitle(title, 0);
    if (title[0] != '\0' && gTheWindow)
        gTheWindow->SetTitle(title);
}

uint32_t GetGoodRandSeed()
{
    uint32_t seed = 0;
    const std::vector<uint32_t> *seeds = nullptr;
    // A game choice outside the table has no list and falls back to the clock, as an empty list
    // does.
    if (gGameChoice >= 0 && gGameChoice < kNumGames)
        seeds = &gWinnableGames[static_cast<std::size_t>(gGameChoice)].Seeds();
    const auto count = static_cast<uint16_t>(seeds ? seeds->size() : 0);
    if (count == 0) {
        VDebugStr("Sorry no (definitely) winnable games available.");
        seed = NowInSeconds();
    } else {
        SetRandSeed(NowInSeconds() + GetFrameCounter());
        seed = (*seeds)[GetRandom(count)];
    }
    VDebugStr("Random seed is %d", static_cast<int>(seed));
    return seed;
}

void FreshenUpTheOlRandomSeed()
{
    SetRandSeed(GetFrameCounter() & 0xFFFF);
}

int16_t GetRandomSoundID(int16_t base, int16_t count)
{
    FreshenUpTheOlRandomSeed();
    // Base 12100 with count 4 gives 12100 to 12103.
    return static_cast<int16_t>(base + GetRandom(static_cast<uint16_t>(count)));
}

void SayHello()
{
    if (gUseViveraVoice == 1)
        TAVPlaySound(GetRandomSoundID(14001, 5));
}

void PlayPostGameSound()
{
    if (gUseViveraVoice != 1)
        return;
    TAVPlaySound(gGameWon == 1 ? GetRandomSoundID(12100, 4) : GetRandomSoundID(12200, 4));
}

int16_t WonPokerSquare()
{
    VDebugStr("WonPokerSquare doesn't work yet.");
    return 0;
}

int32_t MyAbs(int32_t n)
{
    // The negation is done unsigned because the lowest int32_t has no positive counterpart; that
    // value comes back unchanged, without signed overflow.
    return n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n;
}

float MyFloatAbs(float x)
{
    return x < 0.0f ? -x : x;
}

bool MyEqualRect(const KPLRect &a, const KPLRect &b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Returns 1 for a match and 0 for a difference, the other way round from strncmp, and ignores the
// case of A to Z. With n 10, "Spi" matches "Spider", since only the shorter length is compared.
// With n -4 both need at least 4 characters, so the same pair gives 0.
int16_t MyStrNCmp(const char *a, const char *b, int16_t n)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const std::size_t la = std::strlen(a), lb = std::strlen(b);
    std::size_t count;
    if (n >= 0) {
        count = std::min<std::size_t>({static_cast<std::size_t>(n), la, lb});
    } else {
        count = static_cast<std::size_t>(-n);
        if (la < count || lb < count)
            return 0;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (lower(a[i]) != lower(b[i]))
            return 0;
    return 1;
}
