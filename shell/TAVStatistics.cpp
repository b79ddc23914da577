/*
 * Records an ended game in the current player's counts, times, scores and streaks, and opens the
 * statistics window on it. UpdateStats has to run first: it clears the flags, lets RecordGame and
 * RecordStreak fill in the numbers, picks the result picture, leaves the seconds in gStatsTime and
 * saves the player. ViewStatisticsAfterWin or ViewStatisticsAfterGivingUp then plays the sound,
 * shows the window from those globals and clears the highlights. JustViewStatistics sets the same
 * globals for a view on request and records nothing.
 */
#include "TAVStatistics.h"

#include <algorithm>
#include <limits>

#include "CTimer.h"
#include "CWinnableGames.h"
#include "KPLLog.h"
#include "TAVCounters.h"
#include "TAVDeal.h"
#include "TAVPlayers.h"
#include "TAVPrefsHooks.h"
#include "TAVSecondsClock.h"
#include "TAVSharedState.h"

int32_t gStatsTime = -1;
int16_t gGameStatus = kStatusNeutral;
int16_t gGameNumStatsToView = 0;
int16_t gWhichPhrase = 0;
uint8_t gFinishedChallengeGame = 0;

// These stay set after UpdateStats returns, until the next call clears them. The highlight flags
// below go sooner, at the end of ViewStatisticsAfterGame.
uint8_t gNewFastTime = 0;
uint8_t gShortGame = 0;
uint8_t gLongGame = 0;
uint8_t gExtendedWinningStreak = 0;
uint8_t gEndedLongLosingStreak = 0;
uint8_t gBrokeOldWinningStreak = 0;
uint8_t gTiedOldWinningStreak = 0;
uint8_t gExtendedLosingStreak = 0;
uint8_t gBrokeOldLosingStreak = 0;
uint8_t gTiedOldLosingStreak = 0;

uint8_t hiliteFastestWin = 0;
uint8_t hiliteMostGamesWonInARow = 0;
uint8_t hiliteMostGamesLostInARow = 0;
uint8_t hiliteCheatWin = 0;
uint8_t hiliteAlwaysWinnable = 0;

namespace {

// Losing streaks this long or longer make ending them a record.
constexpr int32_t kLongLosingStreak = 5;

// The play seconds of the deal: the banked seconds, plus the running
// interval while the clock is on; never below 0.
int64_t PlaySeconds(const CPlayer &player, const TAVDeal &deal, uint32_t now)
{
    // Worked in 64 bits so that a start time later than now gives a negative number for the clamp,
    // not a huge unsigned one. With 40 banked seconds, a start at 1000 and now at 1025 the result
    // is 65.
    int64_t seconds = player.fBankedSeconds;
    if (gTimer.IsItOn())
        seconds += static_cast<int64_t>(now) - deal.StartTime();
    return std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max());
}

// One signed number holds both kinds of streak: above 0 wins in a row, below 0 losses in a row. A
// win that used cheats counts as a loss here, because RecordGame passes cleanWin false for it.
// With -5 stored, a clean win sets gEndedLongLosingStreak and stores 1; with 3 stored, a loss
// stores -1.
void RecordStreak(CPlayer &p, size_t g, bool cleanWin)
{
    int32_t &streak = p.fCurrentStreak[g];
    if (cleanWin) {
        if (streak > 0) {
            AddSaturating(streak, 1);
            gExtendedWinningStreak = 1;
        } else {
            if (streak <= -kLongLosingStreak)
                gEndedLongLosingStreak = 1;
            streak = 1;
        }
        const auto length = static_cast<uint32_t>(streak);
        if (length > p.fBestWinStreak[g]) {
            p.fBestWinStreak[g] = length;
            hiliteMostGamesWonInARow = 1;
            // The broken-record flag goes up once per streak: with a best of 3, the 4th win in a
            // row sets it and the 5th only raises the best. A loss clears the note, so the next
            // streak can set the flag again.
            if (p.fStreakRecordNoted[g] == 0) {
                p.fStreakRecordNoted[g] = 1;
                gBrokeOldWinningStreak = 1;
            }
        } else if (length == p.fBestWinStreak[g]) {
            gTiedOldWinningStreak = 1;
        }
        return;
    }
    p.fStreakRecordNoted[g] = 0;
    if (streak < 0) {
        AddSaturating(streak, -1);
        gExtendedLosingStreak = 1;
    } else {
        streak = -1;
    }
    // Negated in 64 bits, as the lowest int32_t has no positive counterpart in 32 bits.
    const auto length = static_cast<uint32_t>(-static_cast<int64_t>(streak));
    if (length > p.fWorstLossStreak[g]) {
        // A worst of 0 means no loss was recorded yet, so there is no old record to break.
        if (p.fWorstLossStreak[g] != 0)
            gBrokeOldLosingStreak = 1;
        p.fWorstLossStreak[g] = length;
        hiliteMostGamesLostInARow = 1;
    } else if (length == p.fWorstLossStreak[g]) {
        gTiedOldLosingStreak = 1;
    }
}

