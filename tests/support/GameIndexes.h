#pragma once
// Indexes of games in the game table, as the tests name them.
#include <cstdint>

inline constexpr int16_t kFreeCell = 10;
inline constexpr int16_t kKlondike = 12;
inline constexpr int16_t kPokerSquares = 14;
