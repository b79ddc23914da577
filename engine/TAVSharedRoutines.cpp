/*
 * Small helpers that wait on the frame counter, double in a loop and read the size table.
 */
#include "TAVSharedRoutines.h"

#include "KPLUtilities.h"
#include "TAVGlobals.h"
#include "TAVWindowSizes.h"

void MyDelay(uint32_t ms)
{
    uint32_t start = GetFrameCounter();
    while (GetFrameCounter() - start < ms) {
    }
}

uint32_t PowersOfTwo(int16_t n)
{
    uint32_t result = 1;
    // With n of 3 this doubles 1 to 8; from 32 on the bit is shifted out and 0 is left.
    for (int16_t i = 0; i < n; ++i)
        result <<= 1;
    return result;
}

int16_t GetColumnSpacing()
{
    const TAVWindowSizeEntry *e = GetWindowSizeEntry(gWindowSize);
    return e ? e->columnSpacing : 33;
}
