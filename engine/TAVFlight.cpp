/*
 * Moves a card or a run of cards along a curved path from one rectangle to another. The release
 * velocity shapes a cubic for each axis, and the frame clock sets how far along it each frame
 * lies. Frames are composed in off-screen 2 over the table kept in off-screen 1, then copied to
 * the window. A run is first drawn once into the moving-pile view and copied from there in each
 * frame. The calls block until the flight has ended.
 */
#include "TAVFlight.h"

#include <algorithm>

#include "CGame.h"
#include "CMovingPileOffView.h"
#include "KPLUtilities.h"
#include "KPLWindow.h"
#include "TAVAnimationTimes.h"
#include "TAVCardDrawing.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"

namespace {
int16_t ScaledComponent(int16_t c)
{
    // Multiplied in 32 bits and clamped before narrowing, so a fast throw cannot wrap round and
    // reverse its direction.
    const int32_t scaled = static_cast<int32_t>(c) * kVelocityScale;
    return static_cast<int16_t>(std::clamp(scaled, -kVelocityLimit, kVelocityLimit));
}

// The frames of a flight from `from` to `to`. The clock is read until it
// moves; each new reading draws one frame at its point of the path, and the
// reading that reaches the end draws the last frame exactly on the slot.
void Fly(const KPLRect &from, const KPLRect &to, KPLPoint velocity, uint32_t duration, int16_t height,
         bool firstFrame, const std::function<void(const KPLRect &)> &drawImage)
{
    TAVFlightPath path;
    SolveParametricCubicSpline({from.top, from.left}, {to.top, to.left}, ScaleFlightVelocity(velocity), &path);

    KPLRect current;
    InterpPileRect(0.0f, path, height, &current);
    if (firstFrame) {
        // Negative insets enlarge the rectangle by 2 pixels on each side, so the first copy also
        // refreshes a thin border round the card.
        const KPLRect S = RectInset(current, -2, -2);
        CopyOffscreen1IntoOffscreen2(S);
        drawImage(current);
        CopyToWindow(kCopyFromOffscreen2, S);
    }

    const uint32_t start = GetFrameCounter();
    uint32_t lastReading = start;
    for (;;) {
        const uint32_t reading = GetFrameCounter();
        if (reading == lastReading)
            continue;
        lastReading = reading;
        // A late reading is cut to the duration, so t never passes 1. The unsigned difference
        // stays right even if the counter wraps. With duration 100, a reading 25 after the start
        // gives t = 0.25.
        const uint32_t elapsed = std::min(reading - start, duration);
        const float t = static_cast<float>(elapsed) / static_cast<float>(duration);
        const KPLRect previous = current;
        InterpPileRect(t, path, height, &current);
        // Both rectangles are needed: the previous one is where the table has to reappear.
        ComposeMovingImage(previous, current, RectsOverlap(previous, current), drawImage);
        if (elapsed >= duration)
            break;
    }
    gDrawView = gOffscreen1;
}
} // namespace

KPLPoint ScaleFlightVelocity(KPLPoint velocity)
{
    return {ScaledComponent(velocity.v), ScaledComponent(velocity.h)};
}

void SolveParametricCubicSpline(KPLPoint start, KPLPoint end, KPLPoint velocity, TAVFlightPath *path)
{
    auto solve = [](float p0, float p1, float v, float *abcd) {
        // The curve starts at p0 with slope v and reaches p1 at t = 1 with slope 0, so the card
        // slows into its slot. From 0 to 100 with v 100, the coefficients are -100, 100, 100 and
        // 0, and halfway gives 62.5, against 50 with v 0.
        abcd[0] = 2.0f * (p0 - p1) + v;
        abcd[1] = 3.0f * (p1 - p0) - 2.0f * v;
        abcd[2] = v;
        abcd[3] = p0;
    };
    // Horizontal coefficients take places 0 to 3 and vertical ones 4 to 7; InterpPileRect reads
    // them in this layout.
    solve(start.h, end.h, velocity.h, path->data());
    solve(start.v, end.v, velocity.v, path->data() + 4);
}

float Cubic(float a, float b, float c, float d, float t)
{
    return ((a * t + b) * t + c) * t + d;
}

