#pragma once
#include <cstdint>

#include "TAVGlobals.h"

// The poker-square game reached its target; owned by the game flow, whose
// definition replaces the weak one beside this header when it is linked.
extern uint8_t gWonPokerSquare;

// Game index 0 to 22, and the game played in place of an unknown one.
inline constexpr int16_t kNumGames = 23;
inline constexpr int16_t kKlondikeIndex = 12;
