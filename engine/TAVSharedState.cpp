#include "TAVSharedState.h"

#define TAV_SHARED [[gnu::weak]]

TAV_SHARED int16_t gGameChoice = 0;
TAV_SHARED uint8_t gGameStarted = 0;
TAV_SHARED uint8_t gGameWon = 0;
TAV_SHARED uint8_t gMovedACard = 0;
TAV_SHARED uint8_t gPlayingChallengeGame = 0;
TAV_SHARED uint8_t gWonPokerSquare = 0;
TAV_SHARED int16_t gPokerSquareIndex = 14;

TAV_SHARED int16_t gWindowSize = 0;
TAV_SHARED int16_t gWindowWidth = 0;
TAV_SHARED int16_t gWindowHeight = 0;

TAV_SHARED uint8_t gSoundOn = 1;
TAV_SHARED uint8_t gMusicOn = 1;
TAV_SHARED uint8_t gShowQuickHelp = 0;
TAV_SHARED uint8_t gLeftHanded = 0;
TAV_SHARED uint8_t gWinnableGamesOn = 0;
TAV_SHARED uint8_t gFlyingCardsOn = 1;
TAV_SHARED uint8_t gAutoPlayUpOn = 1;
TAV_SHARED uint8_t gShowStatsAfterGame = 1;
TAV_SHARED uint8_t gShowScore = 1;
TAV_SHARED uint8_t gShowPlayableCards = 0;
TAV_SHARED uint8_t gAskIfTheyWantToGiveUp = 1;
TAV_SHARED uint8_t gPlayRandomGames = 0;
TAV_SHARED uint8_t gUseViveraVoice = 1;
