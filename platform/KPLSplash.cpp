/*
 * Shows one picture in a window and runs the default main context until it has reached the screen.
 * Show builds the window, its draw handler sets fDrawn, and WaitUntilDrawn loops on that flag, on
 * fWindow and on a timer. fWindow is registered as a weak pointer, so it turns null when the
 * toolkit destroys the window, and that also ends the wait.
 */
#include "KPLSplash.h"

#include <gtk/gtk.h>

#include "KPLImage.h"

bool KPLSplash::Show(int16_t pictureId, const char *title)
{
    Destroy();
    if (!gdk_display_get_default())
        return false;
    GdkPixbuf *picture = LoadPixmap(pictureId, false);
    if (!picture)
        return false;
    fDrawn = false;
    fWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_add_weak_pointer(G_OBJECT(fWindow), reinterpret_cast<gpointer *>(&fWindow));
    gtk_window_set_type_hint(GTK_WINDOW(fWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(fWindow), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(fWindow), FALSE);
    gtk_window_set_title(GTK_WINDOW(fWindow), title ? title : "");
    GtkWidget *image = gtk_image_new_from_pixbuf(picture);
    g_object_unref(picture); // the widget holds the picture now
    gtk_container_add(GTK_CONTAINER(fWindow), image);
    // Connected after the default handler, so the flag goes up once the picture has been painted.
    g_signal_connect_after(fWindow, "draw", G_CALLBACK(+[](GtkWidget *, cairo_t *, gpointer self) -> gboolean {
                               static_cast<KPLSplash *>(self)->fDrawn = true;
                               return FALSE;
                           }),
                           this);
    gtk_widget_show_all(fWindow);
    return true;
}

void KPLSplash::WaitUntilDrawn(uint32_t timeoutMs)
{
    bool timedOut = false;
    const guint timer = g_timeout_add(timeoutMs, +[](gpointer flag) -> gboolean {
        *static_cast<bool *>(flag) = true;
        return G_SOURCE_REMOVE;
    }, &timedOut);
    while (fWindow && !fDrawn && !timedOut)
        g_main_context_iteration(nullptr, TRUE);
    // A timer that fired has removed itself and its id is dead; one still pending must go, since
    // it points at a local.
    if (!timedOut)
        g_source_remove(timer);
}

void KPLSplash::Destroy()
{
    if (fWindow) {
        GtkWidget *window = fWindow;
        // Unregistered before fWindow is cleared by hand, because GObject finds the weak pointer
        // by its address.
        g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer *>(&fWindow));
        fWindow = nullptr;
        gtk_widget_destroy(window);
    }
}
