#include "KPLLog.h"
#include "KPLUtilities.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVWindow.h"

TAVWindow *gTheWindow = nullptr;
int32_t gDoUpdateDraw = 0;

namespace {
// The window's mask saved by kInstallMask.
KPLRegion sSavedWindowMask;

KPLRect Moved(const KPLRect &r, const KPLRect &to)
{
    return {to.top, to.left, static_cast<int16_t>(to.top + r.Height()), static_cast<int16_t>(to.left + r.Width())};
}
} // namespace

void TAVWindow::DoDraw()
{
    KPLRect area = gDestRect;
    executed_ = false;
    Invalidate(&area);
    // No drawing area on the screen (no display): the buffer is the window
    // and is brought up to date all the same. Before the drawing area is
    // realised nothing of this need reach the screen: the first expose draws
    // the exposed area anew from off-screen 1.
    if (!executed_)
        Execute(area);
}

void TAVWindow::Expose(KPLRect *area)
{
    if (!exposedOnce_) {
        exposedOnce_ = true;
        FirstExpose();
    }
    Execute(*area);
    executed_ = true;
}

void TAVWindow::CopyFromOffscreen1(const KPLRect &from, const KPLRect &to)
{
    if (gOffscreen1)
        CopyUnclipped(gOffscreen1->Pixels(), &from, &to);
}

void TAVWindow::CopyFromOffscreen2(KPLRect from, KPLRect to)
{
    if (gOffscreen2)
        KPLView::Draw(gOffscreen2->Pixels(), 1, &from, &to);
}

void TAVWindow::CopyCardBack(const KPLRect &area)
{
    const KPLRect to = gSrcRect;
    if (gCardBackOffView)
        CopyUnclipped(gCardBackOffView->Pixels(), &area, &to);
}

void TAVWindow::RedrawWholeTable()
{
    gResponseToResize = 1;
    const int16_t result = DrawEverything();
    RedrawButtonsAndHighlights();
    gResponseToResize = 0;
    // The whole table is put in place now and the request is used up, so
    // that no later expose copies it again to the wrong place.
    if (result == 0)
        CopyFromOffscreen1(bounds, bounds);
}

void TAVWindow::ShowSplash()
{
    DrawSplashIntoOffscreen();
    CopyFromOffscreen1(bounds, bounds);
}

void TAVWindow::Execute(const KPLRect &a)
{
    if (gDoUpdateDraw) {
        gDoUpdateDraw = 0;
        RedrawWholeTable();
        gDrawingMode = kNoDrawing;
        return;
    }
    switch (gDrawingMode) {
    case kNoDrawing:
        CopyFromOffscreen1(a, a);
        break;
    case kCopyFromOffscreen1:
        CopyFromOffscreen1(a, Moved(a, gSrcRect));
        break;
    case kCopyFromOffscreen2:
        CopyFromOffscreen2(a, Moved(a, gSrcRect));
        break;
    case kCopyFromCardsView:
        KPLLog(KPLLogLevel::kTrace, "kCopyFromCardsView in ExposeEvent() not implemented");
        break;
    case kCopyCardBack:
        CopyCardBack(Moved(gSrcRect, a));
        break;
    case kDrawSplash:
        ShowSplash();
        break;
    case kFrameRoundRect:
        KPLLog(KPLLogLevel::kTrace, "kFrameRoundRect: not implemented");
        break;
    case kPaintRect:
        break;
    case kPaintBlendRgn:
        KPLLog(KPLLogLevel::kTrace, "kPaintBlendRgn on GameWindow");
        break;
    case kInstallMask:
        InstallNewMask(*this, sSavedWindowMask);
        break;
    case kRestoreMask:
        SetMask(&sSavedWindowMask);
        break;
    default:
        if (!DrawModeOfEveryView(*this))
            VDebugStr("The window drawing code met drawing mode %d, which it does not handle.", gDrawingMode);
        break;
    }
    gDrawingMode = kNoDrawing;
}
