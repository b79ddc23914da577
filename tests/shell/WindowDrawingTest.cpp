// Window drawing requests: the copies from the off-screens, the window mask,
// the redraw after a size change, plain exposes, the splash, and the end of
// the program when not even the smallest table fits.
#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "CCard.h"
#include "CCardList.h"
#include "CPile.h"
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
// Sends drawing requests to a window and reads the pixels back. A request is a mode number and two
// rectangles in globals, which Draw carries out and then clears by setting the mode to 0.
// WindowDrawing uses a window that merely counts button updates and first exposes, so the copies
// can be judged alone. ButtonsAfterResize uses the real window over a Klondike deal and takes it
// through a row of sizes, checking that buttons and highlighted cards are visible after the full
// redraw.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

// The overrides do not call the base versions, so no button drawing or first-expose work mixes
// with the pixels under test.
class CountingWindow : public TAVWindow {
public:
    void UpdateButtons() override { ++buttonUpdates; }
    int buttonUpdates = 0;
    int firstExposes = 0;

protected:
    void FirstExpose() override { ++firstExposes; }
};

class WindowDrawing : public MainWindowTest<CountingWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so this one has to
        // stop by itself before it draws into a window that was not set up.
        if (HasFatalFailure())
            return;
        // Mode 34 puts gNewMask in force as the window's mask, so the region has to be filled
        // before the request. This gives each test a known mask, the whole window.
        gNewMask.Set(&window.bounds);
        Request(34, window.bounds);
    }
    // Source and destination are the same rectangle, so a copy lands where it came from. Draw
    // takes no arguments, and the globals must be complete before it is called.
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
        // Colour parts run up to 65535 here, so this is full red and reads back from a pixel as
        // 0xFF0000.
        KPLColor red{65535, 0, 0};
        gOffscreen1->SetForeColor(&red);
        gOffscreen1->Paint(&r);
    }
};

