#pragma once
#include <cstdint>
#include <memory>

#include "KPLBitmap.h"
#include "KPLGeometry.h"

// A 1-bit mask with its bounds. Bit (x, y) of the bitmap stands for the point
// (left + x, top + y); bits outside the bounds are 0 after every rebuilding
// operation. Emptying keeps the bitmap for later use; a set operation makes a
// new one only when the shape is larger than the one it has.
//
// Bitmaps are shared copy-on-write with the clip snapshots of the views, so a
// view keeps the mask it was given even when the region changes later.
class KPLRegion {
public:
    KPLRegion() = default;
    KPLRegion(const KPLRegion &) = delete;
    KPLRegion &operator=(const KPLRegion &) = delete;

    void SetEmpty() { bounds = KPLRect{}; }
    void Reset() { SetEmpty(); }
    bool IsEmpty() const { return bounds.IsEmpty(); }

    void Set(const KPLRect *r);
    void Set(const KPLRound *r);
    void Set(const KPLRegion *src);
    void Set(const KPLOval *);      // unsupported: ends the program
    void Set(const KPLPolygon *);   // unsupported: warns, leaves the region alone

    void Offset(int16_t dh, int16_t dv);
    void Move(int16_t h, int16_t v);

    void Union(const KPLRegion *other);
    // Into dest, or into this region when dest is null.
    void Intersect(const KPLRegion *other, KPLRegion *dest = nullptr);
    void Subtract(const KPLRegion *other);
    // Clears every other pixel, those whose distance from the top left of
    // the bounds (h + v) is even; or from the given origin.
    void Stipple();
    void Stipple(int16_t originH, int16_t originV);
    void Xor(const KPLRegion *); // unsupported: ends the program

    // Whether the point (h, v) is in the region.
    bool Contains(int h, int v) const;

    bool HasBitmap() const { return bitmap_ != nullptr; }
    int32_t AllocatedWidth() const { return allocWidth_; }
    int32_t AllocatedHeight() const { return allocHeight_; }
    std::shared_ptr<const KPLBitmap> Bitmap() const { return bitmap_; }

    KPLRect bounds;

private:
    void Prepare(int w, int h);
    void Install(std::shared_ptr<KPLBitmap> bitmap);
    KPLBitmap &Writable();

    std::shared_ptr<KPLBitmap> bitmap_;
    int32_t allocWidth_ = 0;
    int32_t allocHeight_ = 0;
};
