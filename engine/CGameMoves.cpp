/*
 * Carries out a move once it has been chosen: notes it for undo, animates it, changes the piles,
 * redraws them through gOffscreen1 and turns over a card left exposed. MoveCard and
 * MoveSequenceOfCards share NoteMove and may end by starting SmartAutoPlay. DoForceMove makes
 * follow-on moves with their own kind of undo entry and starts no automatic play, so SmartAutoPlay
 * can call it from its loop. The steps share globals such as gDrawView and gDoingUndo, so their
 * order matters.
 */
#include "CGame.h"
#include "CUndoManager.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

bool CGame::AutoPlayFollows(int16_t kind)
{
    switch (kind) {
    case 1: case 2: case 4: case 8: case 9: case 10: case 11:
        return true;
    default:
        return false;
    }
}

// Gives the place the next card will take, cut to the pile's largest area: a pile of 5 cards gives
// the place of card 6. The caller must set gDrawView first. For a foundation the rectangle is
// returned but nothing is erased.
KPLRect CGame::EraseNextSlot(int16_t dst, int16_t mode)
{
    CPile *pile = fPiles[dst].get();
    KPLRect limit;
    pile->GetMaxPileRect(&limit);
    KPLRect slot = RectIntersect(pile->CardRect(static_cast<int16_t>(pile->GetNumberOfCards() + 1)),
                                 limit);
    if (RectIsEmpty(slot))
        return {};
    if (dst < fFirstFoundation) {
        gSrcRect = slot;
        gDestRect = slot;
        gDrawingMode = mode;
        DrawRequest(gDrawView);
    }
    return slot;
}

void CGame::TransferTopCard(int16_t src, int16_t dst)
{
    CPile *from = fPiles[src].get();
    // Read before the removal, since afterwards the count names the card beneath.
    const bool faceUp = from->IsFaceUp(from->GetNumberOfCards());
    int16_t value, suit;
    from->RemoveTopCard(&value, &suit, 0, 0);
    fPiles[dst]->AddNewCard(value, suit, faceUp ? 1 : 0, 0);
}

// Must run before the piles change, because the landing place comes from the present count: a pile
// of 4 gives 5. A returned card goes back to src unrecorded, and a move onto its own pile becomes
// a flip; the caller learns of both through dst and kind.
int16_t CGame::NoteMove(int16_t src, int16_t srcCard, int16_t *dst, uint8_t flip, int16_t *kind)
{
    if (*kind == kMoveReturn) {
        *dst = src;
        return srcCard;
    }
    gMovedACard = 1;
    int16_t dstCard;
    if (*dst == src) {
        *kind = kMoveFlip;
        dstCard = fPiles[*dst]->GetNumberOfCards();
    } else {
        dstCard = static_cast<int16_t>(fPiles[*dst]->GetNumberOfCards() + 1);
    }
    if (!gDoingUndo)
        gUndoManager.AddMove(src, srcCard, *dst, dstCard, flip);
    return dstCard;
}

void CGame::MoveCard(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t srcCard, int16_t dst,
                     uint8_t flip, int16_t kind)
{
    const int16_t dstCard = NoteMove(src, srcCard, &dst, flip, &kind);

    DoAnimation(kind, velocity, rect, src, srcCard, dst, dstCard, flip);

    KPLRect slot{};
    if (kind != kMoveReturn) {
        gDrawView = gOffscreen1;
        slot = EraseNextSlot(dst, 21);
    }
    // A returned card passes through here too: dst equals src by now, so it is taken off and put
    // back with the same face.
    if (kind != kMoveFlip)
        TransferTopCard(src, dst);

    CPile *to = fPiles[dst].get();
    CPile *from = fPiles[src].get();
    gDrawView = gOffscreen1;
    to->CheckForAdjustment();
    to->Draw();
    if (kind != kMoveReturn) {
        KPLRect area;
        to->GetPileRect(&area);
        CopyToWindow(kCopyFromOffscreen1, RectUnionNonEmpty(slot, area));
        from->CheckForAdjustment();
    }

    // The turn gets an undo entry of its own from DoForceMove, and a flip exposes nothing further,
    // so the chain ends there.
    if (kind != kMoveReturn && kind != kMoveFlip && !gDoingUndo && src != 1) {
        const int16_t n = from->GetNumberOfCards();
        if (n > 0 && !from->IsFaceUp(n))
            DoForceMove(src, n, src, 1, 1, 0, kMoveFlip);
    }

    if (gAutoPlayUpOn == 1 && !gDoingUndo && AutoPlayFollows(kind))
        SmartAutoPlay();
}

