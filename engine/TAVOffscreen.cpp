/*
 * Carries out drawing requests on an off-screen view. A requester fills the request globals with
 * rectangles, a picture or a highlight kind and sets gDrawingMode; DoDraw then picks the routine.
 * Routines that clip build a region, push it as the mask, draw and pop it again, so pushes and
 * pops must stay paired. The rectangles are shared, and some routines change them, so a requester
 * sets them anew for each request. DrawStack makes nested requests with this view as gDrawView.
 */
#include "TAVOffscreen.h"

#include <algorithm>
#include <cstdio>

#include "CGame.h"
#include "CMovingPileOffView.h"
#include "CStack.h"
#include "KPLPattern.h"
#include "KPLRaster.h"
#include "TAVBackground.h"
#include "TAVCardDrawing.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"

namespace {
constexpr int16_t kStackSidePattern = 5000;
constexpr int16_t kStackBottomPattern = 5001;
constexpr int16_t kCornerPictID = 750;
constexpr uint16_t kRingBlend = 20000; // asked for by the ring modes; drawn opaque

// The band of the face cache that a highlight kind copies from.
int16_t BandOffset(int16_t hiliteMode)
{
    // Each band is four card heights tall: with cards 96 high, kind 2 reads from 0, kind 0 from
    // 384 and any other kind from 768.
    if (hiliteMode == 2)
        return 0;
    return static_cast<int16_t>((hiliteMode == 0 ? 4 : 8) * gCardHeight);
}

uint32_t Mix(uint32_t under, uint32_t over, uint32_t amount)
{
    // Each 8-bit channel moves from under towards over by amount/65535: 100 towards 200 at 32768
    // gives 100 + 50 = 150. The largest product, 255 * 65535, still fits a 32-bit int.
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((under >> shift) & 0xFF), b = static_cast<int>((over >> shift) & 0xFF);
        const int c = a + (b - a) * static_cast<int>(amount) / 65535;
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}
} // namespace

void TAVOffscreen::CopyFrom(KPLView *from, KPLRect src, KPLRect dst, int16_t mode)
{
    // The cast also yields null for a null view, so callers need not check theirs first.
    auto *offView = dynamic_cast<KPLOffView *>(from);
    if (offView && offView->image)
        Draw(offView->image, mode, &src, &dst);
}

// The view's mask, or the whole view when it has none (a view without a mask
// draws everywhere), kept to the rectangle that is drawn through it: a region
// of the whole view would be made and filled for every ring and grey card.
// Returns where the mask or the view starts.
static KPLPoint MaskOrWholeViewWithin(KPLView *view, const KPLRect &drawn, KPLRegion *out)
{
    KPLRegion *mask = view->GetMask();
    if (mask && !mask->IsEmpty()) {
        out->Set(&drawn);
        out->Intersect(mask);
        // This is the corner of the whole mask, not of the clipped part, so a pattern laid from it
        // does not shift with the rectangle drawn.
        return KPLPoint{mask->bounds.top, mask->bounds.left};
    }
    KPLRect within = drawn;
    within.Intersect(&view->bounds);
    out->Set(&within);
    return KPLPoint{view->bounds.top, view->bounds.left};
}

void TAVOffscreen::SetUpCardClip(const KPLRect &dst)
{
    // The card shape is shared: it is moved to dst, used and moved back by the same amount. A
    // return between the two offsets would misplace later clips.
    gCardMaskRgn.Offset(dst.left, dst.top);
    KPLRegion *mask = GetMask();
    if (mask && !mask->IsEmpty())
        mask->Intersect(&gCardMaskRgn, &fCardClipRgn);
    else
        fCardClipRgn.Set(&gCardMaskRgn);
    gCardMaskRgn.Offset(static_cast<int16_t>(-dst.left), static_cast<int16_t>(-dst.top));
}

void TAVOffscreen::SetUpRing(KPLRegion *ring, const KPLRect &r)
{
    MaskOrWholeViewWithin(this, r, ring);
    // For a card 96 high and 71 wide at (0, 0), the hole runs from 4 to 92 down and from 4 to 67
    // across.
    KPLRect inner{static_cast<int16_t>(r.top + 4), static_cast<int16_t>(r.left + 4), static_cast<int16_t>(r.bottom - 4),
                  static_cast<int16_t>(r.right - 4)};
    KPLRegion hole;
    hole.Set(&inner);
    ring->Subtract(&hole);
}

