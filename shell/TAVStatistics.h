#pragma once
#include <cstdint>

// Result pictures of an ended game.
enum : int16_t {
    kStatusLostStreak = 24000, // lost, the losing streak grew or beat the worst
    kStatusLost = 24001,
    kStatusNeutral = 24002,    // shown on request
    kStatusWon = 24003,
    kStatusWonRecord = 24004,  // a new quickest win, a streak extended or beaten, a long losing streak ended
    kStatusCheated = 24005,
};

extern int32_t gStatsTime;         // play seconds of the reported game, -1 when none
extern int16_t gGameStatus;        // result picture of the last ended game
extern int16_t gGameNumStatsToView;
extern int16_t gWhichPhrase;       // 0 on request, 1 after a clean win, -1 after giving up or a cheated win
extern uint8_t gFinishedChallengeGame;

// What the ended game did.
extern uint8_t gNewFastTime;
extern uint8_t gShortGame;
extern uint8_t gLongGame;
extern uint8_t gExtendedWinningStreak;
extern uint8_t gEndedLongLosingStreak;
extern uint8_t gBrokeOldWinningStreak;
extern uint8_t gTiedOldWinningStreak;
extern uint8_t gExtendedLosingStreak;
extern uint8_t gBrokeOldLosingStreak;
extern uint8_t gTiedOldLosingStreak;

// Which record the ended game touched.
extern uint8_t hiliteFastestWin;
extern uint8_t hiliteMostGamesWonInARow;
extern uint8_t hiliteMostGamesLostInARow;
extern uint8_t hiliteCheatWin;
extern uint8_t hiliteAlwaysWinnable;

// Records the ended game in the current player's statistics of gGameChoice
// (ended 0: only the cheats and the result picture), then writes the player.
void UpdateStats(uint8_t ended);
void ViewStatisticsAfterWin();
void ViewStatisticsAfterGivingUp();
// One game's statistics on request; the play clock stops first.
void JustViewStatistics(int16_t game);
void InitStats();               // clears the highlight flags
void ClearPostGameSoundFlags(); // clears the post-game flags
// After the player confirms, zeros every statistic of every game of the
// current player (written with the next save); the answer, 0 for no.
int16_t ClearCurrentPlayersStatistics();
