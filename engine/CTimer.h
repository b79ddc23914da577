#pragma once
#include <cstdint>

// The play clock: a deal's time counts only while the player is active. More
// than kIdleSeconds without input stop it; the seconds played so far are then
// banked in the player's record, and the next input starts a new interval at
// the deal's start time.
class CTimer {
public:
    static constexpr uint32_t kIdleSeconds = 5;

    void ITimer();  // on, with activity now
    void Reset();   // input activity
    void Check();   // every tick
    void Stop();
    // Banks the running interval and starts the next one now, so that a save
    // of the player's record counts each second once.
    void BankRunningInterval();
    uint8_t IsItOn() const { return fTimerOn; }

    uint8_t fTimerOn = 0;
    uint32_t fLastActivity = 0;

private:
    void Bank(uint32_t now);
};

extern CTimer gTimer;
