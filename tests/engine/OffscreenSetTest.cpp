// The off-screen set: allocation with its step-down when memory runs short,
// disposal, the refresh, the full redraw, and the table background painted
// as pattern, picture or gradient.
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "CKlondike.h"
#include "CMovingPileOffView.h"
#include "KPLPixels.h"
#include "TableFixture.h"
#include "TableViews.h"
#include "TAVBackground.h"
#include "TAVCardDrawing.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreen.h"
#include "TAVOffscreenSet.h"
#include "TAVWindowSizes.h"
#include "ResetWorld.h"

using namespace tabletest;

namespace {
constexpr uint32_t kCloudLeft = 0x5080C0;
constexpr uint32_t kCloudRight = 0xE0E0F0;
// Set in a single corner pixel of the square picture, so that each tile on the table can be found
// by its origin.
constexpr uint32_t kSquareMark = 0xF02020;
constexpr uint32_t kSquare = 0x202080;
constexpr uint32_t kSecondBack = 0x70A020;

// Bytes the whole set takes at a window size (the face cache has one size).
size_t BytesOfSet(int16_t index)
{
    // Four bytes a pixel: three views of window size, the card faces, a moving pile one card wide
    // and as high as the window, one card back and two small fixed views. The faces alone take
    // 1404 x 1800 x 4 = 10,108,800 bytes at any size.
    const TAVWindowSizeEntry *e = GetWindowSizeEntry(index);
    const size_t window = static_cast<size_t>(e->width) * e->height;
    return 4 * (3 * window + 1404u * 1800u + static_cast<size_t>(e->cardWidth) * e->height +
                static_cast<size_t>(e->cardWidth) * e->cardHeight + 90u * 46u + 48u * 68u);
}

bool AllViewsExist()
{
    return gBackgroundOffView && gOffscreen1 && gOffscreen2 && gCardsOffView && gMovingPileOffView &&
           gCardBackOffView && gScoreIndentationOffView && gPileOffView;
}

// Not the opposite of AllViewsExist: a half-built set fails both, which is how a leftover view is
// noticed.
bool NoViewExists()
{
    return !gBackgroundOffView && !gOffscreen1 && !gOffscreen2 && !gCardsOffView && !gMovingPileOffView &&
           !gCardBackOffView && !gScoreIndentationOffView && !gPileOffView;
}
} // namespace

class OffscreenSet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The pictures are made once for all tests and read by them in common, so no test may
        // change them.
        dir = new PictureDir;
        AddTablePictures(*dir, 48, 68);
        dir->Solid(2002, 48, 68, kSecondBack);
        dir->Picture(6002, 50, 50, [](int x, int y) { return x == 0 && y == 0 ? kSquareMark : kSquare; });
        dir->Picture(6006, 80, 50, [](int x, int) { return x < 40 ? kCloudLeft : kCloudRight; });
        dir->Text(10001, "Sunrise 0000 0000 0000 ffff 8000 0000");
        dir->Text(10002, "Broken 1234");
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        UseSize(3);
        PrepareTableDrawing();
        gGame = nullptr;
    }
    void TearDown() override
    {
        // The limit goes first so that no later test runs short of memory. All of this also runs
        // after an ASSERT has left a test early, so it cannot rely on the test's own tidying.
        KPLSetPixelMemoryLimit(0);
        DisposeAllTheOffscreenStuff();
        // The manager works on the fixture's own playerType and playerName, which end with the
        // fixture, so it has to let go of them here.
        gBGManager.SetPlayerBackground(nullptr, nullptr);
        gBGManager.FREE();
        gGame = nullptr; // a test's own game, if it lent one
        ResetWorld();
        gErrorCode = 0;
    }
    static void UseSize(int16_t index)
    {
        gWindowSize = index;
        SetWindowSizeGlobals();
    }
    // The player's background for the next painting.
    void PlayerBackground(int16_t type, const char *name)
    {
        playerType = type;
        // Copies at most 255 characters; the last byte stays 0 from the initializer. strncpy fills
        // the rest with zeros, so nothing of a longer earlier name remains.
        std::strncpy(playerName, name, sizeof playerName - 1);
        gBGManager.SetPlayerBackground(&playerType, playerName);
    }
    static uint32_t Background(int x, int y) { return PixelAt(gBackgroundOffView->Pixels(), x, y); }

    // The manager writes its fallback choice back into these two, which is what the fallback test
    // reads.
    int16_t playerType = 0;
    char playerName[256] = {};
    static PictureDir *dir;
};

