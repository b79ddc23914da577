/*
 * Checks FreeCell move rules against tables laid out by hand, from the bare yes or no of ValidMove
 * up to the player's double-clicks and drags. Tables of cases first pin down ValidMove and the run
 * limit, then the choice of destination made by FindValidMove, and the later tests drive the same
 * rules through DoubleClick, the hint list and Click. A click test has two halves: Click takes up
 * the card and a separate finish call does the release. Piles are compared as text listed from the
 * bottom card up, and the tests also read shared globals such as gNotEnoughEmptySpacesFlag and
 * gUndoManager.
 */
#include "EngineTestSupport.h"

using namespace enginetest;

namespace {
// Piles: 2-9 columns, 10-13 free cells, 14-17 foundations (spades, diamonds, hearts, clubs).
struct MoveCase {
    const char *name;
    std::vector<Layout> layout;
    // Cards are counted from 1 at the bottom, so in "KS 5H" the five is card 2 and card 1 is the
    // covered king.
    int16_t src, srcCard, dst;
    int16_t valid;
    uint8_t flagAfter; // gNotEnoughEmptySpacesFlag after the check (starts 0)
};

// Six filler columns and the cells, so that a case decides which are empty.
const char *kFill = "2S";
} // namespace

class FreeCellRulesTest : public EngineTest {
protected:
    // Piles the layout does not name stay empty, which matters here: each empty column or cell
    // adds room for a run and is a possible destination.
    CFreeCell &Lay(const std::vector<Layout> &layout)
    {
        return EmptyTableWith<CFreeCell>(layout);
    }
};

TEST_F(FreeCellRulesTest, ValidMoveTable)
{
    // The flag is expected to stay 0 in every row, the refused ones included. A move refused for
    // rank, colour, suit or a covered card must not be reported as a lack of room; the run limit
    // test below has the rows that expect 1.
    const std::vector<MoveCase> cases = {
        // free cells
        {"top card to an empty cell", {{2, "KS 5H"}}, 2, 2, 10, 1, 0},
        {"covered card to a cell", {{2, "KS 5H"}}, 2, 1, 10, 0, 0},
        {"card to an occupied cell", {{2, "5H"}, {10, "AH"}}, 2, 1, 10, 0, 0},
        {"cell to another cell", {{10, "5H"}}, 10, 1, 11, 1, 0},
        // foundations
        {"ace to its suit's foundation", {{2, "AS"}}, 2, 1, 14, 1, 0},
        {"ace to another suit's foundation", {{2, "AS"}}, 2, 1, 15, 0, 0},
        {"two onto its ace", {{14, "AS"}, {2, "2S"}}, 2, 1, 14, 1, 0},
        {"two of another suit", {{14, "AS"}, {2, "2C"}}, 2, 1, 14, 0, 0},
        {"three onto an ace", {{14, "AS"}, {2, "3S"}}, 2, 1, 14, 0, 0},
        {"covered ace to a foundation", {{2, "AS KH"}}, 2, 1, 14, 0, 0},
        {"ace from a cell", {{12, "AH"}}, 12, 1, 16, 1, 0},
        {"not a card to the deal pile", {{2, "5H"}}, 2, 1, 1, 0, 0},
        // columns
        {"one lower in the other colour", {{2, "9C"}, {3, "8H"}}, 3, 1, 2, 1, 0},
        {"one lower in the same colour", {{2, "9C"}, {3, "8S"}}, 3, 1, 2, 0, 0},
        {"two lower", {{2, "9C"}, {3, "7H"}}, 3, 1, 2, 0, 0},
        {"one higher", {{2, "9C"}, {3, "TH"}}, 3, 1, 2, 0, 0},
        {"any card to an empty column", {{3, "8H"}}, 3, 1, 2, 1, 0},
        {"cell card onto a column", {{2, "9C"}, {11, "8D"}}, 11, 1, 2, 1, 0},
        {"foundation card back down", {{14, "AS 2S"}, {2, "3H"}}, 14, 2, 2, 0, 0},
        {"onto its own column", {{2, "9C 8H"}}, 2, 2, 2, 0, 0},
        // runs (all other columns and cells empty: room for any run)
        {"run of three", {{2, "9C"}, {3, "KS 8H 7S 6D"}}, 3, 2, 2, 1, 0},
        {"run in one colour", {{2, "9C"}, {3, "KS 8H 7H 6S"}}, 3, 2, 2, 0, 0},
        {"run with a gap", {{2, "9C"}, {3, "KS 8H 6S 5D"}}, 3, 2, 2, 0, 0},
        {"run whose base does not fit", {{2, "9C"}, {3, "KS 8S 7H"}}, 3, 2, 2, 0, 0},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        CFreeCell &g = Lay(c.layout);
        // The flag is global, so it is cleared for each case; a value left by one row would
        // otherwise show up in the next.
        gNotEnoughEmptySpacesFlag = 0;
        EXPECT_EQ(g.ValidMove(c.src, c.srcCard, c.dst, g.GetPile(c.dst)->GetNumberOfCards()), c.valid);
        EXPECT_EQ(gNotEnoughEmptySpacesFlag, c.flagAfter);
    }
}

