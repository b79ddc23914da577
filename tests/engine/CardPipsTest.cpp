// The pip renderer of the card-face cache: where the pips of a 7 and a 10
// land at two card sizes, and the corner value inked in its suit's colour.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "KPLImage.h"
#include "TableFixture.h"
#include "TAVCardDrawing.h"
#include "TAVCardImages.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"

using namespace tabletest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kRedInk = 0xC30F00; // the red colour's top 8 bits
constexpr uint32_t kPipBody = 0x404040, kBlackMark = 0x00FF00, kRedMark = 0xFF00FF, kCornerMark = 0x00FFFF;
constexpr int16_t kBlackPip = 9001, kRedPip = 9002, kGlyphs = 9003, kCornerSuit = 9004;
constexpr int kGlyphWidth = 5, kGlyphHeight = 7;

// Glyph v of the strip: a pattern of ink of its own.
bool GlyphInk(int value, int x, int y)
{
    return (x * 7 + y * 3 + value) % 4 == 0;
}

// A 7 x 9 pip: its centre marked, its corners transparent.
Painter Pip(uint32_t mark)
{
    return [mark](int x, int y) {
        if ((x == 0 || x == 6) && (y == 0 || y == 8))
            return kClear;
        return x == 3 && y == 4 ? mark : kPipBody;
    };
}

struct Size {
    int16_t width, height;
    std::vector<int16_t> rows, columns; // worked out by hand from the card size
};
const Size kSizes[] = {
    {72, 100, {17, 26, 35, 44, 53, 62, 71}, {18, 36, 54}},
    {108, 150, {27, 41, 55, 69, 83, 97, 111}, {27, 54, 81}},
};

using Points = std::set<std::pair<int, int>>; // (x, y)

class CardPips : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        dir->Picture(kBlackPip, 7, 9, Pip(kBlackMark));
        dir->Picture(kRedPip, 7, 9, Pip(kRedMark));
        dir->Picture(kGlyphs, 13 * kGlyphWidth, kGlyphHeight, [](int x, int y) {
            return GlyphInk(x / kGlyphWidth + 1, x % kGlyphWidth, y) ? kInk : kWhite;
        });
        dir->Picture(kCornerSuit, 3, 3, [](int x, int y) { return x == 1 && y == 1 ? kCornerMark : kPipBody; });
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        oldWidth_ = gCardWidth;
        oldHeight_ = gCardHeight;
        SetUpColors();
        gErrorCode = 0;
        ASSERT_EQ(CreateCardsOffView(), 0);
        view = gCardsOffView;
        for (auto [id, image] : {std::pair{kBlackPip, &blackPip}, {kRedPip, &redPip}, {kGlyphs, &glyphs},
                                 {kCornerSuit, &cornerSuit}}) {
            image->Load(gDepth, id);
            ASSERT_TRUE(image->HasBits()) << id;
        }
    }
    void TearDown() override
    {
        delete gCardsOffView;
        gCardsOffView = nullptr;
        gCardWidth = oldWidth_;
        gCardHeight = oldHeight_;
    }

    void UseSize(const Size &size)
    {
        gCardWidth = size.width;
        gCardHeight = size.height;
        SetUpOffScreenRectArray();
        view->SetUpSuitLocations();
    }
    // The card's cell, painted white.
    KPLRect WhiteCell(int16_t value, int16_t suit)
    {
        KPLRect cell = gCardRects[static_cast<size_t>((suit - 1) * 13 + value)];
        view->SetForeColor(&gMyWhiteColor);
        view->Paint(&cell);
        return cell;
    }
    uint32_t At(int x, int y) const { return PixelAt(view->Pixels(), x, y); }
    // Every pixel of `colour` in r.
    Points Find(const KPLRect &r, uint32_t colour) const
    {
        Points found;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) == colour)
                    found.insert({x, y});
        return found;
    }

    static PictureDir *dir;
    CardsOffView *view = nullptr;
    KPLImage blackPip, redPip, glyphs, cornerSuit;

private:
    int16_t oldWidth_ = 0, oldHeight_ = 0;
};
PictureDir *CardPips::dir = nullptr;

