// The pip renderer of the card-face cache.
#include <array>

#include "TAVCardImages.h"
#include "TAVGlobals.h"

namespace {

constexpr int kRows = 7;
constexpr int kPipColumns = 3;
constexpr int16_t kPipMargin = 6;  // above and below the pips
constexpr int16_t kCornerInset = 3; // the corner value from the card's edges
constexpr int16_t kCornerGap = 1;   // between the corner value and its suit

struct Spot {
    uint8_t row;
    uint8_t column;
};

// The pips of values 2 to 10 (the side columns 0 and 2, the middle 1).
struct SpotList {
    // The array is zero-filled past the listed pips and {0, 0} is a valid place, so this count
    // must match the list, or extra pips land at the top left.
    uint8_t count;
    std::array<Spot, 10> spots;
};
// Entry n holds the card of value n + 2. A seven is the six with one more pip in the middle column
// at row 2.
constexpr std::array<SpotList, 9> kSpots{{
    {2, {{{0, 1}, {6, 1}}}},
    {3, {{{0, 1}, {3, 1}, {6, 1}}}},
    {4, {{{0, 0}, {0, 2}, {6, 0}, {6, 2}}}},
    {5, {{{0, 0}, {0, 2}, {3, 1}, {6, 0}, {6, 2}}}},
    {6, {{{0, 0}, {0, 2}, {3, 0}, {3, 2}, {6, 0}, {6, 2}}}},
    {7, {{{0, 0}, {0, 2}, {2, 1}, {3, 0}, {3, 2}, {6, 0}, {6, 2}}}},
    {8, {{{0, 0}, {0, 2}, {2, 1}, {3, 0}, {3, 2}, {4, 1}, {6, 0}, {6, 2}}}},
    {9, {{{0, 0}, {0, 2}, {2, 0}, {2, 2}, {3, 1}, {4, 0}, {4, 2}, {6, 0}, {6, 2}}}},
    {10, {{{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 2}, {4, 0}, {4, 2}, {5, 1}, {6, 0}, {6, 2}}}},
}};

bool IsInk(uint32_t pixel)
{
    const uint32_t sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    // The mean of the three channels must be below 128, and the top byte is ignored. Grey 127 sums
    // to 381 and is ink; grey 128 sums to 384 and is ground.
    return sum < 3 * 128;
}

} // namespace

// Must run before the first DrawSpots and again after a change of card size. Until then each
// location is (0, 0) and the pips would pile up on the origin.
void CardsOffView::SetUpSuitLocations()
{
    const int h = gCardHeight - 2 * kPipMargin;
    const int w = gCardWidth;
    // For a card 108 wide and 150 high, h is 138: the rows fall at 27, 41, 55, 69, 83, 97 and 111,
    // the columns at 27, 54 and 81.
    const int top = h / 5, middle = h / 2, bottom = h - h / 5;
    const std::array<int, kRows> rows{top,    top + (middle - top) / 3,       top + 2 * (middle - top) / 3,
                                      middle, middle + (bottom - middle) / 3, middle + 2 * (bottom - middle) / 3,
                                      bottom};
    const std::array<int, kPipColumns> columns{w / 4, w / 2, w - w / 4};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kPipColumns; ++c)
            fSuitLocations[static_cast<size_t>(r * kPipColumns + c)] = {static_cast<int16_t>(rows[static_cast<size_t>(r)]),
                                                                     static_cast<int16_t>(columns[static_cast<size_t>(c)])};
}

void CardsOffView::DrawSpots(KPLImage *suit, int16_t index, KPLPoint origin)
{
    // A five arrives as index 4 and reads kSpots[3]. The ace (0) and the court cards (10 to 12)
    // have no entry.
    if (index < 1 || index > 9)
        return;
    const SpotList &list = kSpots[static_cast<size_t>(index - 1)];
    for (int i = 0; i < list.count; ++i) {
        const Spot spot = list.spots[static_cast<size_t>(i)];
        // This must stay the numbering that SetUpSuitLocations fills: row 3, column 1 is location
        // 10.
        DrawSuit(suit, static_cast<int16_t>(spot.row * kPipColumns + spot.column), origin);
    }
}

void CardsOffView::DrawSuit(KPLImage *suit, int16_t location, KPLPoint origin)
{
    if (!suit || !suit->HasBits() || location < 0 || location >= kSuitLocations)
        return;
    const KPLPoint at = fSuitLocations[static_cast<size_t>(location)];
    const int16_t width = static_cast<int16_t>(suit->bounds.Width());
    const int16_t height = static_cast<int16_t>(suit->bounds.Height());
    // The origin already includes the top margin. On a card 150 high at (0, 0), location 10 lies 6
    // + 69 = 75 down, the card's middle, so a suit 20 high starts at 65.
    const int16_t left = static_cast<int16_t>(origin.h + at.h - width / 2);
    const int16_t top = static_cast<int16_t>(origin.v + at.v - height / 2);
    KPLRect src = suit->bounds;
    KPLRect dst{top, left, static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
    Draw(suit, 3, &src, &dst);
}

void CardsOffView::DrawTheValueAndSuit(KPLImage *glyphs, KPLImage *suit, int16_t value, int16_t suitNumber,
                                       KPLPoint origin)
{
    if (value < 1 || value > 13 || suitNumber < 1 || suitNumber > 4 || !glyphs || !glyphs->HasBits())
        return;
    // A strip 130 wide gives glyphs 10 wide, so a king is read from column 120 on.
    const int glyphWidth = glyphs->bounds.Width() / 13;
    const int glyphHeight = glyphs->bounds.Height();
    const KPLColor &ink = suitNumber >= 3 ? gMyRedColor : gMyBlackColor;
    const int left = origin.h + kCornerInset;
    const int top = origin.v + kCornerInset;
    const KPLPixels &strip = *glyphs->pixels;
    for (int y = 0; y < glyphHeight; ++y)
        for (int x = 0; x < glyphWidth; ++x)
            Set1Pixel(static_cast<int16_t>(left + x), static_cast<int16_t>(top + y),
                      IsInk(strip.Get((value - 1) * glyphWidth + x, y)) ? &ink : &gMyWhiteColor);
    // Without a suit picture the corner still keeps its value.
    if (!suit || !suit->HasBits())
        return;
    const int16_t width = static_cast<int16_t>(suit->bounds.Width());
    const int16_t height = static_cast<int16_t>(suit->bounds.Height());
    // A suit wider than the glyph makes the difference negative and shifts it left: glyph 10 and
    // suit 14 give left - 2.
    const int16_t suitLeft = static_cast<int16_t>(left + (glyphWidth - width) / 2);
    const int16_t suitTop = static_cast<int16_t>(top + glyphHeight + kCornerGap);
    KPLRect src = suit->bounds;
    KPLRect dst{suitTop, suitLeft, static_cast<int16_t>(suitTop + height), static_cast<int16_t>(suitLeft + width)};
    Draw(suit, 3, &src, &dst);
}
