// The dialog kit's notebooks and its pixel areas.
#include <gtk/gtk.h>

#include "KPLDialog.h"
#include "KPLDialogHandlers.h"
#include "KPLImage.h"

namespace {

const char *const kAreaPixbufData = "kpl-area-pixbuf";

using PageSwitched = std::function<void(int)>;

// The page comes from the signal because this runs before the notebook makes it current; asking
// the notebook here would still give the old page.
void PageSwitchedOf(GtkNotebook *book, GtkWidget *, guint page, gpointer handler)
{
    // A notebook being torn down turns its pages by itself.
    if (gtk_widget_in_destruction(GTK_WIDGET(book)))
        return;
    (*static_cast<PageSwitched *>(handler))(static_cast<int>(page));
}

gboolean DrawArea(GtkWidget *area, cairo_t *cr, gpointer)
{
    // Drawn unscaled from the top left corner; without a pixbuf nothing is painted.
    if (auto *pixbuf = static_cast<GdkPixbuf *>(g_object_get_data(G_OBJECT(area), kAreaPixbufData))) {
        gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
        cairo_paint(cr);
    }
    // FALSE lets other draw handlers run.
    return FALSE;
}

} // namespace

void KPLDialog::AddNotebook(const std::string &key, const KPLPlace &place)
{
    if (fWindow)
        Place(key, gtk_notebook_new(), place);
}

void KPLDialog::AddScrolledPage(const std::string &notebook, const std::string &scrolledKey,
                                const std::string &tabKey, const std::string &tabText, int16_t height)
{
    GtkWidget *book = WidgetOf(notebook, GTK_TYPE_NOTEBOOK);
    if (!book)
        return;
    GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scrolled), height);
    GtkWidget *tab = gtk_label_new(KPLValidText(tabText).c_str());
    gtk_notebook_append_page(GTK_NOTEBOOK(book), scrolled, tab);
    // A notebook does not display a page whose widget is hidden, so both are shown here in case
    // the dialog is already open.
    for (GtkWidget *w : {scrolled, tab})
        gtk_widget_show(w);
    // Plain pointers without a reference: the notebook owns both widgets.
    g_object_set_data(G_OBJECT(fWindow), scrolledKey.c_str(), scrolled);
    g_object_set_data(G_OBJECT(fWindow), tabKey.c_str(), tab);
}

void KPLDialog::ShowPage(const std::string &notebook, int page)
{
    // GTK takes a negative page as the last one and ignores a number past the end.
    if (GtkWidget *book = WidgetOf(notebook, GTK_TYPE_NOTEBOOK))
        gtk_notebook_set_current_page(GTK_NOTEBOOK(book), page);
}

void KPLDialog::OnPageSwitch(const std::string &notebook, std::function<void(int page)> switched)
{
    GtkWidget *book = WidgetOf(notebook, GTK_TYPE_NOTEBOOK);
    if (!book)
        return;
    // The notebook owns the handler, so the pointer given to the signal lives as long as its
    // sender.
    auto *handler = KPLKeepOn(book, "kpl-page-switch", PageSwitched(std::move(switched)));
    g_signal_connect(book, "switch-page", G_CALLBACK(PageSwitchedOf), handler);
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
    // The area takes over the pixbuf's reference and releases the previous pixbuf. Null pixels
    // clear the area.
    g_object_set_data_full(G_OBJECT(area), kAreaPixbufData, pixbuf, pixbuf ? g_object_unref : nullptr);
    // Changing the data alone repaints nothing.
    gtk_widget_queue_draw(area);
}
