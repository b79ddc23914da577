#pragma once
#include <cstdint>

// Small routines of the game flow and window sizes that the rules need.

// Busy-waits until the frame clock is ms past its value at the call.
void MyDelay(uint32_t ms);
// 2 to the power n for n of 1 or more (wrapping in 32 bits); 1 below that.
uint32_t PowersOfTwo(int16_t n);
// Vertical step of tableau cards for gWindowSize; 33 outside 1 to 7.
int16_t GetColumnSpacing();
