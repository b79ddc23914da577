// The main window's widgets and the toolkit events they hand on, and the
// start-up picture, on a real X server.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "GtkScreen.h"
#include "KPLSplash.h"
#include "KPLUtilities.h"
#include "KPLWindow.h"
#include "TableFixture.h"

using namespace gtkscreen;

namespace {

// Text form of a point, down before across, so the expected lists can name it: a point 12 across
// and 30 down reads "v30 h12".
std::string Where(KPLPoint p)
{
    return "v" + std::to_string(p.v) + " h" + std::to_string(p.h);
}

// A main window that writes down what reaches it.
struct RecordingWindow : TestWindow<KPLWindow> {
    // The handlers below append here in the order they are called. The event test empties it
    // before each step, so a comparison also catches a handler that ran when it should not have.
    std::vector<std::string> log;
    short Click(KPLPoint p, unsigned long, short) override
    {
        log.push_back("click " + Where(p));
        return 1;
    }
    void MouseMoved(KPLPoint p, unsigned long, short) override { log.push_back("moved " + Where(p)); }
    void MouseUp(KPLPoint p, unsigned long, short modifiers) override
    {
        log.push_back("up " + Where(p) + " m" + std::to_string(modifiers));
    }
    void KeyDown(uint32_t keysym) override { log.push_back("key down " + std::to_string(keysym)); }
    void KeyUp(uint32_t keysym) override { log.push_back("key up " + std::to_string(keysym)); }
    // Unlike the other overrides, this one runs the base handler as well, so the window's own
    // response to losing the focus still takes place.
    void FocusLost() override
    {
        KPLWindow::FocusLost();
        log.push_back("focus lost");
    }
    bool CloseBoxPressed() override
    {
        log.push_back("close box");
        return true; // keep the window for the test
    }
};

// The event takes its own reference to the GDK window because gdk_event_free drops one; without
// g_object_ref each freed event would cost the widget a reference. The widget must be realized by
// now, or it has no GDK window to name. The caller frees the event.
GdkEvent *KeyEvent(GdkEventType type, GtkWidget *widget, guint keyval, guint16 code)
{
    GdkEvent *e = gdk_event_new(type);
    e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    e->key.keyval = keyval;
    e->key.hardware_keycode = code;
    return e;
}

// Button 1 is fixed. The coordinates are doubles, as in the toolkit, so a test can pass a fraction
// and see what becomes of it.
GdkEvent *ButtonEvent(GdkEventType type, GtkWidget *widget, double x, double y, guint state)
{
    GdkEvent *e = gdk_event_new(type);
    e->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    e->button.x = x;
    e->button.y = y;
    e->button.button = 1;
    e->button.state = state;
    return e;
}

// The state mask is what tells a drag from a plain move: GDK_BUTTON1_MASK stands for the held
// button.
GdkEvent *MotionEvent(GtkWidget *widget, double x, double y, guint state)
{
    GdkEvent *e = gdk_event_new(GDK_MOTION_NOTIFY);
    e->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    e->motion.x = x;
    e->motion.y = y;
    e->motion.state = state;
    return e;
}

GdkEvent *FocusEvent(GtkWidget *widget, bool in)
{
    GdkEvent *e = gdk_event_new(GDK_FOCUS_CHANGE);
    e->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    e->focus_change.in = in;
    return e;
}

GdkEvent *DeleteEvent(GtkWidget *widget)
{
    GdkEvent *e = gdk_event_new(GDK_DELETE);
    e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    return e;
}

// The window is built, sized and shown before any event is made, since the event makers need the
// GDK windows of realized widgets.
TEST(MainWindowEvents, ToolkitEventsReachTheWindowAsPointsAndKeySymbols)
{
    RecordingWindow w;
    w.Init(0);
    w.BuildMainContent();
    ASSERT_NE(w.eventBox, nullptr);
    w.Size(200, 150);
    w.PlaceDrawingArea();
    w.Show();
    Pump(30);
    w.ConnectInput(nullptr);
    // With compression on, GDK may merge pointer motions that arrive within one frame, and a drag
    // would lose samples. It has to be off on both widgets.
    for (GtkWidget *widget : {w.eventBox, w.drawingArea})
        EXPECT_FALSE(gdk_window_get_event_compression(gtk_widget_get_window(widget)))
            << "every pointer sample is delivered";

    struct Step {
        const char *what;
        GtkWidget *target;
        GdkEvent *event;
        std::vector<std::string> expected;
    };
    // The steps run in this order on one window and build on each other. The second press of
    // keycode 45 logs nothing because the first is still held. The second shift press has no
    // release before it, and counts only because losing the focus forgets the held keys. 0xFFE1 is
    // 65505, and the press at 12.7, 30.2 loses its fractions to become v30 h12.
    const Step steps[] = {
        {"a key press", w.window, KeyEvent(GDK_KEY_PRESS, w.window, 'k', 45), {"key down 107"}},
        {"the server repeats the held key", w.window, KeyEvent(GDK_KEY_PRESS, w.window, 'k', 45), {}},
        {"its release", w.window, KeyEvent(GDK_KEY_RELEASE, w.window, 'k', 45), {"key up 107"}},
        {"shift goes down", w.window, KeyEvent(GDK_KEY_PRESS, w.window, 0xFFE1, 50), {"key down 65505"}},
        {"the focus goes", w.window, FocusEvent(w.window, false), {"focus lost"}},
        {"shift again counts after the focus came back", w.window, KeyEvent(GDK_KEY_PRESS, w.window, 0xFFE1, 50),
         {"key down 65505"}},
        {"a press", w.eventBox, ButtonEvent(GDK_BUTTON_PRESS, w.eventBox, 12.7, 30.2, 0), {"click v30 h12"}},
        // The second press of a double click comes as a plain press, then
        // this event of the toolkit's own: taking it too made one press two.
        {"the toolkit's double-press after a second press", w.eventBox,
         ButtonEvent(GDK_2BUTTON_PRESS, w.eventBox, 12, 30, 0), {}},
        {"a move with no button held", w.eventBox, MotionEvent(w.eventBox, 40, 50, 0), {}},
        {"a move with the button held", w.eventBox, MotionEvent(w.eventBox, 41, 51, GDK_BUTTON1_MASK),
         {"moved v51 h41"}},
        {"a release with shift held", w.eventBox, ButtonEvent(GDK_BUTTON_RELEASE, w.eventBox, 41, 51, GDK_SHIFT_MASK),
         {"up v51 h41 m1"}},
        {"the close box", w.window, DeleteEvent(w.window), {"close box"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        w.log.clear();
        // The globals start from values the handlers must change: all pointer events here have
        // coordinates other than 0, and a release has to clear gIsMouseDown. A move without a
        // button logs nothing but must still store the pointer's place.
        gKPLMouseX = gKPLMouseY = 0;
        gIsMouseDown = 1;
        // The type is read first because the event is freed before the last checks use it.
        const GdkEventType type = s.event->type;
        // This calls the widget's handlers directly and returns when they are done, so the log is
        // complete without running the main loop.
        gtk_widget_event(s.target, s.event);
        gdk_event_free(s.event);
        EXPECT_EQ(w.log, s.expected);
        if (type == GDK_MOTION_NOTIFY || type == GDK_BUTTON_PRESS) {
            EXPECT_NE(gKPLMouseX, 0) << "the pointer's place is kept";
        }
        if (type == GDK_BUTTON_RELEASE) {
            EXPECT_EQ(gIsMouseDown, 0);
        }
    }
    // The close box was the last step; its handler answered true, so the window must still be
    // shown.
    EXPECT_TRUE(gtk_widget_get_visible(w.window));
}

// ConnectInput is not called here, so the focus handling has to be in place without it. Both
// coordinates must go from a real place to -1, a value no point inside the window has.
TEST(MainWindowEvents, FocusLossForgetsThePointer)
{
    RecordingWindow w;
    w.Init(0);
    w.BuildMainContent();
    w.Show();
    Pump(30);
    gKPLMouseX = 20;
    gKPLMouseY = 30;
    GdkEvent *e = FocusEvent(w.window, false);
    gtk_widget_event(w.window, e);
    gdk_event_free(e);
    EXPECT_EQ(gKPLMouseX, -1);
    EXPECT_EQ(gKPLMouseY, -1);
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Picture 32100 is the only one made here, which leaves 32101 as a number with no picture
        // for the last check.
        pictures.Solid(32100, 60, 40, 0x3050A0);
        pictures.Install();
    }
    tabletest::PictureDir pictures;
};

TEST_F(SplashTest, TheWaitEndsWhenDrawnClosedOrTimedOut)
{
    using Clock = std::chrono::steady_clock;
    {
        KPLSplash splash;
        ASSERT_TRUE(splash.Show(32100, "Starting"));
        const auto start = Clock::now();
        splash.WaitUntilDrawn(3000);
        EXPECT_TRUE(splash.WasDrawn());
        // Staying under 2500 ms of the 3000 allowed shows that the drawing ended the wait and not
        // the time limit.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
        splash.Destroy();
        EXPECT_FALSE(splash.Exists());
    }
    {
        // Closed by the player before it was drawn.
        KPLSplash splash;
        ASSERT_TRUE(splash.Show(32100, "Starting"));
        // A hidden window gets no draw, so only the destruction below can end this wait early.
        gtk_widget_hide(splash.Widget());
        // The timeout can fire only while the main loop runs, so WaitUntilDrawn has to keep
        // serving it. The widget is destroyed behind the splash's back, not through Destroy, and
        // Exists must notice.
        g_timeout_add(50, +[](gpointer widget) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(widget));
            return G_SOURCE_REMOVE;
        }, splash.Widget());
        const auto start = Clock::now();
        splash.WaitUntilDrawn(3000);
        EXPECT_FALSE(splash.Exists());
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    }
    {
        // Never drawn (not on the screen): the wait gives up.
        KPLSplash splash;
        ASSERT_TRUE(splash.Show(32100, "Starting"));
        gtk_widget_hide(splash.Widget());
        const auto start = Clock::now();
        splash.WaitUntilDrawn(300);
        EXPECT_FALSE(splash.WasDrawn());
        // The 10 ms below the limit of 300 allow for timer rounding.
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(290));
        // Giving up ends only the wait; the window itself stays.
        EXPECT_TRUE(splash.Exists());
    }
    KPLSplash missing;
    // A Show that fails must leave no window behind.
    EXPECT_FALSE(missing.Show(32101, "No such picture"));
    EXPECT_FALSE(missing.Exists());
}

} // namespace
