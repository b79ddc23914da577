/*
 * Draws the image of a run of cards in motion. A request arrives through the globals gDrawingMode,
 * gDestRect and gHiliteMode; DoDraw sends copies from off-screen 1 to the base class and renders
 * card faces itself.
 */
#include "CMovingPileOffView.h"

#include "KPLLog.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"

CMovingPileOffView *gMovingPileOffView = nullptr;

void CMovingPileOffView::CopyCardFaceOrTint()
{
    if (gHiliteMode == 2) {
        CopyInsideCard(gCardsOffView);
        return;
    }
    // A highlighted card of the run is tinted in place, not copied again.
    SetUpCardClip(gDestRect);
    PushMask(&fCardClipRgn);
    BlendForeground(fCardClipRgn, gHiliteMode == 0 ? 20000 : 40000);
    PopMask();
}

void CMovingPileOffView::DoDraw()
{
    switch (gDrawingMode) {
    case kNoDrawing:
    case kCopyFromOffscreen1:
        // As every off-screen view does, resetting the request as well.
        TAVOffscreen::DoDraw();
        return;
    case kCopyFromCardsView:
        CopyCardFaceOrTint();
        break;
    case kErase:
        KPLLog(KPLLogLevel::kTrace, "kErase in CMovingPileOffView::DoDraw() not implemented");
        break;
    default:
        VDebugStr("that drawing mode isn't supported yet.");
        break;
    }
    // Idle values for the next request: 2 gives an untinted face, so a highlight left over from
    // this card can't tint the next one.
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
