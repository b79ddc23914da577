// The main window's drawing requests on a real X server: a copy from the
// table is on the screen as soon as the request returns.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "CBackgroundManager.h"
#include "GtkScreen.h"
#include "TableFixture.h"
#include "TableViews.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVWindow.h"

using namespace gtkscreen;
using namespace tabletest;

namespace {
// Replaces the first-expose hook with a counter, so the test can tell that it ran once for the
// shown window and not again for the requested copy.
struct TableWindow : TestWindow<TAVWindow> {
    int firstExposes = 0;
    void FirstExpose() override { ++firstExposes; }
};
} // namespace

TEST(DisplayTableWindow, ARequestedCopyIsOnTheScreenWhenDrawReturns)
{
    PictureDir dir;
    AddTablePictures(dir, 48, 68);
    dir.Install();
    TableWindow w;
    w.Build();
    gTheWindow = &w;
    gWindowSize = 3;
    w.FixWindowSize();
    PrepareTableDrawing();
    ASSERT_TRUE(MakeTableViews());
    w.Show();
    Pump();
    EXPECT_EQ(w.firstExposes, 1);
    EXPECT_EQ(ScreenPixel(w.drawingArea, 100, 100), kFelt) << "a plain expose shows the table";

    // Only the offscreen is painted here. Source and destination are the same rectangle, so (50,
    // 40), inside it, must turn red while (100, 100), outside it, keeps the felt.
    KPLRect r{20, 30, 60, 90};
    gOffscreen1->SetForeColor(&gMyRedColor);
    gOffscreen1->Paint(&r);
    gSrcRect = r;
    gDestRect = r;
    gDrawingMode = 1;
    w.Draw();
    EXPECT_EQ(gDrawingMode, 0);
    // There is no Pump() after Draw(), so red here can only come from the copy made within that
    // call.
    EXPECT_EQ(ScreenPixel(w.drawingArea, 50, 40), KPLPixelOf(gMyRedColor)) << "no event was dispatched in between";
    EXPECT_EQ(ScreenPixel(w.drawingArea, 100, 100), kFelt);
    EXPECT_EQ(w.firstExposes, 1);

    DisposeAllTheOffscreenStuff();
    gBGManager.FREE();
    // The global points at the local w, so it is cleared before w goes out of scope.
    gTheWindow = nullptr;
}
