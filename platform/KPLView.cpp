/*
 * Draws into a shared pixel buffer through KPLBlit and KPLRaster, using the clip and the fill kept
 * in gc. The mask calls refresh gc.clip from a region's bitmap, and the primitives read only that
 * clip, not the region. Solid fills take the foreground pixel or white, and EnsureColours supplies
 * black when no colour was set. With a null drawable nothing is drawn, though colour and fill
 * state may still change. Views also form a tree through firstChild and nextSibling, which DoDraw
 * walks.
 */
#include "KPLView.h"

#include <cstdio>

#include <glib.h>
#include <pango/pangocairo.h>

#include "KPLLog.h"
#include "KPLRaster.h"
#include "KPLUtilities.h"

namespace {
KPLViewColor Allocated(const KPLColor &c)
{
    return KPLViewColor{static_cast<int32_t>(KPLPixelOf(c)), c.red, c.green, c.blue};
}
constexpr uint32_t kWhitePixel = 0xFFFFFF;
} // namespace

KPLView::KPLView() : ownMask_(std::make_unique<KPLRegion>())
{
    // The value EnsureColours tests to see whether a colour has been chosen yet.
    foreground.pixel = -1;
    currentMask = ownMask_.get();
}

KPLView::~KPLView()
{
    while (maskDepth > 0)
        PopMask();
}

// ---- colours -------------------------------------------------------------

void KPLView::SetUpBrushes(const KPLColor *c)
{
    // Both back and foreground end up as the given colour, so SetForeColor, which comes through
    // here, changes back as well.
    grey = Allocated(KPLColor{32767, 32767, 32767});
    white = Allocated(KPLColor{65535, 65535, 65535});
    back = Allocated(*c);
    foreground = back;
}

void KPLView::SetBackColor(const KPLColor *c)
{
    gc.background = KPLPixelOf(*c);
}

void KPLView::SetForeColor(long)
{
    KPLLog(KPLLogLevel::kWarning, "KPLView::SetForeColor by index not implemented");
}

void KPLView::SetBackColor(long)
{
    KPLLog(KPLLogLevel::kWarning, "KPLView::SetBackColor by index not yet implemented");
}

void KPLView::SetPenSize(short)
{
    KPLLog(KPLLogLevel::kWarning, "KPLView::SetPenSize is not yet implemented");
}

void KPLView::SetPattern(const KPLPattern *p)
{
    // A tile leaves gc.background as it was; a plain pattern sets it from its channels and turns
    // tiling off. The old tile stays in gc.tile, but CurrentFill ignores it while tiled is false.
    if (p->isPixmap && p->tile) {
        gc.tile = p->tile;
        gc.tiled = true;
        return;
    }
    KPLColor levels{p->red, p->green, p->blue};
    SetBackColor(&levels);
    gc.tiled = false;
}

