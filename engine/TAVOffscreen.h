#pragma once
#include <cstdint>

#include "KPLColor.h"
#include "KPLPattern.h"
#include "KPLRegion.h"
#include "TAVImageOffView.h"

// Off-screen 1 (the table without moving cards) and off-screen 2 (where
// moving cards are composed). DoDraw carries out the drawing request in the
// request globals and resets it: gDrawingMode to kNoDrawing and gHiliteMode to 2.
class TAVOffscreen : public TAVImageOffView {
public:
    void DoDraw() override;
    // The squared pile gTheStack: its edge, its bottom and its top card; an
    // empty pile shows its empty look only when drawEmpty is 1.
    void DrawStack(uint8_t drawEmpty);

    int16_t fID = 0;          // 0 off-screen 1, 1 off-screen 2
    KPLRegion fSavedMaskRgn;  // the mask saved by kInstallMask
    KPLRegion fCardClipRgn;   // the clip of one masked card draw

protected:
    // Copies from another off-screen's image: a plain copy, or scaled when the
    // sizes differ. Nothing happens when that view does not exist.
    void CopyFrom(KPLView *from, KPLRect src, KPLRect dst, int16_t mode = 1);
    // The card's rounded shape at dst within the current mask, into the card clip.
    void SetUpCardClip(const KPLRect &dst);
    // The current mask within r, except r inset by 4: a 4-pixel border.
    void SetUpRing(KPLRegion *ring, const KPLRect &r);
    // Copies gSrcRect of from to gDestRect (mode 5) through the region;
    // nothing where the region is empty.
    void CopyThrough(KPLRegion &region, KPLView *from);
    // A picture resource centred in gDestRect at its natural size; gDestRect
    // becomes the rectangle it took.
    void DrawCentredPicture(int16_t mode);
    // Copies gSrcRect of from to gDestRect, clipped to the card's shape there.
    void CopyInsideCard(KPLView *from);
    // Mixes the foreground colour into region (see BlendRegion).
    void BlendForeground(const KPLRegion &region, uint16_t amount);
    // Mixes colour into the region's points: amount of 65535 is opaque.
    void BlendRegion(const KPLRegion &region, const KPLColor &colour, uint16_t amount);
    void LineInColour(int x1, int y1, int x2, int y2, const KPLColor &colour);

private:
    // The squared pile's edge and bottom, read at the pile's first drawing
    // and kept: a deal draws its piles dozens of times.
    KPLPattern fStackSide;
    KPLPattern fStackBottom;

    // What DoDraw does for the modes that take more than one call.
    void CopyCardFace();
    void CopyCardBack();
    void CopyMovingPile();
    void DrawPicture();
    void DrawPictureClipped();
    void DrawScoreRing();
    void EraseCard();
    void PaintWhite();
    void PaintBlend();
    void DrawPileRing();
    void GreyCard();
    void DrawCorner();
    void InstallMask();
};
