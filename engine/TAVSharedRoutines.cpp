#include "TAVSharedRoutines.h"

#include "KPLUtilities.h"
#include "TAVGlobals.h"

void MyDelay(uint32_t ms)
{
    uint32_t start = GetFrameCounter();
    while (GetFrameCounter() - start < ms) {
    }
}

uint32_t PowersOfTwo(int16_t n)
{
    uint32_t result = 1;
    for (int16_t i = 0; i < n; ++i)
        result <<= 1;
    return result;
}

int16_t GetColumnSpacing()
{
    static constexpr int16_t kSpacing[] = {14, 16, 16, 18, 23, 26, 33};
    if (gWindowSize >= 1 && gWindowSize <= 7)
        return kSpacing[gWindowSize - 1];
    return 33;
}
