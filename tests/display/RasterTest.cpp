// Our scan conversion against the X server's own, on a 1-bit pixmap.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KPLRaster.h"
#include "KPLView.h"
#include "PixelModel.h"

// Xlib last: its macros clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
class XServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "needs an X server";
        pixmap_ = XCreatePixmap(display_, DefaultRootWindow(display_), kSize, kSize, 1);
        gc_ = XCreateGC(display_, pixmap_, 0, nullptr);
    }
    void TearDown() override
    {
        if (!display_)
            return;
        XFreeGC(display_, gc_);
        XFreePixmap(display_, pixmap_);
        XCloseDisplay(display_);
    }

    PointSet ServerDraws(const std::function<void(Display *, Pixmap, GC)> &draw)
    {
        XSetForeground(display_, gc_, 0);
        XFillRectangle(display_, pixmap_, gc_, 0, 0, kSize, kSize);
        XSetForeground(display_, gc_, 1);
        draw(display_, pixmap_, gc_);
        XImage *image = XGetImage(display_, pixmap_, 0, 0, kSize, kSize, 1, XYPixmap);
        PointSet s;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (XGetPixel(image, x, y))
                    s.insert({x, y});
        XDestroyImage(image);
        return s;
    }

    static constexpr int kSize = 80;
    Display *display_ = nullptr;
    Pixmap pixmap_ = 0;
    GC gc_ = nullptr;
};

PointSet Ours(const std::function<void(const KPLRaster::PointFn &, const KPLRaster::SpanFn &)> &draw)
{
    PointSet s;
    draw([&](int x, int y) { s.insert({x, y}); },
         [&](int y, int x0, int x1) {
             for (int x = x0; x < x1; ++x)
                 s.insert({x, y});
         });
    return s;
}
} // namespace

TEST_F(XServer, ArcsMatch)
{
    struct Arc { int x, y, w, h, start, sweep; };
    // The card corner (8 by 8) in every quarter, whole ellipses and a few
    // other sizes.
    const Arc arcs[] = {
        {10, 10, 8, 8, 0, 90},   {10, 10, 8, 8, 90, 90},   {10, 10, 8, 8, 180, 90},
        {10, 10, 8, 8, 270, 90}, {3, 5, 8, 8, 0, 360},     {20, 20, 10, 10, 0, 360},
        {1, 2, 16, 16, 0, 360},  {30, 30, 12, 6, 0, 360},  {30, 30, 7, 7, 0, 360},
        {5, 7, 16, 16, 90, 90},  {5, 7, 16, 16, 270, 90},  {40, 4, 30, 20, 0, 360},
    };
    for (const Arc &a : arcs) {
        PointSet fill = ServerDraws([&](Display *d, Pixmap p, GC gc) {
            XFillArc(d, p, gc, a.x, a.y, a.w, a.h, a.start * 64, a.sweep * 64);
        });
        PointSet ours = Ours([&](auto &, auto &span) {
            KPLRaster::FillArc(a.x, a.y, a.w, a.h, a.start, a.sweep, span);
        });
        EXPECT_EQ(ours, fill) << "fill " << a.w << "x" << a.h << " from " << a.start << "\n"
                              << Picture(ours, a.x - 1, a.y - 1, a.w + 3, a.h + 3);
        PointSet outline = ServerDraws([&](Display *d, Pixmap p, GC gc) {
            XDrawArc(d, p, gc, a.x, a.y, a.w, a.h, a.start * 64, a.sweep * 64);
        });
        ours = Ours([&](auto &point, auto &) {
            KPLRaster::ArcOutline(a.x, a.y, a.w, a.h, a.start, a.sweep, point);
        });
        EXPECT_EQ(ours, outline) << "outline " << a.w << "x" << a.h << " from " << a.start << "\n"
                                 << Picture(ours, a.x - 1, a.y - 1, a.w + 3, a.h + 3);
    }
}

TEST_F(XServer, LinesMatchInEveryDirection)
{
    // A fan from the centre to every point of a square ring: all octants,
    // both ends and the rounding ties.
    for (int i = -12; i <= 12; ++i) {
        const int ends[4][2] = {{40 + i, 28}, {40 + i, 52}, {28, 40 + i}, {52, 40 + i}};
        for (auto &e : ends) {
            for (int reverse = 0; reverse < 2; ++reverse) {
                int x1 = reverse ? e[0] : 40, y1 = reverse ? e[1] : 40;
                int x2 = reverse ? 40 : e[0], y2 = reverse ? 40 : e[1];
                PointSet server = ServerDraws([&](Display *d, Pixmap p, GC gc) { XDrawLine(d, p, gc, x1, y1, x2, y2); });
                PointSet ours = Ours([&](auto &point, auto &) { KPLRaster::Line(x1, y1, x2, y2, point); });
                ASSERT_EQ(ours, server) << x1 << "," << y1 << " to " << x2 << "," << y2;
            }
        }
    }
}

