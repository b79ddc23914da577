#pragma once
#include <array>
#include <cstdint>

#include "CPile.h"
#include "KPLGeometry.h"

// State of the one drag in progress; reset when a drag starts and kept after
// it ends.
extern int16_t gStartPile;        // the pile and card pressed (for a run, its lowest card)
extern int16_t gStartCard;
extern int16_t gStartValue;
extern int16_t gStartSuit;
extern KPLRect gStartRect;        // the pressed card's slot at the press
extern uint32_t gClickDownTime;   // frame clock at the press
extern int16_t gKindOfMove;       // decided at the release

// The pointer's last positions, one per distinct millisecond: a ring whose
// newest slot is gLastIndex and whose gNumValidEntries newest slots are valid.
extern std::array<KPLPoint, 10> gLocArray;
extern int16_t gLastIndex;
extern int16_t gNumValidEntries;
extern uint32_t gLastTicks;       // clock when the newest slot was opened
extern KPLPoint gOldMouse;
extern KPLPoint gTheMouse;
extern int16_t gXOffset;          // image left minus pointer h at the press
extern int16_t gYOffset;          // image top minus pointer v at the press

extern KPLRect gNewRect;          // where the card (or run) is drawn now
extern KPLRect gTempRect;         // what was drawn before: restored on the next step
extern KPLRect gLastRect;         // the card's rectangle at the release
extern uint8_t gChosen;           // a target pile is highlighted
extern uint8_t gChoseChange;      // the highlight changed in this step
extern int16_t gLastPile;         // the highlighted target pile and card
extern int16_t gLastCardNumber;
extern KPLPoint gCardDragVelocity;

// A dragged run: spacing, count, and its cards from index 1 (the lowest).
// A run can be as long as a pile.
extern int32_t gVertOffset;
extern int32_t gNumCardsToMove;
extern std::array<int16_t, CPile::kMaxSlots + 1> gCardValues;
extern std::array<int16_t, CPile::kMaxSlots + 1> gCardSuits;
extern KPLRect gOffscreenPileDrawinRect;

// The pointer's travel over the ring: the newest sample minus the oldest valid one.
KPLPoint DragRingTravel();