PictureDir *OffscreenSet::dir = nullptr;

TEST_F(OffscreenSet, StepsTheWindowSizeDownUntilTheSetFits)
{
    struct Case {
        int16_t start;
        int16_t fits; // the largest size with memory enough
    } cases[] = {{6, 4}, {7, 7}, {2, 1}, {4, 4}};
    for (const Case &c : cases) {
        UseSize(c.start);
        // The limit covers all pixel memory, so what is already in use is added. The spare 20,000
        // bytes must stay below the step to the next size, or a larger set would fit as well.
        KPLSetPixelMemoryLimit(KPLPixelMemoryInUse() + BytesOfSet(c.fits) + 20000);
        EXPECT_EQ(AllocateEverything(), 0) << "from size " << c.start;
        EXPECT_EQ(gWindowSize, c.fits) << "from size " << c.start;
        EXPECT_EQ(gWindowWidth, GetWindowSizeEntry(c.fits)->width);
        EXPECT_EQ(gCardHeight, GetWindowSizeEntry(c.fits)->cardHeight);
        EXPECT_TRUE(AllViewsExist()) << "from size " << c.start;
        EXPECT_EQ(gOffscreen1->bounds, (KPLRect{0, 0, gWindowHeight, gWindowWidth}));
        EXPECT_EQ(gMovingPileOffView->bounds, (KPLRect{0, 0, gWindowHeight, gCardWidth}));
        // The cast throws if the view is of another type, so it checks the type along with the
        // number.
        EXPECT_EQ(dynamic_cast<TAVOffscreen &>(*gOffscreen2).fID, 1);
        EXPECT_EQ(gErrorCode, 0);
        KPLSetPixelMemoryLimit(0);
        // The old set must be gone before the next case measures the memory in use.
        DisposeAllTheOffscreenStuff();
        EXPECT_TRUE(NoViewExists());
    }
}

TEST_F(OffscreenSet, GivingUpLeavesNoViewToDrawThrough)
{
    UseSize(2);
    // Room for the first few views only, at any size.
    KPLSetPixelMemoryLimit(KPLPixelMemoryInUse() + 3 * 636 * 340 * 4);
    // The limit leaves 3 x 636 x 340 x 4 = 2,594,880 bytes, far less than the card faces need at
    // any size, so each step down fails until size 1 has failed too.
    EXPECT_EQ(AllocateEverything(), kCannotAllocateAnySize);
    EXPECT_EQ(gWindowSize, 1);
    EXPECT_TRUE(NoViewExists());
    EXPECT_EQ(gErrorCode, 0);
    // Nothing is drawn and nothing breaks.
    EXPECT_NE(UpdateOffscreenViews(), 0);
    EXPECT_NE(DrawEverything(), 0);
    // This hands over a null view on purpose. DrawCard has to return before it touches the drawing
    // globals, hence the mode of 0 below.
    gDrawView = gOffscreen1;
    KPLRect r{10, 10, 78, 58};
    DrawCard(1, 1, &r, 1);
    EXPECT_EQ(gDrawingMode, 0);
}

TEST_F(OffscreenSet, AnEarlierErrorCostsNoWindowSize)
{
    UseSize(5);
    // A leftover error must not be mistaken for a failed allocation, which would cost a step down
    // from size 5.
    gErrorCode = -38;
    EXPECT_EQ(AllocateEverything(), 0);
    EXPECT_EQ(gWindowSize, 5);
    EXPECT_TRUE(AllViewsExist());
    EXPECT_EQ(gErrorCode, -38) << "the first error of the run is still there to report";
}

