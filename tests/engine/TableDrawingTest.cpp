// The off-screen drawing modes, checked pixel by pixel on a table made from
// pictures of known colours: card faces by highlight band, backs, empty
// piles, greyed cards, the squared-pile renderer, rings, blends and masks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "CStack.h"
#include "TableFixture.h"
#include "TableViews.h"
#include "TAVBackground.h"
#include "TAVCardDrawing.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVWindowSizes.h"

using namespace tabletest;

namespace {
// Colours are 0xRRGGBB. Red is painted under most drawings, so a pixel that is still red was not
// touched.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x616161;   // 25000 in 16 bits
// A marker that Check replaces with the pattern's colour at that point; it is not compared as a
// colour itself.
constexpr uint32_t kFeltHere = 1;      // expected: the background pattern at that point
constexpr uint32_t kPictureA = 0x3050F0;

// The pattern repeats every 64 pixels with one marked pixel at each tile's corner, so (64, 128) is
// marked and (300, 100) is plain. A tile drawn out of step with the view shows up at the marks.
uint32_t FeltAt(int x, int y)
{
    return x % 64 == 0 && y % 64 == 0 ? kFeltMark : kFelt;
}

// Points are x first, whereas a KPLRect lists top, left, bottom, right: {100, 200, 168, 248}
// covers x 200 to 247 and y 100 to 167.
struct Expect {
    int x, y;
    uint32_t colour; // kFeltHere for the background pattern
};
} // namespace

class TableDrawing : public ::testing::Test {
protected:
    // The pictures are made once and shared by the tests in this suite; the views built from them
    // are made anew for each test.
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        AddTablePictures(*dir, 48, 68);
        dir->Solid(800, 30, 20, kPictureA);
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        // The order matters: the size globals follow from gWindowSize, and the views are made to
        // those sizes.
        gWindowSize = 3; // 636 x 400, cards 48 x 68
        SetWindowSizeGlobals();
        PrepareTableDrawing();
        gCrazyViveraEasterEggOn = 0;
        ASSERT_TRUE(MakeTableViews());
        gDrawView = gOffscreen1;
        // 2 means no highlight and is the value that drawing requests go back to.
        gHiliteMode = 2;
    }
    void TearDown() override
    {
        DisposeAllTheOffscreenStuff();
        gBGManager.FREE();
        // These globals would otherwise still point at views and piles that are gone.
        gDrawView = nullptr;
        gTheStack = nullptr;
    }

    static uint32_t At(int x, int y) { return PixelAt(gOffscreen1->Pixels(), x, y); }
    static void PaintOffscreen(KPLRect r, uint32_t colour)
    {
        // Multiplying by 257 spreads 8 bits over 16, so 0xFF becomes 65535 and 0 stays 0.
        KPLColor c{static_cast<uint16_t>((colour >> 16) * 257), static_cast<uint16_t>(((colour >> 8) & 0xFF) * 257),
                   static_cast<uint16_t>((colour & 0xFF) * 257)};
        gOffscreen1->SetForeColor(&c);
        gOffscreen1->Paint(&r);
    }
    static void Check(const std::vector<Expect> &expects, const std::string &what)
    {
        for (const Expect &e : expects) {
            const uint32_t want = e.colour == kFeltHere ? FeltAt(e.x, e.y) : e.colour;
            EXPECT_EQ(At(e.x, e.y), want) << what << " at (" << e.x << ", " << e.y << ")";
        }
    }

    static PictureDir *dir;
};

PictureDir *TableDrawing::dir = nullptr;

