/*
 * Builds a GTK dialog piece by piece and carries it to an answer. Widgets are registered on the
 * window under string keys, and each new one names its parent by key, so a container has to be
 * added before its contents. RunModal blocks in a nested main loop and returns a result, while
 * Open returns at once and reports through a callback. Answering keys, answer buttons and the
 * window manager's close meet in Answer, which picks between that callback and Quit. Without a
 * display fWindow stays null and the building calls do nothing.
 */
#include "KPLDialog.h"

#include <algorithm>
#include <set>
#include <utility>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include "KPLDialogHandlers.h"
#include "KPLImage.h"
#include "KPLLog.h"
#include "KPLScreenFit.h"
#include "KPLWindow.h"

namespace {

// One handler serves all dialogs; null means that the timer has nothing to call.
KPLDialogIdleHandler sIdleHandler = nullptr;
// Pictures already reported missing in this run.
std::set<int16_t> sMissingPicturesReported;

// At 50 ms the handler runs at most about 20 times a second.
constexpr guint kIdleIntervalMs = 50;
// Long texts wrap at about this many characters, so a message stays as
// narrow as the smallest screen.
constexpr int kLabelWrapChars = 60;
// What a scroll bar takes beside the contents it scrolls.
constexpr int kScrollBarRoom = 20;
// Positions in the pair of int16_t values that AddButtonBox stores on its box.
constexpr int kChildSizeWidth = 0, kChildSizeHeight = 1;
const char *const kChildSizeData = "kpl-child-size";
const char *const kChosenHandlerData = "kpl-chosen-handler";
const char *const kClickedHandlerData = "kpl-clicked-handler";

// Reduces a fraction to the three alignments used here: 0.25 gives start, 0.5 centre and 0.75 end.
GtkAlign AlignOf(float a)
{
    if (a <= 0.25f)
        return GTK_ALIGN_START;
    if (a >= 0.75f)
        return GTK_ALIGN_END;
    return GTK_ALIGN_CENTER;
}

// The toolkit may still report changes while it takes the widgets down.
void RunIndexHandler(GtkComboBox *combo, gpointer data)
{
    if (!gtk_widget_in_destruction(GTK_WIDGET(combo)))
        (*static_cast<std::function<void(int)> *>(data))(gtk_combo_box_get_active(combo));
}

GtkPolicyType PolicyOf(KPLScrollBar bar)
{
    switch (bar) {
    case KPLScrollBar::kAutomatic:
        return GTK_POLICY_AUTOMATIC;
    case KPLScrollBar::kNever:
        return GTK_POLICY_NEVER;
    default:
        return GTK_POLICY_ALWAYS;
    }
}

// Copies the button's state into the flag, so the flag is right whatever it held before.
void FollowActive(GtkToggleButton *button, gpointer flag)
{
    *static_cast<int32_t *>(flag) = gtk_toggle_button_get_active(button) ? 1 : 0;
}

// Flips the flag instead of copying the state, so button and flag must start out equal;
// AddCheckButton sees to that.
void ToggleFlagOf(GtkWidget *, gpointer flag)
{
    KPLToggleFlag(static_cast<int32_t *>(flag));
}

} // namespace

// Texts come from the resource text file; a byte that is not UTF-8 must not
// blank the whole label.
std::string KPLValidText(const std::string &text)
{
    if (g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr))
        return text;
    // The repaired text is a new allocation, so it is copied into the string and then freed.
    gchar *valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    std::string out = valid;
    g_free(valid);
    return out;
}

// Decides what a key means under a given key scheme. Return confirms only with kOkCancel and
// cancels with kClose and kDismiss; Escape does nothing with kClose. The keypad's Enter has a
// different key value and gives kNothing.
KPLKeyAnswer KPLDialogKeyAnswer(KPLDialogKeys keys, uint32_t keyValue)
{
    if (keyValue == GDK_KEY_Return && keys == KPLDialogKeys::kOkCancel)
        return KPLKeyAnswer::kOk;
    if (keyValue == GDK_KEY_Return && keys == KPLDialogKeys::kClose)
        return KPLKeyAnswer::kCancel;
    if (keyValue == GDK_KEY_Return && keys == KPLDialogKeys::kDismiss)
        return KPLKeyAnswer::kCancel;
    if (keyValue == GDK_KEY_Escape && (keys == KPLDialogKeys::kOkCancel || keys == KPLDialogKeys::kDismiss))
        return KPLKeyAnswer::kCancel;
    return KPLKeyAnswer::kNothing;
}