// The run limit is (E + 1) x 2^M: E empty cells, M empty columns other than
// the destination. Column 2 holds the run's target, column 3 the run.
TEST_F(FreeCellRulesTest, RunLimitCountsCellsAndColumnsButNotTheDestination)
{
    struct LimitCase {
        const char *name;
        int emptyCells;
        int emptyOtherColumns; // among columns 4 to 9
        bool toEmptyColumn;    // the destination is an empty column 2
        int runLength;
        int16_t valid;
        uint8_t flag;
    };
    // With E2 M1 the limit is (2 + 1) x 2 = 6, so six cards pass and seven fail with the flag set.
    // An empty destination is not counted in M: with E2 and no other empty column the limit is 3,
    // where counting the destination would give 6 and let the four-card run through.
    const std::vector<LimitCase> cases = {
        {"E2 M1: six fit", 2, 1, false, 6, 1, 0},
        {"E2 M1: seven are too many", 2, 1, false, 7, 0, 1},
        {"E0 M0: one card only", 0, 0, false, 2, 0, 1},
        {"E3 M0: four fit", 3, 0, false, 4, 1, 0},
        {"E0 M2: four fit", 0, 2, false, 4, 1, 0},
        {"E0 M2: five are too many", 0, 2, false, 5, 0, 1},
        {"into the only empty column, E2: three fit", 2, 0, true, 3, 1, 0},
        {"into the only empty column, E2: four are too many", 2, 0, true, 4, 0, 1},
        {"into an empty column with one more empty, E1: four fit", 1, 1, true, 4, 1, 0},
    };
    // A run of up to 8 cards starting with a queen of diamonds.
    const char *kRun[] = {"QD", "JC", "TD", "9C", "8D", "7C", "6D", "5C"};
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        CFreeCell &g = EmptyTable<CFreeCell>();
        // Runs share their low end, the five of clubs, and differ in where they start. A length of
        // 6 gives index 2, so the run is TD down to 5C and the card it needs in column 2 is
        // kAbove[2], the jack of spades.
        const int firstOfRun = 8 - c.runLength;
        std::string column3 = "2H";
        for (int i = firstOfRun; i < 8; ++i)
            column3 += std::string(" ") + kRun[i];
        // The two of hearts lies under the run as card 1, so the run's base is card 2 for every
        // length, as the ValidMove call below expects.
        Put(g, 3, column3);
        if (!c.toEmptyColumn) {
            // The card one above the run's base, in the other colour.
            static const char *kAbove[] = {"KS", "QH", "JS", "TH", "9S", "8H", "7S", "6H"};
            Put(g, 2, kAbove[firstOfRun]);
        }
        // Filling starts from the low end and leaves the last piles empty. With two empty columns
        // wanted, 4 to 7 are filled and 8 and 9 stay free; with two empty cells, 10 and 11 are
        // filled.
        for (int p = 4; p <= 9 - c.emptyOtherColumns; ++p)
            Put(g, static_cast<int16_t>(p), kFill);
        for (int cell = 10; cell <= 13 - c.emptyCells; ++cell)
            Put(g, static_cast<int16_t>(cell), kFill);
        gNotEnoughEmptySpacesFlag = 0;
        EXPECT_EQ(g.ValidMove(3, 2, 2, g.GetPile(2)->GetNumberOfCards()), c.valid);
        EXPECT_EQ(gNotEnoughEmptySpacesFlag, c.flag);
    }
}