TEST_F(XServer, PolygonsMatch)
{
    uint32_t seed = 99;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return static_cast<int>((seed >> 16) % 70) + 3; };
    std::vector<std::vector<KPLPolyPoint>> polygons = {
        // The side and bottom faces of a squared pile.
        {{20, 12}, {10, 13}, {10, 60}, {20, 57}, {20, 12}},
        {{20, 60}, {10, 63}, {46, 63}, {56, 60}, {20, 60}},
        {{5, 5}, {60, 5}, {5, 60}, {60, 60}}, // self-crossing bow tie
    };
    for (int i = 0; i < 60; ++i) {
        std::vector<KPLPolyPoint> p;
        for (int k = 0; k < 3 + i % 4; ++k)
            p.push_back({static_cast<int16_t>(next()), static_cast<int16_t>(next())});
        polygons.push_back(p);
    }
    for (const auto &poly : polygons) {
        std::vector<XPoint> xp;
        for (auto p : poly)
            xp.push_back({p.x, p.y});
        PointSet server = ServerDraws([&](Display *d, Pixmap p, GC gc) {
            XFillPolygon(d, p, gc, xp.data(), static_cast<int>(xp.size()), Complex, CoordModeOrigin);
        });
        PointSet ours = Ours([&](auto &, auto &span) { KPLRaster::FillPolygon(poly, span); });
        ASSERT_EQ(ours, server) << Picture(ours, 0, 0, 75, 75);
    }
}

TEST_F(XServer, RoundedCardRegionMatchesServerDrawing)
{
    for (auto [w, h] : {std::pair{38, 53}, {48, 68}, {108, 150}}) {
        KPLRegion region;
        KPLRound round{{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)}, 8, 8};
        region.Set(&round);
        std::vector<std::pair<int, int>> corners = {{w - 9, 0}, {0, 0}, {0, h - 9}, {w - 9, h - 9}};
        PointSet server;
        // The pixmap is 80 square: compare the card in pieces that fit.
        for (int oy = 0; oy < h; oy += 60)
            for (int ox = 0; ox < w; ox += 60) {
                PointSet part = ServerDraws([&](Display *d, Pixmap p, GC gc) {
                    for (int i = 0; i < 4; ++i) {
                        XDrawArc(d, p, gc, corners[i].first - ox, corners[i].second - oy, 8, 8, i * 90 * 64, 90 * 64);
                        XFillArc(d, p, gc, corners[i].first - ox, corners[i].second - oy, 8, 8, i * 90 * 64, 90 * 64);
                    }
                    XFillRectangle(d, p, gc, 4 - ox, 0 - oy, w - 8, h);
                    XFillRectangle(d, p, gc, 0 - ox, 4 - oy, w, h - 8);
                });
                for (auto [x, y] : part)
                    if (x < 60 && y < 60 && x + ox < w && y + oy < h)
                        server.insert({x + ox, y + oy});
            }
        PointSet ours;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (region.Contains(x, y))
                    ours.insert({x, y});
        EXPECT_EQ(ours, server) << w << "x" << h;
    }
}

TEST_F(XServer, RoundedFrameMatchesServerDrawing)
{
    for (auto [w, h] : {std::pair{38, 53}, {48, 68}, {20, 30}}) {
        KPLImage image;
        image.Init(nullptr, kSize, kSize, 8);
        image.AllocateBits();
        KPLOffView view;
        view.SetImage(&image);
        KPLColor white{65535, 65535, 65535};
        view.SetForeColor(&white);
        KPLRound round{{3, 5, static_cast<int16_t>(3 + h), static_cast<int16_t>(5 + w)}, 8, 8};
        view.Frame(&round);
        PointSet ours;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (image.pixels->Get(x, y))
                    ours.insert({x, y});
        const int l = 5, t = 3, r = 5 + w, b = 3 + h, d = 8;
        PointSet server = ServerDraws([&](Display *dp, Pixmap p, GC gc) {
            XDrawLine(dp, p, gc, l, t + d / 2, l, b - d / 2);
            XDrawLine(dp, p, gc, l + d / 2, t, r - d / 2, t);
            XDrawLine(dp, p, gc, r - 1, t + d / 2, r - 1, b - d / 2);
            XDrawLine(dp, p, gc, l + d / 2, b - 1, r - d / 2, b - 1);
            XDrawArc(dp, p, gc, r - d - 1, t, d, d, 0, 90 * 64);
            XDrawArc(dp, p, gc, l, t, d, d, 90 * 64, 90 * 64);
            XDrawArc(dp, p, gc, l, b - d - 1, d, d, 180 * 64, 90 * 64);
            XDrawArc(dp, p, gc, r - d - 1, b - d - 1, d, d, 270 * 64, 90 * 64);
        });
        EXPECT_EQ(ours, server) << w << "x" << h << "\n" << Picture(ours, 0, 0, w + 8, h + 6);
    }
}
