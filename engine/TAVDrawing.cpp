/*
 * Defines the shared request globals and builds the window copies and the highlight blend on them.
 * A masked copy first shapes gNewMask, then runs as install, copy and restore, in that order.
 */
#include "TAVDrawing.h"

#include "TAVGlobals.h"

KPLView *gDrawView = nullptr;
int16_t gDrawingMode = kNoDrawing;
KPLRect gSrcRect{};
KPLRect gDestRect{};
int16_t gPictID = 0;
int16_t gHiliteMode = 2;
uint16_t gBlendAmount = 0;
KPLRegion *gBlendHiliteRgn = nullptr;
CStack *gTheStack = nullptr;
int16_t gScoreToDraw = 0;
const char *gTheString = nullptr;

KPLView *gOffscreen1 = nullptr;
KPLView *gOffscreen2 = nullptr;
KPLRegion gNewMask;

void CopyToWindow(int16_t mode, const KPLRect &r)
{
    gSrcRect = r;
    gDestRect = r;
    gDrawingMode = mode;
    WindowRequest();
}

void CopyToWindowOutsideCard(const KPLRect &area, const KPLRect &card)
{
    gNewMask.Set(&area);
    KPLRegion shape;
    KPLRound round{card, gCardCurve, gCardCurve};
    shape.Set(&round);
    // What remains is the area less the rounded card, so the copy leaves the card's pixels on the
    // window untouched.
    gNewMask.Subtract(&shape);
    CopyToWindowWithinNewMask(kCopyFromOffscreen1, area);
}

void CopyToWindowWithinNewMask(int16_t mode, const KPLRect &r)
{
    gDrawingMode = kInstallMask;
    WindowRequest();
    CopyToWindow(mode, r);
    // The copy has overwritten the mode, so it is set again; without this request the window would
    // stay clipped to gNewMask.
    gDrawingMode = kRestoreMask;
    WindowRequest();
}

void BlendHilite(const KPLRect &r, int16_t corner)
{
    KPLRegion region;
    if (corner > 0) {
        KPLRound round{r, corner, corner};
        region.Set(&round);
    } else {
        region.Set(&r);
    }
    gBlendAmount = 40000;
    gBlendHiliteRgn = &region;
    gDrawingMode = kPaintBlendRgn;
    DrawRequest(gDrawView);
    // The region is a local, so the global must not point at it after the return.
    gBlendHiliteRgn = nullptr;
}
