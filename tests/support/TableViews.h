#pragma once
// The drawing state of a table made the way the program makes it at start-up,
// for tests that draw on real off-screen views. The window size is the
// caller's to choose first.
#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "TAVCardImages.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"

namespace tabletest {

// Colours, card mask and built-in backgrounds, with no game chosen and no error.
inline void PrepareTableDrawing()
{
    gCardCurve = 8;
    SetUpColors();
    SetUpCardMask();
    gBGManager.IBGManager();
    gGameChoice = 0;
    gErrorCode = 0;
}

// Makes the off-screen views and paints them; fails with the step that failed.
inline ::testing::AssertionResult MakeTableViews()
{
    if (const int16_t e = AllocateEverything(); e != 0)
        return ::testing::AssertionFailure() << "AllocateEverything() gave " << e;
    if (const int16_t e = UpdateOffscreenViews(); e != 0)
        return ::testing::AssertionFailure() << "UpdateOffscreenViews() gave " << e;
    return ::testing::AssertionSuccess();
}

} // namespace tabletest
