#pragma once
#include "CGame.h"

// Rule bases that differ only in when a card goes up to a foundation by
// itself, and in how they count and highlight moves.

// Every card that fits a foundation goes up.
class CAutoPlayAlwaysGame : public CGame {
public:
    void Deal() override;
    void MoveCard(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t srcCard, int16_t dst,
                  uint8_t flip, int16_t kind) override;
    void MoveSequenceOfCards(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t firstCard,
                             int16_t dst, int16_t kind) override;
    void CheatClick(KPLPoint pt) override;
    int16_t IsMoveSafe(int16_t pile, int16_t card) override;
};

// A card goes up when it is at most two above the lowest foundation, or an ace or a two.
class CSmartAutoPlayGameType1 : public CGame {
public:
    int16_t IsMoveSafe(int16_t pile, int16_t card) override;
};

// A card goes up when it is at most one above the lowest foundation.
class CSmartAutoPlayGameType2 : public CGame {
public:
    int16_t IsMoveSafe(int16_t pile, int16_t card) override;
};

// A card goes up when it is the only movable card.
class CSmartAutoPlayGameType3 : public CGame {
public:
    int16_t IsMoveSafe(int16_t pile, int16_t card) override;
};

// The rule of Type1, for games built down in alternate colours.
class CSmartAutoPlayRedBlackGame : public CGame {
public:
    int16_t IsMoveSafe(int16_t pile, int16_t card) override;
};

// Games where any face-up card may move with the cards above it.
class CPileDragGame : public CGame {
public:
    int16_t CountValidMoves() override;
    void HiliteAllMoves() override;
};

class CPileDragGame2 : public CSmartAutoPlayRedBlackGame {
public:
    int16_t CountValidMoves() override;
    void HiliteAllMoves() override;
};

// The Type1 test on a card's value against the lowest foundation value.
int16_t IsLowEnoughForFoundation(int16_t value, int16_t lowestFoundation);
