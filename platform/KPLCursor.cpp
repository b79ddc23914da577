/*
 * Turns the built-in XPM art into GDK cursors and sets them on the main window. LoadAllCursors
 * links the finished cursors into sCursors, and KPLShowCursor picks one from there by id. The show
 * functions share sCurrent and sArrowShown, which record the last choice so that asking for the
 * same built-in cursor or the arrow again does no work.
 */
#include "KPLCursor.h"

#include <cstdio>

#include <new>

#include <gtk/gtk.h>
#include <glib.h>

#include "KPLLog.h"
#include "KPLWindow.h"

namespace {
KPLLinkedList *sCursors = nullptr;     // head of the list, id 19 first
KPLCursor *sCurrent = nullptr;         // the built-in cursor shown, if any
bool sArrowShown = false;

GdkWindow *MainGdkWindow()
{
    if (!gKPLWindow || !gKPLWindow->window)
        return nullptr;
    // A widget that is not yet realized has no GdkWindow, so this can be null as well.
    return gtk_widget_get_window(gKPLWindow->window);
}

void SetOnMainWindow(GdkCursor *cursor)
{
    if (GdkWindow *w = MainGdkWindow())
        gdk_window_set_cursor(w, cursor);
}

void ShowStock(GdkCursorType type)
{
    GdkWindow *w = MainGdkWindow();
    if (!w)
        return;
    GdkCursor *cursor = gdk_cursor_new_for_display(gdk_window_get_display(w), type);
    gdk_window_set_cursor(w, cursor);
    // The window holds its own reference to the cursor, so ours can go.
    g_object_unref(cursor);
}

GdkCursor *MakeCursor(int id)
{
    GdkDisplay *display = gdk_display_get_default();
    if (!display)
        return nullptr;
    KPLBitmap source(32, 32), mask(32, 32);
    KPLCursorBits(kKPLCursorArt[id].xpm, &source, &mask);
    const bool red = id == 12 || id == 13 || id == 16 || id == 17;
    GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 32, 32);
    if (!pixbuf)
        return nullptr;
    // A row may be padded beyond its 128 bytes of pixels, so rows are found by the stride.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar *data = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            guchar *p = data + y * stride + x * 4;
            bool fore = source.Get(x, y);
            // Source bits give white, or red for the ids above; the rest is black, and transparent
            // where the mask is clear.
            p[0] = fore ? 255 : 0;
            p[1] = p[2] = (fore && !red) ? 255 : 0;
            p[3] = mask.Get(x, y) ? 255 : 0;
        }
    GdkCursor *cursor =
        gdk_cursor_new_from_pixbuf(display, pixbuf, kKPLCursorArt[id].hotX, kKPLCursorArt[id].hotY);
    g_object_unref(pixbuf);
    return cursor;
}
} // namespace

void KPLCursorBits(const char *const *xpm, KPLBitmap *source, KPLBitmap *mask)
{
    int w = 0, h = 0, colours = 0, chars = 0;
    std::sscanf(xpm[0], "%d %d %d %d", &w, &h, &colours, &chars); // not used: the form is fixed
    for (int r = 0; r < 32; ++r) {
        // The header and three colour lines come first, so picture row 0 is xpm[4].
        const char *row = xpm[4 + r];
        // A row that ends early stops at its terminator and leaves the remaining bits as they
        // were.
        for (int x = 0; x < 32 && row[x]; ++x) {
            char c = row[x];
            mask->Set(x, r, c != '>');
            source->Set(x, r, c != '>' && c != ' ');
        }
    }
}

KPLCursor::~KPLCursor()
{
    // The window must leave this cursor before it is released. Showing the arrow also clears
    // sCurrent, so it does not point to a deleted object.
    if (sCurrent == this)
        KPLShowArrowCursor();
    // The list is private to this file, so a cursor leaves it itself.
    Remove(&sCursors);
    if (cursor)
        g_object_unref(cursor);
}

void LoadAllCursors()
{
    for (int id = 0; id < kKPLCursorCount; ++id) {
        auto *c = new (std::nothrow) KPLCursor;
        if (!c) {
            KPLLog(KPLLogLevel::kWarning, "Failed to allocate cursor structure.\n");
            continue;
        }
        c->cursor = MakeCursor(id);
        if (!c->cursor) {
            KPLLog(KPLLogLevel::kWarning, "Failed to create cursor from image.");
            delete c;
            continue;
        }
        c->id = static_cast<int16_t>(id);
        // Each new cursor goes in front, which is why the highest id ends up first.
        c->next = sCursors;
        sCursors = c;
    }
}

KPLCursor *FindCursorByID(int16_t id)
{
    for (auto *c = static_cast<KPLCursor *>(sCursors); c; c = c->GetNext())
        if (c->id == id)
            return c;
    return nullptr;
}

void KPLShowCursor(int16_t id)
{
    KPLCursor *c = FindCursorByID(id);
    // An unknown id leaves the pointer on screen alone.
    if (c && c != sCurrent) {
        sCurrent = c;
        SetOnMainWindow(c->cursor);
    }
    sArrowShown = false;
}

void KPLShowArrowCursor()
{
    if (!sArrowShown) {
        ShowStock(GDK_LEFT_PTR);
        sArrowShown = true;
    }
    sCurrent = nullptr;
}

void KPLShowWatchCursor()
{
    // The watch is recorded in neither variable; clearing both lets the next cursor or arrow
    // request take effect.
    ShowStock(GDK_WATCH);
    sCurrent = nullptr;
    sArrowShown = false;
}

void ShowMouse() {}
void HideMouse() {}
void SyncPaletteTable() {}