TEST_F(FreeCellRulesTest, FindValidMovePrefersFoundationThenCardsThenLowestEmptyPile)
{
    struct FindCase {
        const char *name;
        std::vector<Layout> layout;
        int16_t src, srcCard;
        uint8_t found;
        int16_t dst;
    };
    // Columns 4-9 filled where a case needs no empty column.
    const std::vector<FindCase> cases = {
        {"foundation before a column", {{2, "2S"}, {3, "AH"}}, 3, 1, 1, 16},
        {"a column with cards before an empty one",
         {{3, "KC 8H"}, {4, kFill}, {5, kFill}, {6, "9S"}, {7, kFill}, {8, kFill}, {9, kFill}},
         3, 2, 1, 6},
        {"lowest of two columns with cards", {{3, "KC 8H"}, {4, "9C"}, {6, "9S"}}, 3, 2, 1, 4},
        {"lowest empty column", {{2, kFill}, {3, "KC 8H"}, {4, kFill}, {5, kFill}, {7, kFill}, {8, kFill}, {9, kFill}},
         3, 2, 1, 6},
        {"an empty column before a free cell",
         {{2, kFill}, {3, "KC 8H"}, {4, kFill}, {5, kFill}, {6, kFill}, {7, kFill}, {8, kFill}},
         3, 2, 1, 9},
        {"the first empty free cell when no column is free",
         {{2, kFill}, {3, "KC 8H"}, {4, kFill}, {5, kFill}, {6, kFill}, {7, kFill}, {8, kFill}, {9, kFill}, {10, kFill}},
         3, 2, 1, 11},
        {"nothing from the deal pile", {{1, "8H"}}, 1, 1, 0, 0},
        {"a run to a column", {{2, "9C"}, {3, "KS 8H 7S"}, {4, kFill}}, 3, 2, 1, 2},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.name);
        CFreeCell &g = Lay(c.layout);
        int16_t dst = 0, dstCard = 0;
        EXPECT_EQ(g.FindValidMove(c.src, c.srcCard, &dst, &dstCard), c.found);
        if (c.found) {
            EXPECT_EQ(dst, c.dst);
            // The reported card position is the one the moved card will take, one past the
            // destination's present count: 1 on an empty pile, 2 on a column holding a single
            // card.
            EXPECT_EQ(dstCard, g.GetPile(c.dst)->GetNumberOfCards() + 1);
        }
    }
}

TEST_F(FreeCellRulesTest, DoubleClickMovesACardOrARunToItsBestPlace)
{
    // The ace goes first, to the diamonds foundation, which also empties column 4. The eight and
    // seven then still go onto the nine of clubs although empty columns are at hand, because a
    // column with cards is preferred.
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H 7S"}, {4, "AD"}});
    EXPECT_EQ(g.DoubleClick(4, 1), 1);
    EXPECT_EQ(PileText(g, 15), "AD");
    EXPECT_EQ(g.DoubleClick(3, 2), 1);
    EXPECT_EQ(PileText(g, 2), "9C 8H 7S");
    EXPECT_EQ(PileText(g, 3), "KS");
    // The run of two cards counts as one undo step, so the two double-clicks give two moves, not
    // three.
    EXPECT_EQ(gUndoManager.GetNumMoves(), 2);
    EXPECT_EQ(gMovedACard, 1);
}

TEST_F(FreeCellRulesTest, DoubleClickWithNoPlaceMovesNothing)
{
    // Every column and cell is taken and nothing fits.
    CFreeCell &g = Lay({{2, "4C"}, {3, "KS 8H"}, {4, "4C"}, {5, "4C"}, {6, "4C"}, {7, "4C"}, {8, "4C"},
                        {9, "4C"}, {10, "4C"}, {11, "4C"}, {12, "4C"}, {13, "4C"}});
    // The eight of hearts would need a black nine, an empty column or an empty cell, and the fours
    // leave none of these. Repeated cards are fine in a laid-out table.
    EXPECT_EQ(g.DoubleClick(3, 2), 0);
    EXPECT_EQ(PileText(g, 3), "KS 8H");
    EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
}

