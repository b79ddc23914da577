#pragma once
// The toolkit on the test X server, and what display tests use to look at
// it: the pending events handled, a pixel read back from the screen, and a
// window that takes its toolkit window with it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "KPLWindow.h"

namespace gtkscreen {

class GtkEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("GSETTINGS_BACKEND", "memory", 1); // no session bus under the test server
        KPLUseX11Backend();
        // A failed set-up would mark every test skipped, which a run reads
        // as no fault: the program ends failed instead.
        if (!gtk_init_check(nullptr, nullptr)) {
            const char *display = std::getenv("DISPLAY");
            std::fprintf(stderr, "needs an X server: DISPLAY=\"%s\" cannot be opened\n", display ? display : "");
            std::exit(1);
        }
        // The file dialogs under test write no list of recent files.
        g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
    }
};
// Registered once for the test program, however many files include this.
inline const auto *const sGtkEnvironment = ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

// Handles what the server sends for about `rounds` x 2 ms.
inline void Pump(int rounds = 50)
{
    for (int i = 0; i < rounds; ++i) {
        while (gtk_events_pending())
            gtk_main_iteration();
        g_usleep(2000);
    }
}

// The screen's pixel at (x, y) of the widget as 0xRRGGBB, or 0xFFFFFFFF when
// it cannot be read.
inline uint32_t ScreenPixel(GtkWidget *widget, int x, int y)
{
    GdkPixbuf *pb = gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), x, y, 1, 1);
    if (!pb)
        return 0xFFFFFFFF;
    const guchar *p = gdk_pixbuf_get_pixels(pb);
    uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    g_object_unref(pb);
    return v;
}

// A window of the given kind whose toolkit window is destroyed with it.
template <class Window> struct TestWindow : Window {
    ~TestWindow() override
    {
        if (this->window)
            gtk_widget_destroy(this->window);
    }
    // Builds it the way the program builds its main window: a box, an event
    // box at its end, and the drawing area in that.
    void Build()
    {
        this->Init(0);
        this->vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_container_add(GTK_CONTAINER(this->window), this->vbox);
        this->eventBox = gtk_event_box_new();
        gtk_box_pack_end(GTK_BOX(this->vbox), this->eventBox, TRUE, TRUE, 0);
        GtkWidget *area = gtk_drawing_area_new();
        gtk_container_add(GTK_CONTAINER(this->eventBox), area);
        this->SetDrawingArea(area);
        gtk_widget_show_all(this->vbox);
    }
};

} // namespace gtkscreen