void TAVOffscreen::DrawCentredPicture(int16_t mode)
{
    KPLImage picture;
    picture.Load(gDepth, gPictID);
    const int w = picture.bounds.Width(), h = picture.bounds.Height();
    // Half the spare room goes on each side: a picture 40 wide in a rectangle 100 wide from 10
    // starts at 10 + 30 = 40. A larger picture sticks out on both sides.
    const int top = gDestRect.top + (gDestRect.Height() - h) / 2;
    const int left = gDestRect.left + (gDestRect.Width() - w) / 2;
    KPLRect at{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + h),
               static_cast<int16_t>(left + w)};
    if (picture.HasBits()) {
        KPLRect src = picture.bounds;
        Draw(&picture, mode, &src, &at);
    }
    gDestRect = at;
}

void TAVOffscreen::CopyInsideCard(KPLView *from)
{
    SetUpCardClip(gDestRect);
    PushMask(&fCardClipRgn);
    CopyFrom(from, gSrcRect, gDestRect);
    PopMask();
}

void TAVOffscreen::BlendForeground(const KPLRegion &region, uint16_t amount)
{
    EnsureColours();
    KPLColor colour{foreground.red, foreground.green, foreground.blue};
    BlendRegion(region, colour, amount);
}

void TAVOffscreen::BlendRegion(const KPLRegion &region, const KPLColor &colour, uint16_t amount)
{
    if (!drawable || region.IsEmpty())
        return;
    // Pixels are written straight into the image, so the loop limits keep x and y inside it, and
    // gc.clip is asked for each point.
    const uint32_t over = KPLPixelOf(colour);
    const KPLRect &b = region.bounds;
    for (int y = std::max<int>(b.top, 0); y < std::min<int>(b.bottom, drawable->Height()); ++y) {
        uint32_t *row = drawable->Row(y);
        for (int x = std::max<int>(b.left, 0); x < std::min<int>(b.right, drawable->Width()); ++x)
            if (region.Contains(x, y) && gc.clip.Allows(x, y))
                row[x] = Mix(row[x], over, amount);
    }
}

void TAVOffscreen::LineInColour(int x1, int y1, int x2, int y2, const KPLColor &colour)
{
    // The foreground stays at this colour afterwards, so a caller that draws on has to set it
    // back, as DrawStack does.
    SetForeColor(&colour);
    if (!drawable)
        return;
    const KPLFill fill{KPLPixelOf(colour), nullptr};
    KPLRaster::Line(x1, y1, x2, y2, [&](int x, int y) { KPLBlit::SetPixel(*drawable, gc.clip, fill, x, y); });
}

void TAVOffscreen::CopyCardFace()
{
    // The band must be ready before the copy, and its numbers 0, 1 and 2 must match BandOffset's
    // 0, 4 and 8 card heights. gSrcRect arrives relative to the first band and stays shifted
    // afterwards.
    if (gCardsOffView)
        gCardsOffView->EnsureBand(gHiliteMode == 2 ? 0 : gHiliteMode == 0 ? 1 : 2);
    gSrcRect.top = static_cast<int16_t>(gSrcRect.top + BandOffset(gHiliteMode));
    gSrcRect.bottom = static_cast<int16_t>(gSrcRect.bottom + BandOffset(gHiliteMode));
    CopyInsideCard(gCardsOffView);
}

void TAVOffscreen::CopyCardBack()
{
    // Any kind other than 2 copies nothing and only leaves the card's shape in fCardClipRgn.
    if (gHiliteMode == 2)
        CopyInsideCard(gCardBackOffView);
    else
        SetUpCardClip(gDestRect);
}

void TAVOffscreen::CopyMovingPile()
{
    KPLRound shape{gDestRect, gCardCurve, gCardCurve};
    fCardClipRgn.Set(&shape);
    PushMask(&fCardClipRgn);
    CopyFrom(gMovingPileOffView, gSrcRect, gDestRect);
    PopMask();
}

void TAVOffscreen::DrawPicture()
{
    KPLPicture picture;
    picture.Load(gPictID);
    Draw(&picture, &gDestRect);
}

void TAVOffscreen::DrawPictureClipped()
{
    KPLPicture picture;
    picture.Load(gPictID);
    // The clip is the rectangle asked for, but the picture keeps its natural size: 80 wide in a
    // rectangle 50 wide from 10, it shows up to 60, yet gDestRect ends at 90.
    KPLRegion clip;
    clip.Set(&gDestRect);
    PushMask(&clip);
    KPLRect at{gDestRect.top, gDestRect.left, static_cast<int16_t>(gDestRect.top + picture.bounds.Height()),
               static_cast<int16_t>(gDestRect.left + picture.bounds.Width())};
    Draw(&picture, &at);
    PopMask();
    gDestRect = at;
}

