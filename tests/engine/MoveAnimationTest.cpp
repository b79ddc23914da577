// How each kind of move is shown: returns by distance, drops, the angled
// start of moves that no gesture made, moves without flying cards, and runs
// that land without a flight.
#include "MotionTestSupport.h"

using namespace enginetest;
using namespace motiontest;

namespace {
// Picks the window requests out of the shared log in their order. They are copies, so they stay
// valid when the log is cleared for the next case.
std::vector<Request> WindowRequests()
{
    std::vector<Request> found;
    for (const Request &r : Log())
        if (r.view == 'W')
            found.push_back(r);
    return found;
}
} // namespace

class MoveAnimation : public MotionTest {
protected:
    // FreeCell piles: 2-9 columns, 10-13 cells, 14-17 foundations.
    CFreeCell &Table()
    {
        // 9C takes the run from 8H down by the rules, but the moves below do not depend on that:
        // the drop of 6D onto 9C lands as well, since MoveCard carries out a move without judging
        // it. Log and sounds are cleared last, so each case counts from nothing.
        CFreeCell &g = EmptyTable<CFreeCell>();
        Put(g, 2, "9C");
        Put(g, 3, "KS 8H 7S 6D");
        Log().clear();
        sounds.clear();
        return g;
    }
};

TEST_F(MoveAnimation, AReturnFliesBackShortlyFromCloseByAndLongerFromFarther)
{
    // Distance is the sum of the two offsets: 4 and 5 make 9, -6 and 4 make 10. The step from the
    // short to the longer flight lies between those two. A single card has one image more than its
    // flight, the card set into its slot; a run has none.
    struct Case {
        const char *what;
        int16_t firstCard; // 4 one card, 2 the run of three
        int16_t dh, dv;
        size_t frames;
        std::vector<int16_t> sounds;
    } cases[] = {
        {"card on its own slot", 4, 0, 0, 0, {}},
        {"card 9 px away", 4, 4, 5, 133 + 1, {}},
        {"card 10 px away", 4, -6, 4, 266 + 1, {}},
        {"run on its own slot", 2, 0, 0, 0, {}},
        {"run 9 px away", 2, 9, 0, 133, {}},
        {"run 10 px away", 2, 0, -10, 399, {5003}},
    };
    for (const Case &c : cases) {
        CFreeCell &g = Table();
        CPile *column = g.GetPile(3);
        // The rectangle a drag would leave behind: the union of the slots from the first moved
        // card to the top, then shifted by the case's offset.
        KPLRect rect = RectUnion(column->CardRect(c.firstCard), column->CardRect(4));
        rect = RectOffset(rect, c.dh, c.dv);
        if (c.firstCard == 4)
            g.MoveCard({}, &rect, 3, 4, 3, 0, kMoveReturn);
        else
            g.MoveSequenceOfCards({}, &rect, 3, c.firstCard, 3, kMoveReturn);
        EXPECT_EQ(Frames(Log()).size(), c.frames) << c.what;
        EXPECT_EQ(sounds, c.sounds) << c.what;
        EXPECT_EQ(PileText(g, 3), "KS 8H 7S 6D") << c.what;
        // The check is made for the single card alone; for the run on its own slot just the
        // missing frames are required.
        if (c.frames == 0 && c.firstCard == 4) {
            EXPECT_TRUE(WindowRequests().empty()) << c.what << ": nothing moves on the screen";
        }
    }
}

TEST_F(MoveAnimation, WithoutFlyingCardsNoMoveAnimatesYetEveryMoveLands)
{
    gFlyingCardsOn = 0;
    struct Case {
        const char *what;
        int16_t src, firstCard, dst, kind;
        const char *source, *target;
    } cases[] = {
        {"drop", 3, 4, 2, kMoveDrop, "KS 8H 7S", "9C 6D"},
        {"throw", 3, 4, 10, kMoveThrow, "KS 8H 7S", "6D"},
        {"click move", 3, 4, 11, kMoveClick, "KS 8H 7S", "6D"},
        {"run drop", 3, 2, 2, kMoveDrop, "KS", "9C 8H 7S 6D"},
        {"run click move", 3, 2, 2, kMoveClick, "KS", "9C 8H 7S 6D"},
        {"run by the stock kind", 3, 2, 2, kMoveStock, "KS", "9C 8H 7S 6D"},
    };
    for (const Case &c : cases) {
        CFreeCell &g = Table();
        CPile *from = g.GetPile(c.src);
        KPLRect rect = RectUnion(from->CardRect(c.firstCard), from->CardRect(from->GetNumberOfCards()));
        // The next free slot, which must be taken before the move changes the count: slot 2 in the
        // column with 9C, slot 1 in an empty cell.
        const KPLRect slot = g.GetPile(c.dst)->CardRect(static_cast<int16_t>(g.GetPile(c.dst)->GetNumberOfCards() + 1));
        if (c.firstCard == from->GetNumberOfCards())
            g.MoveCard({}, &rect, c.src, c.firstCard, c.dst, 0, c.kind);
        else
            g.MoveSequenceOfCards({}, &rect, c.src, c.firstCard, c.dst, c.kind);
        // The image vanishes from its old place and shows up in its slot.
        const std::vector<Frame> frames = Frames(Log());
        // One image is allowed, the moved cards already in their slot; an image anywhere else
        // would be a step of a flight.
        EXPECT_LE(frames.size(), 1u) << c.what;
        for (const Frame &f : frames)
            EXPECT_EQ(f.image, slot) << c.what;
        EXPECT_EQ(PileText(g, c.src), c.source) << c.what;
        EXPECT_EQ(PileText(g, c.dst), c.target) << c.what;
        KPLRect target;
        g.GetPile(c.dst)->GetPileRect(&target);
        bool shown = false;
        // One copy has to cover the whole target pile; several partial copies would not pass.
        for (const Request &r : WindowRequests())
            shown = shown || (r.mode == 1 && Contains(r.dest, target));
        EXPECT_TRUE(shown) << c.what << ": the target is copied to the window";
    }
}

