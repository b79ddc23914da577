#pragma once
#include <cstdint>

#include "KPLGeometry.h"

// Card values 1 (ace) to 13 (king), 0 for an empty slot; suits 1 spades,
// 2 clubs, 3 diamonds, 4 hearts (1 and 2 black), 0 with value 0.
inline bool IsBlackSuit(int16_t suit)
{
    return suit <= 2;
}

inline bool AreDifferentColors(int16_t suitA, int16_t suitB)
{
    return (suitA <= 2 && suitB >= 3) || (suitA >= 3 && suitB <= 2);
}

// One card slot of a pile: the card it holds and the slot's place on the table.
class CCard {
public:
    void ICard(int16_t value, int16_t suit, const KPLRect *rect, uint8_t faceUp);
    void SetCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw);
    void SetRect(const KPLRect *rect) { fRect = *rect; }
    void GetRect(KPLRect *rect) const { *rect = fRect; }

    void Draw();
    void Hilite(int16_t mode);
    void Unhilite();

    bool PtInMe(KPLPoint pt) const;
    // Area of the overlap of the slot and rect; 0 when they do not meet.
    int16_t RectInMe(const KPLRect *rect) const;

    int16_t fValue = 0;
    int16_t fSuit = 0;
    KPLRect fRect{};
    uint8_t fFaceUp = 1;
};
