/*
 * Keeps a 1-bit mask together with the rectangle it covers, and builds, moves and combines such
 * masks. The setters size and clear the bitmap through Prepare, draw from bit (0, 0) and then
 * record the bounds. Each bitmap counts from the top left of its own bounds, so the combining
 * operations turn differences between two bounds into bit offsets. Before bits change in place,
 * Writable gives the region its own copy if a snapshot still shares them; Prepare, whose callers
 * discard the old bits, takes a blank bitmap instead.
 */
#include "KPLRegion.h"

#include <algorithm>
#include <new>

#include <glib.h>

#include "KPLLog.h"
#include "KPLRaster.h"

namespace {
std::shared_ptr<KPLBitmap> NewBitmap(int w, int h)
{
    try {
        return std::make_shared<KPLBitmap>(w, h);
    } catch (const std::bad_alloc &) {
        // g_error aborts the program, so callers get a usable bitmap or do not continue, and no
        // return is needed here.
        g_error("Failed to create region pixmap.");
    }
}

KPLRect Overlap(const KPLRect &a, const KPLRect &b)
{
    KPLRect o = a;
    o.Intersect(&b);
    return o;
}
} // namespace

// The recorded size is that of the bitmap, which may exceed the bounds; Prepare compares against
// it to decide on reuse.
void KPLRegion::Install(std::shared_ptr<KPLBitmap> bitmap)
{
    bitmap_ = std::move(bitmap);
    allocWidth_ = bitmap_->Width();
    allocHeight_ = bitmap_->Height();
}

KPLBitmap &KPLRegion::Writable()
{
    // A clip snapshot still holds the old bits: leave them to it.
    if (bitmap_.use_count() > 1)
        Install(std::make_shared<KPLBitmap>(*bitmap_));
    return *bitmap_;
}

// Leaves a cleared bitmap of at least w by h that no snapshot shares. With 100 x 50 allocated, a
// request for 60 x 40 reuses it, while 60 x 60 installs a new one of exactly 60 x 60.
void KPLRegion::Prepare(int w, int h)
{
    if (!bitmap_ || allocWidth_ < w || allocHeight_ < h)
        Install(NewBitmap(w, h));
    else if (bitmap_.use_count() > 1)
        Install(NewBitmap(allocWidth_, allocHeight_));
    bitmap_->Clear();
}

void KPLRegion::Set(const KPLRect *r)
{
    int w = r->Width(), h = r->Height();
    if (w <= 0 || h <= 0) {
        SetEmpty();
        return;
    }
    Prepare(w, h);
    bitmap_->Fill(0, 0, w, h, true);
    bounds = *r;
}

void KPLRegion::Set(const KPLRound *r)
{
    int w = r->rect.Width(), h = r->rect.Height();
    if (w <= 0 || h <= 0) {
        SetEmpty();
        return;
    }
    Prepare(w, h);
    KPLBitmap &bits = *bitmap_;
    const int cw = r->cornerWidth, ch = r->cornerHeight;
    auto point = [&](int x, int y) { bits.Set(x, y, true); };
    auto span = [&](int y, int x0, int x1) { bits.Fill(x0, y, x1 - x0, 1, true); };
    struct Corner { int x, y, start; };
    // The outline is one pixel larger than its box, hence the extra - 1. With w = 20 and cw = 4
    // the right corners start at 15 and their outline ends at column 19, the last one.
    const Corner corners[] = {
        {w - cw - 1, 0, 0}, {0, 0, 90}, {0, h - ch - 1, 180}, {w - cw - 1, h - ch - 1, 270}};
    for (const Corner &c : corners) {
        // The sampling rule leaves right and bottom edge pixels out of the filled slice; the
        // outline supplies them.
        KPLRaster::ArcOutline(c.x, c.y, cw, ch, c.start, 90, point);
        KPLRaster::FillArc(c.x, c.y, cw, ch, c.start, 90, span);
    }
    // Two crossing bars fill what lies between the corners. For w = 20 and cw = 4 this one covers
    // columns 2 to 17, the next one the full width between the corner rows.
    bits.Fill(cw / 2, 0, w - cw, h, true);
    bits.Fill(0, ch / 2, w, h - ch, true);
    bounds = r->rect;
}

void KPLRegion::Set(const KPLRegion *src)
{
    // Prepare would clear the very bits that are about to be copied.
    if (src == this)
        return;
    int w = src->bounds.Width(), h = src->bounds.Height();
    if (w <= 0 || h <= 0 || !src->bitmap_) {
        SetEmpty();
        return;
    }
    Prepare(w, h);
    // Only the part within the bounds is copied, as the source bitmap may be larger than its
    // region.
    bitmap_->Combine(*src->bitmap_, 0, 0, 0, 0, w, h, KPLBitmap::Op::Copy);
    bounds = src->bounds;
}

void KPLRegion::Set(const KPLOval *)
{
    g_error("Well whatta ya know!  KPLRegion::Set( oval-type ) _was_ used!\n");
}

