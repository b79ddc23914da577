/*
 * Checks where the piles of both games stand at window sizes 1 to 7. Each test sets the size, then
 * deals or builds a table, then measures card and pile rectangles against the window and card size
 * globals. The size has to come first, since nothing later in a test lays the piles out again.
 */
#include "EngineTestSupport.h"

using namespace enginetest;

class LayoutTest : public EngineTest {};

namespace {
int16_t GetColumnSpacingForTest(int size)
{
    // Expected steps between column cards, kept apart from the engine's own table so that a change
    // there shows up. Sizes count from 1: size 5 reads entry 4, which is 23. Other sizes than 1 to
    // 7 would read outside the array.
    static const int16_t kSpacing[] = {14, 16, 16, 18, 23, 26, 33};
    return kSpacing[size - 1];
}

bool Inside(const KPLRect &r)
{
    // Right and bottom are the first pixels outside a rectangle, so they may equal the window's
    // width and height.
    return r.left >= 0 && r.top >= 0 && r.right <= gWindowWidth && r.bottom <= gWindowHeight;
}
} // namespace

TEST_F(LayoutTest, EveryPileAndColumnLimitStaysInTheWindowAtEverySize)
{
    for (int size = 1; size <= 7; ++size) {
        UseWindowSize(size);
        for (int which = 0; which < 2; ++which) {
            SCOPED_TRACE(testing::Message() << "size " << size << (which ? " Klondike" : " FreeCell"));
            CGame &g = which ? static_cast<CGame &>(Deal<CKlondike>(1)) : Deal<CFreeCell>(1);
            const int16_t lastColumn = which ? CKlondike::kLastColumn : CFreeCell::kLastColumn;
            for (int16_t p = 1; p <= g.GetNumberOfPiles(); ++p) {
                CPile *pile = g.GetPile(p);
                KPLRect whole;
                pile->GetPileRect(&whole);
                EXPECT_TRUE(Inside(whole)) << "pile " << p;
                // No two piles' first slots overlap.
                for (int16_t q = static_cast<int16_t>(p + 1); q <= g.GetNumberOfPiles(); ++q)
                    EXPECT_FALSE(RectsOverlap(pile->CardRect(1), g.GetPile(q)->CardRect(1)))
                        << "piles " << p << " and " << q;
            }
            // In both games the columns begin at pile 2.
            for (int16_t p = 2; p <= lastColumn; ++p) {
                CPile *column = g.GetPile(p);
                KPLRect limit;
                column->GetMaxPileRect(&limit);
                EXPECT_LE(limit.bottom, gWindowHeight) << "column " << p;
                // A limit lower than one card would leave no room even for a single card.
                EXPECT_GE(column->fMaxHeight, gCardHeight);
                EXPECT_EQ(column->fMaxWidth, gCardWidth);
                EXPECT_EQ(column->fBaseDY, GetColumnSpacingForTest(size));
            }
        }
    }
}

TEST_F(LayoutTest, AFullColumnFitsItsLimitAtEverySize)
{
    for (int size = 1; size <= 7; ++size) {
        SCOPED_TRACE(size);
        UseWindowSize(size);
        CFreeCell &g = EmptyTable<CFreeCell>();
        // The longest column FreeCell can build: seven dealt cards and a run of twelve.
        Put(g, 2, "2C 3C 4C 5C 6C 7C 8C KS QH JS TH 9S 8H 7S 6H 5S 4H 3S 2H");
        // Without this squeeze the column keeps its full step: at size 1 the 19 cards have 18
        // steps of 14, or 252 pixels, above the height of the last card.
        g.CheckPilesForAdjustment();
        KPLRect whole;
        g.GetPile(2)->GetPileRect(&whole);
        EXPECT_LE(whole.bottom, gWindowHeight);
        // A step of 0 would fit any window but hide all cards under the last one.
        EXPECT_GT(g.GetPile(2)->fCurDY, 0);
    }
}

TEST_F(LayoutTest, SmallFreeCellWindowsMoveTheScoreUpAndNarrowTheGaps)
{
    struct ScoreCase {
        int size;
        int16_t scoreTop; // -1: 46 above the bottom
        int gap;
    };
    for (const ScoreCase &c : std::vector<ScoreCase>{{1, -1, 6}, {2, 8, 3}, {3, 8, 3}, {4, -1, 6}, {7, -1, 6}}) {
        SCOPED_TRACE(c.size);
        UseWindowSize(c.size);
        CFreeCell &g = Deal<CFreeCell>(3);
        EXPECT_EQ(g.fScoreLeft, 8);
        // A score top of -1 stands for a place that depends on the window height, so it is worked
        // out here.
        EXPECT_EQ(g.fScoreTop, c.scoreTop < 0 ? gWindowHeight - 46 : c.scoreTop);
        // Compares each cell with its left neighbour, which gives the three gaps between cells 10
        // to 13.
        for (int16_t cell = 11; cell <= 13; ++cell)
            EXPECT_EQ(g.GetPile(cell)->CardRect(1).left - g.GetPile(static_cast<int16_t>(cell - 1))->CardRect(1).right,
                      c.gap);
        EXPECT_EQ(g.GetPile(15)->CardRect(1).left - g.GetPile(14)->CardRect(1).right, c.gap);
    }
}

TEST_F(LayoutTest, KlondikeFoundationsStandInAColumnOnlyInTheSmallestWindows)
{
    for (int size = 1; size <= 7; ++size) {
        SCOPED_TRACE(size);
        UseWindowSize(size);
        CKlondike &g = Deal<CKlondike>(3);
        const KPLRect first = g.GetPile(10)->CardRect(1);
        const KPLRect second = g.GetPile(11)->CardRect(1);
        if (size <= 2) {
            EXPECT_EQ(second.left, first.left);
            EXPECT_EQ(second.top - first.top, gCardHeight + 5);
            // The left edge lies two card widths from the window's right side, leaving one card
            // width free beside the column.
            EXPECT_EQ(first.left, gWindowWidth - 2 * gCardWidth);
        } else {
            EXPECT_EQ(second.top, first.top);
            EXPECT_EQ(second.left - first.left, gCardWidth + 5);
        }
        EXPECT_EQ(g.fScoreLeft, 8);
        EXPECT_EQ(g.fScoreTop, 8);
        // The waste stands right of the stock on the same row.
        EXPECT_EQ(g.GetPile(9)->CardRect(1).top, g.GetPile(1)->CardRect(1).top);
        EXPECT_EQ(g.GetPile(9)->CardRect(1).left - g.GetPile(1)->CardRect(1).right, 22);
    }
}