void KPLToggleFlag(int32_t *flag)
{
    // A null flag is ignored. Any value other than 0 counts as set, so 5 becomes 0 and then 1.
    if (flag)
        *flag = *flag == 0 ? 1 : 0;
}

void KPLSetDialogIdleHandler(KPLDialogIdleHandler handler)
{
    sIdleHandler = handler;
}

KPLDialog::KPLDialog(std::string key, KPLDialogKind kind) : fKey(std::move(key))
{
    // With no display fWindow stays null, which the methods below test before they touch a widget.
    if (!gdk_display_get_default())
        return;
    GtkWidget *window = gtk_window_new(kind == KPLDialogKind::kPopup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    // This reference is the dialog's own: destroying the widget does not free the memory behind
    // fWindow until it is dropped too.
    fWindow = GTK_WIDGET(g_object_ref_sink(window));
    if (kind == KPLDialogKind::kDialog)
        gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    // The window is registered under the dialog's own key, so the outermost container can name it
    // as its parent.
    g_object_set_data(G_OBJECT(window), fKey.c_str(), window);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    if (gKPLWindow && gKPLWindow->window)
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(gKPLWindow->window));

    gtk_widget_add_events(window, GDK_KEY_RELEASE_MASK);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(KPLDialogFocusChanged), nullptr);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(KPLDialogFocusChanged), nullptr);
    // Handlers that take this object as their data can later be removed in one call by that data.
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window, "key-release-event", G_CALLBACK(OnKeyRelease), this);
}

KPLDialog::~KPLDialog()
{
    if (fIdleSource)
        g_source_remove(fIdleSource);
    // The delay timer carries a pointer to this object, so it must not fire once the object is
    // gone.
    if (fDelaySource)
        g_source_remove(fDelaySource);
    if (fWindow) {
        // Disconnecting comes first, otherwise destroying the window would call OnDestroy in the
        // middle of the destructor.
        g_signal_handlers_disconnect_by_data(fWindow, this);
        gtk_widget_destroy(fWindow);
        g_object_unref(std::exchange(fWindow, nullptr));
    }
}

void KPLDialog::SetTitle(const std::string &title)
{
    if (fWindow)
        gtk_window_set_title(GTK_WINDOW(fWindow), KPLValidText(title).c_str());
}

void KPLDialog::SetBorderWidth(int16_t width)
{
    // A negative width would turn into a huge unsigned number, so it counts as 0.
    if (fWindow)
        gtk_container_set_border_width(GTK_CONTAINER(fWindow), static_cast<guint>(width < 0 ? 0 : width));
}

void KPLDialog::SetResizable(bool resizable)
{
    if (fWindow)
        gtk_window_set_resizable(GTK_WINDOW(fWindow), resizable);
}

void KPLDialog::SetKeys(KPLDialogKeys keys)
{
    fKeys = keys;
}

GtkWidget *KPLDialog::Widget(const std::string &key) const
{
    if (!fWindow)
        return nullptr;
    return static_cast<GtkWidget *>(g_object_get_data(G_OBJECT(fWindow), key.c_str()));
}

// Looks a widget up and returns it only if it is of the wanted type. A dialog that never got a
// window yields null without a message, as no widget could have been built.
GtkWidget *KPLDialog::WidgetOf(const std::string &key, unsigned long type) const
{
    // The type arrives as an unsigned long, so the build checks that this is as wide as a GType.
    static_assert(sizeof(GType) == sizeof type);
    GtkWidget *w = Widget(key);
    if (w && G_TYPE_CHECK_INSTANCE_TYPE(w, type))
        return w;
    // Asking a live dialog for a child it does not have is a fault of the
    // code that built it.
    if (fWindow)
        g_critical("The dialog %s has no %s under the key %s%s", fKey.c_str(), g_type_name(type), key.c_str(),
                   w ? " (another kind of widget is)" : "");
    return nullptr;
}

