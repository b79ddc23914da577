/*
 * Checks pixel buffers, blits, XPM reading, images and patterns, mostly pixel by pixel. Sources
 * are filled with values that name their own place and destinations with a marker colour; a simple
 * formula then gives the expected value of each destination pixel, so a wrong source pixel shows
 * as clearly as a write outside the target. The XPM tests read fixtures or short texts written to
 * a temporary directory, and compare different ways of reading the same picture. Several tests
 * change state of the whole process, such as the memory limit, gErrorCode, the resource database
 * and the picture path, and reset it for those that follow.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>

#include "KPLImage.h"
#include "KPLPattern.h"
#include "KPLPixels.h"
#include "KPLUtilities.h"
#include "KPLResourceDB.h"
#include "KPLXpm.h"
#include "ResidentPages.h"
#include "vexa_paths.h"

namespace {
// Source pixel values that name their own place: 1000 * y + x.
std::shared_ptr<KPLPixels> Numbered(int w, int h)
{
    // A width above 1000 would give two places the same value, since row 1 starts at 1000.
    auto p = KPLPixels::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->Row(y)[x] = static_cast<uint32_t>(1000 * y + x);
    return p;
}

// Far above the values Numbered gives at the sizes used here and different from the fill colours,
// so a pixel that holds it was not written.
constexpr uint32_t kUntouched = 0xDEADBE;

std::shared_ptr<KPLPixels> Blank(int w, int h)
{
    auto p = KPLPixels::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->Row(y)[x] = kUntouched;
    return p;
}

const std::string kFixtures = TAV_FIXTURE_DIR;
} // namespace

TEST(Pixels, ReturnedMemoryIsTakenAgainAPageAtATimeAndASmallBufferKeepsItsPixels)
{
    auto large = KPLPixels::Create(1024, 512); // 2 MB: pages of its own
    ASSERT_NE(large, nullptr);
    // A new large buffer takes its pages on another thread; once they are
    // all there that thread is done, and cannot take them again after the
    // memory went back. (Where the system does not do that, no page comes.)
    const size_t all = static_cast<size_t>(large->Width()) * large->Height() * 4 / sysconf(_SC_PAGESIZE);
    // Waits two seconds at most, in 200 steps of 10 ms, and stops early once all pages are there.
    // With pages of 4096 bytes that is 512 pages for 1024 x 512 pixels of four bytes.
    for (int i = 0; i < 200 && ResidentPages(*large) < all; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Writing to every row makes pages resident even where the wait above ended without any, so
    // the drop to zero below means something.
    for (int y = 0; y < large->Height(); ++y)
        std::fill(large->Row(y), large->Row(y) + large->Width(), 0x123456u);
    EXPECT_GT(ResidentPages(*large), 0u);
    large->ReturnMemory();
    EXPECT_EQ(ResidentPages(*large), 0u);
    // The buffer stays usable after its memory went back. One write brings in the page around it,
    // filled with zeros, which is why the neighbour at 501 reads black.
    large->Row(300)[500] = 0x00FF00;
    // Counted before the reads below, which may touch further pages.
    EXPECT_LE(ResidentPages(*large), 2u) << "a page, not a huge page, for a pixel drawn";
    EXPECT_EQ(large->Get(500, 300), 0x00FF00u);
    EXPECT_EQ(large->Get(501, 300), 0u);
    EXPECT_EQ(large->Get(0, 0), 0u);

    auto small = Numbered(40, 30);
    // 40 x 30 pixels take 4800 bytes. At this size ReturnMemory must leave the contents alone: the
    // last pixel still holds 1000 * 29 + 39.
    small->ReturnMemory();
    EXPECT_EQ(small->Get(39, 29), 29039u);
}

TEST(Stretch, NearestNeighbourTakesFloorOfScaledIndex)
{
    struct Case { int sw, sh, dw, dh; };
    const Case cases[] = {{2, 1, 4, 1}, {4, 1, 2, 1}, {48, 68, 40, 60}, {1, 7, 9, 3}, {13, 5, 13, 5},
                          {108, 150, 38, 53}, {38, 53, 108, 150}, {3, 3, 7, 2}};
    for (const Case &c : cases) {
        auto src = Numbered(c.sw + 5, c.sh + 4);
        auto dst = Blank(c.dw + 6, c.dh + 6);
        // Rectangles are passed as top, left, width, height. The source starts at x 5, y 4 and
        // ends exactly at the buffer's edge; the destination starts at x 2, y 3 and has a margin
        // on all sides.
        StretchBlit(*dst, KPLClip{}, *src, 4, 5, c.sw, c.sh, 3, 2, c.dw, c.dh);
        for (int y = 0; y < dst->Height(); ++y)
            for (int x = 0; x < dst->Width(); ++x) {
                int i = x - 2, j = y - 3;
                uint32_t expected = kUntouched;
                if (i >= 0 && j >= 0 && i < c.dw && j < c.dh)
                    expected = static_cast<uint32_t>(1000 * (4 + j * c.sh / c.dh) + 5 + i * c.sw / c.dw);
                ASSERT_EQ(dst->Get(x, y), expected) << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh
                                                    << " at " << x << "," << y;
            }
    }
    // The two small cases spelled out.
    auto row = Numbered(4, 1);
    auto out = Blank(4, 1);
    StretchBlit(*out, KPLClip{}, *row, 0, 0, 2, 1, 0, 0, 4, 1);
    // Columns 0 to 3 take i * 2 / 4, which is 0, 0, 1, 1: each source pixel is doubled.
    EXPECT_EQ((std::vector<uint32_t>{out->Get(0, 0), out->Get(1, 0), out->Get(2, 0), out->Get(3, 0)}),
              (std::vector<uint32_t>{0, 0, 1, 1}));
    out = Blank(2, 1);
    StretchBlit(*out, KPLClip{}, *row, 0, 0, 4, 1, 0, 0, 2, 1);
    EXPECT_EQ(out->Get(0, 0), 0u);
    // 1 * 4 / 2 = 2: when shrinking, the pixels between are skipped and not averaged.
    EXPECT_EQ(out->Get(1, 0), 2u);
}

TEST(Stretch, OutOfRangeAndEmptyRectanglesAreClipped)
{
    auto src = Numbered(10, 10);
    struct Case { const char *what; int st, sl, sw, sh, dt, dl, dw, dh; };
    const Case cases[] = {
        {"zero source width", 0, 0, 0, 5, 0, 0, 5, 5},
        {"negative destination height", 0, 0, 5, 5, 0, 0, 5, -3},
        {"destination off the buffer", 0, 0, 5, 5, 500, -900, 50, 50},
        {"source partly outside", 8, 8, 10, 10, 0, 0, 20, 20},
        {"destination partly outside", 0, 0, 10, 10, -5, -5, 30, 30},
    };
    for (const Case &c : cases) {
        auto dst = Blank(20, 20);
        StretchBlit(*dst, KPLClip{}, *src, c.st, c.sl, c.sw, c.sh, c.dt, c.dl, c.dw, c.dh);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                int i = x - c.dl, j = y - c.dt;
                uint32_t expected = kUntouched;
                // With i and j not negative, i < dw and j < dh also mean that dw and dh are at
                // least 1, so the divisions below never meet a zero.
                if (c.sw > 0 && c.sh > 0 && i >= 0 && j >= 0 && i < c.dw && j < c.dh) {
                    // The scale comes from the full rectangles, not from the parts left after
                    // clipping. With the destination at -5 and 30 wide, x 0 is i = 5 and takes
                    // source column 5 * 10 / 30 = 1.
                    int sx = c.sl + i * c.sw / c.dw, sy = c.st + j * c.sh / c.dh;
                    // For the source at 8, 8 this lets i and j run from 0 to 3, since 8 + 4 * 10 /
                    // 20 is already 10. A block of 4 x 4 pixels is painted and the rest keeps the
                    // marker.
                    if (sx < 10 && sy < 10)
                        expected = static_cast<uint32_t>(1000 * sy + sx);
                }
                ASSERT_EQ(dst->Get(x, y), expected) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(Blit, CopyThroughAClipMask)
{
    auto src = Numbered(30, 20);
    // 70 columns, so that a row of the mask goes past 64 bits.
    auto mask = std::make_shared<KPLBitmap>(70, 9);
    // Opens two of every five columns and shifts the pattern from row to row, so a mask read one
    // place off gives a different picture.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 70; ++x)
            mask->Set(x, y, (x * 7 + y * 3) % 5 < 2);
    struct Case { int sx, sy, dx, dy, w, h, clipX, clipY; bool clipped; };
    // The rows cover a plain copy, a mask that starts above the destination, a source that starts
    // outside its buffer, a destination that runs over the right edge, and sizes of zero and
    // below. With the source at -4, -4 and the destination at 3, 3, the first pixel painted is 7,
    // 7.
    const Case cases[] = {
        {0, 0, 0, 0, 30, 20, 0, 0, false}, {2, 3, 70, 1, 25, 12, 66, -2, true},
        {-4, -4, 3, 3, 40, 40, 0, 0, true}, {5, 5, 90, 10, 20, 10, 0, 0, true},
        {0, 0, 0, 0, 0, 10, 0, 0, false},  {0, 0, 0, 0, 10, -1, 0, 0, true},
    };
    for (const Case &c : cases) {
        auto dst = Blank(100, 16);
        KPLClip clip;
        if (c.clipped)
            clip = KPLClip{mask, c.clipX, c.clipY};
        // Copy takes x before y, unlike StretchBlit, which takes top before left.
        KPLBlit::Copy(*dst, clip, *src, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 100; ++x) {
                int i = x - c.dx, j = y - c.dy, sx = c.sx + i, sy = c.sy + j;
                bool inside = i >= 0 && j >= 0 && i < c.w && j < c.h && sx >= 0 && sy >= 0 && sx < 30 && sy < 20;
                // clipX and clipY say where the mask's corner lies in the destination. In the
                // second case, pixel 70, 1 asks the mask at 70 - 66 = 4 and 1 + 2 = 3.
                bool allowed = !c.clipped || mask->Get(x - c.clipX, y - c.clipY);
                uint32_t expected = inside && allowed ? static_cast<uint32_t>(1000 * sy + sx) : kUntouched;
                ASSERT_EQ(dst->Get(x, y), expected) << x << "," << y;
            }
    }
}

TEST(Blit, FillThroughAClipMask)
{
    // Rows wide enough for several words of mask: a row open throughout, one
    // shut throughout, one open only in its middle word, and a stripe.
    auto mask = std::make_shared<KPLBitmap>(200, 4);
    // Row 1 isn't set at all: it is the shut one, and relies on a new bitmap starting out closed.
    for (int x = 0; x < 200; ++x) {
        mask->Set(x, 0, true);
        mask->Set(x, 2, x >= 64 && x < 128);
        mask->Set(x, 3, x % 3 == 0);
    }
    auto tile = Numbered(5, 2);
    struct Case { int x, w, clipX, clipY; bool clipped, tiled; };
    // A start at 7 begins in the middle of a mask word, and a mask moved by 13 puts its word
    // boundaries at other columns than the destination's. The destination is wider and higher than
    // the mask, so places beyond its edge are asked for too.
    const Case cases[] = {
        {0, 220, 0, 0, true, false}, {7, 150, 0, 0, true, false},  {0, 220, 13, -1, true, false},
        {3, 200, 13, 0, true, true}, {0, 220, 0, 0, false, false}, {70, 0, 0, 0, true, false},
    };
    for (const Case &c : cases) {
        auto dst = Blank(220, 5);
        KPLClip clip;
        if (c.clipped)
            clip = KPLClip{mask, c.clipX, c.clipY};
        // A fill with a tile paints the tile; the plain colour counts when the tile is null.
        const KPLFill fill = c.tiled ? KPLFill{0, tile} : KPLFill{0x123456, nullptr};
        KPLBlit::FillRect(*dst, clip, fill, c.x, 0, c.w, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 220; ++x) {
                const bool inside = x >= c.x && x < c.x + c.w;
                const bool allowed = !c.clipped || mask->Get(x - c.clipX, y - c.clipY);
                const uint32_t painted = c.tiled ? static_cast<uint32_t>(1000 * (y % 2) + x % 5) : 0x123456u;
                ASSERT_EQ(dst->Get(x, y), inside && allowed ? painted : kUntouched) << x << "," << y;
            }
    }
}

TEST(Blit, TiledFillRepeatsFromTheOrigin)
{
    auto tile = Numbered(3, 2);
    auto dst = Blank(10, 7);
    KPLBlit::FillRect(*dst, KPLClip{}, KPLFill{0, tile}, 1, 2, 8, 4);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 1 && x < 9 && y >= 2 && y < 6;
            // The tile is laid out from the destination's corner and not from the rectangle's. The
            // first pixel painted, 1, 2, therefore takes the tile's column 1 % 3 = 1 in row 2 % 2
            // = 0.
            uint32_t expected = inside ? static_cast<uint32_t>(1000 * (y % 2) + x % 3) : kUntouched;
            ASSERT_EQ(dst->Get(x, y), expected) << x << "," << y;
        }
}

TEST(Xpm, ColoursTransparencyAndNames)
{
    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
    ASSERT_TRUE(KPLReadXpm((kFixtures + "/picturedir/pixmaps/colours.xpm").c_str(), &pixels, &mask));
    ASSERT_EQ(pixels->Width(), 4);
    ASSERT_EQ(pixels->Height(), 3);
    struct Case { int x, y; bool opaque; uint32_t pixel; const char *what; };
    const Case cases[] = {
        {0, 0, false, 0, "None is transparent"},
        {1, 0, true, 0xF00000, "#RGB digits are the high bits"},
        {2, 0, true, 0x00FF80, "#RRGGBB"},
        {3, 0, true, 0x12569A, "#RRRRGGGGBBBB keeps the high bytes"},
        {0, 1, true, 0xFFFFFF, "white"},
        {1, 1, true, 0x006400, "a name with a blank, any case"},
        {2, 1, true, 0x000000, "an unknown name is black"},
        {3, 1, false, 0, "None again"},
        {0, 2, true, 0xF00000, "bottom row"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mask->Get(c.x, c.y), c.opaque) << c.what;
        // Where the mask is shut, the colour beneath is not compared.
        if (c.opaque) {
            EXPECT_EQ(pixels->Get(c.x, c.y), c.pixel) << c.what;
        }
    }
}

TEST(Xpm, ParseColourForms)
{
    struct Case { const char *spec; bool ok; KPLColor color; };
    // Channels have 16 bits. Hex digits go to the top and the rest is filled with zeros, so #FFF
    // gives 0xF000 and not 0xFFFF. Levels of named colours are multiplied by 257, which repeats
    // the byte: 211 is 0xD3 and becomes 0xD3D3.
    const Case cases[] = {
        {"#FFF", true, {0xF000, 0xF000, 0xF000}},
        {"#123", true, {0x1000, 0x2000, 0x3000}},
        {"#abcdef", true, {0xAB00, 0xCD00, 0xEF00}},
        {"#FFFFFFFFFFFF", true, {0xFFFF, 0xFFFF, 0xFFFF}},
        {"Black", true, {0, 0, 0}},
        {"light grey", true, {211 * 257, 211 * 257, 211 * 257}},
        {"#12", false, {}},
        {"#GGG", false, {}},
        {"chartreuse-ish", false, {}},
    };
    for (const Case &c : cases) {
        // Starts with values no row expects, so a successful parse has to set all three.
        KPLColor got{1, 2, 3};
        EXPECT_EQ(KPLParseColor(c.spec, &got), c.ok) << c.spec;
        if (c.ok) {
            EXPECT_EQ(got, c.color) << c.spec;
        }
    }
}

TEST(Image, InitAllocateLoadAndDispose)
{
    KPLImage image;
    image.Init(nullptr, 48, 68, 8);
    // Init takes the width first, while a KPLRect lists bottom before right.
    EXPECT_EQ(image.bounds, (KPLRect{0, 0, 68, 48}));
    image.AllocateBits();
    ASSERT_TRUE(image.HasBits());
    EXPECT_EQ(image.pixels->Width(), 48);
    EXPECT_EQ(image.ownsBits, 1);

    image.LoadFromFile((kFixtures + "/picturedir/pixmaps/colours.xpm").c_str());
    EXPECT_EQ(image.bounds, (KPLRect{0, 0, 3, 4}));
    ASSERT_TRUE(image.mask);

    // The first name replaces a good picture and so shows that the old bits are dropped. The
    // others start from an empty image and must leave it empty.
    for (const char *bad : {"/broken.xpm", "/missing.xpm", "/open-comment.xpm", "/wide-pixels.xpm",
                            "/huge.xpm"}) {
        image.LoadFromFile((kFixtures + bad).c_str());
        EXPECT_FALSE(image.HasBits()) << bad;
        EXPECT_EQ(image.bounds, KPLRect{}) << bad;
    }

    KPLPicture picture;
    // A new picture has a frame of 1 x 1, while a failed load leaves an empty one, so the two
    // states can be told apart.
    EXPECT_EQ(picture.frame, (KPLRect{0, 0, 1, 1}));
    picture.LoadFromFile((kFixtures + "/picturedir/pixmaps/tile.xpm").c_str());
    EXPECT_EQ(picture.frame, (KPLRect{0, 0, 2, 3}));
    picture.Load(-12345); // no picture has this id
    EXPECT_EQ(picture.frame, KPLRect{});
    EXPECT_FALSE(picture.HasBits());
}

TEST(Image, FailedAllocationRecordsOutOfMemoryAndNothingLeaks)
{
    const size_t before = KPLPixelMemoryInUse();
    {
        // The limit applies to all pixel memory in use, so what is already taken is added. The
        // large image needs 1460 * 850 * 4 = 4,964,000 bytes and uses up the rest, leaving no room
        // even for 10 x 10.
        KPLSetPixelMemoryLimit(before + 1460 * 850 * 4);
        KPLImage fits, tooBig;
        fits.Init(nullptr, 1460, 850, 8);
        fits.AllocateBits();
        EXPECT_TRUE(fits.HasBits());
        // Cleared first, so that the code found below must come from the failed allocation.
        gErrorCode = 0;
        tooBig.Init(nullptr, 10, 10, 8);
        tooBig.AllocateBits();
        EXPECT_FALSE(tooBig.HasBits());
        EXPECT_EQ(gErrorCode, -108);
        gErrorCode = 0;
        // Releasing the large one makes room again.
        fits.DisposeBits();
        // No second Init is needed: the image keeps its size through the failed attempt.
        tooBig.AllocateBits();
        EXPECT_TRUE(tooBig.HasBits());
        EXPECT_EQ(gErrorCode, 0);
        // 0 means no limit. Without this call the low limit would stay in force for later tests of
        // the same process.
        KPLSetPixelMemoryLimit(0);
        // Reallocation at other sizes, as after window-size changes.
        for (int size : {500, 800, 300})
        {
            fits.Init(nullptr, static_cast<int16_t>(size), static_cast<int16_t>(size / 2), 8);
            // Nothing here calls DisposeBits, so AllocateBits has to release the previous buffer
            // itself; one left behind would show in the count at the end.
            fits.AllocateBits();
        }
    }
    EXPECT_EQ(KPLPixelMemoryInUse(), before);
}

TEST(Pattern, LevelsTilesAndReset)
{
    KPLPattern p;
    struct Case { void (KPLPattern::*set)(); uint16_t level; };
    // The levels run from 0 for white to 255 for black, the opposite of a colour's brightness.
    const Case cases[] = {{&KPLPattern::SetWhite, 0}, {&KPLPattern::SetGray25, 150},
                          {&KPLPattern::SetGray50, 200}, {&KPLPattern::SetGray75, 225},
                          {&KPLPattern::SetBlack, 255}};
    for (const Case &c : cases) {
        (p.*c.set)();
        EXPECT_EQ(p.red, c.level);
        EXPECT_EQ(p.green, c.level);
        EXPECT_EQ(p.blue, c.level);
        EXPECT_EQ(p.isPixmap, 0);
    }
    // A solid reset clears the levels.
    p.Reset();
    // The loop ended with black at 255, so 0 here is the work of Reset.
    EXPECT_EQ(p.red, 0);

    // A tiled pattern (set by hand: loading goes through the resource text)
    // drops its tile when made solid again.
    p.SetGray50();
    p.tile = KPLPixels::Create(2, 2);
    p.isPixmap = 1;
    // The pattern holds the only owning pointer to the tile, so an expired watch proves that the
    // tile was freed and not just ignored.
    std::weak_ptr<KPLPixels> watch = p.tile;
    p.SetBlack();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(p.isPixmap, 0);
    EXPECT_EQ(p.red, 255);

    // Loading an unknown id leaves a solid pattern.
    p.Load(-12345);
    EXPECT_EQ(p.isPixmap, 0);
}

TEST(Image, PicturesAreFoundByResourceId)
{
    const std::string dir = kFixtures + "/picturedir";
    ASSERT_TRUE(InitializeDB((dir + "/TAV.txt").c_str()));
    // A load by id needs both settings: the resource text turns the id into a name, and this path
    // says where the files lie.
    vexa_setcdrompath(dir.c_str());

    struct Case { int16_t id; KPLRect frame; const char *what; };
    const Case cases[] = {
        {123, {0, 0, 3, 4}, "a known picture"},
        {124, {0, 0, 2, 3}, "another"},
        {125, {}, "a name whose file is missing"},
        {126, {}, "an id the resource text lacks"},
    };
    for (const Case &c : cases) {
        KPLPicture p;
        p.Load(c.id);
        EXPECT_EQ(p.frame, c.frame) << c.what;
        EXPECT_EQ(p.bounds, c.frame) << c.what;
    }

    KPLPattern pattern;
    pattern.Load(124);
    EXPECT_EQ(pattern.isPixmap, 1);
    ASSERT_TRUE(pattern.tile);
    EXPECT_EQ(pattern.tile->Get(1, 0), 0xFFFFFFu);
    // The pattern still holds the tile of 124, so this load has to turn it back into a solid one.
    pattern.Load(126);
    EXPECT_EQ(pattern.isPixmap, 0);

    vexa_setcdrompath("");
    CloseDB();
}

TEST(Xpm, ReadAheadGivesWhatAReadGivesOnceAndFailsAlike)
{
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tav-ahead-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string file = dir + "/colours.xpm", missing = dir + "/missing.xpm", unused = dir + "/unused.xpm";
    // The test deletes these files further down, so it works on copies and leaves the fixture
    // alone.
    for (const std::string &copy : {file, unused}) {
        std::ifstream in(kFixtures + "/picturedir/pixmaps/colours.xpm", std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    std::shared_ptr<KPLPixels> direct, ahead, again;
    std::shared_ptr<KPLBitmap> directMask, aheadMask;
    ASSERT_TRUE(KPLReadXpm(file.c_str(), &direct, &directMask));

    // The missing file stands between the two good ones to show that its failure doesn't disturb
    // them.
    KPLReadXpmAhead({file, missing, unused});
    // There is no wait in between, so this call may come while the file is still being read ahead.
    ASSERT_TRUE(KPLReadXpm(file.c_str(), &ahead, &aheadMask));
    ASSERT_EQ(ahead->Width(), direct->Width());
    ASSERT_EQ(ahead->Height(), direct->Height());
    for (int y = 0; y < direct->Height(); ++y)
        for (int x = 0; x < direct->Width(); ++x) {
            EXPECT_EQ(ahead->Get(x, y), direct->Get(x, y)) << x << "," << y;
            EXPECT_EQ(aheadMask->Get(x, y), directMask->Get(x, y)) << x << "," << y;
        }
    EXPECT_FALSE(KPLReadXpm(missing.c_str(), &again, nullptr));
    EXPECT_EQ(again, nullptr) << "a failed read leaves the output alone";

    // The result is taken once: later reads see the file as it is now.
    std::remove(file.c_str());
    // The file is gone and its result was taken above, so this read must fail. If the result were
    // still kept, it would succeed.
    EXPECT_FALSE(KPLReadXpm(file.c_str(), &again, nullptr));

    // What was never taken is let go once read.
    for (int wait = 0; wait < 200 && !KPLDropReadsAhead(); ++wait)
        g_usleep(10000);
    // The loop asks up to 200 times, 10 ms apart, because a read still under way can't be let go
    // yet. Asking once more must again find nothing left.
    EXPECT_TRUE(KPLDropReadsAhead());
    std::remove(unused.c_str());
    // The file existed when it was read ahead, so success here would mean that the dropped result
    // was still served.
    EXPECT_FALSE(KPLReadXpm(unused.c_str(), &again, nullptr)) << "a dropped read is not served";
    // remove deletes a directory only when it is empty, so both copies have to be gone by now.
    std::remove(dir.c_str());
}

namespace {
struct XpmRead {
    bool ok = false;
    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
};

XpmRead ReadXpmText(const std::string &dir, const std::string &name, const std::string &text)
{
    const std::string file = dir + "/" + name;
    {
        // The inner block closes the stream, so the whole text is on disk before it is read.
        // Binary mode keeps the carriage returns of some texts as they are.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    XpmRead read;
    read.ok = KPLReadXpm(file.c_str(), &read.pixels, &read.mask);
    // Removed at once, so that the caller can delete the directory.
    std::remove(file.c_str());
    return read;
}

// The same picture with a comment after the values line: a form that only
// the library reads.
std::string WithComment(std::string text)
{
    const size_t values = text.find("\",\n");
    // The three characters searched for end the values line, and the comment goes right behind
    // them. A text without that exact ending, such as one with carriage returns, comes back
    // unchanged.
    return values == std::string::npos ? text : text.insert(values + 3, "/* read by the library */\n");
}
} // namespace

