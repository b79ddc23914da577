#pragma once
#include <array>
#include <cstdint>

// Every timing and threshold of card motion in one place: how long each kind
// of flight lasts, and the limits that tell a click, a return and a throw apart.

// A flight's length is counted in frames of a 60 Hz display; the frames
// actually drawn follow the clock.
inline constexpr double kFlightFrameMs = 16.666666;

struct TAVFlightTiming {
    int16_t kind;
    int16_t frames;
};

// Flights by move kind. Kinds 3 (a short return) and 10 fly only through
// this table; kind 8 and kinds above 10 have no entry.
inline constexpr std::array<TAVFlightTiming, 10> kFlightTimings{{
    {0, 16}, // a card back to its slot from afar
    {1, 8},  // drop on the highlighted pile
    {2, 24}, // throw, and a run back to its slot from afar
    {3, 8},  // back to its slot from close by
    {4, 24}, // click move
    {5, 12}, // autoplay
    {6, 16}, // undo
    {7, 16}, // redo
    {9, 6},  // to or from the stock
    {10, 6},
}};

// A kind without an entry still flies, briefly.
inline constexpr int16_t kDefaultFlightFrames = 8;

constexpr uint32_t FramesToMs(int16_t frames)
{
    return static_cast<uint32_t>(frames * kFlightFrameMs);
}

// Milliseconds of a flight of that kind (never 0).
constexpr uint32_t FlightDuration(int16_t kind)
{
    for (const TAVFlightTiming &t : kFlightTimings)
        if (t.kind == kind)
            return FramesToMs(t.frames);
    return FramesToMs(kDefaultFlightFrames);
}

// A run flies kinds 0 to 7 by the table; any other kind, briefly.
constexpr uint32_t PileFlightDuration(int16_t kind)
{
    return kind >= 0 && kind <= 7 ? FlightDuration(kind) : FramesToMs(kDefaultFlightFrames);
}

// Start velocity: a gesture's travel is scaled up, then held to a limit per
// component; moves not made by a gesture leave at this speed.
inline constexpr int32_t kVelocityScale = 8;
inline constexpr int32_t kVelocityLimit = 500;
inline constexpr float kAngledSpeed = 40.0f;
// A drop starts with a fraction of the pointer's travel.
inline constexpr int16_t kDropVelocityDivisor = 4;

// A press released this soon, this close to where it started, is a click.
inline constexpr uint32_t kClickMs = 500;
inline constexpr int16_t kClickDistance = 8;
// A card returned from farther than this takes the long return flight.
inline constexpr int16_t kShortReturnDistance = 9;
// Pointer travel (|h| + |v|) that a throw needs to exceed.
inline constexpr int16_t kThrowMinTravel = 7;
// Pointer samples kept for the travel of a drag.
inline constexpr int16_t kDragSamples = 10;