void KPLRegion::Set(const KPLPolygon *)
{
    KPLLog(KPLLogLevel::kWarning, "KPLRegion::Set( <KPLPoly Type> ) not implemented");
}

void KPLRegion::Xor(const KPLRegion *)
{
    g_error("Well whatta ya know!  KPLRegion::Xor _was_ used!\n");
}

// Only the bounds move. Bits are relative to the top left, so a shared bitmap needs no copy here.
void KPLRegion::Offset(int16_t dh, int16_t dv)
{
    if (!bitmap_)
        return;
    bounds.left = static_cast<int16_t>(bounds.left + dh);
    bounds.right = static_cast<int16_t>(bounds.right + dh);
    bounds.top = static_cast<int16_t>(bounds.top + dv);
    bounds.bottom = static_cast<int16_t>(bounds.bottom + dv);
}

void KPLRegion::Move(int16_t h, int16_t v)
{
    if (bitmap_)
        Offset(static_cast<int16_t>(h - bounds.left), static_cast<int16_t>(v - bounds.top));
}

void KPLRegion::Union(const KPLRegion *b)
{
    if (b->IsEmpty() || !b->bitmap_)
        return;
    if (IsEmpty() || !bitmap_) {
        Set(b);
        return;
    }
    KPLRect u = bounds;
    u.Union(&b->bounds);
    if (!(u == bounds)) {
        auto grown = NewBitmap(u.Width(), u.Height());
        // The old bits keep their place on the plane: with bounds.left 10 and u.left 4 they go to
        // column 6 of the grown bitmap.
        grown->Combine(*bitmap_, 0, 0, bounds.left - u.left, bounds.top - u.top, bounds.Width(),
                       bounds.Height(), KPLBitmap::Op::Copy);
        Install(std::move(grown));
    }
    // b may be this region only when u equals the bounds, and OR with itself
    // changes nothing.
    Writable().Combine(*b->bitmap_, 0, 0, b->bounds.left - u.left, b->bounds.top - u.top,
                       b->bounds.Width(), b->bounds.Height(), KPLBitmap::Op::Or);
    bounds = u;
}

void KPLRegion::Intersect(const KPLRegion *b, KPLRegion *dest)
{
    if (!dest)
        dest = this;
    if (IsEmpty() || !bitmap_)
        return;
    KPLRect o = Overlap(bounds, b->bounds);
    if (b->IsEmpty() || !b->bitmap_ || o.IsEmpty()) {
        dest->SetEmpty();
        return;
    }
    const int w = o.Width(), h = o.Height();
    // Built aside first, since dest may be either operand.
    auto result = NewBitmap(w, h);
    // Offsets are into each operand's own bitmap: if this region starts at 10 and the overlap at
    // 15, reading begins at column 5.
    result->Combine(*bitmap_, o.left - bounds.left, o.top - bounds.top, 0, 0, w, h,
                    KPLBitmap::Op::Copy);
    result->Combine(*b->bitmap_, o.left - b->bounds.left, o.top - b->bounds.top, 0, 0, w, h,
                    KPLBitmap::Op::And);
    if (dest == this || !dest->bitmap_ || dest->allocWidth_ < w || dest->allocHeight_ < h) {
        dest->Install(std::move(result));
    } else {
        // A separate dest with enough room keeps its larger allocation. Prepare clears it, which
        // is harmless even when dest is b, because the result is already complete.
        dest->Prepare(w, h);
        dest->bitmap_->Combine(*result, 0, 0, 0, 0, w, h, KPLBitmap::Op::Copy);
    }
    dest->bounds = o;
}

void KPLRegion::Subtract(const KPLRegion *b)
{
    if (IsEmpty() || !bitmap_ || b->IsEmpty() || !b->bitmap_)
        return;
    KPLRect o = Overlap(bounds, b->bounds);
    if (o.IsEmpty())
        return;
    std::shared_ptr<const KPLBitmap> other = b->bitmap_; // survives a copy-on-write of this
    // The bounds stay as they were, so a region whose bits have all been subtracted still does not
    // count as empty.
    Writable().Combine(*other, o.left - b->bounds.left, o.top - b->bounds.top, o.left - bounds.left,
                       o.top - bounds.top, o.Width(), o.Height(), KPLBitmap::Op::AndInverted);
}

void KPLRegion::Stipple()
{
    Stipple(bounds.left, bounds.top);
}

void KPLRegion::Stipple(int16_t originH, int16_t originV)
{
    if (!bitmap_)
        return;
    // The parity carries the pattern from the origin to the bitmap's corner: bounds at (11, 20)
    // with origin (10, 20) give 1, the opposite phase to a region that starts at the origin.
    Writable().Stipple(bounds.Width(), bounds.Height(), (bounds.left - originH + bounds.top - originV) & 1);
}

bool KPLRegion::Contains(int h, int v) const
{
    if (IsEmpty() || !bitmap_)
        return false;
    // The bitmap can be larger than the bounds, so its own size would not be the right limit.
    if (h < bounds.left || h >= bounds.right || v < bounds.top || v >= bounds.bottom)
        return false;
    return bitmap_->Get(h - bounds.left, v - bounds.top);
}
