#pragma once
// Tiny reference models for the drawing tests: a set of points for 1-bit
// shapes, a map of pixels for colour pictures.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KPLGeometry.h"
#include "KPLRegion.h"

using PointSet = std::set<std::pair<int, int>>; // (h, v)

inline PointSet RectPoints(int top, int left, int bottom, int right)
{
    PointSet s;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h)
            s.insert({h, v});
    return s;
}

inline PointSet Joined(const PointSet &a, const PointSet &b)
{
    PointSet s = a;
    s.insert(b.begin(), b.end());
    return s;
}

inline PointSet Common(const PointSet &a, const PointSet &b)
{
    PointSet s;
    for (auto p : a)
        if (b.count(p))
            s.insert(p);
    return s;
}

inline PointSet Without(const PointSet &a, const PointSet &b)
{
    PointSet s;
    for (auto p : a)
        if (!b.count(p))
            s.insert(p);
    return s;
}

// Points of the region over a window of the plane, as a set.
inline PointSet RegionPoints(const KPLRegion &r, int lo = -40, int hi = 120)
{
    PointSet s;
    for (int v = lo; v < hi; ++v)
        for (int h = lo; h < hi; ++h)
            if (r.Contains(h, v))
                s.insert({h, v});
    return s;
}

// Rows of '#' and '.' for a readable failure message.
inline std::string Picture(const PointSet &s, int left, int top, int width, int height)
{
    std::string out;
    for (int v = top; v < top + height; ++v) {
        for (int h = left; h < left + width; ++h)
            out += s.count({h, v}) ? '#' : '.';
        out += '\n';
    }
    return out;
}
