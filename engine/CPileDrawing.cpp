/*
 * Highlights cards, builds their outlines and raises a covered card for a look at it. Covered
 * cards are drawn under a mask with the covering shapes cut out, so the cards on top needn't be
 * redrawn. The pop-up is composed on off-screen 2 while off-screen 1 keeps the normal table, from
 * which the window is restored when the pointer moves on or the button is released. Pyramid piles
 * find what covers them through pile numbers looked up in gGame.
 */
#include "CGame.h"
#include "CPile.h"
#include "CStack.h"
#include "TAVCardDrawing.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"

// Highlights, masks and the pop-up of a covered card.

void CPile::SetCardShape(KPLRegion *region, const KPLRect &r)
{
    KPLRound round{r, gCardCurve, gCardCurve};
    region->Set(&round);
}

void CPile::PushCoverMask(int16_t card)
{
    if (KPLRegion *current = ViewMask(gDrawView))
        fMaskRgn.Set(current);
    else
        fMaskRgn.SetEmpty();
    KPLRegion cover;
    SetCardShape(&cover, CardRect(static_cast<int16_t>(card + 1)));
    fMaskRgn.Subtract(&cover);
    // The callers pop this mask from the same view before they return.
    PushViewMask(gDrawView, &fMaskRgn);
}

void CPile::Hilite()
{
    if (fMaxCards < 1)
        return;
    if (fNumCards > 0) {
        BlendHilite(CardRect(fNumCards), gCardCurve);
    } else {
        KPLRect r = CardRect(1);
        // An empty pile is highlighted inside its edge: a slot of 71 by 96 leaves 64 by 89.
        r.top = static_cast<int16_t>(r.top + 3);
        r.left = static_cast<int16_t>(r.left + 3);
        r.bottom = static_cast<int16_t>(r.bottom - 4);
        r.right = static_cast<int16_t>(r.right - 4);
        BlendHilite(r, 0);
    }
}

void CPile::HiliteCard(int16_t card, int16_t kind)
{
    // The top card and the pile itself (card 0) need no mask. The same flag guards push and pop,
    // so they stay paired.
    const bool covered = card > 0 && card < fNumCards;
    if (covered)
        PushCoverMask(card);
    if (card >= 1)
        fCards[card]->Hilite(kind == kHiliteToEmpty ? 0 : 1);
    else
        Hilite();
    if (covered)
        PopViewMask(gDrawView);
}

void CPile::UnhiliteCard(int16_t card)
{
    const bool covered = card > 0 && card < fNumCards;
    if (covered)
        PushCoverMask(card);
    if (card < 1)
        Unhilite();
    else if (card <= fMaxCards)
        fCards[card]->Unhilite();
    if (covered)
        PopViewMask(gDrawView);
}

void CPile::GetCardHiliteRgn(int16_t card, KPLRegion *out)
{
    // One pixel more at the bottom and right. The card above grows alike, so the two shapes meet
    // without a gap or an overlap.
    auto grown = [this](int16_t c) {
        KPLRect r = CardRect(c);
        r.bottom = static_cast<int16_t>(r.bottom + 1);
        r.right = static_cast<int16_t>(r.right + 1);
        return r;
    };
    SetCardShape(out, grown(card));
    if (card < fNumCards) {
        KPLRegion above;
        SetCardShape(&above, grown(static_cast<int16_t>(card + 1)));
        out->Subtract(&above);
    }
}

void CStack::GetCardHiliteRgn(int16_t card, KPLRegion *out)
{
    // Cards below the top of a stack get an empty region.
    out->SetEmpty();
    if (fNumCards > 0 && card == fNumCards)
        SetCardShape(out, CardRect(card));
}

namespace {
KPLRect RaisedRect(const KPLRect &r)
{
    // Half a card width: a card 71 wide rises by 35.
    const int raise = gCardWidth / 2;
    return {static_cast<int16_t>(r.top - raise), r.left, static_cast<int16_t>(r.bottom - raise),
            r.right};
}
} // namespace

void CPile::PopUpCard(int16_t card)
{
    fPopUpRect = CardRect(card);
    fPopUpRaised = RaisedRect(fPopUpRect);
    gMouseTrackingMode = 5;
    gPopUpCardPile = this;
    // No card is up yet. PtInPile answers -1 or more, so this value differs from any hit or miss
    // and the call below can't return early as unchanged.
    fPopUpCard = -666;
    PopUpCardMouseMoved();
}