TEST_F(OffscreenSet, LaterRefreshesRedrawOnlyTheBackAndTheMasks)
{
    ASSERT_EQ(AllocateEverything(), 0);
    ASSERT_EQ(UpdateOffscreenViews(), 0);
    EXPECT_EQ(PixelAt(gCardBackOffView->Pixels(), 24, 34), kBackTint);
    EXPECT_EQ(PixelAt(gOffscreen1->Pixels(), 1, 1), kFelt) << "the first refresh erases off-screen 1";
    EXPECT_EQ(gOffscreen1->GetMask()->bounds, gOffscreen1->bounds);

    // Red corners serve as markers: a view that is painted again loses its corner, one that is
    // left alone keeps it.
    KPLRect mark{0, 0, 5, 5};
    for (KPLView *v : std::initializer_list<KPLView *>{gBackgroundOffView, gOffscreen1, gPileOffView}) {
        v->SetForeColor(&gMyRedColor);
        v->Paint(&mark);
    }
    // Another game brings another card back, so this view has to be redrawn although it already
    // exists.
    gGameChoice = 1;
    ASSERT_EQ(UpdateOffscreenViews(), 0);
    EXPECT_EQ(PixelAt(gCardBackOffView->Pixels(), 24, 34), kSecondBack) << "a new game's back";
    const uint32_t red = KPLPixelOf(gMyRedColor);
    EXPECT_EQ(PixelAt(gBackgroundOffView->Pixels(), 2, 2), red);
    EXPECT_EQ(PixelAt(gOffscreen1->Pixels(), 2, 2), red);
    EXPECT_EQ(PixelAt(gPileOffView->Pixels(), 2, 2), red);
}

TEST_F(OffscreenSet, FullRedrawDrawsTheGameAndLeavesAWholeWindowCopy)
{
    ASSERT_EQ(AllocateEverything(), 0);
    CKlondike game;
    // The game is a local object that is merely lent to the global, so the pointer must be cleared
    // before the test ends.
    gGame = &game;
    gDrawView = gOffscreen1;
    // The seed has to be set before the deal to give the same cards on each run.
    SetRandSeed(7);
    game.ITheGame(0);
    game.IGame(0);
    gDrawingMode = 0;
    ASSERT_EQ(DrawEverything(), 0);
    // The redraw ends with a request for a whole-window copy left in the globals, source and
    // target being the same rectangle.
    EXPECT_EQ(gDrawingMode, 1);
    EXPECT_EQ(gSrcRect, (KPLRect{0, 0, gWindowHeight, gWindowWidth}));
    EXPECT_EQ(gDestRect, gSrcRect);
    // The stock (face down) shows the back; a column's top card shows its face.
    KPLRect stock = game.GetPile(1)->CardRect(game.GetPile(1)->GetNumberOfCards());
    EXPECT_EQ(PixelAt(gOffscreen1->Pixels(), stock.left + 24, stock.top + 34), kBackTint);
    CPile *column = game.GetPile(8);
    const int16_t n = column->GetNumberOfCards();
    int16_t value, suit;
    column->GetCardInfo(n, &value, &suit);
    KPLRect top = column->CardRect(n);
    // FaceColour takes the suit before the value, the reverse of GetCardInfo. The point (24, 34)
    // is the middle of a 48 by 68 card.
    EXPECT_EQ(PixelAt(gOffscreen1->Pixels(), top.left + 24, top.top + 34), FaceColour(0, suit, value));
    gDrawingMode = 0;
    gGame = nullptr;
}

TEST_F(OffscreenSet, PatternsTileFromTheOriginAndWidePicturesStretch)
{
    struct Case {
        int16_t type;
        const char *name;
        int tile;          // tile size, 0 for a stretched picture
        uint32_t mark;
    } cases[] = {{kBGPattern, "Pell #37", 64, kFeltMark}, {kBGPattern, "Clubs & Spades", 50, kSquareMark},
                 {kBGPicture, "Clouds", 0, 0}};
    for (const Case &c : cases) {
        PlayerBackground(c.type, c.name);
        ASSERT_EQ(AllocateEverything(), 0);
        gBackgroundOffView->Draw();
        EXPECT_EQ(gBGError, 0);
        const KPLPixels *p = gBackgroundOffView->Pixels();
        if (c.tile) {
            // Comparing whole sets finds missing tiles as well as marks in wrong places.
            std::set<std::pair<int, int>> marks, expected;
            for (int y = 0; y < p->Height(); ++y)
                for (int x = 0; x < p->Width(); ++x)
                    if (p->Get(x, y) == c.mark)
                        marks.insert({x, y});
            // Tiles start at the top left and are cut off at the far edges: a tile of 50 begins at
            // 13 places across 636 and 8 down 400, which makes 104 marks.
            for (int y = 0; y < 400; y += c.tile)
                for (int x = 0; x < 636; x += c.tile)
                    expected.insert({x, y});
            EXPECT_EQ(marks, expected) << c.name;
            if (c.tile == 64) {
                EXPECT_EQ(marks.size(), 70u) << "10 tiles in each of 7 rows";
            }
        } else {
            EXPECT_EQ(Background(0, 0), kCloudLeft);
            // Stretching 80 pixels to 636 is a factor of 7.95, so the colour change at 40 moves to
            // 318, and 317 is the last column of the left colour.
            EXPECT_EQ(Background(317, 399), kCloudLeft);
            EXPECT_EQ(Background(318, 0), kCloudRight) << "80 pixels stretched to 636";
            EXPECT_EQ(Background(635, 399), kCloudRight);
        }
        DisposeAllTheOffscreenStuff();
    }
}