TEST_F(CardPips, TheLocationsAreSevenRowsByThreeColumnsOfTheCardSize)
{
    for (const Size &size : kSizes) {
        UseSize(size);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 3; ++column) {
                const KPLPoint at = view->fSuitLocations[static_cast<size_t>(row * 3 + column)];
                EXPECT_EQ(at.v, size.rows[static_cast<size_t>(row)]) << size.width << " row " << row;
                EXPECT_EQ(at.h, size.columns[static_cast<size_t>(column)]) << size.width << " column " << column;
            }
    }
}

// The pips' centres, found by their marked pixel, are exactly the locations
// of the value's layout below the card's top margin of 6 pixels.
TEST_F(CardPips, TheSevenAndTheTenOfEachColourPutTheirPipsOnTheirLocations)
{
    using Layout = std::vector<std::pair<int, int>>; // (row, column)
    const Layout seven{{0, 0}, {0, 2}, {2, 1}, {3, 0}, {3, 2}, {6, 0}, {6, 2}};
    const Layout ten{{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 2}, {4, 0}, {4, 2}, {5, 1}, {6, 0}, {6, 2}};
    struct Card {
        int16_t value, suit;
        const Layout &layout;
        KPLImage &pip;
        uint32_t mark;
    } cards[] = {{7, 1, seven, blackPip, kBlackMark}, {7, 4, seven, redPip, kRedMark},
                 {10, 2, ten, blackPip, kBlackMark},  {10, 3, ten, redPip, kRedMark}};
    for (const Size &size : kSizes) {
        UseSize(size);
        for (const Card &card : cards) {
            SCOPED_TRACE(testing::Message() << "card " << size.width << " wide, value " << card.value << " suit "
                                            << card.suit);
            const KPLRect cell = WhiteCell(card.value, card.suit);
            view->DrawSpots(&card.pip, static_cast<int16_t>(card.value - 1),
                            {static_cast<int16_t>(cell.top + 6), cell.left});
            Points want;
            for (auto [row, column] : card.layout)
                want.insert({cell.left + size.columns[static_cast<size_t>(column)],
                             cell.top + 6 + size.rows[static_cast<size_t>(row)]});
            EXPECT_EQ(Find(cell, card.mark), want);
            // Drawn through the pip's mask: its transparent corner keeps the ground.
            const auto [x, y] = *want.begin();
            EXPECT_EQ(At(x - 3, y - 4), kWhite);
            EXPECT_EQ(At(x - 2, y - 4), kPipBody);
        }
    }
}

TEST_F(CardPips, OnlyValuesTwoToTenHavePips)
{
    UseSize(kSizes[0]);
    for (int16_t index : {-1, 0, 10, 12}) {
        const KPLRect cell = WhiteCell(1, 1);
        view->DrawSpots(&blackPip, index, {cell.top, cell.left});
        EXPECT_TRUE(Find(cell, kPipBody).empty()) << "index " << index;
    }
}

// The corner: the value's glyph in black or red on white at 3 pixels from the
// card's edges, and the corner suit centred under it.
TEST_F(CardPips, TheCornerShowsTheValueInTheColourOfItsSuit)
{
    struct Case {
        int16_t value, suit;
        uint32_t ink;
    } cases[] = {{7, 4, kRedInk}, {10, 1, kInk}, {1, 3, kRedInk}, {13, 2, kInk}};
    for (const Size &size : kSizes) {
        UseSize(size);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "card " << size.width << " wide, value " << c.value << " suit "
                                            << c.suit);
            const KPLRect cell = WhiteCell(c.value, c.suit);
            // The ground around the glyph is not white, so that its white shows.
            KPLColor grey{30000, 30000, 30000};
            view->SetForeColor(&grey);
            KPLRect corner{cell.top, cell.left, static_cast<int16_t>(cell.top + 20), static_cast<int16_t>(cell.left + 20)};
            view->Paint(&corner);
            view->DrawTheValueAndSuit(&glyphs, &cornerSuit, c.value, c.suit, {cell.top, cell.left});
            int wrong = 0;
            for (int y = 0; y < kGlyphHeight; ++y)
                for (int x = 0; x < kGlyphWidth; ++x)
                    wrong += At(cell.left + 3 + x, cell.top + 3 + y) != (GlyphInk(c.value, x, y) ? c.ink : kWhite);
            EXPECT_EQ(wrong, 0) << "pixels of the glyph that differ";
            EXPECT_EQ(Find(cell, kCornerMark), (Points{{cell.left + 3 + 2, cell.top + 3 + kGlyphHeight + 1 + 1}}));
        }
    }
}

} // namespace