// Counts, time, quickest win, undos and streaks of a recorded game; the
// reported seconds.
int32_t RecordGame(CPlayer &p, size_t g, TAVDeal &deal)
{
    const bool cheated = deal.Cheated() == 1;
    const bool normal = deal.FromWinnableList() == 0;
    const bool pokerSquare = static_cast<int16_t>(g) == gPokerSquareIndex;

    // Deals from the winnable list have played and won counts of their own and leave the total
    // score, the quickest win and the streaks alone. Time and undos go into totals that both kinds
    // share.
    if (normal) {
        AddSaturating(p.fGamesPlayed[g], 1);
        // Poker square is judged won here by its score, so this has to come before cleanWin is
        // worked out.
        if (pokerSquare && deal.Score() >= deal.WinScore()) {
            gGameWon = 1;
            if (gWinnableGamesOn == 0 && SeedNotThere(static_cast<int16_t>(g), deal.DealSeed()))
                AppendRandSeed(deal.DealSeed());
        }
    } else {
        AddSaturating(p.fWinnablePlayed[g], 1);
        if (pokerSquare && gWonPokerSquare == 1)
            gGameWon = 1;
    }
    const bool cleanWin = gGameWon == 1 && !cheated;
    if (normal) {
        if (cleanWin)
            AddSaturating(p.fWins[g], 1);
        AddSaturating(p.fTotalScore[g], cheated ? p.fFrozenScore : deal.Score());
    } else if (cleanWin) {
        AddSaturating(p.fWinnableWins[g], 1);
    }

    const uint32_t now = TAVNowSeconds();
    const auto seconds = static_cast<uint32_t>(PlaySeconds(p, deal, now));

    if (!normal) {
        hiliteAlwaysWinnable = 1;
    } else if (cleanWin) {
        uint32_t &quickest = p.fQuickestWin[g];
        // For poker square fQuickestWin holds the highest winning score, not a time. A negative
        // score is stored as its unsigned bit pattern and cast back before comparing: -5 becomes
        // 4294967291 and reads as -5 again.
        const int16_t score = pokerSquare ? deal.Score() : 0;
        // fWins was raised above, so 1 means the first clean win. It is stored without comparing,
        // since no time could be below the 0 of a cleared entry.
        if (p.fWins[g] == 1) {
            quickest = pokerSquare ? static_cast<uint32_t>(score) : seconds;
            hiliteFastestWin = 1;
        } else if (!pokerSquare) {
            if (seconds < quickest) {
                quickest = seconds;
                gNewFastTime = 1;
                hiliteFastestWin = 1;
            }
        } else if (score > static_cast<int64_t>(static_cast<int32_t>(quickest))) {
            quickest = static_cast<uint32_t>(score);
            hiliteFastestWin = 1;
        }
    }

    // The seconds are added before the average is taken, so a game is measured against an average
    // that includes itself. After 3 games of 300 seconds in all, a game of 60 gives 360 / 4 = 90;
    // 60 is below 67.5, so it is a short game.
    AddSaturating(p.fTotalSeconds[g], seconds);
    if (seconds > 0 && p.fGamesPlayed[g] != 0) {
        const double average = p.fTotalSeconds[g] / p.fGamesPlayed[g];
        if (seconds < 0.75 * average)
            gShortGame = 1;
        else if (seconds > 1.5 * average)
            gLongGame = 1;
    }
    // A won deal's clock banks no more: the banked seconds now hold its
    // whole play time.
    if (cleanWin && normal && gTimer.IsItOn()) {
        // This has to follow the PlaySeconds call above, which would otherwise count the running
        // interval twice.
        const int64_t running = static_cast<int64_t>(now) - deal.StartTime();
        if (running > 0)
            AddSaturating(p.fBankedSeconds, running);
    }
    AddSaturating(p.fTotalUndos[g], p.fUndosThisGame);

    if (normal)
        RecordStreak(p, g, cleanWin);
    return static_cast<int32_t>(seconds);
}

int16_t ResultPicture(bool cheated)
{
    // Cheating outranks the result, so a cheated win gets neither win picture.
    if (cheated)
        return kStatusCheated;
    if (gGameWon == 1)
        return (hiliteFastestWin || gEndedLongLosingStreak || gExtendedWinningStreak || gBrokeOldWinningStreak)
                   ? kStatusWonRecord
                   : kStatusWon;
    return (gExtendedLosingStreak || gBrokeOldLosingStreak) ? kStatusLostStreak : kStatusLost;
}

void ShowStatisticsWindow()
{
    const auto &view = GetPrefsHooks().viewStatistics;
    if (view)
        view();
    else
        KPLLog(KPLLogLevel::kMessage, "Statistics of game %d: no window to show them in.", gGameNumStatsToView);
    gStatsTime = -1;
}

