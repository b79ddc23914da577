/*
 * Keeps the main window at one of the fixed sizes of the size table, with gWindowSize as the
 * current index. A requested size is matched to the nearest entry by Size; a new index passes
 * through ChangeWindowSize and FixWindowSize, which sets the globals and calls Size again to
 * resize the real window. ResizeTable adds what depends on the size: the place on the screen, the
 * off-screen views, the card mask and the buttons.
 */
#include <cstdio>
#include <cstdlib>

#include "KPLImage.h"
#include "KPLScreenFit.h"
#include "TAVCardImages.h"
#include "TAVDialogs.h"
#include "KPLUtilities.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVPreferences.h"
#include "TAVPrefsHooks.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"

namespace {
}

void TAVWindow::FixWindowSize()
{
    // The globals come first, because the next line passes the width and height they hold.
    SetWindowSizeGlobals();
    Size(gWindowWidth, gWindowHeight);
}

void TAVWindow::Size(int16_t width, int16_t height)
{
    // The request is dropped only when both are 0 or less; a single such value still takes part in
    // the search for the nearest size.
    if (width <= 0 && height <= 0)
        return;
    const int16_t closest = GetClosestSize(width, height);
    // A different index takes the detour through ChangeWindowSize, which comes back here with the
    // new entry's own dimensions; these match gWindowSize, so the second call resizes the window
    // and the recursion ends.
    if (closest == gWindowSize) {
        const TAVWindowSizeEntry *e = GetWindowSizeEntry(closest);
        KPLWindow::Size(e->width, e->height);
    } else {
        ChangeWindowSize(closest);
    }
}

void TAVWindow::ChangeWindowSize(int16_t index)
{
    if (index == gWindowSize)
        return;
    // Stored before FixWindowSize, since the globals are set from it and Size compares against it.
    gWindowSize = index;
    FixWindowSize();
}