void TAVOffscreen::DrawScoreRing()
{
    KPLRegion ring;
    SetUpRing(&ring, gDestRect);
    if (gScoreIndentationOffView)
        gScoreIndentationOffView->GetSourceRect(&gSrcRect);
    SetBlend(kRingBlend);
    CopyThrough(ring, gScoreIndentationOffView);
}

void TAVOffscreen::EraseCard()
{
    CopyInsideCard(gBackgroundOffView);
}

void TAVOffscreen::PaintWhite()
{
    SetForeColor(&gMyWhiteColor);
    Paint(&gDestRect);
    // The foreground colour outlasts the request, so black is put back for what is drawn next.
    SetForeColor(&gMyBlackColor);
}

void TAVOffscreen::PaintBlend()
{
    // The highlight is mixed in, so the card or the table under it stays visible.
    if (gBlendHiliteRgn)
        BlendForeground(*gBlendHiliteRgn, gBlendAmount);
}

void TAVOffscreen::DrawPileRing()
{
    KPLRegion ring;
    SetUpRing(&ring, gDestRect);
    SetBlend(kRingBlend);
    CopyThrough(ring, gPileOffView);
}

void TAVOffscreen::GreyCard()
{
    // Only the destination is inset. gSrcRect is used as given, so an unscaled copy needs a source
    // already 8 smaller each way.
    gDestRect = {static_cast<int16_t>(gDestRect.top + 4), static_cast<int16_t>(gDestRect.left + 4),
                 static_cast<int16_t>(gDestRect.bottom - 4), static_cast<int16_t>(gDestRect.right - 4)};
    KPLRegion grey;
    const KPLPoint origin = MaskOrWholeViewWithin(this, gDestRect, &grey);
    // The checks line up as they would over the whole view.
    grey.Stipple(origin.h, origin.v);
    CopyThrough(grey, gCardsOffView);
}

void TAVOffscreen::CopyThrough(KPLRegion &region, KPLView *from)
{
    PushMask(&region);
    if (!region.IsEmpty()) // an empty region would not clip at all
        CopyFrom(from, gSrcRect, gDestRect, 5);
    PopMask();
}

void TAVOffscreen::DrawCorner()
{
    KPLPicture corner;
    corner.Load(kCornerPictID);
    KPLRect r{static_cast<int16_t>(gWindowHeight - 15), static_cast<int16_t>(gWindowWidth - 15), gWindowHeight,
              gWindowWidth};
    Draw(&corner, &r);
}

void TAVOffscreen::InstallMask()
{
    InstallNewMask(*this, fSavedMaskRgn);
}

void TAVOffscreen::DoDraw()
{
    // The mode is read once here, so nested requests made from a case may overwrite gDrawingMode.
    switch (gDrawingMode) {
    case kNoDrawing:
        VDebugStr("drawing mode wasn't set");
        break;
    case kCopyFromOffscreen1:
        CopyFrom(gOffscreen1, gSrcRect, gDestRect);
        break;
    case kCopyFromOffscreen2:
        CopyFrom(gOffscreen2, gSrcRect, gDestRect);
        break;
    case kCopyFromCardsView:
        CopyCardFace();
        break;
    case kCopyFromBackground:
        CopyFrom(gBackgroundOffView, gSrcRect, gDestRect);
        break;
    case kCopyCardBack:
        CopyCardBack();
        break;
    case kCopyMovingPile:
        CopyMovingPile();
        break;
    case kDrawScore:
        if (gGame)
            gGame->ReallyDrawScore(gScoreToDraw);
        break;
    case kDrawPicture:
        DrawPicture();
        break;
    case kDrawNothing:
        break;
    case kDrawPictureClipped:
        DrawPictureClipped();
        break;
    case kDrawCentredPicture:
        DrawCentredPicture(0);
        break;
    case kDrawScoreRing:
        DrawScoreRing();
        break;
    case kDrawString:
        Draw(gTheString, gDestRect.left, gDestRect.top, 0);
        break;
    case kDrawCentredPictureInset:
        DrawCentredPicture(3);
        break;
    case kErase:
        CopyFrom(gBackgroundOffView, gSrcRect, gSrcRect);
        break;
    case kEraseCard:
        EraseCard();
        break;
    case kPaintWhite:
        PaintWhite();
        break;
    case kPaintRect:
        Paint(&gSrcRect);
        break;
    case kPaintBlendRgn:
        PaintBlend();
        break;
    case kDrawStackAndEmpty:
        DrawStack(1);
        break;
    case kDrawStack:
        DrawStack(0);
        break;
    case kDrawPileRing:
        DrawPileRing();
        break;
    case kGreyCard:
        GreyCard();
        break;
    case kDrawCorner:
        DrawCorner();
        break;
    case kInstallMask:
        InstallMask();
        break;
    case kRestoreMask:
        SetMask(&fSavedMaskRgn);
        break;
    default:
        // Modes common to all views are tried last, and only a refusal there is reported.
        if (!DrawModeOfEveryView(*this))
            VDebugStr("that drawing mode isn't supported yet.");
        break;
    }
    // Reset whatever the mode was, so a draw without a new request is reported instead of
    // repeating the last one.
    gHiliteMode = 2;
    gDrawingMode = kNoDrawing;
}

