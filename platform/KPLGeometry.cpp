/*
 * Computes rectangle edges in place and collects polygon corners together with their enclosing
 * box. Each corner a polygon adds goes through Expand, so bounds follows the points without a
 * second pass.
 */
#include "KPLGeometry.h"

#include <algorithm>

void KPLRect::Set(const KPLPoint &a, const KPLPoint &b)
{
    top = std::min(a.v, b.v);
    bottom = std::max(a.v, b.v);
    left = std::min(a.h, b.h);
    right = std::max(a.h, b.h);
}

void KPLRect::Expand(int16_t h, int16_t v)
{
    top = std::min(top, v);
    bottom = std::max(bottom, v);
    left = std::min(left, h);
    right = std::max(right, h);
}

void KPLRect::Union(const KPLRect *r)
{
    top = std::min(top, r->top);
    left = std::min(left, r->left);
    bottom = std::max(bottom, r->bottom);
    right = std::max(right, r->right);
}

void KPLRect::Intersect(const KPLRect *r)
{
    top = std::max(top, r->top);
    left = std::max(left, r->left);
    bottom = std::min(bottom, r->bottom);
    right = std::min(right, r->right);
}

void SetRect(Rect *r, int left, int top, int right, int bottom)
{
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
}

namespace {
constexpr int32_t kPolygonFirstRoom = 20;
constexpr int32_t kPolygonGrowth = 100;
} // namespace

KPLPolygon::KPLPolygon() : capacity_(kPolygonFirstRoom)
{
    points_.reserve(capacity_);
}

void KPLPolygon::Reset()
{
    points_.clear();
    // Inverted extremes let the first Add replace all four edges: a corner at h 10, v 5 gives top
    // and bottom 5, left and right 10.
    bounds = KPLRect{32767, 32767, -32768, -32768};
}

void KPLPolygon::Add(int16_t h, int16_t v)
{
    // Room grows 20, 120, 220 and so on; Reset keeps it for the next polygon.
    if (Count() == capacity_) {
        capacity_ += kPolygonGrowth;
        points_.reserve(capacity_);
    }
    points_.push_back(KPLPolyPoint{h, v});
    bounds.Expand(h, v);
}
