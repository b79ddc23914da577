/*
 * Maps a size index to a fixed row of measurements and copies that row into the globals that the
 * window is then sized from.
 */
#include "TAVWindowSizes.h"

#include <array>

#include "KPLWindow.h"
#include "TAVGlobals.h"

namespace {
constexpr std::array<TAVWindowSizeEntry, 7> kSizes{{
    {508, 302, 38, 53, 14},
    {636, 340, 48, 68, 16},
    {636, 400, 48, 68, 16},
    {800, 500, 56, 80, 18},
    {1000, 625, 72, 100, 23},
    {1210, 740, 90, 125, 26},
    {1460, 850, 108, 150, 33},
}};
} // namespace

const TAVWindowSizeEntry *GetWindowSizeEntry(int16_t index)
{
    if (index < kSmallestWindowSize || index > kLargestWindowSize)
        return nullptr;
    // Indexes count from 1 and rows from 0, so index 4 gives the 800 by 500 row.
    return &kSizes[static_cast<size_t>(index - 1)];
}

void SetWindowSizeGlobals()
{
    const TAVWindowSizeEntry *e = GetWindowSizeEntry(gWindowSize);
    if (!e)
        return;
    gWindowWidth = e->width;
    gWindowHeight = e->height;
    gCardWidth = e->cardWidth;
    gCardHeight = e->cardHeight;
}

void FixWindowSizeOfMainWindow()
{
    SetWindowSizeGlobals();
    // Without a window only the globals change.
    if (gKPLWindow)
        gKPLWindow->Size(gWindowWidth, gWindowHeight);
}
