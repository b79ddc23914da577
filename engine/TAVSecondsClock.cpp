/*
 * Answers from the installed clock when there is one, otherwise reads the system date afresh on
 * each call.
 */
#include "TAVSecondsClock.h"

#include <utility>

#include "KPLDate.h"

namespace {
std::function<uint32_t()> sSecondsClock;
}

uint32_t TAVNowSeconds()
{
    if (sSecondsClock)
        return sSecondsClock();
    KPLDate now;
    now.Get();
    return static_cast<uint32_t>(now.seconds);
}

void SetSecondsClock(std::function<uint32_t()> clock)
{
    sSecondsClock = std::move(clock);
}
