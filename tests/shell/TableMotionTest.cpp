// Moves made with the mouse on a real table (off-screen set, window buffer,
// card pictures of known colours): while cards move the window never shows
// anything but the table and the moving cards, and afterwards it shows
// exactly the table of off-screen 1.
#include <cstring>
#include <functional>
#include <string>

#include "CBackgroundManager.h"
#include "EngineTestSupport.h"
#include "TableFixture.h"
#include "TableViews.h"
#include "TAVCardImages.h"
#include "TAVDragState.h"
#include "TAVOffscreenSet.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"

using namespace enginetest;
using namespace tabletest;

namespace {
// Plays mouse gestures on a FreeCell table and checks both every frame drawn on the way and the
// final picture. Lay builds the piles, draws them into off-screen 1, copies that to the window and
// fills off-screen 2 with a marker colour; Press, MoveBy and Release then drive the game through
// the mouse globals. The clock installed in SetUp calls CheckWindow on each read while watching is
// on, so frames inside an animation are seen too. At the end the window is compared with
// off-screen 1.
constexpr uint32_t kStale = 0xFF00FF; // painted into off-screen 2 before every move

struct Offset {
    int dv, dh;
};

// The motion that puts the pressed card's top-left dv below `to`'s.
Offset Onto(CGame &g, int16_t pile, int16_t card, const KPLRect &to, int dv)
{
    // The result is relative to where the card lies now: a card at top 100 meant to land 20 below
    // a top of 60 gives dv = 60 + 20 - 100 = -20.
    const KPLRect r = g.GetPile(pile)->CardRect(card);
    return {to.top + dv - r.top, to.left - r.left};
}
} // namespace

class TableMotion : public EngineTest {
protected:
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        AddTablePictures(*dir, 48, 68);
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        // Index 3 is the 636 x 400 table with 48 x 68 cards, the size the pictures were made in;
        // the globals derived from it must be set before window.Size reads them.
        gWindowSize = 3;
        SetWindowSizeGlobals();
        SetUpOffScreenRectArray();
        PrepareTableDrawing();
        gShowScore = 0;
        gFlyingCardsOn = 1;
        gThrowsAllowed = 1;
        ASSERT_TRUE(MakeTableViews());
        window.Init(0);
        window.Size(gWindowWidth, gWindowHeight);
        gTheWindow = &window;
        // Every read of the clock is a frame: the window is checked there.
        SetFrameClock([this] {
            // Time moves only when it is read, 9 per read, so waits on this clock finish without
            // real delay.
            now += 9;
            if (watching)
                CheckWindow();
            return now;
        });
    }
    void TearDown() override
    {
        // The clock function captures this fixture, so it goes first, before anything it looks at
        // is torn down.
        SetFrameClock({});
        gTheWindow = nullptr;
        gDrawView = nullptr;
        EngineTest::TearDown();
        DisposeAllTheOffscreenStuff();
        gBGManager.FREE();
        gKPLMouseX = gKPLMouseY = 0;
    }

    CFreeCell &Lay(const std::vector<Layout> &piles)
    {
        gDrawView = nullptr;
        CFreeCell &g = EmptyTableWith<CFreeCell>(piles);
        gDrawView = gOffscreen1;
        g.Draw();
        CopyToWindow(1, window.bounds);
        // Whatever off-screen 2 held must never reach the window.
        KPLPixels *two = gOffscreen2->Pixels();
        for (int y = 0; y < two->Height(); ++y)
            for (int x = 0; x < two->Width(); ++x)
                two->Row(y)[x] = kStale;
        return g;
    }

    void CheckWindow()
    {
        const KPLPixels *w = window.Pixels();
        for (int y = 0; y < w->Height(); ++y)
            for (int x = 0; x < w->Width(); ++x)
                if (w->Get(x, y) == kStale) {
                    // Stops at the first hit, so staleSightings counts bad frames, not pixels.
                    ++staleSightings;
                    return;
                }
    }

    // Pixels where the window differs from off-screen 1.
    int DifferencesFromTable() const
    {
        const KPLPixels *w = window.Pixels(), *t = gOffscreen1->Pixels();
        int differ = 0;
        // Adds 1 for each row that differs anywhere, so 30 wrong pixels in one row count once.
        // Off-screen 1 must be at least as large as the window.
        for (int y = 0; y < w->Height(); ++y)
            differ += std::memcmp(w->Row(y), t->Row(y), sizeof(uint32_t) * w->Width()) != 0;
        return differ;
    }

    void Press(CGame &g, int16_t pile, int16_t card)
    {
        const KPLRect r = g.GetPile(pile)->CardRect(card);
        // Ten pixels inside the card's corner; the vertical part comes first. The mouse globals
        // and the point given to Click must agree.
        pressed = {static_cast<int16_t>(r.top + 10), static_cast<int16_t>(r.left + 10)};
        gKPLMouseY = pressed.v;
        gKPLMouseX = pressed.h;
        g.Click(pressed);
    }
    void MoveBy(CGame &g, Offset o)
    {
        // Offsets count from the press, not from the last step: {40, 0} and then {90, -10} ends 90
        // below it, not 130.
        gKPLMouseY = static_cast<int16_t>(pressed.v + o.dv);
        gKPLMouseX = static_cast<int16_t>(pressed.h + o.dh);
        DragMotion(g);
    }

    static PictureDir *dir;
    TAVWindow window;
    uint32_t now = 1000;
    bool watching = false;
    int staleSightings = 0;
    KPLPoint pressed{};
};