TEST_F(WindowDrawing, CopiesGoToTheSamePlaceAndOnlyTheSecondOffscreenHonoursTheMask)
{
    // Rectangles are top, left, bottom, right. The request covers rows 100 to 199 and the mask
    // rows 0 to 149, so at x 150 row 120 lies in both, while row 180 is in the request but below
    // the mask: mode 1 copies it and mode 2 leaves it black.
    const KPLRect r{100, 100, 200, 300};
    KPLRect masked{0, 0, 150, 636};
    struct Case {
        int16_t mode;
        bool lowerHalfCopied;
    } cases[] = {{1, true}, {2, false}};
    for (const Case &c : cases) {
        // The black goes on before the mask is narrowed, so that it covers the whole window and
        // any felt seen later came from the copy.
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
    Deal(game, 3);
    gDrawingMode = 0;
    gDoUpdateDraw = 1;
    KPLRect all = window.bounds;
    window.Expose(&all);
    EXPECT_EQ(gDoUpdateDraw, 0);
    EXPECT_EQ(gResponseToResize, 0);
    EXPECT_EQ(gDrawingMode, 0);
    EXPECT_EQ(window.buttonUpdates, 1);
    // Samples 11 rows by 16 columns, 176 points; the first mismatch ends the test.
    for (int y = 0; y < 400; y += 37)
        for (int x = 0; x < 636; x += 41)
            ASSERT_EQ(Screen(x, y), Table(x, y)) << "(" << x << ", " << y << ")";

    // A later partial expose copies its own area to its own place.
    const KPLRect part{200, 300, 210, 310};
    // Only off-screen 1 turns red, after the full copy, so red at x 305, y 205 can reach the
    // window only through the next expose.
    PaintTable(part);
    KPLRect exposed = part;
    window.Expose(&exposed);
    EXPECT_EQ(Screen(305, 205), kRed);
    EXPECT_NE(Screen(5, 5), kRed);
    EXPECT_EQ(window.firstExposes, 1);
    // The game is local to the test, so the global pointer must not outlive it.
    gGame = nullptr;
}

TEST_F(WindowDrawing, BackCopiesFramesAndUnhandledModes)
{
    // In mode 6 the place on the window is in gSrcRect: the pixel read at 84, 84 lies in its rows
    // 50 to 117 and columns 60 to 107, and outside gDestRect, which holds a rectangle of the same
    // 48 x 68 size at the origin.
    gSrcRect = {50, 60, 118, 108};
    gDestRect = {0, 0, 68, 48};
    gDrawingMode = 6;
    window.Draw();
    EXPECT_EQ(Screen(84, 84), kBackTint);

    Request(23, {10, 10, 20, 20});
    EXPECT_EQ(Screen(15, 15), 0xFFFFFFu);

    // For these modes the test asks only that the request is cleared, not what is drawn.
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
    // The last pixel inside is 308 + 19, 195 + 9; the checks after it look one step outside.
    EXPECT_EQ(Screen(327, 204), kSplash);
    EXPECT_NE(Screen(307, 195), kSplash);
    EXPECT_NE(Screen(308, 205), kSplash);
    // The splash is in off-screen 1 as well, so a later copy of the table to the window still
    // brings it along.
    EXPECT_EQ(Table(318, 200), kSplash);
    EXPECT_EQ(gDrawingMode, 0);
}

TEST_F(WindowDrawing, NoRoomForTheSmallestTableEndsTheProgramWithAMessage)
{
    DisposeAllTheOffscreenStuff();
    gWindowSize = 1;
    window.FixWindowSize();
    // The block runs in a child process, so neither the lowered limit nor the exit touches other
    // tests. The table needs 508 x 302 = 153,416 pixels, more than the 100000 left even at one
    // byte each.
    EXPECT_EXIT(
        {
            KPLSetPixelMemoryLimit(KPLPixelMemoryInUse() + 100000);
            AllocateEverythingOrExit();
        },
        ::testing::ExitedWithCode(1), "not enough memory for the card table.*508 x 302");
}

constexpr uint32_t kDealButton = 0x11AA22, kGiveUpButton = 0xAA2211, kHelpButton = 0x2211AA;

// The real window with its three buttons over a Klondike deal.
class ButtonsAfterResize : public MainWindowTest<> {
protected:
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        AddTablePictures(*dir, 48, 68);
        dir->Solid(32100, 20, 10, kSplash);
        const struct {
            int16_t id;
            int height;
            uint32_t colour;
        } buttons[] = {{8100, 25, kDealButton}, {8102, 25, kGiveUpButton}, {8104, 20, kHelpButton}};
        // Each button gets two pictures, the second at the next id in the inverted colour,
        // 0xEE55DD for 0x11AA22, so a button shown with the wrong picture fails the colour check.
        for (const auto &b : buttons) {
            dir->Solid(b.id, 48, b.height, b.colour);
            dir->Solid(static_cast<int16_t>(b.id + 1), 48, b.height, b.colour ^ 0xFFFFFF);
        }
        dir->Install();
    }
    void TearDown() override
    {
        // The card list and gMovedACard are globals and would carry highlights and the moved state
        // into the next test.
        gTheCardList.ICardList();
        gMovedACard = 0;
        MainWindowTest::TearDown();
    }
    uint32_t Screen(int x, int y) const { return PixelAt(window.Pixels(), x, y); }
    static KPLPoint Middle(const KPLRect &r)
    {
        return {static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
    }
};

TEST_F(ButtonsAfterResize, ButtonsAndHighlightsAreBackAfterEverySizeChange)
{
    CKlondike game;
    Deal(game, 3);
    window.SetUpButtons();
    struct Case {
        uint8_t moved;
        uint32_t giveUp;
    } cases[] = {{0, kDealButton}, {1, kGiveUpButton}};
    for (const Case &c : cases) {
        gMovedACard = c.moved;
        window.UpdateButtons();
        gTheCardList.SetHiliteNumber(CCardList::kAllMoves);
        // Without entries the highlight loop below would check nothing and still pass.
        ASSERT_GT(gTheCardList.fNumEntries, 0);
        // Up and down the table, and twice in a row without an expose.
        for (int16_t size : {5, 2, 7, 7, 1, 4, 6, 3}) {
            // All the sizes listed are from 1 to 7, so an entry is always found.
            const TAVWindowSizeEntry *e = GetWindowSizeEntry(size);
            ResizeTable(e->width, e->height);
            // The tick comes before the expose: what it draws is what the
            // redraw of the whole table must not lose.
            window.UpdateButtons();
            KPLRect all = window.bounds;
            window.Expose(&all);

            // Two button objects serve the give-up place, one before and one after the first move;
            // the casts give both branches one type. Its rectangle is read after the resize, so
            // the check follows the new layout.
            const CMyButton &shown = c.moved ? static_cast<CMyButton &>(window.fGiveUpAfterMove)
                                             : static_cast<CMyButton &>(window.fGiveUpBeforeMove);
            const KPLPoint g = Middle(shown.fButtonRect), h = Middle(window.fHelpButton.fButtonRect);
            EXPECT_EQ(Screen(g.h, g.v), c.giveUp) << "size " << size << " moved " << int{c.moved};
            EXPECT_EQ(Screen(h.h, h.v), kHelpButton) << "size " << size << " moved " << int{c.moved};
            for (int16_t i = 0; i < gTheCardList.fNumEntries; ++i) {
                const CCardList::Entry &entry = gTheCardList.fEntries[static_cast<size_t>(i)];
                CPile *pile = game.GetPile(entry.pile);
                // Only the last card of a pile is looked at, since the middle of a lower one may
                // be covered. Card numbers start at 1 and index fCards directly.
                if (entry.card < 1 || entry.card != pile->GetNumberOfCards())
                    continue;
                const CCard &card = *pile->fCards[static_cast<size_t>(entry.card)];
                const KPLPoint m = Middle(card.fRect);
                const uint32_t seen = Screen(m.h, m.v);
                // Either of two face colours will do, but it must be that of this very suit and
                // value.
                EXPECT_TRUE(seen == FaceColour(1, card.fSuit, card.fValue) ||
                            seen == FaceColour(2, card.fSuit, card.fValue))
                    << "highlight of pile " << entry.pile << " at size " << size;
            }
        }
        gTheCardList.SetHiliteNumber(0);
    }
    gGame = nullptr;
}

} // namespace
