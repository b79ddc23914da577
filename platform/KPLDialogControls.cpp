// The dialog kit's editable controls: check boxes with their own handler,
// text entries, sliders and arrow buttons.
#include "KPLDialog.h"
#include "KPLDialogHandlers.h"

#include <gtk/gtk.h>

namespace {

// The handler gets the value read from the range itself, since "value-changed" carries no value of
// its own.
void RunValueHandler(GtkRange *range, gpointer data)
{
    (*static_cast<std::function<void(double)> *>(data))(gtk_range_get_value(range));
}

} // namespace

void KPLDialog::AddCheckButton(const std::string &key, const KPLPlace &place, const std::string &label, bool active,
                               std::function<void()> toggled)
{
    if (!fWindow)
        return;
    GtkWidget *check = gtk_check_button_new_with_label(KPLValidText(label).c_str());
    gtk_widget_set_can_focus(check, FALSE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), active);
    // Connected after the starting state is set, so `active` does not run the handler. The
    // function lives on the check box, which keeps the pointer passed to the signal valid for as
    // long as the widget.
    g_signal_connect(check, "toggled", G_CALLBACK(KPLRunHandler),
                     KPLKeepOn(check, "kpl-toggled-handler", std::function<void()>(std::move(toggled))));
    Place(key, check, place);
}

void KPLDialog::AddEntry(const std::string &key, const KPLPlace &place, const std::string &text, int16_t maxLength)
{
    if (!fWindow)
        return;
    GtkWidget *entry = gtk_entry_new();
    // Set before the text, so a longer preset text is cut to the limit as well. A limit of 0 means
    // none.
    gtk_entry_set_max_length(GTK_ENTRY(entry), maxLength);
    gtk_entry_set_text(GTK_ENTRY(entry), KPLValidText(text).c_str());
    Place(key, entry, place);
}

std::string KPLDialog::EntryText(const std::string &key) const
{
    GtkWidget *entry = WidgetOf(key, GTK_TYPE_ENTRY);
    if (!entry)
        return {};
    return gtk_entry_get_text(GTK_ENTRY(entry));
}

void KPLDialog::AddSlider(const std::string &key, const KPLPlace &place, double lower, double upper, double step,
                          double value, std::function<void(double)> changed)
{
    if (!fWindow)
        return;
    GtkWidget *scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, lower, upper, step);
    gtk_scale_set_draw_value(GTK_SCALE(scale), TRUE);
    // With the value drawn, zero digits also round the value to a whole number as the user drags.
    gtk_scale_set_digits(GTK_SCALE(scale), 0);
    gtk_widget_set_can_focus(scale, FALSE);
    gtk_range_set_value(GTK_RANGE(scale), value);
    g_signal_connect(scale, "value-changed", G_CALLBACK(RunValueHandler),
                     KPLKeepOn(scale, "kpl-value-handler", std::function<void(double)>(std::move(changed))));
    Place(key, scale, place);
}

void KPLDialog::AddArrowButton(const std::string &key, const std::string &arrowKey, const KPLPlace &place, bool right,
                               std::function<void()> clicked)
{
    if (!fWindow)
        return;
    // AddButton makes and places the button; it is then looked up by its key to receive the arrow.
    AddButton(key, place, "", std::move(clicked));
    GtkWidget *button = Widget(key);
    if (!button)
        return;
    GtkWidget *arrow = gtk_image_new_from_icon_name(right ? "go-next" : "go-previous", GTK_ICON_SIZE_BUTTON);
    gtk_button_set_image(GTK_BUTTON(button), arrow);
    // GTK may hide a button's image once it has a label, and this one gets both.
    gtk_button_set_always_show_image(GTK_BUTTON(button), TRUE);
    // Without an icon theme the arrow is drawn as text.
    gtk_button_set_label(GTK_BUTTON(button), right ? "\u2192" : "\u2190");
    // A plain pointer without a reference: the button owns the image.
    g_object_set_data(G_OBJECT(fWindow), arrowKey.c_str(), arrow);
}

void KPLDialog::SetButtonLabel(const std::string &key, const std::string &label)
{
    if (GtkWidget *button = WidgetOf(key, GTK_TYPE_BUTTON))
        gtk_button_set_label(GTK_BUTTON(button), KPLValidText(label).c_str());
}

void KPLDialog::SetNumber(const std::string &key, const char *name, int value)
{
    // The number is packed into the pointer itself, so there is nothing to free.
    if (GtkWidget *w = Widget(key))
        g_object_set_data(G_OBJECT(w), name, GINT_TO_POINTER(value));
}

int KPLDialog::Number(const std::string &key, const char *name) const
{
    // A missing widget, a name never set and a stored 0 all read as 0.
    GtkWidget *w = Widget(key);
    return w ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), name)) : 0;
}

