// Dragging with the mouse: what a release means, the pointer's travel, the
// drop target highlight, the card held inside the window, the drawing of
// each motion step, and the run that does not fit.
#include "MotionTestSupport.h"
#include "TAVDragState.h"

using namespace enginetest;
using namespace motiontest;

namespace {
// A pointer displacement, down first and then right, the same order as KPLPoint. It is measured
// from the press, not from the previous event.
struct Offset {
    int dv, dh;
};
} // namespace

// FreeCell (2-9 columns, 10-13 cells, 14-17 foundations) with 9C on column 2
// and KS 8H on column 3. The clock moves only when a test says so, and cards
// do not fly unless a test turns flying on.
class DragTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        gFlyingCardsOn = 0;
        gThrowsAllowed = 1;
        // A step of 0 keeps time still between calls to Advance, so hold times can be tested to
        // the millisecond.
        clock.SetStep(0);
    }
    // The clock step and the pointer are put back before the base class tears down, so the next
    // test does not start with a stopped clock or a stray pointer.
    void TearDown() override
    {
        clock.SetStep(1);
        gKPLMouseX = gKPLMouseY = 0;
        MotionTest::TearDown();
    }

    CFreeCell &Lay(const std::vector<Layout> &piles)
    {
        CFreeCell &g = EmptyTableWith<CFreeCell>(piles);
        // Laying the table may draw and make sounds. Clearing afterwards leaves the tests with
        // just what the drag itself causes.
        Log().clear();
        sounds.clear();
        errors.clear();
        return g;
    }

    void Pointer(KPLPoint p)
    {
        gKPLMouseY = p.v;
        gKPLMouseX = p.h;
    }

    // Presses 10 pixels inside the card, as the window does: pointer first.
    void Press(CGame &g, int16_t pile, int16_t card)
    {
        // Sets `pressed`, from which MoveBy measures its offsets, so a press has to come before
        // any motion.
        const KPLRect r = g.GetPile(pile)->CardRect(card);
        pressed = {static_cast<int16_t>(r.top + 10), static_cast<int16_t>(r.left + 10)};
        Pointer(pressed);
        g.Click(pressed);
    }

    // One motion event a millisecond after the last, at an offset from the press.
    void MoveBy(CGame &g, Offset o)
    {
        // The clock moves first so that the event gets a sample of its own; two events in one
        // millisecond would share one. Repeating an offset therefore adds a sample without moving
        // the pointer.
        clock.Advance(1);
        Pointer({static_cast<int16_t>(pressed.v + o.dv), static_cast<int16_t>(pressed.h + o.dh)});
        DragMotion(g);
    }

    // The offset that puts the pressed card's top-left at `to`.
    Offset Onto(CGame &g, int16_t pile, int16_t card, KPLPoint to)
    {
        // The pointer keeps its grip on the card, so the card's shift and the pointer's shift are
        // equal. This holds as long as the window edge does not stop the card.
        const KPLRect r = g.GetPile(pile)->CardRect(card);
        return {to.v - r.top, to.h - r.left};
    }

    KPLPoint pressed{};
};