std::string KPLDialog::LabelText(const std::string &key) const
{
    GtkWidget *w = WidgetOf(key, GTK_TYPE_LABEL);
    if (!w)
        return {};
    return gtk_label_get_text(GTK_LABEL(w));
}

// Puts a freshly made widget into its parent, registers it under its key and shows it. Grids,
// boxes and other containers take layout hints in different ways, so each has its own branch.
void KPLDialog::Place(const std::string &key, GtkWidget *child, const KPLPlace &place)
{
    // A new widget has only a floating reference. Taking it over keeps the child alive here until
    // its container holds it, and lets the failure path below free it completely.
    g_object_ref_sink(child);
    GtkWidget *parent = Widget(place.parent);
    if (!parent || !GTK_IS_CONTAINER(parent)) {
        KPLLog(KPLLogLevel::kWarning, "The dialog %s has no container %s for %s", fKey.c_str(), place.parent.c_str(), key.c_str());
        gtk_widget_destroy(child);
        g_object_unref(child);
        return;
    }
    const int padding = place.padding < 0 ? 0 : place.padding;
    if (GTK_IS_GRID(parent)) {
        // A table cell holds an empty filler until its child comes.
        if (GtkWidget *filler = gtk_grid_get_child_at(GTK_GRID(parent), place.column, place.row))
            gtk_widget_destroy(filler);
        // A grid has no packing options for a child, so expand, fill and padding become properties
        // of the child itself.
        gtk_widget_set_hexpand(child, place.expand);
        gtk_widget_set_vexpand(child, place.expand);
        gtk_widget_set_halign(child, place.fill ? GTK_ALIGN_FILL : GTK_ALIGN_CENTER);
        gtk_widget_set_valign(child, place.fill ? GTK_ALIGN_FILL : GTK_ALIGN_CENTER);
        gtk_widget_set_margin_start(child, padding);
        gtk_widget_set_margin_end(child, padding);
        gtk_widget_set_margin_top(child, padding);
        gtk_widget_set_margin_bottom(child, padding);
        gtk_grid_attach(GTK_GRID(parent), child, place.column, place.row, 1, 1);
    } else if (GTK_IS_BOX(parent)) {
        // Only boxes from AddButtonBox carry this size, and only buttons take it. AddButton may
        // replace it afterwards with a size of its own.
        if (auto *size = static_cast<int16_t *>(g_object_get_data(G_OBJECT(parent), kChildSizeData));
            size && GTK_IS_BUTTON(child))
            gtk_widget_set_size_request(child, size[kChildSizeWidth], size[kChildSizeHeight]);
        if (place.atEnd)
            gtk_box_pack_end(GTK_BOX(parent), child, place.expand, place.fill, static_cast<guint>(padding));
        else
            gtk_box_pack_start(GTK_BOX(parent), child, place.expand, place.fill, static_cast<guint>(padding));
    } else {
        gtk_widget_set_margin_start(child, padding);
        gtk_widget_set_margin_end(child, padding);
        gtk_widget_set_margin_top(child, padding);
        gtk_widget_set_margin_bottom(child, padding);
        gtk_container_add(GTK_CONTAINER(parent), child);
    }
    // A negative alignment means not given and keeps what the branch above chose; otherwise it
    // overrides the fill setting.
    if (place.xAlign >= 0.0f)
        gtk_widget_set_halign(child, AlignOf(place.xAlign));
    if (place.yAlign >= 0.0f)
        gtk_widget_set_valign(child, AlignOf(place.yAlign));
    // The window stores a bare pointer and takes no reference, so a widget has to live as long as
    // its key is looked up. Using a key again replaces the earlier entry.
    g_object_set_data(G_OBJECT(fWindow), key.c_str(), child);
    gtk_widget_show(child);
    g_object_unref(child);
}

