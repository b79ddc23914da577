// The engine draws by requests into the off-screens; these tests watch the
// requests arrive at recording views.
#include <utility>
#include <vector>

#include "CStack.h"
#include "EngineTestSupport.h"
#include "KPLView.h"

using namespace enginetest;

namespace {
// A copy of the drawing globals at the moment of a request. They are overwritten by later
// requests, so the tests can't read them afterwards.
struct NotedRequest {
    int16_t mode;
    KPLRect src, dest;
    int16_t hiliteMode;
    int32_t maskDepth;
    KPLRect blendBounds;
    const CStack *stack;
    int16_t pict;
};

// An off-screen whose executor notes each request and resets it.
class RecordingView : public KPLOffView {
public:
    // Stands in for the drawing itself. It notes the request first and then resets the mode and
    // the highlight mode, so a request that sets neither is noted with 0 and 2.
    void DoDraw() override
    {
        requests.push_back({gDrawingMode, gSrcRect, gDestRect, gHiliteMode, maskDepth,
                            gBlendHiliteRgn ? gBlendHiliteRgn->bounds : KPLRect{}, gTheStack, gPictID});
        // Set after the request was noted, so the note keeps the rectangle asked for while the
        // caller sees the one the picture took.
        if (gDrawingMode == 15)
            gDestRect = {0, 0, 10, 10}; // the picture's rectangle, as the executor leaves it
        lastMask = GetMask();
        // The pointer follows whatever the view does with its mask later; the copy keeps the shape
        // that was in force during the last request.
        if (lastMask)
            maskCopy.Set(lastMask);
        gDrawingMode = 0;
        gHiliteMode = 2;
    }
    // Returns copies, so a result stays valid after `requests` is cleared for the next step.
    std::vector<NotedRequest> Modes(int16_t mode) const
    {
        std::vector<NotedRequest> found;
        for (const NotedRequest &r : requests)
            if (r.mode == mode)
                found.push_back(r);
        return found;
    }
    std::vector<NotedRequest> requests;
    KPLRegion *lastMask = nullptr;
    KPLRegion maskCopy;
};

class DrawingRequestTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        off1.bounds = {0, 0, gWindowHeight, gWindowWidth};
        off2.bounds = off1.bounds;
        // The engine's globals point at members of this fixture, so TearDown has to clear them
        // before the views are destroyed.
        gOffscreen1 = &off1;
        gOffscreen2 = &off2;
        gDrawView = &off1;
        // The whole view is the clip, as the off-screen refresh leaves it.
        KPLRect all = off1.bounds;
        off1.SetMask(&all);
    }
    void TearDown() override
    {
        gOffscreen1 = nullptr;
        gOffscreen2 = nullptr;
        gDrawView = nullptr;
        EngineTest::TearDown();
    }
    RecordingView off1, off2;
};

TEST_F(DrawingRequestTest, CardsDrawTheirFaceBackOrTable)
{
    struct CardCase {
        const char *name;
        int16_t value, suit;
        uint8_t faceUp;
        int16_t mode;
        // The place on the card sheet: one row per suit and one column per value, both counted
        // from 0. The king of hearts (13, 4) is therefore in row 3, column 12. An empty slot takes
        // its own table rectangle as the source.
        KPLRect src;
    };
    const KPLRect r{100, 200, static_cast<int16_t>(100 + gCardHeight), static_cast<int16_t>(200 + gCardWidth)};
    const std::vector<CardCase> cases = {
        {"king of hearts", 13, 4, 1, 4,
         {static_cast<int16_t>(3 * gCardHeight), static_cast<int16_t>(12 * gCardWidth),
          static_cast<int16_t>(4 * gCardHeight), static_cast<int16_t>(13 * gCardWidth)}},
        {"ace of spades", 1, 1, 1, 4, {0, 0, gCardHeight, gCardWidth}},
        {"a face-down card", 13, 4, 0, 6, {0, 0, gCardHeight, gCardWidth}},
        {"an empty slot", 0, 0, 1, 5, r},
    };
    for (const CardCase &c : cases) {
        SCOPED_TRACE(c.name);
        off1.requests.clear();
        CCard card;
        card.ICard(c.value, c.suit, &r, c.faceUp);
        card.Draw();
        ASSERT_EQ(off1.requests.size(), 1u);
        EXPECT_EQ(off1.requests[0].mode, c.mode);
        EXPECT_EQ(off1.requests[0].src, c.src);
        EXPECT_EQ(off1.requests[0].dest, r);
    }
}