void CGame::MoveSequenceOfCards(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t firstCard,
                                int16_t dst, int16_t kind)
{
    const int16_t dstCard = NoteMove(src, firstCard, &dst, 0, &kind);

    CPile *from = fPiles[src].get();
    DoMultiCardAnimation(kind, velocity, rect, src, firstCard, dst, dstCard, from->fCurDY);

    // No cards are transferred in this method; from here on it counts on DoMultiCardAnimation
    // having put them in dst.
    if (!gDoingUndo && src != 1) {
        const int16_t n = from->GetNumberOfCards();
        if (n > 0 && !from->IsFaceUp(n))
            DoForceMove(src, n, src, 1, 1, 1, kMoveFlip);
    }
    gDrawView = gOffscreen1;
    from->CheckForAdjustment();
    fPiles[dst]->CheckForAdjustment();

    if (gAutoPlayUpOn == 1 && !gDoingUndo && kind != kMoveStock && AutoPlayFollows(kind))
        SmartAutoPlay();
}

void CGame::DoForceMove(int16_t src, int16_t srcCard, int16_t dst, uint8_t, uint8_t flip, uint8_t,
                        int16_t kind)
{
    CPile *from = fPiles[src].get();
    CPile *to = fPiles[dst].get();
    const int16_t dstCard = dst == src ? to->GetNumberOfCards()
                                       : static_cast<int16_t>(to->GetNumberOfCards() + 1);
    if (!gDoingUndo)
        gUndoManager.AddForceMove(src, srcCard, dst, dstCard, flip);

    KPLRect rect = from->CardRect(srcCard);
    DoAnimation(kind, gVelocity, &rect, src, srcCard, dst, dstCard, flip);

    gDrawView = gOffscreen1;
    KPLRect slot = EraseNextSlot(dst, 20);
    if (kind != kMoveFlip)
        TransferTopCard(src, dst);

    gDrawView = gOffscreen1;
    to->CheckForAdjustment();
    to->Draw();
    if (kind != kMoveReturn) {
        KPLRect area;
        to->GetPileRect(&area);
        CopyToWindow(kCopyFromOffscreen1, RectUnionNonEmpty(slot, area));
    }

    // Unlike in MoveCard, a gDoingDeal of 1 lets the turn happen even while gDoingUndo is set; it
    // is then not recorded.
    if (kind != kMoveReturn && kind != kMoveFlip && (!gDoingUndo || gDoingDeal == 1) && src != 1) {
        const int16_t n = from->GetNumberOfCards();
        if (n > 0 && !from->IsFaceUp(n))
            DoForceMove(src, n, src, 1, 1, 0, kMoveFlip);
    }
    from->CheckForAdjustment();
}

// The top card of src lands at the bottom of the added cards, with its face reversed. The undo
// entry marks a whole pile by a negative source: pile 9 is noted as -9.
void CGame::FlipPile(int16_t src, int16_t dst)
{
    if (!gDoingUndo)
        gUndoManager.AddMove(static_cast<int16_t>(-src), 0, dst, 0, 0);
    CPile *from = fPiles[src].get();
    CPile *to = fPiles[dst].get();
    // A full dst ends the loop early and leaves the remaining cards in src.
    while (from->GetNumberOfCards() > 0 && to->GetNumberOfCards() < to->GetMaxCards()) {
        const bool faceUp = from->IsFaceUp(from->GetNumberOfCards());
        int16_t value, suit;
        from->RemoveTopCard(&value, &suit, 0, 0);
        to->AddNewCard(value, suit, faceUp ? 0 : 1, 0);
    }
    gDrawView = gOffscreen1;
    from->Draw();
    from->CopyFromOffscreen1();
    to->Draw();
    to->CopyFromOffscreen1();
    TAVPlaySound(5001);
}