void KPLDialog::AddBox(const std::string &key, const KPLPlace &place, bool vertical, int16_t spacing,
                       bool homogeneous)
{
    if (!fWindow)
        return;
    GtkWidget *box = gtk_box_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, spacing);
    gtk_box_set_homogeneous(GTK_BOX(box), homogeneous);
    Place(key, box, place);
}

void KPLDialog::AddButtonBox(const std::string &key, const KPLPlace &place, KPLButtonBoxLayout layout,
                             int16_t childWidth, int16_t childHeight)
{
    if (!fWindow)
        return;
    GtkWidget *box = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    if (layout == KPLButtonBoxLayout::kSpread)
        gtk_button_box_set_layout(GTK_BUTTON_BOX(box), GTK_BUTTONBOX_SPREAD);
    // The pair belongs to the box, which frees it with g_free. Place reads it when a button is
    // added later.
    auto *size = static_cast<int16_t *>(g_malloc(2 * sizeof(int16_t)));
    size[kChildSizeWidth] = childWidth;
    size[kChildSizeHeight] = childHeight;
    g_object_set_data_full(G_OBJECT(box), kChildSizeData, size, g_free);
    Place(key, box, place);
}

void KPLDialog::AddLabel(const std::string &key, const KPLPlace &place, const std::string &text, float xAlign,
                         float yAlign)
{
    if (!fWindow)
        return;
    GtkWidget *label = gtk_label_new(KPLValidText(text).c_str());
    // Counts characters, not bytes: a text of 60 stays unwrapped, and one of 61 may wrap.
    if (g_utf8_strlen(text.c_str(), -1) > kLabelWrapChars) {
        gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(label), kLabelWrapChars);
    }
    // This aligns the text within the label; the alignment in place positions the label within its
    // parent.
    gtk_label_set_xalign(GTK_LABEL(label), xAlign);
    gtk_label_set_yalign(GTK_LABEL(label), yAlign);
    Place(key, label, place);
}

void KPLDialog::AddPicture(const std::string &key, const KPLPlace &place, int16_t pictureId, bool withMask)
{
    if (!fWindow)
        return;
    GtkWidget *image = gtk_image_new();
    // The image is placed first because SetPicture finds it by its key.
    Place(key, image, place);
    SetPicture(key, pictureId, withMask);
}

// Returns a picture whose reference the caller must drop, or null if it is missing and the dialog
// accepts that.
GdkPixbuf *KPLDialog::PictureOf(int16_t pictureId, bool withMask) const
{
    GdkPixbuf *pixbuf = LoadPixmap(pictureId, withMask);
    if (pixbuf)
        return pixbuf;
    // g_error ends the program, so without fMissingPictureEmpty a missing picture is fatal.
    if (!fMissingPictureEmpty)
        g_error("Couldn't create pixmap");
    // The insertion succeeds only the first time, so each id is reported once however often it is
    // asked for.
    if (sMissingPicturesReported.insert(pictureId).second)
        KPLLog(KPLLogLevel::kWarning, "Couldn't create pixmap %d; the dialog shows none", pictureId);
    return nullptr;
}

void KPLDialog::SetPicture(const std::string &key, int16_t pictureId, bool withMask)
{
    GtkWidget *image = WidgetOf(key, GTK_TYPE_IMAGE);
    if (!image)
        return;
    GdkPixbuf *pixbuf = PictureOf(pictureId, withMask);
    if (pixbuf) {
        gtk_image_set_from_pixbuf(GTK_IMAGE(image), pixbuf);
        // The image widget keeps its own reference to the picture.
        g_object_unref(pixbuf);
    } else {
        gtk_image_clear(GTK_IMAGE(image));
    }
    // Records which picture the widget shows, with 0 standing for none.
    g_object_set_data(G_OBJECT(image), kKPLPictureIdData, GINT_TO_POINTER(pixbuf ? pictureId : 0));
}

