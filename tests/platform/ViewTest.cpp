/*
 * Draws through views into off-screen images and compares the exact sets of pixels that changed,
 * so that clipping, colour and pattern state and image copying are pinned down to the pixel. A
 * Canvas ties an image to a view and fills it with a marker; a test then sets state on the view,
 * paints, and reads the image back as a set of points. Much of what is checked is state left
 * behind by one call and met by the next, so the order of calls within a test matters. The last
 * two tests turn to visibility, geometry and the lifetime of the pixel buffer.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "KPLView.h"
#include "PixelModel.h"

namespace {
constexpr int kW = 60, kH = 40;
// Differs from the red, white and black the tests paint with, so a pixel still holding it was not
// touched.
constexpr uint32_t kBlank = 0x123456;
// Colour channels have 16 bits here while a pixel has 8 for each: 65535 becomes 0xFF, which gives
// kRedPixel.
const KPLColor kRed{65535, 0, 0};
constexpr uint32_t kRedPixel = 0xFF0000;

// An off-screen view on its own image, filled with a marker colour.
struct Canvas {
    KPLImage image;
    KPLOffView view;
    Canvas(int w = kW, int h = kH)
    {
        // The bits must be allocated before the loop, which writes straight through image.pixels.
        // The view is attached last, to an image that is already complete.
        image.Init(nullptr, static_cast<int16_t>(w), static_cast<int16_t>(h), 8);
        image.AllocateBits();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.pixels->Row(y)[x] = kBlank;
        view.SetImage(&image);
    }
    // Collects points as {x, y} where the pixel matches exactly. Rectangles are written top, left,
    // bottom, right, so the axes swap between the two notations.
    PointSet PixelsOf(uint32_t pixel) const
    {
        PointSet s;
        for (int y = 0; y < image.pixels->Height(); ++y)
            for (int x = 0; x < image.pixels->Width(); ++x)
                if (image.pixels->Get(x, y) == pixel)
                    s.insert({x, y});
        return s;
    }
};

// Narrows ints to the 16-bit fields of KPLRect. Bottom and right are exclusive: R(0, 0, kH, kW)
// covers the whole canvas and no more.
KPLRect R(int top, int left, int bottom, int right)
{
    return KPLRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                   static_cast<int16_t>(right)};
}

// Asks for the whole canvas in red, so the pixels that turn red are exactly those the current clip
// lets through.
void PaintAll(KPLView &v)
{
    v.SetForeColor(&kRed);
    KPLRect all = R(0, 0, kH, kW);
    v.Paint(&all);
}
} // namespace

// Each case changes the masks of a new view, then the whole canvas is painted and the red pixels
// are compared with the expected set. Clipping and the current mask are separate things: a case
// can leave a mask in place and still paint unclipped.
TEST(View, MaskStackAndClipRules)
{
    struct Case {
        const char *what;
        std::function<void(KPLView &, KPLRegion &a, KPLRegion &b, KPLRegion &c)> run;
        PointSet painted;
    };
    const PointSet all = RectPoints(0, 0, kH, kW);
    // The same rectangles as ar and br below, written as points; the region rc is a single pixel,
    // so clipping to it by mistake would be obvious.
    const PointSet a = RectPoints(2, 3, 12, 20), b = RectPoints(5, 30, 25, 50);
    // The emptied region expects 20 x 20 points at the origin because rb was 25 - 5 rows by 50 -
    // 30 columns: SetEmpty moves the bounds but leaves the bits, and the clip follows the bits.
    const Case cases[] = {
        {"no mask paints everything", [](auto &, auto &, auto &, auto &) {}, all},
        {"a pushed mask clips", [](KPLView &v, KPLRegion &ra, auto &, auto &) { v.PushMask(&ra); }, a},
        {"push push pop clips to the first",
         [](KPLView &v, KPLRegion &ra, KPLRegion &rb, auto &) { v.PushMask(&ra); v.PushMask(&rb); v.PopMask(); }, a},
        {"third push overflows and the pop restores the first",
         [](KPLView &v, KPLRegion &ra, KPLRegion &rb, KPLRegion &rc) {
             // The third push makes rc current without saving rb, so the pop goes back to ra, the
             // last mask that was saved.
             v.PushMask(&ra); v.PushMask(&rb); v.PushMask(&rc);
             EXPECT_EQ(v.GetMask(), &rc);
             v.PopMask();
             EXPECT_EQ(v.GetMask(), &ra);
         }, a},
        {"popping to the bottom removes clipping",
         [](KPLView &v, KPLRegion &ra, auto &, auto &) { v.PushMask(&ra); v.PopMask(); }, all},
        {"popping at the bottom changes nothing else", [](KPLView &v, auto &, auto &, auto &) { v.PopMask(); }, all},
        {"SetMask with a rectangle at the bottom clips",
         [](KPLView &v, auto &, auto &, auto &) { KPLRect r = R(5, 30, 25, 50); v.SetMask(&r); }, b},
        {"SetMask, push and pop leave the view unclipped",
         [](KPLView &v, KPLRegion &ra, auto &, auto &) {
             // The pop brings back the bottom mask with its bounds intact, yet painting is no
             // longer clipped to it. Returning to the bottom switches clipping off, even when
             // SetMask had switched it on there.
             KPLRect r = R(5, 30, 25, 50);
             v.SetMask(&r);
             v.PushMask(&ra);
             v.PopMask();
             EXPECT_EQ(v.GetMask()->bounds, r);
         }, all},
        {"SetMask with a region copies it into the current mask",
         [](KPLView &v, auto &, KPLRegion &rb, auto &) {
             v.SetMask(&rb);
             // Emptying the source after the call shows that the mask holds its own copy; had it
             // shared rb, its bounds would have changed too.
             rb.SetEmpty();
             EXPECT_EQ(v.GetMask()->bounds, R(5, 30, 25, 50));
         }, b},
        {"an emptied region clips to its old bits at the origin",
         [](KPLView &v, auto &, KPLRegion &rb, auto &) { rb.SetEmpty(); v.PushMask(&rb); }, RectPoints(0, 0, 20, 20)},
        {"a fresh region without bits does not clip",
         [](KPLView &v, auto &, auto &, auto &) { static KPLRegion fresh; v.PushMask(&fresh); }, all},
        {"the clip is the mask as it was when pushed",
         [](KPLView &v, KPLRegion &ra, auto &, auto &) {
             // ra is still the current mask when it is changed to 5 x 5, but the paint keeps to
             // the old shape: the clip was taken at the push.
             v.PushMask(&ra);
             KPLRect other = R(0, 0, 5, 5);
             ra.Set(&other);
         }, a},
    };
    for (const Case &c : cases) {
        Canvas canvas;
        // PushMask keeps the address it is given, as the GetMask checks show, so the regions have
        // to outlive the lambda. That is also why the region made inside a case is static.
        KPLRegion ra, rb, rc;
        KPLRect ar = R(2, 3, 12, 20), br = R(5, 30, 25, 50), cr = R(0, 0, 1, 1);
        ra.Set(&ar);
        rb.Set(&br);
        rc.Set(&cr);
        c.run(canvas.view, ra, rb, rc);
        PaintAll(canvas.view);
        PointSet got = canvas.PixelsOf(kRedPixel);
        EXPECT_EQ(got, c.painted) << c.what << "\n" << Picture(got, 0, 0, kW, kH);
    }
}

TEST(View, FrameRectLeavesWhiteAndPaintRegionFillsBounds)
{
    Canvas canvas;
    canvas.view.SetForeColor(&kRed);
    KPLRect r = R(1, 1, 5, 9);
    // All 4 x 8 points of the rectangle turn white, not just its outline, and white stays behind
    // as the foreground although red had been set.
    canvas.view.Frame(&r);
    EXPECT_EQ(canvas.PixelsOf(0xFFFFFF), RectPoints(1, 1, 5, 9));
    EXPECT_EQ(canvas.view.foreground.pixel, 0xFFFFFF);
    KPLRect next = R(10, 10, 12, 12);
    canvas.view.Paint(&next);
    EXPECT_EQ(canvas.PixelsOf(0xFFFFFF), Joined(RectPoints(1, 1, 5, 9), RectPoints(10, 10, 12, 12)))
        << "the following paint is white";

    Canvas second;
    KPLRegion card;
    // Rounded by 8 at the corners, 30 high and 20 wide. Painting a region fills its bounding
    // rectangle, so the corner pixels turn red as well.
    KPLRound round{R(3, 4, 3 + 30, 4 + 20), 8, 8};
    card.Set(&round);
    second.view.SetForeColor(&kRed);
    second.view.Paint(&card);
    EXPECT_EQ(second.PixelsOf(kRedPixel), RectPoints(3, 4, 33, 24)) << "corners included";

    // Colours are set up black on first use.
    Canvas third;
    KPLRect small = R(0, 0, 2, 2);
    third.view.Paint(&small);
    EXPECT_EQ(third.PixelsOf(0x000000), RectPoints(0, 0, 2, 2));
}

TEST(View, TiledPatternFillsPolygonsUntilARectanglePaint)
{
    Canvas canvas;
    KPLPattern pattern;
    // One row of two colours, so the colour of a painted pixel depends only on its column: x = 10
    // takes 0x0000AA, x = 11 takes 0x00BB00.
    pattern.tile = KPLPixels::Create(2, 1);
    pattern.tile->Row(0)[0] = 0x0000AA;
    pattern.tile->Row(0)[1] = 0x00BB00;
    pattern.isPixmap = 1;
    canvas.view.SetForeColor(&kRed);
    canvas.view.SetPattern(&pattern);
    KPLPolygon square;
    square.Reset();
    // Points are given as h, v. The far edges at 20 are exclusive, so the square covers 10 x 10
    // pixels.
    for (auto [h, v] : {std::pair{10, 10}, {20, 10}, {20, 20}, {10, 20}})
        square.Add(static_cast<int16_t>(h), static_cast<int16_t>(v));
    canvas.view.Paint(&square);
    PointSet even, odd;
    for (auto p : RectPoints(10, 10, 20, 20))
        (p.first % 2 ? odd : even).insert(p);
    EXPECT_EQ(canvas.PixelsOf(0x0000AA), even);
    EXPECT_EQ(canvas.PixelsOf(0x00BB00), odd);

    // Painting a rectangle ignores the pattern, uses the foreground colour and also drops the
    // pattern: the same square painted again comes out red.
    KPLRect r = R(30, 30, 32, 32);
    canvas.view.Paint(&r);
    canvas.view.Paint(&square);
    EXPECT_EQ(canvas.PixelsOf(kRedPixel), Joined(RectPoints(30, 30, 32, 32), RectPoints(10, 10, 20, 20)));
}

TEST(View, ImageDrawModes)
{
    // A 48 x 68 picture whose mask has a hole; the view clips to a band.
    KPLImage picture;
    picture.Init(nullptr, 48, 68, 8);
    picture.AllocateBits();
    // Each pixel gets its own value from its position, and the + 1 keeps (0, 0) from being 0,
    // which the cases use for untouched.
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 48; ++x)
            picture.pixels->Row(y)[x] = static_cast<uint32_t>(1000 * y + x + 1);
    picture.mask = std::make_shared<KPLBitmap>(48, 68);
    picture.mask->Fill(0, 0, 48, 68, true);
    picture.mask->Fill(0, 0, 10, 10, false);

    struct Case {
        const char *what;
        int16_t mode;
        KPLRect src, dst;
        std::function<uint32_t(int x, int y)> expected; // 0: untouched
    };
    auto band = [](int, int y) { return y >= 20 && y < 40; };
    const Case cases[] = {
        {"equal sizes copy through the picture's mask, not the view's clip", 0, R(0, 0, 68, 48), R(5, 5, 73, 53),
         [](int x, int y) -> uint32_t {
             // Canvas (15, 5) is picture (10, 0), just right of the hole, and expects 11. Rows
             // outside 20 to 39 are expected too, since this path does not use the view's clip.
             int i = x - 5, j = y - 5;
             if (i < 0 || j < 0 || i >= 48 || j >= 68 || (i < 10 && j < 10))
                 return 0;
             return static_cast<uint32_t>(1000 * j + i + 1);
         }},
        {"mode 5 from 48 x 68 to 40 x 60 scales through the view's clip", 5, R(0, 0, 68, 48), R(0, 0, 60, 40),
         [band](int x, int y) -> uint32_t {
             if (x >= 40 || y >= 60 || !band(x, y))
                 return 0;
             // Canvas (20, 30) reads picture column 20 * 48 / 40 = 24 and row 30 * 68 / 60 = 34,
             // so 34025. Integer division rounds down to the source pixel. The band starts at
             // picture row 22, below the hole, so this case says nothing about the picture's mask.
             return static_cast<uint32_t>(1000 * (y * 68 / 60) + x * 48 / 40 + 1);
         }},
        {"mode 3 never scales; the mask sits at the destination's corner", 3, R(2, 2, 22, 22), R(30, 30, 90, 90),
         [](int x, int y) -> uint32_t {
             // Only the source's 20 x 20 pixels are drawn in the 60 x 60 destination. The hole
             // still covers i and j below 10, not below 8, so the mask is not shifted by the
             // source offset of 2. Canvas (45, 30) expects 2018.
             int i = x - 30, j = y - 30;
             if (i < 0 || j < 0 || i >= 20 || j >= 20 || (i < 10 && j < 10))
                 return 0;
             return static_cast<uint32_t>(1000 * (j + 2) + i + 2 + 1);
         }},
    };
    for (const Case &c : cases) {
        Canvas canvas(80, 80);
        // Replaces the marker by 0 so that untouched pixels match the 0 returned by the expected
        // functions.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                canvas.image.pixels->Row(y)[x] = 0;
        KPLRegion clip;
        KPLRect bandRect = R(20, 0, 40, 80);
        clip.Set(&bandRect);
        canvas.view.PushMask(&clip);
        KPLRect src = c.src, dst = c.dst;
        canvas.view.Draw(&picture, c.mode, &src, &dst);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(canvas.image.pixels->Get(x, y), c.expected(x, y)) << c.what << " at " << x << "," << y;
        // The view's clip is back in force afterwards.
        KPLRect all = R(0, 0, 80, 80);
        canvas.view.SetForeColor(&kRed);
        canvas.view.Paint(&all);
        EXPECT_EQ(canvas.PixelsOf(kRedPixel), RectPoints(20, 0, 40, 80)) << c.what;
    }

    // Without pixels nothing is drawn.
    Canvas canvas;
    // Has had neither Init nor AllocateBits. This and the null picture must leave all 2400 marker
    // pixels in place.
    KPLImage none;
    KPLRect src = R(0, 0, 5, 5), dst = src;
    canvas.view.Draw(&none, 0, &src, &dst);
    canvas.view.Draw(static_cast<KPLImage *>(nullptr), 0, &src, &dst);
    EXPECT_EQ(canvas.PixelsOf(kBlank).size(), static_cast<size_t>(kW * kH));
}

TEST(View, ShowHideDrawAndGeometry)
{
    // Counts DoDraw calls, which tells whether Draw or Show got as far as drawing.
    struct Counting : KPLOffView {
        int draws = 0;
        void DoDraw() override { ++draws; }
    };
    Counting v;
    v.Draw();
    EXPECT_EQ(v.draws, 1) << "Draw works on a hidden view";
    v.Show();
    EXPECT_EQ(v.draws, 2);
    v.Show();
    EXPECT_EQ(v.draws, 2) << "Show on a visible view draws nothing";
    v.Hide();
    v.Show();
    EXPECT_EQ(v.draws, 3);

    KPLView plain;
    // Size takes width then height and Move takes h then v, while the rectangle lists v first: top
    // 7, left 5, bottom 7 + 20, right 5 + 30.
    plain.Size(30, 20);
    plain.Move(5, 7);
    EXPECT_EQ(plain.bounds, R(7, 5, 27, 35));

    // Children draw when visible, first child first.
    KPLView root;
    Counting c1, c2;
    c1.Attach(&root);
    c2.Attach(&root);
    c2.Attach(&plain); // already attached: refused
    EXPECT_EQ(c2.parent, &root);
    // Set directly, not through Show, which would draw at once and spoil the count. c2 stays
    // hidden, so drawing the root passes it over.
    c1.visible = 1;
    root.Draw();
    EXPECT_EQ(c1.draws, 1);
    EXPECT_EQ(c2.draws, 0);
}

TEST(View, OffViewKeepsItsBufferAfterTheImageLetsGo)
{
    // Measured before anything is allocated. The inner block ends the view's life before the final
    // comparison, which then shows that the last holder gave the buffer back.
    const size_t before = KPLPixelMemoryInUse();
    {
        // On the heap so that the image can be destroyed while the view lives on.
        auto image = std::make_unique<KPLImage>();
        KPLOffView view;
        image->Init(nullptr, 20, 10, 8);
        image->AllocateBits();
        view.SetImage(image.get());
        EXPECT_EQ(view.bounds, R(0, 0, 10, 20));
        image->DisposeBits();
        image.reset();
        // Drawing now is still safe: the view holds its buffer.
        KPLColor c{0, 65535, 0};
        view.Set1Pixel(3, 4, &c);
        EXPECT_EQ(view.Pixels()->Get(3, 4), 0x00FF00u);
        // Outside the 20 x 10 buffer on both axes; the call has to return without touching memory
        // beyond it.
        view.Set1Pixel(-1, 400, &c);
    }
    EXPECT_EQ(KPLPixelMemoryInUse(), before);
}