// Plain pictures (the form the program's own are written in) are decoded
// without the library; every text must read as the library reads it,
// whichever way it goes.
TEST(Xpm, PlainAndLibraryReadsAgree)
{
    struct Case { const char *what; std::string text; bool ok; };
    const std::string head = "/* XPM */\nstatic char *x[] = {\n\"";
    // The order of the rows matters. The row "ab !" uses the key " !", which the row before it
    // defines, and "xb" uses the b of the row before that one. Moved elsewhere, they would no
    // longer show that keys don't carry over.
    const Case cases[] = {
        {"one character a pixel", head + "4 2 4 1\",\n\"  c None\",\n\". c #F00\",\n\"X c white\",\n"
                                          "\"o c nosuchcolour\",\n\" .Xo\",\n\"oX. \"\n};\n", true},
        {"two characters a pixel, blanks among them",
         head + "3 2 3 2\",\n\"   \tc #15171C\",\n\"! \tc #FFFFFF\",\n\" ! c None\",\n"
                "\"   ! !\",\n\" !!   \"};\n", true},
        // The keys of the picture before are not this one's.
        {"two characters: a key only the picture before gave",
         head + "2 1 3 2\",\n\"ab c #15171C\",\n\"cd c #FFFFFF\",\n\"ef c #00FF00\",\n\"ab !\"};\n", false},
        {"carriage returns", head + "2 1 2 1\",\r\n\"a c #010203\",\r\n\"b c None\",\r\n\"ab\"\r\n};\r\n", true},
        {"one character: a key only the picture before gave", head + "2 1 2 1\",\n\"x c #FF0000\",\n\"y c #00FF00\",\n\"xb\"\n};\n",
         false},
        {"a key word for a value", head + "2 1 2 1\",\n\"a c m\",\n\"b c #FFFFFF\",\n\"ab\"\n};\n", true},
        {"a name with a blank", head + "2 1 2 1\",\n\"a c Dark Green\",\n\"b c #FFFFFF\",\n\"ab\"\n};\n", true},
        {"a grey level beside the colour", head + "2 1 2 1\",\n\"a c #FF0000 m white\",\n\"b c None\",\n\"ab\"\n};\n",
         true},
        {"a row longer than the picture", head + "2 1 2 1\",\n\"a c #FF0000\",\n\"b c None\",\n\"abab\"\n};\n", true},
        {"a pixel of no colour", head + "2 1 2 1\",\n\"a c #FF0000\",\n\"b c None\",\n\"az\"\n};\n", false},
        {"a colour given twice", head + "2 1 2 1\",\n\"a c #FF0000\",\n\"a c #00FF00\",\n\"aa\"\n};\n", true},
        {"rows missing", head + "2 3 1 1\",\n\"a c #FF0000\",\n\"aa\"\n};\n", false},
    };
    char pattern[] = "/tmp/tav-plain-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    for (const Case &c : cases) {
        const XpmRead plain = ReadXpmText(dir, "plain.xpm", c.text);
        const XpmRead library = ReadXpmText(dir, "library.xpm", WithComment(c.text));
        // The library's reading is held to the table first and the plain one then to the
        // library's, so a failure tells which of the two went astray.
        ASSERT_EQ(library.ok, c.ok) << c.what << ": the library's reading";
        ASSERT_EQ(plain.ok, library.ok) << c.what;
        // Both reads failed as expected, so there are no pixels to compare.
        if (!plain.ok)
            continue;
        ASSERT_EQ(plain.pixels->Width(), library.pixels->Width()) << c.what;
        ASSERT_EQ(plain.pixels->Height(), library.pixels->Height()) << c.what;
        for (int y = 0; y < plain.pixels->Height(); ++y)
            for (int x = 0; x < plain.pixels->Width(); ++x) {
                // Compared under transparent pixels as well: the two ways must agree there too.
                EXPECT_EQ(plain.pixels->Get(x, y), library.pixels->Get(x, y)) << c.what << " at " << x << "," << y;
                EXPECT_EQ(plain.mask->Get(x, y), library.mask->Get(x, y)) << c.what << " at " << x << "," << y;
            }
    }
    std::remove(dir.c_str());
}

