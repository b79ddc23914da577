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
// The window's mask saved by mode 34.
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
    // No drawing area on the screen yet (or none at all): the buffer is
    // brought up to date all the same, and shown by the first expose.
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

void TAVWindow::Execute(const KPLRect &a)
{
    if (gDoUpdateDraw) {
        gDoUpdateDraw = 0;
        gResponseToResize = 1;
        const int16_t result = DrawEverything();
        RedrawButtonsAndHighlights();
        gResponseToResize = 0;
        // The whole table is put in place now and the request is used up, so
        // that no later expose copies it again to the wrong place.
        if (result == 0 && gOffscreen1)
            CopyUnclipped(gOffscreen1->Pixels(), &bounds, &bounds);
        gDrawingMode = kNoDrawing;
        return;
    }
    KPLRect src = a;
    switch (gDrawingMode) {
    case kNoDrawing:
        if (gOffscreen1)
            CopyUnclipped(gOffscreen1->Pixels(), &src, &src);
        break;
    case kCopyFromOffscreen1:
        if (gOffscreen1) {
            KPLRect dst = Moved(a, gSrcRect);
            CopyUnclipped(gOffscreen1->Pixels(), &src, &dst);
        }
        break;
    case kCopyFromOffscreen2:
        if (gOffscreen2) {
            KPLRect dst = Moved(a, gSrcRect);
            KPLView::Draw(gOffscreen2->Pixels(), 1, &src, &dst);
        }
        break;
    case kCopyFromCardsView:
        KPLLog(KPLLogLevel::kTrace, "kCopyFromCardsView in ExposeEvent() not implemented");
        break;
    case kCopyCardBack:
        if (gCardBackOffView) {
            KPLRect from = Moved(gSrcRect, a);
            KPLRect dst = gSrcRect;
            CopyUnclipped(gCardBackOffView->Pixels(), &from, &dst);
        }
        break;
    case kDrawSplash:
        DrawSplashIntoOffscreen();
        if (gOffscreen1)
            CopyUnclipped(gOffscreen1->Pixels(), &bounds, &bounds);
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
        sSavedWindowMask.Set(GetMask());
        SetMask(&gNewMask);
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
