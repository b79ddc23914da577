#pragma once
#include <cstdint>

#include "KPLGeometry.h"

class CGame;
class CPile;

// State of the deal in progress, shared by the engine and the shell.
extern CGame *gGame;                 // the current game, replaced by every new deal
extern int16_t gGameChoice;          // game index 0 to 22
extern uint8_t gGameStarted;         // a deal is set up and playable
extern uint8_t gGameWon;
extern uint8_t gMovedACard;          // a card was moved in this deal
extern uint8_t gPlayingChallengeGame;
extern int32_t gDoingUndo;           // replays record no history, turn no card, start no autoplay
extern uint8_t gDoingDeal;           // the deal-time autoplay is running
extern int32_t gCanDoUndo;
extern int32_t gCanDoRedo;
extern int32_t gResponseToResize;    // set around the full redraw after a size change
extern uint8_t gCheatMode;           // the next click is a cheat click
extern uint8_t gCountCheat;          // cheats count against the deal
extern uint8_t gNotEnoughEmptySpacesFlag; // a run was refused only for lack of spaces
extern KPLPoint gVelocity;           // start velocity of moves that do not come from a drag
extern int32_t gMouseTrackingMode;   // 0 one card, 1 a run, 2 button, 3 score, 4 none, 5 pop-up, 6, 7 idle
extern uint8_t gQuickHelpHackOn;
extern uint8_t gThrowsAllowed;
extern CPile *gPopUpCardPile;        // the pile whose covered card is popped up

// Game indexes with special scoring.
extern int16_t gPokerSquareIndex;
extern int16_t gCasinoIndex;

// Window and card size of the current size index.
extern int16_t gWindowSize;
extern int16_t gWindowWidth;
extern int16_t gWindowHeight;
extern int16_t gCardWidth;
extern int16_t gCardHeight;
extern int16_t gCardCurve;           // corner size of every card shape

// Score box place and last drawn box; the quick-help picture's place.
extern int16_t gScoreLeft;
extern int16_t gScoreTop;
extern KPLRect gScoreRect;
extern KPLRect gQuickHelpRect;

// Player options, copied from and back to the player record.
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
