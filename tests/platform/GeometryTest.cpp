/*
 * Checks rectangle and polygon arithmetic and the placing of a window in a work area. A KPLRect is
 * written top, left, bottom, right and a KPLPoint vertical first, while Expand, Add, SetRect and
 * KPLPlaceInside take the horizontal value first. The expected values are therefore often in
 * another order than the arguments.
 */
#include <gtest/gtest.h>

#include "KPLGeometry.h"
#include "KPLScreenFit.h"

TEST(Geometry, RectangleOperations)
{
    struct Case {
        const char *what;
        KPLRect start;
        void (*op)(KPLRect &);
        KPLRect expected;
    };
    // An intersection takes the larger top and left and the smaller bottom and right: {10, 10, 20,
    // 20} with {15, 5, 30, 18} gives {15, 10, 20, 18}. Nothing corrects the result when the two
    // don't meet, so there top 30 ends up below bottom 20.
    const Case cases[] = {
        {"set from two points normalises", {},
         [](KPLRect &r) { r.Set(KPLPoint{30, 50}, KPLPoint{10, 5}); }, {10, 5, 30, 50}},
        {"expand to a point above and left", {10, 10, 20, 20},
         [](KPLRect &r) { r.Expand(4, 2); }, {2, 4, 20, 20}},
        {"expand to a point inside changes nothing", {10, 10, 20, 20},
         [](KPLRect &r) { r.Expand(15, 15); }, {10, 10, 20, 20}},
        {"union of two rectangles", {10, 10, 20, 20},
         [](KPLRect &r) { KPLRect o{5, 15, 12, 40}; r.Union(&o); }, {5, 10, 20, 40}},
        {"union with the empty rectangle reaches the origin", {10, 10, 20, 20},
         [](KPLRect &r) { KPLRect o{}; r.Union(&o); }, {0, 0, 20, 20}},
        {"intersection of overlapping rectangles", {10, 10, 20, 20},
         [](KPLRect &r) { KPLRect o{15, 5, 30, 18}; r.Intersect(&o); }, {15, 10, 20, 18}},
        {"disjoint intersection is left inverted", {10, 10, 20, 20},
         [](KPLRect &r) { KPLRect o{30, 30, 40, 40}; r.Intersect(&o); }, {30, 30, 20, 20}},
    };
    for (const Case &c : cases) {
        KPLRect r = c.start;
        c.op(r);
        EXPECT_EQ(r, c.expected) << c.what;
    }
}

TEST(Geometry, PolygonGrowsByHundredAndWidensBounds)
{
    KPLPolygon p;
    EXPECT_EQ(p.Capacity(), 20);
    EXPECT_EQ(p.bounds, KPLRect{});
    // After Reset the first point alone sets the bounds, so the origin isn't drawn in.
    p.Reset();
    // The 21st point is one more than the initial 20, so the capacity grows to 120. x runs from 10
    // to 30 and y from 0 down to -20.
    for (int i = 0; i < 21; ++i)
        p.Add(static_cast<int16_t>(10 + i), static_cast<int16_t>(-i));
    EXPECT_EQ(p.Count(), 21);
    EXPECT_EQ(p.Capacity(), 120);
    EXPECT_EQ(p.bounds, (KPLRect{-20, 10, 0, 30}));
    EXPECT_EQ(p.Points()[20].x, 30);
    EXPECT_EQ(p.Points()[20].y, -20);

    // Without Reset the bounds start at zero and so include the origin.
    KPLPolygon q;
    q.Add(5, 7);
    EXPECT_EQ(q.bounds, (KPLRect{0, 0, 7, 5}));
}

TEST(Geometry, SetRectStoresLeftTopRightBottom)
{
    Rect r;
    SetRect(&r, 1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
}

// A window asking for a place in a work area of 1600 x 1170 below a panel
// of 30: wholly inside where it fits, else against the left or top edge.
TEST(ScreenFit, AWindowIsPlacedInsideTheAreaOrAgainstItsLeftAndTopEdges)
{
    const KPLRect area{30, 0, 1200, 1600};
    // The far edges are applied first and the near ones win. An 800 x 600 window asked for at
    // 32767 lands at 1600 - 800 = 800 and 1200 - 600 = 600. One 1300 high would need top 1200 -
    // 1300 = -100 and is held at 30.
    struct Case {
        int left, top, width, height;
        int16_t wantLeft, wantTop;
    } cases[] = {
        {100, 200, 800, 600, 100, 200},
        {32767, 32767, 800, 600, 800, 600},
        {-32768, -32768, 800, 600, 0, 30},
        {1000, 10, 800, 600, 800, 30},
        {1600, 1170, 1600, 1170, 0, 30},   // exactly the area
        {500, 500, 1700, 600, 0, 500},     // too wide: the left edge shows
        {500, 900, 800, 1300, 500, 30},    // too tall: the title bar shows
        {-40, -40, 2000, 2000, 0, 30},
    };
    for (const Case &c : cases) {
        const KPLPoint at = KPLPlaceInside(area, c.left, c.top, c.width, c.height);
        EXPECT_EQ(at.h, c.wantLeft) << c.left << "," << c.top << " " << c.width << "x" << c.height;
        EXPECT_EQ(at.v, c.wantTop) << c.left << "," << c.top << " " << c.width << "x" << c.height;
    }
}