TEST_F(TableDrawing, FacesComeFromTheBandOfTheHighlightThroughTheCardShape)
{
    struct Case {
        // Mode 2 takes faces from band 0, mode 0 from band 1, and modes 5 and 10 from band 2.
        int16_t hilite, value, suit;
        int band;
    } cases[] = {{2, 1, 1, 0}, {2, 13, 4, 0}, {0, 1, 1, 1}, {0, 7, 3, 1}, {10, 12, 2, 2}, {5, 2, 4, 2}};
    const KPLRect r{100, 100, 168, 148};
    for (const Case &c : cases) {
        PaintOffscreen(r, kRed);
        gHiliteMode = c.hilite;
        DrawCard(c.value, c.suit, &r, 1);
        const std::string what = "value " + std::to_string(c.value) + " hilite " + std::to_string(c.hilite);
        Check({{124, 134, FaceColour(c.band, c.suit, c.value)}, // the face
               {100, 134, kBlack},                               // its outline
               {100, 100, kRed},                                 // a corner outside the card shape
               {147, 167, kRed}},
              what);
        // The card rectangles count from 1, suit by suit: the king of hearts is 3 * 13 + 13 = 52.
        KPLRect cell = gCardRects[(c.suit - 1) * 13 + c.value];
        // A band is four rows of cards, one for each suit, so band 2 starts 2 * 4 * 68 = 544
        // pixels down.
        const int16_t down = static_cast<int16_t>(c.band * 4 * gCardHeight);
        EXPECT_EQ(gSrcRect, (KPLRect{static_cast<int16_t>(cell.top + down), cell.left,
                                     static_cast<int16_t>(cell.bottom + down), cell.right}))
            << what;
        // One card uses up the request: mode and highlight are reset, so the next card is plain
        // unless the caller sets them again.
        EXPECT_EQ(gDrawingMode, 0);
        EXPECT_EQ(gHiliteMode, 2);
    }
}

TEST_F(TableDrawing, BacksEmptySlotsEmblemsAndGreyedStarts)
{
    const KPLRect r{100, 200, 168, 248};
    // A face-down card draws nothing while highlighted, and neither does a greyed card with a
    // value but no suit. An empty slot clears its whole rectangle, corners included. An empty pile
    // adds a square-cornered ring four pixels wide: x 200 to 203 and 244 to 247.
    struct Case {
        std::string what;
        std::function<void()> draw;
        std::vector<Expect> expects;
    } cases[] = {
        {"face-down card", [&] { DrawCard(5, 2, &r, 0); },
         {{224, 134, kBackTint}, {200, 134, kBlack}, {200, 100, kRed}}},
        {"face-down card while highlighted", [&] { gHiliteMode = 0; DrawCard(5, 2, &r, 0); },
         {{224, 134, kRed}}},
        {"empty slot", [&] { DrawCard(0, 0, &r, 1); }, {{224, 134, kFeltHere}, {200, 100, kFeltHere}}},
        {"empty pile", [&] { DrawEmptyPile(&r); },
         {{200, 100, kEmblem}, {203, 120, kEmblem}, {244, 160, kEmblem}, {204, 120, kFeltHere},
          {224, 134, kFeltHere}, {243, 163, kFeltHere}, {199, 120, kRed}}},
        {"greyed empty start", [&] { DrawGreyedOutCard(0, 0, &r, 1); }, {{224, 134, kFeltHere}, {200, 100, kFeltHere}}},
        {"greyed face-down", [&] { DrawGreyedOutCard(1, 4, &r, 0); }, {{224, 134, kBackTint}}},
        {"greyed card without a suit", [&] { DrawGreyedOutCard(1, 0, &r, 1); }, {{224, 134, kRed}}},
    };
    for (const Case &c : cases) {
        // Ten pixels more than the card on each side, so that drawing past its edge is seen.
        PaintOffscreen({90, 190, 178, 258}, kRed);
        c.draw();
        Check(c.expects, c.what);
        EXPECT_EQ(gDrawingMode, 0) << c.what;
        EXPECT_EQ(gHiliteMode, 2) << c.what;
    }
}

