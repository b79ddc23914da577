// The main window's widget tree and the toolkit events it turns into the
// framework's points and key symbols.
#include <gtk/gtk.h>

#include "KPLImage.h"
#include "KPLUtilities.h"
#include "KPLWindow.h"

void KPLIconifyToplevel(GtkWidget *window); // KPLIconify.cpp: the one Xlib call

struct KPLWindowEvents {
    static KPLPoint PointOf(double x, double y)
    {
        return KPLPoint{static_cast<int16_t>(y), static_cast<int16_t>(x)};
    }

    static short ModifiersOf(guint state)
    {
        short modifiers = 0;
        if (state & GDK_SHIFT_MASK)
            modifiers |= 1;
        if (state & GDK_CONTROL_MASK)
            modifiers |= 2;
        if (state & GDK_MOD1_MASK)
            modifiers |= 4;
        return modifiers;
    }

    // A drag and a throw need every pointer sample, not one per frame.
    static void Uncompressed(GtkWidget *widget, gpointer)
    {
        if (GdkWindow *window = gtk_widget_get_window(widget))
            gdk_window_set_event_compression(window, FALSE);
    }

    static gboolean Delete(GtkWidget *, GdkEvent *, gpointer self)
    {
        return static_cast<KPLWindow *>(self)->CloseBoxPressed() ? TRUE : FALSE;
    }

    // While a modal dialog holds the grab the toolkit drops the main window's
    // close request; the window is given it all the same (and stays until
    // the program ends).
    static void PassCloseThroughGrabs(GdkEvent *event, gpointer)
    {
        KPLWindow *main = gKPLWindow;
        if (event->type == GDK_DELETE && main && main->window &&
            event->any.window == gtk_widget_get_window(main->window)) {
            GtkWidget *grab = gtk_grab_get_current();
            if (grab && gtk_widget_get_toplevel(grab) != main->window) {
                gtk_widget_event(main->window, event);
                return;
            }
        }
        gtk_main_do_event(event);
    }

    static gboolean FocusIn(GtkWidget *, GdkEventFocus *, gpointer self)
    {
        static_cast<KPLWindow *>(self)->FocusGained();
        return FALSE;
    }

    static gboolean FocusOut(GtkWidget *, GdkEventFocus *, gpointer self)
    {
        auto *window = static_cast<KPLWindow *>(self);
        window->fKeys.Clear();
        window->FocusLost();
        return FALSE;
    }

    static gboolean KeyPress(GtkWidget *, GdkEventKey *event, gpointer self)
    {
        auto *window = static_cast<KPLWindow *>(self);
        if (window->fKeys.Press(event->hardware_keycode))
            window->KeyDown(event->keyval);
        return TRUE;
    }

    static gboolean KeyRelease(GtkWidget *, GdkEventKey *event, gpointer self)
    {
        auto *window = static_cast<KPLWindow *>(self);
        window->fKeys.Release(event->hardware_keycode);
        window->KeyUp(event->keyval);
        return TRUE;
    }

    static gboolean ButtonPress(GtkWidget *, GdkEventButton *event, gpointer self)
    {
        // The toolkit follows a quick second press with a double-press event
        // of its own; the game times its clicks itself, and a second
        // MouseDown would play that press twice.
        if (event->type != GDK_BUTTON_PRESS)
            return FALSE;
        const KPLPoint where = PointOf(event->x, event->y);
        gKPLMouseX = where.h;
        gKPLMouseY = where.v;
        static_cast<KPLWindow *>(self)->MouseDown(where, 0, 0);
        return FALSE;
    }

    // Also connected on the window and the menu bar; a release inside the
    // event box reaches the window's handler as well.
    static gboolean ButtonRelease(GtkWidget *, GdkEventButton *event, gpointer self)
    {
        gIsMouseDown = 0;
        static_cast<KPLWindow *>(self)->MouseUp(PointOf(event->x, event->y), 0, ModifiersOf(event->state));
        return FALSE;
    }

