#pragma once
// Drives a modal dialog from inside its nested loop: a timeout finds the
// dialog's window by its key and runs the steps one per tick. A step that
// returns false runs again on the next tick. A dialog that never comes or
// never goes is destroyed after a while, which ends its loop, and the test
// fails.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

using DialogStep = std::function<bool(GtkWidget *window)>;

// The shown top-level window stored on itself under `key`, or null.
inline GtkWidget *FindDialog(const std::string &key)
{
    GtkWidget *found = nullptr;
    GList *windows = gtk_window_list_toplevels();
    for (GList *l = windows; l; l = l->next) {
        GtkWidget *w = GTK_WIDGET(l->data);
        if (gtk_widget_get_visible(w) && g_object_get_data(G_OBJECT(w), key.c_str()) == w)
            found = w;
    }
    g_list_free(windows);
    return found;
}

// A widget stored on a dialog window under `key`.
inline GtkWidget *Child(GtkWidget *window, const char *key)
{
    return static_cast<GtkWidget *>(g_object_get_data(G_OBJECT(window), key));
}

// Clicks the button stored on a dialog window under `key`.
inline void Click(GtkWidget *window, const char *key)
{
    gtk_button_clicked(GTK_BUTTON(Child(window, key)));
}

inline std::string LabelOf(GtkWidget *label)
{
    return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "(no label)";
}

inline int PictureIdOf(GtkWidget *picture)
{
    return picture ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(picture), "kpl-picture-id")) : -1;
}

class DialogDriver {
public:
    DialogDriver(std::string key, std::vector<DialogStep> steps) : fKey(std::move(key)), fSteps(std::move(steps))
    {
        fSource = g_timeout_add(10, &DialogDriver::Tick, this);
    }
    ~DialogDriver()
    {
        if (fSource)
            g_source_remove(fSource);
    }
    DialogDriver(const DialogDriver &) = delete;
    DialogDriver &operator=(const DialogDriver &) = delete;

    // Every step ran while the dialog was up.
    bool AllStepsRan() const { return fDone == fSteps.size(); }
    size_t StepsRun() const { return fDone; }

private:
    static gboolean Tick(gpointer data)
    {
        auto *self = static_cast<DialogDriver *>(data);
        GtkWidget *window = FindDialog(self->fKey);
        if (++self->fTicks > 400) {
            ADD_FAILURE() << self->fKey << " did not come up or did not go";
            if (window)
                gtk_widget_destroy(window);
            self->fSource = 0;
            return G_SOURCE_REMOVE;
        }
        if (!window || !gtk_widget_get_mapped(window)) {
            if (self->fStarted) { // gone
                self->fSource = 0;
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        }
        self->fStarted = true;
        if (self->fDone < self->fSteps.size() && self->fSteps[self->fDone](window))
            ++self->fDone;
        return G_SOURCE_CONTINUE;
    }

    std::string fKey;
    std::vector<DialogStep> fSteps;
    size_t fDone = 0;
    int fTicks = 0;
    bool fStarted = false;
    guint fSource = 0;
};

// A key event as the X server would deliver it to `window`.
inline void SendKey(GtkWidget *window, guint keyval, bool press)
{
    GdkDisplay *display = gtk_widget_get_display(window);
    GdkEvent *event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey *keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A key pressed and released in `window`.
inline void TapKey(GtkWidget *window, guint keyval)
{
    SendKey(window, keyval, true);
    SendKey(window, keyval, false);
}

// A released mouse button over `widget` (which has a window of its own).
inline void ReleaseButton(GtkWidget *widget)
{
    GdkDisplay *display = gtk_widget_get_display(widget);
    GdkEvent *event = gdk_event_new(GDK_BUTTON_RELEASE);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = 1;
    event->button.x = event->button.y = 2;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Runs `action` as a step that always completes.
inline DialogStep Do(std::function<void(GtkWidget *)> action)
{
    return [action = std::move(action)](GtkWidget *w) {
        action(w);
        return true;
    };
}