void TAVOffscreen::DrawStack(uint8_t drawEmpty)
{
    CStack *pile = gTheStack;
    if (!pile)
        return;
    // The top card and the empty look are drawn by requests: into this view.
    KPLView *requester = gDrawView;
    // Both ways out below put requester back; a new early return must do so too.
    gDrawView = this;
    const int16_t n = pile->GetNumberOfCards();
    // T is the top card's place, B the bottom card's and M that of the last card of a full pile.
    // The union of B and M covers the pile at its largest, so erasing it also clears what a
    // thicker pile left.
    const KPLRect T = pile->CardRect(n);
    KPLRect B = pile->CardRect(1);
    const KPLRect M = pile->CardRect(pile->GetMaxCards());

    if (n == 0) {
        // There is no card 1 in an empty pile, so the place CardRect gives for 0 stands in for it.
        B = T;
        KPLRect R = RectInset(RectUnion(B, M), -2, -2);
        CopyFrom(gBackgroundOffView, R, R);
        // The qualified call runs CPile's own Draw, not an override in the pile's class.
        if (drawEmpty == 1)
            pile->CPile::Draw();
        gDrawView = requester;
        return;
    }

    if (!fStackSide.isPixmap)
        fStackSide.Load(kStackSidePattern);
    if (!fStackBottom.isPixmap)
        fStackBottom.Load(kStackBottomPattern);
    KPLPattern black;
    black.SetBlack();
    const KPLRect R = RectUnion(B, M);
    CopyFrom(gBackgroundOffView, R, R);

    // The side is the slanted strip between the left edges of the top and bottom cards: with
    // T.left 110 and B.left 100 it is 10 wide. The first point is added again to close the
    // outline.
    KPLPolygon polygon;
    polygon.Reset();
    polygon.Add(T.left, static_cast<int16_t>(T.top + 2));
    polygon.Add(B.left, static_cast<int16_t>(B.top + 3));
    polygon.Add(B.left, static_cast<int16_t>(B.bottom - 3));
    polygon.Add(T.left, static_cast<int16_t>(T.bottom - 3));
    polygon.Add(T.left, static_cast<int16_t>(T.top + 2));
    SetPattern(&fStackSide);
    Paint(&polygon);

    polygon.Reset();
    polygon.Add(T.left, T.bottom);
    polygon.Add(B.left, B.bottom);
    polygon.Add(static_cast<int16_t>(B.right - 2), B.bottom);
    polygon.Add(static_cast<int16_t>(T.right - 2), T.bottom);
    polygon.Add(T.left, T.bottom);
    SetPattern(&fStackBottom);
    Paint(&polygon);

    // Five parallel lines, each one pixel right of or below the last and alternately grey and
    // black, cover the corner where side and bottom meet. Piles of up to 4 cards go without.
    if (n > 4) {
        SetPattern(&black);
        LineInColour(B.left, B.bottom - 3, T.left - 1, T.bottom - 2, gMyGrayColor);
        LineInColour(B.left + 1, B.bottom - 3, T.left, T.bottom - 2, gMyBlackColor);
        LineInColour(B.left + 1, B.bottom - 2, T.left, T.bottom - 1, gMyGrayColor);
        LineInColour(B.left + 2, B.bottom - 2, T.left + 1, T.bottom - 1, gMyBlackColor);
        LineInColour(B.left + 2, B.bottom - 1, T.left + 1, T.bottom, gMyGrayColor);
        SetForeColor(&gMyBlackColor);
    }

    // Needed for small piles too: they skip the block above and would still have fStackBottom as
    // the pattern.
    SetPattern(&black);
    int16_t value = 0, suit = 0;
    pile->GetCardInfo(n, &value, &suit);
    DrawCard(value, suit, &T, pile->IsFaceUp(n) ? 1 : 0);
    gDrawView = requester;
}