TEST_F(TableDrawing, GreyedCardIsTheFaceShrunkByFourThroughACheckerboard)
{
    const KPLRect r{100, 200, 168, 248};
    PaintOffscreen(r, kRed);
    DrawGreyedOutCard(1, 4, &r, 1);
    EXPECT_EQ(gDestRect, (KPLRect{104, 204, 164, 244}));
    const uint32_t face = FaceColour(0, 4, 1);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const bool border = x < 204 || x >= 244 || y < 104 || y >= 164;
            // Three more pixels in from the shrunken card, 204 + 3 = 207 and 244 - 3 = 241. Odd
            // pixels between the two limits may be outline or face and are left unchecked.
            const bool inner = x >= 207 && x < 241 && y >= 107 && y < 161; // clear of the outline
            if (border) {
                ASSERT_EQ(At(x, y), kRed) << "border at (" << x << ", " << y << ")";
            } else if ((x + y) % 2 == 0) {
                // Without a mask the checks count from the view's origin: (210, 110) adds up to
                // 320 and stays clear, while (211, 110) shows the face.
                ASSERT_EQ(At(x, y), kRed) << "a cleared checker at (" << x << ", " << y << ")";
            } else if (inner) {
                ASSERT_EQ(At(x, y), face) << "a face checker at (" << x << ", " << y << ")";
            }
        }
    }
}

