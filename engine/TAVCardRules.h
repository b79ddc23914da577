#pragma once
#include <cstdint>

class CPile;

// Building rules the games share. Values 1 (ace) to 13 (king), suits 1-4
// as CCard.h gives them; 0 stands for no card.

// `value`/`suit` goes onto `onValue`/`onSuit` in a column built down in
// alternating colours.
bool BuildsDownAlternating(int16_t value, int16_t suit, int16_t onValue, int16_t onSuit);

// The cards of `pile` from `first` to its top each build down in
// alternating colours on the card under them.
bool IsDescendingAlternatingRun(CPile &pile, int16_t first);

// `value`/`suit` goes onto a foundation of `pileSuit` whose top card is
// `topValue` (0 while the foundation is empty).
bool FitsFoundation(int16_t value, int16_t suit, int16_t topValue, int16_t pileSuit);
