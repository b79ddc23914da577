#pragma once
#include <cstdint>

class TAVOffscreen;

// The colour depth the off-screen views are asked for.
extern int16_t gDepth;

// Result of AllocateEverything when not even the smallest window size fits.
inline constexpr int16_t kCannotAllocateAnySize = -666;

// Makes the whole set of off-screen views at the current window size,
// stepping the size down while memory runs short: 0, or -666 with nothing
// made when even size 1 does not fit.
int16_t AllocateEverything();
// Draws the views that need it (the first time after they were made; the
// card back every time): 0, or non-zero when the set is incomplete.
int16_t UpdateOffscreenViews();
// Refreshes the views and draws the current game into off-screen 1, leaving
// a window request that copies the whole table to the screen. Non-zero when
// the set is incomplete (nothing drawn).
int16_t DrawEverything();
void DisposeAllTheOffscreenStuff();
// True when every view of the set exists.
bool OffscreensAreComplete();

int16_t CreateOffscreen(TAVOffscreen **out);
int16_t CreateOffscreen1();
int16_t CreateOffscreen2();
