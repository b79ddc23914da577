/*
 * Compares region and bitmap operations with a plain model in which a shape is a set of pixel
 * coordinates. Helpers build the regions and the matching point sets; table entries run an
 * operation, after which the region is turned back into points and compared. Bounds are checked
 * separately, since they may be wider than the points left inside them. Further tests follow how a
 * region's bitmap is reused, replaced and kept apart from copies and snapshots, and the last one
 * checks the bit-combining routine beneath with repeatable pseudo-random input.
 */
#include <functional>

#include <gtest/gtest.h>

#include "KPLRegion.h"
#include "PixelModel.h"

namespace {
// Returns the address of the region it was given, so a shape can be built directly inside the
// argument list of another operation. The pointer is borrowed and lives as long as the caller's
// region. Arguments run top, left, bottom, right.
KPLRegion *RectRegion(KPLRegion &r, int top, int left, int bottom, int right)
{
    KPLRect rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right)};
    r.Set(&rect);
    return &r;
}

// The card corner of size 8: three points of the outer row and one of the next
// two rows are outside, at every corner.
PointSet CardShape(int top, int left, int w, int h)
{
    PointSet s = RectPoints(top, left, top + h, left + w);
    // Each offset is mirrored into all four corners, so 20 points go in total: a card 38 wide and
    // 53 high keeps 2014 - 20 = 1994. Right and bottom edges are exclusive, hence the extra -1 on
    // the mirrored sides.
    const std::pair<int, int> cut[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
    for (auto [dx, dy] : cut) {
        s.erase({left + dx, top + dy});
        s.erase({left + w - 1 - dx, top + dy});
        s.erase({left + dx, top + h - 1 - dy});
        s.erase({left + w - 1 - dx, top + h - 1 - dy});
    }
    return s;
}
} // namespace

