/*
 * Checks how piles place, squeeze, hit-test, shuffle, sort and flip their cards, mostly on bare
 * piles without a game around them. A bare pile first gets its slots from SetPileRects, then,
 * where a limit matters, SetPileBoundaries, then cards. CheckForAdjustment recomputes the spacing
 * from the card count, so the tests call it after each change before they read fCurDX or fCurDY.
 * The sorting and flipping tests use a Klondike table and compare piles as text, where a trailing
 * # marks a face-down card.
 */
#include "CStack.h"
#include "EngineTestSupport.h"
#include "TAVSharedRoutines.h"

using namespace enginetest;

class PileTest : public EngineTest {
protected:
    // A column as the layouts make one: base spacing d, limit of `rows` steps.
    std::unique_ptr<CPile> Column(int16_t d, int16_t rows, int16_t top = 100)
    {
        auto pile = std::make_unique<CPile>();
        KPLRect first{top, 50, static_cast<int16_t>(top + gCardHeight), static_cast<int16_t>(50 + gCardWidth)};
        pile->SetPileRects(&first, 0, d, 52, 1);
        // The first row is the card itself, so 19 rows leave room for 18 steps: with d = 18 the
        // limit is one card height plus 324.
        pile->SetPileBoundaries(0, d, 0, rows);
        return pile;
    }
    // Adds n face-up cards running through the values, then the suits: i = 0 gives value 1 of suit
    // 1, i = 13 value 1 of suit 2, and i = 52 starts over.
    static void Fill(CPile &pile, int n)
    {
        for (int i = 0; i < n; ++i)
            pile.AddNewCard(static_cast<int16_t>(i % 13 + 1), static_cast<int16_t>(i / 13 % 4 + 1), 1, 0);
    }
};

TEST_F(PileTest, TallColumnsSqueezeAndRelaxStepByStep)
{
    UseWindowSize(7); // tall enough that the limit is not clamped
    const int16_t d = 18;
    auto pile = Column(d, 19);
    const int limit = gCardHeight + 18 * d;
    EXPECT_EQ(pile->fMaxHeight, limit);
    Fill(*pile, 30);
    EXPECT_EQ(pile->CheckForAdjustment(), 1);
    // The largest spacing with which 30 cards fit.
    EXPECT_LE(gCardHeight + pile->fCurDY * 29, limit);
    // 30 cards have 29 gaps in 324 pixels: a spacing of 11 takes 319, while 12 would take 348.
    EXPECT_GT(gCardHeight + (pile->fCurDY + 1) * 29, limit);
    // Every slot follows the new spacing.
    for (int16_t i = 2; i <= 52; ++i)
        EXPECT_EQ(pile->CardRect(i).top - pile->CardRect(static_cast<int16_t>(i - 1)).top, pile->fCurDY);
    int16_t previous = pile->fCurDY;
    // Each removal may widen the spacing but never narrow it or pass the base. From 19 cards down,
    // the 18 gaps fit at the full 18, so the column ends at d.
    while (pile->GetNumberOfCards() > 0) {
        int16_t v, s;
        pile->RemoveTopCard(&v, &s, 0, 0);
        pile->CheckForAdjustment();
        EXPECT_GE(pile->fCurDY, previous);
        EXPECT_LE(pile->fCurDY, d);
        const int n = pile->GetNumberOfCards();
        // With no card left the factor is -1, and the check holds trivially.
        EXPECT_LE(gCardHeight + pile->fCurDY * (n - 1), limit);
        previous = pile->fCurDY;
    }
    EXPECT_EQ(pile->fCurDY, d);
}

TEST_F(PileTest, HorizontalSpacingFollowsTheWidthLimit)
{
    struct WidthCase {
        const char *name;
        int16_t baseDX, columns, cards;
        bool boundaries;
        int16_t expected;
    };
    // The spare width is (columns - 1) * baseDX, shared by cards - 1 gaps. Two columns and four
    // cards give 10 / 3 = 3; five columns give 40 for three gaps, so the base of 10 stays. A width
    // below one card forces 0 even for a single card.
    const std::vector<WidthCase> cases = {
        {"two cards in a one-card width", 10, 1, 2, true, 0},
        {"one card in a one-card width", 10, 1, 1, true, 10},
        {"no card", 10, 1, 0, true, 10},
        {"a width under one card", 10, 0, 1, true, 0},
        {"a width limit never set", 10, 0, 1, false, 0},
        {"room for the base spacing", 10, 5, 4, true, 10},
        {"room for less than the base", 10, 2, 4, true, 3},
    };
    for (const WidthCase &c : cases) {
        SCOPED_TRACE(c.name);
        CPile pile;
        KPLRect first{10, 10, static_cast<int16_t>(10 + gCardHeight), static_cast<int16_t>(10 + gCardWidth)};
        pile.SetPileRects(&first, c.baseDX, 0, 20, 1);
        if (c.boundaries)
            pile.SetPileBoundaries(c.baseDX, 0, c.columns, 0);
        Fill(pile, c.cards);
        pile.CheckForAdjustment();
        EXPECT_EQ(pile.fCurDX, c.expected);
    }
}

