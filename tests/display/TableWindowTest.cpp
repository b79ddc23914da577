// The main window's drawing requests on a real X server: a copy from the
// table is on the screen as soon as the request returns.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "CBackgroundManager.h"
#include "TableFixture.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVWindow.h"

using namespace tabletest;

namespace {
void PumpEvents()
{
    for (int i = 0; i < 50; ++i) {
        while (gtk_events_pending())
            gtk_main_iteration();
        g_usleep(2000);
    }
}

uint32_t ScreenAt(GtkWidget *area, int x, int y)
{
    GdkPixbuf *pb = gdk_pixbuf_get_from_window(gtk_widget_get_window(area), x, y, 1, 1);
    if (!pb)
        return 0xFFFFFFFF;
    const guchar *p = gdk_pixbuf_get_pixels(pb);
    uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    g_object_unref(pb);
    return v;
}

struct TableWindow : TAVWindow {
    int firstExposes = 0;
    void FirstExpose() override { ++firstExposes; }
    void Build()
    {
        Init(0);
        vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_container_add(GTK_CONTAINER(window), vbox);
        eventBox = gtk_event_box_new();
        gtk_box_pack_end(GTK_BOX(vbox), eventBox, TRUE, TRUE, 0);
        GtkWidget *area = gtk_drawing_area_new();
        gtk_container_add(GTK_CONTAINER(eventBox), area);
        SetDrawingArea(area);
        gtk_widget_show_all(vbox);
    }
    ~TableWindow() override
    {
        if (window)
            gtk_widget_destroy(window);
    }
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
    gCardCurve = 8;
    SetUpColors();
    SetUpCardMask();
    gBGManager.IBGManager();
    gGameChoice = 0;
    gErrorCode = 0;
    ASSERT_EQ(AllocateEverything(), 0);
    ASSERT_EQ(UpdateOffscreenViews(), 0);
    w.Show();
    PumpEvents();
    EXPECT_EQ(w.firstExposes, 1);
    EXPECT_EQ(ScreenAt(w.drawingArea, 100, 100), kFelt) << "a plain expose shows the table";

    KPLRect r{20, 30, 60, 90};
    gOffscreen1->SetForeColor(&gMyRedColor);
    gOffscreen1->Paint(&r);
    gSrcRect = r;
    gDestRect = r;
    gDrawingMode = 1;
    w.Draw();
    EXPECT_EQ(gDrawingMode, 0);
    EXPECT_EQ(ScreenAt(w.drawingArea, 50, 40), KPLPixelOf(gMyRedColor)) << "no event was dispatched in between";
    EXPECT_EQ(ScreenAt(w.drawingArea, 100, 100), kFelt);
    EXPECT_EQ(w.firstExposes, 1);

    DisposeAllTheOffscreenStuff();
    gBGManager.FREE();
    gTheWindow = nullptr;
}
