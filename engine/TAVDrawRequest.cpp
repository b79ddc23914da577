#include "KPLView.h"
#include "KPLWindow.h"
#include "TAVDrawing.h"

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
    else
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