int16_t TAVWindow::GetClosestSize(int16_t width, int16_t height)
{
    int16_t best = kSmallestWindowSize;
    int bestDistance = -1;
    for (int16_t i = kSmallestWindowSize; i <= kLargestWindowSize; ++i) {
        const TAVWindowSizeEntry *e = GetWindowSizeEntry(i);
        const int distance = std::abs(width - e->width) + std::abs(height - e->height);
        // A distance of -1 means nothing measured yet. For a request of 800 x 600, an entry of 640
        // x 480 would be 160 + 120 = 280 away. The strict comparison on a rising index keeps the
        // smaller one on a tie.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

KPLPoint TAVWindow::DimensionsOfWindowSize(int16_t index)
{
    if (const TAVWindowSizeEntry *e = GetWindowSizeEntry(index))
        return {e->height, e->width};
    return {gWindowHeight, gWindowWidth};
}

void TAVWindow::CalculatePerfectDocumentSize(const Rect *screen, Rect *rect, int16_t *index)
{
    const int screenWidth = screen->right - screen->left, screenHeight = screen->bottom - screen->top;
    int16_t chosen = kSmallestWindowSize;
    // Searching downwards makes the first fit the largest. The smallest size is not tested: it is
    // the answer even when it does not fit.
    for (int16_t i = kLargestWindowSize; i > kSmallestWindowSize; --i) {
        const TAVWindowSizeEntry *e = GetWindowSizeEntry(i);
        if (e->width <= screenWidth && e->height <= screenHeight) {
            chosen = i;
            break;
        }
    }
    *index = chosen;
    const TAVWindowSizeEntry *e = GetWindowSizeEntry(chosen);
    SetRect(rect, 0, 0, e->width, e->height);
}

void TAVWindow::DrawSplashIntoOffscreen()
{
    if (!gOffscreen1)
        return;
    KPLImage splash;
    splash.Load(gDepth, kSplashPictID);
    // Without the picture, off-screen 1 keeps what it holds.
    if (gErrorCode != 0 || !splash.HasBits())
        return;
    const int w = splash.bounds.Width(), h = splash.bounds.Height();
    // A picture 400 wide on a table 640 wide starts at (640 - 400) / 2 = 120; one larger than the
    // table gets a negative corner and overlaps both sides equally, give or take a pixel.
    const int top = (bounds.Height() - h) / 2, left = (bounds.Width() - w) / 2;
    KPLRect src = splash.bounds;
    KPLRect dst{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + h),
                static_cast<int16_t>(left + w)};
    gOffscreen1->Draw(&splash, 0, &src, &dst);
}

void TAVWindow::DrawSplash()
{
    DrawSplashIntoOffscreen();
    // The request copies from off-screen 1, so the splash has to be drawn there first.
    RequestDraw(this, kCopyFromOffscreen1, bounds, bounds);
}

namespace {
[[noreturn]] void ExitWithoutTable()
{
    const TAVWindowSizeEntry *smallest = GetWindowSizeEntry(kSmallestWindowSize);
    std::fprintf(stderr,
                 "TAV: there is not enough memory for the card table, not even at the smallest window "
                 "size (%d x %d).\n",
                 smallest->width, smallest->height);
    ExitToShell();
}
} // namespace

void AllocateEverythingOrExit()
{
    if (AllocateEverything() != 0)
        ExitWithoutTable();
}

int16_t LargestSizeWithin(int width, int height)
{
    const Rect room{0, 0, width, height};
    Rect window;
    int16_t index = kSmallestWindowSize;
    TAVWindow::CalculatePerfectDocumentSize(&room, &window, &index);
    return index;
}

namespace {
KPLMargins AroundTable()
{
    // Before the window exists nothing is taken off, and the room is the whole work area.
    return gTheWindow ? gTheWindow->OuterMargins() : KPLMargins{};
}

KPLPoint RoomIn(const KPLRect &area, const KPLMargins &around)
{
    // A KPLPoint takes v first, so the height precedes the width. An area 1024 wide and 740 high
    // with margins of 10 and 50 leaves h 1014, v 690.
    return {static_cast<int16_t>(area.Height() - around.Height()),
            static_cast<int16_t>(area.Width() - around.Width())};
}
} // namespace

KPLPoint TableRoom()
{
    return RoomIn(PrefsMainScreen(), AroundTable());
}

void FitMainWindowToScreen(const KPLPoint *wanted)
{
    const KPLRect area = PrefsMainScreen();
    if (!gTheWindow || area.IsEmpty())
        return;
    const KPLMargins around = AroundTable();
    const KPLPoint room = RoomIn(area, around);
    const int16_t fits = LargestSizeWithin(room.h, room.v);
    // The size only ever steps down here; a window smaller than the room is not enlarged.
    if (gWindowSize > fits)
        gTheWindow->ChangeWindowSize(fits);
    // Worked out after the possible step down, from the new globals and with the frame included.
    // An outer width of 660 in an area 1024 wide from left 0 is centred at 182.
    const int width = gWindowWidth + around.Width(), height = gWindowHeight + around.Height();
    const int left = wanted ? wanted->h : area.left + (area.Width() - width) / 2;
    const int top = wanted ? wanted->v : area.top + (area.Height() - height) / 2;
    const KPLPoint place = KPLPlaceInside(area, left, top, width, height);
    gTheWindow->Move(place.h, place.v);
}

void ResizeTable(int16_t width, int16_t height)
{
    if (!gTheWindow)
        return;
    gTheWindow->Size(width, height);
    // A larger window keeps its corner: it must not grow off the screen.
    KPLPoint at;
    gTheWindow->GetPosition(&at);
    FitMainWindowToScreen(&at);
    // The buttons go while the old off-screen views still exist, and the final size must be
    // settled before AllocateEverything makes the new ones.
    gTheWindow->HideButtons();
    if (AllocateEverything() != 0) {
        // Not even the smallest table: the deal is kept before the end.
        SavePrefsData();
        ExitWithoutTable();
    }
    // The mask and the button places follow the allocation because it may have settled on a
    // smaller size.
    SetUpCardMask();
    gTheWindow->MoveButtons();
    gDoUpdateDraw = 1;
}
