/*
 * Holds one card slot's state, draws it and tests points and rectangles against it.
 */
#include "CCard.h"

#include "TAVCardDrawing.h"
#include "TAVDrawing.h"

void CCard::ICard(int16_t value, int16_t suit, const KPLRect *rect, uint8_t faceUp)
{
    fValue = value;
    fSuit = suit;
    fRect = *rect;
    fFaceUp = faceUp;
}

void CCard::SetCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw)
{
    fValue = value;
    fSuit = suit;
    fFaceUp = faceUp;
    if (draw)
        Draw();
}

void CCard::Draw()
{
    DrawCard(fValue, fSuit, &fRect, fFaceUp);
}

void CCard::Hilite(int16_t mode)
{
    // The mode applies to this one draw; going back to 2 lets Unhilite be a plain Draw.
    gHiliteMode = mode;
    Draw();
    gHiliteMode = 2;
}

void CCard::Unhilite()
{
    Draw();
}

bool CCard::PtInMe(KPLPoint pt) const
{
    // Right and bottom edges are excluded, so slots sharing an edge never both claim a point.
    return fRect.top <= pt.v && pt.v < fRect.bottom && fRect.left <= pt.h && pt.h < fRect.right;
}

int16_t CCard::RectInMe(const KPLRect *rect) const
{
    KPLRect overlap = RectIntersect(fRect, *rect);
    if (RectIsEmpty(overlap))
        return 0;
    int area = (overlap.bottom - overlap.top) * (overlap.right - overlap.left);
    // An overlap of 200 by 200 is 40000, too large for the result, and is capped.
    return static_cast<int16_t>(area > 32767 ? 32767 : area);
}
