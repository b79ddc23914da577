#pragma once
#include "CAutoPlayGames.h"

// Klondike: seven columns dealt as a staircase, a stock dealt three at a time
// onto a waste that turns back without limit, four foundations by suit.
//   pile 1 the stock, 2-8 columns, 9 the waste, 10-13 foundations.
class CKlondike : public CPileDragGame2 {
public:
    static constexpr int16_t kFirstColumn = 2;
    static constexpr int16_t kLastColumn = 8;
    static constexpr int16_t kWaste = 9;
    static constexpr int16_t kFirstFoundationPile = 10;
    static constexpr int16_t kLastFoundationPile = 13;

    void ITheGame(uint8_t restore) override;
    void Deal() override;
    void AdjustLayout(uint8_t firstTime) override;
    TAVButtonPlaces ButtonPlaces() override;
    int16_t ValidMove(int16_t srcPile, int16_t srcCard, int16_t dstPile, int16_t dstCard) override;
    void MoveCard(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t srcCard, int16_t dst,
                  uint8_t flip, int16_t kind) override;
    void MoveSequenceOfCards(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t firstCard,
                             int16_t dst, int16_t kind) override;
    int16_t IsMoveSafe(int16_t pile, int16_t card) override;
    void Click(KPLPoint pt) override;
    void CheatClick(KPLPoint pt) override;
    void FlipDeck(uint8_t flash) override;
};
