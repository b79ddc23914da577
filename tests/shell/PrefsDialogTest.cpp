// The preferences dialog without a display: the sizes its menu offers, what
// OK and Cancel leave in the options and the player record, and the window
// size it changes at once.
#include <gtest/gtest.h>

#include "CPlayer.h"
#include "KPLPixels.h"
#include "MainWindowTable.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVPlayers.h"
#include "TAVPrefsDialog.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"

using namespace tabletest;

// The room is what the table has: the work area less the frame and menu bar.
TEST(PrefsDialogSizes, TheMenuOffersTheSizesWhoseTableFitsTheRoom)
{
    struct Case {
        int16_t width, height;
        int16_t offered;
        const char *lastLabel;
    } cases[] = {{600, 440, 1, "512 x 342"},   {636, 399, 2, "640 x 400"},   {636, 400, 3, "640 x 480"},
                 {800, 499, 3, "640 x 480"},   {800, 500, 4, "800 x 600"},   {1358, 717, 5, "1024 x 768"},
                 {1210, 740, 6, "1280 x 1024"}, {1912, 1150, 7, "1600 x 1200"}, {100, 100, 1, "512 x 342"}};
    for (const Case &c : cases) {
        const int16_t offered = OfferedWindowSizes(KPLPoint{c.height, c.width});
        EXPECT_EQ(offered, c.offered) << c.width << " x " << c.height;
        EXPECT_STREQ(WindowSizeItemLabel(static_cast<int16_t>(offered - 1)), c.lastLabel) << c.width;
    }
    EXPECT_STREQ(WindowSizeItemLabel(0), "512 x 342");
    EXPECT_STREQ(WindowSizeItemLabel(7), "");
}

TEST(PrefsDialogSizes, TheMenuShowsTheSizeInUseOrTheLastOffered)
{
    struct Case {
        int16_t windowSize, offered, shown;
    } cases[] = {{7, 5, 4}, {5, 5, 4}, {3, 5, 2}, {1, 3, 0}, {4, 3, 2}, {7, 7, 6}};
    for (const Case &c : cases)
        EXPECT_EQ(ShownWindowSizeItem(c.windowSize, c.offered), c.shown) << c.windowSize << " of " << c.offered;
}

class PrefsDialogChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPlayers[0] = CPlayer{};
        gPlayer = &gPlayers[0];
        gFlyingCardsOn = 1;
        gShowStatsAfterGame = 0;
        gAutoPlayUpOn = 1;
        gShowScore = 1;
        gUseViveraVoice = 0;
        gLeftHanded = 0;
        gPlayer->fCardFaceOption = 0;
        gWindowSize = 3;
    }
    void TearDown() override { gPlayer = nullptr; }

    struct Options {
        uint8_t flying, stats, autoPlay, score, voice, left;
        int16_t cardFace;
        bool operator==(const Options &) const = default;
    };
    static Options Now()
    {
        return {gFlyingCardsOn, gShowStatsAfterGame, gAutoPlayUpOn, gShowScore, gUseViveraVoice, gLeftHanded,
                gPlayer->fCardFaceOption};
    }
};

TEST_F(PrefsDialogChoices, WorkingCopiesStartFromTheOptionsInForce)
{
    gPlayer->fCardFaceOption = 5;
    gLeftHanded = 1;
    const TAVPrefsChoices c = TAVPrefsChoices::Current();
    EXPECT_EQ(c.flyingCards, 1);
    EXPECT_EQ(c.statsAfterGame, 0);
    EXPECT_EQ(c.autoPlay, 1);
    EXPECT_EQ(c.showScore, 1);
    EXPECT_EQ(c.voice, 0);
    EXPECT_EQ(c.cardFace, 1);
    EXPECT_EQ(c.leftHanded, 1);
}

