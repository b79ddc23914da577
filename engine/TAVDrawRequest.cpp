#include "TAVDrawing.h"

// Until the views exist every request is dropped as an executor would drop it.

void DrawRequest(KPLView *)
{
    gDrawingMode = 0;
    gHiliteMode = 2;
}

void WindowRequest()
{
    gDrawingMode = 0;
}

KPLRect ViewBounds(KPLView *)
{
    return {};
}

KPLRegion *ViewMask(KPLView *)
{
    return nullptr;
}

void PushViewMask(KPLView *, KPLRegion *)
{
}

void PopViewMask(KPLView *)
{
}

KPLPoint WindowMouseLoc()
{
    return {};
}