void KPLDialog::SetShown(const std::string &key, bool shown)
{
    // Uses the unchecked lookup, so an unknown key is passed over without a message.
    if (GtkWidget *w = Widget(key))
        gtk_widget_set_visible(w, shown);
}

void KPLDialog::SetSensitive(const std::string &key, bool sensitive)
{
    if (GtkWidget *w = Widget(key))
        gtk_widget_set_sensitive(w, sensitive);
}

void KPLDialog::SetTooltip(const std::string &key, const std::string &text)
{
    if (GtkWidget *w = Widget(key))
        gtk_widget_set_tooltip_text(w, KPLValidText(text).c_str());
}

void KPLDialog::AddComboBox(const std::string &key, const KPLPlace &place, const std::vector<std::string> &items,
                            int active, std::function<void(int)> chosen)
{
    if (!fWindow)
        return;
    GtkWidget *combo = gtk_combo_box_text_new();
    for (const std::string &item : items)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), KPLValidText(item).c_str());
    // Selected before the handler is connected, so the initial choice is not reported as a change.
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
    auto *handler = KPLKeepOn(combo, kChosenHandlerData, std::function<void(int)>(std::move(chosen)));
    g_signal_connect(combo, "changed", G_CALLBACK(RunIndexHandler), handler);
    Place(key, combo, place);
}

void KPLDialog::SetComboActive(const std::string &key, int item)
{
    GtkWidget *combo = WidgetOf(key, GTK_TYPE_COMBO_BOX);
    if (!combo)
        return;
    // Blocking matches both function and data, so this must be the pointer the signal was
    // connected with. While it is blocked, a selection made by the program does not reach the
    // chosen callback.
    gpointer handler = g_object_get_data(G_OBJECT(combo), kChosenHandlerData);
    g_signal_handlers_block_by_func(combo, reinterpret_cast<gpointer>(RunIndexHandler), handler);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), item);
    g_signal_handlers_unblock_by_func(combo, reinterpret_cast<gpointer>(RunIndexHandler), handler);
}

void KPLDialog::AddRadioButton(const std::string &key, const KPLPlace &place, const std::string &label,
                               const std::string &group, int32_t *on)
{
    if (!fWindow)
        return;
    // The first button of a group names a group that does not exist yet.
    GtkWidget *member = group.empty() ? nullptr : Widget(group);
    // A key that belongs to another kind of widget also starts a new group.
    if (member && !GTK_IS_RADIO_BUTTON(member))
        member = nullptr;
    GtkWidget *radio = gtk_radio_button_new_with_label_from_widget(member ? GTK_RADIO_BUTTON(member) : nullptr,
                                                                   KPLValidText(label).c_str());
    gtk_widget_set_can_focus(radio, FALSE);
    Place(key, radio, place);
    if (on && *on != 0)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radio), TRUE);
    // GTK turns on the first button of a group by itself, so the flag is written back from the
    // button. With flags 0 and 1 for two buttons, the first flag becomes 1 here; activating the
    // second button then switches the first off, and its handler returns that flag to 0.
    if (on) {
        *on = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(radio)) ? 1 : 0;
        g_signal_connect(radio, "toggled", G_CALLBACK(FollowActive), on);
    }
}

void KPLDialog::AddButton(const std::string &key, const KPLPlace &place, const std::string &label,
                          KPLKeyAnswer answer, int16_t width, int16_t height)
{
    // The click goes through Answer, so the button has the same effect as a key with that answer.
    AddButton(key, place, label, [this, answer] { Answer(answer); }, width, height);
}

void KPLDialog::AddButton(const std::string &key, const KPLPlace &place, const std::string &label,
                          std::function<void()> clicked, int16_t width, int16_t height)
{
    if (!fWindow)
        return;
    GtkWidget *button = gtk_button_new_with_label(KPLValidText(label).c_str());
    // The toolkit would activate a focused button on a key press; only the
    // dialog's key release may answer.
    gtk_widget_set_can_focus(button, FALSE);
    g_signal_connect(button, "clicked", G_CALLBACK(KPLRunHandler),
                     KPLKeepOn(button, kClickedHandlerData, std::function<void()>(std::move(clicked))));
    Place(key, button, place);
    // This comes after Place, so it overrides the button box's default. Both values are replaced:
    // width 80 with height -1 leaves the height natural.
    if (width >= 0 || height >= 0)
        gtk_widget_set_size_request(button, width, height);
}

