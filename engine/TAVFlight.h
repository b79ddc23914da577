#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "KPLGeometry.h"

// Card flight: a cubic path from where the image is to its slot, drawn frame
// by frame on the frame clock through off-screen 2 and copied to the window.

// The path's coefficients: a, b, c, d of the horizontal cubic, then of the
// vertical one; x(t) = ((a t + b) t + c) t + d for t from 0 to 1.
using TAVFlightPath = std::array<float, 8>;

// A gesture's or a move's start vector as the flight uses it: scaled and
// held to the limit per component, in 32 bits so large inputs cannot wrap.
KPLPoint ScaleFlightVelocity(KPLPoint velocity);

// A Hermite segment per axis: from start with the given velocity to end,
// arriving at rest. Only the points' coordinates are used.
void SolveParametricCubicSpline(KPLPoint start, KPLPoint end, KPLPoint velocity, TAVFlightPath *path);
float Cubic(float a, float b, float c, float d, float t);
// A card's rectangle at t (card-sized), and a run's with the given height.
void SmartInterpRect(float t, const TAVFlightPath &path, KPLRect *out);
void InterpPileRect(float t, const TAVFlightPath &path, int16_t height, KPLRect *out);

// The run held in the moving-pile off-screen, drawn at rect's top-left into
// gDrawView.
void DrawPileOfCards(int16_t count, int16_t dy, const KPLRect *rect);

// One step of a moving image: the table is restored where the image was
// (`old`) and the image drawn at `now`. Off-screen 2 is always refreshed from
// off-screen 1 under the new place before the image goes on, so nothing it
// held before reaches the window.
void ComposeMovingImage(const KPLRect &old, const KPLRect &now, bool overlapping,
                        const std::function<void(const KPLRect &)> &drawImage);

// Fly one card or a run; the image ends at `to` in the window and in
// off-screen 2, and the caller lands the cards.
void FlyOneCard(int16_t value, int16_t suit, KPLRect *from, KPLRect *to, KPLPoint velocity, int16_t kind);
void FlyPile(int16_t count, const int16_t *values, const int16_t *suits, KPLRect *from, KPLRect *to,
             KPLPoint velocity, int16_t dy, int16_t kind);

// The whole window from off-screen 1 or 2.
void CopyOffscreen1ToWindow();
void CopyOffscreen2ToWindow();