TEST_F(DrawingRequestTest, ADealDrawsEveryCardIntoOffscreenOne)
{
    CFreeCell &g = Deal<CFreeCell>(8);
    for (int16_t p = 2; p <= 9; ++p) {
        CPile *column = g.GetPile(p);
        for (int16_t c = 1; c <= column->GetNumberOfCards(); ++c) {
            CCard *card = column->GetCard(c);
            bool drawn = false;
            // Matches both the place and the face, so a card drawn in the wrong slot does not
            // count. gCardRects is 1-based by suit and then value: suit 4, value 13 gives 3 * 13 +
            // 13 = 52.
            for (const NotedRequest &r : off1.Modes(4))
                drawn |= r.dest == card->fRect && r.src == gCardRects[(card->fSuit - 1) * 13 + card->fValue];
            EXPECT_TRUE(drawn) << "pile " << p << " card " << c;
        }
    }
    // Foundations show their greyed start card.
    for (int16_t f = 14; f <= 17; ++f) {
        bool greyed = false;
        for (const NotedRequest &r : off1.Modes(32))
            greyed |= r.dest == g.GetPile(f)->CardRect(1);
        EXPECT_TRUE(greyed) << "foundation " << f;
    }
}

TEST_F(DrawingRequestTest, ATableRedrawStartsWithTheWholeBackground)
{
    CKlondike &g = Deal<CKlondike>(8);
    // Drops the requests of the deal, so that request 0 below is the first one of the redraw.
    off1.requests.clear();
    g.Draw();
    ASSERT_FALSE(off1.requests.empty());
    // The background covers the whole view, so drawing it any later would wipe out cards already
    // drawn.
    EXPECT_EQ(off1.requests[0].mode, 20);
    EXPECT_EQ(off1.requests[0].src, off1.bounds);
    EXPECT_EQ(off1.Modes(8).size(), 1u); // the score box
}

TEST_F(DrawingRequestTest, CoveredCardsHighlightAndUnhighlightThroughTheSameMask)
{
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH JC");
    CPile *column = g.GetPile(2);
    // Card 3 lies over the lower part of card 2. Highlighting card 2 must not paint over it, which
    // is why a covered card needs a mask and the top card does not.
    const KPLRect above = column->CardRect(3);
    const KPLRect card = column->CardRect(2);
    struct HiliteCase {
        const char *name;
        int16_t card;
        bool hilite;
        // The mask depth while the request is made: 1 for a covered card, 0 for the top one.
        int32_t depth;
    };
    for (const HiliteCase &c : std::vector<HiliteCase>{{"covered, on", 2, true, 1},
                                                       {"covered, off", 2, false, 1},
                                                       {"top, on", 3, true, 0},
                                                       {"top, off", 3, false, 0}}) {
        SCOPED_TRACE(c.name);
        off1.requests.clear();
        if (c.hilite)
            column->HiliteCard(c.card, kHiliteOntoCard);
        else
            column->UnhiliteCard(c.card);
        ASSERT_EQ(off1.requests.size(), 1u);
        EXPECT_EQ(off1.requests[0].maskDepth, c.depth);
        EXPECT_EQ(off1.requests[0].hiliteMode, c.hilite ? 1 : 2);
        if (c.depth == 1) {
            // The card above stays untouched; the visible strip is drawn.
            EXPECT_FALSE(off1.maskCopy.Contains(above.left + 20, above.top + 20));
            EXPECT_TRUE(off1.maskCopy.Contains(card.left + 20, card.top + 2));
        }
        // The mask must be gone again after the call, or everything drawn later would be clipped
        // to the strip of this card.
        EXPECT_EQ(off1.maskDepth, 0);
    }
    off1.requests.clear();
    column->HiliteCard(3, kHiliteToEmpty);
    EXPECT_EQ(off1.requests[0].hiliteMode, 0);
    // Card 0 is the pile itself: highlighted and redrawn whole, unmasked.
    off1.requests.clear();
    column->HiliteCard(0, kHiliteAsked);
    column->UnhiliteCard(0);
    for (const NotedRequest &r : off1.requests)
        EXPECT_EQ(r.maskDepth, 0);
    // Highlighting the pile blends once; removing the highlight redraws it without a blend.
    EXPECT_EQ(off1.Modes(27).size(), 1u);
}

TEST_F(DrawingRequestTest, TargetHighlightsBlendTheTopCardOrTheEmptyPlace)
{
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH");
    off1.requests.clear();
    g.GetPile(2)->Hilite();
    g.GetPile(3)->Hilite();
    auto blends = off1.Modes(27);
    ASSERT_EQ(blends.size(), 2u);
    EXPECT_EQ(blends[0].blendBounds, g.GetPile(2)->CardRect(2));
    // An empty place is blended inside its frame, 3 pixels in at the top and left and 4 at the
    // bottom and right. A slot 48 pixels wide thus gets a blend 41 wide.
    KPLRect slot = g.GetPile(3)->CardRect(1);
    EXPECT_EQ(blends[1].blendBounds,
              (KPLRect{static_cast<int16_t>(slot.top + 3), static_cast<int16_t>(slot.left + 3),
                       static_cast<int16_t>(slot.bottom - 4), static_cast<int16_t>(slot.right - 4)}));
    EXPECT_EQ(gBlendAmount, 40000);
}

