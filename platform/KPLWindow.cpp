#include "KPLWindow.h"

#include <algorithm>

#include <cairo.h>
#include <gtk/gtk.h>

#include "KPLUtilities.h"

KPLWindow *gKPLWindow = nullptr;
int16_t gKPLMouseX = 0;
int16_t gKPLMouseY = 0;

void KPLUseX11Backend()
{
    gdk_set_allowed_backends("x11");
}

namespace {
// The buffer as a cairo source, sharing its memory (0x00RRGGBB is RGB24).
cairo_surface_t *SurfaceOf(KPLPixels &pixels)
{
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(pixels.Data()),
                                               CAIRO_FORMAT_RGB24, pixels.Width(), pixels.Height(),
                                               pixels.Width() * 4);
}
} // namespace

KPLWindow::~KPLWindow()
{
    for (GtkWidget **slot : fWatched)
        if (*slot)
            g_object_remove_weak_pointer(G_OBJECT(*slot), reinterpret_cast<gpointer *>(slot));
    if (drawingArea && drawHandler_) {
        g_signal_handler_disconnect(drawingArea, drawHandler_);
        g_object_remove_weak_pointer(G_OBJECT(drawingArea), reinterpret_cast<gpointer *>(&drawingArea));
    }
    if (gKPLWindow == this)
        gKPLWindow = nullptr;
}

void KPLWindow::Init(unsigned long)
{
    gKPLWindow = this;
    vbox = eventBox = drawingArea = nullptr;
    if (!gdk_display_get_default())
        return; // no display: a window of pixels only
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Neither shrunk nor grown by the user; it fits its contents.
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
}

void KPLWindow::SetDrawingArea(GtkWidget *area)
{
    if (drawingArea && drawHandler_) {
        g_signal_handler_disconnect(drawingArea, drawHandler_);
        g_object_remove_weak_pointer(G_OBJECT(drawingArea), reinterpret_cast<gpointer *>(&drawingArea));
    }
    drawingArea = area;
    drawHandler_ = 0;
    if (!area)
        return;
    g_object_add_weak_pointer(G_OBJECT(area), reinterpret_cast<gpointer *>(&drawingArea));
    drawHandler_ = g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget *w, cairo_t *cr, gpointer self) {
                                        return OnDraw(w, cr, self);
                                    }),
                                    this);
    if (bounds.Width() > 0 && bounds.Height() > 0)
        gtk_widget_set_size_request(area, bounds.Width(), bounds.Height());
}

int KPLWindow::OnDraw(GtkWidget *, void *context, void *self)
{
    auto *view = static_cast<KPLWindow *>(self);
    auto *cr = static_cast<cairo_t *>(context);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    KPLRect area{static_cast<int16_t>(y1), static_cast<int16_t>(x1), static_cast<int16_t>(y2),
                 static_cast<int16_t>(x2)};
    view->Expose(&area);
    if (view->drawable && view->drawable->Width() > 0 && view->drawable->Height() > 0) {
        cairo_surface_t *surface = SurfaceOf(*view->drawable);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
    }
    return TRUE;
}

void KPLWindow::Present(const KPLRect &r)
{
    GdkWindow *target = gtk_widget_get_window(drawingArea);
    if (!target || !drawable)
        return;
    int x0 = std::max<int>(r.left, 0), y0 = std::max<int>(r.top, 0);
    int x1 = std::min<int>(r.right, drawable->Width()), y1 = std::min<int>(r.bottom, drawable->Height());
    if (x0 >= x1 || y0 >= y1)
        return;
    cairo_rectangle_int_t rect{x0, y0, x1 - x0, y1 - y0};
    cairo_region_t *region = cairo_region_create_rectangle(&rect);
    GdkDrawingContext *context = gdk_window_begin_draw_frame(target, region);
    cairo_t *cr = gdk_drawing_context_get_cairo_context(context);
    cairo_surface_t *surface = SurfaceOf(*drawable);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
    cairo_surface_destroy(surface);
    gdk_window_end_draw_frame(target, context);
    cairo_region_destroy(region);
    gdk_display_flush(gdk_window_get_display(target));
}

void KPLWindow::Invalidate(const KPLRect *r)
{
    if (!drawingArea || !gtk_widget_get_realized(drawingArea))
        return;
    KPLRect area = *r;
    Expose(&area);
    Present(area);
}

void KPLWindow::Show()
{
    if (!window)
        return;
    visible = 1;
    gtk_widget_show(window);
}

void KPLWindow::Hide()
{
    if (!window)
        return;
    visible = 0;
    gtk_widget_hide(window);
}

void KPLWindow::Move(int16_t h, int16_t v)
{
    if (window)
        gtk_window_move(GTK_WINDOW(window), h, v);
}

void KPLWindow::Size(int16_t width, int16_t height)
{
    if (drawingArea) {
        gtk_widget_set_size_request(drawingArea, width, height);
        gtk_widget_queue_resize(drawingArea);
    }
    KPLView::Size(width, height);
    // The buffer follows, keeping what it showed.
    int w = std::max<int>(width, 0), h = std::max<int>(height, 0);
    if (!drawable || drawable->Width() != w || drawable->Height() != h) {
        auto resized = drawable ? drawable->Resized(w, h) : KPLPixels::Create(w, h);
        if (resized)
            drawable = std::move(resized);
        else
            SetErrorCode(-108);
    }
}

void KPLWindow::SetTitle(const char *title)
{
    if (window)
        gtk_window_set_title(GTK_WINDOW(window), title ? title : "");
}

void KPLWindow::GetMouseLoc(KPLPoint *p)
{
    p->v = gKPLMouseY;
    p->h = gKPLMouseX;
}

KPLMargins KPLWindow::OuterMargins()
{
    if (!window || !drawingArea)
        return {};
    KPLMargins margins = KPLFrameExtentsOf(window);
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(window, nullptr, &natural);
    int width = 0, height = 0;
    gtk_widget_get_size_request(drawingArea, &width, &height);
    margins.top += std::max(0, natural.height - height);
    margins.right += std::max(0, natural.width - width);
    return margins;
}

void KPLWindow::GetPosition(KPLPoint *p)
{
    int x = 0, y = 0;
    if (window)
        gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    p->v = static_cast<int16_t>(y);
    p->h = static_cast<int16_t>(x);
}
