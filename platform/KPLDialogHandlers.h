#pragma once
// How the dialog kit keeps the handlers of its widgets: each on the widget it
// serves, freed with it.
#include <functional>
#include <utility>

#include <gtk/gtk.h>

// Lets the toolkit finish a dialog's disappearance without waiting for an
// event that may never come.
void KPLSettleEvents();
// Tells the dialog focus handler that a dialog window gained or lost the
// focus.
gboolean KPLDialogFocusChanged(GtkWidget *, GdkEventFocus *event, gpointer);

// Runs a handler of no arguments; signals with more ignore the rest.
inline void KPLRunHandler(GtkWidget *widget, gpointer handler)
{
    if (!gtk_widget_in_destruction(widget))
        (*static_cast<std::function<void()> *>(handler))();
}

template <typename F>
F *KPLKeepOn(GtkWidget *widget, const char *key, F handler)
{
    auto *kept = new F(std::move(handler));
    g_object_set_data_full(G_OBJECT(widget), key, kept, [](gpointer p) { delete static_cast<F *>(p); });
    return kept;
}
