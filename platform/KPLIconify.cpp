// Kept apart: Xlib's headers define names (Expose, KeyPress, FocusIn) that
// the framework's classes use.
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

void KPLIconifyToplevel(GtkWidget *window)
{
    GdkWindow *gdkWindow = gtk_widget_get_window(window);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return;
    Display *display = GDK_WINDOW_XDISPLAY(gdkWindow);
    XIconifyWindow(display, GDK_WINDOW_XID(gdkWindow), DefaultScreen(display));
    XFlush(display);
}
