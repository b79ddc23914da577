#pragma once
#include <cstdint>
#include <functional>

#include "KPLGeometry.h"

// First non-zero error code of the run (0 when none). Callers may clear it
// before an operation whose failure they then test.
extern int32_t gErrorCode;
extern int16_t bDebugMessages;     // VDebugStr prints only when set
extern uint8_t gIsMouseDown;       // cleared by the main window's button release
extern uint8_t gCurrentKeyPressed; // low byte of the key last pressed

void VDebugStr(const char *format, ...) __attribute__((format(printf, 1, 2)));
void SetErrorCode(int32_t code);

void GetMainScreen(KPLRect *rect);

// Milliseconds of the frame clock; wraps at 2^32, so compare by subtraction.
uint32_t GetFrameCounter();
// Replaces the frame clock (tests use a clock that needs no real time); an
// empty function restores the toolkit clock.
void SetFrameClock(std::function<uint32_t()> clock);

// A clock for tests: every read advances it by `step` ms, so code that waits
// on the frame clock finishes without real time passing.
class KPLTestClock {
public:
    explicit KPLTestClock(uint32_t start = 0, uint32_t step = 1);
    ~KPLTestClock();
    KPLTestClock(const KPLTestClock &) = delete;
    KPLTestClock &operator=(const KPLTestClock &) = delete;

    void Advance(uint32_t ms) { now_ += ms; }
    void SetStep(uint32_t step) { step_ = step; }
    uint32_t Now() const { return now_; }

private:
    uint32_t now_;
    uint32_t step_;
};

uint16_t GetRandom(uint16_t n); // (rand() & 0xFFFF) % n; 0 when n is 0
void SetRandSeed(uint32_t seed);
uint32_t GetRandSeed();         // seconds since the epoch

bool IsButtonDown();
bool IsButtonStillDown();
bool IsKeyDown(int16_t key);
void GetAppData(uint32_t type, int16_t id, void **data, int32_t *size);
void Beep();
[[noreturn]] void ExitToShell();
