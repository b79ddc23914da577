/*
 * Defines the state shared through globals, with the values it has before a deal, a window size or
 * the player's options are set. The window and card sizes start at 0, and the off-screens are made
 * from gWindowWidth and gWindowHeight, so a size must be chosen first.
 */
#include "TAVGlobals.h"

#include "TAVGameTable.h"

CGame *gGame = nullptr;
int16_t gGameChoice = 0;
uint8_t gGameStarted = 0;
uint8_t gGameWon = 0;
uint8_t gMovedACard = 0;
uint8_t gPlayingChallengeGame = 0;
int32_t gDoingUndo = 0;
uint8_t gDoingDeal = 0;
int32_t gCanDoUndo = 0;
int32_t gCanDoRedo = 0;
int32_t gResponseToResize = 0;
uint8_t gCheatMode = 0;
uint8_t gCountCheat = 1;
uint8_t gNotEnoughEmptySpacesFlag = 0;
KPLPoint gVelocity{};
int32_t gMouseTrackingMode = 7;
uint8_t gQuickHelpHackOn = 0;
uint8_t gThrowsAllowed = 1;
CPile *gPopUpCardPile = nullptr;

// Both are looked up by name at compile time: 14 for Poker Squares and 7 for Canfield.
int16_t gPokerSquareIndex = kPokerSquareIndex;
int16_t gCasinoIndex = kCasinoIndex;

int16_t gWindowSize = 0;
int16_t gWindowWidth = 0;
int16_t gWindowHeight = 0;
int16_t gCardWidth = 0;
int16_t gCardHeight = 0;
int16_t gCardCurve = 8;

int16_t gScoreLeft = 0;
int16_t gScoreTop = 0;
KPLRect gScoreRect{};
KPLRect gQuickHelpRect{};

uint8_t gSoundOn = 1;
uint8_t gMusicOn = 1;
uint8_t gShowQuickHelp = 0;
uint8_t gLeftHanded = 0;
uint8_t gWinnableGamesOn = 0;
uint8_t gFlyingCardsOn = 1;
uint8_t gAutoPlayUpOn = 1;
uint8_t gShowStatsAfterGame = 1;
uint8_t gShowScore = 1;
uint8_t gShowPlayableCards = 0;
uint8_t gAskIfTheyWantToGiveUp = 1;
uint8_t gPlayRandomGames = 0;
uint8_t gUseViveraVoice = 1;