TEST_F(FreeCellRulesTest, HintsListEveryMovableCardTopFirstWithItsKind)
{
    // One free cell (13) is empty; kings fill the rest.
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H 7S"}, {4, "AD"}, {5, "KH"}, {6, "KH"}, {7, "KH"},
                        {8, "KH"}, {9, "KH"}, {10, "KH"}, {11, "KH"}, {12, "KH"}});
    // The list is read straight after this call. The order of the entries is part of the check:
    // piles ascending, and within a pile the top card before the run that starts below it.
    gTheCardList.SetHiliteNumber(CCardList::kAllMoves);
    std::vector<std::tuple<int16_t, int16_t, int16_t>> entries;
    for (int16_t i = 0; i < gTheCardList.fNumEntries; ++i)
        entries.emplace_back(gTheCardList.fEntries[i].pile, gTheCardList.fEntries[i].card,
                             gTheCardList.fKinds[i]);
    std::vector<std::tuple<int16_t, int16_t, int16_t>> expected = {
        {2, 1, kHiliteToEmpty},                          // 9C to the cell
        {3, 3, kHiliteToEmpty}, {3, 2, kHiliteOntoCard}, // 7S to the cell; 8H with 7S onto 9C
        {4, 1, kHiliteFoundation},                       // AD up
    };
    for (int16_t p = 5; p <= 12; ++p)
        expected.emplace_back(p, 1, kHiliteToEmpty); // every king to the cell
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), CCardList::kAllMoves);
    // Counting asks only the top cards of piles 2 to 13.
    EXPECT_EQ(g.CountValidMoves(), 11);
}

TEST_F(FreeCellRulesTest, ClickOnACardMovesItThroughTheRelease)
{
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H"}});
    KPLRect r = g.GetPile(3)->CardRect(2);
    g.Click({static_cast<int16_t>(r.top + 5), static_cast<int16_t>(r.left + 5)});
    // Mode 0 is the drag of a single card; the run test below expects 1 and ends with the
    // multi-card finish call instead.
    EXPECT_EQ(gMouseTrackingMode, 0);
    g.FinishColorDragGraphics();
    EXPECT_EQ(PileText(g, 2), "9C 8H");
    EXPECT_EQ(gMouseTrackingMode, 7);
    EXPECT_EQ(Count(5001), 1);
}

TEST_F(FreeCellRulesTest, ClickReleasedAfterHalfASecondIsNoMove)
{
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H"}});
    KPLRect r = g.GetPile(3)->CardRect(2);
    g.Click({static_cast<int16_t>(r.top + 5), static_cast<int16_t>(r.left + 5)});
    // The layout and the click are those of the test before, so the 600 ticks on the test clock
    // are the only reason the card stays.
    clock.Advance(600);
    g.FinishColorDragGraphics();
    EXPECT_EQ(PileText(g, 3), "KS 8H");
    EXPECT_EQ(sounds, std::vector<int16_t>{});
}

TEST_F(FreeCellRulesTest, RunReleasedWithoutRoomReportsTheMissingSpaces)
{
    CFreeCell &g = Lay({{2, "9C"}, {3, "KS 8H 7S 6D"}, {4, kFill}, {5, kFill}, {6, kFill}, {7, kFill},
                        {8, kFill}, {9, kFill}, {10, kFill}, {11, kFill}, {12, kFill}, {13, kFill}});
    KPLRect r = g.GetPile(3)->CardRect(2);
    // The eight is covered by the seven and six, so the point is kept close to its top edge, where
    // it still shows.
    g.Click({static_cast<int16_t>(r.top + 2), static_cast<int16_t>(r.left + 5)});
    EXPECT_EQ(gMouseTrackingMode, 1);
    g.FinishColorMultiDragGraphics();
    EXPECT_EQ(PileText(g, 3), "KS 8H 7S 6D");
    // With no empty cell or column the limit is 1 and the run has three cards, though its base
    // fits the nine. The release reports error 4 once, and the flag is back at 0 afterwards.
    EXPECT_EQ(errors, std::vector<int16_t>{4});
    EXPECT_EQ(gNotEnoughEmptySpacesFlag, 0);
}
