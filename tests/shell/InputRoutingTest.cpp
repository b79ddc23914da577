// Keys and pointer events as the main window routes them, without a display.
#include "CKlondike.h"
#include "ProgramTestSupport.h"

namespace programtest {
namespace {

// Key presses and pointer events are sent in by hand, and the tests look at the globals they
// change: modifier bits, the key held, the highlight, the tracking mode and the layout. A press
// sets gMouseTrackingMode, later moves and the release are routed by it, and the release returns
// it to 7, which means that nothing is tracked. The idle tick does its win check in that resting
// mode. The fixture gives each test a window of pixels and points gTheWindow at it.
constexpr uint32_t kShiftL = 0xFFE1, kShiftR = 0xFFE2, kControlL = 0xFFE3, kControlR = 0xFFE4, kMenuKey = 0xFF67;
constexpr uint32_t kBackSpace = 0xFF08, kLeftArrow = 0xFF51;

// A button that counts what reaches it.
struct CountingButton : CMyButton {
    int moves = 0;
    int ups = 0;
    // Moves are only counted, whereas a release is passed on to the base class, so the button's
    // own handling of it still runs.
    void DoMouseMoved(KPLPoint) override { ++moves; }
    void DoMouseUp() override
    {
        ++ups;
        CMyButton::DoMouseUp();
    }
};

class InputRoutingTest : public ProgramTest {
protected:
    // The base set-up runs first. gTheWindow then points at a member of the fixture, so it is
    // valid only during the test.
    void SetUp() override
    {
        ProgramTest::SetUp();
        window.Init(0); // no display: a window of pixels only
        gTheWindow = &window;
    }

    void Type(uint32_t keysym)
    {
        KeyPress(keysym);
        KeyRelease(keysym);
    }

