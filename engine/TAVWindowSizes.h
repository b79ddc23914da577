#pragma once
#include <cstdint>

// The seven window sizes: window content size, card size and the vertical
// step of tableau cards. Indexes 2 and 3 differ only in window height.
struct TAVWindowSizeEntry {
    int16_t width;
    int16_t height;
    int16_t cardWidth;
    int16_t cardHeight;
    int16_t columnSpacing;
};

inline constexpr int16_t kSmallestWindowSize = 1;
inline constexpr int16_t kLargestWindowSize = 7;

// The entry of a size index; null outside 1 to 7.
const TAVWindowSizeEntry *GetWindowSizeEntry(int16_t index);

// gWindowWidth, gWindowHeight, gCardWidth and gCardHeight from gWindowSize;
// an index outside 1 to 7 keeps the current values.
void SetWindowSizeGlobals();

// The window takes the size of gWindowSize: the globals, then the main
// window's Size with them (which the main window turns into its size index).
void FixWindowSizeOfMainWindow();