TEST_F(MoveAnimation, FlyingRunWithAStockOrShortKindLandsWithoutAFlight)
{
    for (int16_t kind : {int16_t{3}, int16_t{kMoveStock}}) {
        CFreeCell &g = Table();
        KPLRect rect = RectUnion(g.GetPile(3)->CardRect(2), g.GetPile(3)->CardRect(4));
        // Called directly, past MoveSequenceOfCards, to show that this step itself puts the cards
        // on the target even when it draws no frame.
        g.DoMultiCardAnimation(kind, {}, &rect, 3, 2, 2, 2, g.GetPile(3)->fCurDY);
        EXPECT_TRUE(Frames(Log()).empty()) << "kind " << kind;
        EXPECT_EQ(PileText(g, 2), "9C 8H 7S 6D") << "kind " << kind;
        EXPECT_FALSE(WindowRequests().empty());
    }
}

TEST_F(MoveAnimation, ADropUnhighlightsItsTargetAndFliesSilently)
{
    CFreeCell &g = Table();
    // The card is let go 150 pixels left of its slot and 40 above it, so there is a real distance
    // to fly.
    KPLRect rect = RectOffset(g.GetPile(3)->CardRect(4), -150, -40);
    const KPLRect P = g.GetPile(2)->CardRect(1), D = g.GetPile(2)->CardRect(2);
    g.MoveCard({0, 40}, &rect, 3, 4, 2, 0, kMoveDrop);
    const std::vector<Request> window = WindowRequests();
    // The next checks index the first three requests, so a shorter list must end the test here.
    ASSERT_GE(window.size(), 3u);
    // The highlighted card is shown again outside the dragged card first.
    EXPECT_EQ(window[0].mode, 34);
    // The copy of the target has to fall between the requests of mode 34 and 35; their order is
    // part of what is tested.
    EXPECT_EQ(window[1].mode, 1);
    EXPECT_EQ(window[1].dest, P);
    EXPECT_EQ(window[2].mode, 35);
    const std::vector<Frame> frames = Frames(Log());
    ASSERT_EQ(frames.size(), 133u + 1);
    EXPECT_EQ(frames.back().image, D);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(PileText(g, 2), "9C 6D");
}

TEST_F(MoveAnimation, ACardTurnedDownByItsMoveFliesFaceUp)
{
    CFreeCell &g = Table();
    KPLRect rect = g.GetPile(3)->CardRect(4);
    // The 1 before the kind turns the card face down on arrival, as the # in the final text shows;
    // the other moves here pass 0.
    g.MoveCard({}, &rect, 3, 4, 1, 1, kMoveStock);
    const std::vector<Frame> frames = Frames(Log());
    ASSERT_EQ(frames.size(), 99u + 1);
    for (const Request &r : Log())
        EXPECT_FALSE(r.view == '2' && r.mode == 6) << "no back is drawn in flight";
    EXPECT_EQ(PileText(g, 1), "6D#");
}

TEST_F(MoveAnimation, MovesThatNoGestureMadeLeave45DegreesOffTheStraightLine)
{
    CFreeCell &g = Table();
    // Column 5 is empty, so its first slot is the landing place for all cases.
    const KPLRect D = g.GetPile(5)->CardRect(1);
    struct Case {
        const char *where;
        int dh, dv;
        KPLPoint velocity;
    } cases[] = {
        {"straight right", -300, 0, {28, 28}},    // down and to the right
        {"straight left", 300, 0, {28, -28}},     // down and to the left
        {"straight down", 0, -200, {28, -28}},    // turned clockwise: down-left
        {"straight up", 0, 200, {-28, 28}},
        {"same place", 0, 0, {28, 28}},
    };
    for (const Case &c : cases) {
        // The offset places the start, so the flight heads the opposite way: -300 starts on the
        // left and flies right. Velocities are vertical first, and positive means down. A level
        // flight bends downwards whichever side it heads for, while a vertical one turns
        // clockwise. With no distance at all the result is the same as for a flight to the right.
        const KPLRect from = RectOffset(D, c.dh, c.dv);
        EXPECT_EQ(VH(g.AngledVelocity(from, 5, 1)), VH(c.velocity)) << c.where;
    }
}
