// The score box with its digit pictures and the in-window buttons, drawn on
// a table of known pictures and read back pixel by pixel from off-screen 1
// and the window.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "CGame.h"
#include "CMyButton.h"
#include "TableFixture.h"
#include "TableViews.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVScoreDigits.h"
#include "TAVShellHooks.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"
#include "ResetWorld.h"

using namespace tabletest;

namespace {
constexpr int kDigitW = 14, kDigitH = 30; // centred 5 pixels into a 25-pixel cell
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kButton = 0x3070D0, kButtonPressed = 0xD07030;
constexpr uint32_t kHelp = 0x50A050, kHelpPressed = 0xA050A0;
constexpr int kButtonW = 30, kButtonH = 16;

// Red rises by 15 with each code, so the pictures can be told apart by colour. Code 13 gives 40 +
// 195 = 235, which still fits the 8-bit channel; a code above 14 would wrap.
uint32_t DigitColour(int code)
{
    return KPLPixelOf(static_cast<uint8_t>(40 + code * 15), 0x20, 0x90);
}

// The table carries one marked pixel where both coordinates are multiples of 64, such as (64,
// 128); the rest is plain felt. A test that expects bare table has to ask here instead of using
// kFelt.
uint32_t FeltAt(int x, int y)
{
    return x % 64 == 0 && y % 64 == 0 ? kFeltMark : kFelt;
}

// A game whose score is set by the test.
class ScoredGame : public CGame {
public:
    int16_t Score() override { return score; }
    int16_t score = 0;
};

TEST(ScoreDigits, CellsShowNoLeadingZerosAndTheMinusBeforeTheFirstDigit)
{
    // The codes fill the cells from the right, and the minus takes the cell just before the first
    // digit: -5 gives blank, minus, 5, and -45 gives minus, 4, 5. Three cells can show -99 to 999,
    // and scores beyond are limited to the nearer end.
    const int16_t _ = kDigitBlank, M = kDigitMinus;
    struct Case {
        int16_t score;
        std::array<int16_t, 3> cells;
    } cases[] = {
        {0, {_, _, 0}},     {7, {_, _, 7}},      {52, {_, 5, 2}},     {100, {1, 0, 0}},   {10, {_, 1, 0}},
        {-5, {_, M, 5}},    {-45, {M, 4, 5}},    {-50, {M, 5, 0}},    {999, {9, 9, 9}},   {-99, {M, 9, 9}},
        // Beyond what three cells hold: the nearest score they can show.
        {1000, {9, 9, 9}},  {32767, {9, 9, 9}},  {-100, {M, 9, 9}},   {-32768, {M, 9, 9}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScoreDigitCodes(c.score), c.cells) << "score " << c.score;
}

TEST(ScoreDigits, TimesShowHoursAndMinutesOnlyWhenThereAreAny)
{
    auto text = [](const std::vector<int16_t> &codes) {
        std::string out;
        for (int16_t c : codes)
            out += c == kDigitColon ? ':' : static_cast<char>('0' + c);
        return out;
    };
    // Seconds take two digits with a colon in front, even alone, so 7 becomes :07. The leading
    // group gets no padding zero, the groups after it do: 3605 gives 1:00:05. The limit is 99 *
    // 3600 + 59 * 60 + 59 = 359999 seconds.
    struct Case {
        uint32_t seconds;
        const char *shown;
    } cases[] = {
        {0, ":00"},       {7, ":07"},          {59, ":59"},           {60, "1:00"},         {65, "1:05"},
        {600, "10:00"},   {3599, "59:59"},     {3600, "1:00:00"},     {3605, "1:00:05"},    {36000, "10:00:00"},
        {359999, "99:59:59"},
        // Beyond what the pictures can show: the longest time they can.
        {360000, "99:59:59"}, {4000000000u, "99:59:59"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(TimeDigitCodes(c.seconds)), c.shown) << c.seconds << " s";
}

class ScoreAndButtons : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        AddTablePictures(*dir, 48, 68);
        // The minus is code 13, so the loop runs that far and leaves out the codes between 9 and
        // it.
        for (int code = 0; code <= 13; ++code)
            if (code <= 9 || code == kDigitMinus)
                if (code != 7) // a digit picture that cannot be had
                    dir->Solid(static_cast<int16_t>(kDigitPictBase + code), kDigitW, kDigitH, DigitColour(code));
        dir->Solid(8100, kButtonW, kButtonH, kButton);
        dir->Solid(8101, kButtonW, kButtonH, kButtonPressed);
        dir->Solid(8104, kButtonW, kButtonH, kHelp);
        dir->Solid(8105, kButtonW, kButtonH, kHelpPressed);
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        // The size index must be set first: SetWindowSizeGlobals takes gWindowWidth and
        // gWindowHeight from it, and the views, the window and the button places are then built on
        // those.
        gWindowSize = 3; // 636 x 400
        SetWindowSizeGlobals();
        PrepareTableDrawing();
        gCrazyViveraEasterEggOn = 0;
        ASSERT_TRUE(MakeTableViews());
        window.Init(0);
        window.Size(gWindowWidth, gWindowHeight);
        gTheWindow = &window;
        CopyToWindow(1, window.bounds);
        gGame = &game;
        gScoreLeft = 100;
        gScoreTop = 60;
        gShowScore = 1;
        // A value other than 2, the mode during a button press, so a test can see that the earlier
        // mode comes back after the release.
        gMouseTrackingMode = 7;
        gCurrentButtonToTrack = nullptr;
        gInButton = 0;
    }
    void TearDown() override
    {
        gGame = nullptr; // the fixture's own game
        ResetWorld();
        gTheWindow = nullptr;
        DisposeAllTheOffscreenStuff();
        gBGManager.FREE();
        gShowScore = 1;
    }

    // Table reads off-screen 1 and Screen reads the window, so a test can tell a picture that was
    // drawn from one that was also copied to the screen.
    static uint32_t Table(int x, int y) { return PixelAt(gOffscreen1->Pixels(), x, y); }
    uint32_t Screen(int x, int y) const { return PixelAt(window.Pixels(), x, y); }

    // The colour shown in the middle of score cell 0, 1 or 2 (white for none).
    static uint32_t CellColour(int cell, int dv = 0, int dh = 0)
    {
        // Half of a 25-pixel cell is 12 and half of a 30-pixel digit is 15, so the sample falls
        // inside a digit picture if one was drawn.
        return Table(gScoreLeft + cell * kScoreCellWidth + 12 + dh, gScoreTop + 15 + dv);
    }

    static PictureDir *dir;
    TAVWindow window;
    ScoredGame game;
};

PictureDir *ScoreAndButtons::dir = nullptr;

TEST_F(ScoreAndButtons, TheBoxShowsTheDigitPicturesInTheirCells)
{
    // Scores out of range are shown as the nearer end: 1500 as 999 and -300 as -99. For 17 the 1
    // is still drawn and the cell of the missing 7 stays white.
    struct Case {
        int16_t score;
        std::array<int, 3> codes; // -1: a blank cell
    } cases[] = {
        {0, {-1, -1, 0}},   {52, {-1, 5, 2}},  {100, {1, 0, 0}},   {-5, {-1, 13, 5}},
        {-45, {13, 4, 5}},  {1500, {9, 9, 9}}, {-300, {13, 9, 9}},
        {17, {-1, 1, -1}}, // the missing picture of the 7 is skipped
    };
    // Top, left, bottom, right: the frame starts 3 pixels above and left of the score's origin, so
    // 60 - 3 = 57 and 100 - 3 = 97.
    const KPLRect box{57, 97, 103, 187};
    for (const Case &c : cases) {
        gErrorCode = -43;
        game.ReallyDrawScore(c.score);
        EXPECT_EQ(gErrorCode, -43) << c.score << ": a skipped digit leaves the recorded error alone";
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_EQ(CellColour(cell), c.codes[cell] < 0 ? kWhite : DigitColour(c.codes[cell]))
                << "score " << c.score << " cell " << cell;
        EXPECT_EQ(gScoreRect, box);
        // Centred in a 25-pixel cell, top-aligned: white beside and below.
        EXPECT_EQ(Table(gScoreLeft + 4, gScoreTop + 5), kWhite);
        EXPECT_EQ(Table(gScoreLeft + 52 + 5, gScoreTop + 5), c.codes[2] < 0 ? kWhite : DigitColour(c.codes[2]));
        EXPECT_EQ(Table(gScoreLeft + 52 + 12, gScoreTop + kDigitH), kWhite);
        // The frame from the score-box picture, the table just outside.
        EXPECT_EQ(Table(box.left + 1, box.top + 20), kScoreBox);
        EXPECT_EQ(Table(box.left - 1, box.top + 20), FeltAt(box.left - 1, box.top + 20));
        // And all of it on the screen.
        for (int y = box.top; y < box.bottom; y += 5)
            for (int x = box.left; x < box.right; x += 5)
                ASSERT_EQ(Screen(x, y), Table(x, y)) << "score " << c.score << " at " << x << ", " << y;
    }
    gErrorCode = 0;
}

TEST_F(ScoreAndButtons, APressedBoxIsGreyWithItsDigitsOnePixelLowerAndRight)
{
    game.ReallyDrawScore(52);
    // HiliteScore takes no score; the number it redraws comes from gScoreToDraw. DrawScore sets
    // that itself, but this test calls ReallyDrawScore directly and so has to set it by hand.
    gScoreToDraw = 52;
    const uint32_t grey = KPLPixelOf(gMyDarkGrayColor);
    const int left = gScoreLeft + kScoreCellWidth + 5;  // the 5's first column
    const int right = left + kDigitW;                   // the column after it
    const int below = gScoreTop + kDigitH;              // the row under it
    // Most of these pixels lie on an edge where a shift by one shows. The digit's first column
    // turns grey, the column after its last takes the digit colour, and so does the row just below
    // it, while the row after that is grey.
    struct Look {
        int x, y;
        uint32_t normal, pressed;
    } looks[] = {
        {left, gScoreTop + 10, DigitColour(5), grey},
        {right, gScoreTop + 10, kWhite, DigitColour(5)},
        {left + 5, below, kWhite, DigitColour(5)},
        {left + 5, below + 1, kWhite, grey},
        {gScoreLeft + 1, gScoreTop + 38, kWhite, grey},
        {gScoreRect.left + 1, gScoreTop + 20, kScoreBox, kScoreBox}, // the frame is not redrawn
    };
    for (const Look &l : looks)
        EXPECT_EQ(Table(l.x, l.y), l.normal) << l.x << ", " << l.y;
    game.HiliteScore();
    for (const Look &l : looks) {
        EXPECT_EQ(Table(l.x, l.y), l.pressed) << "pressed at " << l.x << ", " << l.y;
        EXPECT_EQ(Screen(l.x, l.y), l.pressed) << "pressed at " << l.x << ", " << l.y;
    }
    game.ReallyDrawScore(52);
    for (const Look &l : looks)
        EXPECT_EQ(Screen(l.x, l.y), l.normal) << "released at " << l.x << ", " << l.y;
}

TEST_F(ScoreAndButtons, TheScoreIsShownWhenAskedForOrInTheScoringGamesAndFrozenAfterACheat)
{
    struct Case {
        const char *name;
        uint8_t showScore;
        int16_t gameChoice;
        uint8_t cheated;
        bool drawn;
        int16_t shown;
    } cases[] = {
        {"score shown", 1, 0, 0, true, 52},
        {"score hidden", 0, 0, 0, false, 0},
        {"hidden, poker squares", 0, gPokerSquareIndex, 0, true, 52},
        {"hidden, casino", 0, gCasinoIndex, 0, true, 52},
        {"a cheated deal shows the frozen score", 1, 0, 1, true, 3},
    };
    TAVShellHooks hooks;
    hooks.frozenScore = [] { return int16_t{3}; };
    SetShellHooks(hooks);
    for (const Case &c : cases) {
        // Emptied so that a filled gScoreRect afterwards proves a drawing; otherwise the rectangle
        // from the previous row would hide a score that wasn't drawn.
        gScoreRect = {};
        gScoreToDraw = -1;
        gShowScore = c.showScore;
        gGameChoice = c.gameChoice;
        game.fCheated = c.cheated;
        game.score = 52;
        game.DrawScore();
        EXPECT_EQ(!RectIsEmpty(gScoreRect), c.drawn) << c.name;
        if (c.drawn) {
            EXPECT_EQ(gScoreToDraw, c.shown) << c.name;
            EXPECT_EQ(CellColour(2), DigitColour(c.shown % 10)) << c.name;
        }
    }
    gGameChoice = 0;
}

// A button that notes its commands and what the window showed when each ran.
class NotingButton : public CGiveUpButton {
public:
    // The samples are taken during the call because the order matters: the middle of the button
    // must already show the normal picture while the tracking mode is still that of a press.
    void DoCommand() override
    {
        const int x = (fButtonRect.left + fButtonRect.right) / 2, y = (fButtonRect.top + fButtonRect.bottom) / 2;
        lookAtCommand.push_back(PixelAt(gKPLWindow->Pixels(), x, y));
        modeAtCommand.push_back(gMouseTrackingMode);
    }
    std::vector<uint32_t> lookAtCommand;
    std::vector<int32_t> modeAtCommand;
};

TEST_F(ScoreAndButtons, PlacementFollowsTheWindowSize)
{
    // Rectangles are top, left, bottom, right. Give-up and help are 40 pixels wide and end 20
    // pixels from the right edge: at size 3 the window is 636 wide, so they run from 576 to 616.
    // The draw button's place grows with the size instead.
    struct Case {
        int16_t size;
        KPLRect giveUp, help, draw;
    } cases[] = {
        {1, {30, 448, 55, 488}, {5, 448, 25, 488}, {84, 12, 137, 50}},
        {3, {30, 576, 55, 616}, {5, 576, 25, 616}, {115, 16, 183, 64}},
        {7, {30, 1400, 55, 1440}, {5, 1400, 25, 1440}, {237, 36, 387, 144}},
    };
    for (const Case &c : cases) {
        gWindowSize = c.size;
        SetWindowSizeGlobals();
        CGiveUpButton giveUp;
        CHelpButton help;
        CDrawButton draw;
        giveUp.IButton(8100);
        help.IButton(8104);
        draw.IButton(0);
        EXPECT_EQ(giveUp.fButtonRect, c.giveUp) << "size " << c.size;
        EXPECT_EQ(help.fButtonRect, c.help) << "size " << c.size;
        EXPECT_EQ(draw.fButtonRect, c.draw) << "size " << c.size;
        EXPECT_EQ(giveUp.fVisible, 0);
    }
    gWindowSize = 3;
    SetWindowSizeGlobals();
}

TEST_F(ScoreAndButtons, OnceDrawnAButtonIsHitOnlyOnItsPicture)
{
    CGiveUpButton button;
    button.IButton(8100);
    const int16_t W = gWindowWidth;
    EXPECT_FALSE(button.PtInButton({40, static_cast<int16_t>(W - 40)})) << "hidden: nothing is hit";
    button.Show();
    // The 30 x 16 picture centred in the 40 x 25 place.
    const KPLRect picture{34, static_cast<int16_t>(W - 55), 50, static_cast<int16_t>(W - 25)};
    // Showing replaces the 40 x 25 place with the picture's own rectangle: (40 - 30) / 2 = 5 moves
    // the left edge from W - 60 to W - 55, and (25 - 16) / 2 = 4 moves the top from 30 to 34.
    EXPECT_EQ(button.fButtonRect, picture);
    // The top and left edges belong to the button, the bottom and right ones don't: row 49 hits
    // and row 50 misses, column W - 26 hits and column W - 25 misses.
    struct Case {
        int v, h;
        bool hit;
    } cases[] = {
        {34, W - 55, true},  {49, W - 26, true},  {50, W - 40, false}, {40, W - 25, false},
        {33, W - 40, false}, {40, W - 56, false}, {31, W - 58, false}, // in the place, outside the picture
    };
    for (const Case &c : cases)
        EXPECT_EQ(button.PtInButton({static_cast<int16_t>(c.v), static_cast<int16_t>(c.h)}) != 0, c.hit)
            << c.v << ", " << c.h;
    EXPECT_EQ(Table(W - 40, 42), kButton);
    EXPECT_EQ(Screen(W - 40, 42), kButton);
    button.Hide();
    EXPECT_FALSE(button.PtInButton({40, static_cast<int16_t>(W - 40)}));
    // Hiding has to put the table back in off-screen 1 as well as in the window, or a later copy
    // would bring the button back.
    EXPECT_EQ(Table(W - 40, 42), FeltAt(W - 40, 42));
    EXPECT_EQ(Screen(W - 40, 42), FeltAt(W - 40, 42));
}

TEST_F(ScoreAndButtons, APressRunsTheCommandOnlyWhenReleasedInside)
{
    const int16_t W = gWindowWidth;
    const KPLPoint inside{42, static_cast<int16_t>(W - 40)}, outside{200, 200};
    // The moves run between press and release, and the last position decides: leaving draws the
    // normal picture and cancels the command, coming back presses it again. The hidden button's
    // press is tracked too, but its release runs nothing and the table stays bare.
    struct Case {
        const char *name;
        bool shown;
        std::vector<KPLPoint> moves;
        size_t commands;
        uint32_t lookBeforeRelease;
    } cases[] = {
        {"pressed and released", true, {}, 1, kButtonPressed},
        {"moved out", true, {outside}, 0, kButton},
        {"moved out and back in", true, {outside, inside}, 1, kButtonPressed},
        {"moved about inside", true, {inside, inside}, 1, kButtonPressed},
        {"a hidden button", false, {inside}, 0, FeltAt(W - 40, 42)},
    };
    for (const Case &c : cases) {
        NotingButton button;
        button.IButton(8100);
        if (c.shown)
            button.Show();
        EXPECT_EQ(button.TrackButtonPress(), 1);
        EXPECT_EQ(gMouseTrackingMode, 2) << c.name;
        EXPECT_EQ(gCurrentButtonToTrack, &button) << c.name;
        for (const KPLPoint &p : c.moves)
            button.DoMouseMoved(p);
        EXPECT_EQ(Screen(inside.h, inside.v), c.lookBeforeRelease) << c.name;
        button.DoMouseUp();
        EXPECT_EQ(button.lookAtCommand.size(), c.commands) << c.name;
        for (uint32_t look : button.lookAtCommand)
            EXPECT_EQ(look, kButton) << c.name << ": drawn normal before the command";
        for (int32_t mode : button.modeAtCommand)
            EXPECT_EQ(mode, 2) << c.name << ": the command runs while the press is tracked";
        EXPECT_EQ(gMouseTrackingMode, 7) << c.name;
        EXPECT_EQ(gCurrentButtonToTrack, nullptr) << c.name;
        EXPECT_EQ(Screen(inside.h, inside.v), c.shown ? kButton : FeltAt(inside.h, inside.v)) << c.name;
        // The next row needs a bare table: the hidden-button row expects felt at this very spot.
        button.Hide();
    }
}

TEST_F(ScoreAndButtons, TheButtonsCommandsGoToTheShell)
{
    std::vector<std::string> asked;
    TAVShellHooks hooks;
    hooks.giveUp = [&] { asked.push_back("give up"); };
    hooks.displayHelp = [&] { asked.push_back("help"); };
    SetShellHooks(hooks);
    CGiveUpButton giveUp;
    CHelpButton help;
    giveUp.DoCommand();
    help.DoCommand();
    EXPECT_EQ(asked, (std::vector<std::string>{"give up", "help"}));
}

TEST_F(ScoreAndButtons, AShownButtonIsShownAgainAfterItMoves)
{
    CHelpButton help;
    help.IButton(8104);
    help.Show();
    const int16_t oldRight = gWindowWidth;
    // A new size: a new place, shown there (the old one goes with the full redraw).
    gWindowSize = 4;
    SetWindowSizeGlobals();
    // The off-screen views must be rebuilt for the new size before Move, which draws the button
    // into them at its new place.
    ASSERT_EQ(AllocateEverything(), 0);
    ASSERT_EQ(UpdateOffscreenViews(), 0);
    window.Size(gWindowWidth, gWindowHeight);
    help.Move();
    EXPECT_EQ(help.fVisible, 1);
    // The place is 20 pixels high and the picture 16, so the centred top is 5 + (20 - 16) / 2 = 7.
    EXPECT_EQ(help.fButtonRect, (KPLRect{7, static_cast<int16_t>(gWindowWidth - 55), 23, static_cast<int16_t>(gWindowWidth - 25)}));
    EXPECT_EQ(Screen(gWindowWidth - 40, 15), kHelp);
    EXPECT_NE(oldRight, gWindowWidth);
    // A hidden button stays hidden.
    help.Hide();
    help.Move();
    EXPECT_EQ(help.fVisible, 0);
    EXPECT_EQ(Screen(gWindowWidth - 40, 15), FeltAt(gWindowWidth - 40, 15));
    gWindowSize = 3;
    SetWindowSizeGlobals();
}

} // namespace