TEST(Region, SetOperationsMatchThePointModel)
{
    struct Case {
        const char *what;
        // The first region is the receiver and the only one checked afterwards; the second serves
        // as operand and may stay unused.
        std::function<void(KPLRegion &a, KPLRegion &b)> run;
        PointSet expected;
        // Held as top, left, bottom, right. Subtracting never shrinks them here, even when no
        // point remains, whereas an intersection of disjoint bounds resets them to zero.
        KPLRect bounds;
    };
    const PointSet a = RectPoints(10, 10, 30, 40), b = RectPoints(20, 30, 50, 60);
    const Case cases[] = {
        {"union of overlapping rectangles",
         [](KPLRegion &x, KPLRegion &y) { RectRegion(x, 10, 10, 30, 40); x.Union(RectRegion(y, 20, 30, 50, 60)); },
         Joined(a, b), {10, 10, 50, 60}},
        {"union of disjoint rectangles keeps the gap clear",
         [](KPLRegion &x, KPLRegion &y) { RectRegion(x, 0, 0, 5, 5); x.Union(RectRegion(y, 10, 12, 14, 16)); },
         Joined(RectPoints(0, 0, 5, 5), RectPoints(10, 12, 14, 16)), {0, 0, 14, 16}},
        {"union into an empty region copies",
         [](KPLRegion &x, KPLRegion &y) { x.Union(RectRegion(y, 20, 30, 50, 60)); }, b, {20, 30, 50, 60}},
        {"union with an empty region changes nothing",
         [](KPLRegion &x, KPLRegion &y) { RectRegion(x, 10, 10, 30, 40); y.SetEmpty(); x.Union(&y); }, a, {10, 10, 30, 40}},
        {"intersection of overlapping rectangles",
         [](KPLRegion &x, KPLRegion &y) { RectRegion(x, 10, 10, 30, 40); x.Intersect(RectRegion(y, 20, 30, 50, 60)); },
         Common(a, b), {20, 30, 30, 40}},
        {"intersection of disjoint bounds empties the receiver",
         [](KPLRegion &x, KPLRegion &y) { RectRegion(x, 0, 0, 5, 5); x.Intersect(RectRegion(y, 10, 10, 20, 20)); },
         {}, {}},
        {"intersection inside a larger rectangle keeps the same points",
         [](KPLRegion &x, KPLRegion &y) {
             // The rectangle gives top and left first, so this card is 53 high and 38 wide, while
             // CardShape takes the width before the height. The larger rectangle covers it
             // completely, and the cut corners must not be filled in by the intersection.
             KPLRound card{{12, 14, 12 + 53, 14 + 38}, 8, 8};
             x.Set(&card);
             x.Intersect(RectRegion(y, 0, 0, 100, 100));
         },
         CardShape(12, 14, 38, 53), {12, 14, 65, 52}},
        {"subtract a ring's inner rectangle",
         [](KPLRegion &x, KPLRegion &y) { RectRegion(x, 10, 10, 30, 40); x.Subtract(RectRegion(y, 14, 14, 26, 36)); },
         Without(a, RectPoints(14, 14, 26, 36)), {10, 10, 30, 40}},
        {"subtract a covering rectangle leaves no point but the bounds",
         [](KPLRegion &x, KPLRegion &y) { RectRegion(x, 10, 10, 30, 40); x.Subtract(RectRegion(y, 0, 0, 90, 90)); },
         {}, {10, 10, 30, 40}},
        {"offset moves the points with the bounds",
         [](KPLRegion &x, KPLRegion &) { RectRegion(x, 10, 10, 30, 40); x.Offset(5, -3); },
         RectPoints(7, 15, 27, 45), {7, 15, 27, 45}},
        {"move puts the top-left at the point",
         [](KPLRegion &x, KPLRegion &) { RectRegion(x, 10, 10, 30, 40); x.Move(0, 0); },
         RectPoints(0, 0, 20, 30), {0, 0, 20, 30}},
        {"a copy of a rounded card",
         [](KPLRegion &x, KPLRegion &y) {
             KPLRound card{{0, 0, 53, 38}, 8, 8};
             y.Set(&card);
             // Offset takes the horizontal distance first: 3 goes to left and 4 to top, so the
             // copy must have bounds {4, 3, 57, 41}. Copying after the move shows that position
             // and points travel together.
             y.Offset(3, 4);
             x.Set(&y);
         },
         CardShape(4, 3, 38, 53), {4, 3, 57, 41}},
    };
    for (const Case &c : cases) {
        // Fresh regions for each case matter: the union into an empty region relies on a receiver
        // that has never held a shape.
        KPLRegion x, y;
        c.run(x, y);
        PointSet got = RegionPoints(x);
        EXPECT_EQ(got, c.expected) << c.what << "\n" << Picture(got, 0, 0, 64, 64);
        EXPECT_EQ(x.bounds, c.bounds) << c.what;
    }
}

TEST(Region, IntersectWithDestinationLeavesReceiver)
{
    KPLRegion a, b, dest;
    RectRegion(a, 0, 0, 10, 10);
    // The destination starts with a shape of its own, so points left over from it would show up in
    // the comparison.
    RectRegion(dest, 0, 0, 3, 3);
    a.Intersect(RectRegion(b, 5, 5, 20, 20), &dest);
    EXPECT_EQ(RegionPoints(dest), RectPoints(5, 5, 10, 10));
    EXPECT_EQ(RegionPoints(a), RectPoints(0, 0, 10, 10));

    // Without overlap it is the destination that is emptied; the receiver keeps its points, unlike
    // in the form without a destination.
    a.Intersect(RectRegion(b, 30, 30, 40, 40), &dest);
    EXPECT_TRUE(dest.IsEmpty());
    EXPECT_EQ(RegionPoints(a), RectPoints(0, 0, 10, 10));

    // The argument itself may be the destination.
    RectRegion(b, 5, 5, 20, 20);
    a.Intersect(&b, &b);
    EXPECT_EQ(RegionPoints(b), RectPoints(5, 5, 10, 10));

    // An empty receiver leaves the destination alone.
    KPLRegion none;
    none.Intersect(&a, &b);
    EXPECT_EQ(RegionPoints(b), RectPoints(5, 5, 10, 10));
}