    // The middle of the top card of a pile.
    KPLPoint OnTopCard(int16_t pile)
    {
        CPile *p = gGame->GetPile(pile);
        // Cards in a pile are numbered from 1, so the number of cards is also the number of the
        // top one.
        const KPLRect r = p->CardRect(p->GetNumberOfCards());
        // A point takes its vertical coordinate first, hence top and bottom before left and right.
        return KPLPoint{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
    }

    TAVWindow window;
};

TEST_F(InputRoutingTest, ModifierKeysSetTheirBitsUntilReleased)
{
    struct Case {
        uint32_t keysym;
        short bit;
    };
    // Left and right keys share a bit: 1 for Shift, 2 for Control, 4 for the menu key.
    for (const Case c : {Case{kShiftL, 1}, Case{kShiftR, 1}, Case{kControlL, 2}, Case{kControlR, 2}, Case{kMenuKey, 4}}) {
        SCOPED_TRACE(c.keysym);
        KeyPress(c.keysym);
        EXPECT_EQ(GetModifiers(), c.bit);
        EXPECT_EQ(gCurrentKeyPressed, ' ') << "a modifier is not a key press";
        KeyRelease(c.keysym);
        EXPECT_EQ(GetModifiers(), 0);
    }
}

TEST_F(InputRoutingTest, HeldRankAndSuitKeysHighlightUntilReleased)
{
    NewDeal(kKlondike);
    struct Case {
        uint32_t keysym;
        int16_t hilite;
    };
    // Ranks highlight as positive numbers and suits as negative ones, in either letter case. The
    // shifted 0 key gives ')' and still means ten; a letter that names neither gives 0.
    const Case cases[] = {{'k', 13}, {'a', 1}, {'0', 10}, {')', 10}, {'H', -4}, {'s', -1},
                          {kLeftArrow, 12}, // only the low byte counts: Left is Q
                          {'m', 0},         {'x', 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keysym);
        KeyPress(c.keysym);
        // For the Left key, 0xFF51 & 0xFF is 0x51, the letter Q, so rank 12 lights up.
        EXPECT_EQ(gCurrentKeyPressed, static_cast<uint8_t>(c.keysym & 0xFF));
        EXPECT_EQ(gTheCardList.GetHiliteNumber(), c.hilite);
        KeyRelease(c.keysym);
        EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
        EXPECT_EQ(gCurrentKeyPressed, ' ');
    }
}

TEST_F(InputRoutingTest, ControlAndMenuKeysTurnLettersIntoNothing)
{
    NewDeal(kKlondike);
    for (uint32_t modifier : {kControlL, kMenuKey}) {
        SCOPED_TRACE(modifier);
        // The modifier goes down before the letter and comes up after it, so its bit is set for
        // the whole life of the letter key.
        KeyPress(modifier);
        KeyPress('k');
        EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
        KeyRelease('k');
        KeyRelease(modifier);
    }
    // Without a game no key does anything.
    EndTheDeal();
    KeyPress('k');
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
    KeyRelease('k');
    // The space bar deals from the stock of a game in play; it does not start one, so gGame stays
    // null.
    Type(' ');
    EXPECT_EQ(gGame, nullptr);
}

TEST_F(InputRoutingTest, SpaceDealsFromTheStockAndBackSpaceTakesItBack)
{
    NewDeal(kKlondike);
    const std::vector<int> dealt = Layout();
    Type(' ');
    EXPECT_NE(Layout(), dealt);
    // The deal from the stock is recorded as one move, so a single Backspace restores the layout
    // and empties the history.
    EXPECT_EQ(gCanDoUndo, 1);
    Type(kBackSpace);
    EXPECT_EQ(Layout(), dealt);
    EXPECT_EQ(gCanDoUndo, 0);
    Type(kBackSpace); // nothing left to undo
    EXPECT_EQ(Layout(), dealt);
}

TEST_F(InputRoutingTest, LosingTheFocusForgetsHeldKeysAndThePointer)
{
    NewDeal(kKlondike);
    gKPLMouseX = 40;
    gKPLMouseY = 50;
    KeyPress(kControlL); // then Control+Z iconifies, and the release goes elsewhere
    KeyPress(kShiftL);
    KeyPress('q');
    window.FocusLost();
    EXPECT_EQ(GetModifiers(), 0);
    EXPECT_EQ(gCurrentKeyPressed, ' ');
    EXPECT_EQ(gKPLMouseX, -1);
    EXPECT_EQ(gKPLMouseY, -1);

    // A Control bit left over from before would turn this letter into nothing.
    KeyPress('k');
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), 13) << "letters work again after the focus comes back";
    KeyRelease('k');
}

TEST_F(InputRoutingTest, PointerEventsGoWhereTheTrackingModeSays)
{
    NewDeal(kKlondike);
    CountingButton button;
    gScoreRect = {100, 100, 146, 190};
    const KPLPoint inScore{120, 120}, outside{400, 400};
    // Only mode 2 passes moves and releases to the button, and only mode 3 clears gInScore when
    // the pointer leaves the box. The other modes listed leave both alone.
    struct Case {
        int32_t mode;
        int buttonMoves;
        int buttonUps;
        uint8_t inScoreAfterMove;
    };
    const Case cases[] = {
        {2, 1, 1, 1}, {3, 0, 0, 0}, {4, 0, 0, 1}, {6, 0, 0, 1}, {7, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        button.moves = button.ups = 0;
        gCurrentButtonToTrack = &button;
        // Starts at 1 with the pointer outside the box, so a 0 afterwards shows that the move was
        // tested against gScoreRect.
        gInScore = 1;
        gMouseTrackingMode = c.mode;
        window.MouseMoved(outside, 0, 0);
        EXPECT_EQ(button.moves, c.buttonMoves);
        EXPECT_EQ(gInScore, c.inScoreAfterMove);
        window.MouseUp(outside, 0, 0);
        EXPECT_EQ(button.ups, c.buttonUps);
        EXPECT_EQ(gMouseTrackingMode, 7);
    }
    // The button is a local variable, so the global must not keep its address after the test.
    gCurrentButtonToTrack = nullptr;

    // A press on the score box with the score shown tracks the box; hidden, it goes to the game only.
    gShowScore = 1;
    window.Click(inScore, 0, 0);
    // While the box is tracked, gInScore follows the pointer out and back in, and the release ends
    // the tracking.
    EXPECT_EQ(gMouseTrackingMode, 3);
    EXPECT_EQ(gInScore, 1);
    window.MouseMoved(outside, 0, 0);
    EXPECT_EQ(gInScore, 0);
    window.MouseMoved(inScore, 0, 0);
    EXPECT_EQ(gInScore, 1);
    window.MouseUp(inScore, 0, 0);
    EXPECT_EQ(gMouseTrackingMode, 7);
    gShowScore = 0;
    window.Click(inScore, 0, 0);
    EXPECT_EQ(gMouseTrackingMode, 7);
    gShowScore = 1;
}

TEST_F(InputRoutingTest, APressOnACardDragsItUntilTheRelease)
{
    NewDeal(kKlondike);
    const std::vector<int> dealt = Layout();
    window.Click(OnTopCard(CKlondike::kLastColumn), 0, 0);
    EXPECT_EQ(gMouseTrackingMode, 0) << "the top card of a column is dragged alone";
    // The card is let go where it was picked up.
    window.MouseUp(OnTopCard(CKlondike::kLastColumn), 0, 0);
    EXPECT_EQ(gMouseTrackingMode, 7);
    // The window's own handler sees the same release again: nothing more happens.
    const std::vector<int> afterRelease = Layout();
    window.MouseUp(OnTopCard(CKlondike::kLastColumn), 0, 0);
    EXPECT_EQ(Layout(), afterRelease);
    EXPECT_EQ(gMouseTrackingMode, 7);

    // A pop-up ends with the release too.
    gPopUpCardPile = gGame->GetPile(2);
    gMouseTrackingMode = 5;
    // The point lies outside the window, yet the release still clears the pile and the mode.
    window.MouseUp(KPLPoint{-5, -5}, 0, 0);
    EXPECT_EQ(gPopUpCardPile, nullptr);
    EXPECT_EQ(gMouseTrackingMode, 7);
}

TEST_F(InputRoutingTest, TheTickWorksOnlyWhileNoTrackingIsUnderWay)
{
    NewDeal(kKlondike);
    gGame->fWinScore = gGame->Score(); // the next win check finds the deal won
    // Reads gGame anew at each call, because a win puts another deal in its place.
    const auto won = [] { return gGame->Score() == gGame->fWinScore; };
    for (int32_t mode : {0, 1, 2, 3, 5, 6}) {
        gMouseTrackingMode = mode;
        // A tick during tracking must not replace the deal, or a card being dragged would belong
        // to a game that is gone.
        gApp.Idle();
        EXPECT_TRUE(won()) << "mode " << mode << ": the won deal is still on the table";
    }
    gMouseTrackingMode = 7;
    gApp.Idle();
    EXPECT_FALSE(won()) << "the won deal is followed by the next";
}

} // namespace
} // namespace programtest
