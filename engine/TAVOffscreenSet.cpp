/*
 * Makes, readies and disposes of the eight off-screen views that drawing goes through.
 * AllocateEverything builds the set from kCreators, stepping the window size down until all of it
 * fits. UpdateOffscreenViews and DrawEverything need that complete set and return -108 without it.
 * The views are shared through globals, so disposal clears each pointer and every new attempt
 * starts from none.
 */
#include "TAVOffscreenSet.h"

#include "CGame.h"
#include "CMovingPileOffView.h"
#include "KPLWindow.h"
#include "TAVBackground.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreen.h"
#include "TAVWindowSizes.h"

int16_t gDepth = 8;

namespace {
struct Creator {
    int16_t (*create)();
    bool (*made)();
    const char *failure;
};

// In the order of making; each failure is noted with its own text.
const Creator kCreators[] = {
    {CreateBackgroundOffView, [] { return gBackgroundOffView != nullptr; }, "Couldn't allocate Background offview."},
    {CreateOffscreen1, [] { return gOffscreen1 != nullptr; }, "Couldn't allocate Offscreen1."},
    {CreateOffscreen2, [] { return gOffscreen2 != nullptr; }, "Couldn't allocate Offscreen2."},
    {CreateCardsOffView, [] { return gCardsOffView != nullptr; }, "Couldn't create cards offview."},
    {CreateMovingPileOffView, [] { return gMovingPileOffView != nullptr; }, "Couldn't allocate moving pile Offview."},
    {CreateCardBackOffView, [] { return gCardBackOffView != nullptr; }, "Couldn't allocate Cardback Offview"},
    {CreateScoreIndentationOffView, [] { return gScoreIndentationOffView != nullptr; },
     "Couldn't allocate score indentation Offview"},
    {CreatePileOffView, [] { return gPileOffView != nullptr; }, "Couldn't allocate pile indentation Offview"},
};

// Stops at the first failure and leaves the views made so far; AllocateEverything disposes of them
// before it tries again or gives up.
bool CreateAll()
{
    for (const Creator &c : kCreators) {
        if (c.create() != 0 || !c.made()) {
            VDebugStr("%s", c.failure);
            return false;
        }
    }
    return true;
}

template <class View>
void Dispose(View *&view)
{
    if (!view)
        return;
    // Drawing requested after the disposal would otherwise go to a deleted view.
    if (gDrawView == view)
        gDrawView = nullptr;
    delete view;
    // The pointer came by reference, so this clears the global itself and a second disposal does
    // nothing.
    view = nullptr;
}

KPLRect WindowBounds()
{
    if (gKPLWindow)
        return gKPLWindow->bounds;
    return {0, 0, gWindowHeight, gWindowWidth};
}

// kInstallMask on an off-screen: its mask becomes the whole view.
void MaskWholeView(KPLView *view)
{
    gNewMask.Set(&view->bounds);
    gDrawingMode = kInstallMask;
    view->Draw();
}
} // namespace

// If size 3 fails and a smaller one is allowed, everything is disposed of and size 2 tried, and so
// on; the size that fits stays in gWindowSize.
int16_t AllocateEverything()
{
    // An error recorded earlier by something else must not cost a window size.
    const int32_t earlier = gErrorCode;
    gErrorCode = 0;
    if (gWindowSize > kLargestWindowSize) {
        gWindowSize = kLargestWindowSize;
        FixWindowSizeOfMainWindow();
    }
    for (;;) {
        DisposeAllTheOffscreenStuff();
        if (gErrorCode == 0 && CreateAll())
            break;
        // CreateImageOffView gives up while an error is recorded, so without this reset each
        // smaller size would fail as well.
        gErrorCode = 0;
        if (gWindowSize <= kSmallestWindowSize) {
            Beep();
            VDebugStr("Not enough memory for smallest window size. This means doom.");
            // Leave no part of a set behind that could be drawn through.
            DisposeAllTheOffscreenStuff();
            gErrorCode = earlier;
            return kCannotAllocateAnySize;
        }
        --gWindowSize;
        FixWindowSizeOfMainWindow();
    }
    if (earlier != 0)
        gErrorCode = earlier;
    return 0;
}

bool OffscreensAreComplete()
{
    // A view added to kCreators is checked here too, but DisposeAllTheOffscreenStuff has a list of
    // its own to extend.
    for (const Creator &c : kCreators)
        if (!c.made())
            return false;
    return true;
}

int16_t UpdateOffscreenViews()
{
    if (!OffscreensAreComplete())
        return -108;
    gSrcRect = gBackgroundOffView->bounds;
    gBackgroundOffView->Show();

    gDrawingMode = kErase;
    gSrcRect = gOffscreen1->bounds;
    gOffscreen1->Show();
    MaskWholeView(gOffscreen1);

    gDrawingMode = kErase;
    gSrcRect = gOffscreen2->bounds;
    gOffscreen2->Show();
    MaskWholeView(gOffscreen2);

    gCardsOffView->Show();
    gMovingPileOffView->Show();
    gCardBackOffView->Show();
    gScoreIndentationOffView->Show();
    gPileOffView->Show();
    gCardBackOffView->Draw();
    return 0;
}

int16_t DrawEverything()
{
    if (int16_t result = UpdateOffscreenViews(); result != 0)
        return result;
    // Without a game only the views are readied. With one, the layout is settled before the game
    // is drawn into off-screen 1.
    if (gGame) {
        gDrawView = gOffscreen1;
        gGame->AdjustLayout(0);
        gGame->CheckPilesForAdjustment();
        gGame->Draw();
        // The copy to the window is only set up here, as a request left in the globals.
        gDrawingMode = kCopyFromOffscreen1;
        gSrcRect = WindowBounds();
        gDestRect = gSrcRect;
    }
    return 0;
}

void DisposeAllTheOffscreenStuff()
{
    Dispose(gOffscreen1);
    Dispose(gOffscreen2);
    Dispose(gBackgroundOffView);
    Dispose(gCardsOffView);
    Dispose(gMovingPileOffView);
    Dispose(gCardBackOffView);
    Dispose(gPileOffView);
    Dispose(gScoreIndentationOffView);
}

int16_t CreateOffscreen(TAVOffscreen **out)
{
    // Image and view both take the window's size, so window coordinates hold in either off-screen.
    return CreateImageOffView(out, gDepth, gWindowWidth, gWindowHeight, gWindowWidth, gWindowHeight);
}

// Off-screen number id (0 or 1) into its global.
static int16_t CreateNumberedOffscreen(KPLView **global, int16_t id)
{
    TAVOffscreen *view = nullptr;
    int16_t result = CreateOffscreen(&view);
    // On failure the global keeps its value, which is null after a disposal.
    if (result == 0) {
        view->fID = id;
        *global = view;
    }
    return result;
}

int16_t CreateOffscreen1()
{
    return CreateNumberedOffscreen(&gOffscreen1, 0);
}

int16_t CreateOffscreen2()
{
    return CreateNumberedOffscreen(&gOffscreen2, 1);
}
