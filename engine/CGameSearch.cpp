/*
 * Searches the piles for legal moves, plays cards up to the foundations and gathers cards to
 * highlight. What is legal comes from the game's ValidMove; FindValidMove picks one destination
 * from its answers, and the counting, hinting and double-click methods build on that.
 * SmartAutoPlay moves only cards that IsMoveSafe approves, through DoForceMove, while AutoPlay
 * asks for no such approval and uses the ordinary move methods. The searches start at pile 2, so
 * pile 1 is never a source.
 */
#include "CCardList.h"
#include "CGame.h"
#include "KPLUtilities.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

// Any foundation that takes the card beats the other piles, and the lowest-numbered one wins
// because the loop runs downwards. dstPile and dstCard are written only when 1 is returned;
// dstCard is the place the card would take, one above the present count.
uint8_t CGame::FindValidMove(int16_t pile, int16_t card, int16_t *dstPile, int16_t *dstCard)
{
    if (pile <= 1)
        return 0;
    int16_t candidate = 0;
    for (int16_t f = LastFoundation(); f >= fFirstFoundation; --f)
        if (ValidMove(pile, card, f, fPiles[f]->GetNumberOfCards()))
            candidate = f;
    if (candidate == 0) {
        // If empty pile 3 and filled piles 5 and 7 all accept the card, 7 is taken first, 5
        // replaces it, and 3 does not replace 5.
        for (int16_t p = static_cast<int16_t>(fFirstFoundation - 1); p >= 2; --p) {
            const int16_t count = fPiles[p]->GetNumberOfCards();
            if (ValidMove(pile, card, p, count) != 1)
                continue;
            // A pile with cards beats an empty one; among equals the lowest number wins.
            if (count > 0 || candidate == 0 || fPiles[candidate]->GetNumberOfCards() == 0)
                candidate = p;
        }
    }
    if (candidate == 0)
        return 0;
    *dstPile = candidate;
    *dstCard = static_cast<int16_t>(fPiles[candidate]->GetNumberOfCards() + 1);
    return 1;
}

int16_t CGame::KindOfEntry(int16_t dstPile) const
{
    // Tested first, so that an empty foundation still counts as a foundation.
    if (IsFoundation(dstPile))
        return kHiliteFoundation;
    if (fPiles[dstPile]->GetNumberOfCards() == 0)
        return kHiliteToEmpty;
    return kHiliteOntoCard;
}

// Counts piles whose top card can go somewhere, not destinations: a card with three possible
// targets adds 1.
int16_t CGame::CountValidMoves()
{
    int16_t count = 0;
    for (int16_t p = 2; p < fFirstFoundation; ++p) {
        const int16_t n = fPiles[p]->GetNumberOfCards();
        int16_t dp, dc;
        if (n > 0 && FindValidMove(p, n, &dp, &dc))
            ++count;
    }
    return count;
}

// Looks at no pile: the answer is true until gMovedACard is set, as NoteMove does for a move that
// is not a return.
bool CGame::AnyGoodMovesLeft()
{
    return gMovedACard == 0;
}

bool CGame::IsThereAValidMove()
{
    for (int16_t p = 2; p < fFirstFoundation; ++p) {
        const int16_t n = fPiles[p]->GetNumberOfCards();
        int16_t dp, dc;
        if (n > 0 && FindValidMove(p, n, &dp, &dc))
            return true;
    }
    return false;
}

bool CGame::IsThereAFoundationMove()
{
    for (int16_t p = 2; p < fFirstFoundation; ++p) {
        const int16_t n = fPiles[p]->GetNumberOfCards();
        int16_t dp, dc;
        if (n > 0 && FindValidMove(p, n, &dp, &dc))
            return IsFoundation(dp);
    }
    return false;
}

void CGame::HiliteAllMoves()
{
    for (int16_t p = 2; p < fFirstFoundation; ++p) {
        const int16_t n = fPiles[p]->GetNumberOfCards();
        int16_t dp, dc;
        if (n > 0 && FindValidMove(p, n, &dp, &dc))
            gTheCardList.AddEntry(p, n, KindOfEntry(dp));
    }
    gTheCardList.HiliteEm();
}

int16_t CGame::LowestFoundationValue()
{
    // 1000 lies above any card value, so a game without foundations sets no low limit.
    if (fNumFoundations <= 0)
        return 1000;
    int16_t lowest = 1000;
    for (int16_t f = fFirstFoundation; f <= LastFoundation(); ++f) {
        int16_t value, suit;
        CPile *pile = fPiles[f].get();
        pile->GetCardInfo(pile->GetNumberOfCards(), &value, &suit);
        if (value < lowest)
            lowest = value;
    }
    return lowest;
}

