// The window and the cursors on a real X server.
#include <gtest/gtest.h>

#include "GtkScreen.h"
#include "KPLCursor.h"
#include "KPLWindow.h"
#include "ResidentPages.h"

#include <chrono>
#include <functional>

#include <gtk/gtk.h>

using namespace gtkscreen;

namespace {
// A window built the way the program builds it: box, event box, drawing area.
struct PaintingWindow : TestWindow<KPLWindow> {
    int exposes = 0;
    uint32_t colour = 0x00FF00;
    KPLRect lastArea{};
    void Expose(KPLRect *area) override
    {
        ++exposes;
        lastArea = *area;
        KPLColor c{static_cast<uint16_t>((colour >> 16) * 257), static_cast<uint16_t>(((colour >> 8) & 255) * 257),
                   static_cast<uint16_t>((colour & 255) * 257)};
        SetForeColor(&c);
        Paint(area);
    }
};

KPLColor ColourOf(uint32_t pixel)
{
    return {static_cast<uint16_t>((pixel >> 16) * 257), static_cast<uint16_t>(((pixel >> 8) & 255) * 257),
            static_cast<uint16_t>((pixel & 255) * 257)};
}

// A window whose Expose runs what the test gives it.
struct ScriptedWindow : TestWindow<KPLWindow> {
    std::function<void(const KPLRect &)> draw;
    void Expose(KPLRect *area) override
    {
        if (draw)
            draw(*area);
    }
    void PaintIn(KPLRect r, uint32_t pixel)
    {
        KPLColor c = ColourOf(pixel);
        SetForeColor(&c);
        Paint(&r);
    }
};

} // namespace

TEST(DisplayWindow, ShowsMovesSizesAndTakesItsTitle)
{
    PaintingWindow w;
    w.Build();
    ASSERT_NE(w.window, nullptr);
    EXPECT_EQ(gKPLWindow, &w);
    w.Size(200, 150);
    w.Move(30, 40);
    w.SetTitle("A patience table");
    w.Show();
    Pump();
    EXPECT_TRUE(gtk_widget_get_mapped(w.window));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w.window)), "A patience table");
    GtkAllocation a;
    gtk_widget_get_allocation(w.drawingArea, &a);
    EXPECT_EQ(a.width, 200);
    EXPECT_EQ(a.height, 150);
    KPLPoint where{};
    w.GetPosition(&where);
    EXPECT_EQ(where.h, 30);
    EXPECT_EQ(where.v, 40);
    EXPECT_EQ(w.bounds, (KPLRect{0, 0, 150, 200})) << "Move leaves the view's bounds";

    w.Size(260, 180);
    Pump();
    gtk_widget_get_allocation(w.drawingArea, &a);
    EXPECT_EQ(a.width, 260);
    EXPECT_EQ(a.height, 180);

    w.Hide();
    Pump();
    EXPECT_FALSE(gtk_widget_get_mapped(w.window));
    EXPECT_EQ(w.visible, 0);
}

TEST(DisplayWindow, DrawRequestIsOnTheScreenWhenItReturns)
{
    PaintingWindow w;
    w.Build();
    w.Size(120, 90);

    // Before the drawing area is realised a request does nothing.
    KPLRect early{0, 0, 10, 10};
    w.Invalidate(&early);
    EXPECT_EQ(w.exposes, 0);

    w.Show();
    Pump();
    ASSERT_TRUE(gtk_widget_get_realized(w.drawingArea));

    for (uint32_t colour : {0xFF0000u, 0x0000FFu, 0x10E020u}) {
        w.colour = colour;
        int before = w.exposes;
        KPLRect r{20, 30, 50, 70};
        w.Invalidate(&r); // no event is handled between this and the read-back
        EXPECT_EQ(w.exposes, before + 1);
        EXPECT_EQ(w.lastArea, r);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 30, 20), colour);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 69, 49), colour);
        EXPECT_NE(ScreenPixel(w.drawingArea, 29, 20), colour);
    }
}

TEST(DisplayWindow, CursorsAreBuiltAndShownOnce)
{
    PaintingWindow w;
    w.Build();
    w.Size(50, 50);
    w.Show();
    Pump();
    GdkWindow *gw = gtk_widget_get_window(w.window);

    LoadAllCursors();
    for (int16_t id = 0; id < kKPLCursorCount; ++id)
        ASSERT_NE(FindCursorByID(id), nullptr) << id;
    EXPECT_EQ(FindCursorByID(20), nullptr);

    GdkCursor *other = gdk_cursor_new_for_display(gdk_window_get_display(gw), GDK_CROSS);
    struct Step {
        const char *what;
        void (*act)();
        bool setsOnWindow;
    };
    const Step steps[] = {
        {"a built-in cursor is set", [] { KPLShowCursor(10); }, true},
        {"the same one again is not set again", [] { KPLShowCursor(10); }, false},
        {"an unknown id changes nothing", [] { KPLShowCursor(20); }, false},
        {"the arrow is set", [] { KPLShowArrowCursor(); }, true},
        {"the arrow twice is set once", [] { KPLShowArrowCursor(); }, false},
        {"the watch is always set", [] { KPLShowWatchCursor(); }, true},
        {"the arrow after the watch is set again", [] { KPLShowArrowCursor(); }, true},
        {"after the arrow the same built-in cursor is set again", [] { KPLShowCursor(10); }, true},
    };
    for (const Step &s : steps) {
        gdk_window_set_cursor(gw, other);
        s.act();
        EXPECT_EQ(gdk_window_get_cursor(gw) != other, s.setsOnWindow) << s.what;
    }
    EXPECT_EQ(gdk_window_get_cursor(gw), FindCursorByID(10)->cursor);

    // Destroying the cursor on show puts up the stock arrow.
    KPLShowCursor(12);
    gdk_window_set_cursor(gw, other);
    KPLCursor *red = FindCursorByID(12);
    delete red; // it leaves the list as well
    EXPECT_EQ(FindCursorByID(12), nullptr);
    GdkCursor *now = gdk_window_get_cursor(gw);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(gdk_cursor_get_cursor_type(now), GDK_LEFT_PTR);
    g_object_unref(other);
}

