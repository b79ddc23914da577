#include "KPLView.h"
#include "KPLWindow.h"
#include "TAVDrawing.h"

// A request to a view that does not exist (a game without a table, or a set
// that could not be made) is dropped and reset as an executor would.

void DrawRequest(KPLView *view)
{
    if (view) {
        view->Draw();
        return;
    }
    gDrawingMode = 0;
    gHiliteMode = 2;
}

void WindowRequest()
{
    if (gKPLWindow)
        gKPLWindow->Draw();
    gDrawingMode = 0;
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