TEST_F(DragTest, TheReleaseIsAClickAReturnOrAThrowByDistanceTimeAndTravel)
{
    // A release in place or nearby is a click up to 500 ms and up to 8 pixels, counted as the sum
    // of both directions: 3 + 5 = 8 is a click, 4 + 5 = 9 is not. The cases on that limit switch
    // throws off, since a travel of 8 or more would otherwise count as a throw.
    struct Case {
        const char *name;
        std::vector<Offset> motion; // one event a millisecond
        // The total time, including one millisecond for each motion event. It must not be smaller
        // than the number of events, because the subtraction below is unsigned.
        uint32_t heldMs;            // from the press to the release
        uint8_t throws;
        int16_t kind;
        const char *column2, *column3;
        std::vector<int16_t> sounds;
    } cases[] = {
        {"released in place at 500 ms: a click move", {}, 500, 1, kMoveClick, "9C 8H", "KS", {5001}},
        {"released in place at 501 ms: nothing", {}, 501, 1, kMoveReturn, "9C", "KS 8H", {}},
        {"moved 8 pixels: still a click", {{3, 5}}, 100, 0, kMoveClick, "9C 8H", "KS", {5001}},
        {"moved 9 pixels: a return", {{4, 5}}, 100, 0, kMoveReturn, "9C", "KS 8H", {5002}},
        {"moved 9 pixels up and left: a return", {{-5, -4}}, 100, 0, kMoveReturn, "9C", "KS 8H", {5002}},
        // Nine samples far below, then the last one 7 or 8 pixels lower:
        // only the last ten samples count.
        {"travel of 7 over the samples: no throw",
         {{120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {127, 0}},
         100, 1, kMoveReturn, "9C", "KS 8H", {5002}},
        {"travel of 8 over the samples: thrown",
         {{120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {128, 0}},
         100, 1, kMoveThrow, "9C 8H", "KS", {5001}},
        {"flung, held still, then released: still thrown", {{60, 0}}, 2000, 1, kMoveThrow, "9C 8H", "KS", {5001}},
        {"throws not allowed", {{60, 0}}, 100, 0, kMoveReturn, "9C", "KS 8H", {5002}},
    };
    for (const Case &c : cases) {
        gThrowsAllowed = c.throws;
        CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H"}});
        Press(g, 3, 2);
        // Mode 0 is the drag of a single card; a run gives mode 1, and 7 is the state after the
        // release.
        ASSERT_EQ(gMouseTrackingMode, 0) << c.name;
        for (const Offset &o : c.motion)
            MoveBy(g, o);
        // With a highlighted pile the release would be a drop, and the click, return and throw
        // rules would not be what is tested.
        ASSERT_EQ(gChosen, 0) << c.name << ": no pile is highlighted";
        // The motion has already used part of the hold: ten events in a 100 ms case leave 90 ms to
        // wait.
        clock.Advance(c.heldMs - static_cast<uint32_t>(c.motion.size()));
        Release(g);
        EXPECT_EQ(gKindOfMove, c.kind) << c.name;
        EXPECT_EQ(PileText(g, 2), c.column2) << c.name;
        EXPECT_EQ(PileText(g, 3), c.column3) << c.name;
        EXPECT_EQ(sounds, c.sounds) << c.name;
        EXPECT_EQ(gMouseTrackingMode, 7) << c.name;
    }
}

TEST_F(DragTest, ADropOnTheHighlightedPileStartsWithAQuarterOfTheTravel)
{
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H"}});
    const KPLRect target = g.GetPile(2)->CardRect(1);
    Press(g, 3, 2);
    // Twelve steps towards the 9C, landing 20 pixels below its top.
    const Offset end = Onto(g, 3, 2, {static_cast<int16_t>(target.top + 20), target.left});
    std::vector<Offset> path;
    // Multiplying before dividing keeps the steps even and makes the twelfth one land exactly on
    // `end`.
    for (int i = 1; i <= 12; ++i)
        path.push_back({end.dv * i / 12, end.dh * i / 12});
    for (const Offset &o : path)
        MoveBy(g, o);
    ASSERT_EQ(gChosen, 1);
    EXPECT_EQ(gLastPile, 2);
    EXPECT_EQ(gLastCardNumber, 1);

    // The press and twelve moves make 13 samples, of which the last ten remain. The oldest is then
    // the third move, path[2], and the newest is path[11].
    const KPLPoint travel{static_cast<int16_t>(path[11].dv - path[2].dv), static_cast<int16_t>(path[11].dh - path[2].dh)};
    EXPECT_EQ(VH(DragRingTravel()), VH(travel));
    Release(g);
    // The highlighted pile decides the move even though throws are allowed here.
    EXPECT_EQ(gKindOfMove, kMoveDrop);
    EXPECT_EQ(VH(gCardDragVelocity), VH(KPLPoint{static_cast<int16_t>(travel.v / 4), static_cast<int16_t>(travel.h / 4)}));
    EXPECT_EQ(PileText(g, 2), "9C 8H");
    EXPECT_EQ(sounds, std::vector<int16_t>{5001});
}

TEST_F(DragTest, AThrowKeepsTheWholeTravelAndGoesWhereTheGameWouldPutTheCard)
{
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H"}});
    Press(g, 3, 2);
    // The press and five moves fit in the ring, so the travel runs from the press itself: 5 * 30 =
    // 150 down and 5 * 3 = 15 to the left.
    for (int i = 1; i <= 5; ++i)
        MoveBy(g, {30 * i, -3 * i});
    ASSERT_EQ(gChosen, 0);
    Release(g);
    EXPECT_EQ(gKindOfMove, kMoveThrow);
    EXPECT_EQ(VH(gCardDragVelocity), VH(KPLPoint{150, -15}));
    // Nothing was highlighted during the drag, so this target was chosen at the release.
    EXPECT_EQ(gLastPile, 2);
    EXPECT_EQ(PileText(g, 2), "9C 8H");
}

TEST_F(DragTest, TheHighlightFollowsTheValidPileUnderTheCard)
{
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H"}, {4, "TD"}});
    const KPLRect onto9C = g.GetPile(2)->CardRect(1), ontoTD = g.GetPile(4)->CardRect(1);
    const KPLRect cell = g.GetPile(10)->CardRect(1);
    // The steps form one continuous drag, and each expected change depends on the highlight left
    // by the step before. The last one moves straight from the cell to the 9C, so both places must
    // be refreshed.
    struct Step {
        KPLRect over;
        uint8_t chosen;
        // The card is 0 for the empty cell and 1 for the 9C, the card the drop would land on.
        int16_t pile, card;
        KPLRect changed; // where the highlight came or went
    } steps[] = {
        {onto9C, 1, 2, 1, onto9C},
        {ontoTD, 0, 2, 1, onto9C}, // 8H may not go on TD: unhighlighted, the last target kept
        {cell, 1, 10, 0, cell},
        {onto9C, 1, 2, 1, RectUnion(cell, onto9C)},
    };
    Press(g, 3, 2);
    for (const Step &s : steps) {
        Log().clear();
        MoveBy(g, Onto(g, 3, 2, {static_cast<int16_t>(s.over.top + 6), static_cast<int16_t>(s.over.left + 3)}));
        EXPECT_EQ(gChosen, s.chosen) << Text(s.over);
        EXPECT_EQ(gLastPile, s.pile) << Text(s.over);
        EXPECT_EQ(gLastCardNumber, s.card) << Text(s.over);
        // The highlight is drawn into off-screen 1 and reaches the window
        // with this step's copies.
        KPLRect copied{};
        // Gathers the window copies of this step alone. A highlight drawn off-screen but never
        // copied would leave its place outside this union.
        for (const Request &r : Log())
            if (r.view == 'W')
                copied = RectUnionNonEmpty(copied, r.dest);
        EXPECT_TRUE(Contains(copied, s.changed)) << Text(s.over) << " copied " << Text(copied);
    }
    // Without throws, the release depends on the highlight alone.
    gThrowsAllowed = 0;
    Release(g);
    EXPECT_EQ(PileText(g, 2), "9C 8H");
}

TEST_F(DragTest, TheCardStaysInsideTheWindowAndARunOnlyByItsPressedCard)
{
    CFreeCell &g = Lay({{2, "KS 8H 7S 6D"}});
    const int16_t W = gWindowWidth, H = gWindowHeight, cw = gCardWidth, ch = gCardHeight;
    struct Case {
        const char *name;
        int16_t card; // 4 one card, 2 the run of three
        KPLPoint pointer;
        // A height of 0 stands for the run's own height, which is worked out from the card
        // rectangles in the loop.
        int16_t top, left, height;
    } cases[] = {
        {"card past the top left", 4, {-300, -300}, 0, 0, ch},
        {"card past the bottom right", 4, {4000, 4000}, static_cast<int16_t>(H - ch), static_cast<int16_t>(W - cw), ch},
        {"run past the top left", 2, {-300, -300}, 0, 0, 0},
        {"run past the bottom: only the pressed card is held", 2, {4000, 4000}, static_cast<int16_t>(H - ch),
         static_cast<int16_t>(W - cw), 0},
    };
    for (const Case &c : cases) {
        Press(g, 2, c.card);
        // The run reaches from the pressed card to the last one. At the bottom edge its top stops
        // at H - ch, so the cards after the pressed one hang below the window.
        const KPLRect run = RectUnion(g.GetPile(2)->CardRect(c.card), g.GetPile(2)->CardRect(4));
        const int16_t height = c.height ? c.height : static_cast<int16_t>(run.Height());
        // The table gives absolute pointer positions; taking away the press turns them into the
        // offset that MoveBy adds back.
        MoveBy(g, {c.pointer.v - pressed.v, c.pointer.h - pressed.h});
        EXPECT_EQ(gNewRect, (KPLRect{c.top, c.left, static_cast<int16_t>(c.top + height), static_cast<int16_t>(c.left + cw)}))
            << c.name;
        // The travel counts where the pointer went, not where the card stopped.
        EXPECT_EQ(VH(DragRingTravel()), VH(KPLPoint{static_cast<int16_t>(c.pointer.v - pressed.v),
                                                    static_cast<int16_t>(c.pointer.h - pressed.h)}))
            << c.name;
        // The pointer has gone far enough for a throw, which could move the cards. The next case
        // presses the same table, so this release has to bring them back.
        gThrowsAllowed = 0;
        Release(g);
        EXPECT_EQ(PileText(g, 2), "KS 8H 7S 6D") << c.name;
    }
}

TEST_F(DragTest, PointerSamplesKeepTheLastTenDistinctMilliseconds)
{
    CFreeCell &g = Lay({{2, "KS 8H"}});
    Press(g, 2, 2);
    // Two events in the same millisecond: the second replaces the first.
    clock.Advance(1);
    Pointer({static_cast<int16_t>(pressed.v + 50), pressed.h});
    // Called directly because MoveBy would advance the clock and give the second event its own
    // sample.
    g.MouseMovedColorDragGraphics();
    Pointer({static_cast<int16_t>(pressed.v + 20), pressed.h});
    g.MouseMovedColorDragGraphics();
    // One sample from the press and one for the shared millisecond. The travel below is 20, not
    // 50, because the later position replaced the earlier one.
    EXPECT_EQ(gNumValidEntries, 2);
    EXPECT_EQ(VH(DragRingTravel()), VH(KPLPoint{20, 0}));
    // Fifteen more: the ring holds ten, the oldest of them 9 samples back.
    for (int i = 1; i <= 15; ++i)
        MoveBy(g, {20 + i * i, i});
    EXPECT_EQ(gNumValidEntries, 10);
    // The newest sample is i = 15 and the oldest kept is i = 6, so the travel is 225 - 36 = 189
    // down and 9 across. The starting 20 cancels out, and the growing gaps would expose a ring
    // that kept one sample too many or too few.
    EXPECT_EQ(VH(DragRingTravel()), VH(KPLPoint{15 * 15 - 6 * 6, 15 - 6}));
    gThrowsAllowed = 0;
    Release(g);
}

TEST_F(DragTest, EachMotionStepRestoresTheOldPlaceAndComposesTheCardInOffscreen2)
{
    CFreeCell &g = Lay({{2, "KS 8H"}});
    // Where the card lay before the press; the first step must restore this area and the second
    // drawn step the place the first one left.
    const KPLRect slot = g.GetPile(2)->CardRect(2);
    Press(g, 2, 2);
    // The press keeps the window as it is and prepares off-screen 2 under the card.
    ASSERT_EQ(Frames(Log()).size(), 0u);

    struct Step {
        const char *name;
        Offset by;
        // `apart` means that the old and new places are handled by separate window copies instead
        // of one copy over both.
        bool drawn, apart;
        // RectOffset takes the horizontal shift first, so (4, 3) here is the place reached by the
        // {3, 4} offset above.
        KPLRect previous; // the area restored
    } steps[] = {
        {"a small move: one copy over both, with the 2-pixel margin", {3, 4}, true, false, RectInset(slot, -2, -2)},
        {"no change: nothing drawn", {3, 4}, false, false, {}},
        {"a jump: the old place wiped, the new one drawn", {300, 200}, true, true, RectOffset(slot, 4, 3)},
    };
    for (const Step &s : steps) {
        Log().clear();
        MoveBy(g, s.by);
        const std::vector<Frame> frames = Frames(Log());
        if (!s.drawn) {
            // The offset is the same as in the previous step, so the card's rectangle has not
            // changed and no request may be made at all.
            EXPECT_TRUE(Log().empty()) << s.name;
            continue;
        }
        ASSERT_EQ(frames.size(), 1u) << s.name;
        const Frame &f = frames[0];
        ASSERT_NE(f.refresh, nullptr) << s.name;
        ASSERT_NE(f.shown, nullptr) << s.name;
        EXPECT_EQ(f.image, gNewRect) << s.name;
        EXPECT_EQ(f.refresh->mode, 1) << s.name;
        // The background under the card must be refreshed over its whole new place, or parts of an
        // earlier image would show around it.
        EXPECT_TRUE(Contains(f.refresh->dest, gNewRect)) << s.name;
        EXPECT_EQ(f.shown->mode, 2) << s.name;
        // The old place has to be wiped from the window by the very first request, because the
        // later copy covers nothing but the new place.
        if (s.apart) {
            EXPECT_EQ(Log().front().view, 'W') << s.name;
            EXPECT_EQ(Log().front().mode, 1) << s.name;
            EXPECT_EQ(Log().front().dest, s.previous) << s.name;
            EXPECT_EQ(f.shown->dest, gNewRect) << s.name;
        } else {
            EXPECT_EQ(f.shown->dest, RectUnion(s.previous, gNewRect)) << s.name;
        }
    }
    gThrowsAllowed = 0;
    Release(g);
}

TEST_F(DragTest, ARunIsDrawnOnceIntoTheMovingPileAndCopiedFromThereEachStep)
{
    CFreeCell &g = Lay({{2, "KS 8H 7S 6D"}});
    const int16_t dy = g.GetPile(2)->fCurDY;
    Press(g, 2, 2);
    ASSERT_EQ(gMouseTrackingMode, 1);
    EXPECT_EQ(gNumCardsToMove, 3);
    std::vector<KPLRect> drawn;
    // Keeps the card faces drawn into the moving pile's view; there must be one for each card,
    // spaced as in the column and starting at the top left corner.
    for (const Request &r : Log())
        if (r.view == 'P' && r.mode == 4)
            drawn.push_back(r.dest);
    EXPECT_EQ(drawn, (std::vector<KPLRect>{CardAt(0, 0), CardAt(dy, 0), CardAt(2 * dy, 0)}));
    // The values are 1-based from the pressed card: the 8 is first and the 6 third.
    EXPECT_EQ(gCardValues[1], 8);
    EXPECT_EQ(gCardValues[3], 6);

    Log().clear();
    MoveBy(g, {200, 300});
    const std::vector<Frame> frames = Frames(Log());
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_NE(frames[0].refresh, nullptr);
    // Relies on the log being contiguous: the request right after the background refresh is the
    // one that copies the run.
    const Request *image = frames[0].refresh + 1;
    EXPECT_EQ(image->mode, 7);
    // Each card after the first adds one spacing, so three cards need the card height plus 2 * dy.
    EXPECT_EQ(image->src, (KPLRect{0, 0, static_cast<int16_t>(gCardHeight + 2 * dy), gCardWidth}));
    EXPECT_EQ(image->dest, gNewRect);
    gThrowsAllowed = 0;
    Release(g);
    EXPECT_EQ(PileText(g, 2), "KS 8H 7S 6D");
}

TEST_F(DragTest, ARunTooLongForAnEmptyColumnReportsItOnlyWhenItGoesNowhere)
{
    // One free cell and one empty column: three cards fit onto the 9C but
    // not into the empty column.
    struct Case {
        const char *name;
        bool dropOn9C;
        std::vector<int16_t> errors;
        const char *column2;
    } cases[] = {
        {"released on a pile where it fits", true, {}, "9C 8H 7S 6D"},
        {"released where nothing takes it", false, {4}, "9C"},
    };
    for (const Case &c : cases) {
        // Three of the four cells are filled, leaving cell 13 and column 4 free. By the usual
        // FreeCell count that allows (1 + 1) * 2 = 4 cards onto the 9C, but just 2 into the empty
        // column, since the target cannot also serve as a workspace.
        CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H 7S 6D"}, {5, "2S"}, {6, "2S"}, {7, "2S"}, {8, "2S"},
                            {9, "2S"}, {10, "2S"}, {11, "2S"}, {12, "2S"}});
        const KPLRect empty = g.GetPile(4)->CardRect(1), nine = g.GetPile(2)->CardRect(1);
        gThrowsAllowed = 0;
        Press(g, 3, 2);
        // Passing over the empty column raises the flag without highlighting it. The first case
        // then shows that the flag alone reports nothing if the run finds another place.
        MoveBy(g, Onto(g, 3, 2, {static_cast<int16_t>(empty.top + 5), empty.left}));
        EXPECT_EQ(gChosen, 0) << c.name;
        EXPECT_EQ(gNotEnoughEmptySpacesFlag, 1) << c.name;
        if (c.dropOn9C)
            MoveBy(g, Onto(g, 3, 2, {static_cast<int16_t>(nine.top + 5), nine.left}));
        else
            MoveBy(g, {gWindowHeight, 0});
        Release(g);
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(PileText(g, 2), c.column2) << c.name;
    }
}

TEST_F(DragTest, AFlyingDropEndsOnTheSlotWithTheWindowShowingTheTable)
{
    gFlyingCardsOn = 1;
    // SetUp stopped the clock; the flight needs time to pass by itself while the release runs.
    clock.SetStep(1);
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H"}});
    const KPLRect target = g.GetPile(2)->CardRect(1);
    Press(g, 3, 2);
    MoveBy(g, Onto(g, 3, 2, {static_cast<int16_t>(target.top + 20), target.left}));
    ASSERT_EQ(gChosen, 1);
    // Drops the requests of the drag, so that the frames counted below belong to the flight.
    Log().clear();
    Release(g);
    const std::vector<Frame> frames = Frames(Log());
    // Both ends are drawn: a frame at time 0 where the card was let go, and one at the full
    // duration on its slot.
    ASSERT_EQ(frames.size(), FlightDuration(kMoveDrop) + 1);
    EXPECT_EQ(frames.front().image, gLastRect);
    EXPECT_EQ(frames.back().image, g.GetPile(2)->CardRect(2));
    EXPECT_EQ(PileText(g, 2), "9C 8H");
}