TEST_F(PileTest, HitTests)
{
    auto pile = Column(20, 10);
    const KPLRect slot1 = pile->CardRect(1);
    // Offsets are down, then right, from slot 1's top left corner.
    auto at = [&](int dv, int dh) {
        return KPLPoint{static_cast<int16_t>(slot1.top + dv), static_cast<int16_t>(slot1.left + dh)};
    };
    // Empty: slot 1's place answers 0.
    EXPECT_EQ(pile->PtInPile(at(5, 5)), 0);
    EXPECT_EQ(pile->PtInPile(at(-1, 5)), -1);
    KPLRect far{0, 0, 10, 10};
    CRectHit miss = pile->RectInPile(&far);
    EXPECT_EQ(miss.area, -1);
    EXPECT_EQ(miss.card, -1);
    // An empty pile can still be a drop target: card 0, with the overlap measured against slot 1,
    // here a whole card.
    CRectHit onEmpty = pile->RectInPile(&slot1);
    EXPECT_EQ(onEmpty.card, 0);
    EXPECT_EQ(onEmpty.area, gCardWidth * gCardHeight);

    Fill(*pile, 3);
    // Overlapping cards: the topmost holding the point wins.
    EXPECT_EQ(pile->PtInPile(at(5, 5)), 1);
    // Cards start 0, 20 and 40 pixels down, so 25 lies on cards 1 and 2 and the upper one answers.
    EXPECT_EQ(pile->PtInPile(at(25, 5)), 2);
    EXPECT_EQ(pile->PtInPile(at(45, 5)), 3);
    // One past the last row of card 3, as the bottom edge is exclusive.
    EXPECT_EQ(pile->PtInPile(at(40 + gCardHeight, 5)), -1);
    // A pile with cards names its top card even with no overlap.
    CRectHit top = pile->RectInPile(&far);
    EXPECT_EQ(top.card, 3);
    EXPECT_EQ(top.area, 0);
    KPLRect r = pile->CardRect(0);
    EXPECT_EQ(r, slot1);
}

TEST_F(PileTest, SquaredPilesStepEveryFifthSlotAndHitOnlyTheTop)
{
    CStack stack;
    KPLRect first{200, 300, static_cast<int16_t>(200 + gCardHeight), static_cast<int16_t>(300 + gCardWidth)};
    stack.SetPileRects(&first, 0, 0, 52, 1);
    EXPECT_EQ(stack.CardRect(4), first);
    // Slot n is shifted n / 5 pixels right and up: none for slot 4, 1 for slot 5, 10 for slot 52.
    EXPECT_EQ(stack.CardRect(5), RectOffset(first, 1, -1));
    EXPECT_EQ(stack.CardRect(52), RectOffset(first, 10, -10));
    KPLRect whole;
    stack.GetPileRect(&whole);
    EXPECT_EQ(whole, RectUnion(first, RectOffset(first, 10, -10)));
    stack.SetPileBoundaries(0, 18, 0, 10);
    EXPECT_EQ(stack.fMaxHeight, 0);
    Fill(stack, 7);
    // The pile rectangle spans all 52 slots whatever the count, so seven cards give the same
    // answer as none.
    stack.GetPileRect(&whole);
    EXPECT_EQ(whole, RectUnion(first, RectOffset(first, 10, -10)));
    // Card 7 sits one pixel right and up, so this corner pixel belongs to the cards below it and
    // must miss.
    const KPLPoint onBottomOnly{static_cast<int16_t>(first.bottom - 1), static_cast<int16_t>(first.left)};
    EXPECT_EQ(stack.PtInPile(onBottomOnly), -1);
    const KPLPoint middle{static_cast<int16_t>(first.top + 20), static_cast<int16_t>(first.left + 20)};
    EXPECT_EQ(stack.PtInPile(middle), 7);
    EXPECT_EQ(stack.CheckForAdjustment(), 0);
}

TEST_F(PileTest, FoundationsNameTheirSuitWhenEmpty)
{
    CFoundation foundation;
    KPLRect first{10, 10, 90, 66};
    foundation.SetPileRects(&first, 0, 0, 13, 1);
    foundation.SetStartCard(1, 4);
    int16_t v = -1, s = -1;
    // Index 0 on an empty foundation gives value 0 with the start card's suit; a plain pile gives
    // suit 0.
    foundation.GetCardInfo(0, &v, &s);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(s, 4);
    CPile plain;
    plain.SetPileRects(&first, 0, 0, 13, 1);
    plain.GetCardInfo(0, &v, &s);
    EXPECT_EQ(s, 0);
    foundation.AddNewCard(1, 4, 1, 0);
    foundation.GetCardInfo(2, &v, &s); // above the count
    EXPECT_EQ(v, 0);
    EXPECT_EQ(s, 0);
}

