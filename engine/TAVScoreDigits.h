#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The score box shows three digit pictures (resource 10000 + code).
inline constexpr int16_t kDigitPictBase = 10000;
inline constexpr int16_t kDigitBlank = 11; // a cell that shows nothing
inline constexpr int16_t kDigitColon = 12;
inline constexpr int16_t kDigitMinus = 13;
inline constexpr int16_t kScoreCellWidth = 26;
// What three cells can show; a score beyond is shown at the nearest end.
inline constexpr int16_t kLowestShownScore = -99;
inline constexpr int16_t kHighestShownScore = 999;

// The codes of the three cells, left to right: no leading zeros, a lone 0
// for zero, and the minus sign in the cell just before the first digit.
std::array<int16_t, 3> ScoreDigitCodes(int16_t score);

// What the digit pictures can show of a time: 99:59:59; longer is shown as that.
inline constexpr uint32_t kLongestShownTime = 99 * 3600 + 59 * 60 + 59;

// The codes of a played time, left to right: h:mm:ss without leading zeros,
// minutes only when there are minutes or hours, and always :ss
// (7 s ":07", 65 s "1:05", 3605 s "1:00:05").
std::vector<int16_t> TimeDigitCodes(uint32_t seconds);