void InterpPileRect(float t, const TAVFlightPath &path, int16_t height, KPLRect *out)
{
    const auto &p = path;
    out->left = static_cast<int16_t>(Cubic(p[0], p[1], p[2], p[3], t));
    out->top = static_cast<int16_t>(Cubic(p[4], p[5], p[6], p[7], t));
    // Width and height are added after the corner is cut to whole pixels, so the image keeps its
    // size throughout the flight.
    out->right = static_cast<int16_t>(out->left + gCardWidth);
    out->bottom = static_cast<int16_t>(out->top + height);
}

void SmartInterpRect(float t, const TAVFlightPath &path, KPLRect *out)
{
    InterpPileRect(t, path, gCardHeight, out);
}

void DrawPileOfCards(int16_t count, int16_t dy, const KPLRect *rect)
{
    const int16_t height = RunHeight(count, dy);
    gSrcRect = {0, 0, height, gCardWidth};
    gDestRect = *rect;
    // The bottom of the given rectangle is ignored and worked out from the run, which keeps source
    // and destination equally high and the copy unscaled.
    gDestRect.bottom = static_cast<int16_t>(rect->top + height);
    gDrawingMode = kCopyMovingPile;
    DrawRequest(gDrawView);
}

void ComposeMovingImage(const KPLRect &old, const KPLRect &now, bool overlapping,
                        const std::function<void(const KPLRect &)> &drawImage)
{
    if (overlapping) {
        // One window copy over both places erases the old image and shows the new one together, so
        // no frame without the card appears between them.
        const KPLRect U = RectUnion(old, now);
        CopyOffscreen1IntoOffscreen2(U);
        drawImage(now);
        CopyToWindow(kCopyFromOffscreen2, U);
    } else {
        // Apart, the two places are copied separately, which spares the window the area between
        // them.
        CopyToWindow(kCopyFromOffscreen1, old);
        CopyOffscreen1IntoOffscreen2(now);
        drawImage(now);
        CopyToWindow(kCopyFromOffscreen2, now);
    }
    gDrawView = gOffscreen1;
}

void FlyOneCard(int16_t value, int16_t suit, KPLRect *from, KPLRect *to, KPLPoint velocity, int16_t kind)
{
    PlayAppropriateFlyingSound(kind);
    // The callback draws in off-screen 2 at the place Fly gives it, after Fly has put the table
    // there.
    Fly(*from, *to, velocity, FlightDuration(kind), gCardHeight, true, [value, suit](const KPLRect &at) {
        gDrawView = gOffscreen2;
        DrawCard(value, suit, &at, 1);
    });
}

void FlyPile(int16_t count, const int16_t *values, const int16_t *suits, KPLRect *from, KPLRect *to,
             KPLPoint velocity, int16_t dy, int16_t kind)
{
    if (kind > 7)
        VDebugStr("Invalid type of move for pile");
    const uint32_t duration = PileFlightDuration(kind);
    PlayAppropriateFlyingSound(kind);

    gDrawView = gMovingPileOffView;
    // The arrays are read from index 1, the lowest card. Drawing upwards lets each card cover the
    // one before: with dy 20, card 3 starts at 40.
    for (int16_t i = 1; i <= count; ++i) {
        const int16_t top = static_cast<int16_t>((i - 1) * dy);
        const KPLRect r{top, 0, static_cast<int16_t>(top + gCardHeight), gCardWidth};
        DrawCard(values[i], suits[i], &r, 1);
    }
    gDrawView = gOffscreen1;

    // The frames are as high as the from rectangle, so it must span the whole run; whatever hangs
    // below it is not copied to the window.
    Fly(*from, *to, velocity, duration, from->Height(), false, [count, dy](const KPLRect &at) {
        gDrawView = gOffscreen2;
        const KPLRect cardSized{at.top, at.left, static_cast<int16_t>(at.top + gCardHeight), at.right};
        DrawPileOfCards(count, dy, &cardSized);
    });
}

void CopyOffscreen1ToWindow()
{
    CopyToWindow(kCopyFromOffscreen1, ViewBounds(gKPLWindow));
}

void CopyOffscreen2ToWindow()
{
    CopyToWindow(kCopyFromOffscreen2, ViewBounds(gKPLWindow));
}
