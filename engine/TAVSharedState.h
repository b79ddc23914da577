#pragma once
#include <cstdint>

// Globals of the deal and the player's options that the saved game, the play
// clock, the preferences and the statistics read and write. Their owners are
// the game state unit of the engine and the game flow of the shell; the
// definitions beside this header are weak, so they serve until an owner's
// unit is linked and then give way to it.

extern int16_t gGameChoice;          // game index 0 to 22
extern uint8_t gGameStarted;
extern uint8_t gGameWon;
extern uint8_t gMovedACard;
extern uint8_t gPlayingChallengeGame;
extern uint8_t gWonPokerSquare;      // the poker-square game reached its target
extern int16_t gPokerSquareIndex;    // 14

extern int16_t gWindowSize;          // size index 1 to 7
extern int16_t gWindowWidth;
extern int16_t gWindowHeight;

extern uint8_t gSoundOn;
extern uint8_t gMusicOn;
extern uint8_t gShowQuickHelp;
extern uint8_t gLeftHanded;
extern uint8_t gWinnableGamesOn;
extern uint8_t gFlyingCardsOn;
extern uint8_t gAutoPlayUpOn;
extern uint8_t gShowStatsAfterGame;
extern uint8_t gShowScore;
extern uint8_t gShowPlayableCards;
extern uint8_t gAskIfTheyWantToGiveUp;
extern uint8_t gPlayRandomGames;
extern uint8_t gUseViveraVoice;

// Game index 0 to 22, and the game played in place of an unknown one.
inline constexpr int16_t kNumGames = 23;
inline constexpr int16_t kKlondikeIndex = 12;