TEST_F(PileTest, ShuffleDrawsOneNumberPerCardButTheLast)
{
    struct ShuffleCase {
        int cards;
        int draws;
    };
    for (const ShuffleCase &c : std::vector<ShuffleCase>{{0, 0}, {1, 0}, {2, 1}, {52, 51}}) {
        SCOPED_TRACE(c.cards);
        CPile pile;
        KPLRect first{10, 10, 90, 66};
        pile.SetPileRects(&first, 0, 0, 52, 1);
        Fill(pile, c.cards);
        sounds.clear();
        SetRandSeed(7);
        pile.Shuffle();
        EXPECT_EQ(sounds, std::vector<int16_t>{5000});
        // The generator has moved on by exactly `draws` numbers.
        SetRandSeed(7);
        // One call takes one number whatever its range, so the next draw shows how far Shuffle
        // advanced the generator.
        for (int i = 0; i < c.draws; ++i)
            GetRandom(2);
        const uint16_t next = GetRandom(60000);
        SetRandSeed(7);
        pile.Shuffle();
        EXPECT_EQ(GetRandom(60000), next);
    }
}

TEST_F(PileTest, SortBringsOneValueToTheBottomKeepingTheRest)
{
    CKlondike &g = EmptyTable<CKlondike>();
    Put(g, 2, "2S 5H 3D# 5C 9S 5D");
    // The fives move to the bottom in their old order, and the others keep theirs, face-down state
    // included.
    g.GetPile(2)->Sort(5);
    EXPECT_EQ(PileText(g, 2), "5H 5C 5D 2S 3D# 9S");
    EXPECT_EQ(g.GetPile(2)->WhereIs(9, 1), 6);
    EXPECT_EQ(g.GetPile(2)->WhereIs(13, 1), 0);
    int16_t pile, card;
    g.WhereIsCard(3, 3, &pile, &card);
    EXPECT_EQ(pile, 2);
    EXPECT_EQ(card, 5);
    g.WhereIsCard(13, 4, &pile, &card);
    EXPECT_EQ(pile, 0);
    EXPECT_EQ(card, 0);
}

TEST_F(PileTest, AFullPileTakesNoMoreCards)
{
    CPile cell;
    KPLRect first{10, 10, 90, 66};
    cell.SetPileRects(&first, 0, 0, 1, 1);
    cell.AddNewCard(5, 2, 1, 0);
    cell.AddNewCard(6, 2, 1, 0);
    EXPECT_EQ(cell.GetNumberOfCards(), 1);
    int16_t v, s;
    // Getting 5 back shows that the second card was dropped and did not replace the first.
    cell.RemoveTopCard(&v, &s, 0, 0);
    EXPECT_EQ(v, 5);
    cell.RemoveTopCard(&v, &s, 0, 0); // empty: nothing to give
    EXPECT_EQ(v, 0);
    EXPECT_EQ(cell.GetNumberOfCards(), 0);
}

TEST_F(PileTest, FlipOfTheTopCardTurnsItWithOrWithoutFrames)
{
    struct FlipCase {
        uint8_t flying;
        uint32_t minElapsed, maxElapsed;
    };
    // With flying cards on, the flip takes thirteen times as long: 117 to 156 instead of 9 to 12.
    for (const FlipCase &c : std::vector<FlipCase>{{0, 9, 12}, {1, 13 * 9, 13 * 12}}) {
        SCOPED_TRACE(static_cast<int>(c.flying));
        gFlyingCardsOn = c.flying;
        CKlondike &g = EmptyTable<CKlondike>();
        Put(g, 2, "7S 4D#");
        const uint32_t start = clock.Now();
        g.GetPile(2)->FlipTopCard();
        const uint32_t elapsed = clock.Now() - start;
        EXPECT_EQ(PileText(g, 2), "7S 4D");
        EXPECT_GE(elapsed, c.minElapsed);
        EXPECT_LE(elapsed, c.maxElapsed);
    }
}

TEST_F(PileTest, PowersOfTwoAndColumnSpacing)
{
    EXPECT_EQ(PowersOfTwo(-1), 1u);
    EXPECT_EQ(PowersOfTwo(0), 1u);
    EXPECT_EQ(PowersOfTwo(3), 8u);
    EXPECT_EQ(PowersOfTwo(31), 0x80000000u);
    // Indexed by window size; the spacing does not simply grow with it, as size 0 has the widest
    // value too.
    const int16_t expected[] = {33, 14, 16, 16, 18, 23, 26, 33, 33};
    for (int16_t size = 0; size <= 8; ++size) {
        gWindowSize = size;
        EXPECT_EQ(GetColumnSpacing(), expected[size]);
    }
}
