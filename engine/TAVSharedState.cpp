/*
 * Supplies a win flag of zero that a strong definition overrides at link time.
 */
#include "TAVSharedState.h"

[[gnu::weak]] uint8_t gWonPokerSquare = 0;