void KPLDialog::AddCheckButton(const std::string &key, const KPLPlace &place, const std::string &label,
                               int32_t *flag)
{
    if (!fWindow)
        return;
    GtkWidget *check = gtk_check_button_new_with_label(KPLValidText(label).c_str());
    gtk_widget_set_can_focus(check, FALSE);
    // The state is set before the handler is connected. The other way round, a flag of 1 would
    // switch the button on, and the handler would flip the flag to 0.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), flag && *flag != 0);
    g_signal_connect(check, "toggled", G_CALLBACK(ToggleFlagOf), flag);
    Place(key, check, place);
}

void KPLDialog::AddTable(const std::string &key, const KPLPlace &place, int16_t rows, int16_t columns,
                         bool homogeneous)
{
    if (!fWindow)
        return;
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_homogeneous(GTK_GRID(grid), homogeneous);
    gtk_grid_set_column_homogeneous(GTK_GRID(grid), homogeneous);
    // Empty fillers keep the empty rows and columns of the table in the
    // layout, as a fixed-size table does.
    for (int16_t r = 0; r < rows; ++r)
        for (int16_t c = 0; c < columns; ++c) {
            GtkWidget *filler = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
            // Fillers claim spare room only in a homogeneous table; elsewhere an empty cell takes
            // no extra space.
            gtk_widget_set_hexpand(filler, homogeneous);
            gtk_widget_set_vexpand(filler, homogeneous);
            // The grid takes the column before the row. Place later destroys the filler of the
            // cell it fills.
            gtk_grid_attach(GTK_GRID(grid), filler, c, r, 1, 1);
            gtk_widget_show(filler);
        }
    Place(key, grid, place);
}

void KPLDialog::AddEventBox(const std::string &key, const KPLPlace &place, bool closeOnClick)
{
    if (!fWindow)
        return;
    GtkWidget *box = gtk_event_box_new();
    // An event box receives only the events it asks for, so releases have to be requested.
    gtk_widget_add_events(box, GDK_BUTTON_RELEASE_MASK | GDK_KEY_RELEASE_MASK);
    if (closeOnClick)
        g_signal_connect(box, "button-release-event", G_CALLBACK(OnButtonRelease), this);
    Place(key, box, place);
}

void KPLDialog::AddScrolledWindow(const std::string &key, const KPLPlace &place, int16_t width, int16_t height,
                                  KPLScrollBar horizontal, KPLScrollBar vertical)
{
    if (!fWindow)
        return;
    GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), PolicyOf(horizontal), PolicyOf(vertical));
    gtk_widget_set_size_request(scrolled, width, height);
    Place(key, scrolled, place);
}