// With this answer SmartAutoPlay moves nothing; a game must override it to allow automatic moves.
int16_t CGame::IsMoveSafe(int16_t, int16_t)
{
    return 0;
}

// Passes repeat until one moves nothing, since each card played may free another. The passes also
// cover the foundations as sources, so ValidMove must refuse those, or cards could travel between
// foundations without end.
void CGame::SmartAutoPlay()
{
    if (!gAutoPlayUpOn)
        return;
    // Put back at the end, so that nothing the trial moves do to the flag outlasts this call.
    const uint8_t savedFlag = gNotEnoughEmptySpacesFlag;
    bool moved;
    do {
        moved = false;
        MusicIdle();
        for (int16_t p = 2; p <= fNumPiles; ++p) {
            for (int16_t c = 1; c <= fPiles[p]->GetNumberOfCards(); ++c) {
                int16_t target = 0;
                // There is no early exit, so the highest-numbered foundation wins here, whereas
                // FindValidMove prefers the lowest.
                for (int16_t f = fFirstFoundation; f <= LastFoundation(); ++f)
                    if (ValidMove(p, c, f, fPiles[f]->GetNumberOfCards()))
                        target = f;
                if (target != 0 && IsMoveSafe(p, c) == 1) {
                    DoForceMove(p, c, target, 0, 0, 0, kMoveAutoPlay);
                    moved = true;
                }
            }
        }
    } while (moved);
    gNotEnoughEmptySpacesFlag = savedFlag;
}

void CGame::AutoPlay()
{
    bool moved;
    do {
        moved = false;
        for (int16_t p = 2; p <= fNumPiles; ++p) {
            for (int16_t c = 1; c <= fPiles[p]->GetNumberOfCards(); ++c) {
                int16_t target = 0;
                for (int16_t f = fFirstFoundation; f <= LastFoundation(); ++f)
                    if (ValidMove(p, c, f, fPiles[f]->GetNumberOfCards()))
                        target = f;
                if (target == 0)
                    continue;
                CPile *pile = fPiles[p].get();
                const int16_t n = pile->GetNumberOfCards();
                KPLRect rect = pile->CardRect(c);
                if (c == n) {
                    MoveCard(gVelocity, &rect, p, c, target, 0, kMoveAutoPlay);
                } else {
                    // The rectangle must span the whole run, from the chosen card to the top one.
                    rect = RectUnion(rect, pile->CardRect(n));
                    MoveSequenceOfCards(gVelocity, &rect, p, c, target, kMoveAutoPlay);
                }
                moved = true;
            }
        }
    } while (moved);
}

void CGame::ForcedAutoPlay()
{
    VDebugStr("ForcedAutoPlay no longer works. It just calls SmartAutoPlay.");
    SmartAutoPlay();
}

uint8_t CGame::DoubleClick(int16_t pile, int16_t card)
{
    gNotEnoughEmptySpacesFlag = 0;
    int16_t dstPile = 0, dstCard = 0;
    uint8_t found = FindValidMove(pile, card, &dstPile, &dstCard);
    if (found != 1)
        return found;
    // Cleared again, so that a value left by the search does not carry over into the move.
    gNotEnoughEmptySpacesFlag = 0;
    CPile *from = fPiles[pile].get();
    const int16_t n = from->GetNumberOfCards();
    KPLRect rect = from->CardRect(card);
    if (card < n) {
        rect = RectUnion(rect, from->CardRect(n));
        MoveSequenceOfCards(gVelocity, &rect, pile, card, dstPile, kMoveClick);
    } else {
        MoveCard(gVelocity, &rect, pile, card, dstPile, 0, kMoveClick);
    }
    return 1;
}

void CGame::HiliteCardsByRank(int16_t value)
{
    for (int16_t p = 2; p <= fNumPiles; ++p) {
        CPile *pile = fPiles[p].get();
        // Face-down cards are passed over, so the highlight does not give away where they lie.
        for (int16_t c = 1; c <= pile->GetNumberOfCards(); ++c)
            if (pile->IsFaceUp(c) && pile->GetCard(c)->fValue == value)
                gTheCardList.AddEntry(p, c, kHiliteAsked);
    }
    gTheCardList.HiliteEm();
}

void CGame::HiliteCardsBySuit(int16_t suit)
{
    for (int16_t p = 2; p <= fNumPiles; ++p) {
        CPile *pile = fPiles[p].get();
        for (int16_t c = 1; c <= pile->GetNumberOfCards(); ++c)
            if (pile->IsFaceUp(c) && pile->GetCard(c)->fSuit == suit)
                gTheCardList.AddEntry(p, c, kHiliteAsked);
    }
    gTheCardList.HiliteEm();
}
