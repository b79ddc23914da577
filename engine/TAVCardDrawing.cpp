/*
 * Turns calls for a card, a back, an empty pile or a redeal button into draw requests. The
 * parameters travel in shared globals (gSrcRect, gDestRect, gDrawingMode and gPictID), which have
 * to be set before DrawRequest is called. Faces are found through gCardRects, so
 * SetUpOffScreenRectArray has to run before the first face is drawn and again when the card size
 * changes.
 */
#include "TAVCardDrawing.h"

#include "KPLUtilities.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"

std::array<KPLRect, 53> gCardRects{};

void SetUpOffScreenRectArray()
{
    for (int suit = 1; suit <= 4; ++suit) {
        for (int value = 1; value <= 13; ++value) {
            // Suits are rows and values are columns: suit 2, value 3 is entry 16, one card height
            // down and two card widths across.
            KPLRect &r = gCardRects[(suit - 1) * 13 + value];
            r.top = static_cast<int16_t>((suit - 1) * gCardHeight);
            r.left = static_cast<int16_t>((value - 1) * gCardWidth);
            r.bottom = static_cast<int16_t>(r.top + gCardHeight);
            r.right = static_cast<int16_t>(r.left + gCardWidth);
        }
    }
}

static bool IsCardIdentity(int16_t value, int16_t suit)
{
    return value >= 1 && value <= 13 && suit >= 1 && suit <= 4;
}

namespace {
// A face (from the face cache) or, for value 0, the slot itself, in the
// given drawing modes; a face-down card is a back.
void DrawFaceOrSlot(int16_t value, int16_t suit, const KPLRect *r, uint8_t faceUp, int16_t faceMode,
                    int16_t slotMode)
{
    // Tested before the value, so a face-down call draws a back even for value 0.
    if (!faceUp) {
        DrawCardBack(r);
        return;
    }
    if (value > 0) {
        // A face without a suit has no cell; draw nothing rather than read outside the table.
        if (!IsCardIdentity(value, suit))
            return;
        gSrcRect = gCardRects[(suit - 1) * 13 + value];
        gDestRect = *r;
        gDrawingMode = faceMode;
    } else {
        gSrcRect = *r;
        gDestRect = *r;
        gDrawingMode = slotMode;
    }
    DrawRequest(gDrawView);
}
} // namespace

void DrawCard(int16_t value, int16_t suit, const KPLRect *r, uint8_t faceUp)
{
    DrawFaceOrSlot(value, suit, r, faceUp, 4, 5);
}

void DrawCardBack(const KPLRect *r)
{
    gSrcRect = {0, 0, gCardHeight, gCardWidth};
    gDestRect = *r;
    gDrawingMode = kCopyCardBack;
    DrawRequest(gDrawView);
}

void DrawGreyedOutCard(int16_t value, int16_t suit, const KPLRect *r, uint8_t faceUp)
{
    DrawFaceOrSlot(value, suit, r, faceUp, 32, 20);
}

void DrawEmptyPile(const KPLRect *r)
{
    // The pile area is erased first, because the ring request that follows comes from a fixed 68 x
    // 48 source, whatever the card size.
    RequestDraw(gDrawView, kErase, *r, *r);
    gSrcRect = {0, 0, 68, 48};
    gDestRect = *r;
    gDrawingMode = kDrawPileRing;
    DrawRequest(gDrawView);
}

void DrawRedealButton(const KPLRect *r, uint8_t hilited, int16_t left)
{
    // Set before the test of left, so gDrawView points to off-screen 1 after the call even when
    // nothing is drawn.
    gDrawView = gOffscreen1;
    if (left == 0)
        return;
    gPictID = hilited ? 801 : 800;
    gDestRect = *r;
    gDrawingMode = kDrawCentredPicture;
    DrawRequest(gDrawView);
    if (!hilited && (left == 1 || left == 2)) {
        // Read back after the first request, so the small picture (701 or 702) is placed by the
        // rectangle left in gDestRect. With top 20 and right 100 it goes to rows 23 to 29 and
        // columns 91 to 95.
        KPLRect drawn = gDestRect;
        gPictID = static_cast<int16_t>(700 + left);
        gDestRect = {static_cast<int16_t>(drawn.top + 3), static_cast<int16_t>(drawn.right - 9),
                     static_cast<int16_t>(drawn.top + 9), static_cast<int16_t>(drawn.right - 5)};
        gDrawingMode = kDrawCentredPicture;
        DrawRequest(gDrawView);
    }
}

void DrawShadow(const KPLRect *)
{
    VDebugStr("DrawShadow doesn't work yet.");
}
