// The dialog kit's list: a table of text rows, or a column of picture rows
// the keyboard focus follows; one way to fill, select and follow either.
#include <algorithm>
#include <cstdio>
#include <optional>

#include <gtk/gtk.h>

#include "KPLDialog.h"
#include "KPLDialogHandlers.h"
#include "KPLImage.h"

namespace {

const char *const kLayoutData = "kpl-list-layout";
const char *const kRowHandlerData = "kpl-row-handler";
// A picture row has no store behind it, so its first text is kept here for KPLListRows to read
// back.
const char *const kRowNameData = "kpl-row-name";

// Where a list keeps what: its store's columns (a table) or its rows'
// widgets (pictures). Kept on the list.
struct Layout {
    // Counts the text columns only; a table's store holds them at 0 to texts - 1.
    int texts = 0;
    int colorColumn = -1; // the store's column of the text colour, -1 none
    bool pictures = false;
    bool multiple = false;
    int16_t pictureWidth = 0;
    int16_t pictureHeight = 0;
    // Left empty when no column asks for a share of the width.
    std::vector<int> percents; // of each text column, negative: its own width
};

using RowHandler = std::function<void(int)>;

const Layout *LayoutOf(GtkWidget *list)
{
    // Null also for a widget that is no list of this kit. The public methods look their list up as
    // a plain widget and rely on this to turn away others.
    return list ? static_cast<const Layout *>(g_object_get_data(G_OBJECT(list), kLayoutData)) : nullptr;
}

GtkListStore *StoreOf(GtkWidget *list)
{
    if (!list || !GTK_IS_TREE_VIEW(list))
        return nullptr;
    GtkTreeModel *model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
    return GTK_IS_LIST_STORE(model) ? GTK_LIST_STORE(model) : nullptr;
}

std::string ColorName(const KPLColor &color)
{
    char name[16];
    // Drops the low eight bits of each channel: red 0xffff, green 0x8000 and blue 0 give
    // "#ff8000".
    std::snprintf(name, sizeof name, "#%02x%02x%02x", color.red >> 8, color.green >> 8, color.blue >> 8);
    return name;
}

int FirstSelectedRow(GtkTreeSelection *selection)
{
    // The list and its paths belong to the caller and are freed together below. With nothing
    // selected the list is null and the row is -1.
    GList *rows = gtk_tree_selection_get_selected_rows(selection, nullptr);
    const int row = rows ? gtk_tree_path_get_indices(static_cast<GtkTreePath *>(rows->data))[0] : -1;
    g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return row;
}

// The row a change of the selection moved to; none when a list of several
// selected rows has no cursor.
std::optional<int> MovedToRow(GtkWidget *list, const Layout &layout)
{
    if (layout.pictures) {
        // A selection that was cleared is reported as -1, so the handler hears of that too.
        GtkListBoxRow *row = gtk_list_box_get_selected_row(GTK_LIST_BOX(list));
        return row ? gtk_list_box_row_get_index(row) : -1;
    }
    // With single selection the selected row is the one moved to. With several selected rows that
    // would be ambiguous, so the cursor decides instead.
    if (!layout.multiple)
        return FirstSelectedRow(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)));
    GtkTreePath *path = nullptr;
    gtk_tree_view_get_cursor(GTK_TREE_VIEW(list), &path, nullptr);
    if (!path)
        return std::nullopt;
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
}

void RunRowHandler(gpointer, gpointer data)
{
    GtkWidget *list = GTK_WIDGET(data);
    // A list being torn down drops its rows; that is no choice of the player's.
    if (gtk_widget_in_destruction(list))
        return;
    const Layout *layout = LayoutOf(list);
    // Looked up on the list at each signal, so the signals need only the list as their data. An
    // empty std::function would throw when called and is skipped.
    auto *handler = static_cast<RowHandler *>(g_object_get_data(G_OBJECT(list), kRowHandlerData));
    if (!layout || !handler || !*handler)
        return;
    if (const std::optional<int> row = MovedToRow(list, *layout))
        (*handler)(*row);
}

// "row-selected" passes the row before the user data, so RunRowHandler cannot be connected to it
// directly. The row is dropped here because MovedToRow asks the list for it.
void RunPictureRowHandler(GtkListBox *, GtkListBoxRow *, gpointer list)
{
    RunRowHandler(nullptr, list);
}

