#include "KPLWindow.h"
#include "KPLXPut.h"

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

// A pixel no drawing makes: drawn pixels have 0x00, or 0xFF where cairo drew,
// in their unused top byte.
constexpr uint32_t kUndrawn = 0x5A000000;

// How long drawing must pause before the buffer's memory goes back: giving
// it back between the frames of a flight or a drag would have every frame
// take its pages anew.
constexpr unsigned kQuietMs = 250;

KPLRect WithinPixels(const KPLRect &r, const KPLPixels &pixels)
{
    return {static_cast<int16_t>(std::max<int>(r.top, 0)), static_cast<int16_t>(std::max<int>(r.left, 0)),
            static_cast<int16_t>(std::min<int>(r.bottom, pixels.Height())),
            static_cast<int16_t>(std::min<int>(r.right, pixels.Width()))};
}

bool Inside(const std::vector<KPLRect> &areas, int x, int y)
{
    return std::any_of(areas.begin(), areas.end(), [x, y](const KPLRect &r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

// Marks the area undrawn, except where a drawing under way (`busy`) may
// already have drawn what is not on the screen yet.
void MarkUndrawn(KPLPixels &pixels, const KPLRect &area, const std::vector<KPLRect> &busy)
{
    const KPLRect a = WithinPixels(area, pixels);
    if (a.IsEmpty())
        return;
    for (int y = a.top; y < a.bottom; ++y) {
        uint32_t *row = pixels.Row(y);
        if (busy.empty()) {
            std::fill(row + a.left, row + a.right, kUndrawn);
            continue;
        }
        for (int x = a.left; x < a.right; ++x)
            if (!Inside(busy, x, y))
                row[x] = kUndrawn;
    }
}

// The pixels of the area that are not marked undrawn: runs of a row, merged
// with the row above where the runs are the same.
cairo_region_t *DrawnRegion(const KPLPixels &pixels, const KPLRect &area)
{
    const KPLRect a = WithinPixels(area, pixels);
    std::vector<cairo_rectangle_int_t> rects;
    size_t rowStart = 0, rowCount = 0; // the previous row's runs in rects
    std::vector<cairo_rectangle_int_t> runs;
    for (int y = a.top; y < a.bottom; ++y) {
        const uint32_t *row = pixels.Row(y);
        runs.clear();
        bool undrawn = false;
        for (int x = a.left; x < a.right; ++x)
            undrawn |= row[x] == kUndrawn;
        if (!undrawn) {
            runs.push_back({a.left, y, a.right - a.left, 1});
        } else {
            for (int x = a.left; x < a.right;) {
                while (x < a.right && row[x] == kUndrawn)
                    ++x;
                const int start = x;
                while (x < a.right && row[x] != kUndrawn)
                    ++x;
                if (x > start)
                    runs.push_back({start, y, x - start, 1});
            }
        }
        const bool same = runs.size() == rowCount && rowCount > 0 &&
                          std::equal(runs.begin(), runs.end(), rects.begin() + static_cast<long>(rowStart),
                                     [y](const cairo_rectangle_int_t &r, const cairo_rectangle_int_t &above) {
                                         return r.x == above.x && r.width == above.width &&
                                                above.y + above.height == y;
                                     });
        if (same) {
            for (size_t i = rowStart; i < rects.size(); ++i)
                ++rects[i].height;
            continue;
        }
        rowStart = rects.size();
        rowCount = runs.size();
        rects.insert(rects.end(), runs.begin(), runs.end());
    }
    if (rects.empty())
        return cairo_region_create();
    return cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
}

// What of the area goes to the screen: all of it when the buffer keeps the
// whole picture, else the pixels drawn since the area was marked undrawn.
cairo_region_t *ShownRegion(const KPLPixels &pixels, const KPLRect &area, bool keepPixels)
{
    if (!keepPixels)
        return DrawnRegion(pixels, area);
    const KPLRect a = WithinPixels(area, pixels);
    cairo_rectangle_int_t whole{a.left, a.top, std::max(0, a.right - a.left), std::max(0, a.bottom - a.top)};
    return cairo_region_create_rectangle(&whole);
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
    if (fQuietTimer)
        g_source_remove(fQuietTimer);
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

int KPLWindow::OnDraw(GtkWidget *widget, void *context, void *self)
{
    auto *view = static_cast<KPLWindow *>(self);
    auto *cr = static_cast<cairo_t *>(context);
    // The drawing area's own window is drawn by its own expose: the frames of
    // the windows around it pass over it.
    GdkWindow *own = gtk_widget_get_window(widget);
    if (own && !gtk_cairo_should_draw_window(cr, own))
        return FALSE;
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    KPLRect area{static_cast<int16_t>(y1), static_cast<int16_t>(x1), static_cast<int16_t>(y2),
                 static_cast<int16_t>(x2)};
    view->BeginDrawing(area);
    view->Expose(&area);
    if (view->drawable && view->drawable->Width() > 0 && view->drawable->Height() > 0) {
        cairo_region_t *shown = ShownRegion(*view->drawable, view->fDrawing.back(), view->keepPixels);
        if (KPLCanPutPixels(own)) {
            KPLPutPixels(own, *view->drawable, shown);
        } else {
            gdk_cairo_region(cr, shown);
            cairo_clip(cr);
            cairo_surface_t *surface = SurfaceOf(*view->drawable);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_surface_destroy(surface);
        }
        cairo_region_destroy(shown);
    }
    view->EndDrawing();
    return TRUE;
}

void KPLWindow::Present(const KPLRect &r)
{
    GdkWindow *target = gtk_widget_get_window(drawingArea);
    if (!target || !drawable)
        return;
    // Without the whole picture kept, pixels outside the marked area are stale.
    KPLRect shown = r;
    if (!keepPixels)
        shown.Intersect(&fDrawing.back());
    const KPLRect a = WithinPixels(shown, *drawable);
    if (a.left >= a.right || a.top >= a.bottom)
        return;
    cairo_region_t *region = ShownRegion(*drawable, a, keepPixels);
    if (cairo_region_is_empty(region)) {
        cairo_region_destroy(region);
        return;
    }
    if (KPLCanPutPixels(target)) {
        KPLPutPixels(target, *drawable, region);
        cairo_region_destroy(region);
        return;
    }
    GdkDrawingContext *context = gdk_window_begin_draw_frame(target, region);
    cairo_t *cr = gdk_drawing_context_get_cairo_context(context);
    cairo_surface_t *surface = SurfaceOf(*drawable);
    cairo_set_source_surface(cr, surface, 0, 0);
    // The frame's context is not always clipped to the region: fill it alone.
    gdk_cairo_region(cr, region);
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
    BeginDrawing(area);
    Expose(&area);
    Present(area);
    EndDrawing();
}

void KPLWindow::BeginDrawing(const KPLRect &area)
{
    if (!keepPixels && drawable) {
        // The window may be hidden, or its picture changed, since the buffer
        // was last drawn on: only what Expose draws now may reach the screen.
        MarkUndrawn(*drawable, area, fDrawing);
    }
    fDrawing.push_back(area);
}

void KPLWindow::EndDrawing()
{
    fDrawing.pop_back();
    if (keepPixels || !drawable || !fDrawing.empty())
        return;
    fDrawnLately = true;
    if (!fQuietTimer)
        fQuietTimer = g_timeout_add(kQuietMs, +[](gpointer self) -> gboolean {
            return static_cast<KPLWindow *>(self)->QuietTick();
        }, this);
}

bool KPLWindow::QuietTick()
{
    // A drawing under way is one the toolkit's main loop was run inside of.
    if (fDrawnLately || !fDrawing.empty()) {
        fDrawnLately = false;
        return true; // looks again later
    }
    fQuietTimer = 0;
    if (drawable && !keepPixels)
        drawable->ReturnMemory();
    return false;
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