PictureDir *TableMotion::dir = nullptr;

TEST_F(TableMotion, TheWindowShowsOnlyTheTableAndTheMovingCardsAndEndsAsTheTable)
{
    struct Case {
        const char *name;
        const char *column3Before;
        // Cards count from 1: card 2 of "9S 8H 7C" is the 8H, and the 7C on it comes along.
        int16_t pile, card;
        // The gesture, given the game: the motion steps before the release.
        std::function<std::vector<Offset>(TableMotion &, CFreeCell &)> gesture;
        const char *column2, *column3;
    } cases[] = {
        {"a card dragged over the table and dropped", "KS 8H", 3, 2,
         [](TableMotion &, CFreeCell &g) {
             const Offset end = Onto(g, 3, 2, g.GetPile(2)->CardRect(1), 20);
             std::vector<Offset> path;
             // Odd steps swing 90 further down, so the path zigzags: for an end of {8, -80}, step
             // 1 is {91, -10} and step 2 is {2, -20}. Step 8 is the end itself.
             for (int i = 1; i <= 8; ++i)
                 path.push_back({end.dv * i / 8 + (i % 2) * 90, end.dh * i / 8});
             path.push_back(end);
             return path;
         },
         "9C 8H", "KS"},
        {"a card thrown", "KS 8H", 3, 2, [](TableMotion &, CFreeCell &) { return std::vector<Offset>{{40, 0}, {90, -10}}; },
         "9C 8H", "KS"},
        {"a click", "KS 8H", 3, 2, [](TableMotion &, CFreeCell &) { return std::vector<Offset>{}; }, "9C 8H", "KS"},
        {"a card taken far away and let go", "KS 8H", 3, 2,
         [](TableMotion &, CFreeCell &) {
             // From the second step on the pointer rests at one point, so no movement comes just
             // before the release.
             return std::vector<Offset>{{100, 150}, {150, 300}, {150, 300}, {150, 300}, {150, 300}, {150, 300},
                                        {150, 300}, {150, 300}, {150, 300}, {150, 300}, {150, 300}};
         },
         "9C", "KS 8H"},
        {"a run dragged and dropped", "9S 8H 7C", 3, 2,
         [](TableMotion &, CFreeCell &g) {
             // The layout gives pile 4 no cards, so the run goes to an empty column. Column 2 must
             // stay "9C", although the 8H would fit there as well.
             return std::vector<Offset>{{60, 100}, {40, 200}, Onto(g, 3, 2, g.GetPile(4)->CardRect(1), 0)};
         },
         "9C", "9S"},
    };
    for (const Case &c : cases) {
        CFreeCell &g = Lay({{2, "9C"}, {3, c.column3Before}});
        staleSightings = 0;
        watching = true;
        Press(g, c.pile, c.card);
        for (const Offset &o : c.gesture(*this, g))
            MoveBy(g, o);
        // The case is found by its name, so the text here must match the table above. Throws are
        // off only for this release and come back before the next case.
        if (std::string(c.name) == "a card taken far away and let go")
            gThrowsAllowed = 0;
        Release(g);
        watching = false;
        gThrowsAllowed = 1;
        EXPECT_EQ(PileText(g, 2), c.column2) << c.name;
        EXPECT_EQ(PileText(g, 3), c.column3) << c.name;
        EXPECT_EQ(staleSightings, 0) << c.name;
        // Looks once more by hand, since the last drawing may come after the last read of the
        // clock.
        CheckWindow();
        EXPECT_EQ(staleSightings, 0) << c.name;
        EXPECT_EQ(DifferencesFromTable(), 0) << c.name << ": rows of the window that differ from the table";
    }
}
