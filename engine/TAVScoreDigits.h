#pragma once
#include <array>
#include <cstdint>

// The score box shows three digit pictures (resource 10000 + code).
inline constexpr int16_t kDigitPictBase = 10000;
inline constexpr int16_t kDigitBlank = 11; // a cell that shows nothing
inline constexpr int16_t kDigitMinus = 13;
inline constexpr int16_t kScoreCellWidth = 26;
// What three cells can show; a score beyond is shown at the nearest end.
inline constexpr int16_t kLowestShownScore = -99;
inline constexpr int16_t kHighestShownScore = 999;

// The codes of the three cells, left to right: no leading zeros, a lone 0
// for zero, and the minus sign in the cell just before the first digit.
std::array<int16_t, 3> ScoreDigitCodes(int16_t score);
