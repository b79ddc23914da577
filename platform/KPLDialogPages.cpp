// The dialog kit's notebooks of picture lists and its pixel areas.
#include <gtk/gtk.h>

#include "KPLDialog.h"
#include "KPLImage.h"

namespace {

const char *const kRowNameData = "kpl-row-name";
const char *const kAreaPixbufData = "kpl-area-pixbuf";

// A handler kept on the widget it serves and freed with it.
template <typename F>
F *KeepOn(GtkWidget *widget, const char *key, F handler)
{
    auto *kept = new F(std::move(handler));
    g_object_set_data_full(G_OBJECT(widget), key, kept, [](gpointer p) { delete static_cast<F *>(p); });
    return kept;
}

using PageSwitched = std::function<void(int)>;
using RowSelected = std::function<void(int, const std::string &)>;

void PageSwitchedOf(GtkNotebook *book, GtkWidget *, guint page, gpointer handler)
{
    // A notebook being torn down turns its pages by itself.
    if (gtk_widget_in_destruction(GTK_WIDGET(book)))
        return;
    (*static_cast<PageSwitched *>(handler))(static_cast<int>(page));
}

void RowSelectedOf(GtkListBox *list, GtkListBoxRow *row, gpointer handler)
{
    // A list being torn down drops its rows; that is no choice of the player's.
    if (gtk_widget_in_destruction(GTK_WIDGET(list)))
        return;
    const char *name = row ? static_cast<const char *>(g_object_get_data(G_OBJECT(row), kRowNameData)) : nullptr;
    (*static_cast<RowSelected *>(handler))(row ? gtk_list_box_row_get_index(row) : -1, name ? name : "");
}

gboolean DrawArea(GtkWidget *area, cairo_t *cr, gpointer)
{
    if (auto *pixbuf = static_cast<GdkPixbuf *>(g_object_get_data(G_OBJECT(area), kAreaPixbufData))) {
        gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
        cairo_paint(cr);
    }
    return FALSE;
}

GtkWidget *PictureOrSpace(const KPLPixels *picture, int16_t width, int16_t height)
{
    GdkPixbuf *pixbuf = picture ? KPLPixbufOf(*picture) : nullptr;
    GtkWidget *image = pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : gtk_image_new();
    if (pixbuf)
        g_object_unref(pixbuf);
    gtk_widget_set_size_request(image, width, height);
    return image;
}

} // namespace

void KPLDialog::AddNotebook(const std::string &key, const KPLPlace &place)
{
    if (fWindow)
        Place(key, gtk_notebook_new(), place);
}

void KPLDialog::AddPictureListPage(const std::string &notebook, const std::string &scrolledKey,
                                   const std::string &tabKey, const std::string &tabText, const std::string &listKey,
                                   int16_t height)
{
    GtkWidget *book = WidgetOf(notebook, GTK_TYPE_NOTEBOOK);
    if (!book)
        return;
    GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    GtkWidget *tab = gtk_label_new(KPLValidText(tabText).c_str());
    GtkWidget *list = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list), GTK_SELECTION_SINGLE);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scrolled), height);
    gtk_container_add(GTK_CONTAINER(scrolled), list);
    gtk_container_set_focus_vadjustment(GTK_CONTAINER(list),
                                        gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled)));
    gtk_notebook_append_page(GTK_NOTEBOOK(book), scrolled, tab);
    for (GtkWidget *w : {scrolled, tab, list})
        gtk_widget_show(w);
    g_object_set_data(G_OBJECT(fWindow), scrolledKey.c_str(), scrolled);
    g_object_set_data(G_OBJECT(fWindow), tabKey.c_str(), tab);
    g_object_set_data(G_OBJECT(fWindow), listKey.c_str(), list);
}

void KPLDialog::ShowPage(const std::string &notebook, int page)
{
    if (GtkWidget *book = WidgetOf(notebook, GTK_TYPE_NOTEBOOK))
        gtk_notebook_set_current_page(GTK_NOTEBOOK(book), page);
}

void KPLDialog::OnPageSwitch(const std::string &notebook, std::function<void(int page)> switched)
{
    GtkWidget *book = WidgetOf(notebook, GTK_TYPE_NOTEBOOK);
    if (!book)
        return;
    auto *handler = KeepOn(book, "kpl-page-switch", PageSwitched(std::move(switched)));
    g_signal_connect(book, "switch-page", G_CALLBACK(PageSwitchedOf), handler);
}

void KPLDialog::AppendPictureRow(const std::string &list, const KPLPixels *picture, int16_t width, int16_t height,
                                 const std::string &name)
{
    GtkWidget *box = WidgetOf(list, GTK_TYPE_LIST_BOX);
    if (!box)
        return;
    GtkWidget *row = gtk_list_box_row_new();
    GtkWidget *hbox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
    GtkWidget *label = gtk_label_new(KPLValidText(name).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
    gtk_box_pack_start(GTK_BOX(hbox), PictureOrSpace(picture, width, height), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(hbox), label, FALSE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(row), hbox);
    g_object_set_data_full(G_OBJECT(row), kRowNameData, g_strdup(name.c_str()), g_free);
    gtk_container_add(GTK_CONTAINER(box), row);
    gtk_widget_show_all(row);
}

void KPLDialog::SelectPictureRow(const std::string &list, int row)
{
    GtkWidget *box = WidgetOf(list, GTK_TYPE_LIST_BOX);
    if (!box)
        return;
    GtkListBoxRow *r = row >= 0 ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(box), row) : nullptr;
    if (!r) {
        gtk_list_box_unselect_all(GTK_LIST_BOX(box));
        return;
    }
    gtk_list_box_select_row(GTK_LIST_BOX(box), r);
    gtk_widget_grab_focus(GTK_WIDGET(r));
}

int KPLDialog::SelectedPictureRow(const std::string &list) const
{
    GtkWidget *box = WidgetOf(list, GTK_TYPE_LIST_BOX);
    if (!box)
        return -1;
    GtkListBoxRow *r = gtk_list_box_get_selected_row(GTK_LIST_BOX(box));
    return r ? gtk_list_box_row_get_index(r) : -1;
}

void KPLDialog::OnPictureRowSelect(const std::string &list,
                                   std::function<void(int row, const std::string &name)> selected)
{
    GtkWidget *box = WidgetOf(list, GTK_TYPE_LIST_BOX);
    if (!box)
        return;
    auto *handler = KeepOn(box, "kpl-row-select", RowSelected(std::move(selected)));
    g_signal_connect(box, "row-selected", G_CALLBACK(RowSelectedOf), handler);
}

void KPLDialog::AddPixelArea(const std::string &key, const KPLPlace &place, int16_t width, int16_t height)
{
    if (!fWindow)
        return;
    GtkWidget *area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, width, height);
    g_signal_connect(area, "draw", G_CALLBACK(DrawArea), nullptr);
    Place(key, area, place);
}

void KPLDialog::SetPixelArea(const std::string &key, const KPLPixels *pixels)
{
    GtkWidget *area = WidgetOf(key, GTK_TYPE_DRAWING_AREA);
    if (!area)
        return;
    GdkPixbuf *pixbuf = pixels ? KPLPixbufOf(*pixels) : nullptr;
    g_object_set_data_full(G_OBJECT(area), kAreaPixbufData, pixbuf, pixbuf ? g_object_unref : nullptr);
    gtk_widget_queue_draw(area);
}
