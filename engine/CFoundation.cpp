/*
 * Gives a foundation a start card, shown greyed out while the pile is empty.
 */
#include "CStack.h"
#include "TAVCardDrawing.h"

CFoundation::CFoundation()
{
    KPLRect zero{};
    fStartCard.ICard(0, 0, &zero, 1);
}

void CFoundation::SetStartCard(int16_t value, int16_t suit)
{
    fStartCard.SetCard(value, suit, 1, 0);
}

void CFoundation::GetStartCard(int16_t *value, int16_t *suit) const
{
    *value = fStartCard.fValue;
    *suit = fStartCard.fSuit;
}

void CFoundation::Draw()
{
    CStack::Draw();
    if (fNumCards == 0 && fStartCard.fValue != 0 && fMaxCards >= 1)
        DrawGreyedOutCard(fStartCard.fValue, fStartCard.fSuit, &fCards[1]->fRect, 1);
}

void CFoundation::GetCardInfo(int16_t card, int16_t *value, int16_t *suit)
{
    // Card 0 stands for the empty base: value 0 with the start suit, which lets
    // CFreeCell::ValidMove test the first card laid on a foundation.
    if (card == 0) {
        *value = 0;
        *suit = fStartCard.fSuit;
        return;
    }
    CPile::GetCardInfo(card, value, suit);
}
