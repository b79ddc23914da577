// The dialog kit's editable controls: check boxes with their own handler,
// text entries, sliders, arrow buttons and lists of text rows.
#include "KPLDialog.h"

#include <algorithm>
#include <cstdio>

#include <gtk/gtk.h>

namespace {

enum TextListColumn { kTextColumn, kColorColumn, kTextListColumns };

void RunHandler(GtkWidget *, gpointer data)
{
    (*static_cast<std::function<void()> *>(data))();
}

void RunValueHandler(GtkRange *range, gpointer data)
{
    (*static_cast<std::function<void(double)> *>(data))(gtk_range_get_value(range));
}

void RunRowHandler(GtkTreeView *view, gpointer data)
{
    GtkTreePath *path = nullptr;
    gtk_tree_view_get_cursor(view, &path, nullptr);
    if (!path)
        return;
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    (*static_cast<std::function<void(int)> *>(data))(row);
}

GtkListStore *StoreOf(GtkWidget *list)
{
    if (!list || !GTK_IS_TREE_VIEW(list))
        return nullptr;
    GtkTreeModel *model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
    return GTK_IS_LIST_STORE(model) ? GTK_LIST_STORE(model) : nullptr;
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
    auto &handler = fClickHandlers.emplace_back(std::make_unique<std::function<void()>>(std::move(toggled)));
    g_signal_connect(check, "toggled", G_CALLBACK(RunHandler), handler.get());
    Place(key, check, place);
}

void KPLDialog::AddEntry(const std::string &key, const KPLPlace &place, const std::string &text, int16_t maxLength)
{
    if (!fWindow)
        return;
    GtkWidget *entry = gtk_entry_new();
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
    gtk_scale_set_digits(GTK_SCALE(scale), 0);
    gtk_widget_set_can_focus(scale, FALSE);
    gtk_range_set_value(GTK_RANGE(scale), value);
    auto &handler = fValueHandlers.emplace_back(std::make_unique<std::function<void(double)>>(std::move(changed)));
    g_signal_connect(scale, "value-changed", G_CALLBACK(RunValueHandler), handler.get());
    Place(key, scale, place);
}

void KPLDialog::AddArrowButton(const std::string &key, const std::string &arrowKey, const KPLPlace &place, bool right,
                               std::function<void()> clicked)
{
    if (!fWindow)
        return;
    AddButton(key, place, "", std::move(clicked));
    GtkWidget *button = Widget(key);
    if (!button)
        return;
    GtkWidget *arrow = gtk_image_new_from_icon_name(right ? "go-next" : "go-previous", GTK_ICON_SIZE_BUTTON);
    gtk_button_set_image(GTK_BUTTON(button), arrow);
    gtk_button_set_always_show_image(GTK_BUTTON(button), TRUE);
    // Without an icon theme the arrow is drawn as text.
    gtk_button_set_label(GTK_BUTTON(button), right ? "\u2192" : "\u2190");
    g_object_set_data(G_OBJECT(fWindow), arrowKey.c_str(), arrow);
}

void KPLDialog::SetButtonLabel(const std::string &key, const std::string &label)
{
    if (GtkWidget *button = WidgetOf(key, GTK_TYPE_BUTTON))
        gtk_button_set_label(GTK_BUTTON(button), KPLValidText(label).c_str());
}

void KPLDialog::SetNumber(const std::string &key, const char *name, int value)
{
    if (GtkWidget *w = Widget(key))
        g_object_set_data(G_OBJECT(w), name, GINT_TO_POINTER(value));
}

int KPLDialog::Number(const std::string &key, const char *name) const
{
    GtkWidget *w = Widget(key);
    return w ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), name)) : 0;
}

void KPLDialog::AddTextList(const std::string &key, const KPLPlace &place, bool reorderable,
                            std::function<void(int row)> selected)
{
    if (!fWindow)
        return;
    GtkListStore *store = gtk_list_store_new(kTextListColumns, G_TYPE_STRING, G_TYPE_STRING);
    GtkWidget *list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    g_object_unref(store);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(list), FALSE);
    gtk_tree_view_set_reorderable(GTK_TREE_VIEW(list), reorderable);
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), GTK_SELECTION_MULTIPLE);
    GtkTreeViewColumn *column = gtk_tree_view_column_new_with_attributes(
        "", gtk_cell_renderer_text_new(), "text", kTextColumn, "foreground", kColorColumn, nullptr);
    gtk_tree_view_append_column(GTK_TREE_VIEW(list), column);
    if (selected) {
        g_signal_connect(list, "cursor-changed", G_CALLBACK(RunRowHandler), KeepIndexHandler(std::move(selected)));
    }
    Place(key, list, place);
}

void KPLDialog::InsertListRow(const std::string &key, int row, const std::string &text, const KPLColor *color)
{
    GtkListStore *store = StoreOf(Widget(key));
    if (!store || gtk_tree_model_get_n_columns(GTK_TREE_MODEL(store)) != kTextListColumns)
        return;
    const int rows = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store), nullptr);
    GtkTreeIter iter;
    gtk_list_store_insert(store, &iter, row < 0 || row > rows ? rows : row);
    char colorName[16] = "";
    if (color)
        std::snprintf(colorName, sizeof colorName, "#%02x%02x%02x", color->red >> 8, color->green >> 8,
                      color->blue >> 8);
    gtk_list_store_set(store, &iter, kTextColumn, KPLValidText(text).c_str(), kColorColumn,
                       color ? colorName : nullptr, -1);
}

void KPLDialog::RemoveListRow(const std::string &key, int row)
{
    GtkListStore *store = StoreOf(Widget(key));
    GtkTreeIter iter;
    if (store && row >= 0 && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &iter, nullptr, row))
        gtk_list_store_remove(store, &iter);
}

std::vector<std::string> KPLListRows(GtkWidget *list)
{
    std::vector<std::string> rows;
    GtkListStore *store = StoreOf(list);
    if (!store)
        return rows;
    GtkTreeModel *model = GTK_TREE_MODEL(store);
    GtkTreeIter iter;
    for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more; more = gtk_tree_model_iter_next(model, &iter)) {
        gchar *text = nullptr;
        gtk_tree_model_get(model, &iter, 0, &text, -1);
        rows.emplace_back(text ? text : "");
        g_free(text);
    }
    return rows;
}

std::vector<std::string> KPLDialog::ListRows(const std::string &key) const
{
    return KPLListRows(Widget(key));
}

std::vector<int> KPLDialog::SelectedListRows(const std::string &key) const
{
    std::vector<int> rows;
    GtkWidget *list = WidgetOf(key, GTK_TYPE_TREE_VIEW);
    if (!list)
        return rows;
    GList *paths = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), nullptr);
    for (GList *p = paths; p; p = p->next)
        rows.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath *>(p->data))[0]);
    g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    std::sort(rows.begin(), rows.end());
    return rows;
}
