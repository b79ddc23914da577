#pragma once
#include <algorithm>
#include <cstdint>

#include "KPLGeometry.h"
#include "KPLRegion.h"

class KPLView;
class CStack;

// What a drawing request asks of the view that carries it out. The numbers
// are the values of gDrawingMode; the gaps are modes no view knows.
enum TAVDrawMode : int16_t {
    kNoDrawing = 0,
    kCopyFromOffscreen1 = 1,
    kCopyFromOffscreen2 = 2,
    kCopyFromCardsView = 4,
    kCopyFromBackground = 5,
    kCopyCardBack = 6,
    kCopyMovingPile = 7,
    kDrawScore = 8,
    kDrawSplash = 9,
    kDrawPicture = 12,
    kDrawNothing = 13,
    kDrawPictureClipped = 14,
    kDrawCentredPicture = 15,
    kDrawScoreRing = 16,
    kDrawString = 18,
    kDrawCentredPictureInset = 19,
    kErase = 20,
    kEraseCard = 21,
    kPaintWhite = 22,
    kFrameRect = 23,
    kFrameOval = 24,
    kFrameRoundRect = 25,
    kPaintRect = 26,
    kPaintBlendRgn = 27,
    kDrawStackAndEmpty = 28,
    kDrawStack = 29,
    kDrawPileRing = 30,
    kGreyCard = 32,
    kDrawCorner = 33,
    kInstallMask = 34,
    kRestoreMask = 35,
};

// A drawing request: the requester fills these globals and calls Draw() of the
// target view, whose executor carries the mode out and resets it.
extern KPLView *gDrawView;          // the view the card-drawing entry points draw into
extern int16_t gDrawingMode;        // 0 = none
extern KPLRect gSrcRect;
extern KPLRect gDestRect;
extern int16_t gPictID;
extern int16_t gHiliteMode;         // face band: 2 normal, 0 second band, other third band
extern uint16_t gBlendAmount;
extern KPLRegion *gBlendHiliteRgn;
extern CStack *gTheStack;           // the squared pile that the stack modes draw
extern int16_t gScoreToDraw;
extern const char *gTheString;
extern KPLRegion gNewMask;          // the mask that kInstallMask installs

// The table without moving cards, and the view where moving cards are composed.
extern KPLView *gOffscreen1;
extern KPLView *gOffscreen2;

// Carries out the request set in the globals on view; with no view (a headless
// game) the request is dropped and reset as an executor would.
void DrawRequest(KPLView *view);
// Sets the request's mode and rectangles and carries it out on view.
void RequestDraw(KPLView *view, TAVDrawMode mode, const KPLRect &src, const KPLRect &dst);
// Puts the table of off-screen 1 under r in off-screen 2, where moving
// cards are composed; off-screen 2 becomes the drawing view.
void CopyOffscreen1IntoOffscreen2(const KPLRect &r);
// The height of a run of count cards, each dy below the one before.
int16_t RunHeight(int16_t count, int16_t dy);
// Carries out gDrawingMode on view when it is a mode every view draws alike
// (the frames); false for the others.
bool DrawModeOfEveryView(KPLView &view);
// The install-mask mode on view: its mask is kept in saved and gNewMask
// becomes its mask.
void InstallNewMask(KPLView &view, KPLRegion &saved);
// Carries out the request set in the globals on the window; on a headless
// run (no window) the request is dropped and reset.
void WindowRequest();
// Copies r to the window from off-screen 1 (kCopyFromOffscreen1) or off-screen 2
// (kCopyFromOffscreen2).
void CopyToWindow(int16_t mode, const KPLRect &r);
// CopyToWindow with gNewMask as the window's mask for that copy only.
void CopyToWindowWithinNewMask(int16_t mode, const KPLRect &r);
// The bounds of a view; all zero when there is none.
KPLRect ViewBounds(KPLView *view);
// The view's current clip mask (null when there is no view), and its stack.
KPLRegion *ViewMask(KPLView *view);
void PushViewMask(KPLView *view, KPLRegion *mask);
void PopViewMask(KPLView *view);
// The pointer's last position in the window.
KPLPoint WindowMouseLoc();
// Copies area from off-screen 1 to the window except where the rounded card
// shape at card lies (kInstallMask and kRestoreMask around a copy from off-screen 1).
void CopyToWindowOutsideCard(const KPLRect &area, const KPLRect &card);
// Blends a highlight over r in gDrawView (kPaintBlendRgn), r taken with corner size corner.
void BlendHilite(const KPLRect &r, int16_t corner);

// Rectangle arithmetic of the table. Bottom and right edges are exclusive.
inline bool RectIsEmpty(const KPLRect &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

inline KPLRect RectUnion(const KPLRect &a, const KPLRect &b)
{
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

// Union that ignores an empty side, so a clipped-away area pulls nothing in.
inline KPLRect RectUnionNonEmpty(const KPLRect &a, const KPLRect &b)
{
    if (RectIsEmpty(a))
        return b;
    if (RectIsEmpty(b))
        return a;
    return RectUnion(a, b);
}

inline KPLRect RectIntersect(const KPLRect &a, const KPLRect &b)
{
    return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
            std::min(a.right, b.right)};
}

inline bool RectsOverlap(const KPLRect &a, const KPLRect &b)
{
    return !RectIsEmpty(RectIntersect(a, b));
}

inline KPLRect RectInset(const KPLRect &r, int dh, int dv)
{
    return {static_cast<int16_t>(r.top + dv), static_cast<int16_t>(r.left + dh),
            static_cast<int16_t>(r.bottom - dv), static_cast<int16_t>(r.right - dh)};
}

inline KPLRect RectOffset(const KPLRect &r, int dh, int dv)
{
    return {static_cast<int16_t>(r.top + dv), static_cast<int16_t>(r.left + dh),
            static_cast<int16_t>(r.bottom + dv), static_cast<int16_t>(r.right + dh)};
}

inline bool RectEqual(const KPLRect &a, const KPLRect &b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