int16_t KPLView::GetTextWidth(const char *text)
{
    if (!text)
        return 0;
    // The layout is given no font, so the width is that of Pango's default font, in pixels,
    // whatever SetFont was called with.
    PangoFontMap *map = pango_cairo_font_map_get_default();
    PangoContext *context = pango_font_map_create_context(map);
    PangoLayout *layout = pango_layout_new(context);
    pango_layout_set_text(layout, text, -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    g_object_unref(context);
    return static_cast<int16_t>(width);
}

void KPLView::EnsureColours()
{
    if (foreground.pixel == -1) {
        KPLColor black{0, 0, 0};
        SetUpBrushes(&black);
    }
}

KPLFill KPLView::CurrentFill(uint32_t pixel) const
{
    return gc.tiled ? KPLFill{pixel, gc.tile} : KPLFill{pixel, nullptr};
}

// ---- the mask stack ------------------------------------------------------

void KPLView::ClipTo(const KPLRegion *region)
{
    // Only a bitmap restricts drawing: a region without one gives an empty clip, which lets
    // everything through whatever its bounds are. The bitmap's origin is placed at the top left of
    // the bounds.
    if (region && region->HasBitmap())
        gc.clip = KPLClip{region->Bitmap(), region->bounds.left, region->bounds.top};
    else
        gc.clip = KPLClip{};
}

void KPLView::ClipToCurrent()
{
    ClipTo(currentMask);
}

void KPLView::PushMask(KPLRegion *region)
{
    // With the own mask O in force, pushing A and then B saves O and A, and the pops bring back A
    // and then O. Only pointers are kept, so a pushed region must live until it has been popped.
    if (maskDepth < 2)
        savedMasks[maskDepth++] = currentMask;
    else
        KPLLog(KPLLogLevel::kTrace, "Warning: mask stack overflow!");
    currentMask = region;
    ClipTo(region);
}

void KPLView::PopMask()
{
    if (maskDepth > 0) {
        --maskDepth;
        currentMask = savedMasks[maskDepth];
    }
    // At the bottom the clip goes, even when the own region holds a mask.
    if (maskDepth > 0)
        ClipToCurrent();
    else
        gc.clip = KPLClip{};
}

void KPLView::SetMask(const KPLRect *r)
{
    // The clip lets go of the mask's bits first, so they are rewritten where
    // they are rather than in a new bitmap of the mask's size.
    gc.clip = KPLClip{};
    // Writes into the region in force. After PushMask that is the caller's region, not the view's
    // own.
    currentMask->Set(r);
    ClipToCurrent();
}

void KPLView::SetMask(const KPLRegion *region)
{
    gc.clip = KPLClip{};
    currentMask->Set(region);
    ClipTo(region);
}

// ---- primitives ----------------------------------------------------------

void KPLView::Paint(const KPLRect *r)
{
    // A rectangle also ends the tile for the polygons and regions painted after it, until
    // SetPattern sets one again.
    EnsureColours();
    gc.tiled = false; // and it stays solid
    if (drawable)
        KPLBlit::FillRect(*drawable, gc.clip, KPLFill{static_cast<uint32_t>(foreground.pixel), nullptr},
                          r->left, r->top, r->Width(), r->Height());
}

void KPLView::Paint(const KPLPolygon *polygon)
{
    EnsureColours();
    if (!drawable)
        return;
    KPLFill fill = CurrentFill(static_cast<uint32_t>(foreground.pixel));
    KPLRaster::FillPolygon(polygon->Points(), [&](int y, int x0, int x1) {
        KPLBlit::FillSpan(*drawable, gc.clip, fill, y, x0, x1);
    });
}

void KPLView::Paint(const KPLRegion *region)
{
    EnsureColours();
    // The region's bitmap is not consulted here; its shape shows only when it is also the mask in
    // force.
    if (drawable)
        KPLBlit::FillRect(*drawable, gc.clip, CurrentFill(static_cast<uint32_t>(foreground.pixel)),
                          region->bounds.left, region->bounds.top, region->bounds.Width(),
                          region->bounds.Height());
}

void KPLView::Frame(const KPLRect *r)
{
    // White stays as the foreground, so later Paint calls use it until SetUpBrushes chooses
    // another colour.
    white = Allocated(KPLColor{65535, 65535, 65535});
    foreground = white;
    if (drawable)
        KPLBlit::FillRect(*drawable, gc.clip, CurrentFill(kWhitePixel), r->left, r->top, r->Width(),
                          r->Height());
}

void KPLView::Frame(const KPLRound *r)
{
    EnsureColours();
    if (!drawable)
        return;
    KPLFill fill = CurrentFill(static_cast<uint32_t>(foreground.pixel));
    auto point = [&](int x, int y) { KPLBlit::SetPixel(*drawable, gc.clip, fill, x, y); };
    const KPLRect &b = r->rect;
    // cornerHeight is the corner's diameter both ways. For a rectangle 0,0 to 100,50 and a value
    // of 10, h is 5: the top line runs from x 5 to 95 and the right edge lies in column 99, as
    // right and bottom are exclusive. The right-hand arc boxes start at 100 - 10 - 1 = 89, so that
    // their far side meets that column.
    const int d = r->cornerHeight, h = d / 2;
    KPLRaster::Line(b.left, b.top + h, b.left, b.bottom - h, point);
    KPLRaster::Line(b.left + h, b.top, b.right - h, b.top, point);
    KPLRaster::Line(b.right - 1, b.top + h, b.right - 1, b.bottom - h, point);
    KPLRaster::Line(b.left + h, b.bottom - 1, b.right - h, b.bottom - 1, point);
    KPLRaster::ArcOutline(b.right - d - 1, b.top, d, d, 0, 90, point);
    KPLRaster::ArcOutline(b.left, b.top, d, d, 90, 90, point);
    KPLRaster::ArcOutline(b.left, b.bottom - d - 1, d, d, 180, 90, point);
    KPLRaster::ArcOutline(b.right - d - 1, b.bottom - d - 1, d, d, 270, 90, point);
}

void KPLView::Draw(KPLLine *line)
{
    if (!drawable)
        return;
    // Lines are white, or tiled, whatever the foreground is.
    KPLFill fill = CurrentFill(kWhitePixel);
    KPLRaster::Line(line->start.h, line->start.v, line->end.h, line->end.v,
                    [&](int x, int y) { KPLBlit::SetPixel(*drawable, gc.clip, fill, x, y); });
}

void KPLView::Draw(KPLImage *image, int16_t mode, KPLRect *src, KPLRect *dst)
{
    if (!image || !image->HasBits()) {
        VDebugStr("Warning: Bad KPLImage passed to KPLView::Draw.");
        return;
    }
    if (!drawable)
        return;
    const int sw = src->Width(), sh = src->Height(), dw = dst->Width(), dh = dst->Height();
    // Mode 3 never stretches. From a 20x20 source to a 40x40 destination it copies 20x20 pixels at
    // the destination's top left, while another mode fills all 40x40.
    if (mode == 3 || (dw == sw && dh == sh)) {
        if (image->mask) {
            // The picture's own mask stands in for the view's clip.
            KPLClip pictureClip{image->mask, dst->left, dst->top};
            KPLBlit::Copy(*drawable, pictureClip, *image->pixels, src->left, src->top, dst->left, dst->top, sw,
                          sh);
            ClipToCurrent();
        } else {
            KPLBlit::Copy(*drawable, gc.clip, *image->pixels, src->left, src->top, dst->left, dst->top, sw, sh);
        }
        return;
    }
    // The stretched path keeps the view's clip and does not use the picture's mask. StretchBlit
    // takes top before left, the reverse of KPLBlit::Copy.
    StretchBlit(*drawable, gc.clip, *image->pixels, src->top, src->left, sw, sh, dst->top, dst->left, dw, dh);
}

void KPLView::Draw(const KPLPixels *pixels, int16_t, KPLRect *src, KPLRect *dst)
{
    if (!pixels) {
        VDebugStr("Warning: Bad KPLImage passed to KPLView::Draw.");
        return;
    }
    if (drawable)
        KPLBlit::Copy(*drawable, gc.clip, *pixels, src->left, src->top, dst->left, dst->top, src->Width(),
                      src->Height());
}

void KPLView::CopyUnclipped(const KPLPixels *pixels, const KPLRect *src, const KPLRect *dst)
{
    if (pixels && drawable)
        KPLBlit::Copy(*drawable, KPLClip{}, *pixels, src->left, src->top, dst->left, dst->top, src->Width(),
                      src->Height());
}

void KPLView::Draw(const char *, int16_t, int16_t, int16_t)
{
    KPLLog(KPLLogLevel::kWarning, "KPLView::Draw( Text ) called.");
}

void KPLView::Draw(KPLPicture *picture, KPLRect *dst)
{
    // The whole frame is the source, and mode 0 stretches it when dst has another size.
    Draw(picture, 0, &picture->frame, dst);
}

// ---- showing and geometry -------------------------------------------------

void KPLView::Show()
{
    if (visible)
        return;
    // Set before drawing, so an overridden Draw already sees the view as visible.
    visible = 1;
    Draw();
}

void KPLView::Hide()
{
    // Nothing is erased: the pixels stay until something draws over them, and the parent's DoDraw
    // skips this view from now on.
    visible = 0;
}

void KPLView::Draw()
{
    DoDraw();
}

void KPLView::DoDraw()
{
    // A hidden child hides its whole subtree. Attach puts new children first, so the earliest
    // attached is drawn last and ends on top where children share a buffer.
    for (KPLView *child = firstChild; child; child = child->nextSibling)
        if (child->visible)
            child->DoDraw();
}

void KPLView::Move(int16_t h, int16_t v)
{
    // The size is read before left and top change: bounds from 10 to 110 moved to 50 become 50 to
    // 150. Children keep their own bounds.
    int16_t width = static_cast<int16_t>(bounds.Width()), height = static_cast<int16_t>(bounds.Height());
    bounds.left = h;
    bounds.top = v;
    bounds.right = static_cast<int16_t>(h + width);
    bounds.bottom = static_cast<int16_t>(v + height);
}

void KPLView::Size(int16_t width, int16_t height)
{
    bounds.right = static_cast<int16_t>(bounds.left + width);
    bounds.bottom = static_cast<int16_t>(bounds.top + height);
}

void KPLView::Attach(KPLView *p)
{
    // A view gets one parent for good; a second Attach is refused and changes nothing. The links
    // own nothing, so attached views must stay alive while the tree is walked.
    if (parent) {
        VDebugStr("View already has parent.");
        return;
    }
    parent = p;
    nextSibling = p->firstChild;
    p->firstChild = this;
}
