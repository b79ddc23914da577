#pragma once
#include <functional>
#include <span>

#include "KPLGeometry.h"

// Scan conversion with the X server's sampling rules, so that shapes come out
// pixel for pixel as they did on X. Pixel (x, y) is sampled at the point
// (x, y); a sample on an edge belongs to the shape when the inside lies to its
// right, or below it on a horizontal edge.
namespace KPLRaster {

using SpanFn = std::function<void(int y, int x0, int x1)>; // pixels x0 .. x1 - 1
using PointFn = std::function<void(int x, int y)>;

// Filled ellipse in the box (x, y, w, h), whole (sweep 360) or one quarter
// (start 0, 90, 180 or 270 degrees counter-clockwise from three o'clock,
// sweep 90) as a pie slice. Other angles draw nothing.
void FillArc(int x, int y, int w, int h, int startDegrees, int sweepDegrees, const SpanFn &span);

// Zero-width outline of the same shapes; the outline spans w + 1 by h + 1
// pixels. A quarter keeps both of its end points on the axes.
void ArcOutline(int x, int y, int w, int h, int startDegrees, int sweepDegrees, const PointFn &point);

// Zero-width line including both end points.
void Line(int x1, int y1, int x2, int y2, const PointFn &point);

// Even-odd fill of a closed polygon.
void FillPolygon(std::span<const KPLPolyPoint> points, const SpanFn &span);

} // namespace KPLRaster