TEST_F(OffscreenSet, GradientStepsAreTruncatedPerRow)
{
    auto info = std::make_unique<BGInfo>();
    info->fResID = 10001;
    info->fKind = 2;
    SetBGName(info.get(), "Sunrise");
    // The list takes over ownership, and info is empty from here on.
    gBGManager.fGradients.push_back(std::move(info));
    PlayerBackground(kBGGradient, "Sunrise");
    UseSize(4); // 500 rows: steps 131, 65 and 0
    ASSERT_EQ(AllocateEverything(), 0);
    gBackgroundOffView->Draw();
    for (int y : {0, 1, 2, 255, 499})
        for (int x : {0, 400, 799}) {
            // The end colour ffff is 65535, and 65535 / 500 = 131.07 is cut to 131; 8000 is 32768
            // and gives 65. The cut parts are lost for good: the last row has 131 x 499 = 65369,
            // not the full end colour.
            KPLColor c{static_cast<uint16_t>(131 * y), static_cast<uint16_t>(65 * y), 0};
            ASSERT_EQ(Background(x, y), KPLPixelOf(c)) << "(" << x << ", " << y << ")";
        }
    EXPECT_EQ(gGradOffView, nullptr) << "the column is gone after use";
}

TEST_F(OffscreenSet, UnreadableBackgroundsFallBackToTheDefaultPattern)
{
    auto broken = std::make_unique<BGInfo>();
    broken->fResID = 10002;
    SetBGName(broken.get(), "Broken");
    gBGManager.fGradients.push_back(std::move(broken));
    struct Case {
        int16_t type;
        const char *name;
        int16_t typeAfter;
        const char *nameAfter;
        uint32_t corner;
    } cases[] = {
        {kBGPicture, "No Such Picture", kBGPattern, "Pell #37", kFeltMark},
        {9, "Clouds", kBGPattern, "Pell #37", kFeltMark},
        {kBGGradient, "Broken", kBGGradient, "Broken", 0x000000}, // a text without colours draws nothing
    };
    for (const Case &c : cases) {
        // Set anew for each case, because a fallback has overwritten the name and type of the one
        // before.
        PlayerBackground(c.type, c.name);
        ASSERT_EQ(AllocateEverything(), 0);
        gBackgroundOffView->Draw();
        // An unknown picture or type changes the player's choice to the default pattern. A
        // gradient that is listed but has no colours keeps the choice and leaves the table black.
        EXPECT_EQ(playerType, c.typeAfter) << c.name;
        EXPECT_STREQ(playerName, c.nameAfter);
        EXPECT_EQ(Background(0, 0), c.corner) << c.name;
        EXPECT_EQ(gBGError, 0);
        DisposeAllTheOffscreenStuff();
    }

    // With no pattern at all there is nothing to fall back on: a plain table,
    // and the player's choice stays for a run that has it.
    gBGManager.FREE();
    PlayerBackground(kBGPicture, "Clouds");
    ASSERT_EQ(AllocateEverything(), 0);
    gBackgroundOffView->Draw();
    // Here the error stays set, unlike in the cases above, where the default pattern could stand
    // in and gBGError ended at 0.
    EXPECT_EQ(gBGError, 15);
    EXPECT_EQ(Background(0, 0), KPLPixelOf(kPlainTableColour));
    EXPECT_EQ(Background(635, 399), KPLPixelOf(kPlainTableColour));
    EXPECT_EQ(playerType, kBGPicture);
    EXPECT_STREQ(playerName, "Clouds");
}
