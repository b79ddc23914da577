/*
 * Hands the request held in the drawing globals to a view or to the window, and wraps view access
 * so that callers need not test for null. RequestDraw fills mode and rectangles first; the other
 * globals a mode needs must be set before it is called.
 */
#include "KPLLog.h"
#include "KPLView.h"
#include "KPLWindow.h"
#include "TAVDrawing.h"

void DrawRequest(KPLView *view)
{
    if (view) {
        view->Draw();
        return;
    }
    // A dropped request must not leave its mode or highlight behind for the next one.
    gDrawingMode = kNoDrawing;
    gHiliteMode = 2;
}

void RequestDraw(KPLView *view, TAVDrawMode mode, const KPLRect &src, const KPLRect &dst)
{
    gSrcRect = src;
    gDestRect = dst;
    gDrawingMode = mode;
    DrawRequest(view);
}

void CopyOffscreen1IntoOffscreen2(const KPLRect &r)
{
    // Off-screen 2 stays the drawing view afterwards; the caller switches back when its image is
    // composed.
    gDrawView = gOffscreen2;
    RequestDraw(gOffscreen2, kCopyFromOffscreen1, r, r);
}

int16_t RunHeight(int16_t count, int16_t dy)
{
    // Three cards 150 high with dy 20 take 150 + 2 * 20 = 190.
    return static_cast<int16_t>(gCardHeight + dy * (count - 1));
}

bool DrawModeOfEveryView(KPLView &view)
{
    switch (gDrawingMode) {
    case kFrameRect:
        view.Frame(&gSrcRect);
        return true;
    case kFrameOval:
        KPLLog(KPLLogLevel::kTrace, "kFrameOval: not implemented");
        return true;
    default:
        return false;
    }
}

void InstallNewMask(KPLView &view, KPLRegion &saved)
{
    // Saved before SetMask replaces it, so that the old mask can be put back.
    saved.Set(view.GetMask());
    view.SetMask(&gNewMask);
}

void WindowRequest()
{
    if (gKPLWindow)
        gKPLWindow->Draw();
    else
        gDrawingMode = kNoDrawing;
}

KPLRect ViewBounds(KPLView *view)
{
    return view ? view->bounds : KPLRect{};
}

KPLRegion *ViewMask(KPLView *view)
{
    return view ? view->GetMask() : nullptr;
}

void PushViewMask(KPLView *view, KPLRegion *mask)
{
    if (view)
        view->PushMask(mask);
}

void PopViewMask(KPLView *view)
{
    if (view)
        view->PopMask();
}

KPLPoint WindowMouseLoc()
{
    KPLPoint p{gKPLMouseY, gKPLMouseX};
    if (gKPLWindow)
        gKPLWindow->GetMouseLoc(&p);
    return p;
}