    static gboolean Motion(GtkWidget *widget, GdkEventMotion *event, gpointer self)
    {
        double x = event->x, y = event->y;
        guint state = event->state;
        if (event->is_hint) {
            int ix = 0, iy = 0;
            GdkModifierType mods{};
            gdk_window_get_device_position(gtk_widget_get_window(widget), event->device, &ix, &iy, &mods);
            x = ix;
            y = iy;
            state = mods;
        }
        const KPLPoint where = PointOf(x, y);
        gKPLMouseX = where.h;
        gKPLMouseY = where.v;
        if (state & GDK_BUTTON1_MASK)
            static_cast<KPLWindow *>(self)->MouseMoved(where, 0, 0);
        return TRUE;
    }
};

void KPLWindow::WatchWidget(GtkWidget **slot)
{
    g_object_add_weak_pointer(G_OBJECT(*slot), reinterpret_cast<gpointer *>(slot));
    fWatched.push_back(slot);
}

void KPLWindow::BuildMainContent()
{
    if (!window)
        return;
    WatchWidget(&window);
    vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_set_homogeneous(GTK_BOX(vbox), FALSE);
    gtk_container_add(GTK_CONTAINER(window), vbox);
    gtk_widget_show(vbox);
    WatchWidget(&vbox);

    eventBox = gtk_event_box_new();
    gtk_box_pack_end(GTK_BOX(vbox), eventBox, TRUE, TRUE, 0);
    gtk_widget_show(eventBox);
    gtk_widget_add_events(eventBox, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                        GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    WatchWidget(&eventBox);

    g_signal_connect(window, "delete-event", G_CALLBACK(KPLWindowEvents::Delete), this);
    gdk_event_handler_set(KPLWindowEvents::PassCloseThroughGrabs, nullptr, nullptr);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(KPLWindowEvents::FocusIn), this);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(KPLWindowEvents::FocusOut), this);
    g_signal_connect(eventBox, "motion-notify-event", G_CALLBACK(KPLWindowEvents::Motion), this);
    g_signal_connect(eventBox, "realize", G_CALLBACK(KPLWindowEvents::Uncompressed), nullptr);
    GtkWidget *area = gtk_drawing_area_new();
    g_signal_connect(area, "realize", G_CALLBACK(KPLWindowEvents::Uncompressed), nullptr);
    // The table is put straight onto a window of its own (see Present): the
    // toolkit's double-buffered frames would first have the whole table drawn
    // into a new window-sized image of theirs.
    g_signal_connect(area, "realize", G_CALLBACK(+[](GtkWidget *widget, gpointer) {
                         if (GdkWindow *own = gtk_widget_get_window(widget))
                             gdk_window_ensure_native(own);
                     }),
                     nullptr);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_set_double_buffered(area, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    SetDrawingArea(area);
    gtk_widget_realize(window);
}

void KPLWindow::PlaceDrawingArea()
{
    if (!eventBox || !drawingArea)
        return;
    if (!gtk_widget_get_parent(drawingArea))
        gtk_container_add(GTK_CONTAINER(eventBox), drawingArea);
    gtk_widget_show(drawingArea);
}

void KPLWindow::ConnectInput(GtkWidget *menuBar)
{
    if (!window || !eventBox)
        return;
    g_signal_connect(window, "key-press-event", G_CALLBACK(KPLWindowEvents::KeyPress), this);
    g_signal_connect(window, "key-release-event", G_CALLBACK(KPLWindowEvents::KeyRelease), this);
    g_signal_connect(eventBox, "button-press-event", G_CALLBACK(KPLWindowEvents::ButtonPress), this);
    g_signal_connect(eventBox, "button-release-event", G_CALLBACK(KPLWindowEvents::ButtonRelease), this);
    gtk_widget_add_events(window, GDK_BUTTON_RELEASE_MASK);
    g_signal_connect(window, "button-release-event", G_CALLBACK(KPLWindowEvents::ButtonRelease), this);
    if (menuBar)
        g_signal_connect(menuBar, "button-release-event", G_CALLBACK(KPLWindowEvents::ButtonRelease), this);
}

void KPLWindow::FocusLost()
{
    gKPLMouseX = -1;
    gKPLMouseY = -1;
    Deactivate();
}

void KPLWindow::Iconify()
{
    if (window && gtk_widget_get_realized(window))
        KPLIconifyToplevel(window);
}

bool KPLWindow::SetIcon(int16_t pictureId)
{
    GdkPixbuf *icon = LoadPixmap(pictureId, true);
    if (!icon)
        return false;
    if (window)
        gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
    return true;
}
