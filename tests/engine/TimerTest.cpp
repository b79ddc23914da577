/*
 * Drives the global play timer with a clock that moves only when a test changes now_, then checks
 * whether the timer runs, how many seconds were banked and where the deal's start time stands. The
 * fixture hands the timer its clock and the address of the banked total, so both live in the
 * fixture and must be unhooked afterwards. Each scenario begins at second 1000 with a fresh deal,
 * then waits and acts step by step.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "CTimer.h"
#include "FakeDeal.h"
#include "TAVRecordLink.h"
#include "TAVSecondsClock.h"
#include "TAVSharedState.h"

namespace {

// The play clock against a test clock: each scenario is a series of steps,
// each waiting some seconds and then doing one thing.
enum class Act { Nothing, Init, Input, Tick, Stop, Save, Win, DropDeal };

// The wait passes before the act, so {6, Act::Tick} straight after the start ticks at 1006.
struct Step {
    uint32_t wait;
    Act act;
};

struct Scenario {
    const char *what;
    std::vector<Step> steps;
    uint8_t on;
    uint32_t banked;
    uint32_t start; // the deal's start time afterwards (the clock starts at 1000)
};

class PlayClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSecondsClock([this] { return now_; });
        TAVLinkBank();
    }
    // The clock and link lambdas hold a pointer to this fixture, so they must not outlive it.
    void TearDown() override
    {
        SetSecondsClock({});
        SetCurrentDeal(nullptr);
        SetRecordLink({});
        gGameWon = 0;
    }
    void TAVLinkBank()
    {
        TAVRecordLink link;
        link.bankedSeconds = [this] { return &banked_; };
        SetRecordLink(link);
    }

    uint32_t now_ = 1000;
    uint32_t banked_ = 0;
};

TEST_F(PlayClock, RunsWhileThePlayerIsActiveAndBanksWhatWasPlayed)
{
    // In the second stop case the clock stops at 1010 with 10 banked, input at 1110 starts a new
    // interval, and the tick at 1117 banks 7 more, making 17. In the running save case 3 seconds
    // are banked at 1003 and the start moves there, so the stop at 1006 adds only 3.
    const Scenario scenarios[] = {
        {"five idle seconds keep it on", {{0, Act::Init}, {5, Act::Tick}}, 1, 0, 1000},
        {"six idle seconds stop it and bank", {{0, Act::Init}, {6, Act::Tick}}, 0, 6, 1000},
        {"input keeps it going", {{0, Act::Init}, {4, Act::Input}, {4, Act::Tick}, {1, Act::Input}, {5, Act::Tick}}, 1, 0, 1000},
        {"input after a stop starts a new interval",
         {{0, Act::Init}, {10, Act::Tick}, {100, Act::Input}, {3, Act::Tick}}, 1, 10, 1110},
        {"a second stop banks only the new interval",
         {{0, Act::Init}, {10, Act::Tick}, {100, Act::Input}, {7, Act::Tick}}, 0, 17, 1110},
        {"a stop while won banks nothing", {{0, Act::Init}, {2, Act::Win}, {9, Act::Tick}}, 1, 0, 1000},
        {"no deal, no stop", {{0, Act::Init}, {0, Act::DropDeal}, {60, Act::Tick}, {0, Act::Stop}}, 1, 0, 1000},
        {"a save banks the running interval once",
         {{0, Act::Init}, {3, Act::Save}, {3, Act::Stop}, {50, Act::Save}}, 0, 6, 1003},
        {"a save of a stopped clock adds nothing", {{0, Act::Init}, {8, Act::Stop}, {30, Act::Save}}, 0, 8, 1000},
    };
    for (const Scenario &s : scenarios) {
        now_ = 1000;
        banked_ = 0;
        gGameWon = 0;
        FakeDeal deal;
        deal.startTime = 1000;
        SetCurrentDeal(&deal);
        // Some scenarios end with the timer running, so the flag is cleared before the next.
        gTimer.fTimerOn = 0;
        for (const Step &step : s.steps) {
            now_ += step.wait;
            switch (step.act) {
            case Act::Nothing: break;
            case Act::Init: gTimer.ITimer(); break;
            case Act::Input: gTimer.Reset(); break;
            case Act::Tick: gTimer.Check(); break;
            case Act::Stop: gTimer.Stop(); break;
            case Act::Save: gTimer.BankRunningInterval(); break;
            case Act::Win: gGameWon = 1; break;
            case Act::DropDeal: SetCurrentDeal(nullptr); break;
            }
        }
        EXPECT_EQ(gTimer.IsItOn(), s.on) << s.what;
        EXPECT_EQ(banked_, s.banked) << s.what;
        EXPECT_EQ(deal.startTime, s.start) << s.what;
        // The deal dies with this pass of the loop, so the global pointer is dropped first.
        SetCurrentDeal(nullptr);
    }
}

TEST_F(PlayClock, AStartTimeInTheFutureBanksNothing)
{
    FakeDeal deal;
    deal.startTime = 5000;
    SetCurrentDeal(&deal);
    gTimer.ITimer();
    // Ten idle seconds stop the timer, yet 1010 - 5000 in unsigned arithmetic would wrap to over
    // four billion seconds; the total has to stay 0.
    now_ = 1010;
    gTimer.Check();
    EXPECT_EQ(gTimer.IsItOn(), 0);
    EXPECT_EQ(banked_, 0u);
}

} // namespace
