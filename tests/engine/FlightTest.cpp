// Card flight: durations by move kind, the start velocity, the cubic path,
// and the frames a flight draws on the test clock.
#include <algorithm>

#include "MotionTestSupport.h"

using namespace enginetest;
using namespace motiontest;

TEST(FlightTiming, EveryKindHasADurationAndNoneIsZero)
{
    struct Case {
        int16_t kind;
        uint32_t card, pile;
    } cases[] = {
        {0, 266, 266}, {1, 133, 133}, {2, 399, 399}, {3, 133, 133}, {4, 399, 399}, {5, 199, 199},
        {6, 266, 266}, {7, 266, 266}, {9, 99, 133},  {10, 99, 133}, // a run flies no stock kind
        {8, 133, 133}, {11, 133, 133}, {-1, 133, 133}, {300, 133, 133}, // no entry: a short flight
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FlightDuration(c.kind), c.card) << "kind " << c.kind;
        EXPECT_EQ(PileFlightDuration(c.kind), c.pile) << "kind " << c.kind;
    }
}

TEST(FlightVelocity, ScaledByEightInThirtyTwoBitsAndClampedPerComponent)
{
    struct Case {
        KPLPoint in, out;
    } cases[] = {
        {{0, 100}, {0, 500}},        // a fast throw to the right: not 800
        {{3, -7}, {24, -56}},
        {{62, -62}, {496, -496}},
        {{63, -63}, {500, -500}},
        {{5000, -5000}, {500, -500}}, // 40000 would wrap to a negative in 16 bits
        {{-4100, 4100}, {-500, 500}},
        {{32767, -32768}, {500, -500}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VH(ScaleFlightVelocity(c.in)), VH(c.out)) << c.in.v << ", " << c.in.h;
}

TEST(FlightPath, StartsAtTheCardEndsExactlyOnTheSlotAndArrivesAtRest)
{
    gCardWidth = 108;
    gCardHeight = 150;
    struct Case {
        KPLPoint from, to, velocity;
    } cases[] = {
        {{10, 20}, {300, 700}, {0, 0}},
        {{300, 700}, {10, 20}, {-500, 500}},
        {{693, 1351}, {7, 3}, {500, -500}},
        {{0, 0}, {0, 0}, {224, -224}}, // nowhere to go: out and back
        {{45, 17}, {46, 1000}, {-3, 7}},
    };
    for (const Case &c : cases) {
        TAVFlightPath path;
        SolveParametricCubicSpline(c.from, c.to, c.velocity, &path);
        KPLRect start, end;
        SmartInterpRect(0.0f, path, &start);
        SmartInterpRect(1.0f, path, &end);
        EXPECT_EQ(start, (KPLRect{c.from.v, c.from.h, static_cast<int16_t>(c.from.v + 150),
                                  static_cast<int16_t>(c.from.h + 108)}));
        EXPECT_EQ(end, (KPLRect{c.to.v, c.to.h, static_cast<int16_t>(c.to.v + 150), static_cast<int16_t>(c.to.h + 108)}));
        for (int axis = 0; axis < 2; ++axis) {
            const float *k = path.data() + 4 * axis;
            const float v = axis == 0 ? c.velocity.h : c.velocity.v;
            EXPECT_EQ(k[2], v) << "leaves with the given velocity";
            EXPECT_EQ(3 * k[0] + 2 * k[1] + k[2], 0.0f) << "arrives at rest";
        }
        KPLRect run;
        InterpPileRect(1.0f, path, 400, &run);
        EXPECT_EQ(run.bottom - run.top, 400);
    }
    // At rest at both ends the path eases: half way at the middle.
    TAVFlightPath path;
    SolveParametricCubicSpline({0, 0}, {100, 200}, {0, 0}, &path);
    KPLRect middle;
    SmartInterpRect(0.5f, path, &middle);
    EXPECT_EQ(middle.top, 50);
    EXPECT_EQ(middle.left, 100);
    EXPECT_FLOAT_EQ(Cubic(1, 2, 3, 4, 2.0f), 26.0f);
}

class FlightFrames : public MotionTest {};

TEST_F(FlightFrames, OneCardDrawsAFrameEachTimeTheClockMovesAndEndsOnTheSlot)
{
    const KPLRect from = CardAt(40, 30), to = CardAt(300, 600);
    struct Case {
        uint32_t start, step, loopFrames;
    } cases[] = {
        {0, 1, 399},
        {0xFFFFFF00u, 1, 399}, // the clock wraps during the flight
        {0, 7, 57},
        {0, 1000, 1}, // a clock that jumps past the end: the card lands at once
    };
    for (const Case &c : cases) {
        Log().clear();
        clock.Advance(c.start - clock.Now());
        clock.SetStep(c.step);
        KPLRect a = from, b = to;
        FlyOneCard(5, 2, &a, &b, {3, 4}, kMoveClick);
        const std::vector<Frame> frames = Frames(Log());
        ASSERT_EQ(frames.size(), c.loopFrames + 1) << "step " << c.step;
        const KPLRect firstArea = RectInset(from, -2, -2);
        EXPECT_EQ(frames.front().image, from);
        EXPECT_EQ(frames.front().refresh->dest, firstArea);
        EXPECT_EQ(frames.front().shown->dest, firstArea);
        EXPECT_EQ(frames.back().image, to);
        EXPECT_EQ(gDrawView, &off1);
    }
    clock.SetStep(1);
}

TEST_F(FlightFrames, EveryFrameIsComposedOverAFreshTableAndFollowsThePath)
{
    // A clock of 25 frames a second: the card's places in successive frames
    // sometimes overlap and sometimes lie apart.
    const uint32_t step = 40;
    clock.SetStep(step);
    const KPLRect from = CardAt(20, 20), to = CardAt(400, 700);
    const KPLPoint velocity{-60, 60};
    KPLRect a = from, b = to;
    FlyOneCard(9, 4, &a, &b, velocity, kMoveThrow);
    clock.SetStep(1);
    const std::vector<Frame> frames = Frames(Log());
    ASSERT_EQ(frames.size(), 11u);

    TAVFlightPath path;
    SolveParametricCubicSpline({from.top, from.left}, {to.top, to.left}, ScaleFlightVelocity(velocity), &path);
    int apart = 0;
    for (size_t k = 1; k < frames.size(); ++k) {
        const Frame &f = frames[k];
        KPLRect expected;
        const uint32_t elapsed = std::min<uint32_t>(static_cast<uint32_t>(k) * step, 399);
        SmartInterpRect(static_cast<float>(elapsed) / 399.0f, path, &expected);
        EXPECT_EQ(f.image, expected) << "frame " << k;
        // Off-screen 2 is refreshed under the whole card before it is drawn,
        // and the window copy shows all of it.
        ASSERT_NE(f.refresh, nullptr);
        EXPECT_EQ(f.refresh->mode, 1);
        EXPECT_TRUE(Contains(f.refresh->dest, f.image)) << "frame " << k << " " << Text(f.refresh->dest);
        ASSERT_NE(f.shown, nullptr);
        EXPECT_EQ(f.shown->mode, 2);
        EXPECT_TRUE(Contains(f.shown->dest, f.image));
        // Where the card was is restored in the same frame.
        const KPLRect &previous = frames[k - 1].image;
        if (!RectsOverlap(previous, f.image)) {
            ++apart;
            const Request *wipe = f.refresh - 1;
            EXPECT_EQ(wipe->view, 'W');
            EXPECT_EQ(wipe->mode, 1);
            EXPECT_EQ(wipe->dest, previous);
        } else {
            EXPECT_TRUE(Contains(f.shown->dest, previous));
        }
    }
    EXPECT_GT(apart, 0);
    EXPECT_LT(apart, 10);
    EXPECT_EQ(sounds, std::vector<int16_t>{5003});
}

TEST_F(FlightFrames, SoundAndLengthFollowTheKind)
{
    struct Case {
        int16_t kind;
        std::vector<int16_t> sounds;
    } cases[] = {
        {0, {}}, {1, {}}, {2, {5003}}, {3, {}}, {4, {5003}}, {5, {5003}}, {6, {5004}},
        {7, {5003}}, {8, {5003}}, {9, {5003}}, {10, {5003}},
    };
    for (const Case &c : cases) {
        Log().clear();
        sounds.clear();
        KPLRect a = CardAt(10, 10), b = CardAt(200, 300);
        FlyOneCard(1, 1, &a, &b, {}, c.kind);
        EXPECT_EQ(Frames(Log()).size(), FlightDuration(c.kind) + 1) << "kind " << c.kind;
        EXPECT_EQ(sounds, c.sounds) << "kind " << c.kind;
    }
}

TEST_F(FlightFrames, RunIsDrawnOnceIntoTheMovingPileAndFliesFromItsOwnPlace)
{
    const int16_t values[] = {0, 9, 8, 7}, suits[] = {0, 2, 4, 1};
    const int16_t dy = 20;
    const int16_t height = static_cast<int16_t>(gCardHeight + 2 * dy);
    KPLRect from{30, 100, static_cast<int16_t>(30 + height), static_cast<int16_t>(100 + gCardWidth)};
    KPLRect to = CardAt(250, 500);
    const KPLRect start = from;
    FlyPile(3, values, suits, &from, &to, {60, -60}, dy, kMoveThrow);

    std::vector<Request> pile;
    for (const Request &r : Log())
        if (r.view == 'P')
            pile.push_back(r);
    ASSERT_EQ(pile.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pile[i].mode, 4);
        EXPECT_EQ(pile[i].dest, CardAt(i * dy, 0));
        EXPECT_EQ(pile[i].src, gCardRects[(suits[i + 1] - 1) * 13 + values[i + 1]]);
    }

    const std::vector<Frame> frames = Frames(Log());
    ASSERT_EQ(frames.size(), 399u);
    for (const Frame &f : frames)
        EXPECT_EQ(f.image.bottom - f.image.top, height);
    const KPLRect source{0, 0, height, gCardWidth};
    for (const Request &r : Log()) {
        if (r.view == '2' && r.mode == 7) {
            EXPECT_EQ(r.src, source);
        }
    }
    // The first frame restores the run's own place: the flight starts there.
    EXPECT_EQ(frames.front().shown->dest, RectUnion(start, frames.front().image));
    EXPECT_EQ(frames.back().image, (KPLRect{to.top, to.left, static_cast<int16_t>(to.top + height), to.right}));
    EXPECT_EQ(sounds, std::vector<int16_t>{5003});

    // A run never flies a stock kind; should one come, it flies briefly.
    Log().clear();
    KPLRect again = start;
    FlyPile(3, values, suits, &again, &to, {}, dy, kMoveStock);
    EXPECT_EQ(Frames(Log()).size(), PileFlightDuration(kMoveStock));
}
