#pragma once
#include <cstdint>
#include <vector>

class KPLRegion;

// Coordinates are view pixels, y downwards; points are vertical first.
struct KPLPoint {
    int16_t v = 0;
    int16_t h = 0;

    // Points are never tested against regions: always false.
    bool InRegion(const KPLRegion *) const { return false; }
};

// Bottom and right edges are exclusive when filled. All zero is "empty".
// Nothing keeps a rectangle normalised except Set from two points.
struct KPLRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }

    void Set(const KPLPoint &a, const KPLPoint &b);
    void Expand(int16_t h, int16_t v);
    // An all-zero argument is not skipped: it pulls the corner towards (0, 0).
    void Union(const KPLRect *r);
    // No emptiness test: disjoint rectangles leave right < left or bottom < top.
    void Intersect(const KPLRect *r);

    friend bool operator==(const KPLRect &, const KPLRect &) = default;
};

// A rectangle with rounded corners: first the corner height, then its width.
struct KPLRound {
    KPLRect rect;
    int16_t cornerHeight = 0;
    int16_t cornerWidth = 0;
};

struct KPLOval {
    KPLRect rect;
};

struct KPLLine {
    KPLPoint start;
    KPLPoint end;
};

// The plain 32-bit rectangle of the window-size calculation.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

void SetRect(Rect *r, int left, int top, int right, int bottom);

// Polygon corners as x then y.
struct KPLPolyPoint {
    int16_t x = 0;
    int16_t y = 0;
};

class KPLPolygon {
public:
    KPLPolygon();

    void Reset();
    void Add(int16_t h, int16_t v);

    int32_t Count() const { return static_cast<int32_t>(points_.size()); }
    int32_t Capacity() const { return capacity_; }
    const std::vector<KPLPolyPoint> &Points() const { return points_; }

    KPLRect bounds;

private:
    std::vector<KPLPolyPoint> points_;
    int32_t capacity_;
};