// Whether the buffer keeps the whole picture (as tests keep it) or serves one
// drawing at a time (as the program has it), the screen shows the same: what
// an Expose leaves alone stays as it was on the screen.
TEST(DisplayWindow, WhatAnExposeLeavesAloneStaysOnTheScreen)
{
    constexpr uint32_t kGreen = 0x00FF00, kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00;
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "the whole picture kept" : "one drawing at a time");
        ScriptedWindow w;
        w.keepPixels = keep;
        w.Build();
        w.Size(700, 400); // large enough for a buffer of its own pages
        w.draw = [&w](const KPLRect &area) { w.PaintIn(area, kGreen); };
        w.Show();
        Pump();
        ASSERT_TRUE(gtk_widget_get_realized(w.drawingArea));
        const KPLRect all{0, 0, 400, 700};
        w.Invalidate(&all);
        ASSERT_EQ(ScreenPixel(w.drawingArea, 60, 25), kGreen);

        // Part of the area drawn: the rest keeps what the screen showed.
        const KPLRect r{20, 30, 50, 70};
        w.draw = [&w](const KPLRect &) { w.PaintIn({20, 30, 50, 50}, kRed); };
        w.Invalidate(&r);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 40, 25), kRed);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 60, 25), kGreen);

        // Nothing drawn (a request that only sets a mask): nothing changes.
        w.draw = [](const KPLRect &) {};
        w.Invalidate(&r);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 40, 25), kRed);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 60, 25), kGreen);

        // An area beside the window (a button placed for a larger size).
        const KPLRect beyond{20, 800, 60, 900};
        w.draw = [&w](const KPLRect &area) { w.PaintIn(area, kRed); };
        w.Invalidate(&beyond);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 690, 25), kGreen);

        // A drawing made while another is under way: the inner one draws
        // nothing inside the outer area and yellow outside it, and what the
        // outer drew before it is not lost.
        const KPLRect outer{100, 100, 200, 200}, inner{150, 150, 250, 250};
        bool nested = false;
        w.draw = [&](const KPLRect &) {
            if (nested) {
                w.PaintIn({200, 200, 250, 250}, kYellow);
                return;
            }
            w.PaintIn(outer, kBlue);
            nested = true;
            KPLRect in = inner;
            w.Invalidate(&in);
            nested = false;
        };
        w.Invalidate(&outer);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 170, 170), kBlue);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 220, 220), kYellow);
        EXPECT_EQ(ScreenPixel(w.drawingArea, 220, 160), kGreen) << "inside the inner area, drawn by neither";

        // A plain expose of the toolkit draws anew as well.
        w.draw = [&w](const KPLRect &area) { w.PaintIn(area, kGreen); };
        gtk_widget_queue_draw(w.drawingArea);
        Pump();
        EXPECT_EQ(ScreenPixel(w.drawingArea, 170, 170), kGreen);

        // The program's buffer gives its memory back once drawing pauses, and
        // not between drawings that follow each other closely; the kept
        // picture stays in memory.
        using Clock = std::chrono::steady_clock;
        w.Invalidate(&all);
        EXPECT_GT(ResidentPages(*w.Pixels()), 0u);
        auto last = Clock::now();
        for (int i = 0; i < 20; ++i) {
            w.Invalidate(&r);
            last = Clock::now();
            Pump(5);
        }
        // Only when this process was not held up for most of the pause.
        if (Clock::now() - last < std::chrono::milliseconds(150)) {
            EXPECT_GT(ResidentPages(*w.Pixels()), 0u) << "while drawing goes on";
        }
        if (keep) {
            Pump(300);
            EXPECT_GT(ResidentPages(*w.Pixels()), 0u);
        } else {
            const auto end = Clock::now() + std::chrono::seconds(5);
            while (ResidentPages(*w.Pixels()) != 0 && Clock::now() < end)
                Pump(10);
            EXPECT_EQ(ResidentPages(*w.Pixels()), 0u);
        }
        EXPECT_EQ(ScreenPixel(w.drawingArea, 690, 390), kGreen);
    }
}