void CPile::PopUpCardMouseMoved()
{
    const int16_t card = PtInPile(WindowMouseLoc());
    if (card == fPopUpCard)
        return;
    // Puts the previous card back before the two rectangles are overwritten with the new card's
    // place.
    if (fPopUpCard != -666)
        CopyToWindow(kCopyFromOffscreen1, RectUnion(fPopUpRect, fPopUpRaised));
    fPopUpCard = card;
    // A miss or the top card raises nothing, but is already recorded, so it isn't handled again on
    // each move. Past this test card + 1 is a held card.
    if (card < 1 || card >= fNumCards)
        return;
    fPopUpRect = CardRect(card);
    fPopUpRaised = RaisedRect(fPopUpRect);
    const KPLRect area = RectUnion(fPopUpRect, fPopUpRaised);

    gDrawView = gOffscreen2;
    RequestDraw(gOffscreen2, kErase, area, area);
    // Drawn in pile order: the card below, the raised card, then the card above, which still
    // covers the raised one's lower part.
    if (card > 1)
        fCards[card - 1]->Draw();
    CCard *popped = fCards[card].get();
    DrawCard(popped->fValue, popped->fSuit, &fPopUpRaised, 1);
    fCards[card + 1]->Draw();

    // The copy leaves out the card above, so its pixels on the window stay as they are.
    gNewMask.Set(&area);
    KPLRegion above;
    SetCardShape(&above, CardRect(static_cast<int16_t>(card + 1)));
    gNewMask.Subtract(&above);
    CopyToWindowWithinNewMask(kCopyFromOffscreen2, area);
    gDrawView = gOffscreen1;
}

void CPile::PopUpCardMouseUp()
{
    CopyToWindow(kCopyFromOffscreen1, RectUnion(fPopUpRect, fPopUpRaised));
    gMouseTrackingMode = 7;
    if (gPopUpCardPile == this)
        gPopUpCardPile = nullptr;
}

// Pyramid piles: cards of the covering piles lie over this pile's card.

bool CPyramidPile::IsCovered() const
{
    // A cover number of 0 means none on that side; one covering pile that still holds a card is
    // enough.
    for (int16_t cover : {fCoverPile1, fCoverPile2}) {
        CPile *pile = (cover > 0 && gGame) ? gGame->GetPile(cover) : nullptr;
        if (pile && pile->GetNumberOfCards() > 0)
            return true;
    }
    return false;
}

void CPyramidPile::PushPyramidMask()
{
    if (KPLRegion *current = ViewMask(gDrawView))
        fMaskRgn.Set(current);
    else
        fMaskRgn.SetEmpty();
    for (int16_t cover : {fCoverPile1, fCoverPile2}) {
        CPile *pile = (cover > 0 && gGame) ? gGame->GetPile(cover) : nullptr;
        if (pile && pile->GetNumberOfCards() > 0) {
            KPLRegion shape;
            // The covering pile's card is taken to lie in its first slot.
            SetCardShape(&shape, pile->CardRect(1));
            fMaskRgn.Subtract(&shape);
        }
    }
    PushViewMask(gDrawView, &fMaskRgn);
}

void CPyramidPile::HiliteCard(int16_t card, int16_t kind)
{
    PushPyramidMask();
    if (card <= 0)
        Hilite();
    else if (card <= fMaxCards)
        fCards[card]->Hilite(kind == kHiliteToEmpty ? 0 : 1);
    PopViewMask(gDrawView);
}

void CPyramidPile::UnhiliteCard(int16_t card)
{
    PushPyramidMask();
    if (card < 1)
        Unhilite();
    else if (card <= fMaxCards)
        fCards[card]->Unhilite();
    PopViewMask(gDrawView);
}

void CPyramidPile::GetCardHiliteRgn(int16_t card, KPLRegion *out)
{
    SetCardShape(out, CardRect(card));
    for (int16_t cover : {fCoverPile1, fCoverPile2}) {
        CPile *pile = (cover > 0 && gGame) ? gGame->GetPile(cover) : nullptr;
        if (pile && pile->GetNumberOfCards() > 0) {
            KPLRegion shape;
            SetCardShape(&shape, pile->CardRect(1));
            out->Subtract(&shape);
        }
    }
}

void CPyramidPile::RemoveTopCard(int16_t *value, int16_t *suit, uint8_t redrawTop, uint8_t draw)
{
    // Read before the removal, which lowers fNumCards.
    const KPLRect removed = CardRect(fNumCards);
    // The base class is told not to redraw the top, because the piles underneath have to be drawn
    // first.
    CPile::RemoveTopCard(value, suit, 0, draw);
    if (draw == 1) {
        // Limits the redraw to the place the card left, so the rest of the piles underneath, and
        // whatever lies over them there, isn't painted over.
        KPLRegion clip;
        clip.Set(&removed);
        PushViewMask(gDrawView, &clip);
        for (int16_t under : {fUnderPile1, fUnderPile2}) {
            CPile *pile = (under > 0 && gGame) ? gGame->GetPile(under) : nullptr;
            if (pile)
                pile->Draw();
        }
        PopViewMask(gDrawView);
    }
    if (redrawTop == 1)
        DrawTopCard();
}

CRectHit CPyramidPile::RectInPile(const KPLRect *rect)
{
    // Unlike a plain pile, an empty one is a miss here, and so is a card that is still covered.
    if (fNumCards == 0 || IsCovered())
        return {-1, -1};
    return CPile::RectInPile(rect);
}