// The pattern is counted from the region's own top-left corner, not from the coordinate origin.
// With the corner at 9,6 the two differ: point 12,6 has the offset sum 3 and stays, although 12 +
// 6 is even.
TEST(Region, StippleOfACopyKeepsOddOffsets)
{
    KPLRegion card, copy;
    KPLRound round{{6, 9, 6 + 53, 9 + 38}, 8, 8};
    card.Set(&round);
    // Stippling the copy must not reach the card it was set from, which the last check confirms.
    copy.Set(&card);
    copy.Stipple();
    PointSet expected;
    for (auto [h, v] : CardShape(6, 9, 38, 53))
        if ((h - 9 + v - 6) % 2 == 1)
            expected.insert({h, v});
    EXPECT_EQ(RegionPoints(copy), expected);
    EXPECT_EQ(RegionPoints(card), CardShape(6, 9, 38, 53)) << "the original keeps its points";
}

TEST(Region, CardCornerShapeOfTheSmallestCard)
{
    KPLRegion r;
    KPLRound card{{0, 0, 53, 38}, 8, 8};
    r.Set(&card);
    PointSet got = RegionPoints(r);
    EXPECT_EQ(got, CardShape(0, 0, 38, 53)) << Picture(got, 0, 0, 38, 53);
}

TEST(Region, BitmapIsKeptWhileLargeEnoughAndGrowsWhenNot)
{
    struct Step {
        const char *what;
        std::function<void(KPLRegion &, KPLRegion &)> op;
        // Expected bitmap size, width first, although the rectangles in the steps name the
        // vertical edges first. It can exceed the current shape when an older bitmap is reused.
        int allocW, allocH;
        bool empty;
    };
    // The steps share one region and depend on their order. The 10 by 10 shape fits the 30 by 20
    // bitmap and keeps it, but a height of 40 does not fit, so a new one of 10 by 40 replaces it,
    // narrower than before. The in-place intersection is different: it takes the overlap's 20 by
    // 10 even though the old 50 by 60 would have been large enough.
    const Step steps[] = {
        {"first shape makes its bitmap", [](KPLRegion &r, KPLRegion &) { RectRegion(r, 0, 0, 20, 30); }, 30, 20, false},
        {"zero width empties and keeps it", [](KPLRegion &r, KPLRegion &) { RectRegion(r, 5, 5, 10, 5); }, 30, 20, true},
        {"negative height empties and keeps it", [](KPLRegion &r, KPLRegion &) { RectRegion(r, 10, 0, 5, 10); }, 30, 20, true},
        {"a smaller shape reuses it", [](KPLRegion &r, KPLRegion &) { RectRegion(r, 0, 0, 10, 10); }, 30, 20, false},
        {"a taller shape gets exactly its size", [](KPLRegion &r, KPLRegion &) { RectRegion(r, 0, 0, 40, 10); }, 10, 40, false},
        {"union growing the bounds", [](KPLRegion &r, KPLRegion &o) { r.Union(RectRegion(o, 30, 0, 60, 50)); }, 50, 60, false},
        {"intersection into itself takes the overlap's size",
         [](KPLRegion &r, KPLRegion &o) { r.Intersect(RectRegion(o, 35, 5, 45, 25)); }, 20, 10, false},
        {"copy of a larger region grows",
         [](KPLRegion &r, KPLRegion &o) { r.Set(RectRegion(o, 0, 0, 70, 80)); }, 80, 70, false},
    };
    KPLRegion r, other;
    for (const Step &s : steps) {
        s.op(r, other);
        EXPECT_EQ(r.AllocatedWidth(), s.allocW) << s.what;
        EXPECT_EQ(r.AllocatedHeight(), s.allocH) << s.what;
        // A region can be empty and still own a bitmap, so emptiness and the presence of a bitmap
        // are checked independently.
        ASSERT_TRUE(r.HasBitmap()) << s.what;
        EXPECT_EQ(r.Bitmap()->Width(), s.allocW) << s.what;
        EXPECT_EQ(r.Bitmap()->Height(), s.allocH) << s.what;
        EXPECT_EQ(r.IsEmpty(), s.empty) << s.what;
    }
}

