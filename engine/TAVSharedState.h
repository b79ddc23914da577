#pragma once
#include <cstdint>

#include "TAVGameTable.h"
#include "TAVGlobals.h"

// The poker-square game reached its target; owned by the game flow, whose
// definition replaces the weak one beside this header when it is linked.
extern uint8_t gWonPokerSquare;
