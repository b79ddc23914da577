/*
 * Lays out and draws a pile whose cards lie almost on one spot, so its layout is a set of fixed
 * slots. IPile creates the cards, PlaceStackSlots positions them, and DrawStackMode requests the
 * drawing after setting the pile and mode in globals. The methods for boundaries and adjustment
 * have nothing to do here.
 */
#include "CStack.h"

#include "TAVDrawing.h"

void CStack::IPile(const KPLRect *first, int16_t dx, int16_t dy, int16_t capacity)
{
    fBaseDX = dx;
    fBaseDY = dy;
    fNumCards = 0;
    fMaxCards = capacity < 0 ? 0 : (capacity > kMaxSlots ? kMaxSlots : capacity);
    fMaxWidth = 0;
    fMaxHeight = 0;
    for (int i = 1; i <= kMaxSlots; ++i)
        fCards[i] = i <= fMaxCards ? std::make_unique<CCard>() : nullptr;
    PlaceStackSlots(first);
    Draw();
}

void CStack::PlaceStackSlots(const KPLRect *first)
{
    KPLRect start = *first;
    for (int i = 1; i <= fMaxCards; ++i) {
        // Integer division leaves slots 1 to 4 on the start spot; slot 5 moves by 1 and slot 52 by
        // 10.
        int step = i / 5;
        KPLRect r = RectOffset(start, step, -step);
        fCards[i]->SetRect(&r);
    }
}

void CStack::SetPileRects(const KPLRect *first, int16_t dx, int16_t dy, int16_t count,
                          uint8_t reinitialise)
{
    if (reinitialise) {
        // Copied because IPile replaces the cards, so a pointer into one of them would dangle.
        KPLRect start = *first;
        IPile(&start, dx, dy, count);
        return;
    }
    fBaseDX = dx;
    fBaseDY = dy;
    PlaceStackSlots(first);
}

void CStack::SetPileBoundaries(int16_t, int16_t, int16_t, int16_t)
{
}

int16_t CStack::CheckForAdjustment()
{
    return 0;
}

void CStack::AdjustPileRects()
{
}

void CStack::DrawStackMode(int16_t mode)
{
    gTheStack = this;
    gDrawingMode = mode;
    DrawRequest(gDrawView);
}

void CStack::Draw()
{
    DrawStackMode(28);
}

void CStack::GetPileRect(KPLRect *out)
{
    *out = RectUnion(CardRect(1), CardRect(fMaxCards));
}

void CStack::CopyCardFromOffscreen1(int16_t)
{
    CopyFromOffscreen1();
}

void CStack::CopyCardFromOffscreen2(int16_t)
{
    CopyFromOffscreen2();
}

void CStack::HiliteCard(int16_t card, int16_t kind)
{
    if (card == fNumCards)
        CPile::HiliteCard(card, kind);
}

void CStack::UnhiliteCard(int16_t card)
{
    if (card == fNumCards)
        CPile::UnhiliteCard(card);
}

void CStack::AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw)
{
    CPile::AddNewCard(value, suit, faceUp, 0);
    if (draw)
        Draw();
}

void CStack::RemoveTopCard(int16_t *value, int16_t *suit, uint8_t redrawTop, uint8_t)
{
    CPile::RemoveTopCard(value, suit, 0, 0);
    if (redrawTop)
        Draw();
}

// Gives the top card's number, 0 for a hit on the first slot of an empty pile, and -1 for a miss.
int16_t CStack::PtInPile(KPLPoint pt)
{
    if (fNumCards > 0)
        return fCards[fNumCards]->PtInMe(pt) ? fNumCards : -1;
    if (fMaxCards >= 1 && fCards[1]->PtInMe(pt))
        return 0;
    return -1;
}

void CNoEmptyPlayStack::Draw()
{
    DrawStackMode(29);
}