// Moves the contents into a scrolled window if the dialog would not fit the work area. It measures
// the finished contents, so it runs after building and just before the window is shown. A dialog
// that fits is left unchanged.
void KPLDialog::FitToScreen()
{
    const KPLRect area = KPLWorkArea();
    GtkWidget *contents = gtk_bin_get_child(GTK_BIN(fWindow));
    if (area.IsEmpty() || !contents)
        return;
    const KPLMargins frame = KPLFrameExtentsOf(fWindow);
    // The border lies on both sides, so a width of 10 takes 20 from each direction.
    const int border = 2 * static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(fWindow)));
    const int roomWidth = area.Width() - frame.Width() - border;
    const int roomHeight = area.Height() - frame.Height() - border;
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(fWindow, nullptr, &natural);
    // The natural size includes the border while the room does not, so it is subtracted here. In a
    // work area 1024 wide with a frame of 10 and a border of 20 the room is 994; a natural width
    // of 1000 needs 980 and fits.
    if (natural.width - border <= roomWidth && natural.height - border <= roomHeight)
        return;
    // Removing the contents drops the window's reference, so this one keeps them alive until the
    // scrolled window takes its own.
    g_object_ref(contents);
    gtk_container_remove(GTK_CONTAINER(fWindow), contents);
    GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    // Scroll bars that show all the time tell that there is more to see.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), FALSE);
    // Without propagation the scrolled window would ask for little more than its minimum; with it,
    // the window grows with its contents up to the limits below.
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    // Leaves space for the scroll bar of the other direction: a room of 994 gives 974. The limit
    // stays at 1 or more because GTK reads -1 as no limit.
    gtk_scrolled_window_set_max_content_width(GTK_SCROLLED_WINDOW(scrolled), std::max(roomWidth - kScrollBarRoom, 1));
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled), std::max(roomHeight - kScrollBarRoom, 1));
    gtk_container_add(GTK_CONTAINER(scrolled), contents);
    g_object_unref(contents);
    gtk_container_add(GTK_CONTAINER(fWindow), scrolled);
    gtk_widget_show(scrolled);
}

// Shows the dialog and returns 1 if it ended with OK, else 0. The window is destroyed at the end,
// so a dialog runs once and a second call returns 0.
int32_t KPLDialog::RunModal()
{
    if (!fWindow)
        return 0;
    FitToScreen();
    gtk_widget_show(fWindow);
    // The grab sends the program's user input to this dialog while it is up.
    gtk_grab_add(fWindow);
    // A timeout, not an idle: the music needs a step now and then, not a
    // processor kept busy for the whole time the dialog is up.
    fIdleSource = g_timeout_add(kIdleIntervalMs, OnIdle, this);
    // Until the delay ends, an answering key or a click on a closing event box has no effect.
    if (fInputDelay > 0) {
        fInputEnabled = false;
        fDelaySource = g_timeout_add(fInputDelay, OnInputDelay, this);
    }
    fResult = 0;
    // Set before the loop starts, since Quit ignores calls while this is false.
    fRunning = true;
    gtk_main();
    fRunning = false;

    // OnIdle keeps its source going, so it is still there to remove. The delay source may have
    // ended itself, which its id of 0 shows.
    g_source_remove(std::exchange(fIdleSource, 0u));
    if (fDelaySource)
        g_source_remove(std::exchange(fDelaySource, 0u));
    const int32_t result = fResult;
    // The handlers go before the window does, so destroying it does not call OnDestroy.
    g_signal_handlers_disconnect_by_data(fWindow, this);
    gtk_widget_destroy(fWindow);
    g_object_unref(std::exchange(fWindow, nullptr));
    KPLSettleEvents();
    return result;
}

// Shows the dialog without waiting. An answer only reaches the callback and does not take the
// window down, so the owner has to call Close.
void KPLDialog::Open(std::function<void(KPLKeyAnswer)> answered)
{
    if (!fWindow)
        return;
    fAnswered = std::move(answered);
    FitToScreen();
    gtk_widget_show(fWindow);
    gtk_grab_add(fWindow);
    fIdleSource = g_timeout_add(kIdleIntervalMs, OnIdle, this);
}

// Takes down a dialog shown with Open. A second call finds no window and returns.
void KPLDialog::Close()
{
    if (fIdleSource)
        g_source_remove(std::exchange(fIdleSource, 0u));
    if (!fWindow)
        return;
    // Clearing fWindow at once hands the window to the idle callback below, so the destructor will
    // not release it a second time.
    GtkWidget *window = std::exchange(fWindow, nullptr);
    // The window is destroyed later, and by then no handler connected with this object as its data
    // may be left.
    g_signal_handlers_disconnect_by_data(window, this);
    gtk_grab_remove(window);
    gtk_widget_hide(window);
    // The handler that closes runs inside a signal of this window; the
    // window goes before any further event is handled.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer w) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(w));
            // Drops the reference taken in the constructor, now that the widget has been
            // destroyed.
            g_object_unref(w);
            return G_SOURCE_REMOVE;
        },
        window, nullptr);
}