// The columns of a table follow its scrolled window's width in fixed shares.
void SizeColumns(GtkWidget *, GdkRectangle *allocation, gpointer list)
{
    const Layout *layout = LayoutOf(GTK_WIDGET(list));
    if (!layout)
        return;
    // Entry i belongs to view column i, since NewTable appends one view column for each text
    // column, in the same order.
    for (size_t i = 0; i < layout->percents.size(); ++i) {
        GtkTreeViewColumn *column = gtk_tree_view_get_column(GTK_TREE_VIEW(list), static_cast<gint>(i));
        if (!column)
            break;
        // Whole pixels, rounded down: 33 percent of 400 is 132. A negative share gives no positive
        // width, so that column keeps its own.
        const int width = allocation->width * layout->percents[i] / 100;
        // An unchanged width is not set again, as that could ask for another layout from within
        // this one.
        if (width > 0 && gtk_tree_view_column_get_fixed_width(column) != width)
            gtk_tree_view_column_set_fixed_width(column, width);
    }
}

GtkWidget *NewTable(const KPLList &spec, Layout &layout)
{
    // All store columns are strings, with the colour last: three texts and a colour make four
    // columns, the colour at index 3.
    std::vector<GType> types(static_cast<size_t>(layout.texts), G_TYPE_STRING);
    if (layout.colorColumn >= 0)
        types.push_back(G_TYPE_STRING);
    GtkListStore *store = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
    GtkWidget *list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    // The view holds its own reference, so the store now goes away with the view.
    g_object_unref(store);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(list), spec.titles);
    gtk_tree_view_set_reorderable(GTK_TREE_VIEW(list), spec.reorderable);
    if (spec.multiple)
        gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), GTK_SELECTION_MULTIPLE);
    // Counts text columns only, so it can differ from the position in spec.columns. It must stay
    // in step with the store's columns and with layout.percents.
    gint cell = 0;
    for (const KPLListColumn &c : spec.columns) {
        if (c.kind != KPLListColumnKind::kText)
            continue;
        GtkTreeViewColumn *column = gtk_tree_view_column_new_with_attributes(
            KPLValidText(c.title).c_str(), gtk_cell_renderer_text_new(), "text", cell, nullptr);
        // The renderer takes its text colour from the hidden last column. A row that sets none
        // leaves that cell null and is drawn in the normal colour.
        if (layout.colorColumn >= 0) {
            GList *renderers = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
            gtk_tree_view_column_add_attribute(column, GTK_CELL_RENDERER(renderers->data), "foreground",
                                               layout.colorColumn);
            g_list_free(renderers);
        }
        // Only fixed sizing makes the view keep to the widths SizeColumns sets.
        if (c.widthPercent >= 0)
            gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
        gtk_tree_view_append_column(GTK_TREE_VIEW(list), column);
        ++cell;
    }
    return list;
}

GtkWidget *NewPictureColumn(const KPLList &spec)
{
    GtkWidget *list = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list), spec.multiple ? GTK_SELECTION_MULTIPLE : GTK_SELECTION_SINGLE);
    return list;
}

GtkWidget *PictureOrSpace(const KPLPixels *picture, int16_t width, int16_t height)
{
    GdkPixbuf *pixbuf = picture ? KPLPixbufOf(*picture) : nullptr;
    GtkWidget *image = pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : gtk_image_new();
    // The image holds its own reference to the pixbuf, so the one from KPLPixbufOf is released
    // here.
    if (pixbuf)
        g_object_unref(pixbuf);
    // Requested even without a picture, so that the texts of all rows begin at the same place.
    gtk_widget_set_size_request(image, width, height);
    return image;
}

// A row of pictures: the picture beside the texts, aligned left.
void InsertPictureRow(GtkWidget *list, const Layout &layout, int at, const KPLListRow &cells)
{
    GtkWidget *row = gtk_list_box_row_new();
    GtkWidget *hbox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
    gtk_box_pack_start(GTK_BOX(hbox), PictureOrSpace(cells.picture, layout.pictureWidth, layout.pictureHeight), FALSE,
                       FALSE, 0);
    for (int i = 0; i < layout.texts; ++i) {
        // Missing texts become empty labels: a row with only "a" in a list of three text columns
        // gets "a", "" and "".
        const std::string text = static_cast<size_t>(i) < cells.texts.size() ? cells.texts[static_cast<size_t>(i)] : "";
        GtkWidget *label = gtk_label_new(KPLValidText(text).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
        // As in a table, a row's colour counts only if the list declared a colour column.
        if (cells.color && layout.colorColumn >= 0) {
            PangoAttrList *attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes,
                                   pango_attr_foreground_new(cells.color->red, cells.color->green, cells.color->blue));
            gtk_label_set_attributes(GTK_LABEL(label), attributes);
            pango_attr_list_unref(attributes);
        }
        gtk_box_pack_start(GTK_BOX(hbox), label, FALSE, TRUE, 0);
    }
    gtk_container_add(GTK_CONTAINER(row), hbox);
    const std::string name = cells.texts.empty() ? "" : cells.texts.front();
    g_object_set_data_full(G_OBJECT(row), kRowNameData, g_strdup(name.c_str()), g_free);
    gtk_list_box_insert(GTK_LIST_BOX(list), row, at);
    // The dialog may already be on screen, and a new row stays hidden until it is shown.
    gtk_widget_show_all(row);
}

