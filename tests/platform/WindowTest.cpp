// The window and the cursor pictures without a display.
#include <gtest/gtest.h>

#include "KPLCursor.h"
#include "KPLWindow.h"
#include "PixelModel.h"

TEST(Window, WithoutADisplayItIsABufferOfPixels)
{
    struct Recording : KPLWindow {
        int exposes = 0;
        void Expose(KPLRect *) override { ++exposes; }
    } w;
    w.Init(0);
    EXPECT_EQ(gKPLWindow, &w);
    EXPECT_EQ(w.window, nullptr);

    w.Size(40, 30);
    ASSERT_NE(w.Pixels(), nullptr);
    EXPECT_EQ(w.Pixels()->Width(), 40);
    EXPECT_EQ(w.bounds, (KPLRect{0, 0, 30, 40}));

    KPLColor red{65535, 0, 0};
    w.SetForeColor(&red);
    KPLRect r{2, 3, 6, 9};
    w.Paint(&r);
    w.Move(100, 200);
    EXPECT_EQ(w.bounds, (KPLRect{0, 0, 30, 40})) << "moving the window does not move the view";

    // Growing keeps what was drawn; the new part is black.
    w.Size(50, 35);
    EXPECT_EQ(w.bounds, (KPLRect{0, 0, 35, 50}));
    PointSet red_, black;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 50; ++x)
            (w.Pixels()->Get(x, y) == 0xFF0000 ? red_ : black).insert({x, y});
    EXPECT_EQ(red_, RectPoints(2, 3, 6, 9));

    // No drawing area: a request does nothing.
    w.Invalidate(&r);
    EXPECT_EQ(w.exposes, 0);

    KPLPoint p{};
    gKPLMouseX = 12;
    gKPLMouseY = 34;
    w.GetMouseLoc(&p);
    EXPECT_EQ(p.h, 12);
    EXPECT_EQ(p.v, 34);
}

TEST(Cursor, PicturesFollowTheThreeCharacterRule)
{
    // A picture with one of each character on its first row.
    std::vector<std::string> rows(32, std::string(32, '>'));
    rows[0].replace(0, 4, " .X>");
    std::vector<const char *> xpm = {"32 32 3 1", "> c None", "  c black", ". c white"};
    for (auto &r : rows)
        xpm.push_back(r.c_str());
    KPLBitmap source(32, 32), mask(32, 32);
    KPLCursorBits(xpm.data(), &source, &mask);
    const bool expectMask[] = {true, true, true, false}, expectSource[] = {false, true, true, false};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(mask.Get(x, 0), expectMask[x]) << x;
        EXPECT_EQ(source.Get(x, 0), expectSource[x]) << x;
    }

    // Every built-in picture is 32 rows of 32 and its hot spot is on it.
    for (int id = 0; id < kKPLCursorCount; ++id) {
        const KPLCursorArt &art = kKPLCursorArt[id];
        EXPECT_STREQ(art.xpm[0], "32 32 3 1") << id;
        for (int r = 0; r < 32; ++r)
            ASSERT_EQ(std::string(art.xpm[4 + r]).size(), 32u) << id << " row " << r;
        KPLBitmap s(32, 32), m(32, 32);
        KPLCursorBits(art.xpm, &s, &m);
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                near = near || m.Get(art.hotX + dx, art.hotY + dy);
        EXPECT_TRUE(near) << "hot spot of cursor " << id << " is on its picture";
    }
}
