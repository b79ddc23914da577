/*
 * Keeps the list of highlighted cards and swaps it when a different rank, suit or all-moves
 * request comes in. SetHiliteNumber first redraws the old cards without their highlight, then
 * empties the list, since UnhiliteEm finds them through the stored entries. It then hands the
 * search to gGame; CFreeCell::HiliteAllMoves, for one, calls AddEntry for its finds and ends with
 * HiliteEm.
 */
#include "CCardList.h"

#include "CGame.h"
#include "KPLUtilities.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"

CCardList gTheCardList;

void CCardList::ICardList()
{
    ClearEntries();
}

void CCardList::ClearEntries()
{
    fEntries.fill({0, 0});
    fKinds.fill(0);
    fHiliteNumber = 0;
    fNumEntries = 0;
}

void CCardList::AddEntry(int16_t pile, int16_t card, int16_t kind)
{
    // A full list drops further cards, which are then neither highlighted nor restored later.
    if (fNumEntries >= kMaxEntries)
        return;
    fEntries[fNumEntries] = {card, pile};
    fKinds[fNumEntries] = kind;
    ++fNumEntries;
}

void CCardList::HiliteEm()
{
    if (!gGame)
        return;
    gDrawView = gOffscreen1;
    for (int16_t i = 0; i < fNumEntries; ++i) {
        CPile *pile = gGame->GetPile(fEntries[i].pile);
        if (!pile)
            continue;
        pile->HiliteCard(fEntries[i].card, fKinds[i]);
        pile->CopyCardFromOffscreen1(fEntries[i].card);
    }
}

void CCardList::UnhiliteEm()
{
    if (!gGame)
        return;
    gDrawView = gOffscreen1;
    for (int16_t i = 0; i < fNumEntries; ++i) {
        CPile *pile = gGame->GetPile(fEntries[i].pile);
        if (!pile)
            continue;
        pile->UnhiliteCard(fEntries[i].card);
        pile->CopyCardFromOffscreen1(fEntries[i].card);
    }
}

void CCardList::SetHiliteNumber(int16_t n)
{
    if (n == fHiliteNumber)
        return;
    // An all-moves request yields to a highlight already showing, while a rank or suit replaces
    // it.
    if (n == kAllMoves && fHiliteNumber != 0)
        return;
    if (fHiliteNumber != 0) {
        UnhiliteEm();
        ClearEntries();
    }
    fHiliteNumber = n;
    if (!gGame)
        return;
    // The sign is removed for suits: -3 asks for suit 3. Zero matches no branch, so the table
    // stays plain.
    if (n == kAllMoves)
        gGame->HiliteAllMoves();
    else if (n < 0)
        gGame->HiliteCardsBySuit(static_cast<int16_t>(-n));
    else if (n >= 1 && n <= 13)
        gGame->HiliteCardsByRank(n);
    else if (n != 0)
        VDebugStr("Invalid Hilite Number in CCardList::SetHiliteNumber");
}

void CCardList::Idle()
{
    // A space means there is no key to watch.
    if (fKey != ' ' && !IsKeyDown(static_cast<uint8_t>(fKey))) {
        fKey = ' ';
        SetHiliteNumber(0);
    }
}

int16_t GetValueFromKey(char key)
{
    // Shifted US-layout symbols count as their digits, so '$' gives 4, and '0' gives ten.
    switch (key) {
    case 'A': case 'a': case '1': case '!': return 1;
    case '2': case '@': return 2;
    case '3': case '#': return 3;
    case '4': case '$': return 4;
    case '5': case '%': return 5;
    case '6': case '^': return 6;
    case '7': case '&': return 7;
    case '8': case '*': return 8;
    case '9': case '(': return 9;
    case '0': case ')': return 10;
    case 'J': case 'j': return 11;
    case 'Q': case 'q': return 12;
    case 'K': case 'k': return 13;
    case 'S': case 's': return -1;
    case 'C': case 'c': return -2;
    case 'D': case 'd': return -3;
    case 'H': case 'h': return -4;
    default: return 0;
    }
}
