#pragma once
// The preferences dialog: the window size (taken at once), the hand and the
// game options (taken on OK). The options are player options: they reach the
// store with the player record.
#include <cstdint>

#include "KPLGeometry.h"

// How many of the seven window sizes the size menu offers when the table
// has `room` on the screen (TableRoom): those that fit, at least the first.
int16_t OfferedWindowSizes(KPLPoint room);
// The size menu item shown for size index `windowSize` (1 to 7) when
// `offered` items are offered: its own, or the last offered one.
int16_t ShownWindowSizeItem(int16_t windowSize, int16_t offered);
// The label of size menu item 0 to 6 ("512 x 342" ...); "" outside.
const char *WindowSizeItemLabel(int16_t item);

// The values the dialog edits, as working copies: each check box flips its
// own between 0 and 1; leftHanded follows the left-hand radio button.
struct TAVPrefsChoices {
    int32_t flyingCards = 0;
    int32_t statsAfterGame = 0;
    int32_t autoPlay = 0;
    int32_t showScore = 0;
    int32_t voice = 0;
    int32_t cardFace = 0;
    int32_t leftHanded = 0;

    // The copies of the options in force (the card face of the current player).
    static TAVPrefsChoices Current();
};

// Ends the dialog: OK (result non-zero) takes the choices and draws the
// table again when the score or the card faces changed; Cancel, Escape and
// the close box change nothing but the window size, which goes back to
// `sizeAtOpen`.
void FinishPrefsDialog(int32_t result, const TAVPrefsChoices &choices, int16_t sizeAtOpen);

// The size menu's handler: the main window takes the size of item `item`
// (0 to 6) at once. Returns 1.
int16_t WindowSizeChosen(int16_t item);

void DoPrefsDialog();
