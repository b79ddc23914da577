#pragma once
#include <array>
#include <cstdint>

#include "KPLGeometry.h"

// Face cells of the card-face cache: entry (suit - 1) * 13 + value; entry 0 unused.
extern std::array<KPLRect, 53> gCardRects;

// Fills gCardRects for the current card size.
void SetUpOffScreenRectArray();

// Entry points that put a card or a pile look into gDrawView.
void DrawCard(int16_t value, int16_t suit, const KPLRect *r, uint8_t faceUp);
void DrawCardBack(const KPLRect *r);
void DrawGreyedOutCard(int16_t value, int16_t suit, const KPLRect *r, uint8_t faceUp);
void DrawEmptyPile(const KPLRect *r);
// Draws into off-screen 1; left is the number of redeals shown (0 draws nothing).
void DrawRedealButton(const KPLRect *r, uint8_t hilited, int16_t left);
void DrawShadow(const KPLRect *r);