TEST_F(PrefsDialogChoices, OkTakesEveryCopyAndCancelNone)
{
    TAVPrefsChoices c = TAVPrefsChoices::Current();
    c.flyingCards = 0;
    c.statsAfterGame = 1;
    c.autoPlay = 0;
    c.showScore = 0;
    c.voice = 1;
    c.cardFace = 1;
    c.leftHanded = 1;
    const Options before = Now();

    FinishPrefsDialog(0, c, gWindowSize);
    EXPECT_EQ(Now(), before) << "Cancel";

    FinishPrefsDialog(1, c, gWindowSize);
    EXPECT_EQ(Now(), (Options{0, 1, 0, 0, 1, 1, 1})) << "OK";
    // The options are the player's: the next save stores them in the record.
    gPlayer->OptionsFromGlobals();
    EXPECT_EQ(gPlayer->fFlyingCardsOn, 0);
    EXPECT_EQ(gPlayer->fLeftHanded, 1);
    EXPECT_EQ(gPlayer->fShowStatsAfterGame, 1);

    // OK again with the copies as they now stand changes nothing.
    FinishPrefsDialog(1, TAVPrefsChoices::Current(), gWindowSize);
    EXPECT_EQ(Now(), (Options{0, 1, 0, 0, 1, 1, 1}));
}

// The main window with its table at size 3, as the program has it when the
// dialog opens.
class PrefsDialogWindowSize : public MainWindowTest<> {
protected:
    // Window, views, card mask and buttons all agree with gWindowSize.
    void ExpectTableOfSize(int16_t index, const char *what)
    {
        const TAVWindowSizeEntry *e = GetWindowSizeEntry(index);
        EXPECT_EQ(gWindowSize, index) << what;
        EXPECT_EQ(window.bounds, (KPLRect{0, 0, e->height, e->width})) << what;
        ASSERT_TRUE(OffscreensAreComplete()) << what;
        EXPECT_EQ(gOffscreen1->bounds, window.bounds) << what;
        EXPECT_EQ(gCardMaskRgn.bounds, (KPLRect{0, 0, e->cardHeight, e->cardWidth})) << what;
        EXPECT_EQ(window.fHelpButton.fButtonRect.right, e->width - 20) << what;
        EXPECT_EQ(window.fGiveUpBeforeMove.fButtonRect.right, e->width - 20) << what;
        EXPECT_EQ(gDoUpdateDraw, 1) << what << ": the next expose draws the whole table";
    }
};

TEST_F(PrefsDialogWindowSize, AChosenSizeTakesEffectAtOnceOkKeepsItCancelReturnsTheFirst)
{
    EXPECT_EQ(WindowSizeChosen(3), 1);
    ExpectTableOfSize(4, "800 x 600 chosen");
    FinishPrefsDialog(1, TAVPrefsChoices::Current(), 3);
    EXPECT_EQ(gWindowSize, 4) << "OK keeps it";

    gDoUpdateDraw = 0;
    WindowSizeChosen(5);
    WindowSizeChosen(0);
    ExpectTableOfSize(1, "two sizes chosen in a row");
    gDoUpdateDraw = 0;
    FinishPrefsDialog(0, TAVPrefsChoices::Current(), 4);
    ExpectTableOfSize(4, "Cancel");

    gDoUpdateDraw = 0;
    FinishPrefsDialog(0, TAVPrefsChoices::Current(), 4);
    EXPECT_EQ(gDoUpdateDraw, 0) << "Cancel without a size change reallocates nothing";
}

TEST_F(PrefsDialogWindowSize, ASizeTheMemoryCannotHoldStepsDownToOneThatFits)
{
    // Room for the window's buffer at any size and a little more table than now.
    const size_t largestWindow = 4u * 1460 * 850;
    KPLSetPixelMemoryLimit(KPLPixelMemoryInUse() + 2 * largestWindow + 4u * 3 * (800 * 500 - 636 * 400) + 20000);
    WindowSizeChosen(6);
    EXPECT_LT(gWindowSize, 7);
    EXPECT_GE(gWindowSize, 3);
    ExpectTableOfSize(gWindowSize, "after the step-down");
    EXPECT_EQ(ShownWindowSizeItem(gWindowSize, 7), gWindowSize - 1) << "the menu shows the size in use";
}