// Under a mask, rings and greyed cards draw only inside it, the checks of a
// greyed card starting from the mask's corner: nothing at all where the mask
// leaves nothing of the card.
TEST_F(TableDrawing, RingsAndGreyedCardsKeepToTheMask)
{
    const KPLRect mask{101, 200, 300, 400}; // its corner's x + y is odd
    PaintOffscreen({0, 0, 400, 636}, kRed);
    // Mode 34 makes gNewMask the clip of the view, and it stays in force for the drawing below.
    gNewMask.Set(&mask);
    gDrawingMode = 34;
    gOffscreen1->Draw();
    const auto inMask = [&](int x, int y) { return x >= 200 && x < 400 && y >= 101 && y < 300; };

    const KPLRect card{80, 221, 148, 269}; // across the mask's top, at an odd distance from its corner
    DrawGreyedOutCard(1, 4, &card, 1);
    const uint32_t face = FaceColour(0, 4, 1);
    for (int y = card.top; y < card.bottom; ++y) {
        for (int x = card.left; x < card.right; ++x) {
            // The same seven pixels in from the card's edges as without a mask: 221 + 7 = 228 and
            // 148 - 7 = 141.
            const bool inner = x >= 228 && x < 262 && y >= 87 && y < 141;
            // Counted from the mask's corner (200, 101), pixel (230, 110) is 30 + 9 = 39 and shows
            // the face, although its own x + y is even. The odd corner is what tells the two ways
            // of counting apart.
            if (!inMask(x, y) || (x - 200 + y - 101) % 2 == 0) {
                ASSERT_EQ(At(x, y), kRed) << "(" << x << ", " << y << ")";
            } else if (inner) {
                ASSERT_EQ(At(x, y), face) << "(" << x << ", " << y << ")";
            }
        }
    }

    // The first ring straddles the mask's left edge at 200, so its left side, x 180 to 183,
    // vanishes and its right side, 224 to 227, stays. The second lies wholly outside and must
    // leave the red alone.
    struct Case {
        const char *what;
        KPLRect r;
    } cases[] = {{"across the mask's edge", {150, 180, 218, 228}}, {"outside the mask", {10, 10, 56, 100}}};
    for (const Case &c : cases) {
        gSrcRect = {0, 0, 68, 48};
        gDestRect = c.r;
        gDrawingMode = 30;
        gOffscreen1->Draw();
        for (int y = c.r.top; y < c.r.bottom; ++y) {
            for (int x = c.r.left; x < c.r.right; ++x) {
                const bool border = x < c.r.left + 4 || x >= c.r.right - 4 || y < c.r.top + 4 || y >= c.r.bottom - 4;
                ASSERT_EQ(At(x, y), border && inMask(x, y) ? kEmblem : kRed)
                    << c.what << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(TableDrawing, SquaredPilesShowSideBottomEdgeAndTopCard)
{
    // Slot 1 at (100, 50); slot n steps 1 up and right every fifth card.
    const KPLRect first{100, 50, 168, 98};
    // Ten cards put the top one 10 / 5 = 2 pixels right and up, centred on (76, 132), leaving two
    // columns of side (x 50, 51) and two rows of bottom edge (y 166, 167). Three cards give no
    // shift, hence neither. The background is restored over the area of all 52 slots, so (105, 95)
    // is felt and (115, 95) still red. An empty pile clears two pixels further left, to x 48.
    struct Case {
        std::string what;
        int count;
        bool faceUp;
        bool noEmptyLook;
        std::vector<Expect> expects;
    } cases[] = {
        {"ten cards", 10, true, false,
         {{50, 130, kStackSide}, {51, 130, kStackSide}, {70, 166, kStackBottom}, {70, 167, kStackBottom},
          {50, 165, kGrey}, {51, 165, kBlack}, {51, 166, kGrey}, {76, 132, FaceColour(0, 4, 10)},
          {52, 98, kFeltHere}, {105, 95, kFeltHere}, {115, 95, kRed}, {49, 130, kRed}}},
        {"six cards, the top one face down", 6, false, false,
         {{50, 130, kStackSide}, {50, 165, kGrey}, {75, 133, kBackTint}}},
        {"three cards: no side and no edge", 3, true, false,
         {{50, 130, kBlack}, {50, 165, kFeltHere}, {70, 150, FaceColour(0, 4, 3)}, {105, 95, kFeltHere}}},
        {"empty", 0, true, false,
         {{51, 110, kEmblem}, {74, 134, kFeltHere}, {48, 98, kFeltHere}, {47, 98, kRed}}},
        {"empty, no empty look", 0, true, true, {{51, 110, kFeltHere}, {74, 134, kFeltHere}, {47, 98, kRed}}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<CStack> stack = c.noEmptyLook ? std::make_unique<CNoEmptyPlayStack>() : std::make_unique<CStack>();
        stack->IPile(&first, 0, 0, 52);
        // The value equals the position, so the face expected on top is that of the count. The
        // cards beneath are face down.
        for (int i = 1; i <= c.count; ++i)
            stack->AddNewCard(static_cast<int16_t>(i), 4, i == c.count ? c.faceUp : 0, 0);
        PaintOffscreen({80, 30, 190, 130}, kRed);
        stack->Draw();
        Check(c.expects, c.what);
        EXPECT_EQ(gDrawingMode, 0) << c.what;
        // The caller's view must be current again afterwards, or later drawing would go elsewhere.
        EXPECT_EQ(gDrawView, gOffscreen1) << c.what;
    }
}

TEST_F(TableDrawing, CentredPicturesReportTheRectangleTheyTook)
{
    // A picture of 30 by 20 in a box of 48 by 68 leaves margins of (48 - 30) / 2 = 9 and (68 - 20)
    // / 2 = 24, which gives left 209 and top 124.
    struct Case {
        int16_t mode, id;
        KPLRect taken;
        bool drawn;
    } cases[] = {
        {15, 800, {124, 209, 144, 239}, true},
        {19, 800, {124, 209, 144, 239}, true},
        {15, 899, {134, 224, 134, 224}, false}, // no such picture: an empty rectangle in the middle
    };
    for (const Case &c : cases) {
        PaintOffscreen({100, 200, 168, 248}, kRed);
        gPictID = c.id;
        // Goes in as the box to centre in and comes out as the area taken, so it is set anew for
        // each case.
        gDestRect = {100, 200, 168, 248};
        gDrawingMode = c.mode;
        gOffscreen1->Draw();
        EXPECT_EQ(gDestRect, c.taken) << "mode " << c.mode << " picture " << c.id;
        EXPECT_EQ(At(224, 134), c.drawn ? kPictureA : kRed);
        EXPECT_EQ(At(208, 134), kRed) << "left of the picture";
    }
}

TEST_F(TableDrawing, RingModesShowOnlyAFourPixelBorderOfTheirPicture)
{
    // The destination is 90 by 46 pixels and the source 48 by 68, yet the border stays four wide:
    // (13, 30) is its last column on the left and (14, 30) is already inside.
    struct Case {
        int16_t mode;
        uint32_t colour;
    } cases[] = {{16, kScoreBox}, {30, kEmblem}};
    const KPLRect r{10, 10, 56, 100};
    for (const Case &c : cases) {
        PaintOffscreen(r, kRed);
        gSrcRect = {0, 0, 68, 48};
        gDestRect = r;
        gDrawingMode = c.mode;
        gOffscreen1->Draw();
        Check({{10, 10, c.colour}, {13, 30, c.colour}, {99, 55, c.colour}, {14, 30, kRed}, {50, 30, kRed},
               {95, 51, kRed}},
              "mode " + std::to_string(c.mode));
    }
}

TEST_F(TableDrawing, HighlightBlendMixesTheForegroundIntoTheRegionOnly)
{
    const KPLRect r{100, 300, 168, 348};
    KPLRegion card;
    KPLRound shape{r, 8, 8};
    card.Set(&shape);
    gOffscreen1->SetForeColor(&gMyBlackColor);
    gBlendHiliteRgn = &card;
    // Half of 65536, so each channel is halved towards black: 10, 60, 30 become 08, 30, 18 in hex.
    gBlendAmount = 32768;
    gDrawingMode = 27;
    gOffscreen1->Draw();
    // The region is a local object, so the global must not keep its address.
    gBlendHiliteRgn = nullptr;
    // Felt 10 60 30 halfway to black.
    EXPECT_EQ(At(320, 130), 0x083018u);
    EXPECT_EQ(At(300, 100), FeltAt(300, 100)) << "the corner outside the card shape";
    EXPECT_EQ(At(299, 130), FeltAt(299, 130)) << "outside the region";
}

TEST_F(TableDrawing, MaskSaveKeepsOneLevel)
{
    const KPLRect a{0, 0, 10, 10}, b{0, 0, 20, 20};
    gNewMask.Set(&a);
    gDrawingMode = 34;
    gOffscreen1->Draw();
    // The second request saves mask a in place of the one before it, so the single restore by mode
    // 35 brings back a. The mode is set each time because Draw resets it.
    gNewMask.Set(&b);
    gDrawingMode = 34;
    gOffscreen1->Draw();
    gDrawingMode = 35;
    gOffscreen1->Draw();
    EXPECT_EQ(gOffscreen1->GetMask()->bounds, a);
    // Painting is now clipped to it.
    PaintOffscreen({0, 0, 50, 50}, kRed);
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(30, 30), FeltAt(30, 30));
}

TEST_F(TableDrawing, EveryRequestIsResetAlsoWhenItIsNotSupported)
{
    // The resets must not depend on the mode being known, or a leftover highlight would colour the
    // next card drawn.
    for (int16_t mode : {0, 3, 9, 10, 13, 17, 24, 25, 31, 36, 99, 6, 22}) {
        gDrawingMode = mode;
        gHiliteMode = 0;
        gOffscreen1->Draw();
        EXPECT_EQ(gDrawingMode, 0) << mode;
        EXPECT_EQ(gHiliteMode, 2) << mode;
    }
}

TEST_F(TableDrawing, FaceCacheIsKeptWhileTheCardSizeHolds)
{
    const uint32_t kingOfHearts = FaceColour(0, 4, 13);
    // A row is band * 4 + suit - 1 and a column is value - 1, so row 7, column 12 is the king of
    // hearts in band 1. The current card size is used, so the same cell is found after a size
    // change.
    auto cellCentre = [](int row, int column) {
        return PixelAt(gCardsOffView->Pixels(), column * gCardWidth + gCardWidth / 2, row * gCardHeight + gCardHeight / 2);
    };
    EXPECT_EQ(cellCentre(3, 12), kingOfHearts) << "cell {3h, 12w, 4h, 13w} of the first band";
    gCardsOffView->EnsureBand(1);
    gCardsOffView->EnsureBand(2);
    EXPECT_EQ(cellCentre(7, 12), FaceColour(1, 4, 13));
    EXPECT_EQ(cellCentre(11, 0), FaceColour(2, 4, 1));

    // A mark in the cache survives a refresh at the same size, on a face and
    // on its outline, which is not drawn again ...
    KPLRect mark{3 * 68 + 30, 12 * 48 + 20, 3 * 68 + 35, 12 * 48 + 25};
    KPLRect outline{3 * 68 + 30, 12 * 48, 3 * 68 + 35, 12 * 48 + 1};
    ASSERT_EQ(PixelAt(gCardsOffView->Pixels(), outline.left, outline.top), kBlack);
    gCardsOffView->SetForeColor(&gMyRedColor);
    gCardsOffView->Paint(&mark);
    gCardsOffView->Paint(&outline);
    // Read back from the view, so the test does not depend on the exact red.
    const uint32_t red = PixelAt(gCardsOffView->Pixels(), outline.left, outline.top);
    ASSERT_NE(red, kBlack);
    gCardsOffView->Draw();
    EXPECT_NE(cellCentre(3, 12), kingOfHearts);
    EXPECT_EQ(PixelAt(gCardsOffView->Pixels(), outline.left, outline.top), red);
    // ... as does one in a highlighted band, which a highlighted card then
    // shows as it is: a band is drawn once for each card size.
    KPLRect hiliteMark = mark;
    // Four rows of 68 pixels further down is the same card in band 1.
    hiliteMark.top = static_cast<int16_t>(hiliteMark.top + 4 * 68);
    hiliteMark.bottom = static_cast<int16_t>(hiliteMark.bottom + 4 * 68);
    gCardsOffView->Paint(&hiliteMark);
    gCardsOffView->Draw();
    gHiliteMode = 0;
    const KPLRect king{100, 100, 168, 148};
    DrawCard(13, 4, &king, 1);
    // Drawing the highlighted king found band 1 already made and must not have refilled it, so the
    // mark is still there.
    EXPECT_NE(cellCentre(7, 12), FaceColour(1, 4, 13));

    // ... and goes with a redraw after the card size changed, outlines and all.
    KPLRect newOutline{3 * 80 + 40, 12 * 56, 3 * 80 + 41, 12 * 56 + 1};
    gCardsOffView->Paint(&newOutline);
    gWindowSize = 4;
    SetWindowSizeGlobals();
    gCardsOffView->Draw();
    EXPECT_EQ(cellCentre(3, 12), kingOfHearts);
    // The highlighted bands wait for the first highlighted card.
    EXPECT_NE(cellCentre(5, 3), FaceColour(1, 2, 4));
    gHiliteMode = 0;
    const KPLRect r{100, 100, 180, 156};
    // The first highlighted card at the new size makes its band, here filling row 5, column 3: the
    // four of suit 2 in band 1.
    DrawCard(4, 2, &r, 1);
    EXPECT_EQ(cellCentre(5, 3), FaceColour(1, 2, 4));
    EXPECT_EQ(PixelAt(gCardsOffView->Pixels(), 12 * 56, 3 * 80 + 40), kBlack) << "every cell is outlined";
}

TEST_F(TableDrawing, HiddenFacesFillEveryBand)
{
    // The faces are chosen while the views are filled, so those from SetUp are thrown away and
    // made again with the switch on.
    DisposeAllTheOffscreenStuff();
    gCrazyViveraEasterEggOn = 1;
    ASSERT_EQ(AllocateEverything(), 0);
    ASSERT_EQ(UpdateOffscreenViews(), 0);
    // Switched off before the checks: the hidden faces seen from here on come out of the cache.
    gCrazyViveraEasterEggOn = 0;
    // Three bands of four suits make twelve rows, so the highlighted bands are already filled
    // without a highlighted card having been drawn.
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 13; ++column)
            ASSERT_EQ(PixelAt(gCardsOffView->Pixels(), column * 48 + 24, row * 68 + 34), kHiddenFace)
                << "row " << row << " column " << column;
    gDrawView = gOffscreen1;
    const KPLRect r{100, 100, 168, 148};
    gHiliteMode = 10;
    DrawCard(12, 3, &r, 1);
    EXPECT_EQ(At(124, 134), kHiddenFace) << "a highlighted card shows the hidden face too";
}