// Ends the loop of RunModal. Only the first call counts, and fResult keeps its 0 unless the dialog
// ended with OK.
void KPLDialog::Quit(bool ok)
{
    if (!fRunning)
        return;
    if (ok)
        fResult = 1;
    // Cleared before fClosing runs, so a Quit made from inside that callback returns at once and
    // the loop is told to stop only once.
    fRunning = false;
    if (fClosing)
        fClosing(ok);
    gtk_main_quit();
}

// Sends an answer to the callback given to Open or, if there is none, ends the modal loop.
void KPLDialog::Answer(KPLKeyAnswer answer)
{
    if (answer == KPLKeyAnswer::kNothing)
        return;
    if (fAnswered)
        fAnswered(answer);
    else
        Quit(answer == KPLKeyAnswer::kOk);
}

void KPLDialog::EnableInput()
{
    fInputEnabled = true;
}

// A focused control would take the press of an answering key for itself
// (a drop-down list opens on Return): only the release answers, and only
// after its press came to the dialog, so that the release of the key that
// opened the dialog (Return on a menu item) does not answer it.
int KPLDialog::OnKeyPress(GtkWidget *, void *event, void *self)
{
    auto *dialog = static_cast<KPLDialog *>(self);
    const uint32_t key = static_cast<GdkEventKey *>(event)->keyval;
    // Keys without an answer go on to the usual handling; an answering key is remembered and
    // stopped here.
    if (KPLDialogKeyAnswer(dialog->fKeys, key) == KPLKeyAnswer::kNothing)
        return FALSE;
    dialog->fPressedKey = key;
    return TRUE;
}

int KPLDialog::OnKeyRelease(GtkWidget *, void *event, void *self)
{
    auto *dialog = static_cast<KPLDialog *>(self);
    const uint32_t key = static_cast<GdkEventKey *>(event)->keyval;
    // Any release clears the remembered key. Press Return, release another key and then Return:
    // the first release forgets the press, so the last one does not answer.
    const bool pressedHere = std::exchange(dialog->fPressedKey, 0u) == key;
    if (!dialog->fInputEnabled || !pressedHere)
        return FALSE;
    const KPLKeyAnswer answer = KPLDialogKeyAnswer(dialog->fKeys, key);
    dialog->Answer(answer);
    return answer != KPLKeyAnswer::kNothing;
}

int KPLDialog::OnButtonRelease(GtkWidget *, void *, void *self)
{
    auto *dialog = static_cast<KPLDialog *>(self);
    if (!dialog->fInputEnabled)
        return FALSE;
    // Goes straight to Quit, so the click counts as a cancel of a dialog run by RunModal.
    dialog->Quit(false);
    return TRUE;
}

// The window manager's close ends the dialog like Cancel; the window itself
// is destroyed after the loop, or by the answer of a dialog without one.
int KPLDialog::OnDelete(GtkWidget *, void *, void *self)
{
    static_cast<KPLDialog *>(self)->Answer(KPLKeyAnswer::kCancel);
    // TRUE stops GTK's default action, which would destroy the window at once.
    return TRUE;
}

// If the window is destroyed from elsewhere during the modal loop, this ends the loop so that
// RunModal can return.
void KPLDialog::OnDestroy(GtkWidget *, void *self)
{
    static_cast<KPLDialog *>(self)->Quit(false);
}

int KPLDialog::OnIdle(void *)
{
    if (sIdleHandler)
        sIdleHandler();
    // The timer goes on until its id is removed by RunModal, Close or the destructor.
    return G_SOURCE_CONTINUE;
}

int KPLDialog::OnInputDelay(void *self)
{
    auto *dialog = static_cast<KPLDialog *>(self);
    // Returning G_SOURCE_REMOVE ends this source, so its id is cleared first; otherwise RunModal
    // or the destructor would try to remove a source that is gone.
    dialog->fDelaySource = 0;
    dialog->EnableInput();
    return G_SOURCE_REMOVE;
}
