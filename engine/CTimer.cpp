/*
 * Measures play time in intervals that begin at the deal's start time. Reset opens one on input
 * after a stop, and Check closes it through Stop when input fails to come. Stop and
 * BankRunningInterval both add the seconds through Bank.
 */
#include "CTimer.h"

#include "KPLUtilities.h"
#include "TAVCounters.h"
#include "TAVDeal.h"
#include "TAVRecordLink.h"
#include "TAVSecondsClock.h"
#include "TAVSharedState.h"

CTimer gTimer;

void CTimer::ITimer()
{
    fTimerOn = 1;
    fLastActivity = TAVNowSeconds();
}

void CTimer::Reset()
{
    const uint32_t now = TAVNowSeconds();
    fLastActivity = now;
    if (!fTimerOn) {
        fTimerOn = 1;
        if (TAVDeal *deal = TAVCurrentDeal())
            deal->SetStartTime(now);
    }
}

void CTimer::Check()
{
    // Compared as a difference, so a clock set back does not stop the clock.
    if (fTimerOn && TAVCurrentDeal() && static_cast<int64_t>(TAVNowSeconds()) - fLastActivity > kIdleSeconds)
        Stop();
}

void CTimer::Stop()
{
    if (!TAVCurrentDeal() || !fTimerOn || gGameWon == 1)
        return;
    fTimerOn = 0;
    Bank(TAVNowSeconds());
}

void CTimer::BankRunningInterval()
{
    TAVDeal *deal = TAVCurrentDeal();
    if (!deal || !fTimerOn || gGameWon == 1)
        return;
    const uint32_t now = TAVNowSeconds();
    Bank(now);
    // Start moves to the same second that was banked: from 100, a save at 130 banks 30 and a stop
    // at 150 banks 20, not 50.
    deal->SetStartTime(now);
}

void CTimer::Bank(uint32_t now)
{
    TAVDeal *deal = TAVCurrentDeal();
    // Callers have already made sure that a deal exists.
    const int64_t elapsed = static_cast<int64_t>(now) - deal->StartTime();
    if (elapsed < 0) {
        Beep();
        VDebugStr("elapsed time was negative!");
        return;
    }
    const auto &bank = GetRecordLink().bankedSeconds;
    if (uint32_t *banked = bank ? bank() : nullptr)
        AddSaturating(*banked, elapsed);
}
