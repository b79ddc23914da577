#pragma once
#include <cstdint>
#include <functional>

// Whole seconds since the epoch, as the play clock and the statistics count
// them. Tests replace the clock so that idle time passes without waiting.
uint32_t TAVNowSeconds();
// An empty function restores the system clock.
void SetSecondsClock(std::function<uint32_t()> clock);