// What the plain form's colours and transparency come to.
TEST(Xpm, PlainPictureColoursAndMask)
{
    char pattern[] = "/tmp/tav-plain-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    // Two characters make a pixel, so "  abba" is blank, ab, ba. The keys ab and ba mirror each
    // other, which would show a key read in the wrong order.
    const XpmRead read = ReadXpmText(dir, "plain.xpm",
                                     "/* XPM */\nstatic char *x[] = {\n\"3 2 3 2\",\n\"  c None\",\n"
                                     "\"ab c #0080FF\",\n\"ba c black\",\n\"  abba\",\n\"ba    \"\n};\n");
    // Done before the assertions, which may leave the test early.
    std::remove(dir.c_str());
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.pixels->Width(), 3);
    ASSERT_EQ(read.pixels->Height(), 2);
    struct Case { int x, y; bool opaque; uint32_t pixel; };
    // Black and transparent pixels both hold 0, so only the mask tells them apart.
    const Case cases[] = {{0, 0, false, 0}, {1, 0, true, 0x0080FF}, {2, 0, true, 0}, {0, 1, true, 0},
                          {1, 1, false, 0}, {2, 1, false, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(read.mask->Get(c.x, c.y), c.opaque) << c.x << "," << c.y;
        EXPECT_EQ(read.pixels->Get(c.x, c.y), c.pixel) << c.x << "," << c.y;
    }
}

