#pragma once
#include "CAutoPlayGames.h"

// FreeCell: 52 cards dealt face up into eight columns, four free cells and four
// foundations built up by suit from the ace.
//   pile 1 the deal source, 2-9 columns, 10-13 free cells, 14-17 foundations.
class CFreeCell : public CSmartAutoPlayRedBlackGame {
public:
    static constexpr int16_t kFirstColumn = 2;
    static constexpr int16_t kLastColumn = 9;
    static constexpr int16_t kFirstCell = 10;
    static constexpr int16_t kLastCell = 13;
    static constexpr int16_t kFirstFoundationPile = 14;
    static constexpr int16_t kLastFoundationPile = 17;

    void ITheGame(uint8_t restore) override;
    void Deal() override;
    void AdjustLayout(uint8_t firstTime) override;
    TAVButtonPlaces ButtonPlaces() override;
    int16_t ValidMove(int16_t srcPile, int16_t srcCard, int16_t dstPile, int16_t dstCard) override;
    void HiliteAllMoves() override;
    void Click(KPLPoint pt) override;

    // The longest run that may move now onto dstPile: (free cells + 1) x 2^(empty columns).
    int MaxRunLength(int16_t dstPile) const;
};
