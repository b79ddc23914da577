#pragma once
#include <cstdint>

#include "KPLGeometry.h"

// State of the one drag in progress; reset when a drag starts.
extern int16_t gStartPile;        // the pile and card pressed (for a run, its lowest card)
extern int16_t gStartCard;
extern int16_t gStartValue;
extern int16_t gStartSuit;
extern KPLRect gStartRect;        // the pressed card's slot at the press
extern uint32_t gClickDownTime;   // frame clock at the press
extern int16_t gKindOfMove;       // decided at the release
extern KPLRect gNewRect;          // where the card (or run) is drawn now
extern KPLRect gLastRect;         // the card's rectangle at the release
extern uint8_t gChosen;           // a target pile is highlighted
extern int16_t gLastPile;         // the highlighted target pile and card
extern int16_t gLastCardNumber;
extern KPLPoint gCardDragVelocity;
