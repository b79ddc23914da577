/*
 * Turns handedness and the cheat state into cursor ids, and steps the busy cursor through ids 1 to
 * 8.
 */
#include "TAVCursors.h"

#include "KPLCursor.h"
#include "TAVGlobals.h"

int16_t gCursorIndex = 0;

namespace {
// The hand's cursor id: normal, left-handed, and during a cheat click,
// counted or free.
int16_t HandCursor(int16_t normal, int16_t leftHanded, int16_t counted, int16_t countedLeft)
{
    if (gCheatMode == 1) {
        if (gCountCheat == 1)
            return gLeftHanded ? countedLeft : counted;
        // A free cheat looks the same for the open and the closed hand, unlike a counted one.
        return gLeftHanded ? 19 : 18;
    }
    return gLeftHanded ? leftHanded : normal;
}
} // namespace

void MyShowArrowCursor()
{
    if (gLeftHanded)
        KPLShowCursor(9);
    else
        KPLShowArrowCursor();
}

void SetOpenHandCursor()
{
    KPLShowCursor(HandCursor(10, 14, 12, 16));
}

void SetClosedHandCursor()
{
    KPLShowCursor(HandCursor(11, 15, 13, 17));
}

void NextCursor()
{
    // Step 7 wraps to 0; ids run one higher, so the first call shows cursor 2.
    gCursorIndex = static_cast<int16_t>((gCursorIndex + 1) % 8);
    KPLShowCursor(static_cast<int16_t>(gCursorIndex + 1));
}