void ViewStatisticsAfterGame(int16_t phrase)
{
    if (gPlayingChallengeGame == 1)
        gFinishedChallengeGame = 1;
    // The sound hook runs before InitStats clears the highlights, and also when the window is
    // turned off.
    CallHook(GetPrefsHooks().playPostGameSound);
    gGameNumStatsToView = gGameChoice;
    gWhichPhrase = phrase;
    if (gShowStatsAfterGame == 1)
        ShowStatisticsWindow();
    InitStats();
}

} // namespace

void InitStats()
{
    hiliteFastestWin = 0;
    hiliteMostGamesWonInARow = 0;
    hiliteMostGamesLostInARow = 0;
    hiliteCheatWin = 0;
    hiliteAlwaysWinnable = 0;
}

void ClearPostGameSoundFlags()
{
    gNewFastTime = 0;
    gShortGame = 0;
    gLongGame = 0;
    gExtendedWinningStreak = 0;
    gEndedLongLosingStreak = 0;
    gBrokeOldWinningStreak = 0;
    gTiedOldWinningStreak = 0;
    gExtendedLosingStreak = 0;
    gBrokeOldLosingStreak = 0;
    gTiedOldLosingStreak = 0;
}

void UpdateStats(uint8_t ended)
{
    ClearPostGameSoundFlags();
    int32_t reported = -1;
    CPlayer *p = gPlayer;
    // Without a player gStatsTime and gGameStatus keep their earlier values, as the function
    // leaves before setting them.
    if (!p) {
        KPLLog(KPLLogLevel::kMessage, "No player to record the game for.");
        return;
    }
    if (gPlayingChallengeGame == 1) {
        CallHook(GetPrefsHooks().updateChallengeStats);
    } else if (gGameChoice < 0 || gGameChoice >= kNumGames) {
        KPLLog(KPLLogLevel::kMessage, "Game index %d has no statistics; the game is not recorded.", gGameChoice);
    } else {
        const auto g = static_cast<size_t>(gGameChoice);
        TAVDeal *deal = TAVCurrentDeal();
        // Clears highlights left from an earlier game, so that ResultPicture sees only what
        // RecordGame sets now.
        InitStats();
        // A deal in which no card was moved is not recorded, though it still raises fGamesEnded
        // below. CreateGSOString relies on that difference.
        if (deal && gGameStarted && ended && gMovedACard)
            reported = RecordGame(*p, g, *deal);
        const bool cheated = deal && deal->Cheated() == 1;
        if (cheated) {
            if (gGameWon == 1) {
                AddSaturating(p->fCheatWins[g], 1);
                hiliteCheatWin = 1;
            }
            AddSaturating(p->fTotalCheats[g], static_cast<uint16_t>(deal->CheatCount()));
        }
        gGameStatus = ResultPicture(cheated);
        if (ended == 1)
            AddSaturating(p->fGamesEnded[g], 1);
    }
    gStatsTime = reported;
    p->SaveStatsToPrefs();
}

void ViewStatisticsAfterWin()
{
    ViewStatisticsAfterGame(1);
}

void ViewStatisticsAfterGivingUp()
{
    ViewStatisticsAfterGame(-1);
}

void JustViewStatistics(int16_t game)
{
    gTimer.Stop();
    // Read after the clock stops. The cap keeps the cast from turning negative, which matters
    // because -1 stands for no reported game.
    gStatsTime = gPlayer ? static_cast<int32_t>(std::min<uint32_t>(gPlayer->fBankedSeconds, INT32_MAX)) : -1;
    gFinishedChallengeGame = 0;
    InitStats();
    gGameNumStatsToView = game;
    gGameStatus = kStatusNeutral;
    gWhichPhrase = 0;
    if (gUseViveraVoice == 1)
        CallHook(GetPrefsHooks().playRandomVoice, int16_t{13700}, int16_t{3});
    ShowStatisticsWindow();
}

int16_t ClearCurrentPlayersStatistics()
{
    const auto &confirm = GetPrefsHooks().confirmClearStatistics;
    if (!confirm)
        KPLLog(KPLLogLevel::kMessage, "Clearing the statistics answered no: no dialog to ask it.");
    const int16_t answer = confirm ? confirm() : 0;
    if (!answer || !gPlayer)
        return answer;
    CPlayer &p = *gPlayer;
    // The braced list needs pointers of one type, so arrays with another element type, such as the
    // signed fCurrentStreak, are cleared separately. fBankedSeconds and fUndosThisGame are left
    // alone, so the deal in progress keeps its time and undos.
    for (auto *field : {&p.fWins, &p.fGamesPlayed, &p.fGamesEnded, &p.fTotalSeconds, &p.fBestWinStreak,
                        &p.fWorstLossStreak, &p.fQuickestWin, &p.fWinnablePlayed, &p.fWinnableWins,
                        &p.fTotalUndos, &p.fReservedStats, &p.fCheatWins, &p.fTotalCheats})
        field->fill(0);
    p.fTotalScore.fill(0);
    p.fCurrentStreak.fill(0);
    p.fStreakRecordNoted.fill(0);
    return answer;
}
