/*
 * Decides when a card may go up to a foundation by itself, and counts or highlights the moves now
 * open. The IsMoveSafe overrides answer 1 or 0, from the card's value against
 * LowestFoundationValue, from the number of open moves, or with a plain yes. Counting and
 * highlighting walk the same ForEachValidMove enumeration; highlights gather in the shared
 * gTheCardList before HiliteEm shows them.
 */
#include "CAutoPlayGames.h"

#include "CCardList.h"

namespace {
int16_t CardValue(CGame *game, int16_t pile, int16_t card)
{
    int16_t value, suit;
    game->GetPile(pile)->GetCardInfo(card, &value, &suit);
    return value;
}
} // namespace

int16_t IsLowEnoughForFoundation(int16_t value, int16_t lowestFoundation)
{
    // With a lowest foundation of 4, a 6 passes and a 7 does not.
    return (value <= lowestFoundation + 2 || value == 1 || value == 2) ? 1 : 0;
}

void CAutoPlayAlwaysGame::Deal()
{
    CGame::Deal();
}

void CAutoPlayAlwaysGame::MoveCard(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t srcCard,
                                   int16_t dst, uint8_t flip, int16_t kind)
{
    CGame::MoveCard(velocity, rect, src, srcCard, dst, flip, kind);
}

void CAutoPlayAlwaysGame::MoveSequenceOfCards(KPLPoint velocity, KPLRect *rect, int16_t src,
                                              int16_t firstCard, int16_t dst, int16_t kind)
{
    CGame::MoveSequenceOfCards(velocity, rect, src, firstCard, dst, kind);
}

void CAutoPlayAlwaysGame::CheatClick(KPLPoint pt)
{
    CGame::CheatClick(pt);
}

int16_t CAutoPlayAlwaysGame::IsMoveSafe(int16_t, int16_t)
{
    return 1;
}

int16_t CSmartAutoPlayGameType1::IsMoveSafe(int16_t pile, int16_t card)
{
    return IsLowEnoughForFoundation(CardValue(this, pile, card), LowestFoundationValue());
}

int16_t CSmartAutoPlayGameType2::IsMoveSafe(int16_t pile, int16_t card)
{
    // No exception for low cards here: with a lowest foundation of 0, an ace passes but a two must
    // wait.
    return CardValue(this, pile, card) <= LowestFoundationValue() + 1 ? 1 : 0;
}

int16_t CSmartAutoPlayGameType3::IsMoveSafe(int16_t, int16_t)
{
    // The card itself is not looked at; the answer holds for the whole table and changes with the
    // move count.
    return CountValidMoves() == 1 ? 1 : 0;
}

int16_t CSmartAutoPlayRedBlackGame::IsMoveSafe(int16_t pile, int16_t card)
{
    return IsLowEnoughForFoundation(CardValue(this, pile, card), LowestFoundationValue());
}

int16_t CPileDragGame::CountValidMoves()
{
    int16_t count = 0;
    ForEachValidMove([&count](int16_t, int16_t, int16_t) { ++count; });
    return count;
}

void CPileDragGame::HiliteAllMoves()
{
    ForEachValidMove([this](int16_t p, int16_t c, int16_t dp) { gTheCardList.AddEntry(p, c, KindOfEntry(dp)); });
    gTheCardList.HiliteEm();
}

int16_t CPileDragGame2::CountValidMoves()
{
    int16_t count = 0;
    ForEachValidMove([&count](int16_t, int16_t, int16_t) { ++count; });
    return count;
}

void CPileDragGame2::HiliteAllMoves()
{
    ForEachValidMove([this](int16_t p, int16_t c, int16_t dp) {
        // The destination sets the kind first; the king test below can then override it, even for
        // a foundation.
        int16_t kind = IsFoundation(dp) ? kHiliteFoundation : kHiliteOntoCard;
        // A king that already heads a column shows in the other band.
        if (fPiles[p]->GetCard(c)->fValue == 13 && c == 1 && p != fWastePile)
            kind = kHiliteToEmpty;
        gTheCardList.AddEntry(p, c, kind);
    });
    gTheCardList.HiliteEm();
}