void InsertTableRow(GtkWidget *list, const Layout &layout, int at, const KPLListRow &cells)
{
    GtkListStore *store = StoreOf(list);
    GtkTreeIter iter;
    gtk_list_store_insert(store, &iter, at);
    // Stopping at layout.texts keeps surplus texts out of the colour column, which follows
    // directly. Cells without a text stay null.
    for (int i = 0; i < layout.texts && static_cast<size_t>(i) < cells.texts.size(); ++i)
        gtk_list_store_set(store, &iter, i, KPLValidText(cells.texts[static_cast<size_t>(i)]).c_str(), -1);
    if (cells.color && layout.colorColumn >= 0)
        gtk_list_store_set(store, &iter, layout.colorColumn, ColorName(*cells.color).c_str(), -1);
}

int RowCount(GtkWidget *list, const Layout &layout)
{
    if (!layout.pictures)
        return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(StoreOf(list)), nullptr);
    GList *rows = gtk_container_get_children(GTK_CONTAINER(list));
    const int count = static_cast<int>(g_list_length(rows));
    g_list_free(rows);
    return count;
}

} // namespace

// Gives the first text of each row in display order, for either kind of list. Anything else, null
// included, gives an empty result.
std::vector<std::string> KPLListRows(GtkWidget *list)
{
    std::vector<std::string> rows;
    if (list && GTK_IS_LIST_BOX(list)) {
        for (gint i = 0; GtkListBoxRow *row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), i); ++i) {
            const char *name = static_cast<const char *>(g_object_get_data(G_OBJECT(row), kRowNameData));
            rows.emplace_back(name ? name : "");
        }
        return rows;
    }
    GtkListStore *store = StoreOf(list);
    if (!store)
        return rows;
    GtkTreeModel *model = GTK_TREE_MODEL(store);
    GtkTreeIter iter;
    for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more; more = gtk_tree_model_iter_next(model, &iter)) {
        // The model hands out a copy of the string, which has to be freed; a cell never set gives
        // null.
        gchar *text = nullptr;
        gtk_tree_model_get(model, &iter, 0, &text, -1);
        rows.emplace_back(text ? text : "");
        g_free(text);
    }
    return rows;
}

void KPLDialog::AddList(const std::string &key, const KPLPlace &place, const KPLList &spec)
{
    if (!fWindow)
        return;
    Layout layout{.multiple = spec.multiple, .pictureWidth = spec.pictureWidth, .pictureHeight = spec.pictureHeight, .percents = {}};
    // One picture column anywhere turns the whole list into picture rows.
    for (const KPLListColumn &c : spec.columns) {
        if (c.kind == KPLListColumnKind::kText) {
            ++layout.texts;
            layout.percents.push_back(c.widthPercent);
        } else if (c.kind == KPLListColumnKind::kPicture) {
            layout.pictures = true;
        }
    }
    // Decided after the loop because the colour's index is the final number of texts, wherever the
    // colour column stands in the spec.
    const bool colored = std::any_of(spec.columns.begin(), spec.columns.end(),
                                     [](const KPLListColumn &c) { return c.kind == KPLListColumnKind::kTextColor; });
    if (colored)
        layout.colorColumn = layout.texts;
    // One share is enough to keep them all: {60, -1} stays as it is, while {-1, -1} is cleared.
    const bool sized = std::any_of(layout.percents.begin(), layout.percents.end(), [](int p) { return p >= 0; });
    if (!sized)
        layout.percents.clear();

    GtkWidget *list = layout.pictures ? NewPictureColumn(spec) : NewTable(spec, layout);
    // Copied out first, because the layout is moved onto the list on the next line.
    const bool pictures = layout.pictures;
    KPLKeepOn(list, kLayoutData, std::move(layout));
    GtkWidget *parent = Widget(place.parent);
    Place(key, list, place);
    // The rest needs a parent and a list that really was placed under its key.
    if (!parent || Widget(key) != list)
        return;
    // Tied to the list as well as to the parent, so a parent that outlives the list no longer
    // calls SizeColumns with it.
    if (sized)
        g_signal_connect_object(parent, "size-allocate", G_CALLBACK(SizeColumns), list, static_cast<GConnectFlags>(0));
    // The row with the keyboard focus scrolls into view.
    if (pictures && GTK_IS_SCROLLED_WINDOW(parent))
        gtk_container_set_focus_vadjustment(GTK_CONTAINER(list),
                                            gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(parent)));
}

