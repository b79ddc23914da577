/*
 * Draws stock piles, mainly the place left when no cards remain: the plain deck erases it, and the
 * redeal variants put a redeal button there. While cards remain, drawing goes to CStack and
 * highlighting to CPile. The button takes its rectangle from card slot 1, which is used even when
 * the pile is empty, hence the tests that fMaxCards is at least 1.
 */
#include "CStack.h"
#include "TAVCardDrawing.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"

void CDeck::Draw()
{
    if (fNumCards > 0) {
        CStack::Draw();
        return;
    }
    KPLRect r;
    GetPileRect(&r);
    // The negative inset grows the erased area by 2 on each side.
    r = RectInset(r, -2, -2);
    RequestDraw(gDrawView, kErase, r, r);
}

void CDeckWithRedeal::Draw()
{
    CStack::Draw();
    if (fNumCards == 0 && gGameStarted && fMaxCards >= 1)
        DrawRedealButton(&fCards[1]->fRect, 0, 10);
}

void CDeckWithRedeal::DrawTopCard()
{
    if (fNumCards == 0)
        Draw();
    else
        CStack::DrawTopCard();
}

void CDeckWithRedeal::Hilite()
{
    if (fNumCards == 0 && fMaxCards >= 1)
        DrawRedealButton(&fCards[1]->fRect, 1, 10);
    else
        CPile::Hilite();
}

void CDeckWithRedeal::Unhilite()
{
    if (fNumCards == 0 && fMaxCards >= 1)
        DrawRedealButton(&fCards[1]->fRect, 0, 10);
    else
        CPile::Unhilite();
}

void CDeckWithLimitedRedeal::Draw()
{
    CStack::Draw();
    if (fNumCards == 0 && gGameStarted == 1 && fMaxCards >= 1)
        DrawRedealButton(&fCards[1]->fRect, 0, fRedealsLeft);
}

void CDeckWithLimitedRedeal::DrawTopCard()
{
    if (fNumCards == 0)
        Draw();
    else
        CStack::DrawTopCard();
}

void CDeckWithLimitedRedeal::Hilite()
{
    // With no redeals left the button gets no highlight, although Draw still shows it with a count
    // of 0.
    if (fNumCards == 0 && fRedealsLeft > 0 && fMaxCards >= 1)
        DrawRedealButton(&fCards[1]->fRect, 1, fRedealsLeft);
    else
        CPile::Hilite();
}

void CDeckWithLimitedRedeal::Unhilite()
{
    if (fNumCards == 0 && fRedealsLeft > 0 && fMaxCards >= 1)
        DrawRedealButton(&fCards[1]->fRect, 0, fRedealsLeft);
    else
        CPile::Unhilite();
}