TEST_F(DrawingRequestTest, SquaredPilesDrawThroughTheStackModes)
{
    CKlondike &g = EmptyTable<CKlondike>();
    off1.requests.clear();
    g.GetPile(9)->Draw();
    ASSERT_EQ(off1.requests.size(), 1u);
    EXPECT_EQ(off1.requests[0].mode, 28);
    // The request carries the pile itself, so the pile's cards are not drawn through requests of
    // their own.
    EXPECT_EQ(off1.requests[0].stack, g.GetPile(9));

    // An empty stock in a running game shows the redeal button, lit when highlighted.
    off1.requests.clear();
    g.GetPile(1)->Draw();
    g.GetPile(1)->Hilite();
    auto pictures = off1.Modes(15);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].pict, 800);
    EXPECT_EQ(pictures[1].pict, 801);
    // Outside a running game the same empty stock must draw no button.
    gGameStarted = 0;
    off1.requests.clear();
    g.GetPile(1)->Draw();
    EXPECT_TRUE(off1.Modes(15).empty());
}

// The redeal button goes to off-screen 1 whatever the target was; the count
// of redeals left (1 or 2 only) sits in the unlit button's upper right corner
// of the rectangle the button took ({0, 0, 10, 10} here).
TEST_F(DrawingRequestTest, TheRedealButtonShowsOneOrTwoRedealsLeftWhenUnlit)
{
    const KPLRect r{100, 200, 168, 248};
    // The count is placed from the rectangle the button picture took, which the recording view
    // always sets to {0, 0, 10, 10}. The corner is therefore the same wherever `r` lies.
    const KPLRect corner{3, 1, 9, 5};
    struct Case {
        uint8_t hilited;
        int16_t left;
        std::vector<std::pair<int16_t, KPLRect>> drawn; // picture, where
    } cases[] = {
        {0, 0, {}},
        {1, 0, {}},
        {0, 1, {{800, r}, {701, corner}}},
        {0, 2, {{800, r}, {702, corner}}},
        {0, 3, {{800, r}}},
        {0, 10, {{800, r}}},
        {1, 1, {{801, r}}},
        {1, 2, {{801, r}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "hilited " << int(c.hilited) << ", " << c.left << " left");
        off1.requests.clear();
        off2.requests.clear();
        // Starts on the other off-screen on purpose; otherwise the checks below would pass even if
        // the button never switched the target. The switch is expected even when no redeals are
        // left and nothing is drawn.
        gDrawView = &off2;
        DrawRedealButton(&r, c.hilited, c.left);
        EXPECT_EQ(gDrawView, &off1);
        EXPECT_TRUE(off2.requests.empty());
        std::vector<std::pair<int16_t, KPLRect>> drawn;
        for (const NotedRequest &q : off1.requests) {
            EXPECT_EQ(q.mode, 15);
            drawn.push_back({q.pict, q.dest});
        }
        // Compares the order too: the count has to follow the button, which would otherwise cover
        // it.
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(DrawingRequestTest, AFlipDrawsTwelveNarrowingFramesThenTheCard)
{
    gFlyingCardsOn = 1;
    CKlondike &g = EmptyTable<CKlondike>();
    // The 4D lies face down on the 7S, so the flip has a back to start from.
    Put(g, 2, "7S 4D#");
    const KPLRect R = g.GetPile(2)->CardRect(2);
    off1.requests.clear();
    g.GetPile(2)->FlipTopCard();
    std::vector<int> heights;
    std::vector<int16_t> modes;
    // Picks out the frames of the flipped card. The 7S starts higher up, so any redraw of it is
    // left out by the test on the top edge.
    for (const NotedRequest &r : off1.requests)
        if ((r.mode == 4 || r.mode == 6) && r.dest.left == R.left && r.dest.top >= R.top) {
            heights.push_back(r.dest.bottom - r.dest.top);
            modes.push_back(r.mode);
        }
    const int h = gCardHeight;
    // The height shrinks by 4, 8, 16, 24, 36 and 54 pixels and grows back through the same values.
    // The thirteenth entry is the card at full height. The face replaces the back between the two
    // narrowest frames, where the change shows least.
    const std::vector<int> expected = {h - 4,  h - 8,  h - 16, h - 24, h - 36, h - 54, h - 54,
                                       h - 36, h - 24, h - 16, h - 8,  h - 4,  h};
    EXPECT_EQ(heights, expected);
    // The back in the first six frames, the face from the seventh on.
    for (size_t i = 0; i < modes.size(); ++i)
        EXPECT_EQ(modes[i], i < 6 ? 6 : 4) << "frame " << i + 1;
}

} // namespace
