// Window drawing requests: the copies from the off-screens, the window mask,
// the redraw after a size change, plain exposes, the splash, and the end of
// the program when not even the smallest table fits.
#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "CKlondike.h"
#include "KPLPixels.h"
#include "MainWindowTable.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"

using namespace tabletest;

namespace {
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

class CountingWindow : public TAVWindow {
public:
    void UpdateButtons() override { ++buttonUpdates; }
    int buttonUpdates = 0;
    int firstExposes = 0;

protected:
    void FirstExpose() override { ++firstExposes; }
};
} // namespace

class WindowDrawing : public MainWindowTest<CountingWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        gNewMask.Set(&window.bounds);
        Request(34, window.bounds);
    }
    void Request(int16_t mode, KPLRect r)
    {
        gSrcRect = r;
        gDestRect = r;
        gDrawingMode = mode;
        window.Draw();
    }
    uint32_t Screen(int x, int y) const { return PixelAt(window.Pixels(), x, y); }
    static uint32_t Table(int x, int y) { return PixelAt(gOffscreen1->Pixels(), x, y); }
    static void PaintTable(KPLRect r)
    {
        KPLColor red{65535, 0, 0};
        gOffscreen1->SetForeColor(&red);
        gOffscreen1->Paint(&r);
    }
};

TEST_F(WindowDrawing, CopiesGoToTheSamePlaceAndOnlyTheSecondOffscreenHonoursTheMask)
{
    const KPLRect r{100, 100, 200, 300};
    KPLRect masked{0, 0, 150, 636};
    struct Case {
        int16_t mode;
        bool lowerHalfCopied;
    } cases[] = {{1, true}, {2, false}};
    for (const Case &c : cases) {
        window.SetForeColor(&gMyBlackColor);
        window.Paint(&window.bounds);
        gNewMask.Set(&masked);
        Request(34, masked);
        Request(c.mode, r);
        Request(35, masked);
        EXPECT_EQ(gDrawingMode, 0);
        EXPECT_EQ(Screen(150, 120), kFelt) << "mode " << c.mode;
        EXPECT_EQ(Screen(150, 180), c.lowerHalfCopied ? kFelt : kBlack) << "mode " << c.mode;
        EXPECT_EQ(Screen(99, 120), kBlack) << "outside the request";
        EXPECT_EQ(window.GetMask()->bounds, window.bounds) << "the mask before mode 34 is back";
    }
}

TEST_F(WindowDrawing, TheRedrawAfterAResizeCopiesTheWholeTableAndUsesTheRequestUp)
{
    CKlondike game;
    gGame = &game;
    gDrawView = gOffscreen1;
    SetRandSeed(3);
    game.ITheGame(0);
    game.IGame(0);
    gDrawingMode = 0;
    gDoUpdateDraw = 1;
    KPLRect all = window.bounds;
    window.Expose(&all);
    EXPECT_EQ(gDoUpdateDraw, 0);
    EXPECT_EQ(gResponseToResize, 0);
    EXPECT_EQ(gDrawingMode, 0);
    EXPECT_EQ(window.buttonUpdates, 1);
    for (int y = 0; y < 400; y += 37)
        for (int x = 0; x < 636; x += 41)
            ASSERT_EQ(Screen(x, y), Table(x, y)) << "(" << x << ", " << y << ")";

    // A later partial expose copies its own area to its own place.
    const KPLRect part{200, 300, 210, 310};
    PaintTable(part);
    KPLRect exposed = part;
    window.Expose(&exposed);
    EXPECT_EQ(Screen(305, 205), kRed);
    EXPECT_NE(Screen(5, 5), kRed);
    EXPECT_EQ(window.firstExposes, 1);
    gGame = nullptr;
}

TEST_F(WindowDrawing, BackCopiesFramesAndUnhandledModes)
{
    gSrcRect = {50, 60, 118, 108};
    gDestRect = {0, 0, 68, 48};
    gDrawingMode = 6;
    window.Draw();
    EXPECT_EQ(Screen(84, 84), kBackTint);

    Request(23, {10, 10, 20, 20});
    EXPECT_EQ(Screen(15, 15), 0xFFFFFFu);

    for (int16_t mode : {3, 4, 24, 25, 26, 27, 99}) {
        Request(mode, {0, 0, 5, 5});
        EXPECT_EQ(gDrawingMode, 0) << mode;
    }
}

TEST_F(WindowDrawing, SplashIsCentredOnTheTable)
{
    window.DrawSplash();
    // 20 x 10 in 636 x 400: top 195, left 308.
    EXPECT_EQ(Screen(308, 195), kSplash);
    EXPECT_EQ(Screen(327, 204), kSplash);
    EXPECT_NE(Screen(307, 195), kSplash);
    EXPECT_NE(Screen(308, 205), kSplash);
    EXPECT_EQ(Table(318, 200), kSplash);
    EXPECT_EQ(gDrawingMode, 0);
}

TEST_F(WindowDrawing, NoRoomForTheSmallestTableEndsTheProgramWithAMessage)
{
    DisposeAllTheOffscreenStuff();
    gWindowSize = 1;
    window.FixWindowSize();
    EXPECT_EXIT(
        {
            KPLSetPixelMemoryLimit(KPLPixelMemoryInUse() + 100000);
            AllocateEverythingOrExit();
        },
        ::testing::ExitedWithCode(1), "not enough memory for the card table.*508 x 302");
}