TEST(Pixels, LargeBuffersStartBlackAndAreFreedByTheirSize)
{
    const size_t before = KPLPixelMemoryInUse();
    {
        auto big = KPLPixels::Create(1460, 850); // a window-sized buffer
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(KPLPixelMemoryInUse(), before + size_t(1460) * 850 * 4);
        for (int y : {0, 425, 849})
            for (int x : {0, 730, 1459})
                EXPECT_EQ(big->Get(x, y), 0u);
        // The last pixel of the last row, at the far end of the memory.
        big->Row(849)[1459] = 0xABCDEF;
        // Resized returns a new buffer and leaves the old one as it was, which is why big can be
        // resized again below. The marked pixel lies outside 100 x 100 and is cut off.
        auto smaller = big->Resized(100, 100);
        ASSERT_NE(smaller, nullptr);
        EXPECT_EQ(smaller->Get(99, 99), 0u);
        auto larger = big->Resized(1460, 900);
        // The pixel keeps its place when rows are added, and the new rows from 850 on start black.
        EXPECT_EQ(larger->Get(1459, 849), 0xABCDEFu);
        EXPECT_EQ(larger->Get(1459, 899), 0u);
    }
    // All three buffers are gone, and each must have taken its own size off the count.
    EXPECT_EQ(KPLPixelMemoryInUse(), before);
}