void KPLDialog::InsertRow(const std::string &key, int row, const KPLListRow &cells)
{
    GtkWidget *list = WidgetOf(key, GTK_TYPE_WIDGET);
    const Layout *layout = LayoutOf(list);
    if (!layout)
        return;
    const int rows = RowCount(list, *layout);
    // Anything out of range appends: with 3 rows, -1, 3 and 7 all insert at 3.
    const int at = row < 0 || row > rows ? rows : row;
    if (layout->pictures)
        InsertPictureRow(list, *layout, at, cells);
    else
        InsertTableRow(list, *layout, at, cells);
}

void KPLDialog::RemoveRow(const std::string &key, int row)
{
    GtkWidget *list = WidgetOf(key, GTK_TYPE_WIDGET);
    const Layout *layout = LayoutOf(list);
    if (!layout || row < 0)
        return;
    if (layout->pictures) {
        // Destroying the row also takes it out of the list box. An index past the end finds no row
        // and changes nothing.
        if (GtkListBoxRow *r = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), row))
            gtk_widget_destroy(GTK_WIDGET(r));
        return;
    }
    GtkListStore *store = StoreOf(list);
    GtkTreeIter iter;
    if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &iter, nullptr, row))
        gtk_list_store_remove(store, &iter);
}

std::vector<std::string> KPLDialog::ListRows(const std::string &key) const
{
    return KPLListRows(WidgetOf(key, GTK_TYPE_WIDGET));
}

void KPLDialog::Select(const std::string &key, int row)
{
    GtkWidget *list = WidgetOf(key, GTK_TYPE_WIDGET);
    const Layout *layout = LayoutOf(list);
    if (!layout)
        return;
    if (layout->pictures) {
        // A negative row or one past the end clears the selection.
        GtkListBoxRow *r = row >= 0 ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), row) : nullptr;
        if (!r) {
            gtk_list_box_unselect_all(GTK_LIST_BOX(list));
            return;
        }
        // With multiple selection, selecting a row adds to the others, so they are cleared first
        // to leave just this one.
        if (layout->multiple)
            gtk_list_box_unselect_all(GTK_LIST_BOX(list));
        gtk_list_box_select_row(GTK_LIST_BOX(list), r);
        // Moving the focus is what scrolls the row into view, through the adjustment AddList set.
        gtk_widget_grab_focus(GTK_WIDGET(r));
        return;
    }
    GtkTreeSelection *selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list));
    // Single selection replaces the old row by itself; multiple selection has to be cleared first.
    if (row < 0 || layout->multiple)
        gtk_tree_selection_unselect_all(selection);
    if (row < 0)
        return;
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    // This does not move the cursor, so in a table with multiple selection it does not run the
    // OnSelect handler. With single selection the "changed" signal does.
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_path_free(path);
}

std::vector<int> KPLDialog::Selected(const std::string &key) const
{
    std::vector<int> rows;
    GtkWidget *list = WidgetOf(key, GTK_TYPE_WIDGET);
    const Layout *layout = LayoutOf(list);
    if (!layout)
        return rows;
    if (layout->pictures) {
        GList *selected = gtk_list_box_get_selected_rows(GTK_LIST_BOX(list));
        for (GList *r = selected; r; r = r->next)
            rows.push_back(gtk_list_box_row_get_index(GTK_LIST_BOX_ROW(r->data)));
        g_list_free(selected);
    } else {
        GList *paths = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), nullptr);
        for (GList *p = paths; p; p = p->next)
            rows.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath *>(p->data))[0]);
        g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    }
    // Callers get ascending row numbers whatever order the toolkit used.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void KPLDialog::OnSelect(const std::string &key, std::function<void(int row)> selected)
{
    GtkWidget *list = WidgetOf(key, GTK_TYPE_WIDGET);
    const Layout *layout = LayoutOf(list);
    if (!layout)
        return;
    // Stored before connecting, since RunRowHandler finds the handler through the list.
    KPLKeepOn(list, kRowHandlerData, RowHandler(std::move(selected)));
    // The signal has to suit what MovedToRow reads: the cursor for a table with multiple
    // selection, the selection otherwise. The table's selection is an object of its own, so that
    // connection is tied to the list.
    if (layout->pictures)
        g_signal_connect(list, "row-selected", G_CALLBACK(RunPictureRowHandler), list);
    else if (layout->multiple)
        g_signal_connect(list, "cursor-changed", G_CALLBACK(RunRowHandler), list);
    else
        g_signal_connect_object(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), "changed",
                                G_CALLBACK(RunRowHandler), list, static_cast<GConnectFlags>(0));
}
