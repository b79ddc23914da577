// The seven window sizes: the table, the closest-size rule, the choice of the
// largest size that fits a screen, and the window's Size as the one path by
// which a size reaches it.
#include <gtest/gtest.h>

#include "TAVGlobals.h"
#include "TAVSharedRoutines.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"

// Checks how a window size index, 1 to 7, turns into table, card and window measures, and how free
// measures turn back into an index. The tests set gWindowSize and call FixWindowSize, which brings
// the globals, the window's bounds and its pixel buffer into line with the index. Size goes the
// other way, from a requested width and height to an index, while ChangeWindowSize takes the index
// itself. The current size lives in globals, so each test starts from index 3.
class WindowSizes : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.Init(0);
        gTheWindow = &window;
        gWindowSize = 3;
        window.FixWindowSize();
    }
    // The window is a member of the fixture and dies with it, so the global pointer is cleared
    // first.
    void TearDown() override { gTheWindow = nullptr; }

    TAVWindow window;
};

TEST_F(WindowSizes, EachIndexFixesWindowAndCardSize)
{
    struct Row {
        int16_t index, width, height, cardWidth, cardHeight, spacing;
    } table[] = {{1, 508, 302, 38, 53, 14},   {2, 636, 340, 48, 68, 16},   {3, 636, 400, 48, 68, 16},
                 {4, 800, 500, 56, 80, 18},   {5, 1000, 625, 72, 100, 23}, {6, 1210, 740, 90, 125, 26},
                 {7, 1460, 850, 108, 150, 33}};
    for (const Row &r : table) {
        gWindowSize = r.index;
        window.FixWindowSize();
        EXPECT_EQ(gWindowSize, r.index);
        EXPECT_EQ(gWindowWidth, r.width) << r.index;
        EXPECT_EQ(gWindowHeight, r.height) << r.index;
        EXPECT_EQ(gCardWidth, r.cardWidth) << r.index;
        EXPECT_EQ(gCardHeight, r.cardHeight) << r.index;
        EXPECT_EQ(GetColumnSpacing(), r.spacing) << r.index;
        EXPECT_EQ(window.bounds, (KPLRect{0, 0, r.height, r.width})) << r.index;
        ASSERT_NE(window.Pixels(), nullptr);
        EXPECT_EQ(window.Pixels()->Width(), r.width);
        KPLPoint d = TAVWindow::DimensionsOfWindowSize(r.index);
        EXPECT_EQ(d.h, r.width);
        EXPECT_EQ(d.v, r.height);
    }
    // FixWindowSize is not called here, so the globals still hold index 7 from the last row: the
    // dimensions fall back to its 1460 wide. The spacing falls back to 33.
    for (int16_t outside : {0, 8, -1}) {
        gWindowSize = outside;
        EXPECT_EQ(GetColumnSpacing(), 33) << outside;
        KPLPoint d = TAVWindow::DimensionsOfWindowSize(outside);
        EXPECT_EQ(d.h, gWindowWidth) << "the current size for an index outside the table";
    }
}

TEST_F(WindowSizes, ClosestSizeTakesTheSmallestDistanceAndTheSmallerIndexOnATie)
{
    // 700 x 370 is a tie: indexes 2 and 3 are both 64 off in width and 30 in height, so the
    // smaller index wins. 1100 x 680 is 100 and 55 from index 5 but 110 and 60 from index 6.
    struct Case {
        int16_t width, height, index;
    } cases[] = {{640, 400, 3}, {700, 370, 2}, {636, 370, 2}, {508, 302, 1}, {1, 1, 1},
                 {1460, 850, 7}, {5000, 5000, 7}, {1100, 680, 5}, {800, 500, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(TAVWindow::GetClosestSize(c.width, c.height), c.index) << c.width << " x " << c.height;
}

TEST_F(WindowSizes, TheLargestSizeThatFitsTheScreen)
{
    // Both sides must fit: 640 x 399 misses the 400 rows of index 3 by one and gets 2. Index 1 is
    // also the answer when nothing fits, as for 320 x 200.
    struct Case {
        int screenWidth, screenHeight;
        int16_t index;
    } cases[] = {{1280, 1024, 6}, {1024, 768, 5}, {800, 600, 4}, {640, 480, 3}, {640, 399, 2},
                 {320, 200, 1},   {1460, 850, 7}, {1459, 2000, 6}};
    for (const Case &c : cases) {
        Rect screen, rect;
        // The screen does not start at 0, so its size has to come from differences. A screen 1459
        // wide ends at 1559; taking that edge as the width would wrongly allow index 7.
        SetRect(&screen, 100, 50, 100 + c.screenWidth, 50 + c.screenHeight);
        int16_t index = 0;
        TAVWindow::CalculatePerfectDocumentSize(&screen, &rect, &index);
        EXPECT_EQ(index, c.index) << c.screenWidth << " x " << c.screenHeight;
        const TAVWindowSizeEntry *e = GetWindowSizeEntry(c.index);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, e->width);
        EXPECT_EQ(rect.bottom, e->height);
    }
}

TEST_F(WindowSizes, ASizeRequestSnapsToAnIndex)
{
    struct Case {
        int16_t startIndex, width, height, index;
    } cases[] = {
        {3, 800, 500, 4}, // another index's size changes the index
        {3, 640, 400, 3}, // near the current one: exactly its size
        {9, 640, 400, 3}, // an index out of range is repaired
        {5, 0, 0, 5},     // nothing asked: nothing changes
        {5, -4, -1, 5},
        {2, 0, 302, 1}, // one side given is enough
    };
    for (const Case &c : cases) {
        // Each case first gets a valid window of index 3. An index outside the table is then only
        // stored, not applied, so Size meets a bad index with a good window behind it.
        gWindowSize = 3;
        window.FixWindowSize();
        gWindowSize = c.startIndex;
        if (GetWindowSizeEntry(c.startIndex))
            window.FixWindowSize();
        window.Size(c.width, c.height);
        // Compared with the entry of the expected index, not with the request: 640 x 400 must end
        // as 636 x 400. For 0 x 302, index 1 is off by 508 and 0 and index 2 by 636 and 38, so 1
        // is closest.
        const TAVWindowSizeEntry *e = GetWindowSizeEntry(c.index);
        EXPECT_EQ(gWindowSize, c.index) << c.width << " x " << c.height;
        EXPECT_EQ(gWindowWidth, e->width);
        EXPECT_EQ(gCardWidth, e->cardWidth);
        EXPECT_EQ(window.bounds, (KPLRect{0, 0, e->height, e->width})) << c.width << " x " << c.height;
    }
    // The last case left index 1, so the bounds must really grow to 1210 here.
    window.ChangeWindowSize(6);
    EXPECT_EQ(gWindowSize, 6);
    EXPECT_EQ(window.bounds.right, 1210);
}
