/*
 * Forwards the deal interface to the bound CGame. No method tests fGame, so a game must be bound
 * before the first call. The methods that take a pile number look it up with GetPile and treat a
 * bad number as an empty pile or ignore it. PileRestored belongs after the count and cards of a
 * pile are set, since it draws the result.
 */
#include "CGameDeal.h"

#include "CGame.h"
#include "CPile.h"

const char *CGameDeal::Name() const { return fGame->fName; }
uint32_t CGameDeal::DealSeed() const { return fGame->fDealSeed; }
void CGameDeal::SetDealSeed(uint32_t seed) { fGame->fDealSeed = seed; }
uint8_t CGameDeal::FromWinnableList() const { return fGame->fFromWinnableList; }
uint8_t CGameDeal::Cheated() const { return fGame->fCheated; }
void CGameDeal::SetCheated(uint8_t cheated) { fGame->fCheated = cheated; }
int16_t CGameDeal::CheatCount() const { return fGame->fCheatCount; }
void CGameDeal::SetCheatCount(int16_t count) { fGame->fCheatCount = count; }
uint32_t CGameDeal::StartTime() const { return fGame->fStartTime; }
void CGameDeal::SetStartTime(uint32_t seconds) { fGame->fStartTime = seconds; }
int16_t CGameDeal::WinScore() const { return fGame->fWinScore; }
int16_t CGameDeal::Score() { return fGame->Score(); }
bool CGameDeal::IsScoreBetter(int16_t a, int16_t b) { return fGame->IsScoreBetter(a, b); }

int16_t CGameDeal::NumPiles() const
{
    return fGame->GetNumberOfPiles();
}

int16_t CGameDeal::PileCapacity(int16_t pile) const
{
    const CPile *p = fGame->GetPile(pile);
    return p ? p->GetMaxCards() : 0;
}

int16_t CGameDeal::CardCount(int16_t pile) const
{
    const CPile *p = fGame->GetPile(pile);
    return p ? p->GetNumberOfCards() : 0;
}

void CGameDeal::GetCard(int16_t pile, int16_t card, int16_t *value, int16_t *suit, bool *faceUp) const
{
    CPile *p = fGame->GetPile(pile);
    *value = 0;
    *suit = 0;
    *faceUp = false;
    // The outputs are already cleared, so a bad pile number still gives defined values: 0, 0 and
    // face down.
    if (!p)
        return;
    p->GetCardInfo(card, value, suit);
    *faceUp = p->IsFaceUp(card);
}

void CGameDeal::SetCardCount(int16_t pile, int16_t count)
{
    // Changes the count alone and leaves the slots as they are, so SetCard has to fill them. A
    // count below 0 or above the capacity leaves the old one standing.
    if (CPile *p = fGame->GetPile(pile); p && count >= 0 && count <= p->GetMaxCards())
        p->fNumCards = count;
}

void CGameDeal::SetCard(int16_t pile, int16_t card, int16_t value, int16_t suit, bool faceUp)
{
    if (CPile *p = fGame->GetPile(pile))
        if (CCard *slot = p->GetCard(card))
            slot->SetCard(value, suit, faceUp ? 1 : 0, 0);
}

void CGameDeal::PileRestored(int16_t pile)
{
    if (CPile *p = fGame->GetPile(pile)) {
        // Adjusted first, so that the pile is drawn in its settled layout.
        p->CheckForAdjustment();
        p->Draw();
    }
}
