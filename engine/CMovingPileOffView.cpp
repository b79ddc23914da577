#include "CMovingPileOffView.h"

#include "KPLLog.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"

CMovingPileOffView *gMovingPileOffView = nullptr;

void CMovingPileOffView::DoDraw()
{
    switch (gDrawingMode) {
    case kNoDrawing:
    case kCopyFromOffscreen1:
        // As every off-screen view does, resetting the request as well.
        TAVOffscreen::DoDraw();
        return;
    case kCopyFromCardsView:
        SetUpCardClip(gDestRect);
        PushMask(&fCardClipRgn);
        if (gHiliteMode == 2) {
            CopyFrom(gCardsOffView, gSrcRect, gDestRect);
        } else {
            EnsureColours();
            KPLColor colour{foreground.red, foreground.green, foreground.blue};
            BlendRegion(fCardClipRgn, colour, gHiliteMode == 0 ? 20000 : 40000);
        }
        PopMask();
        break;
    case kErase:
        KPLLog(KPLLogLevel::kTrace, "kErase in CMovingPileOffView::DoDraw() not implemented");
        break;
    default:
        VDebugStr("that drawing mode isn't supported yet.");
        break;
    }
    gHiliteMode = 2;
    gDrawingMode = kNoDrawing;
}

int16_t CreateMovingPileOffView()
{
    CMovingPileOffView *view = nullptr;
    int16_t result = CreateImageOffView(&view, 8, gCardWidth, gWindowHeight, gCardWidth, gWindowHeight);
    if (result == 0)
        gMovingPileOffView = view;
    return result;
}