TEST(Region, OffsetNeedsABitmap)
{
    KPLRegion fresh;
    // A region that never had a shape ignores the offset, and its bounds stay zero.
    fresh.Offset(5, 5);
    EXPECT_EQ(fresh.bounds, KPLRect{});

    KPLRegion emptied;
    RectRegion(emptied, 0, 0, 4, 4);
    emptied.SetEmpty();
    emptied.Offset(5, 7);
    // Once a bitmap exists the bounds move even when empty: from zero, 7 is added to top and
    // bottom and 5 to left and right. The area remains zero, so the region still counts as empty.
    EXPECT_EQ(emptied.bounds, (KPLRect{7, 5, 7, 5}));
    EXPECT_TRUE(emptied.IsEmpty());
}

TEST(Region, EarlierSnapshotKeepsItsBits)
{
    KPLRegion r, o;
    RectRegion(r, 0, 0, 4, 4);
    // The snapshot refers to the bits as they are now. Later changes to the region must not write
    // through to it, neither the subtraction nor the rebuild to a single point, which would fit
    // into the same 4 by 4 size.
    auto snapshot = r.Bitmap();
    r.Subtract(RectRegion(o, 0, 0, 2, 2));
    EXPECT_TRUE(snapshot->Get(0, 0));
    EXPECT_FALSE(r.Contains(0, 0));
    RectRegion(r, 0, 0, 1, 1);
    EXPECT_TRUE(snapshot->Get(3, 3));
}

TEST(Region, BitmapCombineMatchesBitByBitModelAcrossWords)
{
    // Pseudo-random bits and offsets that straddle 64-bit words, also partly
    // outside either bitmap.
    uint32_t seed = 12345;
    // Yields 15-bit values from a fixed seed, so each run repeats the same rounds and a reported
    // round number can be reproduced.
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
    const KPLBitmap::Op ops[] = {KPLBitmap::Op::Copy, KPLBitmap::Op::Or, KPLBitmap::Op::And,
                                 KPLBitmap::Op::AndInverted};
    for (int round = 0; round < 200; ++round) {
        KPLBitmap src(150 + next() % 60, 20), dst(130 + next() % 90, 20);
        // The x loop runs to 219 whatever the widths, which reach at most 209 for the source, so
        // Set is also called with positions beyond the right edge.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 220; ++x) {
                src.Set(x, y, next() & 1);
                dst.Set(x, y, next() & 1);
            }
        // Combine changes its target in place, so the model needs a separate copy of the earlier
        // bits.
        KPLBitmap before = dst;
        // Source and target starts range from -30 to 169 across and from -2 to 21 down, so areas
        // can begin before a bitmap or wholly past its end. Width and height may also be zero, in
        // which case nothing may change.
        int sx = static_cast<int>(next() % 200) - 30, sy = static_cast<int>(next() % 24) - 2;
        int dx = static_cast<int>(next() % 200) - 30, dy = static_cast<int>(next() % 24) - 2;
        int w = static_cast<int>(next() % 180), h = static_cast<int>(next() % 22);
        KPLBitmap::Op op = ops[round % 4];
        dst.Combine(src, sx, sy, dx, dy, w, h, op);
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x) {
                bool d = before.Get(x, y), expect = d;
                int ox = x - dx, oy = y - dy;
                // A pixel is affected only if it lies in the area and its source position exists.
                // With dx = -10, target column 0 has ox = 10 and must read source column sx + 10,
                // so clipping on the left has to advance the source as well. Where the source has
                // no bit, even Copy keeps the old value.
                bool inArea = ox >= 0 && oy >= 0 && ox < w && oy < h && sx + ox >= 0 &&
                              sy + oy >= 0 && sx + ox < src.Width() && sy + oy < src.Height();
                if (inArea) {
                    bool s = src.Get(sx + ox, sy + oy);
                    switch (op) {
                    case KPLBitmap::Op::Copy: expect = s; break;
                    case KPLBitmap::Op::Or: expect = d || s; break;
                    case KPLBitmap::Op::And: expect = d && s; break;
                    case KPLBitmap::Op::AndInverted: expect = d && !s; break;
                    }
                }
                ASSERT_EQ(dst.Get(x, y), expect) << "round " << round << " at " << x << "," << y;
            }
    }
}
